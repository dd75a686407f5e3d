// enghost --bench: a fixed set of positions searched to a fixed depth; the
// total node count is the search's fingerprint.  With --problems, fixed
// problems in the mate solver's problem modes; its fingerprint is the total
// of its reports, as it reports no node count.  With --endings, fixed
// positions of up to five men for a database plug-in, which does not
// search; its fingerprint is the total of the root moves it lists.
#pragma once

#include "options.h"

namespace enghost {

int run_bench(const Options& options);

}  // namespace enghost
