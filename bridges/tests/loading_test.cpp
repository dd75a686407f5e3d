// Loading a bridge: its folder from its own path, both thunk tables
// connected to the library beside it, and a clean failure to load when the
// library, a table half or the plug-in's own name is not as it must be.
#include <gtest/gtest.h>

#include <string>

#include "bridge_folder.h"
#include "oldengine/paths.h"

namespace bridgetest {
namespace {

using oldengine::SiblingPaths;

struct PathCase {
  const char* path;
  const char* own;
  const char* other;
  bool ok;
};

TEST(SiblingPaths, TakeTheFolderOfTheOwnFileInLowerCase) {
  const PathCase cases[] = {
      {"C:\\Host\\Engines\\PENDREL4.ENG", "c:\\host\\engines\\pendrel4.eng", "c:\\host\\engines\\quorlink.dll", true},
      {"/opt/Host Engines/Pendrel4.eng", "/opt/host engines/pendrel4.eng", "/opt/host engines/quorlink.dll", true},
      {"pendrel4.eng", "pendrel4.eng", "quorlink.dll", true},
      // The own name elsewhere in the path is not the plug-in's file name.
      {"C:\\pendrel4.eng\\other.eng", "", "", false},
      {"C:\\pendrel4.eng.bak\\pendrel4.eng", "c:\\pendrel4.eng.bak\\pendrel4.eng",
       "c:\\pendrel4.eng.bak\\quorlink.dll", true},
      {"C:\\Engines\\xpendrel4.eng", "", "", false},
      {"", "", "", false},
  };
  for (const PathCase& c : cases) {
    SiblingPaths paths;
    const DWORD answer = static_cast<DWORD>(std::string(c.path).size());
    EXPECT_EQ(oldengine::sibling_paths_from(c.path, answer, "pendrel4.eng", "quorlink.dll", paths), c.ok) << c.path;
    EXPECT_EQ(std::string(paths.own), c.own) << c.path;
    EXPECT_EQ(std::string(paths.other), c.other) << c.path;
  }
}

TEST(SiblingPaths, RefuseAPathThatWasCut) {
  const std::string longest = "C:\\" + std::string(oldengine::MaxOwnPath - 16, 'x') + "\\pendrel4.eng";
  ASSERT_EQ(longest.size(), oldengine::MaxOwnPath);
  SiblingPaths paths;
  EXPECT_TRUE(oldengine::sibling_paths_from(longest.c_str(), static_cast<DWORD>(longest.size()), "pendrel4.eng",
                                            "quorlink.dll", paths));
  // GetModuleFileNameA answers the buffer size for a path that did not fit.
  const std::string cut = longest.substr(0, oldengine::MaxOwnPath);
  EXPECT_FALSE(oldengine::sibling_paths_from(cut.c_str(), oldengine::MaxOwnPath + 1, "pendrel4.eng", "quorlink.dll",
                                             paths));
  EXPECT_STREQ(paths.own, "");
  // A path that ends early is no path of this length either.
  EXPECT_FALSE(oldengine::sibling_paths_from("C:\\pendrel4.eng", 40, "pendrel4.eng", "quorlink.dll", paths));
  EXPECT_FALSE(oldengine::sibling_paths_from(longest.c_str(), 0, "pendrel4.eng", "quorlink.dll", paths));
}

class Loading : public ::testing::TestWithParam<const Variant*> {};

TEST_P(Loading, ConnectsBothTablesToTheLibraryBeside) {
  BridgeFolder folder(*GetParam());
  std::string error;
  ASSERT_TRUE(folder.load(error)) << error;
  EXPECT_EQ(folder.control().call_count.load(), 0) << "loading calls no old entry point";
  // The library can call up and the bridge down.
  EXPECT_EQ(folder.entries().eng5(), 0);
  EXPECT_EQ(folder.entries().eng8(), 1234);
  folder.unload();
  EXPECT_EQ(GetModuleHandleA(folder.library_path().c_str()), nullptr) << "unloading the plug-in lets its library go";
  // And a second load connects afresh.
  ASSERT_TRUE(folder.load(error)) << error;
  EXPECT_EQ(folder.entries().eng8(), 1234);
}

struct Failure {
  const char* what;
  const char* library;  // null: none
  bool renamed;
};

TEST_P(Loading, FailsToLoadWithoutWhatItNeeds) {
  const Failure failures[] = {
      {"no library beside it", nullptr, false},
      {"a library without the upward half", SCRIPT_NO_UP_HALF, false},
      {"a library without the downward half", SCRIPT_NO_DOWN_HALF, false},
      {"a library whose entry point refuses", SCRIPT_ENTRY_REFUSES, false},
      {"under another file name", SCRIPT_LIBRARY, true},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    BridgeFolder folder(*GetParam(), f.library, f.renamed ? "Pendrel 5.eng" : "");
    std::string error;
    EXPECT_FALSE(folder.plugin().load(folder.bridge_path(), error));
    EXPECT_NE(error.find("entry routine refused"), std::string::npos) << error;
    EXPECT_EQ(GetModuleHandleA(folder.bridge_path().c_str()), nullptr);
    EXPECT_EQ(GetModuleHandleA(folder.library_path().c_str()), nullptr) << "the library stays loaded";
  }
}

#if !defined(_WIN32)
// A folder deep enough that the plug-in's path passes 510 characters: the
// path cannot be had whole, and the plug-in refuses to load rather than look
// for its library somewhere else.
TEST_P(Loading, FailsToLoadFromAPathLongerThan510Characters) {
  namespace fs = std::filesystem;
  const Variant& v = *GetParam();
  BridgeFolder base(v, nullptr);
  for (std::size_t extra : {0u, 1u}) {
    const std::size_t target = oldengine::MaxOwnPath + extra;
    fs::path folder = base.folder();
    std::size_t length = folder.string().size() + 1 + std::string(v.own_file).size();
    while (target - length > 60) {
      folder /= std::string(50, 'd');
      length += 51;
    }
    folder /= std::string(target - length - 1, 'e');
    fs::create_directories(folder);
    fs::copy_file(v.built, folder / v.own_file);
    fs::copy_file(SCRIPT_LIBRARY, folder / v.library_file);
    const std::string path = (folder / v.own_file).string();
    ASSERT_EQ(path.size(), oldengine::MaxOwnPath + extra);
    hostplugin::LoadedPlugin plugin;
    std::string error;
    EXPECT_EQ(plugin.load(path, error), extra == 0) << path.size() << " characters: " << error;
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(Bridges, Loading, ::testing::ValuesIn(kVariants), variant_name);

}  // namespace
}  // namespace bridgetest
