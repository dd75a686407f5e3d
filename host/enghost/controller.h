// The host's second thread during one Eng9: it calls Eng3, Eng10 and Eng11
// at their delays after the search's 341 report and ends the program when
// Eng9 has not returned within the time-out.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace enghost {

struct TimedCall {
  int after_ms;
  const char* name;           // shown when it is made
  std::function<void()> call;
};

class Controller {
 public:
  // `on_timeout` runs on the controller thread when the time-out passes
  // with Eng9 still running; it does not return (it ends the program).
  Controller(std::vector<TimedCall> calls, std::optional<int> timeout_s,
             std::function<void(const char*)> on_call, std::function<void()> on_timeout);
  // Waits for the thread; call search_done() first.
  ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // The 341 report arrived: the delays count from now (first one only).
  void search_started();
  // Eng9 returned.
  void search_done();

 private:
  void run();

  std::vector<TimedCall> calls_;
  std::optional<int> timeout_s_;
  std::function<void(const char*)> on_call_;
  std::function<void()> on_timeout_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::chrono::steady_clock::time_point> started_;
  bool done_ = false;
  std::chrono::steady_clock::time_point begin_;
  std::thread thread_;
};

}  // namespace enghost
