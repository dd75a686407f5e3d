// Move generation against the host's own legal-move generator over random
// games (evasions included), and the generators' scores, lists, attack map
// and thresholds on small positions.
#include <gtest/gtest.h>

#include <random>

#include "test_util.h"

namespace tarvik::test {
namespace {

TarvikMove tarvik_move_of(const hostchess::Move& m) {
  const int promotion = m.promotion;  // host codes 2..5 pass unchanged
  return {m.from, m.to, promotion};
}

// Random games from several starts: at every position the engine's legal
// moves (through its evasion generator whenever in check) are exactly the
// host's, and each game move goes through MakeMove.
TEST(Generation, LegalMovesEqualTheHostsOverRandomGames) {
  const char* starts[] = {kStart, kKiwipete, "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
                          "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                          "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                          "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"};
  std::mt19937 random(20240607);
  int positions = 0, checks = 0;
  for (const char* start : starts) {
    for (int game = 0; game < 40; ++game) {
      hostchess::Position host;
      std::string error;
      ASSERT_TRUE(hostchess::parse_fen(start, host, error));
      auto pos = from_fen(start);
      for (int ply = 0; ply < 120; ++ply) {
        const std::string fen = hostchess::to_fen(host);
        tarvik_reset_plies(*pos);
        if (in_check(pos->cur->check)) ++checks;
        ASSERT_EQ(engine_legal(*pos), host_legal(fen)) << fen;
        ++positions;
        hostchess::MoveList list;
        hostchess::generate_legal(host, list);
        if (list.count == 0) break;
        const hostchess::Move m = list.moves[random() % list.count];
        ASSERT_NE(tarvik_play_move(*pos, tarvik_move_of(m)), 0) << fen << " " << hostchess::move_text(m);
        ASSERT_EQ(tarvik_verify(*pos), "") << fen << " " << hostchess::move_text(m);
        host = hostchess::make_move(host, m);
      }
    }
  }
  EXPECT_GT(checks, 200) << "the games should meet many checks";
  EXPECT_GT(positions, 10000);
}

// Set-up roots in check (no move led there): the evasions are the legal moves.
TEST(Generation, EvasionsAtASetUpRootInCheck) {
  const char* fens[] = {
      "4k3/8/8/8/8/5n2/8/4K3 w - - 0 1",        // by a knight
      "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1",        // by a pawn
      "4k3/8/8/8/8/8/5p2/4K3 w - - 0 1",        // by a pawn, the other side
      "4k3/4q3/8/8/8/8/8/4K3 w - - 0 1",        // along the file
      "4k3/8/8/8/1b6/8/8/4K3 w - - 0 1",        // along the diagonal
      "7k/8/8/8/8/2b5/8/K3r3 w - - 0 1",        // double check
      "4k3/8/8/3N4/8/8/8/4K3 b - - 0 1",        // Black in check by a knight
      "4k3/3P4/8/8/8/8/8/4K3 b - - 0 1",        // Black in check by a pawn
      "r3k3/8/8/8/8/8/4q3/R3K2R w KQ - 0 1",    // no castling out of check
      "8/8/8/2k5/3Pp3/8/8/4K2B b - d3 0 1",     // the checking pawn taken en passant
      "8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1",      // en passant that would open the rank
  };
  for (const char* fen : fens) {
    auto pos = from_fen(fen);
    EXPECT_EQ(engine_legal(*pos), host_legal(fen)) << fen;
  }
}

TEST(Generation, StartPositionGoesToTheBottomListWithZeroScores) {
  auto pos = from_fen(kStart);
  tarvik_generate_split<White>(*pos);
  const PlyRecord& p = *pos->cur;
  EXPECT_EQ(p.list_end - p.list_start, 20);
  EXPECT_EQ(p.top_next, p.top_start);
  for (int i = p.list_start; i < p.list_end; ++i) EXPECT_EQ(pos->moves[i].score, 0);
  EXPECT_EQ(pos->moves[p.list_end].score, SentinelScore);
  EXPECT_EQ(pos->moves[p.top_next].score, SentinelScore);
}

TEST(Generation, HashMoveAndHistoryScores) {
  auto pos = from_fen(kStart);
  pos->order.hash_move = make_move(0x06, 0x25);  // g1f3
  pos->history_table[0x06 * 128 + 0x25] = 7;
  tarvik_generate_split<White>(*pos);
  const PlyRecord& p = *pos->cur;
  ASSERT_EQ(p.top_start - p.top_next, 1);
  EXPECT_EQ(pos->moves[p.top_start].move, make_move(0x06, 0x25));
  EXPECT_EQ(pos->moves[p.top_start].score, BonusHashMove + 7);
}

TEST(Generation, PromotionWithCaptureGivesFourEntriesQueenFirst) {
  auto pos = from_fen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  tarvik_generate<White>(*pos);
  const PlyRecord& p = *pos->cur;
  std::vector<std::pair<std::string, int>> captures;
  for (int i = p.list_start; i < p.list_end; ++i)
    if (move_to(pos->moves[i].move) == 0x71) captures.push_back({move_text(pos->moves[i].move), pos->moves[i].score});
  ASSERT_EQ(captures.size(), 4u);
  EXPECT_EQ(captures[0], std::make_pair(std::string("a7b8q"), PromotionQueenBase + RookValue));
  EXPECT_EQ(captures[1], std::make_pair(std::string("a7b8n"), PromotionKnightBase + RookValue));
}

TEST(Generation, DoubleCheckGivesKingMovesOnly) {
  auto pos = from_fen("4k3/8/8/8/8/5n2/8/r3K3 w - - 0 1");
  ASSERT_TRUE(double_check(pos->cur->check));
  tarvik_generate_split<White>(*pos);
  const PlyRecord& p = *pos->cur;
  for (int i = p.list_start; i < p.list_end; ++i) EXPECT_EQ(move_from(pos->moves[i].move), 0x04);
}

TEST(Generation, ALineCheckIsMetByCaptureBlockOrKingMove) {
  const char* fen = "4k3/8/8/8/8/2b5/8/4K1N1 w - - 0 1";  // Bc3 checks along c3-d2-e1
  auto pos = from_fen(fen);
  EXPECT_EQ(engine_legal(*pos), host_legal(fen));
}

TEST(Generation, NoCastlingOnceTheKingHasMovedAndCameBack) {
  auto pos = from_fen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  for (const char* m : {"e1e2", "e8e7", "e2e1", "e7e8"}) {
    const int f = tarvik_square_to_host(make_square(m[0] - 'a', m[1] - '1'));
    const int t = tarvik_square_to_host(make_square(m[2] - 'a', m[3] - '1'));
    ASSERT_NE(tarvik_play_move(*pos, {f, t, 0}), 0) << m;
  }
  EXPECT_EQ(pos->moved[0x04], 1);
  const auto legal = engine_legal(*pos);
  EXPECT_EQ(std::count(legal.begin(), legal.end(), "e1g1"), 0);
  EXPECT_EQ(std::count(legal.begin(), legal.end(), "e1c1"), 0);
}

// A rook taken on its corner takes the castling right with it, also when
// another rook later stands there.
TEST(Generation, ACaptureOnTheRookCornerEndsTheRightForGood) {
  auto pos = from_fen("4k3/8/8/8/8/6n1/7R/4K2R b K - 0 1");
  auto play = [&](const char* m) {
    const int f = tarvik_square_to_host(make_square(m[0] - 'a', m[1] - '1'));
    const int t = tarvik_square_to_host(make_square(m[2] - 'a', m[3] - '1'));
    return tarvik_play_move(*pos, {f, t, 0});
  };
  ASSERT_NE(play("g3h1"), 0);
  ASSERT_NE(play("h2h1"), 0);
  ASSERT_NE(play("e8d8"), 0);
  const auto legal = engine_legal(*pos);
  EXPECT_EQ(std::count(legal.begin(), legal.end(), "e1g1"), 0);
}

TEST(Generation, BishopWalksThroughItsOwnPawnUnlessThePawnIsBlocked) {
  auto pos = from_fen("4k3/8/8/8/8/8/1P6/2B1K3 w - - 0 1");
  tarvik_generate_moves<White>(*pos);
  EXPECT_EQ(pos->attack[0x11], AttackBishop);  // b2
  EXPECT_EQ(pos->attack[0x20], AttackBishop);  // a3, through the pawn
  auto blocked = from_fen("4k3/8/8/8/8/1p6/1P6/2B1K3 w - - 0 1");
  tarvik_generate_moves<White>(*blocked);
  EXPECT_EQ(blocked->attack[0x11], AttackBishop);
  EXPECT_EQ(blocked->attack[0x20], 0);
}

TEST(Generation, QuiescenceThresholdKeepsTheKnightCaptureOnly) {
  auto pos = from_fen("4k3/8/8/2n1p3/3Q4/8/8/4K3 w - - 0 1");
  tarvik_generate_captures<White>(*pos, 300);
  const PlyRecord& p = *pos->cur;
  EXPECT_EQ(texts(*pos, p.list_start, p.list_end), std::vector<std::string>{"d4c5"});
  tarvik_generate_captures<White>(*pos, 0);
  EXPECT_EQ(pos->cur->list_end - pos->cur->list_start, 2);
}

TEST(Generation, TacticalPawnPushThatChecks) {
  auto pos = from_fen("8/6k1/8/5P2/8/8/8/4K3 w - - 0 1");
  tarvik_generate_tactical<White>(*pos, 0);
  auto moves = texts(*pos, pos->cur->list_start, pos->cur->list_end);
  EXPECT_NE(std::find(moves.begin(), moves.end(), "f5f6"), moves.end());
  auto far = from_fen("7k/8/8/5P2/8/8/8/4K3 w - - 0 1");
  tarvik_generate_tactical<White>(*far, 0);
  moves = texts(*far, far->cur->list_start, far->cur->list_end);
  EXPECT_EQ(std::find(moves.begin(), moves.end(), "f5f6"), moves.end());
}

// The tactical generation holds every capture above the threshold and
// every quiet slider move that checks directly, on both sides, and nothing
// that is not a generated move (positions not in check).
TEST(Generation, TacticalMovesCoverCapturesAndSliderChecks) {
  const char* fens[] = {kKiwipete, "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 b - - 0 10",
                        "4k3/8/8/8/8/8/8/R2QK2B w - - 0 1", "3qk3/8/8/8/8/8/7r/K7 b - - 0 1"};
  for (const char* fen : fens) {
    auto pos = from_fen(fen);
    const int side = pos->side;
    if (side == White)
      tarvik_generate<White>(*pos);
    else
      tarvik_generate<Black>(*pos);
    std::vector<Move> all;
    for (int i = pos->cur->list_start; i < pos->cur->list_end; ++i) all.push_back(pos->moves[i].move);
    if (side == White)
      tarvik_generate_tactical<White>(*pos, 0);
    else
      tarvik_generate_tactical<Black>(*pos, 0);
    std::vector<Move> tactical;
    for (int i = pos->cur->list_start; i < pos->cur->list_end; ++i) tactical.push_back(pos->moves[i].move);
    for (Move m : tactical) {
      const bool promotion = move_flags(m) & FlagPromotion;
      EXPECT_TRUE(std::find(all.begin(), all.end(), m) != all.end() || promotion) << fen << " " << move_text(m);
    }
    for (Move m : all) {
      const bool capture = pos->board[move_to(m)] != 0 && !(move_flags(m) & FlagPromotion);
      bool checks = false;
      const int type = slot_type(pos->board[move_from(m)]) % 6;
      if (!capture && (type == Bishop || type == Rook || type == Queen) && tarvik_make_side(*pos, side, m)) {
        const CheckRecord c = pos->cur->check;
        const int k = pos->king[side ^ 1];
        checks = c.kind1 == CheckLine && tarvik_checker_square(*pos, k, c.kind1, c.step1) == move_to(m);
        tarvik_unmake_side(*pos, side);
      }
      if (capture || checks) {
        EXPECT_NE(std::find(tactical.begin(), tactical.end(), m), tactical.end()) << fen << " " << move_text(m);
      }
    }
  }
}

}  // namespace
}  // namespace tarvik::test
