// A plug-in as the host sees it: its entry points, linked into the program
// or looked up by name in a loaded library.
#pragma once

#include <string>

#include "interface/entry_points.h"

namespace hostplugin {

// The entry points Eng1..Eng14; a null member is one the plug-in does not
// export.
struct PluginEntries {
  host::Eng1Fn eng1 = nullptr;
  host::IntFn eng2 = nullptr;
  host::VoidFn eng3 = nullptr;
  host::IntFn eng4 = nullptr;
  host::IntFn eng5 = nullptr;
  host::TextFn eng6 = nullptr;
  host::TextFn eng7 = nullptr;
  host::IntFn eng8 = nullptr;
  host::Eng9Fn eng9 = nullptr;
  host::IntFn eng10 = nullptr;
  host::VoidFn eng11 = nullptr;
  host::Eng12Fn eng12 = nullptr;
  host::Eng13Fn eng13 = nullptr;
  host::Eng14Fn eng14 = nullptr;
};

// A plug-in library loaded with the platform's LoadLibraryA; unloaded when
// the object goes.
class LoadedPlugin {
 public:
  LoadedPlugin() = default;
  ~LoadedPlugin();
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  // Loads the library and looks up its entry points.  Answers false with a
  // message when it cannot be loaded.
  bool load(const std::string& path, std::string& error);
  void unload();
  bool loaded() const { return module_ != nullptr; }
  const PluginEntries& entries() const { return entries_; }
  // Any exported name, for the extras some plug-ins have.
  void* symbol(const char* name) const;

 private:
  void* module_ = nullptr;
  PluginEntries entries_;
};

}  // namespace hostplugin
