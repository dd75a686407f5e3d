// Make and unmake: board, king squares, piece counts, en passant, castling
// rights, promotion and the castling rook.
#include "zugrin/engine/makemove.h"

namespace zugrin {

namespace {

// The castling rights a move keeps when it leaves or enters a square: a king
// or rook square clears the rights that need that piece at home.
constexpr int build_castle_mask(int sq) {
  switch (sq) {
    // A cleared bit removes that right and the other bits pass through: square 56 gives 0x0d,
    // which drops only kWhiteShort.
    case 0: return 0x0f & ~kWhiteLong;
    case 56: return 0x0f & ~kWhiteShort;
    case 32: return 0x0f & ~(kWhiteLong | kWhiteShort);
    case 7: return 0x0f & ~kBlackLong;
    case 63: return 0x0f & ~kBlackShort;
    case 39: return 0x0f & ~(kBlackLong | kBlackShort);
    default: return 0x0f;
  }
}

struct CastleMasks {
  int mask[kSquares];
};

constexpr CastleMasks build_masks() {
  CastleMasks m{};
  for (int sq = 0; sq < kSquares; ++sq) m.mask[sq] = build_castle_mask(sq);
  return m;
}

constexpr CastleMasks kCastleMasks = build_masks();

// Rook squares of each castling move: from, to.
void castle_rook(int flag, int& from, int& to) {
  switch (flag) {
    case kWhiteShort: from = 56; to = 40; break;
    case kWhiteLong: from = 0; to = 24; break;
    case kBlackShort: from = 63; to = 47; break;
    default: from = 7; to = 31; break;  // black long
  }
}

// The piece being replaced leaves the counts here, so an ordinary capture needs no extra step.
// King squares are left to the caller.
void put(ZugrinSolver& s, int sq, int code) {
  --s.counts[s.cells[sq]];
  s.cells[sq] = code;
  ++s.counts[code];
}

}  // namespace

void zugrin_make(ZugrinSolver& s, int index) {
  const ZugrinMove& m = s.moves[index];
  ZugrinPly& p = s.stack[s.ply];
  p.move = index;
  p.ep_file = s.ep_file;
  p.castling = s.castling;
  int piece = s.cells[m.from];
  int captured_sq = m.to;
  // The pawn taken en passant stands beside the start square: for e5 (36) to d6 (29) it is on d5,
  // 3 * 8 + 4 = 28.
  if (m.flags & kFlagEnPassant) captured_sq = make_square(square_file(m.to), square_rank(m.from));
  p.captured = s.cells[captured_sq];
  if (captured_sq != m.to) put(s, captured_sq, kEmpty);
  put(s, m.from, kEmpty);
  put(s, m.to, (m.flags & kFlagPromotion) ? (m.promotion | s.side) : piece);
  // Only the mover's king square changes. A captured king keeps its entry, which is right again
  // once the move is taken back.
  if (kind_of(piece) == kKing) s.king[s.side >> 3] = m.to;
  if (m.flags & kFlagCastleMask) {
    int rook_from, rook_to;
    castle_rook(m.flags & kFlagCastleMask, rook_from, rook_to);
    put(s, rook_from, kEmpty);
    put(s, rook_to, kRook | s.side);
  }
  s.ep_file = (m.flags & kFlagDoubleStep) ? square_file(m.from) : kNoFile;
  // Both squares count, since a rook can be taken at home: h1 takes h8 (56 to 63) leaves 0x0d &
  // 0x07 = 0x05, the two long rights.
  s.castling &= kCastleMasks.mask[m.from] & kCastleMasks.mask[m.to];
  s.side ^= kBlack;
  ++s.ply;
}

void zugrin_unmake(ZugrinSolver& s, int index) {
  const ZugrinMove& m = s.moves[index];
  --s.ply;
  // The side is restored first because the piece codes rebuilt below need the mover's colour.
  s.side ^= kBlack;
  const ZugrinPly& p = s.stack[s.ply];
  s.ep_file = p.ep_file;
  s.castling = p.castling;
  int piece = (m.flags & kFlagPromotion) ? (kPawn | s.side) : s.cells[m.to];
  if (m.flags & kFlagCastleMask) {
    int rook_from, rook_to;
    castle_rook(m.flags & kFlagCastleMask, rook_from, rook_to);
    put(s, rook_to, kEmpty);
    put(s, rook_from, kRook | s.side);
  }
  // The target is emptied before the captured piece returns. For a quiet move that piece is kEmpty
  // and the last put changes nothing; after en passant it goes to the pawn's own square and the
  // target stays empty.
  put(s, m.to, kEmpty);
  put(s, m.from, piece);
  if (kind_of(piece) == kKing) s.king[s.side >> 3] = m.from;
  int captured_sq = m.to;
  if (m.flags & kFlagEnPassant) captured_sq = make_square(square_file(m.to), square_rank(m.from));
  put(s, captured_sq, p.captured);
}

// Castling rights don't change, but they are saved so that the ply record is complete. The -1
// shows that no list entry belongs to this ply.
void zugrin_make_null(ZugrinSolver& s) {
  ZugrinPly& p = s.stack[s.ply];
  p.move = -1;
  p.ep_file = s.ep_file;
  p.castling = s.castling;
  p.captured = kEmpty;
  s.ep_file = kNoFile;
  s.side ^= kBlack;
  ++s.ply;
}

void zugrin_unmake_null(ZugrinSolver& s) {
  --s.ply;
  s.side ^= kBlack;
  s.ep_file = s.stack[s.ply].ep_file;
  s.castling = s.stack[s.ply].castling;
}

}  // namespace zugrin
