// Attack, check, legality and exchange tests on the slot-coded board.  Every
// test takes the engine and the record index k of the node it asks for: the
// side to move there is rec(k).side, its king rec(k - 2).king (rec(k).king
// once a move has been made), the enemy king rec(k - 1).king.
#pragma once

#include <cstdint>

#include "belvane/engine/engine.h"

BELVANE_NAMESPACE_BEGIN

// Does a piece with attack bits `bits` on X attack T (walking the line for sliders)?
inline bool piece_attacks(const Engine& e, int x, std::uint8_t bits, int t) {
  const std::uint8_t m = diff_attacks(x - t) & bits;
  if (!m) return false;
  if (m & (kAttContact | kAttWhitePawn | kAttBlackPawn)) return true;
  const int step = diff_step(x - t);
  for (int c = t + step; c != x; c += step)
    if (e.board[c]) return false;
  return true;
}

// Is cell T attacked by the side not to move at node k?
bool is_attacked(const Engine& e, int k, int t);
// After do_move at record k: does the move leave the mover's king attacked?
bool exposes_own_king(const Engine& e, int k);

enum MoveClass : int { kInvalid = 0, kQuietMove = 1, kTacticalMove = 2 };
// Is the move F -> T, remembered from elsewhere, playable at node k?  Sets the
// kind bits of `flags` (castling, double step, en passant) and clears them
// otherwise; other bits of `flags` are kept.
int validate_move(const Engine& e, int k, int f, int t, std::uint8_t& flags);
// The same for tactical moves only (captures, pushes onto the last rank, en passant).
int validate_tactical_move(const Engine& e, int k, int f, int t, std::uint8_t& flags);
// Does the move F -> T at node k, not yet made, give check?
bool gives_check(const Engine& e, int k, int f, int t);
// Inside do_move at record k, after the pieces have moved: the check byte and
// checker cell; `u` is the cell of the piece that can check directly.
void detect_check(Engine& e, int k, int u);
// The discovered-check test through cell `through` (the captured pawn's cell
// of an en-passant capture), combined with what rec(k) holds.
void detect_discovered(Engine& e, int k, int through, int u);
// Would the move F -> T at node k lose material on T?  true: play.
bool exchange_filter(Engine& e, int k, int f, int t);

BELVANE_NAMESPACE_END
