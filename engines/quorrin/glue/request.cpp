// Request loading and game-move replay.
#include "quorrin/glue/request.h"

#include <algorithm>
#include <cstring>

#include "quorrin/engine/board.h"
#include "quorrin/engine/hash.h"
#include "quorrin/engine/makemove.h"
#include "quorrin/engine/movegen.h"
#include "quorrin/engine/search/engine.h"

QUORRIN_NAMESPACE_BEGIN
namespace {

// Host piece code (colour in bit 0x08) -> engine board code.
int board_code(std::uint8_t host_code) {
  static constexpr int white[8] = {0, kKing, kQueen, kKnight, kBishop, kRook, kPawn, 0};
  const int code = host_code & 0x0f;
  const int piece = white[code & 7];
  return (code & 8) ? -piece : piece;
}

// Host promotion byte -> engine promotion code.
int promotion_code(std::uint8_t host_piece) {
  switch (host_piece & 7) {
    case host::PieceQueen: return kQueen;
    case host::PieceKnight: return kKnight;
    case host::PieceBishop: return kBishop;
    case host::PieceRook: return kRook;
    default: return 0;
  }
}

constexpr std::int8_t kStartBoard[64] = {
    6, 2, 5, 7, 3, 5, 2, 6,          // rank 1
    1, 1, 1, 1, 1, 1, 1, 1,          // rank 2
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    -1, -1, -1, -1, -1, -1, -1, -1,  // rank 7
    -6, -2, -5, -7, -3, -5, -2, -6,  // rank 8
};

// Castling state of a side from the request's rights and the board: a right
// counts only while king and rook stand at home.
int castling_state(const std::int8_t* board, int side, std::uint8_t rights) {
  const int sign = side_sign(side);
  const int home = side == kWhite ? 0 : 56;
  const bool long_right = rights & (side == kWhite ? host::CastleWhiteLong : host::CastleBlackLong);
  const bool short_right = rights & (side == kWhite ? host::CastleWhiteShort : host::CastleBlackShort);
  if (board[home + 4] != sign * kKing) return 0;
  int state = 0;
  if (long_right && board[home] == sign * kRook) state |= kCastleLong;
  if (short_right && board[home + 7] == sign * kRook) state |= kCastleShort;
  return state;
}

// The en-passant square for a pawn of the side not to move that has just
// double-stepped on file f (1..8), or 0 when no such pawn stands there (or
// the squares it passed are not empty).
int en_passant_square(const std::int8_t* board, int side_to_move, std::uint8_t ep_file) {
  if (ep_file < 1 || ep_file > 8) return 0;
  const int file = ep_file - 1;
  const bool black_to_move = side_to_move == kBlack;
  const int pawn_square = square_of(file, black_to_move ? 3 : 4);
  const int passed = square_of(file, black_to_move ? 2 : 5);
  const int start = square_of(file, black_to_move ? 1 : 6);
  const int pawn = black_to_move ? kPawn : -kPawn;
  if (board[pawn_square] != pawn || board[passed] != 0 || board[start] != 0) return 0;
  return passed;
}

// Steps shared by both set-ups: the side to move and the phase (the start
// position opens the game, a board is taken for a middlegame), bitboards,
// keys and counters from the board, empty tables, move number 1 and the
// repetition lists holding the position.
void finish_setup(Engine& e, int side, bool opening) {
  Tree& t = *e.tree;
  e.game.side_to_move = side;
  e.eval.opening = opening ? 1 : 0;
  e.eval.middlegame = opening ? 0 : 1;
  e.eval.endgame = 0;
  e.eval.lazy_margin = InitialLazyMargin;
  board_to_bitboards(t, 0);
  clear_hash(t.hash);
  e.game.move_number = 1;
  repetition_clear(t);
  repetition_push_game(t, e.game.side_to_move, t.key);
  t.state[1] = t.state[0];
}

}  // namespace

void set_initial_position(Engine& e) {
  Tree& t = *e.tree;
  std::memcpy(t.board, kStartBoard, sizeof t.board);
  t.state[0] = PlyState{0, {kCastleShort | kCastleLong, kCastleShort | kCastleLong}, 0};
  finish_setup(e, kWhite, true);
}

bool set_position(Engine& e, const std::uint8_t host_board[64], std::uint8_t side_byte,
                  std::uint8_t rights, std::uint8_t ep_file, BoardError* why) {
  Tree& t = *e.tree;
  std::int8_t board[64];
  for (int s = 0; s < 64; ++s)
    board[s] = static_cast<std::int8_t>(board_code(host_board[host::swap_square_halves(s)]));
  const int side = side_byte == 0 ? kWhite : kBlack;
  const BoardError error = check_board(board, side);
  if (why) *why = error;
  if (error != BoardError::None) return false;
  std::memcpy(t.board, board, sizeof t.board);
  PlyState st{};
  st.castling[kWhite] = static_cast<std::int8_t>(castling_state(board, kWhite, rights));
  st.castling[kBlack] = static_cast<std::int8_t>(castling_state(board, kBlack, rights));
  st.ep = static_cast<std::uint8_t>(en_passant_square(board, side, ep_file));
  t.state[0] = st;
  finish_setup(e, side, false);
  return true;
}

void reset_game_state(Engine& e) {
  e.tree->stats.nodes = 0;
  e.settings.contempt = 0;
  e.eval.lazy_margin = InitialLazyMargin;
}

Move find_game_move(Engine& e, int side, const host::HostMove& hm) {
  if (hm.from > 63 || hm.to > 63) return 0;
  Tree& t = *e.tree;
  const int from = host::swap_square_halves(hm.from);
  const int to = host::swap_square_halves(hm.to);
  const int promotion = promotion_code(hm.promotion);
  Move* const list = t.scratch;
  Move* end = generate_captures(t, 0, side, list);
  end = generate_noncaptures(t, 0, side, end);
  for (Move* it = list; it != end; ++it) {
    const Move m = *it;
    if (move_from(m) != from || move_to(m) != to || move_promotion(m) != promotion) continue;
    make_move(t, 0, m, side);
    const bool legal = !in_check(t, side);
    unmake_move(t, 0, m, side);
    if (legal) return m;
  }
  return 0;
}

bool load_request_position(Engine& e, const host::AnalyseRequest& r, BoardError* why) {
  if (r.start_flag != 0) {
    set_initial_position(e);
  } else if (!set_position(e, r.board, r.side_to_move, r.castling, r.ep_file, why)) {
    return false;
  }
  reset_game_state(e);
  Tree& t = *e.tree;
  const int count = std::clamp<int>(r.move_count, 0, host::MaxGameMoves);
  for (int i = 0; i < count; ++i) {
    const int side = e.game.side_to_move;
    const Move m = find_game_move(e, side, r.game_moves[i]);
    if (m == 0 || !make_game_move(t, m, side)) break;
    e.game.side_to_move = opponent(side);
    if (side == kBlack) ++e.game.move_number;
  }
  t.state[1] = t.state[0];
  return true;
}

QUORRIN_NAMESPACE_END
