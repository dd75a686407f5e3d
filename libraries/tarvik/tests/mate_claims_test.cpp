// Every mate distance the engine reports is real: positions with a
// crushing material lead, searched a few plies, each reported mate proved
// or refuted by an independent prover over the host's move generator.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "hostchess/movegen.h"
#include "hostchess/position.h"
#include "mate_prover.h"
#include "tarvik/engine/engine.h"

namespace tarvik::test {
namespace {

struct Claim {
  std::vector<TarvikMove> line;
  int score;
};
std::vector<Claim>* g_claims = nullptr;
void on_line(const TarvikMove* pv, int count, int score) {
  if (score > MateBand || score < -MateBand) g_claims->push_back({std::vector<TarvikMove>(pv, pv + count), score});
}

TEST(MateClaims, EveryReportedMateIsForced) {
  auto engine = std::make_unique<Engine>();
  tarvik_clear_position(engine->pos);
  ASSERT_EQ(tarvik_init_engine(*engine, 4096, nullptr), 1);
  std::vector<Claim> claims;
  g_claims = &claims;
  engine->listener.mainline = on_line;
  engine->listener.multiline = on_line;
  std::mt19937 rng(1975);
  int searched = 0, proven = 0;
  for (int attempt = 0; attempt < 2000 && searched < 60; ++attempt) {
    // A strong side (king, queen or rook and a minor piece) against a king
    // with a pawn or two, either side to move.
    hostchess::Position p;
    for (auto& c : p.board) c = 0;
    const int strong = static_cast<int>(rng() % 2);
    const int pieces[] = {host::PieceKing, static_cast<int>(rng() % 2) ? 2 : 5, 3 + static_cast<int>(rng() % 2) * 1};
    for (int type : pieces) {
      int sq;
      do sq = static_cast<int>(rng() % 64);
      while (p.board[sq]);
      p.board[sq] = hostchess::make_piece(type, strong);
    }
    const int weak_men = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < weak_men; ++i) {
      int sq;
      do sq = static_cast<int>(rng() % 64);
      while (p.board[sq] || (i > 0 && (sq % 8 == 0 || sq % 8 == 7)));
      p.board[sq] = hostchess::make_piece(i == 0 ? host::PieceKing : host::PiecePawn, strong ^ 1);
    }
    p.side = static_cast<int>(rng() % 2);
    p.castling = 0;
    p.ep_square = hostchess::NoSquare;
    std::string error;
    if (!hostchess::validate_position(p, error)) continue;
    tarvik_set_position(*engine, p.board, p.side, 0, 0);
    if (engine->pos.refused) continue;
    hostchess::MoveList legal;
    hostchess::generate_legal(p, legal);
    if (legal.count == 0) continue;
    ++searched;
    claims.clear();
    tarvik_set_depth(*engine, 5);
    tarvik_analyse(*engine, searched % 3 == 0 ? 3 : 1, 0);
    for (const Claim& c : claims) {
      const int plies = MateScore - (c.score > 0 ? c.score : -c.score);
      if (plies > 7) continue;
      // A positive score: the side to move mates within the plies; a
      // negative one: it is mated within them.  A root move's line claims
      // the mate after that move.
      hostchess::Position after = p;
      bool found = false;
      for (const hostchess::Move& m : legal)
        if (m.from == c.line[0].from && m.to == c.line[0].to) {
          after = hostchess::make_move(p, m);
          found = true;
          break;
        }
      ASSERT_TRUE(found) << hostchess::to_fen(p);
      searchchecks::ProofBudget budget;
      const int chooser = c.score > 0 ? p.side : p.side ^ 1;
      const searchchecks::Proof proof = searchchecks::forced(after, chooser, searchchecks::Goal::Mate, plies - 1, budget);
      EXPECT_NE(proof, searchchecks::Proof::No)
          << hostchess::to_fen(p) << ": score " << c.score << " with the line's first move";
      proven += proof == searchchecks::Proof::Yes;
    }
  }
  g_claims = nullptr;
  tarvik_quit_engine(*engine);
  EXPECT_GE(searched, 40);
  EXPECT_GT(proven, 10);
}

}  // namespace
}  // namespace tarvik::test
