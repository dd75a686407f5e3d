// Request loading and the problem set-up from mode and depth.
#include "zugrin/glue/request.h"

#include <algorithm>

#include "zugrin/engine/makemove.h"
#include "zugrin/engine/movegen.h"

namespace zugrin {

namespace {

// The standard initial position in host square order (file * 8 + rank).
constexpr std::uint8_t kInitialBoard[kSquares] = {
    5, 6, 0, 0, 0, 0, 14, 13,  // a-file
    3, 6, 0, 0, 0, 0, 14, 11,  // b
    4, 6, 0, 0, 0, 0, 14, 12,  // c
    2, 6, 0, 0, 0, 0, 14, 10,  // d
    1, 6, 0, 0, 0, 0, 14, 9,   // e
    4, 6, 0, 0, 0, 0, 14, 12,  // f
    3, 6, 0, 0, 0, 0, 14, 11,  // g
    5, 6, 0, 0, 0, 0, 14, 13,  // h
};
constexpr int kInitialCastling = kWhiteLong | kWhiteShort | kBlackLong | kBlackShort;

// Problem set-up per mode: kind, plies added to the depth, and whether the
// mode sets the heuristic values of the tuned modes.
struct ModeSetUp {
  int mode;
  ProblemKind kind;
  int extra_plies;
  bool tuned;
};
constexpr ModeSetUp kModes[] = {
    {host::ModeAllMoves, ProblemKind::Mate, 1, false},
    {host::ModeSelfmate, ProblemKind::Selfmate, 2, false},
    {host::ModeHelpmate, ProblemKind::Helpmate, 2, false},
    {host::ModeMateTuned, ProblemKind::Mate, 1, true},
    {host::ModeSelfmateTuned, ProblemKind::Selfmate, 2, true},
    {host::ModeHelpmateTuned, ProblemKind::Helpmate, 2, true},
};

}  // namespace

ProblemKind zugrin_problem_kind(int mode) {
  for (const ModeSetUp& m : kModes)
    if (m.mode == mode) return m.kind;
  return ProblemKind::Mate;
}

void zugrin_apply_mode(ZugrinPlugin& p, int mode, int depth) {
  for (const ModeSetUp& m : kModes) {
    if (m.mode != mode) continue;
    p.mode = mode;
    p.ply_limit = std::clamp(depth + m.extra_plies, 1, kMaxPlyLimit);
    if (m.tuned) {
      p.king_squares = kTunedKingSquares;
      p.threat_depth = kTunedThreatDepth;
    }
    p.checks_first = m.kind == ProblemKind::Mate ? kChecksFirstMate : 0;
    return;
  }
}

void zugrin_load_request_board(ZugrinSolver& s, const host::AnalyseRequest& request) {
  if (request.start_flag)
    zugrin_load_board(s, kInitialBoard, 0, 0, kInitialCastling);
  else
    zugrin_load_board(s, request.board, request.side_to_move, request.ep_file, request.castling);
}

bool zugrin_play_game_move(ZugrinSolver& s, const host::HostMove& move) {
  if (move.from >= kSquares || move.to >= kSquares) return false;
  s.ply = 0;
  int end = zugrin_generate_rest(s, -1, -1, 0);
  s.top = end;
  bool played = false;
  for (int i = 0; i < end && !played; ++i) {
    const ZugrinMove& m = s.moves[i];
    if (m.from != move.from || m.to != move.to || m.promotion != move.promotion) continue;
    zugrin_make(s, i);
    if (zugrin_can_take_king(s)) {
      zugrin_unmake(s, i);
      continue;
    }
    played = true;
  }
  s.ply = 0;  // the game move is kept: the search starts from here
  s.top = 0;
  return played;
}

void zugrin_replay_game_moves(ZugrinSolver& s, const host::AnalyseRequest& request) {
  int count = std::clamp<int>(request.move_count, 0, host::MaxGameMoves);
  for (int i = 0; i < count; ++i)
    if (!zugrin_play_game_move(s, request.game_moves[i])) break;
}

const char* zugrin_set_up_position(ZugrinSolver& s, const host::AnalyseRequest& request) {
  zugrin_clear(s);
  zugrin_install_generators(s);
  zugrin_load_request_board(s, request);
  if (!zugrin_kings_ok(s)) return "each side needs exactly one king";
  if (zugrin_can_take_king(s)) return "the side to move can take the king";
  return nullptr;
}

}  // namespace zugrin
