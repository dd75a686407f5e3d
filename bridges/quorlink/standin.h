// The quorlink stand-in: a library of the old engine interface that answers
// Pendrel4 with a real search, so that the bridge can be driven end to end.
// It is a test library: the real quorlink is not part of this system.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "oldengine/records.h"
#include "platform/thunk.h"
#include "quorlink/engine_link.h"

#if defined(_WIN32)
#define QUORLINK_API extern "C"
#else
#define QUORLINK_API extern "C" __attribute__((visibility("default")))
#endif

// The library's halves of the two thunk tables (exported data).
QUORLINK_API platform::ThunkData16 THK3216_THUNKDATA16;
QUORLINK_API platform::ThunkData16 THK1632_THUNKDATA16;

namespace quorlink {

inline constexpr char OwnFile[] = "quorlink.dll";
inline constexpr char BridgeFile[] = "pendrel4.eng";
inline constexpr char AuthorText[] = "quorlink stand-in: the Ostrel 4 search";
inline constexpr std::int16_t Rating = 2200;
inline constexpr std::uint16_t Capability = 0;

// The search runs on a thread of the stand-in's own, so that the thread the
// bridge called down on can call up at every report and yield between them
// however long the engine goes without reporting: the bridge's calls from
// other host threads reach the library only then.
class StandIn final : public SearchReports {
 public:
  std::int16_t init(std::uint32_t hash_kb);
  void exit();
  std::uint16_t stop();
  std::uint16_t is_working() const { return busy_.load(); }
  std::uint16_t is_available() const { return initialised_.load(); }
  void analyse(const oldengine::OLDENGINEREQUEST& request);
  void switch_from_perm_brain() { engine_.ponder_hit(); }

  void depth(int depth) override;
  void root_move(const host::HostMove& move, int number, int depth) override;
  void line(const host::HostMove* moves, int count, host::HostScore score) override;

 private:
  // One display up to the bridge (from the calling thread), unless the
  // search was stopped.
  void send(std::uint16_t flags);
  void yield();
  // The search thread's side: hands display_ with `flags` to the calling
  // thread and waits until it is sent.
  void post(std::uint16_t flags);
  // The calling thread's side: sends what the search posts and yields
  // between, until the search ends.
  void serve_search();

  EngineLink engine_;
  oldengine::PVDISPLAY display_{};
  std::atomic<std::uint16_t> initialised_{0};
  std::atomic<std::uint16_t> busy_{0};
  std::uint32_t start_ticks_ = 0;

  std::mutex mailbox_;
  std::condition_variable changed_;
  bool posted_ = false;
  std::uint16_t posted_flags_ = 0;
  bool search_done_ = false;
};

StandIn& standin();

}  // namespace quorlink
