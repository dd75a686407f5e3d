// Loading an engine library from the folder of the plug-in that loads it.
#pragma once

#include "platform/win32.h"

namespace adapters {

enum class PathCase { Upper, Lower };

// The path of the plug-in `own_name` as loaded (found by
// GetModuleHandleA(own_name)), turned to upper or lower case, cut before the
// first occurrence of `own_name` in that case, with `library_name` appended.
// False when the plug-in is not loaded under that name, the name is not in
// its path, or the result does not fit in `size` bytes.
bool library_path_beside(const char* own_name, const char* library_name, PathCase path_case,
                         char* out, unsigned size);

// LoadLibraryA of that path; null when there is no such path or the
// library cannot be loaded.
HMODULE load_library_beside(const char* own_name, const char* library_name, PathCase path_case);

}  // namespace adapters
