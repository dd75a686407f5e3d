// Legal move generation on the host's 64-square board: pseudo-legal moves,
// each made on a copy and kept when the mover's king is not attacked.
#include "hostchess/movegen.h"

namespace hostchess {
namespace {

using host::host_square;
using host::host_square_file;
using host::host_square_rank;

// Lists and plays moves on a plain 64-square board. The piece helpers and add_castling fill a
// pseudo-legal list, generate_legal filters it through make_move and in_check, and perft recurses
// over the result. Rays, single steps and attack tests all walk the board with step_from, whose
// NoSquare ends a walk at the edge. No state is kept between calls: positions come in by const
// reference and go out by value, so nothing ever has to be undone.
struct Step {
  int file;
  int rank;
};
constexpr Step KnightSteps[] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr Step KingSteps[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
constexpr Step RookSteps[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
constexpr Step BishopSteps[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
constexpr std::uint8_t PromotionOrder[] = {host::PieceQueen, host::PieceRook, host::PieceBishop,
                                           host::PieceKnight};

// The square one step away, or NoSquare off the board.
int step_from(int square, Step s) {
  // File and rank are checked separately because a sum on the square number would wrap: a8 is 7,
  // and 7 + 1 is 8, which is b1.
  int file = host_square_file(square) + s.file, rank = host_square_rank(square) + s.rank;
  return file >= 0 && file < 8 && rank >= 0 && rank < 8 ? host_square(file, rank) : NoSquare;
}

// The NoSquare test must come first, as callers pass step_from results straight in and the board
// would otherwise be read at index -1.
bool holds(const Position& pos, int square, int type, int colour) {
  return square != NoSquare && pos.board[square] == make_piece(type, colour);
}

// True when a slider of `by` of one of the two types reaches `square` along `steps`.
bool slider_attacks(const Position& pos, int square, int by, const Step (&steps)[4], int type) {
  for (Step s : steps) {
    // Walks outward from the target, so the first piece met in a direction decides it: the wanted
    // slider or a queen attacks, anything else blocks what stands behind it.
    for (int t = step_from(square, s); t != NoSquare; t = step_from(t, s)) {
      int code = pos.board[t];
      if (code == 0) continue;
      if (holds(pos, t, type, by) || holds(pos, t, host::PieceQueen, by)) return true;
      break;
    }
  }
  return false;
}

// Castling rights that a move from or to the square removes.
std::uint8_t rights_lost_at(int square) {
  // The king's home square costs both rights, a rook's home square one. Since make_move asks for
  // both ends of a move, capturing a rook on h8 also removes Black's short right.
  switch (square) {
    case host_square(4, 0): return host::CastleWhiteLong | host::CastleWhiteShort;
    case host_square(0, 0): return host::CastleWhiteLong;
    case host_square(7, 0): return host::CastleWhiteShort;
    case host_square(4, 7): return host::CastleBlackLong | host::CastleBlackShort;
    case host_square(0, 7): return host::CastleBlackLong;
    case host_square(7, 7): return host::CastleBlackShort;
    default: return 0;
  }
}

void add_pawn_moves(const Position& pos, int from, MoveList& out) {
  int side = pos.side, dir = side == White ? 1 : -1;
  int start_rank = side == White ? 1 : 6, last_rank = side == White ? 7 : 0;
  auto add = [&](int to, std::uint8_t flags) {
    // A pawn reaching the last rank yields four moves, one per piece; the incoming flags are kept,
    // so a capturing promotion carries both bits.
    if (host_square_rank(to) == last_rank) {
      for (std::uint8_t piece : PromotionOrder)
        out.add({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), piece,
                 static_cast<std::uint8_t>(flags | host::MovePromotion)});
    } else {
      out.add({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0, flags});
    }
  };
  int one = step_from(from, {0, dir});
  if (one != NoSquare && pos.board[one] == 0) {
    add(one, 0);
    int two = step_from(one, {0, dir});
    // The start rank is tested before the board is read: for a white pawn on the seventh rank, two
    // is NoSquare.
    if (host_square_rank(from) == start_rank && pos.board[two] == 0) add(two, host::MoveDoubleStep);
  }
  for (int df : {-1, 1}) {
    int to = step_from(from, {df, dir});
    if (to == NoSquare) continue;
    int code = pos.board[to];
    // Since to is on the board here, an ep_square of NoSquare can't match it.
    if (code != 0 && piece_colour(code) != side)
      add(to, host::MoveCapture);
    else if (code == 0 && to == pos.ep_square)
      add(to, host::MoveEnPassant | host::MoveCapture);
  }
}

void add_step_moves(const Position& pos, int from, const Step* steps, int count, bool slide,
                    MoveList& out) {
  for (int i = 0; i < count; ++i) {
    for (int to = step_from(from, steps[i]); to != NoSquare; to = step_from(to, steps[i])) {
      int code = pos.board[to];
      if (code != 0 && piece_colour(code) == pos.side) break;
      out.add({static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), 0,
               static_cast<std::uint8_t>(code ? host::MoveCapture : 0)});
      // A capture ends the ray, and a knight or king stops after its first step.
      if (code != 0 || !slide) break;
    }
  }
}

void add_castling(const Position& pos, MoveList& out) {
  int side = pos.side, rank = side == White ? 0 : 7, enemy = 1 - side;
  int king = host_square(4, rank);
  // Castling out of check is refused here, before either side is looked at.
  if (!holds(pos, king, host::PieceKing, side) || attacked(pos, king, enemy)) return;
  struct Kind {
    std::uint8_t right;
    int rook_file;
    int king_to_file;
    int step;
  };
  const Kind kinds[] = {
      {side == White ? host::CastleWhiteShort : host::CastleBlackShort, 7, 6, 1},
      {side == White ? host::CastleWhiteLong : host::CastleBlackLong, 0, 2, -1},
  };
  for (const Kind& k : kinds) {
    if (!(pos.castling & k.right) || !holds(pos, host_square(k.rook_file, rank), host::PieceRook, side))
      continue;
    bool empty = true;
    // Every square between king and rook must be empty, but only the two the king crosses or lands
    // on must be unattacked. For White's long castling that means b1, c1 and d1 empty, while an
    // attack on b1 alone doesn't matter.
    for (int f = 4 + k.step; f != k.rook_file; f += k.step) empty = empty && pos.board[host_square(f, rank)] == 0;
    if (!empty || attacked(pos, host_square(4 + k.step, rank), enemy) ||
        attacked(pos, host_square(k.king_to_file, rank), enemy))
      continue;
    // The right's bit doubles as the move's castling flag.
    out.add({static_cast<std::uint8_t>(king), static_cast<std::uint8_t>(host_square(k.king_to_file, rank)),
             0, k.right});
  }
}

}  // namespace

bool attacked(const Position& pos, int square, int by) {
  // The search runs backwards from the target, so pawns are looked for one rank behind it: e4 is
  // attacked by white pawns on d3 and f3.
  int dir = by == White ? 1 : -1;
  for (int df : {-1, 1})
    if (holds(pos, step_from(square, {df, -dir}), host::PiecePawn, by)) return true;
  for (Step s : KnightSteps)
    if (holds(pos, step_from(square, s), host::PieceKnight, by)) return true;
  for (Step s : KingSteps)
    if (holds(pos, step_from(square, s), host::PieceKing, by)) return true;
  return slider_attacks(pos, square, by, RookSteps, host::PieceRook) ||
         slider_attacks(pos, square, by, BishopSteps, host::PieceBishop);
}

int king_square(const Position& pos, int colour) {
  for (int sq = 0; sq < 64; ++sq)
    if (pos.board[sq] == make_piece(host::PieceKing, colour)) return sq;
  return NoSquare;
}

bool in_check(const Position& pos, int colour) {
  int king = king_square(pos, colour);
  // A side without a king counts as not in check.
  return king != NoSquare && attacked(pos, king, 1 - colour);
}

void generate_legal(const Position& pos, MoveList& out) {
  MoveList pseudo;
  for (int from = 0; from < 64; ++from) {
    int code = pos.board[from];
    if (code == 0 || piece_colour(code) != pos.side) continue;
    switch (host::host_piece_type(code)) {
      case host::PiecePawn: add_pawn_moves(pos, from, pseudo); break;
      case host::PieceKnight: add_step_moves(pos, from, KnightSteps, 8, false, pseudo); break;
      case host::PieceBishop: add_step_moves(pos, from, BishopSteps, 4, true, pseudo); break;
      case host::PieceRook: add_step_moves(pos, from, RookSteps, 4, true, pseudo); break;
      case host::PieceQueen:
        add_step_moves(pos, from, BishopSteps, 4, true, pseudo);
        add_step_moves(pos, from, RookSteps, 4, true, pseudo);
        break;
      case host::PieceKing: add_step_moves(pos, from, KingSteps, 8, false, pseudo); break;
      default: break;
    }
  }
  add_castling(pos, pseudo);
  // Clears what the caller's list held, so a list can be reused.
  out.count = 0;
  // The test uses pos.side, the mover, because make_move has already handed the turn to the other
  // side.
  for (const Move& m : pseudo)
    if (!in_check(make_move(pos, m), pos.side)) out.add(m);
}

// Checks no legality. Everything is read from pos and written to next, so the order of the board
// writes can't disturb a later test.
Position make_move(const Position& pos, const Move& move) {
  Position next = pos;
  int code = pos.board[move.from], type = host::host_piece_type(code);
  bool capture = pos.board[move.to] != 0;
  next.board[move.to] = static_cast<std::uint8_t>(code);
  next.board[move.from] = 0;
  next.ep_square = NoSquare;
  if (type == host::PiecePawn) {
    int dir = pos.side == White ? 1 : -1;
    // A pawn arriving on the empty en-passant square takes the pawn one rank behind it: after e5d6
    // the pawn on d5 goes.
    if (move.to == pos.ep_square && !capture) {
      next.board[step_from(move.to, {0, -dir})] = 0;  // the pawn taken en passant
      capture = true;
    }
    // The square is set after each double step, whether or not an enemy pawn can use it. For e2e4
    // the ranks differ by 3 - 1 = 2, giving e3.
    if (host_square_rank(move.to) - host_square_rank(move.from) == 2 * dir)
      next.ep_square = step_from(move.from, {0, dir});
    if (move.promotion) next.board[move.to] = make_piece(move.promotion, pos.side);
  }
  // A king steps only one file, so going from the e-file to the g- or c-file can only be castling,
  // and the rook is moved along.
  if (type == host::PieceKing && host_square_file(move.from) == 4) {
    int rank = host_square_rank(move.from), to_file = host_square_file(move.to);
    if (to_file == 6) {
      next.board[host_square(5, rank)] = next.board[host_square(7, rank)];
      next.board[host_square(7, rank)] = 0;
    } else if (to_file == 2) {
      next.board[host_square(3, rank)] = next.board[host_square(0, rank)];
      next.board[host_square(0, rank)] = 0;
    }
  }
  next.castling = static_cast<std::uint8_t>(pos.castling & ~(rights_lost_at(move.from) | rights_lost_at(move.to)));
  next.halfmove_clock = capture || type == host::PiecePawn ? 0 : pos.halfmove_clock + 1;
  if (pos.side == Black) ++next.fullmove_number;
  next.side = 1 - pos.side;
  return next;
}

std::uint64_t perft(const Position& pos, int depth) {
  if (depth <= 0) return 1;
  MoveList moves;
  generate_legal(pos, moves);
  // The listed moves are already legal, so their count is the leaf count and the last ply needn't
  // be played.
  if (depth == 1) return static_cast<std::uint64_t>(moves.count);
  std::uint64_t nodes = 0;
  for (const Move& m : moves) nodes += perft(make_move(pos, m), depth - 1);
  return nodes;
}

}  // namespace hostchess
