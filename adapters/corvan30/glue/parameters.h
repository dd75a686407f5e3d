// The plug-in's parameter list: the first nine engine parameters.
#pragma once

#include "interface/host_records.h"

namespace corvan30 {

host::ParameterList& parameter_list();

}  // namespace corvan30
