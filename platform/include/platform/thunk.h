// The 16-bit side as this system meets it: far pointers, the thunk tables
// that join a 32-bit module to a 16-bit library, and the one lock that is
// held while 16-bit code runs.
//
// No compiler here makes 16-bit code and no current system offers flat
// thunks, so a "16-bit library" is a 32-bit module built from the same code,
// and this layer stands in for the thunk services in both forms (Linux and
// Windows):
//   - A far pointer is a 4-byte value of its own type, turned into a flat
//     pointer and back only by MapSL and MapLS.  On a 32-bit build the two are
//     the identity (the offset is the low half of the address).
//   - A thunk table has two halves.  The 32-bit module exports its half
//     (ThunkData32), the 16-bit library its own (ThunkData16), each under a
//     fixed name.  One half of a table holds the functions that the other
//     side calls, in the fixed index order of the table: the 16-bit half of
//     a downward table (32 calls 16), the 32-bit half of an upward one.
//   - ThunkConnect32, called by the 32-bit module's entry routine, loads the
//     16-bit library by path the first time, which runs the library's entry
//     point DLLENTRYPOINT; that calls ThunkConnect16 for each of its halves,
//     which finds the 32-bit module by path and its half by name.
//     ThunkConnect32 then finds the library's half and checks that the two
//     match and that the library connected its half to this one.
//   - Every call down (call16) takes the 16-bit lock for its duration, and
//     every call up (call32) gives it up for its duration, so a call from
//     another thread reaches the 16-bit side only while that side calls up
//     (to report or to yield).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/win32.h"

// The calling convention of 16-bit far calls: the callee removes the
// arguments.
#if defined(_WIN32)
#define FAR_PASCAL __stdcall
#else
#define FAR_PASCAL __attribute__((stdcall))
#endif

namespace platform {

// A 16:16 far pointer: offset, then segment.
struct FarPtr {
  std::uint16_t offset;
  std::uint16_t segment;
};
static_assert(sizeof(FarPtr) == 4 && alignof(FarPtr) == 2);

constexpr bool is_null(FarPtr p) { return p.offset == 0 && p.segment == 0; }

// Flat to far, and far to flat; null stays null.
FarPtr MapLS(const void* flat);
void* MapSL(FarPtr pointer);

// The lock around 16-bit code.  A thread may take it again while it holds
// it; waiters get it in the order they asked, so a thread that gives it up
// for a moment and asks again comes after every thread already waiting.
class Win16Lock {
 public:
  void enter();
  void leave();
  // Gives the lock up entirely for a call up; answers how often the calling
  // thread held it (0 when it did not), for restore.
  int release_all();
  void restore(int levels);
  // For tests: whether the calling thread holds it, and how many threads
  // wait for it.
  bool held_by_caller();
  int waiters();

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  std::uint64_t next_ticket_ = 0;
  std::uint64_t serving_ = 0;
  std::thread::id owner_{};
  int levels_ = 0;
};

// One function of a thunk table; callers cast it back to its real type.
using ThunkSlot = void (*)();

template <typename Fn>
ThunkSlot thunk_slot(Fn fn) {
  static_assert(std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>);
  return reinterpret_cast<ThunkSlot>(fn);
}

struct ThunkData16;

constexpr std::uint32_t ThunkSignature32 = 0x32334b54;  // "TK32"
constexpr std::uint32_t ThunkSignature16 = 0x36314b54;  // "TK16"

// The 32-bit half of a thunk table.
struct ThunkData32 {
  std::uint32_t signature;
  std::uint32_t slot_count;
  const char* peer_name;    // export name of the 16-bit half
  const ThunkSlot* slots;   // the functions an upward table reaches; null in a downward table
  ThunkData16* peer;        // the connected 16-bit half; null while not connected
  HMODULE library;          // the 16-bit library, loaded for this half while connected
  Win16Lock* lock;          // the lock of the 32-bit module, while connected
};

// The 16-bit half of a thunk table.
struct ThunkData16 {
  std::uint32_t signature;
  std::uint32_t slot_count;
  const char* peer_name;    // export name of the 32-bit half
  const ThunkSlot* slots;   // the functions a downward table reaches; null in an upward table
  ThunkData32* peer;        // the 32-bit half, once ThunkConnect16 found it
};

constexpr ThunkData32 thunk_half32(std::uint32_t slot_count, const char* peer_name,
                                   const ThunkSlot* slots = nullptr) {
  return ThunkData32{ThunkSignature32, slot_count, peer_name, slots, nullptr, nullptr, nullptr};
}
constexpr ThunkData16 thunk_half16(std::uint32_t slot_count, const char* peer_name,
                                   const ThunkSlot* slots = nullptr) {
  return ThunkData16{ThunkSignature16, slot_count, peer_name, slots, nullptr};
}

// The 16-bit library's entry point, run by the loader when the library comes
// in (DLL_PROCESS_ATTACH) and before it goes (DLL_PROCESS_DETACH); it answers
// nonzero when the library may stay.
using Dll16EntryFn = std::int16_t(FAR_PASCAL*)(DWORD reason, HINSTANCE instance, std::uint16_t data_segment,
                                               std::uint16_t heap_size, DWORD reserved1, std::uint16_t reserved2);
// The library's exit procedure, run after the detach.
using Wep16Fn = std::int16_t(FAR_PASCAL*)(std::int16_t exit_type);

// The lock this module's calls down take (one per 32-bit module).
Win16Lock& win16_lock();

}  // namespace platform

// Connects (DLL_PROCESS_ATTACH) or releases (DLL_PROCESS_DETACH) the 32-bit
// half `data`: path16 is the 16-bit library, path32 this module.  Answers
// TRUE on success and for the thread reasons, which change nothing.
BOOL ThunkConnect32(platform::ThunkData32* data, LPCSTR path16, LPCSTR path32, HINSTANCE instance,
                    DWORD reason);
// The 16-bit library's side, from its DLLENTRYPOINT: path32 is the 32-bit
// module (loaded already), path16 the library itself.
BOOL ThunkConnect16(platform::ThunkData16* data, LPCSTR path32, LPCSTR path16, HINSTANCE instance,
                    DWORD reason);

namespace platform {

template <typename Fn, typename... Args>
using ThunkResult = std::invoke_result_t<Fn, Args...>;

// Slot `index` of a half's slots, or null beyond them.
inline ThunkSlot slot_of(const ThunkSlot* slots, std::uint32_t count, unsigned index) {
  return slots && index < count ? slots[index] : nullptr;
}

// A call down through a downward table: slot `index` of the 16-bit half,
// under the 16-bit lock.  An unconnected table, or an empty slot, calls
// nothing and answers a zero value.
template <typename Fn, typename... Args>
ThunkResult<Fn, Args...> call16(const ThunkData32& table, unsigned index, Args... args) {
  const ThunkData16* half = table.peer;
  ThunkSlot slot = half ? slot_of(half->slots, half->slot_count, index) : nullptr;
  if (!slot || !table.lock) {
    if constexpr (std::is_void_v<ThunkResult<Fn, Args...>>)
      return;
    else
      return ThunkResult<Fn, Args...>{};
  }
  Win16Lock& lock = *table.lock;
  lock.enter();
  struct Leave {
    Win16Lock& lock;
    ~Leave() { lock.leave(); }
  } leave{lock};
  return reinterpret_cast<Fn>(slot)(args...);
}

// A call up through an upward table: slot `index` of the 32-bit half, with
// the 16-bit lock given up for its duration.
template <typename Fn, typename... Args>
ThunkResult<Fn, Args...> call32(const ThunkData16& table, unsigned index, Args... args) {
  const ThunkData32* half = table.peer;
  ThunkSlot slot = half ? slot_of(half->slots, half->slot_count, index) : nullptr;
  if (!slot || !half->lock) {
    if constexpr (std::is_void_v<ThunkResult<Fn, Args...>>)
      return;
    else
      return ThunkResult<Fn, Args...>{};
  }
  Win16Lock& lock = *half->lock;
  struct Restore {
    Win16Lock& lock;
    int levels;
    ~Restore() { lock.restore(levels); }
  } restore{lock, lock.release_all()};
  return reinterpret_cast<Fn>(slot)(args...);
}

}  // namespace platform
