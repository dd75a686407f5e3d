// Staged move selection (hash move, good captures, killers, history moves,
// the rest), the check-evasion selector, static exchange and history.
#pragma once

#include "quorrin/engine/tree.h"

QUORRIN_NAMESPACE_BEGIN

// Selector phases (the value next_move answers; 0 when no move is left).
constexpr int kPhaseHash = 1;
constexpr int kPhaseGoodCaptures = 2;
constexpr int kPhaseKiller1 = 3;
constexpr int kPhaseKiller2 = 4;
constexpr int kPhaseGenerateQuiet = 5;
constexpr int kPhaseHistory = 6;
constexpr int kPhaseRemaining = 7;
constexpr int kPhaseEvasions = 8;
constexpr int kHistoryPicks = 4;
constexpr int kHashMoveKey = -999999;

// Opens the ply's move list right after the parent's (call at every node
// before selecting or generating there).
void start_moves(Tree& t, int ply);
// Next move of the staged selector into ply[ply].move; answers its phase, 0
// when none is left.
int next_move(Tree& t, int ply, int side);
// Next legal evasion (the side is in check) into ply[ply].move; 0 when none.
int next_evasion(Tree& t, int ply, int side);

// Material the side gains by the capture from -> to after the best exchange.
int static_exchange(const Position& p, int from, int to, int side);
// The exchange on the man on the square when the side starts capturing
// there; 0 when it does not attack the square.
int threat_on_square(const Position& p, int square, int side);
// Adds the slider that the line from the target through `square` (step
// `direction`) reaches next.
Bitboard add_xray(const Position& p, Bitboard attackers, int square, int direction);

// Killer and history update after a quiet cut-off; captures and promotions
// change nothing.  History counters saturate.
void record_killer_and_history(Tree& t, int ply, int depth, int side, Move m);

// Stable sort of moves[first, last) by sort_keys, highest first.
void sort_moves(Tree& t, int first, int last);

QUORRIN_NAMESPACE_END
