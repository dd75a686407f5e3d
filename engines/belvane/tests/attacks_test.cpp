// The attack, check, legality and exchange tests against brute force on a
// plain board, over every node of the sample positions one ply deep.
#include <algorithm>
#include <functional>
#include <map>

#include "belvane/engine/attacks.h"
#include "belvane/engine/movegen.h"
#include "belvane/engine/perft.h"
#include "fixture.h"
#include "oracle.h"

namespace belvane::test {
namespace {

void for_each_node(const std::function<void(Engine&, int, const BelvanePosition&, const std::string&)>& visit) {
  for (const std::string& fen : sample_fens(126)) {
    auto e = engine_from_fen(fen.c_str());
    BelvanePosition p;
    export_node(*e, 1, p);
    visit(*e, 1, p, fen);
    for_each_legal_move(*e, 1, [&](int from, int to, std::uint8_t flags) {
      BelvanePosition child;
      export_node(*e, 2, child);
      visit(*e, 2, child, fen + " after " + text_of(from, to, flags));
    });
  }
}

TEST(Attacks, IsAttackedMatchesTheHost) {
  for_each_node([](Engine& e, int k, const BelvanePosition& p, const std::string& where) {
    const hostchess::Position hp = to_host(p);
    for (int s = 0; s < 64; ++s) {
      const bool host = hostchess::attacked(hp, (s & 7) * 8 + (s >> 3), p.side ^ 1);
      EXPECT_EQ(is_attacked(e, k, cell_of_square(s)), host) << where << " square " << s;
    }
  });
}

TEST(Attacks, ValidateAcceptsExactlyTheGeneratedMoves) {
  for_each_node([](Engine& e, int k, const BelvanePosition& p, const std::string& where) {
    // The generators' moves (castling only out of check), with their kinds.
    std::map<std::pair<int, int>, std::pair<int, std::uint8_t>> expected;
    const bool check = e.rec(k - 1).check != 0;
    for (Gen g : {Gen::Captures, Gen::Quiet}) {
      gen_start(e, k, g);
      GenMove m;
      while (gen_next(e, k, m)) {
        if (m.kind == kKindCastle && check) continue;
        const bool tactical = g == Gen::Captures;
        expected[{m.from, m.to}] = {tactical ? kTacticalMove : kQuietMove, m.kind};
      }
    }
    for (int f = 0; f < 64; ++f)
      for (int t = 0; t < 64; ++t) {
        const int fc = cell_of_square(f), tc = cell_of_square(t);
        std::uint8_t flags = 0xff;
        const int got = validate_move(e, k, fc, tc, flags);
        const auto it = expected.find({fc, tc});
        const int want = it == expected.end() ? kInvalid : it->second.first;
        ASSERT_EQ(got, want) << where << ": " << text_of(fc, tc, 0);
        if (got != kInvalid) {
          EXPECT_EQ(flags & kKindMask, it->second.second) << where << ": " << text_of(fc, tc, 0);
          EXPECT_EQ(flags & 0x1f, 0x1f) << "other bits are kept";
        }
        std::uint8_t tflags = 0;
        const int tactical = validate_tactical_move(e, k, fc, tc, tflags);
        EXPECT_EQ(tactical, want == kTacticalMove ? kTacticalMove : kInvalid) << where << ": " << text_of(fc, tc, 0);
      }
    (void)p;
  });
}

TEST(Attacks, GivesCheckAndDetectCheckMatchBruteForce) {
  for_each_node([](Engine& e, int k, const BelvanePosition& p, const std::string& where) {
    if (k != 1 && e.rec(k - 1).check) return;  // gives_check asks in nodes not in check
    for_each_legal_move(e, k, [&](int from, int to, std::uint8_t flags) {
      const std::string text = text_of(from, to, flags);
      const bool brute = gives_check_brute(p, text);
      // detect_check, inside make: the check byte and the checker.
      const Ply& r = e.rec(k);
      BelvanePosition after;
      export_node(e, k + 1, after);
      const int enemy_king = cell_square(e.rec(k - 1).king);
      const std::vector<int> checkers = attackers(after, enemy_king, p.side);
      EXPECT_EQ(r.check != 0, brute) << where << ": " << text;
      if (brute) {
        EXPECT_EQ(r.check == 0xff, checkers.size() >= 2) << where << ": " << text;
        EXPECT_NE(std::find(checkers.begin(), checkers.end(), cell_square(r.checker)), checkers.end())
            << where << ": " << text;
        if (r.check != 0xff) {
          const bool contact = (r.check & kAttContact) != 0;
          EXPECT_EQ(contact, distance(r.checker, e.rec(k - 1).king) == 1 ||
                                 (diff_attacks(r.checker - e.rec(k - 1).king) & kAttKnight))
              << where << ": " << text;
        }
      }
      // gives_check before the move, except where it judges by the present
      // pieces only (promotion, the castling rook, the pawn taken en passant).
      const bool special = is_promotion(flags) || (flags & kKindMask) == kKindCastle ||
                           (flags & kKindMask) == kKindEnPassant;
      if (!special) {
        undo_move(e, k);
        EXPECT_EQ(gives_check(e, k, from, to), brute) << where << ": " << text;
        do_move(e, k, from, to, flags);
      }
    });
  });
}

TEST(Attacks, ExchangeFilterMatchesBruteForce) {
  for_each_node([](Engine& e, int k, const BelvanePosition& p, const std::string& where) {
    for_each_legal_move(e, k, [&](int from, int to, std::uint8_t flags) {
      if ((flags & kKindMask) == kKindEnPassant || is_promotion(flags)) return;
      undo_move(e, k);
      EXPECT_EQ(exchange_filter(e, k, from, to), exchange_filter_brute(p, cell_square(from), cell_square(to)))
          << where << ": " << text_of(from, to, flags);
      do_move(e, k, from, to, flags);
    });
  });
}

TEST(Attacks, EdgeCases) {
  // Attacked by the enemy king only; not through a piece of either colour.
  auto e = engine_from_fen("8/8/8/8/8/2k5/8/K7 w - - 0 1");
  EXPECT_TRUE(is_attacked(*e, 1, cell("b2")));
  e = engine_from_fen("r3k3/8/8/8/8/8/P7/4K3 w - - 0 1");
  EXPECT_FALSE(is_attacked(*e, 1, cell("a1")));
  // A pinned bishop: off the pin line illegal, along it legal.
  e = engine_from_fen("4k3/8/8/b7/8/8/3B4/4K3 w - - 0 1");
  do_move(*e, 1, cell("d2"), cell("e3"), 0);
  EXPECT_TRUE(exposes_own_king(*e, 1));
  undo_move(*e, 1);
  do_move(*e, 1, cell("d2"), cell("c3"), 0);
  EXPECT_FALSE(exposes_own_king(*e, 1));
  undo_move(*e, 1);
  // En passant with king and enemy rook on the rank of both pawns: illegal.
  e = engine_from_fen("8/8/8/KPp4r/8/8/8/6k1 w - c6 0 1");
  std::uint8_t flags = 0;
  ASSERT_EQ(validate_move(*e, 1, cell("b5"), cell("c6"), flags), kTacticalMove);
  do_move(*e, 1, cell("b5"), cell("c6"), flags);
  EXPECT_FALSE(legal_after(*e, 1));
  EXPECT_TRUE(exposes_own_king(*e, 1));
  undo_move(*e, 1);
  // A killer that captured: a knight move to the now empty square is quiet,
  // a pawn's diagonal onto an empty square is invalid unless it is en passant.
  e = engine_from_fen("4k3/8/8/8/8/8/3P4/1N2K3 w - - 0 1");
  flags = 0;
  EXPECT_EQ(validate_move(*e, 1, cell("b1"), cell("c3"), flags), kQuietMove);
  EXPECT_EQ(validate_move(*e, 1, cell("d2"), cell("e3"), flags), kInvalid);
  // Pushes onto the last rank are tactical, no other push.
  e = engine_from_fen("4k3/P7/8/8/8/8/p7/4K3 w - - 0 1");
  EXPECT_EQ(validate_tactical_move(*e, 1, cell("a7"), cell("a8"), flags), kTacticalMove);
  e = engine_from_fen("4k3/P7/8/8/8/8/p7/4K3 b - - 0 1");
  EXPECT_EQ(validate_tactical_move(*e, 1, cell("a2"), cell("a1"), flags), kTacticalMove);
  e = engine_from_fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  EXPECT_EQ(validate_tactical_move(*e, 1, cell("e2"), cell("e3"), flags), kInvalid);
  EXPECT_EQ(validate_tactical_move(*e, 1, cell("e2"), cell("e4"), flags), kInvalid);
  // gives_check: a rook onto the king's open file; a bishop leaving d3 in
  // front of its rook.
  e = engine_from_fen("3k4/8/8/R7/8/8/8/4K3 w - - 0 1");
  EXPECT_TRUE(gives_check(*e, 1, cell("a5"), cell("d5")));
  e = engine_from_fen("3k4/8/8/8/8/3B4/8/3RK3 w - - 0 1");
  EXPECT_TRUE(gives_check(*e, 1, cell("d3"), cell("e4")));
  // detect_check: a direct check that also uncovers the rook is a double check.
  e = engine_from_fen("3k4/8/8/8/8/3N4/8/3RK3 w - - 0 1");
  do_move(*e, 1, cell("d3"), cell("c6"), 0);
  EXPECT_EQ(e->rec(1).check, 0xff);
  undo_move(*e, 1);
  // exchange_filter examples.
  e = engine_from_fen("4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1");
  EXPECT_FALSE(exchange_filter(*e, 1, cell("d1"), cell("e4")));  // queen onto a pawn's square
  e = engine_from_fen("4k3/4p3/3r4/8/4N3/8/8/4K3 w - - 0 1");
  EXPECT_TRUE(exchange_filter(*e, 1, cell("e4"), cell("d6")));  // knight takes a defended rook
  e = engine_from_fen("3rk3/8/8/8/8/2P5/5B2/4K3 w - - 0 1");
  EXPECT_TRUE(exchange_filter(*e, 1, cell("f2"), cell("d4")));  // rook's value covers the bishop
  e = engine_from_fen("4k3/8/8/8/8/1nP5/8/3RK3 w - - 0 1");
  EXPECT_FALSE(exchange_filter(*e, 1, cell("d1"), cell("d4")));  // rook onto a knight's square
}

}  // namespace
}  // namespace belvane::test
