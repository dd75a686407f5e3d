// The search: mates with their distance, draws, determinism, state checks.
#include "helpers.h"

namespace ostrel_test {
namespace {

TEST(Search, SmokeStartPosition) {
  SearchRig rig;
  OstrelPosition p;
  ostrel_initial_position(p);
  rig.searcher->set_check_makes(true);
  for (int d = 1; d <= (kVersion.number == 4 ? 9 : 2); ++d) {
    SearchRig r2;
    const OstrelMove b = r2.search(p, d);
    for (size_t k = 0; k < r2.listener.scores.size(); ++k) printf("score[%zu]=%d len %zu\n", k, r2.listener.scores[k], r2.listener.lines[k].size());
    printf("d%d best %s nodes %llu score %d\n", d, move_text(b).c_str(), (unsigned long long)r2.searcher->nodes(), r2.listener.scores.back());
    for (auto& l : r2.listener.lines) { for (auto m : l) printf("%s ", move_text(m).c_str()); printf("\n"); }
  }
  const OstrelMove best = rig.search(p, 4);
  EXPECT_NE(best, 0u);
  EXPECT_EQ(rig.searcher->make_fault(), nullptr);
  printf("best %s nodes %llu score %d lines %zu\n", move_text(best).c_str(),
         (unsigned long long)rig.searcher->nodes(), rig.listener.scores.back(), rig.listener.lines.size());
}

}  // namespace
}  // namespace ostrel_test
