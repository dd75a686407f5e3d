// Windows file-name rules on a Linux file system, shared by module loading
// and file opening: '\' separates like '/', relative paths start at the
// current folder, "." and ".." are removed as written, and each component is
// matched ignoring case (the exact name first).
#pragma once

#if !defined(_WIN32)

#include <string>

namespace platform::paths {

bool same_ignoring_case(const std::string& a, const std::string& b);
std::string base_name(const std::string& path);
// '\' becomes '/', as both separate path components on Windows.
std::string forward_slashes(const char* path);
std::string current_directory();
// An absolute path with "." and ".." and repeated separators removed.
std::string absolute_path(const std::string& path);
bool exists(const std::string& path);
// The file on disk that an absolute, normalised path names on Windows.
// Components that match nothing are kept as written.
std::string resolve_case(const std::string& path);
// forward_slashes, absolute_path and resolve_case in one.
std::string windows_path(const char* path);

}  // namespace platform::paths

#endif
