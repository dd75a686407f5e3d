// Loading a plug-in and looking up its entry points by name.
#include "hostplugin/plugin.h"

#include "platform/win32.h"

namespace hostplugin {
namespace {

// Loads a plug-in library and fills a table of its entry points by name. load drops any former
// library first, unload frees the module and clears the table, and the destructor calls unload.
// Each look-up casts the address to the type of the member it fills, without checking the real
// signature.
template <typename Fn>
void look_up(HMODULE module, const char* name, Fn& out) {
  // Through a plain function pointer type, which converts to any other.
  out = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

LoadedPlugin::~LoadedPlugin() { unload(); }

bool LoadedPlugin::load(const std::string& path, std::string& error) {
  unload();
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) {
    error = "cannot load the plug-in " + path + ": " + platform::last_load_error();
    return false;
  }
  module_ = module;
  // GetProcAddress answers null for a name that is not exported, so callers must test a member
  // before calling it.
  look_up(module, "Eng1", entries_.eng1);
  look_up(module, "Eng2", entries_.eng2);
  look_up(module, "Eng3", entries_.eng3);
  look_up(module, "Eng4", entries_.eng4);
  look_up(module, "Eng5", entries_.eng5);
  look_up(module, "Eng6", entries_.eng6);
  look_up(module, "Eng7", entries_.eng7);
  look_up(module, "Eng8", entries_.eng8);
  look_up(module, "Eng9", entries_.eng9);
  look_up(module, "Eng10", entries_.eng10);
  look_up(module, "Eng11", entries_.eng11);
  look_up(module, "Eng12", entries_.eng12);
  look_up(module, "Eng13", entries_.eng13);
  look_up(module, "Eng14", entries_.eng14);
  return true;
}

void LoadedPlugin::unload() {
  // Function pointers copied out earlier must not be called after this.
  if (module_) FreeLibrary(static_cast<HMODULE>(module_));
  module_ = nullptr;
  entries_ = PluginEntries{};
}

void* LoadedPlugin::symbol(const char* name) const {
  return module_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name)) : nullptr;
}

}  // namespace hostplugin
