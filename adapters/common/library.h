// An adapter's engine library: found in the plug-in's own folder, loaded
// through the platform layer, its functions bound by name.
#pragma once

#include <cstddef>

#include "platform/win32.h"

namespace adapter {

constexpr std::size_t ModulePathSize = 512;

// One function of the library: its name, and whether the plug-in cannot
// work without it.
struct LibraryFunction {
  const char* name;
  bool required;
};

// The folder of the loaded module named `own_file` (its path up to and
// including the last separator), in `out`.  Answers false when no loaded
// module answers to the name, when the path does not fit (truncated), or
// when the path's last component is not `own_file` (ignoring case): a
// plug-in works only under its shipped file name.
bool module_folder(const char* own_file, char (&out)[ModulePathSize]);

class EngineLibrary {
 public:
  // Loads `library_file` from the folder of `own_file` and looks up every
  // function in order.  Answers false, with nothing left loaded, when the
  // folder cannot be found, the library cannot be loaded or a required
  // function is missing; an optional one that is missing stays null.
  bool load(const char* own_file, const char* library_file, const LibraryFunction* functions, int count);
  // Frees the library; every function becomes null.
  void unload();

  bool loaded() const { return module_ != nullptr; }
  FARPROC function(int i) const { return i >= 0 && i < count_ ? functions_[i] : nullptr; }
  template <typename F>
  F get(int i) const {
    // Through the function type that matches every other.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(function(i)));
  }
  // The plug-in's folder as found by the last load, ending with its separator.
  const char* folder() const { return folder_; }

  static constexpr int MaxFunctions = 32;

 private:
  HMODULE module_ = nullptr;
  FARPROC functions_[MaxFunctions] = {};
  int count_ = 0;
  char folder_[ModulePathSize] = {};
};

}  // namespace adapter
