// Threads as _beginthread gives them.  A handle is a serial number, never a
// pointer: a thread that has ended and been reaped is simply no longer in the
// table, so waiting on its handle later answers WAIT_OBJECT_0 without touching
// freed memory.  Ended threads are joined (by the waiter, by the next
// _beginthread, or when the module unloads), so none of their resources
// leak and none of this module's code still runs when a wait returns.
#include "platform/win32.h"

#if !defined(_WIN32)

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct ThreadRecord {
  void (*start)(void*) = nullptr;
  void* arg = nullptr;
  pthread_t id{};
  std::mutex mutex;
  std::condition_variable ended_signal;
  bool ended = false;
  std::once_flag joined;
};

// Every thread started here that has not been reaped yet, by handle serial.
class ThreadTable {
 public:
  ~ThreadTable() {
    // The module is going away: join what has ended (its last instructions
    // are this module's code) and let go of what still runs.
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [serial, record] : threads_) {
      if (has_ended(*record))
        join(*record);
      else
        pthread_detach(record->id);
    }
  }

  std::mutex mutex_;
  std::map<std::uintptr_t, std::shared_ptr<ThreadRecord>> threads_;
  std::uintptr_t next_serial_ = 1;

  static bool has_ended(ThreadRecord& record) {
    std::lock_guard<std::mutex> lock(record.mutex);
    return record.ended;
  }
  static void join(ThreadRecord& record) {
    std::call_once(record.joined, [&] { pthread_join(record.id, nullptr); });
  }

  // Joins and forgets every thread that has ended; the caller holds mutex_.
  void reap_ended() {
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (has_ended(*it->second)) {
        join(*it->second);
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
  }
};

ThreadTable& table() {
  static ThreadTable instance;
  return instance;
}

// Marks the thread ended when the start routine returns or _endthread
// unwinds it.
struct EndedMark {
  ThreadRecord& record;
  ~EndedMark() {
    std::lock_guard<std::mutex> lock(record.mutex);
    record.ended = true;
    record.ended_signal.notify_all();
  }
};

void* thread_main(void* raw) {
  std::shared_ptr<ThreadRecord> record(std::move(*static_cast<std::shared_ptr<ThreadRecord>*>(raw)));
  delete static_cast<std::shared_ptr<ThreadRecord>*>(raw);
  EndedMark mark{*record};
  record->start(record->arg);
  return nullptr;
}

// A requested stack size raised to what the system accepts, in whole pages.
std::size_t stack_size_for(unsigned requested) {
  std::size_t size = requested;
  long minimum = sysconf(_SC_THREAD_STACK_MIN);
  if (minimum <= 0) minimum = PTHREAD_STACK_MIN;
  if (size < static_cast<std::size_t>(minimum)) size = static_cast<std::size_t>(minimum);
  long page = sysconf(_SC_PAGESIZE);
  if (page > 0) size = (size + page - 1) / page * page;
  return size;
}

}  // namespace

std::uintptr_t _beginthread(void (*start)(void*), unsigned stack_size, void* arg) {
  constexpr std::uintptr_t failed = static_cast<std::uintptr_t>(-1);
  if (!start) return failed;
  auto record = std::make_shared<ThreadRecord>();
  record->start = start;
  record->arg = arg;

  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return failed;
  if (stack_size != 0) pthread_attr_setstacksize(&attr, stack_size_for(stack_size));

  ThreadTable& threads = table();
  std::lock_guard<std::mutex> lock(threads.mutex_);
  threads.reap_ended();
  auto* handoff = new std::shared_ptr<ThreadRecord>(record);
  int rc = pthread_create(&record->id, &attr, thread_main, handoff);
  if (rc != 0 && stack_size != 0) {
    // Some systems want more than their stated minimum (thread-local
    // storage comes out of the stack): fall back to the default size.
    pthread_attr_destroy(&attr);
    pthread_attr_init(&attr);
    rc = pthread_create(&record->id, &attr, thread_main, handoff);
  }
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete handoff;
    return failed;
  }
  std::uintptr_t serial = threads.next_serial_++;
  if (threads.next_serial_ == failed) threads.next_serial_ = 1;
  threads.threads_.emplace(serial, std::move(record));
  return serial;
}

void _endthread() { pthread_exit(nullptr); }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  auto serial = reinterpret_cast<std::uintptr_t>(handle);
  ThreadTable& threads = table();
  std::shared_ptr<ThreadRecord> record;
  {
    std::lock_guard<std::mutex> lock(threads.mutex_);
    auto it = threads.threads_.find(serial);
    if (it == threads.threads_.end())
      return serial != 0 && serial < threads.next_serial_ ? WAIT_OBJECT_0 : WAIT_FAILED;
    record = it->second;
  }
  {
    std::unique_lock<std::mutex> lock(record->mutex);
    auto ended = [&] { return record->ended; };
    if (milliseconds == INFINITE)
      record->ended_signal.wait(lock, ended);
    else if (!record->ended_signal.wait_for(lock, std::chrono::milliseconds(milliseconds), ended))
      return WAIT_TIMEOUT;
  }
  ThreadTable::join(*record);
  std::lock_guard<std::mutex> lock(threads.mutex_);
  threads.threads_.erase(serial);
  return WAIT_OBJECT_0;
}

#endif
