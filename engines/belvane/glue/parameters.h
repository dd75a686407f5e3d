// The plug-in's parameter list: kept and handed to the host, used by nothing.
#pragma once

#include "belvane/engine/config.h"
#include "interface/host_records.h"

BELVANE_NAMESPACE_BEGIN

host::ParameterList& parameter_list();

BELVANE_NAMESPACE_END
