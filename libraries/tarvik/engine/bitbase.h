// The king-and-pawn bitbases: king and pawn against king, and king and pawn
// against king and pawn with the White pawn blocked by the Black pawn
// directly in front of it.  Solved by retrograde analysis the first time
// they are needed; each holds one copy per side to move.
#pragma once

namespace tarvik {

// Builds both bitbases (once per process; later calls return at once).
void tarvik_build_bitbases();

// King and pawn against king (0x88 squares): true when the pawn's side wins
// with `side_to_move` to move.
bool tarvik_kpk_wins(int strong_king, int pawn, int weak_king, int pawn_side, int side_to_move);

// King and pawn against king and pawn, the Black pawn on white_pawn + 16:
// 1 White wins, 2 Black wins, 0 draw.
int tarvik_kpkp_result(int white_king, int white_pawn, int black_king, int side_to_move);

}  // namespace tarvik
