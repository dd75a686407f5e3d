// A host request into the solver: the position with its game moves, and the
// problem (kind and ply limit) that the request's mode and depth set up.
#pragma once

#include "interface/host_records.h"
#include "zugrin/engine/board.h"
#include "zugrin/glue/state.h"

namespace zugrin {

// The problem kind of a SearchMode value.
ProblemKind zugrin_problem_kind(int mode);

// Takes the problem kind and ply limit (and, in modes 7 to 9, the heuristic
// settings) from a request's mode and depth; other modes keep the last problem.
void zugrin_apply_mode(ZugrinPlugin& p, int mode, int depth);

// Sets up the request's position: the standard initial position when the
// start flag is set, else its board, side, en-passant file and castling.
void zugrin_load_request_board(ZugrinSolver& s, const host::AnalyseRequest& request);

// Plays one game move at ply 0 and keeps it.  Only a legal move is played
// (squares, and promotion piece, matched against the legal moves); answers
// false, leaving the position as it was, for any other.
bool zugrin_play_game_move(ZugrinSolver& s, const host::HostMove& move);

// Replays the request's game moves; the first one that is not legal ends the
// replay, and the search starts from the position reached.
void zugrin_replay_game_moves(ZugrinSolver& s, const host::AnalyseRequest& request);

// A fresh solver on the request's position (no game moves), for the perft
// tool and the tests: answers why the searches would refuse the position
// (a side without exactly one king, or the side to move could take the
// opposing king), or null.
const char* zugrin_set_up_position(ZugrinSolver& s, const host::AnalyseRequest& request);

}  // namespace zugrin
