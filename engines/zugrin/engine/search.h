// The problem searches: mate, selfmate and helpmate in n, iterating over the
// number of plies until the first length at which any solution exists.
// Every solution of that length is reported the moment it is proven (through
// s.reports); nothing is reported while s.stop is set.
#pragma once

#include "zugrin/engine/board.h"

namespace zugrin {

// Direct mate: the side to move mates within `limit` - 1 plies whatever the
// defence.  Answers the winning score, or `limit` when there is no solution
// (also after a stop); 0 when the side to move could take the opposing king.
int zugrin_mate_root(ZugrinSolver& s, int limit);

// The same with the heuristic node: defenders with more than s.king_squares
// flights, or (not in check) without a mate threat of the attacker within
// s.threat_depth plies, are cut.  Finds a subset of the plain solutions.
int zugrin_heur_root(ZugrinSolver& s, int limit);

// Selfmate: the side to move forces the opponent to mate it within `limit`
// plies.  The heuristic form cuts Black nodes whose king has more than
// s.king_squares flights.  Results as for the mate search.
int zugrin_selfmate_root(ZugrinSolver& s, int limit, bool heuristic);

// Helpmate: both sides cooperate so that the side to move is mated by the
// opponent's move at the end of `limit` plies or fewer; every line of the
// shortest length is reported.  Answers the lines' score, or `limit`.
int zugrin_helpmate_root(ZugrinSolver& s, int limit);

// The nodes behind the roots, for (alpha, beta, depth) at the current ply.
int zugrin_mate_node(ZugrinSolver& s, int alpha, int beta, int depth);
int zugrin_heur_node(ZugrinSolver& s, int alpha, int beta, int depth);
// The mate node in which the attacker may only give checks.
int zugrin_checks_mate(ZugrinSolver& s, int alpha, int beta, int depth);
// Whether the attacker, after a null move of the defender, mates within fewer
// than t plies by checks.
bool zugrin_threat_test(ZugrinSolver& s, int t);
// The selfmate node: each side keeps the smallest score of its moves.
int zugrin_selfmate_node(ZugrinSolver& s, int alpha, int beta, int depth, bool heuristic);
// The helpmate node: every move of both sides; sets `found` and reports the
// line when the side to move is mated at depth 0.
int zugrin_helpmate_node(ZugrinSolver& s, int depth, bool& found);

// Shared by the searches (search.cpp).

// Clears nodes, killers and ply and builds the legal root list; false when
// the position is not one to search (a side without exactly one king, or the
// side to move could take the opposing king).
bool zugrin_prepare_search(ZugrinSolver& s);

// Number of squares next to the king of `colour` that are not attacked by the
// other side, with the king lifted off the board.
int zugrin_count_flights(ZugrinSolver& s, int colour);

// The ply's new first killer; the former first becomes the second.
void zugrin_store_killer(ZugrinSolver& s, const ZugrinMove& m);

// The from-square of killer k of the current ply, -1 when it is blank.
int zugrin_killer_square(const ZugrinSolver& s, int k);

// Puts root move j's saved replies into the ply-1 killers, and saves them back.
void zugrin_restore_root_killers(ZugrinSolver& s, int j);
void zugrin_save_root_killers(ZugrinSolver& s, int j);

bool zugrin_stopped(const ZugrinSolver& s);

// Reports; each is silent while the stop flag is set.
void zugrin_report_depth(ZugrinSolver& s, int plies);
void zugrin_report_current(ZugrinSolver& s, int root_index);
void zugrin_report_solution(ZugrinSolver& s, int root_index, int score);
void zugrin_report_line(ZugrinSolver& s, int score);

}  // namespace zugrin
