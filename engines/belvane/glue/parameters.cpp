// "Contempt value", "Aggressiveness" and "Selectivity": the host may read and
// change them; the engine applies its own fixed contempt and selectivity.
#include "belvane/glue/parameters.h"

#include "interface/parameters.h"

BELVANE_NAMESPACE_BEGIN
namespace {

host::ParameterEntry g_entries[] = {
    host::integer_parameter("Contempt value", 15, -200, 200, 1),
    host::integer_parameter("Aggressiveness", 0, -2, 2, 1),
    host::integer_parameter("Selectivity", 2, 0, 6, 1),
};
host::ParameterList g_list = host::make_parameter_list(g_entries);

}  // namespace

host::ParameterList& parameter_list() { return g_list; }

BELVANE_NAMESPACE_END
