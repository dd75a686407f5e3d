// Bridge folders for the bridge tests.
#include <gtest/gtest.h>

#include "bridge_folder.h"

#include <random>

namespace fs = std::filesystem;

namespace bridgetest {
namespace {

template <typename Fn>
Fn export_of(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

const Variant kPendrel4{"Pendrel4", PENDREL4_FILE, "pendrel4.eng", "quorlink.dll", "Pendrel 4.0",
                        0x2040, false, false};
const Variant kCorvan26{"Corvan26", CORVAN26_FILE, "corvan26.eng", "corvan26.old", "Corvan 2.6",
                        0x2040, false, false};
const Variant kBelvane2{"Belvane2", BELVANE2_FILE, "belvane2.eng", "belvane2.old", "Belvane 2.0",
                        0x1000, true, true};
const Variant* const kVariants[3] = {&kPendrel4, &kCorvan26, &kBelvane2};

std::string variant_name(const ::testing::TestParamInfo<const Variant*>& info) { return info.param->name; }

BridgeFolder::BridgeFolder(const Variant& variant, const char* library, const std::string& bridge_name)
    : variant_(variant), bridge_name_(bridge_name.empty() ? variant.own_file : bridge_name) {
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  do {
    root_ = base / ("Bridge Test " + std::to_string(random()));
  } while (!fs::create_directory(root_));
  // Capitals in the folder: the bridge works with its path in lower case.
  folder_ = root_ / "Host Engines";
  fs::create_directories(folder_);
  fs::copy_file(variant.built, folder_ / bridge_name_);
  if (library) fs::copy_file(library, folder_ / variant.library_file);
}

BridgeFolder::~BridgeFolder() {
  unload();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string BridgeFolder::bridge_path() const { return (folder_ / bridge_name_).string(); }
std::string BridgeFolder::library_path() const { return (folder_ / variant_.library_file).string(); }

bool BridgeFolder::load(std::string& error) {
  if (!plugin_.load(bridge_path(), error)) return false;
  library_ = GetModuleHandleA(library_path().c_str());
  if (!library_) {
    error = "the plug-in loaded, but its library is not loaded";
    return false;
  }
  // A reference of our own, so that the library's statics are ours to read
  // until unload.
  library_ = LoadLibraryA(library_path().c_str());
  auto control = export_of<script::ControlFn>(library_, "ScriptControl");
  send_ = export_of<script::SendFn>(library_, "ScriptSend");
  yield_ = export_of<script::YieldFn>(library_, "ScriptYield");
  if (!control || !send_ || !yield_) {
    error = "the library beside the plug-in is not the scripted library";
    return false;
  }
  control_ = control();
  return true;
}

void BridgeFolder::unload() {
  plugin_.unload();
  if (library_) FreeLibrary(library_);
  library_ = nullptr;
  control_ = nullptr;
}

void ScriptedBridge::SetUp() {
  folder_ = std::make_unique<BridgeFolder>(variant());
  std::string error;
  ASSERT_TRUE(folder_->load(error)) << error;
}

std::vector<script::Call> ScriptedBridge::calls() {
  const int n = std::min(control().call_count.load(), script::MaxCalls);
  return std::vector<script::Call>(control().calls, control().calls + n);
}

int ScriptedBridge::count_calls(int entry) {
  int n = 0;
  for (const script::Call& c : calls()) n += c.entry == entry;
  return n;
}

}  // namespace bridgetest
