// Position set-up, counters, bit routines, attack queries, keys, the
// consistency check and the repetition lists.
#include "test_util.h"

#include <cstring>

#include "quorrin/glue/state.h"

namespace quorrin::test {
namespace {

// Checks that a position loaded into the engine's tree holds the right counters, keys, states and
// repetition lists, and that the set-up refuses bad input. Most tests load a FEN through setup and
// inspect the tree; others call engine_start, the FEN reader or load_request_position directly.
// Game moves work on state[0] and the search queries on state[1] and up, so a test that plays game
// moves copies state[0] forward before asking. Expectations that differ between versions come from
// kVersion.
TEST(Board, InitialPositionCounters) {
  Loaded s = setup(kStartFen);
  Tree& t = s.t();
  // Material is one balance, white minus black, so equal armies cancel to 0.
  EXPECT_EQ(t.material, 0);
  EXPECT_EQ(t.men_total, 32);
  for (int side : {kWhite, kBlack}) {
    EXPECT_EQ(t.piece_units[side], 29);
    EXPECT_EQ(t.pawns[side], 8);
    EXPECT_EQ(t.minors[side], kVersion.keeps_minor_major ? 4 : 0);
    // Two rooks and a queen are three men, so the 4 shows a weighted counter and not a head count.
    // A version that does not keep these counters leaves them 0.
    EXPECT_EQ(t.majors[side], kVersion.keeps_minor_major ? 4 : 0);
  }
  EXPECT_EQ(t.king_square[kWhite], E1);
  EXPECT_EQ(t.king_square[kBlack], E8);
  EXPECT_TRUE(position_is_ok(t, 1));
}

// Reaches the same position by two routes, the built-in start board and the FEN, and compares the
// results.
TEST(Board, StartEngineHoldsTheInitialPositionAndTables) {
  auto g = std::make_unique<GlueState>();
  g->sizes.entries = 8192;
  g->sizes.pawn_entries = 8192;
  ASSERT_TRUE(engine_start(*g));
  const Tree* t = g->engine.tree.get();
  ASSERT_TRUE(t);
  Loaded fen = setup(kStartFen);
  // The casts limit the comparison to the Position part of the tree, so the differing hash tables
  // do not matter.
  EXPECT_TRUE(static_cast<const Position&>(*t) == static_cast<const Position&>(fen.t()));
  EXPECT_TRUE(t->state[1] == fen.t().state[1]);
  // finish_setup pushes the position once, into the list of the side to move, which is white here.
  EXPECT_EQ(t->repetition[kWhite].game_count, 1);
  EXPECT_EQ(t->hash.entries, 8192u);
  // 96 bytes for each of the entries and 20 for each pawn entry: 116 * 8192 = 950272 bytes in all.
  EXPECT_EQ(hash_bytes(t->hash), 96u * 8192 + 20u * 8192);
  // Frees the tables and then the tree, so t must not be used after this.
  engine_free(*g);
}

TEST(Board, QueenValueOfTheVersion) {
  Loaded s = setup("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
  // The kings add nothing to the balance, so a lone white queen leaves exactly her own value.
  EXPECT_EQ(s.t().material, kVersion.queen_value);
}

TEST(Board, BitScans) {
  const Bitboard corners = square_bit(A1) | square_bit(H8);
  EXPECT_EQ(first_one(corners), 0);
  EXPECT_EQ(last_one(corners), 63);
  // An empty board answers 64, one past the last square, so a caller must test for it before using
  // the result as an index.
  EXPECT_EQ(first_one(0), 64);
  EXPECT_EQ(last_one(0), 64);
  EXPECT_EQ(first_one(square_bit(C5)), C5);
  EXPECT_EQ(last_one(square_bit(C5) | square_bit(B2)), C5);
  EXPECT_EQ(population_count(corners | square_bit(E4)), 3);
  EXPECT_EQ(tables.first_one8[0x28], 2);      // bits 5 and 3: most significant is bit 5
  // Both byte tables count from the most significant bit: the lowest set bit is 3, and 7 - 3 = 4.
  EXPECT_EQ(tables.last_one8[0x28], 4);
  EXPECT_EQ(tables.adjacent_pair8[0x36], 6);  // bits 1, 2, 4, 5: lowest pair 1-2
  // 0x55 has bits 0, 2, 4 and 6, no two of them neighbours; 8 stands for no pair.
  EXPECT_EQ(tables.adjacent_pair8[0x55], 8);
}

TEST(Board, SlidingAttacksThroughRotatedBoards) {
  // Rook attack along an open file, none once a man stands between.
  Loaded open = setup("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  EXPECT_TRUE(square_attacked_by(open.t(), A8, kWhite));
  EXPECT_FALSE(square_attacked_by(open.t(), B8, kWhite));
  Loaded blocked = setup("4k3/8/8/8/p7/8/8/R3K3 w - - 0 1");
  // The blocking man's own square counts as attacked, the squares behind it do not.
  EXPECT_TRUE(square_attacked_by(blocked.t(), A4, kWhite));
  EXPECT_FALSE(square_attacked_by(blocked.t(), A8, kWhite));
  // Every line of every square, checked against a ray walk.
  Loaded kiwi = setup(kKiwipete);
  const Position& p = kiwi.t();
  for (int s = 0; s < 64; ++s) {
    Bitboard rook = 0, bishop = 0;
    for (int k = 0; k < 8; ++k) {
      Bitboard walk = 0;
      for (Bitboard r = tables.ray[k][s]; r;) {
        // Takes the nearest square left on the ray: the lowest number when the direction counts
        // upwards, the highest when it counts downwards. From a1 up the file that is 8, then 16.
        int sq = kDirections[k] > 0 ? first_one(r) : last_one(r);
        r ^= square_bit(sq);
        // Added before the test for a man, so that the walk includes the blocker as the attack
        // sets do.
        walk |= square_bit(sq);
        if (p.board[sq]) break;
      }
      (is_straight(kDirections[k]) ? rook : bishop) |= walk;
    }
    EXPECT_EQ(rook_attacks(p, s), rook) << s;
    EXPECT_EQ(bishop_attacks(p, s), bishop) << s;
  }
  // attackers_of agrees with what every man attacks.
  for (int s = 0; s < 64; ++s) {
    // Men of both colours are collected, since attackers_of takes no side.
    Bitboard expected = 0;
    for (int from = 0; from < 64; ++from)
      if (p.board[from] && (attacks_from(p, from, p.board[from] > 0 ? kWhite : kBlack) & square_bit(s)))
        expected |= square_bit(from);
    EXPECT_EQ(attackers_of(p, s), expected) << s;
  }
}

TEST(Board, KeysLeaveOutTheSideToMove) {
  Loaded w = setup("4k3/8/8/3p4/8/8/8/4K3 w - - 0 1");
  Loaded b = setup("4k3/8/8/3p4/8/8/8/4K3 b - - 0 1");
  // Because the key is the same for both sides, whoever compares keys must tell the sides apart in
  // another way; the repetition lists do so by keeping one list per side.
  EXPECT_EQ(w.t().key, b.t().key);
}

TEST(Board, LostCastlingRightAddsItsKey) {
  Loaded all = setup("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  Loaded no_short = setup("r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1");
  EXPECT_NE(all.t().key, no_short.t().key);
  // A position with all rights carries no castling key; losing white's short right XORs in
  // castle_key[kWhite][0].
  EXPECT_EQ(all.t().key ^ tables.castle_key[kWhite][0], no_short.t().key);
}

TEST(Board, ConsistencyCheckFindsCorruption) {
  Loaded s = setup(kKiwipete);
  Tree& t = s.t();
  const char* why = nullptr;
  ASSERT_TRUE(position_is_ok(t, 1, &why));
  t.rotated45 ^= square_bit(D4);
  EXPECT_FALSE(position_is_ok(t, 1, &why));
  EXPECT_STREQ(why, "rotated boards differ");
  // The same XOR undoes the damage, so that the next check fails for its own reason alone.
  t.rotated45 ^= square_bit(D4);
  t.key ^= 1;
  EXPECT_FALSE(position_is_ok(t, 1, &why));
  t.key ^= 1;
  t.state[1].castling[kWhite] = 5;
  EXPECT_FALSE(position_is_ok(t, 1, &why));
}

TEST(Board, RefusesTextTheReaderCannotRead) {
  // In order: empty text, seven ranks, a rank of 5 + 4 = 9 files, nine pawns on a rank, an unknown
  // piece letter, a bad side, a bad castling letter, a bad clock and a surplus word.
  const char* cases[] = {
      "",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
      "rnbqkbnr/pppppppp/54/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KX - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra",
  };
  for (const char* fen : cases) {
    host::AnalyseRequest r{};
    // Fresh for each case, so a text found here was written by this very call.
    std::string error;
    EXPECT_FALSE(host::read_fen(fen, r, error)) << fen;
    EXPECT_FALSE(error.empty()) << fen;
  }
}

TEST(Board, RequestLoadingRefusesBoardsThatCannotBePlayed) {
  struct Case {
    const char* fen;
    BoardError error;
    const char* message;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1", BoardError::KingCount, "exactly one king"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNK w kq - 0 1", BoardError::KingCount, "exactly one king"},
      {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", BoardError::PawnOnBackRank, "first or eighth rank"},
      {"4k3/8/8/8/8/8/8/3QK2r b - - 0 1", BoardError::OpponentInCheck, "not to move is in check"},
      {"QQQQkQQQ/QQQQQQQQ/QQQQQQQQ/8/8/8/8/4K3 b - - 0 1", BoardError::TooManyMen, "more than 16 men"},
  };
  for (const Case& c : cases) {
    Engine e;
    // The tree has no hash tables allocated. That is enough here because set_position refuses the
    // board before finish_setup clears them.
    e.tree = std::make_unique<Tree>();
    BoardError why = BoardError::None;
    EXPECT_FALSE(load_request_position(e, fen_request(c.fen), &why)) << c.fen;
    EXPECT_EQ(why, c.error) << c.fen;
    EXPECT_NE(std::strstr(board_error_text(why), c.message), nullptr) << c.fen << ": " << board_error_text(why);
  }
}

TEST(Board, RequestLoadingDropsRightsAndSquaresTheBoardDoesNotHold) {
  // A castling right needs its king and rook at home.
  Loaded no_rook = setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w KQkq - 0 1");
  // The h1 corner is empty, so castling_state drops white's short right and keeps the long one.
  EXPECT_EQ(no_rook.t().state[1].castling[kWhite], kCastleLong);
  EXPECT_EQ(no_rook.t().state[1].castling[kBlack], kCastleShort | kCastleLong);
  // An en-passant square needs the pawn that has just passed it.
  for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1",
                          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1"}) {
    // The first text has white to move, so a black pawn is looked for on e5; the second looks for
    // a white one on e4. Neither stands there.
    Loaded s = setup(fen);
    EXPECT_EQ(s.t().state[1].ep, 0) << fen;
  }
}

TEST(Board, EnPassantSquareAndClockOfARequest) {
  Loaded takeable = setup("4k3/8/8/8/3pP3/8/8/4K3 b - e3 7 30");
  EXPECT_EQ(takeable.side, kBlack);
  // Black is to move, the white pawn stands on e4, and e3 and e2 are empty, so the square passed
  // is e3.
  EXPECT_EQ(takeable.t().state[1].ep, E3);
  // The request names the file of a pawn that has just double-stepped; the
  // square is kept whether or not a pawn can take there.
  Loaded idle = setup("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
  EXPECT_EQ(idle.t().state[1].ep, E3);
  // A request carries no half-move clock: the counter starts at 0.
  Loaded huge = setup("4k3/8/8/8/4P3/8/8/4K3 b - - 900 1");
  EXPECT_EQ(huge.t().state[1].reversible, 0);
  EXPECT_EQ(takeable.t().state[1].reversible, 0);
}

// Shuffles knights from the start position by game moves.
void shuffle_knights(Tree& t, int& side, int plies) {
  const char* white[] = {"g1f3", "f3g1"};
  const char* black[] = {"g8f6", "f6g8"};
  for (int i = 0; i < plies; ++i) {
    // Two plies share an index: plies 0 and 1 bring the knights out, 2 and 3 take them home, and
    // the cycle repeats every four. White must be to move at ply 0.
    const char* text = side == kWhite ? white[(i / 2) % 2] : black[(i / 2) % 2];
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(make_game_move(t, parse_move(text, t), side)) << text << " at " << i;
    side = opponent(side);
  }
}

TEST(Board, ReversibleCounterSaturatesAndListsKeepTheNewest) {
  Loaded s = setup(kStartFen);
  Tree& t = s.t();
  shuffle_knights(t, s.side, 600);
  EXPECT_EQ(t.state[0].reversible, kMaxReversible);
  for (int side : {kWhite, kBlack}) {
    EXPECT_LE(t.repetition[side].game_count, kRepetitionGameSlots);
    EXPECT_GT(t.repetition[side].game_count, 0);
  }
  // Each game move records the new position for the side then to move, so the newest entry is the
  // current key even after old ones were dropped.
  EXPECT_EQ(t.repetition[s.side].keys[t.repetition[s.side].game_count - 1], t.key);
  // The deepest search slots stay inside the lists.
  t.state[kMaxPly + 1] = t.state[0];
  repetition_enter(t, kMaxPly + 1, s.side);
  EXPECT_EQ(t.repetition[s.side].keys[kRepetitionSlots - 1], t.key);
  // A long shuffle still counts as the fifty-move rule.
  t.state[1] = t.state[0];
  EXPECT_TRUE(is_repetition(t, 1, s.side));
}

TEST(Board, RepetitionInTheSearchAndWithTheGame) {
  Loaded s = setup(kStartFen);
  Tree& t = s.t();
  shuffle_knights(t, s.side, 2);  // Nf3 Nf6: the start position is 4 plies back
  t.state[1] = t.state[0];
  // The root is entered for its side before any search move is made, as the later plies are
  // compared with it.
  repetition_enter(t, 1, s.side);
  const char* line[] = {"f3g1", "f6g8", "g1f3", "g8f6"};
  int side = s.side;
  for (int ply = 1; ply <= 4; ++ply) {
    Move m = parse_move(line[ply - 1], t);
    make_move(t, ply, m, side);
    // The side changes before the query because the lists are kept per side to move.
    side = opponent(side);
    bool repeated = is_repetition(t, ply + 1, side);
    // Ply 3 repeats the game's start position, ply 4 the position before
    // the root, ply 5 the root itself.
    EXPECT_EQ(repeated, ply >= 2) << "ply " << ply + 1;
  }
  // A pawn move resets the counter: nothing before it repeats.
  Loaded p = setup(kStartFen);
  Move e4 = parse_move("e2e4", p.t());
  ASSERT_TRUE(make_game_move(p.t(), e4, kWhite));
  // The start position was white's only entry and is gone; the position after e4 is the single
  // entry of black's list.
  EXPECT_EQ(p.t().repetition[kWhite].game_count, 0);
  EXPECT_EQ(p.t().repetition[kBlack].game_count, 1);
}

// Tested one ply below the root, where the search asks.
TEST(Board, FiftyMoveRuleAndBareMaterial) {
  // The pawn and rook keep bare material out of the question, so only the counter decides: 99
  // plies are no draw, 100 are.
  Loaded s = setup("4k3/8/8/8/8/8/4P3/4K2R w - - 0 1");
  s.t().state[1].reversible = 99;
  s.t().state[2] = s.t().state[1];
  EXPECT_FALSE(is_repetition(s.t(), 2, kBlack));
  s.t().state[2].reversible = 100;
  EXPECT_TRUE(is_repetition(s.t(), 2, kBlack));
  Loaded bare = setup("4k3/8/8/8/8/8/8/3NK1n1 w - - 0 1");
  bare.t().state[2] = bare.t().state[1];
  // The counter is 0 here, so a draw can come only from the material, knight against knight, and
  // only in versions with that rule.
  EXPECT_EQ(is_repetition(bare.t(), 2, kBlack), kVersion.bare_material_draw);
}

}  // namespace
}  // namespace quorrin::test
