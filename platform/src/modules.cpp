// Module loading with Windows file-name rules on top of the dynamic loader.
// A module handle is the loader's own handle.  Paths are made absolute and
// normalised as Windows does (lexically), then each component is looked up
// on disk: the exact name first, else the one that differs only in case.
#include "platform/win32.h"

#include "paths.h"

#if !defined(_WIN32)

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform::paths;

// Why the last load on this thread failed.  A plain array: a thread-local
// object with a destructor would keep this module loaded after FreeLibrary.
thread_local char t_load_error[512];

void set_load_error(const std::string& text) {
  std::size_t length = text.size() < sizeof t_load_error - 1 ? text.size() : sizeof t_load_error - 1;
  std::memcpy(t_load_error, text.data(), length);
  t_load_error[length] = '\0';
}

std::string program_path() {
  std::vector<char> buffer(4096);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

struct ModuleSearch {
  std::string wanted;  // base name, or whole normalised path when by_path
  bool by_path = false;
  int index = 0;
  bool found = false;
  bool main_program = false;
  std::string path;
};

int match_module(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<ModuleSearch*>(data);
  bool main_program = search->index++ == 0;
  std::string path = main_program ? program_path() : (info->dlpi_name ? info->dlpi_name : "");
  if (path.empty()) return 0;
  if (path[0] != '/') path = absolute_path(path);
  if (!same_ignoring_case(search->by_path ? path : base_name(path), search->wanted)) return 0;
  search->found = true;
  search->main_program = main_program;
  search->path = info->dlpi_name ? info->dlpi_name : "";
  return 1;
}

// The handle of a loaded module by name, without taking a reference.
HMODULE find_loaded(const std::string& name) {
  ModuleSearch search;
  search.by_path = name.find('/') != std::string::npos;
  search.wanted = search.by_path ? absolute_path(name) : name;
  dl_iterate_phdr(match_module, &search);
  if (!search.found) return nullptr;
  void* handle = search.main_program ? dlopen(nullptr, RTLD_NOW)
                                     : dlopen(search.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle;
}

// The entry routine that a module's note names (see dll_entry.cpp), or null.
using ModuleEntry = BOOL (*)(HINSTANCE);

struct EntrySearch {
  ElfW(Addr) base;
  ModuleEntry entry = nullptr;
};

int find_entry_note(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<EntrySearch*>(data);
  if (info->dlpi_addr != search->base) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_NOTE) continue;
    const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr);
    const unsigned char* end = p + header.p_memsz;
    while (end - p >= 12) {
      std::uint32_t name_size, desc_size, type;
      std::memcpy(&name_size, p, 4);
      std::memcpy(&desc_size, p + 4, 4);
      std::memcpy(&type, p + 8, 4);
      const unsigned char* name = p + 12;
      const unsigned char* desc = name + ((name_size + 3u) & ~3u);
      if (desc > end || end - desc < static_cast<std::ptrdiff_t>(desc_size)) break;
      if (type == 0x52544e45u && name_size == 6 && std::memcmp(name, "Win32", 6) == 0 && desc_size == 4) {
        std::int32_t offset;
        std::memcpy(&offset, desc, 4);
        search->entry = reinterpret_cast<ModuleEntry>(const_cast<unsigned char*>(desc + offset));
        return 1;
      }
      p = desc + ((desc_size + 3u) & ~3u);
    }
  }
  return 1;
}

// Runs the module's entry routine, if it has one; a module whose entry
// refuses the attach is unloaded again.
HMODULE attach_module(HMODULE handle, const std::string& path) {
  if (!handle) return nullptr;
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return handle;
  EntrySearch search{map->l_addr};
  dl_iterate_phdr(find_entry_note, &search);
  if (!search.entry || search.entry(handle)) return handle;
  dlclose(handle);
  set_load_error(
      "its entry routine refused the load (a library it loads at start, such as one beside it, may be missing)");
  return nullptr;
}

HMODULE open_module(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    set_load_error(error ? error : "cannot load " + path);
  }
  return attach_module(handle, path);
}

}  // namespace

namespace platform {

const char* last_load_error() { return t_load_error; }

}  // namespace platform

HMODULE LoadLibraryA(LPCSTR path) {
  if (!path || !*path) {
    set_load_error("no module name");
    return nullptr;
  }
  std::string name = forward_slashes(path);
  if (name.find('/') != std::string::npos) return open_module(resolve_case(absolute_path(name)));

  // A bare name: a module of that name that is already loaded, else the
  // program's folder, else the current folder, else the system's search.
  if (HMODULE loaded = find_loaded(name)) {
    link_map* map = nullptr;
    if (dlinfo(loaded, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
      if (void* handle = dlopen(map->l_name, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD))
        return attach_module(handle, map->l_name);
  }
  std::string program = program_path();
  std::string folders[] = {program.substr(0, program.rfind('/') + 1), current_directory() + "/"};
  for (const std::string& folder : folders) {
    if (folder.empty() || folder == "/") continue;
    std::string candidate = resolve_case(absolute_path(folder + name));
    if (exists(candidate)) return open_module(candidate);
  }
  return open_module(name);
}

namespace {

// "_Name@N", as Windows decorates a __stdcall function, is "Name" in ELF.
std::string plain_stdcall_name(const char* name) {
  const char* at = std::strrchr(name, '@');
  if (name[0] != '_' || !at || at == name + 1 || at[1] == '\0') return {};
  for (const char* p = at + 1; *p; ++p)
    if (*p < '0' || *p > '9') return {};
  return std::string(name + 1, at);
}

}  // namespace

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  // Names below 0x10000 are ordinals on Windows; this loader has none.
  if (reinterpret_cast<std::uintptr_t>(name) < 0x10000u) return nullptr;
  std::string plain = plain_stdcall_name(name);
  if (!plain.empty()) name = plain.c_str();
  void* self = module ? module : dlopen(nullptr, RTLD_NOW);
  if (!module && self) dlclose(self);
  if (!self) return nullptr;
  dlerror();
  void* symbol = dlsym(self, name);
  if (!symbol) return nullptr;
  // Only the module's own exports count, not those of the libraries it uses.
  Dl_info info{};
  link_map* owner = nullptr;
  if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP)) return nullptr;
  link_map* map = nullptr;
  if (dlinfo(self, RTLD_DI_LINKMAP, &map) != 0 || owner != map) return nullptr;
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) { return module && dlclose(module) == 0 ? TRUE : FALSE; }

HMODULE GetModuleHandleA(LPCSTR name) {
  if (!name) {
    void* handle = dlopen(nullptr, RTLD_NOW);
    if (handle) dlclose(handle);
    return handle;
  }
  return find_loaded(forward_slashes(name));
}

// Copies the module's full path; a path that does not fit is cut and still
// terminated, and the answer is then the buffer size, as on Windows.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::string path;
  link_map* map = nullptr;
  if (module && dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
    path = map->l_name[0] == '/' ? map->l_name : absolute_path(map->l_name);
  else if (!module || map)
    path = program_path();
  if (path.empty()) {
    buffer[0] = '\0';
    return 0;
  }
  if (path.size() >= size) {
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    return size;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

#endif
