// The engine library beside its plug-in.
#include "adapters/library_loader.h"

#include <cstring>

namespace adapters {

// Builds the path of a library in its plug-in's folder and loads it from there; the folder part
// changes case with the plug-in's path, while the library name is appended as given.
bool library_path_beside(const char* own_name, const char* library_name, PathCase path_case,
                         char* out, unsigned size) {
  constexpr unsigned kBuffer = 512;
  constexpr unsigned kLongest = 510;
  if (own_name == nullptr || library_name == nullptr || out == nullptr || size == 0) return false;
  HMODULE own = GetModuleHandleA(own_name);
  if (own == nullptr) return false;  // not loaded under its shipped name
  char path[kBuffer] = {};
  // Asking for 511 bytes makes a cut path come back as 511, which the next test refuses, and the
  // zeroed last byte keeps the text terminated.
  const DWORD length = GetModuleFileNameA(own, path, kLongest + 1);
  if (length == 0 || length > kLongest) return false;
  char name[kBuffer] = {};
  if (std::strlen(own_name) >= sizeof name) return false;
  std::strcpy(name, own_name);
  if (path_case == PathCase::Upper) {
    _strupr(path);
    // The name is turned as well because strstr compares case exactly.
    _strupr(name);
  } else {
    _strlwr(path);
    _strlwr(name);
  }
  char* cut = std::strstr(path, name);
  if (cut == nullptr) return false;
  *cut = '\0';
  const std::size_t folder = std::strlen(path), file = std::strlen(library_name);
  if (folder + file + 1 > size) return false;
  std::memcpy(out, path, folder);
  std::memcpy(out + folder, library_name, file + 1);
  return true;
}

HMODULE load_library_beside(const char* own_name, const char* library_name, PathCase path_case) {
  char path[512];
  if (!library_path_beside(own_name, library_name, path_case, path, sizeof path)) return nullptr;
  return LoadLibraryA(path);
}

}  // namespace adapters
