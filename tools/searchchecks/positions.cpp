// Random games over the host's move generator.
#include "positions.h"

#include <gtest/gtest.h>

#include <random>

#include "hostchess/notation.h"
#include "testkit/epd.h"

namespace searchchecks {

// Plays one random game per attempt and keeps only its final position, so a rejected attempt costs
// another pass and not a missing entry. All choices draw from the one generator, so adding or
// reordering a `pick` call changes every position after it.
std::vector<GamePosition> played_positions(int count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::string> starts = {""};
  for (const testkit::EpdCase& c : testkit::read_epd("perftsuite.epd")) starts.push_back(c.fen);
  std::vector<GamePosition> positions;
  while (static_cast<int>(positions.size()) < count) {
    // Half the games start from the initial position.
    GamePosition p;
    // The list holds the empty FEN too, so the index range stays valid when the suite gives no
    // cases.
    p.fen = pick(0, 1) == 0 ? "" : starts[pick(0, static_cast<int>(starts.size()) - 1)];
    hostchess::Game game;
    std::string error;
    if (!hostchess::setup_game(p.fen.empty() ? nullptr : p.fen.c_str(), "", game, error)) continue;
    hostchess::Position pos = game.current;
    // Captures are taken more often than chance would, so that the games
    // also reach endings.
    const int plies = pick(0, 160);
    for (int i = 0; i < plies; ++i) {
      hostchess::MoveList legal;
      hostchess::generate_legal(pos, legal);
      if (legal.count == 0) break;
      hostchess::MoveList captures;
      for (const hostchess::Move& m : legal)
        if (m.flags & host::MoveCapture) captures.add(m);
      // With 30 legal moves of which 3 capture, a capture is played with chance 1/3 + 2/3 * 3/30 =
      // 40%, not 10%.
      const hostchess::MoveList& from = captures.count > 0 && pick(0, 2) == 0 ? captures : legal;
      const hostchess::Move m = from.moves[pick(0, from.count - 1)];
      p.moves += (p.moves.empty() ? "" : " ") + hostchess::move_text(m);
      pos = hostchess::make_move(pos, m);
    }
    // Generated afresh because the loop can end on its ply limit right after a move that mates or
    // stalemates.
    hostchess::MoveList legal;
    hostchess::generate_legal(pos, legal);
    if (legal.count > 0) positions.push_back(p);
  }
  return positions;
}

// The FEN carries no earlier positions, so repetitions in the game are lost here.
GamePosition as_board(const GamePosition& p) {
  hostchess::Game game;
  std::string error;
  EXPECT_TRUE(hostchess::setup_game(p.fen.empty() ? nullptr : p.fen.c_str(), p.moves, game, error)) << error;
  return {hostchess::to_fen(game.current), ""};
}

host::AnalyseRequest position_request(const GamePosition& p, const hostchess::SearchSettings& settings) {
  host::AnalyseRequest r{};
  std::string error;
  EXPECT_TRUE(hostchess::build_request(p.fen.empty() ? nullptr : p.fen.c_str(), p.moves, settings, r, error))
      << error;
  return r;
}

}  // namespace searchchecks
