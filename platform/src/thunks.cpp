// Far pointers, the 16-bit lock and the connection of thunk tables, with the
// part of the 16-bit loader that ThunkConnect32 needs: a library's entry
// point runs when the first table brings it in, its detach and exit
// procedure when the last table lets it go.
#include "platform/thunk.h"

namespace platform {

FarPtr MapLS(const void* flat) {
  const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(flat));
  return FarPtr{static_cast<std::uint16_t>(address & 0xffffu), static_cast<std::uint16_t>(address >> 16)};
}

void* MapSL(FarPtr pointer) {
  const std::uint32_t address = static_cast<std::uint32_t>(pointer.segment) << 16 | pointer.offset;
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
}

void Win16Lock::enter() {
  std::unique_lock<std::mutex> hold(mutex_);
  if (levels_ > 0 && owner_ == std::this_thread::get_id()) {
    ++levels_;
    return;
  }
  const std::uint64_t ticket = next_ticket_++;
  turn_.wait(hold, [&] { return serving_ == ticket; });
  owner_ = std::this_thread::get_id();
  levels_ = 1;
}

void Win16Lock::leave() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (levels_ == 0 || owner_ != std::this_thread::get_id()) return;
  if (--levels_ > 0) return;
  owner_ = std::thread::id{};
  ++serving_;
  turn_.notify_all();
}

int Win16Lock::release_all() {
  std::lock_guard<std::mutex> hold(mutex_);
  if (levels_ == 0 || owner_ != std::this_thread::get_id()) return 0;
  const int levels = levels_;
  levels_ = 0;
  owner_ = std::thread::id{};
  ++serving_;
  turn_.notify_all();
  return levels;
}

void Win16Lock::restore(int levels) {
  if (levels <= 0) return;
  enter();
  std::lock_guard<std::mutex> hold(mutex_);
  levels_ = levels;
}

bool Win16Lock::held_by_caller() {
  std::lock_guard<std::mutex> hold(mutex_);
  return levels_ > 0 && owner_ == std::this_thread::get_id();
}

int Win16Lock::waiters() {
  std::lock_guard<std::mutex> hold(mutex_);
  const std::uint64_t taken = levels_ > 0 ? serving_ + 1 : serving_;
  return static_cast<int>(next_ticket_ - taken);
}

Win16Lock& win16_lock() {
  static Win16Lock lock;
  return lock;
}

}  // namespace platform

namespace {

using platform::ThunkData16;
using platform::ThunkData32;

// The 16-bit libraries that this module's tables hold, with the number of
// tables holding each.
struct Loaded16 {
  HMODULE module;
  int tables;
};
constexpr int MaxLibraries16 = 8;
Loaded16 g_loaded[MaxLibraries16];
std::mutex g_loaded_mutex;

template <typename Fn>
Fn entry_of(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Runs the library's entry point with `reason`; a library without one may
// stay.
bool run_entry16(HMODULE module, DWORD reason) {
  auto entry = entry_of<platform::Dll16EntryFn>(module, "DLLENTRYPOINT");
  return !entry || entry(reason, module, 0, 0, 0, 0) != 0;
}

// Loads the library for one more table; its entry point runs when this
// module's tables did not hold it yet.  Null when it cannot be loaded, when
// there is no room to track it, or when its entry point refuses.
HMODULE load16(LPCSTR path) {
  HMODULE module = LoadLibraryA(path);
  if (!module) return nullptr;
  std::unique_lock<std::mutex> hold(g_loaded_mutex);
  Loaded16* free_entry = nullptr;
  for (Loaded16& entry : g_loaded) {
    if (entry.module == module) {
      ++entry.tables;
      FreeLibrary(module);  // one reference per library, whatever the tables
      return module;
    }
    if (!entry.module && !free_entry) free_entry = &entry;
  }
  if (!free_entry) {
    FreeLibrary(module);
    return nullptr;
  }
  *free_entry = Loaded16{module, 1};
  hold.unlock();
  if (run_entry16(module, DLL_PROCESS_ATTACH)) return module;
  hold.lock();
  *free_entry = Loaded16{};
  hold.unlock();
  run_entry16(module, DLL_PROCESS_DETACH);
  FreeLibrary(module);
  return nullptr;
}

// One table lets the library go; the last one runs its detach and exit
// procedure and unloads it.
void free16(HMODULE module) {
  std::unique_lock<std::mutex> hold(g_loaded_mutex);
  for (Loaded16& entry : g_loaded) {
    if (entry.module != module) continue;
    if (--entry.tables > 0) return;
    entry = Loaded16{};
    hold.unlock();
    run_entry16(module, DLL_PROCESS_DETACH);
    if (auto wep = entry_of<platform::Wep16Fn>(module, "WEP")) wep(0);
    FreeLibrary(module);
    return;
  }
}

// Two halves belong together: one table of the same size, whose functions
// sit on exactly one side.
bool halves_match(const ThunkData32& a, const ThunkData16& b) {
  return a.signature == platform::ThunkSignature32 && b.signature == platform::ThunkSignature16 &&
         a.slot_count == b.slot_count && a.slot_count > 0 && (a.slots == nullptr) != (b.slots == nullptr);
}

}  // namespace

BOOL ThunkConnect32(ThunkData32* data, LPCSTR path16, LPCSTR path32, HINSTANCE, DWORD reason) {
  if (!data) return FALSE;
  if (reason == DLL_PROCESS_DETACH) {
    if (data->peer) {
      data->peer = nullptr;
      data->lock = nullptr;
      HMODULE library = data->library;
      data->library = nullptr;
      free16(library);
    }
    return TRUE;
  }
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  if (data->peer) return TRUE;
  if (data->signature != platform::ThunkSignature32 || !data->peer_name || !path16 || !path32) return FALSE;
  HMODULE library = load16(path16);
  if (!library) return FALSE;
  auto* half = reinterpret_cast<ThunkData16*>(GetProcAddress(library, data->peer_name));
  // The library's entry point must have connected its half to this one.
  if (!half || half->peer != data || !halves_match(*data, *half)) {
    free16(library);
    return FALSE;
  }
  data->library = library;
  data->lock = &platform::win16_lock();
  data->peer = half;
  return TRUE;
}

BOOL ThunkConnect16(ThunkData16* data, LPCSTR path32, LPCSTR, HINSTANCE, DWORD reason) {
  if (!data) return FALSE;
  if (reason == DLL_PROCESS_DETACH) {
    data->peer = nullptr;
    return TRUE;
  }
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  if (data->signature != platform::ThunkSignature16 || !data->peer_name || !path32) return FALSE;
  HMODULE module = GetModuleHandleA(path32);
  if (!module) return FALSE;
  auto* half = reinterpret_cast<ThunkData32*>(GetProcAddress(module, data->peer_name));
  if (!half || !halves_match(*half, *data)) return FALSE;
  data->peer = half;
  return TRUE;
}
