// The stand-in's search: the old request into a host request for the
// engine, and the engine's reports into displays sent up to the bridge.
#include "quorlink/standin.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "interface/report.h"
#include "oldengine/tables.h"
#include "platform/win32.h"

namespace quorlink {

using namespace oldengine;

StandIn& standin() {
  static StandIn instance;
  return instance;
}

std::int16_t StandIn::init(std::uint32_t hash_kb) {
  display_.reserved_0 = 0;
  display_.memory_word = hash_kb;
  if (initialised_.load()) return 1;
  if (!engine_.start(hash_kb)) return 2;
  initialised_.store(1);
  return 0;
}

void StandIn::exit() {
  engine_.finish();
  initialised_.store(0);
}

std::uint16_t StandIn::stop() {
  engine_.stop();
  return 1;
}

// The request as the engine reads it: the host's, without an increment.
void StandIn::analyse(const OLDENGINEREQUEST& r) {
  if (!initialised_.load() || busy_.exchange(1)) return;
  host::AnalyseRequest request{};
  copy_position_fields(r, request);
  const bool count_ok = r.move_count >= 0 && r.move_count <= MaxRequestMoves;
  request.move_count = count_ok ? r.move_count : 0;
  copy_search_fields(r, request, request.move_count);
  if (count_ok && engine_.load(request)) {
    start_ticks_ = GetTickCount();
    send(PVD_START);
    if (!engine_.stopped()) serve_search();
    display_.nodes = engine_.nodes();
    send(PVD_NODES);
  }
  busy_.store(0);
}

void StandIn::serve_search() {
  {
    std::lock_guard<std::mutex> hold(mailbox_);
    posted_ = false;
    search_done_ = false;
  }
  std::thread search([this] {
    engine_.search(*this);
    std::lock_guard<std::mutex> hold(mailbox_);
    search_done_ = true;
    changed_.notify_all();
  });
  std::unique_lock<std::mutex> hold(mailbox_);
  for (;;) {
    changed_.wait_for(hold, std::chrono::milliseconds(10), [this] { return posted_ || search_done_; });
    if (posted_) {
      const std::uint16_t flags = posted_flags_;
      hold.unlock();
      send(flags);
      hold.lock();
      posted_ = false;
      changed_.notify_all();
    } else if (search_done_) {
      break;
    } else {
      hold.unlock();
      yield();
      hold.lock();
    }
  }
  hold.unlock();
  search.join();
}

void StandIn::post(std::uint16_t flags) {
  std::unique_lock<std::mutex> hold(mailbox_);
  posted_flags_ = flags;
  posted_ = true;
  changed_.notify_all();
  changed_.wait(hold, [this] { return !posted_; });
}

void StandIn::yield() { new_io_handler(THK1632_THUNKDATA16); }

void StandIn::send(std::uint16_t flags) {
  if (engine_.stopped()) return;
  display_.flags = flags;
  new_pv_display(THK1632_THUNKDATA16, platform::MapLS(&display_));
}

// The reports, on the search thread.
void StandIn::depth(int depth) {
  display_.depth = static_cast<std::int16_t>(depth);
  post(PVD_DEPTH);
}

void StandIn::root_move(const host::HostMove& move, int number, int depth) {
  // The bridge shows the current move from depth 7 on.
  if (depth < 7) return;
  display_.current_move = move;
  display_.current_number = static_cast<std::int16_t>(number);
  display_.depth = static_cast<std::int16_t>(depth);
  display_.nodes = engine_.nodes();
  post(PVD_CURMOVE | PVD_CURMOVE_NO | PVD_NODES);
}

void StandIn::line(const host::HostMove* moves, int count, host::HostScore score) {
  display_.pv_length = static_cast<std::int16_t>(std::min(count, MaxPVMoves));
  std::copy_n(moves, display_.pv_length, display_.pv);
  display_.score = score.value;
  display_.seconds = static_cast<std::int32_t>(host::elapsed_seconds(GetTickCount(), start_ticks_));
  display_.nodes = engine_.nodes();
  post(PVD_PV | (score.kind == host::ScoreMate ? PVD_SCORE_MATE : PVD_SCORE_CP) | PVD_TIME | PVD_NODES);
}

}  // namespace quorlink
