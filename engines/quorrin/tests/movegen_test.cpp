// Generators, make/unmake and the validity tests: a walk over small move
// trees checks every node against a rebuild, plus the rules' edge cases.
#include "test_util.h"

#include <algorithm>

namespace quorrin::test {
namespace {

bool contains(const std::vector<Move>& v, Move m) { return std::find(v.begin(), v.end(), m) != v.end(); }

// Takes its argument by value, so the caller's list keeps the generator's order.
std::vector<Move> sorted(std::vector<Move> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<Move> evasions_of(const Tree& t, int ply, int side) {
  // The generator writes into a raw buffer and returns the end of what it wrote. The vector
  // therefore starts at full capacity and is cut to the number of moves.
  std::vector<Move> v(kMaxMoves);
  v.resize(generate_evasions(t, ply, side, v.data()) - v.data());
  return v;
}

// At every node: the incremental state equals a rebuild; in check the
// evasions are exactly the legal moves; every generated move is valid and a
// move generated elsewhere is valid only when it is generated here; the fast
// king test agrees with in_check; unmake restores everything.
void walk(Tree& t, int ply, int side, int depth, const std::vector<Move>& elsewhere, std::uint64_t& nodes) {
  // The caller passes in the counter so that it can tell a real walk from one that ended almost at
  // once.
  ++nodes;
  const char* why = "";
  ASSERT_TRUE(position_is_ok(t, ply, &why)) << why;
  const std::vector<Move> pseudo = pseudo_moves(t, ply, side);
  const bool check = in_check(t, side);
  if (check) {
    // Both lists are sorted because only the set of moves has to agree, not the order.
    ASSERT_EQ(sorted(evasions_of(t, ply, side)), sorted(legal_moves(t, ply, side)));
  }
  for (Move m : pseudo) ASSERT_TRUE(move_is_valid(t, ply, side, m)) << text_of(m);
  // These are the parent node's moves, made for the other side. They stand in for a remembered
  // move that turns up in the wrong position: valid here only if this node generates it too.
  for (Move m : elsewhere) ASSERT_EQ(move_is_valid(t, ply, side, m), contains(pseudo, m)) << text_of(m);
  if (depth == 0) return;
  // Copies only the Position part of the tree. The per-ply state lies outside it, so it is saved
  // and compared separately.
  const Position before = t;
  const PlyState state = t.state[ply];
  for (Move m : pseudo) {
    // Pseudo-legal moves are made even if they expose the king. Legality is judged afterwards, and
    // the unmake must work for those moves too.
    make_move(t, ply, m, side);
    const bool attacked = in_check(t, side);
    // The fast test is compared only when the side was not in check before the move. Nodes in
    // check are covered by the evasion comparison above.
    if (!check) {
      ASSERT_EQ(king_attacked_after_move(t, ply, side, m), attacked) << text_of(m);
    }
    // Only legal moves are followed. The current pseudo-legal list becomes the child's foreign
    // list.
    if (!attacked) walk(t, ply + 1, opponent(side), depth - 1, pseudo, nodes);
    unmake_move(t, ply, m, side);
    // The cast restricts the comparison to the Position base, matching the copy taken before the
    // loop.
    ASSERT_TRUE(static_cast<const Position&>(t) == before) << "unmake of " << text_of(m);
    ASSERT_TRUE(t.state[ply] == state);
    // A fatal assertion returns only from the function it is in, so each level must look for a
    // failure below it and stop. Otherwise the walk would go on from a broken position.
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(MoveGen, EveryNodeOfSmallTreesMatchesARebuild) {
  struct Case {
    const char* fen;
    int depth;
  } cases[] = {
      {kKiwipete, 3},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3},
      {"8/8/2b5/3pP3/4K3/8/8/7k w - d6 0 1", 4},   // en passant would expose the king
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", 3},
      {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3},
  };
  for (const Case& c : cases) {
    Loaded s = setup(c.fen);
    std::uint64_t nodes = 0;
    // Search plies start at 1, with ply 0 kept for the root of the game. No foreign moves exist at
    // the top, so that list is empty.
    walk(s.t(), 1, s.side, c.depth, {}, nodes);
    ASSERT_FALSE(HasFatalFailure()) << c.fen;
    // Guards against a walk that passes because it generated next to nothing.
    EXPECT_GT(nodes, 100u) << c.fen;
  }
}

std::vector<std::string> texts(const std::vector<Move>& v) { return texts_of(v); }

TEST(MoveGen, ScansFromTheOpponentsSideInKindOrder) {
  // One position serves both colours, since the generator takes the side as an argument and does
  // not ask whose turn it is.
  Loaded w = setup(kStartFen);
  std::vector<std::string> white = {"g1h3", "g1f3", "b1c3", "b1a3", "h2h4", "g2g4", "f2f4", "e2e4", "d2d4",
                                    "c2c4", "b2b4", "a2a4", "h2h3", "g2g3", "f2f3", "e2e3", "d2d3", "c2c3",
                                    "b2b3", "a2a3"};
  // Knights come first, then all double steps, then all single steps. White runs from the h-file
  // to the a-file; Black below runs from a to h.
  EXPECT_EQ(texts(pseudo_moves(w.t(), 1, kWhite)), white);
  std::vector<std::string> black = {"b8a6", "b8c6", "g8f6", "g8h6", "a7a5", "b7b5", "c7c5", "d7d5", "e7e5",
                                    "f7f5", "g7g5", "h7h5", "a7a6", "b7b6", "c7c6", "d7d6", "e7e6", "f7f6",
                                    "g7g6", "h7h6"};
  EXPECT_EQ(texts(pseudo_moves(w.t(), 1, kBlack)), black);

  // Captures: knights, bishops, rooks, queens, king, promotion pushes, pawn
  // captures towards the a-file, then towards the h-file.
  Loaded c = setup("1n2k3/Pp1p3p/3p1p2/2N1P1b1/1p1pB3/nrP5/3p2Q1/R3K3 w - - 0 1");
  std::vector<Move> caps(kMaxMoves);
  caps.resize(generate_captures(c.t(), 1, kWhite, caps.data()) - caps.data());
  // Promotions appear here with a queen only, both the push a7a8q and the capture a7b8q. The
  // lesser pieces belong to the quiet generator.
  EXPECT_EQ(texts(caps), (std::vector<std::string>{"c5d7", "c5b7", "c5b3", "e4h7", "e4b7", "a1a3", "g2g5",
                                                   "g2d2", "e1d2", "a7a8q", "e5d6", "c3b4", "a7b8q", "e5f6",
                                                   "c3d4"}));
  // Castling comes first among the quiet moves, short before long.
  Loaded k = setup("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  std::vector<Move> quiet_moves(kMaxMoves);
  quiet_moves.resize(generate_noncaptures(k.t(), 1, kWhite, quiet_moves.data()) - quiet_moves.data());
  auto quiet = texts(quiet_moves);
  // Stops the test before the two index reads below if the list is too short.
  ASSERT_GE(quiet.size(), 2u);
  EXPECT_EQ(quiet[0], "e1g1");
  EXPECT_EQ(quiet[1], "e1c1");
}

TEST(MoveGen, DoubleStepSetsEnPassantOnlyBesideAnEnemyPawn) {
  Loaded s = setup(kStartFen);
  make_move(s.t(), 1, parse_move("e2e4", s.t()), kWhite);
  // No black pawn stands on d4 or f4, so no en passant square is set. Setting one would give the
  // same position two different keys, depending on how it was reached.
  EXPECT_EQ(s.t().state[2].ep, 0);
  // Compares the incrementally updated key with one built from a FEN, so a forgotten or doubled
  // update shows up as a mismatch.
  EXPECT_EQ(s.t().key, setup("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1").t().key);
  Loaded e = setup("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
  make_move(e.t(), 1, parse_move("e2e4", e.t()), kWhite);
  // The black pawn on d4 can take on e3, so here the square is set and becomes part of the key.
  // Making a move at ply 1 writes the new state at ply 2.
  EXPECT_EQ(e.t().state[2].ep, E3);
  EXPECT_EQ(e.t().key, setup("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1").t().key);
}

TEST(MoveGen, CastlingMovesTheRookAndAddsBothKeys) {
  Loaded s = setup("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  Tree& t = s.t();
  make_move(t, 1, kWhiteShortCastle, kWhite);
  EXPECT_EQ(t.board[F1], kRook);
  EXPECT_EQ(t.board[H1], kEmpty);
  EXPECT_EQ(t.board[G1], kKing);
  // The state records that White has castled, which differs from merely having lost the rights.
  // The key below still equals that of a FEN without white rights, so the distinction does not
  // reach the key.
  EXPECT_EQ(t.state[2].castling[kWhite], kCastled);
  EXPECT_EQ(t.key, setup("r3k2r/8/8/8/8/8/8/R4RK1 b kq - 0 1").t().key);
  EXPECT_TRUE(position_is_ok(t, 2));
}

TEST(MoveGen, CaptureInACornerRemovesTheRight) {
  struct Case {
    const char* fen;
    const char* move;
    // The rights Black has left after the move: a capture on a8 leaves the short side, one on h8
    // the long side.
    int black_rights;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/Q3K3 w kq - 0 1", "a1a8", kCastleShort},
      {"r3k2r/8/6N1/8/8/8/8/4K3 w kq - 0 1", "g6h8", kCastleLong},
      {"r3k2r/1P6/8/8/8/8/8/4K3 w kq - 0 1", "b7a8q", kCastleShort},
      {"r3k2r/6K1/8/8/8/8/8/8 w kq - 0 1", "g7h8", kCastleLong},
  };
  // The rook is taken in turn by a queen, a knight, a promoting pawn and a king, because the right
  // must go whatever piece makes the capture.
  for (const Case& c : cases) {
    Loaded s = setup(c.fen);
    Move m = parse_move(c.move, s.t());
    ASSERT_TRUE(move_is_valid(s.t(), 1, kWhite, m)) << c.move;
    make_move(s.t(), 1, m, kWhite);
    EXPECT_EQ(s.t().state[2].castling[kBlack], c.black_rights) << c.fen;
    EXPECT_TRUE(position_is_ok(s.t(), 2)) << c.fen;
  }
}

TEST(MoveGen, KnightCheckEvasions) {
  // The e2 bishop is pinned by the e8 rook and may not take the checker.
  Loaded s = setup("4r2k/8/8/8/8/3n4/2B1B3/R3K3 w - - 0 1");
  ASSERT_TRUE(in_check(s.t(), kWhite));
  // A knight's check cannot be blocked, so only taking it or moving the king helps. The king may
  // not go to f2, which the knight covers.
  auto ev = texts(evasions_of(s.t(), 1, kWhite));
  std::sort(ev.begin(), ev.end());
  EXPECT_EQ(ev, (std::vector<std::string>{"c2d3", "e1d1", "e1d2", "e1f1"}));
}

TEST(MoveGen, CapturePromotionIsAQueenCaptureAndThreeQuietMoves) {
  Loaded s = setup("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  std::vector<Move> caps(kMaxMoves);
  caps.resize(generate_captures(s.t(), 1, kWhite, caps.data()) - caps.data());
  std::vector<Move> quiet(kMaxMoves);
  quiet.resize(generate_noncaptures(s.t(), 1, kWhite, quiet.data()) - quiet.data());
  // Counts the moves of the a7 pawn to one square. A negative promotion matches any piece.
  auto count = [](const std::vector<Move>& v, int to, int promotion) {
    return std::count_if(v.begin(), v.end(), [&](Move m) {
      return move_from(m) == A7 && move_to(m) == to && (promotion < 0 || move_promotion(m) == promotion);
    });
  };
  EXPECT_EQ(count(caps, B8, -1), 1);
  EXPECT_EQ(count(caps, B8, kQueen), 1);
  EXPECT_EQ(count(caps, A8, kQueen), 1);
  // Capturing on b8 with a lesser promotion is listed as quiet. Each target square thus has one
  // move in the first list and three in the second, four in all with none repeated.
  EXPECT_EQ(count(quiet, B8, -1), 3);
  EXPECT_EQ(count(quiet, A8, -1), 3);
  for (int piece : {kRook, kBishop, kKnight}) EXPECT_EQ(count(quiet, B8, piece), 1);
}

TEST(MoveGen, ValidityRejectsWordsThatCannotBePlayed) {
  Loaded s = setup(kKiwipete);
  const Tree& t = s.t();
  struct Case {
    Move m;
    // Printed when a case fails, naming the one thing that should have ruled the move out.
    const char* why;
  } cases[] = {
      {0, "null move"},
      {encode_move(E2, E2, kBishop), "no move"},
      {encode_move(A3, B4, kPawn), "empty from-square"},
      {encode_move(E2, D3, kKnight), "wrong piece"},
      {encode_move(D2, E3, kBishop, kPawn), "no such victim"},
      {encode_move(F3, H3, kQueen), "victim not recorded"},
      {encode_move(F3, F7, kQueen, kPawn), "line blocked"},
      {encode_move(A2, A4, kPawn, 0, kQueen), "promotion off the last rank"},
      {encode_move(D5, D7, kPawn), "pawn double step off its start rank"},
      {encode_move(B2, B4, kPawn), "double step onto a man"},
      {encode_move(D5, C6, kPawn, kPawn), "en passant without the square"},
      {encode_move(E1, G1, kKing) | (1u << 21), "bits above the word"},
      {encode_move(E1, E3, kKing), "king jump"},
      {encode_move(E1, D1, kKing, kRook), "own man taken"},
  };
  for (const Case& c : cases) EXPECT_FALSE(move_is_valid(t, 1, kWhite, c.m)) << c.why;
  // The same king move from e1 to g1 was refused above with an extra bit set, so that bit alone
  // made the difference.
  EXPECT_TRUE(move_is_valid(t, 1, kWhite, kWhiteShortCastle));
  EXPECT_TRUE(move_is_valid(t, 1, kWhite, kWhiteLongCastle));
  // Castling through an attacked square is not valid.
  Loaded attacked = setup("r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1");
  // The rook on f2 attacks f1, the square the king passes over.
  EXPECT_FALSE(move_is_valid(attacked.t(), 1, kWhite, kWhiteShortCastle));
  // The rook does not reach e1, d1 or c1, so White is not in check and long castling is valid:
  // both sides of the comparison are true.
  EXPECT_TRUE(move_is_valid(attacked.t(), 1, kWhite, kWhiteLongCastle) == !in_check(attacked.t(), kWhite));
}

TEST(MoveGen, PvMoveIsLegalTestsTheKing) {
  Loaded s = setup("4k3/8/8/8/8/8/4r3/R3K3 w - - 0 1");
  Tree& t = s.t();
  // The rook on e2 has no defender, so the king may take it.
  EXPECT_TRUE(pv_move_is_legal(t, 1, kWhite, parse_move("e1e2", t)));
  EXPECT_FALSE(pv_move_is_legal(t, 1, kWhite, parse_move("a1a2", t)));  // leaves the king in check
  EXPECT_FALSE(pv_move_is_legal(t, 1, kWhite, parse_move("a1b2", t)));  // not a move
  // Whatever the legality test does to the board, the position must be consistent again when it
  // returns.
  EXPECT_TRUE(position_is_ok(t, 1));
}

TEST(MoveGen, GameMovesAreMadeAtTheRootOrRefused) {
  Loaded s = setup("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  Tree& t = s.t();
  const Position before = t;
  for (const char* bad : {"a2a3", "a1e1", "e1e3", "a1a8r"}) {
    Move m = parse_move(bad, t);
    // For a four-character string index 4 is the terminating zero, so only the last entry gets
    // here. Its word is built by hand: a rook capture that carries a promotion.
    if (bad[4]) m = encode_move(A1, A8, kRook, kRook, kQueen);
    EXPECT_FALSE(make_game_move(t, m, kWhite)) << bad;
  }
  // A refused move must leave no trace, or the game would go on from a half-changed position.
  EXPECT_TRUE(static_cast<const Position&>(t) == before);
  // An illegal game move is made; taking the king after it is refused.
  Loaded king = setup("4k3/8/8/8/8/8/7r/R3K3 w - - 0 1");
  // The king steps onto the second rank, which the h2 rook controls. The root routine does not
  // test the mover's own king, so it accepts the move.
  EXPECT_TRUE(make_game_move(king.t(), parse_move("e1f2", king.t()), kWhite));
  EXPECT_FALSE(make_game_move(king.t(), parse_move("h2f2", king.t()), kBlack));
  // The refusal just before changed nothing, so Black can still play another rook move.
  EXPECT_TRUE(make_game_move(king.t(), parse_move("h2g2", king.t()), kBlack));
  ASSERT_TRUE(make_game_move(t, kWhiteShortCastle, kWhite));
  // In the search the same move leaves kCastled in the state. At the root it is reduced to 0.
  EXPECT_EQ(t.state[0].castling[kWhite], 0);  // castled counts as no rights at the root
  EXPECT_EQ(t.board[F1], kRook);
  EXPECT_TRUE(position_is_ok(t, 0));
  // The new position is filed under the side now to move, so after White's move its key is the
  // last one in Black's list.
  EXPECT_EQ(t.repetition[kBlack].keys[t.repetition[kBlack].game_count - 1], t.key);

  // A pawn taking beside a pawn that just moved two squares is en passant,
  // for either colour.
  Loaded w = setup("4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1");
  ASSERT_TRUE(make_game_move(w.t(), parse_move("d7d5", w.t()), kBlack));
  Move wm = parse_move("e5d6", w.t());
  // The target square d6 is empty, so the pawn recorded as captured can only come from the en
  // passant state that d7d5 left behind.
  EXPECT_EQ(move_captured(wm), kPawn);
  ASSERT_TRUE(make_game_move(w.t(), wm, kWhite));
  // The captured pawn stood on d5, beside the mover and not on the target square, so d5 must be
  // cleared separately.
  EXPECT_EQ(w.t().board[D5], kEmpty);
  EXPECT_EQ(w.t().board[D6], kPawn);
  EXPECT_TRUE(position_is_ok(w.t(), 0));
  Loaded b = setup("4k3/8/8/8/4p3/8/3P4/4K3 w - - 0 1");
  ASSERT_TRUE(make_game_move(b.t(), parse_move("d2d4", b.t()), kWhite));
  ASSERT_TRUE(make_game_move(b.t(), parse_move("e4d3", b.t()), kBlack));
  EXPECT_EQ(b.t().board[D4], kEmpty);
  // Black men are stored as negative values, White's as positive.
  EXPECT_EQ(b.t().board[D3], -kPawn);
  // White's only pawn was taken en passant, so the pawn record must drop to zero along with the
  // board square.
  EXPECT_EQ(b.t().pawns[kWhite], 0);
  EXPECT_TRUE(position_is_ok(b.t(), 0));
}

}  // namespace
}  // namespace quorrin::test
