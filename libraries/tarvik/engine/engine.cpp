// Start and end of the engine, its clock thread, the clock functions, the
// options and the frame of Analyse.
#include "tarvik/engine/engine.h"

#include <algorithm>

#include "platform/win32.h"
#include "tarvik/engine/bitbase.h"
#include "tarvik/engine/evaluate.h"
#include "tarvik/engine/iterate.h"

namespace tarvik {
namespace {

// Starts and ends the engine, keeps its options and clock settings, and frames a search.
// tarvik_init_engine starts a thread that calls tarvik_clock_tick about once a second, while
// tarvik_analyse runs the search on its caller's thread. The two meet in search_state, which tells
// the tick whether to report nodes and whether to test the time, and in stop, which the tick
// raises. The node total is folded under the lock of NodeTotal by whichever thread reports.
// tarvik_quit_engine ends the thread before it frees the hash.
constexpr std::uintptr_t ThreadFailed = static_cast<std::uintptr_t>(-1);

// Options 10 to 13 and their bits in the option byte.
int option_bit(int id) {
  switch (id) {
    case 10: return OptionThreatBit;
    case 11: return OptionSingleReplyBit;
    case 12: return OptionFutility1Bit;
    case 13: return OptionFutility2Bit;
    default: return 0;
  }
}

// The clock thread: once a second of the tick counter it reports the nodes
// of a running search and ends a timed search whose time is up.  It looks
// every few milliseconds, so QuitEngine never waits long for it.
void clock_thread(void* arg) {
  Engine& e = *static_cast<Engine*>(arg);
  std::uint32_t last = e.clock_origin;
  while (e.running.load(std::memory_order_acquire)) {
    const std::uint32_t now = GetTickCount();
    // Unsigned subtraction stays right when the tick counter wraps: last 0xFFFFFF00 and now 0x300
    // give 0x400, 1024 ms.
    if (now - last >= ClockPeriodMs) {
      last = now;
      tarvik_clock_tick(e, now);
    }
    Sleep(ClockSliceMs);
  }
  // Stay until QuitEngine is about to wait, then leave it time to enter its
  // wait: on Windows the handle it waits on goes when the thread ends.
  while (!e.thread_release.load(std::memory_order_acquire)) Sleep(1);
  Sleep(ClockSliceMs);
}

// Both flags must be set before the wait: running ends the tick loop, thread_release the loop
// after it. With no thread started this just resets the fields, so it can follow a failed start.
void stop_clock_thread(Engine& e) {
  e.running.store(0, std::memory_order_release);
  e.thread_release.store(1, std::memory_order_release);
  if (e.thread_started) WaitForSingleObject(reinterpret_cast<HANDLE>(e.clock_thread), INFINITE);
  e.thread_started = false;
  e.clock_thread = 0;
}

}  // namespace

std::uint64_t NodeTotal::fold_locked(const Position& pos) {
  const std::uint32_t counter = pos.nodes.load(std::memory_order_relaxed);
  // The difference is taken modulo 2^32, so a wrapped counter still adds the right amount: mark
  // 4294967290 and counter 4 add 10. This holds while fewer than 2^32 nodes pass between two
  // folds.
  total_ += static_cast<std::uint32_t>(counter - mark_);
  mark_ = counter;
  return total_;
}

// Takes the mutex itself, and std::mutex is not recursive, so a caller that already holds lock()
// must use fold_locked.
std::uint64_t NodeTotal::fold(const Position& pos) {
  std::lock_guard<std::mutex> guard(mutex_);
  return fold_locked(pos);
}

void NodeTotal::reset(Position& pos) {
  std::lock_guard<std::mutex> guard(mutex_);
  pos.nodes.store(0, std::memory_order_relaxed);
  mark_ = 0;
  total_ = 0;
}

void tarvik_default_options(Options& o) {
  for (int id = 1; id <= OptionCount; ++id) o.value[id] = OptionDefaults[id];
  o.bits = 0;
  for (int id = 10; id <= 13; ++id)
    if (OptionDefaults[id]) o.bits = static_cast<std::uint8_t>(o.bits | option_bit(id));
}

// Id 0 restores every default and an id out of range changes nothing. search_flags and the
// extension schedule follow in tarvik_build_schedule, not here.
void tarvik_set_parameter(Engine& e, int id, int value) {
  if (id == 0) {
    tarvik_default_options(e.options);
    return;
  }
  if (id < 1 || id > OptionCount) return;
  if (const int bit = option_bit(id)) {
    e.options.bits = static_cast<std::uint8_t>(value ? e.options.bits | bit : e.options.bits & ~bit);
    return;
  }
  e.options.value[id] = id >= 14 ? (value & 0xff) : value;
}

int tarvik_get_parameter(const Engine& e, int id, int want_default) {
  if (id < 1 || id > OptionCount) return id;
  if (want_default) return OptionDefaults[id];
  if (const int bit = option_bit(id)) return (e.options.bits & bit) ? 1 : 0;
  return e.options.value[id];
}

void tarvik_build_schedule(Engine& e) {
  std::fill(std::begin(e.extension_schedule), std::end(e.extension_schedule), 0);
  for (int u = 5; u <= 59; u += 6) e.extension_schedule[u] = 1;
  for (int u = 65; u <= 254; u += 9) e.extension_schedule[u] = 1;
  const int opponent = e.options.value[15];
  if (opponent == 1) e.extension_schedule[2] = 1;
  std::uint8_t flags = e.options.bits;
  // Option 15 overrides option 10 in the search's copy of the bits: 0 clears the threat bit, 1 and
  // 2 set it, other values leave it as option 10 has it.
  if (opponent == 0) flags = static_cast<std::uint8_t>(flags & ~OptionThreatBit);
  if (opponent == 1 || opponent == 2) flags = static_cast<std::uint8_t>(flags | OptionThreatBit);
  e.search_flags = flags;
}

void tarvik_clear_hash(Engine& e) {
  tarvik_zero_hash(e.hash);
  if (e.options.value[14] != 0) tarvik_learn_load(e.learn, e.hash);
}

int tarvik_init_engine(Engine& e, int hash_kilobytes, const char* folder) {
  if (e.thread_started) stop_clock_thread(e);
  // running and clock_origin are set before the thread starts, because it reads both at its start
  // and would leave its loop on a running of 0.
  e.running.store(1, std::memory_order_release);
  e.thread_release.store(0, std::memory_order_release);
  e.clock_origin = GetTickCount();
  const std::uintptr_t handle = _beginthread(clock_thread, 0, &e);
  e.thread_started = handle != ThreadFailed;
  e.clock_thread = e.thread_started ? handle : 0;

  tarvik_default_options(e.options);
  tarvik_build_schedule(e);
  if (!e.eval.built) tarvik_build_eval_tables(e.eval);
  tarvik_build_bitbases();
  e.search_state.store(StateIdle, std::memory_order_relaxed);
  // The failures are tested after the options and tables are filled. If the hash or the learn file
  // fails, the clock thread goes on until tarvik_quit_engine.
  if (!e.thread_started) return 0;
  if (!tarvik_alloc_hash(e.hash, hash_kilobytes)) return 0;
  if (folder == nullptr) return 1;
  return tarvik_learn_open(e.learn, folder) == LearnOpen::Opened ? 1 : 0;
}

int tarvik_quit_engine(Engine& e) {
  stop_clock_thread(e);
  tarvik_free_hash(e.hash);
  return tarvik_learn_close(e.learn);
}

int tarvik_set_position(Engine& e, const std::uint8_t board[64], int side, int ep_file, int castling) {
  e.search_state.store(StateIdle, std::memory_order_relaxed);
  // A hit left from an earlier position would start the next pondering search as a timed one.
  e.ponder_hit.store(0, std::memory_order_relaxed);
  if (board == nullptr) {
    e.pos.refused = true;
    return 0;
  }
  return tarvik_set_board(e.pos, board, side, ep_file, castling);
}

int tarvik_set_start_position(Engine& e) {
  e.search_state.store(StateIdle, std::memory_order_relaxed);
  e.ponder_hit.store(0, std::memory_order_relaxed);
  return tarvik_set_start(e.pos);
}

int tarvik_make_game_move(Engine& e, const TarvikMove& move) { return tarvik_play_move(e.pos, move); }

// Moves to go is raised to at least 1 because the calls below pass -1, -2 and -4 in that place for
// blitz, depth and infinite.
int tarvik_set_time(Engine& e, int seconds, int moves_to_go, int increment) {
  return tarvik_set_clock(e.clock_setting, seconds, std::max(moves_to_go, 1), increment);
}
int tarvik_set_blitz(Engine& e, int seconds) { return tarvik_set_clock(e.clock_setting, seconds, -1, 0); }
int tarvik_set_depth(Engine& e, int depth) { return tarvik_set_clock(e.clock_setting, depth, -2, 0); }
int tarvik_set_infinite(Engine& e) { return tarvik_set_clock(e.clock_setting, 0, -4, 0); }

void tarvik_stop_analyse(Engine& e) {
  if (e.search_state.load(std::memory_order_relaxed) != StateIdle) e.stop.store(1, std::memory_order_relaxed);
}

// The hit is noted first, for a pondering search that has yet to start. The exchange changes
// StatePondering alone, so an idle engine stays idle.
void tarvik_pondering_off(Engine& e) {
  e.ponder_hit.store(1, std::memory_order_relaxed);
  int pondering = StatePondering;
  e.search_state.compare_exchange_strong(pondering, StateTimed, std::memory_order_relaxed);
}

void tarvik_clock_tick(Engine& e, std::uint32_t now_ms) {
  std::lock_guard<std::mutex> guard(e.nodes.lock());
  const int state = e.search_state.load(std::memory_order_relaxed);
  if (state == StateIdle) return;
  const std::uint64_t total = e.nodes.fold_locked(e.pos);
  // The report runs with the lock held, so the listener must not call back into code that takes
  // it.
  if (e.listener.nodes)
    e.listener.nodes(static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(total >> 32));
  if (state == StateTimed && tarvik_time_up(e, now_ms)) e.stop.store(1, std::memory_order_relaxed);
}

int tarvik_analyse(Engine& e, int lines, int ponder) {
  if (e.pos.refused || e.hash.main == nullptr) return 0;
  SearchClock& c = e.clock;
  c.iteration_depth.store(0, std::memory_order_relaxed);
  e.search_state.store(ponder ? StatePondering : StateTimed, std::memory_order_relaxed);
  if (ponder && e.ponder_hit.load(std::memory_order_relaxed)) e.search_state.store(StateTimed, std::memory_order_relaxed);

  tarvik_clear_hash(e);
  tarvik_start_search(e);
  const bool searched = tarvik_search_root(e, lines, ponder ? DepthCap : e.clock_setting.depth_cap);

  {
    // The last node report of a search comes from here, after the clock
    // thread's, so the count a host sees last is the final one.
    std::lock_guard<std::mutex> guard(e.nodes.lock());
    const std::uint64_t total = e.nodes.fold_locked(e.pos);
    if (searched && e.listener.nodes)
      e.listener.nodes(static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(total >> 32));
    c.iteration_depth.store(0, std::memory_order_relaxed);
    // Set under the lock, so a tick that waited for it finds StateIdle and returns without a
    // report.
    e.search_state.store(StateIdle, std::memory_order_relaxed);
  }
  e.ponder_hit.store(0, std::memory_order_relaxed);
  return 0;
}

}  // namespace tarvik
