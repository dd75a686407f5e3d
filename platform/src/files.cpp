// File opening with Windows file-name rules.
#include "platform/win32.h"

#include "paths.h"

namespace platform {

std::FILE* open_file(const char* path, const char* mode) {
  if (!path || !*path || !mode) return nullptr;
#if defined(_WIN32)
  return std::fopen(path, mode);
#else
  return std::fopen(paths::windows_path(path).c_str(), mode);
#endif
}

bool file_exists(const char* path) {
  if (!path || !*path) return false;
#if defined(_WIN32)
  return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
#else
  return paths::exists(paths::windows_path(path));
#endif
}

}  // namespace platform
