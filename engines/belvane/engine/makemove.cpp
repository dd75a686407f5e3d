// do_move and undo_move on the slot-coded board.
#include "belvane/engine/makemove.h"

#include <cstring>

#include "belvane/engine/attacks.h"
#include "belvane/engine/board.h"
#include "belvane/engine/endgame.h"
#include "belvane/engine/evaluate.h"

// Plays a move by carrying the parent's score and key through an eval_remove or eval_put for each
// piece that leaves or arrives, then stores the results in the move's record. The score starts in
// the opponent's view and is turned to the mover's once the moving piece has left its cell.
// undo_move relies on from, to, captured and flags in the same record, so moves have to be taken
// back in reverse order.
BELVANE_NAMESPACE_BEGIN

Score do_move(Engine& e, int k, int f, int t, std::uint8_t flags) {
  Ply& p = e.rec(k);
  const Ply& parent = e.rec(k - 1);
  const int m = e.board[f];
  const int victim = e.board[t];
  p.from = f;
  p.to = t;
  p.captured = victim;
  std::memcpy(p.pawn_files, parent.pawn_files, sizeof p.pawn_files);
  p.king = e.rec(k - 2).king;
  ++e.nodes;

  Score s = parent.score;
  std::uint32_t key = parent.key;
  e.dirty_files = 0;
  e.board[f] = 0;
  s = eval_remove(e, k, m, f, s, key, false);
  // eval_remove added the piece's value, a gain in the opponent's view; after this flip eval_put
  // adds values as the mover's own.
  s = -s - kTempo;
  const std::uint8_t kind = flags & kKindMask;
  const bool king_move = (e.slot_piece[m] & 7) == kKing;
  const bool pawn_move = (e.slot_piece[m] & 7) == kPawn;
  const bool castling = king_move && kind == kKindCastle;
  flags &= static_cast<std::uint8_t>(~kMarkEqualTrade);
  s = eval_put(e, k, m, t, s, key, flags, castling, victim);
  // eval_put may have turned the slot into another piece, so a pawn that is no longer one was
  // promoted.
  const bool promoted = pawn_move && (e.slot_piece[m] & 7) != kPawn;
  if (!promoted) flags &= static_cast<std::uint8_t>(~0x80);
  e.board[t] = m;
  e.slot_cell[m] = t;

  std::int32_t material = parent.material;
  int checker_cell = t;
  int ep_cell = 0;
  if (victim) {
    e.slot_cell[victim] = 0;
    s = eval_remove(e, k, victim, t, s, key, true);
    if (e.slot_attr[victim].value == e.slot_attr[m].value) flags |= kMarkEqualTrade;
    material += -kMaterialCode[e.slot_piece[victim]];
    if (promoted) material += kMaterialCode[e.slot_piece[m]] - kMaterialCode[kPawn | (e.slot_piece[m] & kBlackPiece)];
  } else if (promoted) {
    material += kMaterialCode[e.slot_piece[m]] - kMaterialCode[kPawn | (e.slot_piece[m] & kBlackPiece)];
  } else if (kind == kKindEnPassant && pawn_move) {
    // The pawn taken en passant stands where the parent's move ended, not on t, and p.captured
    // must name it for undo_move.
    ep_cell = parent.to;
    const int w = e.board[ep_cell];
    e.board[ep_cell] = 0;
    e.slot_cell[w] = 0;
    p.captured = w;
    s = eval_remove(e, k, w, ep_cell, s, key, true);
    material += -kMaterialCode[e.slot_piece[w]];
  } else if (castling) {
    // King e1 to g1 takes the rook from t + 1 (h1) to t - 1 (f1); e1 to c1 takes it from t - 2
    // (a1) to t + 1 (d1).
    const int rook_from = t > f ? t + 1 : t - 2;
    const int rook_to = t > f ? t - 1 : t + 1;
    const int rook = e.board[rook_from];
    std::uint8_t rook_flags = 0;
    // The rook's removal needs the opponent's view again, hence a flip before and after it.
    s = -s;
    s = eval_remove(e, k, rook, rook_from, s, key, false);
    e.board[rook_from] = 0;
    s = -s;
    s = eval_put(e, k, rook, rook_to, s, key, rook_flags, false, 0);
    e.board[rook_to] = rook;
    e.slot_cell[rook] = rook_to;
    checker_cell = rook_to;
  }
  p.key = key;
  p.material = material;
  p.flags = flags;
  // Has to follow the last remove and put, since they collect the files to evaluate again.
  if (e.dirty_files) s = eval_pawn_files(e, k, e.dirty_files, s);
  p.score = s;
  const int index = material & 0xff;
  if (index < kVersion.evaluator_count) s = endgame_evaluate(e, k, index, s);
  // Material piled up by promotions must not read as a mate.
  if (s > kStaticLimit) s = kStaticLimit;
  if (s < -kStaticLimit) s = -kStaticLimit;
  p.search_score = s;
  detect_check(e, k, checker_cell);
  if (ep_cell) detect_discovered(e, k, ep_cell, checker_cell);
  return s;
}

void undo_move(Engine& e, int k) {
  const Ply& p = e.rec(k);
  const int f = p.from, t = p.to;
  const int m = e.board[t];
  const int v = p.captured;
  e.board[f] = m;
  e.slot_cell[m] = f;
  // This toggle needs the piece as it stands now and the one on f the restored pawn, so
  // specialise_slot runs between them; in another order a promotion would flip bits in the wrong
  // kind's map.
  map_toggle(e, e.slot_piece[m], t);
  const std::uint8_t kind = p.flags & kKindMask;
  if (v && kind == kKindEnPassant) {
    const int cell = e.rec(k - 1).to;
    e.slot_cell[v] = cell;
    e.board[cell] = v;
    map_toggle(e, e.slot_piece[v], cell);
    e.board[t] = 0;
  } else if (v) {
    e.slot_cell[v] = t;
    e.board[t] = v;
    map_toggle(e, e.slot_piece[v], t);
  } else {
    e.board[t] = 0;
  }
  if (is_promotion(p.flags)) specialise_slot(e, m, kPawn | (e.slot_piece[m] & kBlackPiece));
  map_toggle(e, e.slot_piece[m], f);
  if (kind == kKindCastle && (e.slot_piece[m] & 7) == kKing) {
    const int rook_from = t > f ? t + 1 : t - 2;
    const int rook_to = t > f ? t - 1 : t + 1;
    const int rook = e.board[rook_to];
    e.board[rook_to] = 0;
    e.board[rook_from] = rook;
    e.slot_cell[rook] = rook_from;
    map_toggle(e, e.slot_piece[rook], rook_to);
    map_toggle(e, e.slot_piece[rook], rook_from);
  }
}

BELVANE_NAMESPACE_END
