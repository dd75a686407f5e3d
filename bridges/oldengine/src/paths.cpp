// Building the paths of the two sides from a module's own path.
#include "oldengine/paths.h"

#include <cstring>

namespace oldengine {

bool sibling_paths_from(const char* module_path, DWORD answer, const char* own_file, const char* other_file,
                        SiblingPaths& out) {
  out.own[0] = out.other[0] = '\0';
  if (!module_path || !own_file || !other_file || answer == 0 || answer > MaxOwnPath) return false;
  std::size_t length = 0;
  while (length <= MaxOwnPath && module_path[length]) ++length;
  if (length != answer) return false;
  char path[MaxOwnPath + 1];
  std::memcpy(path, module_path, length + 1);
  _strlwr(path);
  // The folder ends at the last separator; Windows takes both.
  std::size_t folder = length;
  while (folder > 0 && path[folder - 1] != '\\' && path[folder - 1] != '/') --folder;
  if (std::strcmp(path + folder, own_file) != 0) return false;
  const std::size_t own_length = std::strlen(own_file), other_length = std::strlen(other_file);
  if (folder + own_length >= PathBufferSize || folder + other_length >= PathBufferSize) return false;
  std::memcpy(out.own, path, folder);
  std::memcpy(out.own + folder, own_file, own_length + 1);
  std::memcpy(out.other, path, folder);
  std::memcpy(out.other + folder, other_file, other_length + 1);
  return true;
}

bool sibling_paths(const char* own_file, const char* other_file, SiblingPaths& out) {
  out.own[0] = out.other[0] = '\0';
  HMODULE module = GetModuleHandleA(own_file);
  if (!module) return false;
  char path[MaxOwnPath + 1];
  const DWORD answer = GetModuleFileNameA(module, path, sizeof path);
  // An answer of the whole buffer means the path was cut.
  if (answer == 0 || answer >= sizeof path) return false;
  return sibling_paths_from(path, answer, own_file, other_file, out);
}

}  // namespace oldengine
