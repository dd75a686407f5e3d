// The generators: what each delivers (against the host's legal moves and
// brute force on a plain board), that a generator stopped after any move and
// resumed delivers exactly the rest, and the edge cases of their routines.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "belvane/engine/attacks.h"
#include "belvane/engine/movegen.h"
#include "belvane/engine/perft.h"
#include "fixture.h"
#include "oracle.h"

namespace belvane::test {
namespace {

// Every node of the sample positions to one ply below the root, with the
// record index it is at.
void for_each_node(const std::function<void(Engine&, int, const std::string&)>& visit, std::size_t suite = 60) {
  for (const std::string& fen : sample_fens(suite)) {
    auto e = engine_from_fen(fen.c_str());
    visit(*e, 1, fen);
    for_each_legal_move(*e, 1, [&](int from, int to, std::uint8_t flags) {
      visit(*e, 2, fen + " after " + text_of(from, to, flags));
    });
  }
}

BelvanePosition node_position(const Engine& e, int k) {
  BelvanePosition p;
  export_node(e, k, p);
  return p;
}

// Legal moves among a generator's deliveries, as from-to texts.
std::set<std::string> legal_of(Engine& e, int k, Gen kind, int target = 0) {
  std::set<std::string> out;
  gen_start(e, k, kind, target);
  GenMove m;
  while (gen_next(e, k, m)) {
    do_move(e, k, m.from, m.to, m.kind);
    if (legal_after(e, k)) out.insert(text_of(m.from, m.to, 0));
    undo_move(e, k);
  }
  return out;
}

std::string squares_only(const std::string& text) { return text.substr(0, 4); }

TEST(Generators, CapturesAndQuietMovesSplitTheLegalMoves) {
  for_each_node([](Engine& e, int k, const std::string& where) {
    if (e.rec(k - 1).check) return;
    const BelvanePosition p = node_position(e, k);
    std::set<std::string> tactical, quiet;
    for (const std::string& t : legal_texts(p)) {
      const int to = square(t.c_str() + 2), from = square(t.c_str());
      const bool capture = p.squares[to] != 0;
      const bool ep = (p.squares[from] & 7) == kPawn && to == p.ep_target && p.ep_target;
      (capture || ep || t.size() == 5 ? tactical : quiet).insert(squares_only(t));
    }
    EXPECT_EQ(legal_of(e, k, Gen::Captures), tactical) << where;
    EXPECT_EQ(legal_of(e, k, Gen::Quiet), quiet) << where;
  });
}

// The sequence a generator delivers when, after `stop` moves, its state is
// put aside, the record and the board are used by other work (a nested
// search below and another generator in the same record), and it is resumed.
std::vector<std::string> interrupted(Engine& e, int k, Gen kind, int target, std::size_t stop) {
  std::vector<std::string> out;
  gen_start(e, k, kind, target);
  GenMove m;
  while (gen_next(e, k, m)) {
    out.push_back(text_of(m.from, m.to, 0));
    do_move(e, k, m.from, m.to, m.kind);
    if (legal_after(e, k)) perft(e, k + 1, 1);
    undo_move(e, k);
    if (out.size() == stop) {
      const GenState kept = e.rec(k).gen;
      gen_start(e, k, Gen::Quiet);
      while (gen_next(e, k, m)) {
      }
      e.rec(k).gen = kept;
    }
  }
  return out;
}

TEST(Generators, ResumeWhereTheyLeftOff) {
  for_each_node(
      [](Engine& e, int k, const std::string& where) {
        std::vector<std::pair<Gen, int>> runs;
        if (!e.rec(k - 1).check) {
          runs.push_back({Gen::Captures, 0});
          runs.push_back({Gen::Quiet, 0});
          runs.push_back({Gen::Checks, 0});
        }
        runs.push_back({Gen::KingSteps, 0});
        for (int s = 0; s < 64; ++s) {
          const int c = cell_of_square(s);
          if (holds_enemy(e.board[c], e.rec(k).side)) runs.push_back({Gen::Capturers, c});
          if (e.board[c] == 0 && (s % 5) == 0) runs.push_back({Gen::Blocks, c});
        }
        for (const auto& [kind, target] : runs) {
          const std::vector<std::string> all = generated(e, k, kind, target);
          for (std::size_t stop = 1; stop <= all.size(); stop += 3)
            EXPECT_EQ(interrupted(e, k, kind, target, stop), all)
                << where << " generator " << static_cast<int>(kind) << " target " << target << " stop " << stop;
        }
      },
      20);
}

TEST(Generators, CheckGeneratorDeliversTheTacticalMovesAndTheChecks) {
  for_each_node([](Engine& e, int k, const std::string& where) {
    if (e.rec(k - 1).check) return;
    const BelvanePosition p = node_position(e, k);
    const std::vector<std::string> list = generated(e, k, Gen::Checks);
    const std::set<std::string> delivered(list.begin(), list.end());
    const int kc = e.rec(k - 1).king;
    for (const std::string& t : legal_texts(p)) {
      const int from = square(t.c_str()), to = square(t.c_str() + 2);
      const std::string sq = squares_only(t);
      const bool capture = p.squares[to] != 0;
      const bool ep = (p.squares[from] & 7) == kPawn && to == p.ep_target && p.ep_target;
      if (capture || t.size() == 5) {
        EXPECT_TRUE(delivered.count(sq)) << where << ": capture or promotion " << t;
        continue;
      }
      if (ep || !gives_check_brute(p, t)) continue;
      // A piece other than the king uncovering a check along a rank is
      // found only for targets on the king's file, next to it or a
      // knight's jump away.
      const int fc = cell_of_square(from);
      const bool king = (p.squares[from] & 7) == kKing;
      const int step = diff_step(fc - kc);
      const bool rank_uncover = !king && step && (diff_moves(fc - kc) & 3) == 1;
      BelvanePosition after = p;
      after.squares[to] = after.squares[from];
      after.squares[from] = 0;
      const std::vector<int> checkers = attackers(after, cell_square(kc), p.side);
      const bool only_uncovered = std::find(checkers.begin(), checkers.end(), to) == checkers.end();
      if (rank_uncover && only_uncovered && !(diff_attacks(cell_of_square(to) - kc) & 0xb0)) {
        EXPECT_FALSE(delivered.count(sq)) << where << ": " << t;
        continue;
      }
      EXPECT_TRUE(delivered.count(sq)) << where << ": checking move " << t;
    }
    // Every quiet move delivered either checks or moves a piece that stands
    // in front of an own slider aimed at the enemy king.
    for (const std::string& t : delivered) {
      const int from = square(t.c_str()), to = square(t.c_str() + 2);
      if (p.squares[to] != 0 || legal_texts(p).count(t) == 0) continue;
      if ((p.squares[from] & 7) == kPawn && (to >> 3) % 7 == 0) continue;
      // Castling is tried whenever the rook would land on the king's file.
      if ((p.squares[from] & 7) == kKing && std::abs(to - from) == 2) continue;
      if (gives_check_brute(p, t)) continue;
      const int fc = cell_of_square(from);
      const int step = diff_step(fc - kc);
      ASSERT_NE(step, 0) << where << ": " << t << " neither checks nor uncovers a line";
      int c = kc + step;
      while (c == fc || e.board[c] == 0) c += step;
      EXPECT_TRUE(holds_own(e.board[c], e.rec(k).side) && (e.slot_attr[e.board[c]].attack_bits & diff_attacks(c - kc) & kAttLines))
          << where << ": " << t;
    }
  });
}

TEST(Generators, TargetSquareGeneratorsAgainstBruteForce) {
  for_each_node([](Engine& e, int k, const std::string& where) {
    const BelvanePosition p = node_position(e, k);
    const int own = p.side;
    const int king_sq = cell_square(e.rec(k - 2).king);
    for (int s = 0; s < 64; ++s) {
      const int c = cell_of_square(s);
      const int code = p.squares[s];
      // Capturers: every own piece that attacks an enemy piece's square, no
      // capture of the king.
      if (code && ((code & kBlackPiece) != 0) != (own != 0)) {
        std::vector<std::string> expect;
        if ((code & 7) != kKing)
          for (int a : attackers(p, s, own)) expect.push_back(text_of(cell_of_square(a), c, 0));
        std::vector<std::string> got = generated(e, k, Gen::Capturers, c);
        std::sort(expect.begin(), expect.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expect) << where << " capturers of " << s;
      }
      // Blocks: every own piece but the king that can move to the empty square.
      if (!code) {
        std::set<std::string> expect;
        for (const std::string& t : legal_texts(p)) {
          if (square(t.c_str() + 2) != s || square(t.c_str()) == king_sq) continue;
          if ((p.squares[square(t.c_str())] & 7) == kPawn && p.ep_target == s) continue;
          expect.insert(squares_only(t));
        }
        std::set<std::string> got;
        for (const std::string& t : generated(e, k, Gen::Blocks, c)) {
          // Pinned pieces are delivered too; keep the legal ones.
          if (legal_texts(p).count(t) || legal_texts(p).count(t + "q")) got.insert(t);
        }
        EXPECT_EQ(got, expect) << where << " blocks on " << s;
      }
    }
    // King steps: the neighbours without an own piece, in the fixed order.
    std::vector<std::string> expect;
    const int kc = e.rec(k - 2).king;
    for (int d : {15, 17, -15, -17, 1, -1, 16, -16}) {
      const int t = kc + d;
      const int v = e.board[t];
      if (v >= 0 && !holds_own(v, e.rec(k).side)) expect.push_back(text_of(kc, t, 0));
    }
    EXPECT_EQ(generated(e, k, Gen::KingSteps), expect) << where;
  }, 30);
}

TEST(Generators, EdgeCasesOfTheRoutines) {
  // En passant after e2-e4: d4 first, then f4, both flagged.
  auto e = engine_from_fen("4k3/8/8/8/3pPp2/8/8/4K3 b - e3 0 1");
  std::vector<GenMove> eps;
  gen_start(*e, 1, Gen::EnPassant);
  GenMove m;
  while (gen_next(*e, 1, m)) eps.push_back(m);
  ASSERT_EQ(eps.size(), 2u);
  EXPECT_EQ(eps[0].from, cell("d4"));
  EXPECT_EQ(eps[1].from, cell("f4"));
  EXPECT_EQ(eps[0].kind, kKindEnPassant);
  // After a2-a4 only b4 can take: the cell west of a4 is off the board.
  e = engine_from_fen("4k3/8/8/8/Pp6/8/8/4K3 b - a3 0 1");
  EXPECT_EQ(generated(*e, 1, Gen::EnPassant), std::vector<std::string>{"b4a3"});
  // A pawn on its seventh rank: captures only while blocked, the push too when free.
  e = engine_from_fen("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  std::vector<std::string> caps = generated(*e, 1, Gen::Captures);
  EXPECT_EQ(std::count(caps.begin(), caps.end(), "a7b8"), 1);
  EXPECT_EQ(std::count(caps.begin(), caps.end(), "a7a8"), 1);
  e = engine_from_fen("n3k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  caps = generated(*e, 1, Gen::Captures);
  EXPECT_EQ(std::count(caps.begin(), caps.end(), "a7a8"), 0);
  // Search marks in the flags pass through unchanged.
  e = engine_from_fen("4k3/8/8/8/8/8/p7/4K3 b - - 0 1");
  e->rec(1).flags = kSearchMarks;
  EXPECT_EQ(generated(*e, 1, Gen::Captures)[0], "a2a1");
  // Castling through an attacked transit cell is not delivered; into an
  // attacked cell it is (the legality test rejects it).
  e = engine_from_fen("4k3/8/8/8/8/8/5r2/4K2R w K - 0 1");
  std::vector<std::string> quiet = generated(*e, 1, Gen::Quiet);
  EXPECT_EQ(std::count(quiet.begin(), quiet.end(), "e1g1"), 0);
  e = engine_from_fen("4k3/8/8/8/8/8/6r1/4K2R w K - 0 1");
  quiet = generated(*e, 1, Gen::Quiet);
  EXPECT_EQ(std::count(quiet.begin(), quiet.end(), "e1g1"), 1);
  // gen_checks: black king on f8, the castling that lands the rook on f1 is tried;
  // on d8 only the long one; on b8 neither.
  e = engine_from_fen("5k2/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  std::vector<std::string> checks = generated(*e, 1, Gen::Checks);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), "e1g1"), 1);
  e = engine_from_fen("3k4/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  checks = generated(*e, 1, Gen::Checks);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), "e1g1"), 0);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), "e1c1"), 1);
  e = engine_from_fen("1k6/8/8/8/8/8/8/R3K2R w KQ - 0 1");
  checks = generated(*e, 1, Gen::Checks);
  EXPECT_EQ(std::count(checks.begin(), checks.end(), "e1g1") + std::count(checks.begin(), checks.end(), "e1c1"), 0);
  // A bishop on d3 between its rook on d1 and the king on d8: every bishop
  // move off the file is delivered.
  e = engine_from_fen("3k4/8/8/8/8/3B4/8/3RK3 w - - 0 1");
  checks = generated(*e, 1, Gen::Checks);
  EXPECT_EQ(std::count_if(checks.begin(), checks.end(), [](const std::string& t) { return t.rfind("d3", 0) == 0; }), 11);
  // gen_capturers: of a queen and a rook behind it, only the queen.
  e = engine_from_fen("3rk3/8/8/8/8/8/3Q4/3RK3 w - - 0 1");
  EXPECT_EQ(generated(*e, 1, Gen::Capturers, cell("d8")), std::vector<std::string>{"d2d8"});
  EXPECT_TRUE(generated(*e, 1, Gen::Capturers, cell("e8")).empty());
  // gen_blocks: the double step, no pawn move onto the diagonal, never the king.
  e = engine_from_fen("4k3/8/8/8/8/8/4P3/3K4 w - - 0 1");
  EXPECT_EQ(generated(*e, 1, Gen::Blocks, cell("e4")), std::vector<std::string>{"e2e4"});
  EXPECT_TRUE(generated(*e, 1, Gen::Blocks, cell("d3")).empty());
  EXPECT_TRUE(generated(*e, 1, Gen::Blocks, cell("d2")).empty());
  // King steps from a1: b2, b1, a2 in the order +17, +1, +16.
  e = engine_from_fen("4k3/8/8/8/8/8/8/K7 w - - 0 1");
  EXPECT_EQ(generated(*e, 1, Gen::KingSteps), (std::vector<std::string>{"a1b2", "a1b1", "a1a2"}));
  // A captured piece's slot is skipped; a bare king gives only its own captures.
  e = engine_from_fen("4k3/8/8/8/8/8/3p4/4K3 w - - 0 1");
  EXPECT_EQ(generated(*e, 1, Gen::Captures), std::vector<std::string>{"e1d2"});
}

}  // namespace
}  // namespace belvane::test
