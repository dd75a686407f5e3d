// The paths a bridge and its 16-bit library find each other by: the folder
// of a module's own file, with a file name of the other side.
#pragma once

#include <cstddef>

#include "platform/win32.h"

namespace oldengine {

// A module's own path may have at most this many characters.
constexpr std::size_t MaxOwnPath = 510;
constexpr std::size_t PathBufferSize = 640;

struct SiblingPaths {
  char own[PathBufferSize];    // the folder, then the own file name
  char other[PathBufferSize];  // the folder, then the other file name
};

// From a module's path as GetModuleFileNameA gave it (`answer` characters
// into a buffer of MaxOwnPath + 1): lower case, then the folder, which is
// all before the last component.  Fails, with both paths empty, when the
// path is missing or was cut, or when its last component is not own_file
// (given in lower case).
bool sibling_paths_from(const char* module_path, DWORD answer, const char* own_file, const char* other_file,
                        SiblingPaths& out);

// The same for the loaded module named own_file (by file name, as loaded).
bool sibling_paths(const char* own_file, const char* other_file, SiblingPaths& out);

}  // namespace oldengine
