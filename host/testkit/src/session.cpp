// The plug-in test session, the search watchdog and delayed calls.
#include "testkit/session.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "hostchess/notation.h"
#include "hostplugin/reports.h"

namespace testkit {

// State that the delayed thread and the destructor both touch. cancelled is read and written under
// mutex, and wake tells the waiting thread that it has changed.
struct DelayedCall::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  bool cancelled = false;
};

// Runs fn on the calling thread while a second thread waits for done. A call that hangs cannot be
// ended from outside, so when the time runs out the whole process is aborted. fn must not throw,
// because unwinding past a thread that is not joined ends the program.
void run_watched(const std::function<void()>& fn, int seconds, const std::string& what) {
  std::mutex mutex;
  std::condition_variable wake;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate copes with wake-ups without cause and with an fn that returned before this
    // wait began: done is then already true and the wait ends at once.
    if (!wake.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; })) {
      std::fprintf(stderr, "watchdog: %s did not return within %d s\n", what.c_str(), seconds);
      std::fflush(stderr);
      std::abort();
    }
  });
  fn();
  {
    // Setting done under the mutex keeps the change from falling between the watchdog's test and
    // its sleep, where the notification would be lost.
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  wake.notify_all();
  watchdog.join();
}

Session::Session(const hostplugin::PluginEntries& entries, int hash_kb, bool start)
    : entries_(entries), hash_kb_(hash_kb), host_(records_) {
  // A refused start fails the test but still leaves a usable object: started_ stays false, so the
  // destructor does not call Eng2.
  if (start) {
    EXPECT_EQ(this->start(), 0) << "Eng1 refused to start the plug-in";
  }
}

Session::~Session() {
  if (started_) finish();
}

// Gives back Eng1's own answer, with 0 for success, or -1 when there is no Eng1 to call.
int Session::start(bool with_memory_record) {
  if (!entries_.eng1) {
    ADD_FAILURE() << "the plug-in has no Eng1";
    return -1;
  }
  int answer = entries_.eng1(records_.mainline(), records_.current_move(), records_.depth(),
                             records_.nodes(), with_memory_record ? records_.memory() : nullptr,
                             hash_kb_, 0, 0);
  if (answer == 0) started_ = true;
  return answer;
}

int Session::finish() {
  // Cleared first, so that a test which calls finish itself does not get a second Eng2 from the
  // destructor.
  started_ = false;
  return entries_.eng2 ? entries_.eng2() : 0;
}

int Session::search(const host::AnalyseRequest& request, int watchdog_seconds) {
  if (!entries_.eng9) {
    ADD_FAILURE() << "the plug-in has no Eng9";
    return 0;
  }
  int answer = 0;
  // Eng9 takes a pointer it could write through, so it gets a copy and the caller's request stays
  // as it was.
  host::AnalyseRequest copy = request;
  run_watched([&] { answer = entries_.eng9(&copy); }, watchdog_seconds, "Eng9");
  return answer;
}

// The action captures the entry pointer and not the session. The plug-in must have Eng3 by the
// time the action runs.
std::function<void()> Session::stop_action() const {
  host::VoidFn fn = entries_.eng3;
  return [fn] { fn(); };
}

std::function<void()> Session::ponder_hit_action() const {
  host::IntFn fn = entries_.eng10;
  return [fn] { fn(); };
}

std::function<void()> Session::next_best_action() const {
  host::VoidFn fn = entries_.eng11;
  return [fn] { fn(); };
}

bool Session::best_move(host::HostMove& out) const {
  Call call;
  return host_.last(host::ReportMainline, call) && hostplugin::best_move(call.mainline(), out);
}

std::string Session::best_move_text() const {
  host::HostMove move;
  return best_move(move) ? hostchess::move_text(move) : "(none)";
}

void Session::expect_no_faults() const {
  for (const std::string& fault : host_.faults()) ADD_FAILURE() << fault;
}

DelayedCall::DelayedCall(std::function<void()> fn, std::chrono::milliseconds delay)
    : shared_(std::make_unique<Shared>()) {
  // The thread uses a plain pointer to Shared, which stays valid because the destructor joins the
  // thread before shared_ is freed.
  thread_ = std::thread([shared = shared_.get(), fn = std::move(fn), delay] {
    std::unique_lock<std::mutex> lock(shared->mutex);
    if (!shared->wake.wait_for(lock, delay, [&] { return shared->cancelled; })) {
      // fn runs without the lock, so a destructor on another thread can set cancelled meanwhile
      // and then waits for fn in join.
      lock.unlock();
      fn();
    }
  });
}

DelayedCall::~DelayedCall() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->cancelled = true;
  }
  shared_->wake.notify_all();
  thread_.join();
}

}  // namespace testkit
