// Finding the plug-in's folder and binding the library.
#include "common/library.h"

#include <cstring>

namespace adapter {
namespace {

// Finds the folder a plug-in was loaded from and binds an engine library out of that folder.
// load() takes the path from module_folder, loads the module and looks its functions up one by
// one; a missing required one undoes the load through unload(). A function's index is its place in
// the caller's table, so reordering that table changes what each index means.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  // Equal only when both strings end together: "ab" against "abc" stops at the zero and compares
  // it with 'c'.
  return *a == *b;
}

}  // namespace

bool module_folder(const char* own_file, char (&out)[ModulePathSize]) {
  out[0] = '\0';
  HMODULE self = GetModuleHandleA(own_file);
  if (self == nullptr) return false;
  char path[ModulePathSize];
  const DWORD length = GetModuleFileNameA(self, path, ModulePathSize);
  // A path that filled the buffer may have been cut.
  if (length == 0 || length >= ModulePathSize - 1) return false;
  path[length] = '\0';
  std::size_t cut = 0;
  for (std::size_t i = 0; i < length; ++i)
    if (path[i] == '\\' || path[i] == '/') cut = i + 1;
  if (!same_ignoring_case(path + cut, own_file)) return false;
  std::memcpy(out, path, cut);
  out[cut] = '\0';
  return true;
}

bool EngineLibrary::load(const char* own_file, const char* library_file, const LibraryFunction* functions,
                         int count) {
  // Loading again on the same object first frees the old library, so functions fetched earlier
  // must not be called afterwards.
  unload();
  if (count < 0 || count > MaxFunctions) return false;
  if (!module_folder(own_file, folder_)) return false;
  char path[ModulePathSize];
  const std::size_t folder_length = std::strlen(folder_);
  const std::size_t file_length = std::strlen(library_file);
  // The 1 is the terminating zero: a folder of 500 characters leaves room for a file name of 11.
  if (folder_length + file_length + 1 > sizeof path) return false;
  std::memcpy(path, folder_, folder_length);
  std::memcpy(path + folder_length, library_file, file_length + 1);
  module_ = LoadLibraryA(path);
  if (module_ == nullptr) return false;
  count_ = count;
  for (int i = 0; i < count; ++i) {
    functions_[i] = GetProcAddress(module_, functions[i].name);
    if (functions_[i] == nullptr && functions[i].required) {
      unload();
      return false;
    }
  }
  return true;
}

void EngineLibrary::unload() {
  if (module_ != nullptr) FreeLibrary(module_);
  module_ = nullptr;
  for (FARPROC& f : functions_) f = nullptr;
  count_ = 0;
}

}  // namespace adapter
