// The timed calls and the watchdog of one search.
#include "controller.h"

#include <algorithm>

namespace enghost {

Controller::Controller(std::vector<TimedCall> calls, std::optional<int> timeout_s,
                       std::function<void(const char*)> on_call, std::function<void()> on_timeout)
    : calls_(std::move(calls)),
      timeout_s_(timeout_s),
      on_call_(std::move(on_call)),
      on_timeout_(std::move(on_timeout)),
      begin_(std::chrono::steady_clock::now()) {
  // Stable, so calls with equal delays keep the order they were given in; run() walks the list
  // with a single index.
  std::stable_sort(calls_.begin(), calls_.end(),
                   [](const TimedCall& a, const TimedCall& b) { return a.after_ms < b.after_ms; });
  // Started last, once the calls are sorted and every member run() reads is initialised.
  thread_ = std::thread([this] { run(); });
}

Controller::~Controller() {
  // Sets done_ first, as otherwise join() could wait on a thread that is still sleeping.
  search_done();
  thread_.join();
}

void Controller::search_started() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!started_) started_ = std::chrono::steady_clock::now();
  wake_.notify_all();
}

void Controller::search_done() {
  std::lock_guard<std::mutex> lock(mutex_);
  done_ = true;
  wake_.notify_all();
}

void Controller::run() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point never = Clock::time_point::max();
  // Counted from construction, whereas the call delays count from search_started().
  const Clock::time_point deadline = timeout_s_ ? begin_ + std::chrono::seconds(*timeout_s_) : never;
  std::unique_lock<std::mutex> lock(mutex_);
  std::size_t next = 0;
  while (!done_) {
    Clock::time_point due = never;
    if (started_ && next < calls_.size()) due = *started_ + std::chrono::milliseconds(calls_[next].after_ms);
    Clock::time_point wake_at = std::min(due, deadline);
    if (wake_at == never)
      wake_.wait(lock);
    else
      wake_.wait_until(lock, wake_at);
    // A call still pending when the search ends is dropped.
    if (done_) break;
    Clock::time_point now = Clock::now();
    if (now >= deadline) {
      lock.unlock();
      on_timeout_();
      return;
    }
    if (started_ && next < calls_.size() && now >= due) {
      const TimedCall& call = calls_[next++];
      // Released so that the callbacks can enter search_started() or search_done() without
      // deadlock. Delays stay relative to the start: with calls at 100 and 300 ms, a first one
      // lasting 250 ms ends at 350 and the second follows at once.
      lock.unlock();
      on_call_(call.name);
      call.call();
      lock.lock();
    }
  }
}

}  // namespace enghost
