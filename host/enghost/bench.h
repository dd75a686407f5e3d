// enghost --bench: a fixed set of positions searched to a fixed depth; the
// total node count is the search's fingerprint.
#pragma once

#include "options.h"

namespace enghost {

int run_bench(const Options& options);

}  // namespace enghost
