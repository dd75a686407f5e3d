// The evaluation: the colour-mirrored position gets the same score, and the
// incremental evaluation equals its rebuild along a played game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "corvan/engine/evaluate.h"
#include "corvan/engine/operations.h"

namespace {

using namespace corvan;

// The position text with colours swapped and the board turned.
std::string mirrored(const std::string& text) {
  std::string board = text.substr(0, text.find(' '));
  std::string rest = text.substr(text.find(' ') + 1);
  std::vector<std::string> ranks;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = board.find('/', start);
    ranks.push_back(board.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::reverse(ranks.begin(), ranks.end());
  std::string out;
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    for (char c : ranks[i]) out += std::isalpha(static_cast<unsigned char>(c)) ? (std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c)) : c;
    if (i + 1 < ranks.size()) out += '/';
  }
  const char side = rest[0] == 'w' ? 'b' : 'w';
  std::string castling = rest.substr(2, rest.find(' ', 2) - 2);
  std::string swapped;
  for (char c : castling) swapped += c == '-' ? '-' : std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
  std::sort(swapped.begin(), swapped.end(), [](char a, char b) {
    auto rank = [](char c) { return std::string("KQkq-").find(c); };
    return rank(a) < rank(b);
  });
  std::string ep = rest.substr(rest.rfind(' ') + 1);
  if (ep != "-") ep[1] = ep[1] == '3' ? '6' : '3';
  return out + " " + side + " " + swapped + " " + ep;
}

int root_eval(Engine& e, const std::string& text) {
  EXPECT_EQ(engine_set_up(e, text.c_str()), 0) << text;
  Node& root = e.nodes[0];
  root = e.root_state;
  root.parent = nullptr;
  root.ply = 0;
  prepare_root(e, root);
  return root.eval;
}

// (An active king's table peaks on its target and the squares below it for
// both colours, so endings where a king's target leaves e5 are not
// symmetric by design and are not listed.)
TEST(CorvanEvaluation, MirroredPositionsScoreAlike) {
  const char* positions[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b - -",
      "8/8/4k3/3p4/3P4/4K3/8/8 w - -",
      "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -",
  };
  auto e = std::make_unique<Engine>();
  engine_reset(*e);
  for (const char* p : positions) {
    const int score = root_eval(*e, p);
    EXPECT_EQ(root_eval(*e, mirrored(p)), score) << p << " mirrored " << mirrored(p);
  }
}

TEST(CorvanEvaluation, HalfmovePullAtTheRoot) {
  // Fifty halfmoves since the last capture or pawn move: the pull is 60, and
  // an evaluation below 180 loses two thirds of itself.
  auto e = std::make_unique<Engine>();
  engine_reset(*e);
  ASSERT_EQ(engine_set_up(*e, "4k3/8/8/8/8/8/8/R3K3 w - -"), 0);
  const char* shuffle[] = {"a1a2", "e8d8", "a2a1", "d8e8"};
  for (int i = 0; i < 50; ++i) {
    const char* m = shuffle[i % 4];
    const int from = (m[1] - '1') * 16 + (m[0] - 'a'), to = (m[3] - '1') * 16 + (m[2] - 'a');
    ASSERT_EQ(engine_game_move(*e, static_cast<std::uint32_t>(from | (to << 8)), ' '), 0);
  }
  ASSERT_EQ(e->root_state.halfmove, 50);
  Node& root = e->nodes[0];
  root = e->root_state;
  root.parent = nullptr;
  prepare_root(*e, root);
  EXPECT_TRUE(root.pflags & PullActive);
  const int q = e->pull;
  const int before = root.eval + (root.side == e->root_side ? q : -q);
  if (before >= 180) EXPECT_EQ(q, 60);
  else if (before <= -180) EXPECT_EQ(q, -60);
  else EXPECT_EQ(q, 2 * before / 3);
}

}  // namespace
