// enghost --bench: a fixed set of positions searched to a fixed depth; the
// total node count is the search's fingerprint.  With --problems, fixed
// problems in the mate solver's problem modes; its fingerprint is the total
// of its reports, as it reports no node count.
#pragma once

#include "options.h"

namespace enghost {

int run_bench(const Options& options);

}  // namespace enghost
