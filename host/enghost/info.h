// enghost --info: the identity answers and the parameter list.
#pragma once

#include "options.h"

namespace enghost {

int run_info(const Options& options);

}  // namespace enghost
