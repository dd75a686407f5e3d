// Bitmap resources of a module on Linux.  A module carries its pictures as
// ELF notes of the name "ENGRSRC" and type 2 in an allocated note section
// (see cmake/Resources.cmake); the loader maps them with the module, so a
// look-up walks the module's note segments in memory.
#include "platform/win32.h"

#if !defined(_WIN32)

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstring>

namespace {

constexpr char kNoteName[] = "ENGRSRC";
constexpr std::uint32_t kBitmapType = 2;

struct Search {
  ElfW(Addr) base;
  bool main_program;
  std::uint32_t id;
  const void* found;
  int index;
};

std::uint32_t align4(std::uint32_t n) { return (n + 3u) & ~3u; }

int scan_module(dl_phdr_info* info, std::size_t, void* data) {
  auto* s = static_cast<Search*>(data);
  const bool main_program = s->index++ == 0;
  if (s->main_program ? !main_program : (main_program || info->dlpi_addr != s->base)) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
    const auto* end = at + ph.p_memsz;
    while (at + 12 <= end) {
      std::uint32_t namesz, descsz, type;
      std::memcpy(&namesz, at, 4);
      std::memcpy(&descsz, at + 4, 4);
      std::memcpy(&type, at + 8, 4);
      const unsigned char* name = at + 12;
      const unsigned char* desc = name + align4(namesz);
      if (desc + descsz > end) break;
      if (type == kBitmapType && namesz == sizeof kNoteName &&
          std::memcmp(name, kNoteName, sizeof kNoteName) == 0 && descsz > 4) {
        std::uint32_t id;
        std::memcpy(&id, desc, 4);
        if (id == s->id) {
          s->found = desc + 4;
          return 1;
        }
      }
      at = desc + align4(descsz);
    }
  }
  return 1;
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  if (id == 0 || id >= 0x10000u) return nullptr;
  Search s{0, module == nullptr, static_cast<std::uint32_t>(id), nullptr, 0};
  if (module != nullptr) {
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return nullptr;
    s.base = map->l_addr;
  }
  dl_iterate_phdr(scan_module, &s);
  return const_cast<void*>(s.found);
}

#endif
