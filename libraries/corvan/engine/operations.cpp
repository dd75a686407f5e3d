// The engine operations behind the library's table.
#include "corvan/engine/operations.h"

#include <algorithm>
#include <cstring>

#include "corvan/engine/board.h"
#include "corvan/engine/hash.h"
#include "corvan/engine/iterate.h"
#include "corvan/engine/makemove.h"
#include "corvan/engine/movegen.h"
#include "platform/win32.h"

// Keeps the game position between calls and steers a running search. A set-up or game move updates
// the root and copies it with the board into a saved pair, from which engine_compute restores both
// after searching. position_valid guards game moves: a successful set-up sets it as its last step,
// and a refused move clears it. Stopping and timeouts act on the search through atomic flags and
// the timer report, without touching the board.
CORVAN_NAMESPACE_BEGIN

namespace {

void stop_watch(Engine& e, int side) {
  const int s = side_index(side);
  if (!e.watch_running[s]) return;
  const long now = platform::wall_clock_ms();
  // Summing in 64 bits keeps a long total from overflowing before the clamp. A total of 5000
  // started at 1000 and stopped at 1700 becomes 5700.
  const std::int64_t total = static_cast<std::int64_t>(e.watch_total[s]) + (now - e.watch_start[s]);
  e.watch_total[s] = static_cast<std::int32_t>(std::clamp<std::int64_t>(total, 0, INT32_MAX));
  e.watch_running[s] = false;
}

void start_watch(Engine& e, int side) {
  const int s = side_index(side);
  e.watch_start[s] = platform::wall_clock_ms();
  e.watch_running[s] = true;
}

// Must follow each change of the root; with a stale pair, engine_compute would bring back the
// earlier position.
void save_root(Engine& e) {
  e.saved_pos = e.pos;
  e.saved_root = e.root_state;
}

// Indexed by halfmove, so a capture or pawn move starts again at entry 0, and entries above the
// current halfmove are left over from earlier play.
void record_history(Engine& e) {
  const int h = e.root_state.halfmove;
  if (h >= 0 && h < HistorySize) e.history[h] = HistoryEntry{e.root_state.key, e.root_state.check};
}

// The en-passant target counts only when it is empty, the pawn that moved
// stands behind it and a pawn of the side to move can take it.
int valid_ep(const Position& p, int ep, int side) {
  if (ep == NoSquare || !on_board(ep)) return NoSquare;
  // With White to move and ep 0x54, a black pawn must stand on 0x44, its start 0x64 be empty and a
  // white pawn stand on 0x43 or 0x45. This rank test also keeps those first two squares on the
  // board.
  if (rank_of(ep) != (side > 0 ? 5 : 2)) return NoSquare;
  if (p.board[ep] != EmptyMan) return NoSquare;
  const int behind = ep - (side > 0 ? 16 : -16);
  const int moved = p.board[behind];
  if (moved == EmptyMan || p.men[moved].side != -side || man_kind(p, moved) != KindPawn) return NoSquare;
  const int start = ep + (side > 0 ? 16 : -16);
  if (p.board[start] != EmptyMan) return NoSquare;
  for (int delta : {-1, 1}) {
    const int from = behind + delta;
    if (!on_board(from)) continue;
    const int man = p.board[from];
    if (man != EmptyMan && p.men[man].side == side && man_kind(p, man) == KindPawn) return ep;
  }
  return NoSquare;
}

}  // namespace

// Keys and parameters are filled in before the closing engine_set_up, which uses both.
void engine_reset(Engine& e) {
  std::memset(&e.pos, 0, sizeof e.pos);
  e.seed = draw_keys(e.keys);
  e.keys_drawn = true;
  e.position_valid = false;
  e.root_state = Node{};
  e.promotion_kind = KindQueen;
  e.game.count = 0;
  e.move_number = 1;
  for (int s = 0; s < 2; ++s) {
    e.watch_start[s] = 0;
    e.watch_running[s] = false;
    e.watch_total[s] = 0;
  }
  std::memcpy(e.params, kDefaultParams, sizeof e.params);
  if constexpr (!kVersion.has_parameters) e.params[ParamContempt] = kVersion.fixed_contempt;
  e.one_move_threshold = kVersion.fixed_one_move_threshold;
  e.model = TmFixedDepth;
  e.tc[0] = 1;
  e.tc[1] = e.tc[2] = e.tc[3] = 0;
  e.budget = Budget{0, 0, 0};
  e.mode.store(0);
  e.stop.store(0);
  e.stable.store(0);
  e.time_up.store(0);
  e.pending.store(0);
  e.soft.store(0);
  e.hard.store(0);
  e.searching.store(0);
  e.reports = Reports{};
  e.hash = e.fallback_hash;
  e.hash_entries = FallbackHashEntries;
  e.hash_owned = false;
  std::memset(&e.tables, 0, sizeof e.tables);
  e.snapshot_count = 0;
  e.tempo = TempoMiddlegame;
  e.root_bonus = 0;
  e.root_side = 1;
  e.pull = 0;
  e.castle_bonus = 0;
  e.node_count = 0;
  e.lines = 1;
  e.excluded_count = 0;
  e.report_lines = true;
  e.root_best = NoMove;
  e.best_line[0] = NoMove;
  engine_set_up(e, nullptr);
}

std::uint32_t engine_open(Engine& e, std::uint32_t bytes) {
  e.seed = draw_keys(e.keys);
  e.keys_drawn = true;
  const std::uint32_t got = hash_open(e, bytes);
  // The keys changed: the position's key follows.
  if (e.position_valid) {
    board_key(e.pos, e.keys, e.root_state.side, e.root_state.key, e.root_state.check);
    record_history(e);
    // Without this the next engine_compute would restore a root with the old key.
    save_root(e);
  }
  return got;
}

void engine_close(Engine& e) { hash_close(e); }

// position_valid stays false until the last step, so after any failure engine_game_move refuses to
// play until a set-up succeeds. Clock totals and the recorded game are cleared even when the text
// is rejected.
int engine_set_up(Engine& e, const char* text) {
  e.position_valid = false;
  e.game.count = 0;
  e.move_number = 1;
  for (int s = 0; s < 2; ++s) {
    e.watch_running[s] = false;
    e.watch_total[s] = 0;
  }
  ParsedText parsed;
  if (parse_position_text(text, parsed) != 0) return -1;
  Node& root = e.root_state;
  root = Node{};
  std::uint32_t key = 0;
  std::uint16_t check = 0;
  if (set_up_board(e.pos, e.keys, parsed.board_field, key, check) != 0) return -1;
  const Position& p = e.pos;
  const int side = parsed.side;
  // The side not to move may not stand in check.
  if (in_check(p, -side)) return -1;
  // Rights named in the text stand only if the king is on its home square, 0x04 or 0x74.
  std::uint32_t castling = parsed.castling;
  const int wk = p.board[0x04], bk = p.board[0x74];
  if (wk == EmptyMan || man_kind(p, wk) != KindKing || p.men[wk].side != 1)
    castling &= ~(CastleWhiteShort | CastleWhiteLong);
  if (bk == EmptyMan || man_kind(p, bk) != KindKing || p.men[bk].side != -1)
    castling &= ~(CastleBlackShort | CastleBlackLong);
  root.pflags = castling;
  if (e.params[ParamInsufficient] != 0) {
    if (cannot_mate(p, 1)) root.pflags |= WhiteCannotWin;
    if (cannot_mate(p, -1)) root.pflags |= BlackCannotWin;
  }
  root.side = side;
  // Black to move sets the bit that start_child flips on each ply, so keys from both paths agree.
  root.key = side < 0 ? key ^ 0x80000000u : key;
  root.check = check;
  root.ep = valid_ep(p, parsed.ep_square, side);
  root.sflags = root.ep != NoSquare ? SfEpValid : 0;
  root.halfmove = 0;
  root.shuffle = 0;
  root.last_move = NoMove;
  root.prev_move = NoMove;
  root.captured = EmptyMan;
  root.threatened = EmptyMan;
  root.threat = NoMove;
  root.first_try = NoMove;
  root.mated = MatedAtRoot;
  root.lower_bound = -ScoreInfinite;
  root.line[0] = NoMove;
  record_history(e);
  save_root(e);
  start_watch(e, side);
  // A text not marked as the start counts from 21 until engine_move_number replaces it.
  e.move_number = parsed.start ? 1 : 21;
  e.position_valid = true;
  return 0;
}

// Answers 0 when the move is played and -1 when it is refused. A refusal also clears
// position_valid, so a new set-up is needed before play goes on.
int engine_game_move(Engine& e, std::uint32_t move, int letter) {
  if (!e.position_valid) return -1;
  const Move m = static_cast<Move>(move & 0xffff);
  Node& root = e.root_state;
  root.parent = nullptr;
  // Only a legal move of the side to move is played.
  Move moves[256];
  const int count = generate_all(e, root, moves);
  bool known = false;
  for (int i = 0; i < count && !known; ++i) known = moves[i] == m;
  if (!known) {
    e.position_valid = false;
    return -1;
  }
  const char c = static_cast<char>(letter & 0xff);
  // Only capital R, B and N choose another piece; any other letter means a queen.
  int kind = KindQueen;
  switch (c) {
    case 'R': kind = KindRook; break;
    case 'B': kind = KindBishop; break;
    case 'N': kind = KindKnight; break;
    default: kind = KindQueen; break;
  }
  const bool promotes = is_promotion(e.pos, m);
  const int mover = root.side;
  stop_watch(e, mover);
  Node child;
  // make_move counts a node; putting the count back keeps game moves out of it.
  const std::uint32_t nodes = e.node_count;
  make_move(e, root, m, child, kind);
  e.node_count = nodes;
  if (left_in_check(e, child)) {
    unmake_move(e, child);
    e.position_valid = false;
    return -1;
  }
  // Rights of rooks that left their corners go with the move.
  root = child;
  // The child's parent pointer was the root itself, so keeping it would make the root its own
  // parent.
  root.parent = nullptr;
  root.ply = 0;
  root.mated = MatedAtRoot;
  // A draw rule may have marked the child terminal; as the new root it starts without that mark.
  root.pflags &= ~Terminal;
  root.sflags &= SfEpValid;
  root.undo = Undo{};
  root.candidate_count = 0;
  root.tried_count = 0;
  record_history(e);
  // A full list only stops the recording; the move is still played. `used` holds the mover's
  // running total, not the time of this move.
  if (e.game.count < MaxGameMoves) {
    const int i = e.game.count++;
    e.game.moves[i] = m;
    e.game.letters[i] = promotes ? kTypes[type_of(kind, 1)].letter : ' ';
    e.game.used[i] = e.watch_total[side_index(mover)];
  }
  save_root(e);
  start_watch(e, -mover);
  if (root.side > 0) ++e.move_number;
  return 0;
}

void engine_time_controls(Engine& e, int model, std::int32_t t1, std::int32_t t2, std::int32_t t3,
                          std::int32_t t4) {
  // A model outside the range becomes TmMovesToGo.
  e.model = model >= TmFixedDepth && model <= TmMovesToGo ? model : TmMovesToGo;
  e.tc[0] = t1;
  e.tc[1] = t2;
  e.tc[2] = t3;
  e.tc[3] = t4;
  if (e.model == TmFixedDepth && e.tc[0] <= 0) e.tc[0] = 1;
}

void engine_move_number(Engine& e, int number) { e.move_number = number; }

// The search need not leave the board as it found it, since both halves of the saved pair are
// copied back.
int engine_compute(Engine& e, int lines, int ponder) {
  const int result = compute(e, lines, ponder);
  // The root as it was before the search.
  e.pos = e.saved_pos;
  e.root_state = e.saved_root;
  return result;
}

// Puts a running search on the clock. With soft 2000 and hard 5000, the timer is armed for 2000
// and 3000 is kept in `pending`. That is stored first, so a timer firing at once already finds it.
int engine_stop_pondering(Engine& e) {
  if (e.searching.load() == 0) return 0;
  if (e.stable.load() != 0 && e.time_up.load() != 0) e.stop.store(1);
  e.mode.store(1);
  const std::int32_t soft = e.soft.load();
  if (soft > 0) {
    e.pending.store(e.hard.load() - soft);
    return e.reports.timeout ? e.reports.timeout(e.reports.ctx, static_cast<std::uint32_t>(soft)) : 0;
  }
  return 1;
}

// Raises the flags and returns without waiting for the search to end.
int engine_abort(Engine& e) {
  if (e.searching.load() == 0) return 1;
  e.stop.store(1);
  e.mode.store(1);
  return 1;
}

std::int32_t engine_timeout(Engine& e) {
  if (e.searching.load() == 0) return 0;
  // The exchange lets the extension be used once. With 3000 pending, the first timeout arms the
  // timer again unless the search is stable; the second finds 0 and stops it.
  const std::int32_t extension = e.pending.exchange(0);
  if (e.stable.load() != 0 || extension <= 0) {
    e.stop.store(1);
    return extension;
  }
  return e.reports.timeout ? e.reports.timeout(e.reports.ctx, static_cast<std::uint32_t>(extension))
                           : extension;
}

// The array must be as long as e.params. ParamInsufficient is read during set-up, so a change to
// it shows there from the next engine_set_up on.
void engine_set_parameters(Engine& e, const std::int32_t* params) {
  if (params == nullptr) return;
  std::memcpy(e.params, params, sizeof e.params);
}

// Answers the defaults, not values passed to engine_set_parameters.
void engine_get_parameters(const Engine&, std::int32_t* params) {
  if (params == nullptr) return;
  std::memcpy(params, kDefaultParams, sizeof kDefaultParams);
}

CORVAN_NAMESPACE_END
