// The parameters' effect on the problem set up.
#pragma once

#include "zugrin/glue/state.h"

namespace zugrin {

// While any parameter differs from its default every request becomes a mate
// search of limit 64 with the parameters' values; the first request after
// they return to their defaults gets that set-up once more with the defaults.
void zugrin_apply_parameters(ZugrinPlugin& p);

}  // namespace zugrin
