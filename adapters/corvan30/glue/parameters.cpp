// The nine entries of the list, field i of the engine parameters each.
#include "corvan30/glue/parameters.h"

#include "interface/parameters.h"

namespace corvan30 {

namespace {

host::ParameterEntry g_entries[] = {
    host::check_box_parameter("Favour sacrifices", 0),
    host::check_box_parameter("Random play", 0),
    host::check_box_parameter("Insufficient material", 1),
    host::check_box_parameter("King safety", 1),
    host::check_box_parameter("Pawn structure", 1),
    host::check_box_parameter("Centre control", 1),
    host::check_box_parameter("Development", 1),
    host::integer_parameter("Contempt value", 15, -200, 200),
    host::integer_parameter("Threshold", -9999, -9999, 9999),
};
host::ParameterList g_list = host::make_parameter_list(g_entries);

}  // namespace

host::ParameterList& parameter_list() { return g_list; }

}  // namespace corvan30
