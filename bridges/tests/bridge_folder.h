// A bridge plug-in copied into a folder of its own with a library beside it
// (the scripted library or none), loaded as the host loads it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>
#include <string>

#include "fixture/script_control.h"
#include "hostplugin/plugin.h"
#include "platform/win32.h"

namespace bridgetest {

// What each bridge is, as its tests expect it.
struct Variant {
  const char* name;          // for test names
  const char* built;         // the built plug-in
  const char* own_file;      // its shipped file name
  const char* library_file;  // the library it loads from its folder
  const char* fallback_name;
  int capability_bits;
  bool caps_memory_figure;
  bool reports_hash_fill;
};

extern const Variant kPendrel4;
extern const Variant kCorvan26;
extern const Variant kBelvane2;
extern const Variant* const kVariants[3];

std::string variant_name(const ::testing::TestParamInfo<const Variant*>& info);

class BridgeFolder {
 public:
  // `library`: a built library to place under the variant's library name,
  // or null for none; `bridge_name`: the plug-in's file name there (its own
  // by default).
  explicit BridgeFolder(const Variant& variant, const char* library = SCRIPT_LIBRARY,
                        const std::string& bridge_name = "");
  ~BridgeFolder();
  BridgeFolder(const BridgeFolder&) = delete;
  BridgeFolder& operator=(const BridgeFolder&) = delete;

  // Loads the plug-in and, when it loads, finds the library it loaded.
  bool load(std::string& error);
  void unload();

  const hostplugin::PluginEntries& entries() const { return plugin_.entries(); }
  hostplugin::LoadedPlugin& plugin() { return plugin_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::string bridge_path() const;
  std::string library_path() const;

  // The scripted library's control and calls up (after load).
  script::Control& control() { return *control_; }
  int send() { return send_(); }
  void yield() { yield_(); }

 private:
  const Variant& variant_;
  std::filesystem::path root_;
  std::filesystem::path folder_;
  std::string bridge_name_;
  hostplugin::LoadedPlugin plugin_;
  HMODULE library_ = nullptr;
  script::Control* control_ = nullptr;
  script::SendFn send_ = nullptr;
  script::YieldFn yield_ = nullptr;
};

// A loaded bridge with the scripted library, for the tests that drive it.
class ScriptedBridge : public ::testing::TestWithParam<const Variant*> {
 protected:
  void SetUp() override;
  void TearDown() override { folder_.reset(); }

  const Variant& variant() const { return *GetParam(); }
  BridgeFolder& folder() { return *folder_; }
  script::Control& control() { return folder_->control(); }
  const hostplugin::PluginEntries& entries() const { return folder_->entries(); }
  // Runs `fn` as the library's search inside OLDENGINEANALYSE.
  template <typename Fn>
  void set_search(Fn& fn) {
    control().context = &fn;
    control().analyse = [](void* context, oldengine::OLDENGINEREQUEST* request) {
      (*static_cast<Fn*>(context))(*request);
    };
  }
  // The old entry points the library saw, in order.
  std::vector<script::Call> calls();
  int count_calls(int entry);

 private:
  std::unique_ptr<BridgeFolder> folder_;
};

}  // namespace bridgetest
