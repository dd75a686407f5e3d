// Windows file-name rules on a Linux file system.
#include "paths.h"

#if !defined(_WIN32)

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform::paths {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The entry of a folder whose name equals the given one but for case; the
// first in byte order when several do, empty when none does.
std::string entry_ignoring_case(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (same_ignoring_case(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  closedir(dir);
  return best;
}

}  // namespace

bool same_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// '\' becomes '/', as both separate path components on Windows.
std::string forward_slashes(const char* path) {
  std::string text(path);
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

std::string current_directory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string absolute_path(const std::string& path) {
  std::string full = !path.empty() && path[0] == '/' ? path : current_directory() + "/" + path;
  std::vector<std::string> parts;
  std::size_t pos = 0;
  while (pos <= full.size()) {
    std::size_t next = full.find('/', pos);
    if (next == std::string::npos) next = full.size();
    std::string part = full.substr(pos, next - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = next + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

bool exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string resolve_case(const std::string& path) {
  std::string resolved;
  std::size_t pos = 1;
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string part = path.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    if (!exists(resolved + "/" + part)) {
      std::string match = entry_ignoring_case(resolved, part);
      if (match.empty()) return resolved + "/" + part + path.substr(next);
      part = match;
    }
    resolved += "/" + part;
  }
  return resolved.empty() ? "/" : resolved;
}

std::string windows_path(const char* path) { return resolve_case(absolute_path(forward_slashes(path))); }

}  // namespace platform::paths

#endif
