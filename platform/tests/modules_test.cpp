// Module loading: Windows file-name rules, lookup by loaded file name, module
// paths, fresh statics after an unload and modules that keep to themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/win32.h"

namespace fs = std::filesystem;

// The test program's own function of the libraries' internal name; it is
// exported, so a library that bound by name would find this one first.
extern "C" __attribute__((visibility("default"))) int plat_internal_tag() { return 'X'; }

namespace {

using IntFn = int (*)();

// A temporary folder with the counter libraries copied under odd names.
class Modules : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // Links in the temporary path are resolved first, because tests compare paths built from root_
    // with the path a module reports for itself.
    fs::path base = fs::canonical(fs::temp_directory_path());
    do {
      root_ = base / ("Plat Modules " + std::to_string(random()));
    } while (!fs::create_directory(root_));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Copies a counter library to a path relative to the folder; answers the
  // full path.
  std::string place(const char* library, const std::string& relative) {
    // copy_file throws when the target exists, so a test can place only one library at each
    // relative path.
    fs::path target = root_ / relative;
    fs::create_directories(target.parent_path());
    fs::copy_file(library, target);
    return target.string();
  }

  // A missing export gives -1000, which differs from every value the tests expect, so it shows up
  // as a failed comparison instead of a call through null.
  static int call(HMODULE module, const char* name) {
    auto fn = reinterpret_cast<IntFn>(GetProcAddress(module, name));
    return fn ? fn() : -1000;
  }

  // A null module asks for the main program's path. The string is built from the answered length,
  // so an answer of 0 gives an empty string.
  static std::string file_name_of(HMODULE module) {
    char buffer[1024];
    DWORD length = GetModuleFileNameA(module, buffer, sizeof buffer);
    return std::string(buffer, length);
  }

  // The same path with '\' separators and every letter's case flipped.
  static std::string windows_spelling(std::string path) {
    // Only ASCII letters and '/' change; digits, spaces and dots stay. "/tmp/Set 07" becomes
    // "\TMP\sET 07".
    for (char& c : path) {
      if (c == '/') c = '\\';
      else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return path;
  }

  fs::path root_;
};

TEST_F(Modules, LoadsThroughOtherCaseAndBackslashesAndReportsTheRealPath) {
  std::string real = place(PLAT_COUNTER_A, "My Engines/Tarvik Set 07/Counter A.eng");
  const std::string spellings[] = {
      real,
      windows_spelling(real),
      (root_ / "MY ENGINES/./tarvik set 07/../Tarvik SET 07\\counter a.ENG").string(),
  };
  for (const std::string& spelling : spellings) {
    HMODULE module = LoadLibraryA(spelling.c_str());
    ASSERT_NE(module, nullptr) << spelling << ": " << platform::last_load_error();
    EXPECT_EQ(file_name_of(module), real) << spelling;
    EXPECT_EQ(call(module, "PlatTestTag"), 'A');
    // Releasing the module in each round makes the next spelling go through a full load instead of
    // finding the module already there.
    EXPECT_TRUE(FreeLibrary(module));
  }
}

TEST_F(Modules, RelativePathsStartAtTheCurrentFolder) {
  std::string real = place(PLAT_COUNTER_A, "Sub Folder/Counter.eng");
  fs::path before = fs::current_path();
  fs::current_path(root_);
  HMODULE module = LoadLibraryA("sub folder\\COUNTER.ENG");
  // The folder is restored before the ASSERT, because a failed ASSERT leaves the function at once
  // and the process would stay in a folder that TearDown removes.
  fs::current_path(before);
  ASSERT_NE(module, nullptr) << platform::last_load_error();
  // The load was by relative path, yet the module must report its full path in the spelling on
  // disk.
  EXPECT_EQ(file_name_of(module), real);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Modules, ExactNameWinsOverOneThatDiffersInCase) {
  // Exactness counts for each part of the path by itself: "pick/counter.eng" misses the folder's
  // case but matches the file name exactly, so it must give 'A'. "Counter.ENG" matches neither
  // file exactly and falls to "COUNTER.eng", since 'C' sorts before 'c'.
  place(PLAT_COUNTER_A, "Pick/counter.eng");
  place(PLAT_COUNTER_B, "Pick/COUNTER.eng");
  struct Case {
    const char* path;
    int tag;
  };
  // With no exact match, the first name in byte order is taken.
  const Case cases[] = {{"pick/counter.eng", 'A'}, {"PICK/COUNTER.eng", 'B'}, {"Pick/Counter.ENG", 'B'}};
  for (const Case& c : cases) {
    HMODULE module = LoadLibraryA((root_ / c.path).string().c_str());
    ASSERT_NE(module, nullptr) << c.path;
    EXPECT_EQ(call(module, "PlatTestTag"), c.tag) << c.path;
    EXPECT_TRUE(FreeLibrary(module));
  }
}

TEST_F(Modules, MissingOrBrokenFilesFailCleanly) {
  // The last path below reaches this file through another case, so that load has to fail on the
  // content and not on the lookup.
  std::ofstream(root_ / "Not A Library.eng") << "plain text";
  const std::string paths[] = {(root_ / "absent.eng").string(), (root_ / "No Folder/x.eng").string(),
                               (root_ / "not a library.ENG").string()};
  for (const std::string& path : paths) {
    EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr) << path;
    // The text of the last error must be filled in for each kind of failure, as callers have only
    // a null handle otherwise.
    EXPECT_STRNE(platform::last_load_error(), "") << path;
  }
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(LoadLibraryA(""), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(Modules, ModuleHandleGoesByTheFileNameAsLoaded) {
  // A copy under another name keeps the name it was built under inside it;
  // only the file name counts.
  std::string renamed = place(PLAT_COUNTER_A, "Renamed/Other Engine.eng");
  HMODULE module = LoadLibraryA(renamed.c_str());
  ASSERT_NE(module, nullptr) << platform::last_load_error();
  EXPECT_EQ(GetModuleHandleA("PlatCounterA.eng"), nullptr);
  // A bare name is compared with the file name of the loaded module, without regard to case.
  EXPECT_EQ(GetModuleHandleA("other engine.ENG"), module);
  EXPECT_EQ(GetModuleHandleA(windows_spelling(renamed).c_str()), module);
  // With a folder given, the whole path counts: the same file name in another folder does not
  // match.
  EXPECT_EQ(GetModuleHandleA((root_ / "Elsewhere/Other Engine.eng").string().c_str()), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  // The only reference is gone, so the name must no longer be found.
  EXPECT_EQ(GetModuleHandleA("Other Engine.eng"), nullptr);
}

TEST_F(Modules, MainProgramHasAHandleAndItsPath) {
  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  // The program is reached in two ways, by null and by its own handle, and both must report the
  // same path.
  std::string path = file_name_of(nullptr);
  EXPECT_EQ(fs::path(path).filename(), "platform_tests");
  EXPECT_EQ(file_name_of(program), path);
  EXPECT_EQ(GetModuleHandleA("PLATFORM_TESTS"), program);
  // The lookup works because plat_internal_tag has default visibility and the program exports it;
  // the addresses must agree.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(program, "plat_internal_tag")),
            reinterpret_cast<void*>(&plat_internal_tag));
}

TEST_F(Modules, ModuleFileNameIsCutToTheBuffer) {
  std::string real = place(PLAT_COUNTER_A, "Cut/Counter.eng");
  HMODULE module = LoadLibraryA(real.c_str());
  ASSERT_NE(module, nullptr);
  const DWORD length = static_cast<DWORD>(real.size());
  struct Case {
    DWORD size;
    DWORD answer;
    std::string text;
  };
  // A path of 30 characters needs 31 bytes with its terminator. Size 31 gives the whole path and
  // answers 30; size 30 leaves room for 29 characters and also answers 30, so an answer equal to
  // the size means the path was cut. Size 1 holds just the terminator.
  const Case cases[] = {{length + 10, length, real},
                        {length + 1, length, real},
                        {length, length, real.substr(0, length - 1)},
                        {1, 1, ""}};
  for (const Case& c : cases) {
    // Four extra bytes of '#' follow the size that is passed on. The first of them must survive,
    // which shows that nothing is written past the end.
    std::string buffer(c.size + 4, '#');
    EXPECT_EQ(GetModuleFileNameA(module, buffer.data(), c.size), c.answer) << c.size;
    EXPECT_EQ(std::string(buffer.c_str()), c.text) << c.size;
    EXPECT_EQ(buffer[c.size], '#') << c.size;
  }
  // With size 0 not even a terminator fits, so the byte must stay as it is and the answer is 0.
  char untouched = '#';
  EXPECT_EQ(GetModuleFileNameA(module, &untouched, 0), 0u);
  EXPECT_EQ(untouched, '#');
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Modules, UnloadAndReloadGivesFreshStatics) {
  std::string path = place(PLAT_COUNTER_A, "Reload/Counter A.eng");
  HMODULE module = LoadLibraryA(path.c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(call(module, "PlatTestBump"), 1);
  EXPECT_EQ(call(module, "PlatTestBump"), 2);
  // Each load takes a reference, also through a bare name in another case.
  EXPECT_EQ(LoadLibraryA("COUNTER a.eng"), module);
  // Two references were taken, so this release leaves the module loaded and the counter goes on
  // from 2 to 3 in the next call.
  EXPECT_TRUE(FreeLibrary(module));
  // Neither a thread of the module's nor a failed load inside it pins it.
  EXPECT_EQ(call(module, "PlatTestBumpInThread"), 3);
  // The library answers 1 when its inner load gave null and left an error text.
  EXPECT_EQ(call(module, "PlatTestLoadMissing"), 1);
  // This drops the last reference; the handle lookup that follows shows whether the module is
  // really gone.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleA("Counter A.eng"), nullptr);

  module = LoadLibraryA(path.c_str());
  ASSERT_NE(module, nullptr);
  // A counter that had survived the unload would answer 4 here.
  EXPECT_EQ(call(module, "PlatTestBump"), 1);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Modules, LibrariesWithTheSameInternalNamesKeepToThemselves) {
  HMODULE a = LoadLibraryA(place(PLAT_COUNTER_A, "Two/First.eng").c_str());
  HMODULE b = LoadLibraryA(place(PLAT_COUNTER_B, "Two/Second.eng").c_str());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(call(a, "PlatTestTag"), 'A');
  EXPECT_EQ(call(b, "PlatTestTag"), 'B');
  EXPECT_EQ(plat_internal_tag(), 'X');
  // The calls are interleaved on purpose: a counts 1, 2, 3 while b counts 1, 2. With one shared
  // counter, b's first bump would answer 3.
  EXPECT_EQ(call(a, "PlatTestBump"), 1);
  EXPECT_EQ(call(a, "PlatTestBump"), 2);
  EXPECT_EQ(call(b, "PlatTestBump"), 1);
  EXPECT_EQ(call(b, "PlatTestBumpInThread"), 2);
  EXPECT_EQ(call(a, "PlatTestBump"), 3);
  // Only a module's own exports: not its internal names, not its libraries'.
  EXPECT_EQ(GetProcAddress(a, "plat_internal_tag"), nullptr);
  // A plain symbol lookup on a library also searches the libraries it depends on, where malloc
  // would be found; GetProcAddress must not pass such a name on.
  EXPECT_EQ(GetProcAddress(a, "malloc"), nullptr);
  // Windows callers ask for an export by ordinal with a small number in place of the name pointer.
  // It must answer null and must not be read as a string.
  EXPECT_EQ(GetProcAddress(a, reinterpret_cast<LPCSTR>(1)), nullptr);
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_TRUE(FreeLibrary(b));
}

// Files named as a Windows program names them: another case, backslashes;
// a missing file is created under its own name in the folder so found.
TEST_F(Modules, FilesOpenThroughOtherCaseAndAreCreatedInTheFolderFound) {
  fs::create_directories(root_ / "Engine Folder");
  { std::ofstream(root_ / "Engine Folder" / "Learn.DAT") << "kept"; }
  // Every part of the path is now in flipped case, "eNGINE fOLDER" included, so the folder itself
  // has to be searched for.
  const std::string folder = windows_spelling((root_ / "Engine Folder").string());
  std::FILE* existing = platform::open_file((folder + "\\learn.dat").c_str(), "rb");
  ASSERT_NE(existing, nullptr);
  // Four characters are read into five zeroed bytes, so the text is terminated for the string
  // comparison.
  char text[5] = {};
  EXPECT_EQ(std::fread(text, 1, 4, existing), 4u);
  EXPECT_STREQ(text, "kept");
  std::fclose(existing);
  EXPECT_TRUE(platform::file_exists((folder + "\\LEARN.dat").c_str()));

  // The file must be absent first, so that finding it later proves the open created it.
  EXPECT_FALSE(platform::file_exists((folder + "\\new.lrn").c_str()));
  std::FILE* created = platform::open_file((folder + "\\new.lrn").c_str(), "w+b");
  ASSERT_NE(created, nullptr);
  std::fclose(created);
  // This looks under the folder's true name; a second folder made in the flipped spelling would
  // not satisfy it.
  EXPECT_TRUE(fs::exists(root_ / "Engine Folder" / "new.lrn"));
  // Creating covers the file alone: a missing folder on the way makes the open fail.
  EXPECT_EQ(platform::open_file((folder + "\\missing\\x.lrn").c_str(), "w+b"), nullptr);
  EXPECT_EQ(platform::open_file(nullptr, "rb"), nullptr);
  EXPECT_FALSE(platform::file_exists(""));
}

}  // namespace

namespace {

// A file that cannot be opened reads as an empty string, so a log that was never written fails the
// comparison.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// It takes over the temporary folder and the helpers of Modules, under a suite name of its own.
class EntryRoutines : public Modules {};

TEST_F(EntryRoutines, RunOnceWhenTheModuleComesInAndOnceWhenItGoes) {
  std::string path = place(PLAT_ENTRY, "Entry/Plat Entry.eng");
  // The library appends ".log" to the path it was loaded from, which is the path place() answers.
  const std::string log = path + ".log";
  HMODULE module = LoadLibraryA(path.c_str());
  ASSERT_NE(module, nullptr) << platform::last_load_error();
  EXPECT_EQ(read_file(log), "attach\n");
  // The second load finds the module by its flipped path and takes a reference; the attach count
  // must stay at 1.
  EXPECT_EQ(LoadLibraryA(windows_spelling(path).c_str()), module);
  EXPECT_EQ(call(module, "PlatEntryAttaches"), 1);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(read_file(log), "attach\n") << "a module still referenced is not told it goes";
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(read_file(log), "attach\ndetach\n");
  EXPECT_EQ(GetModuleHandleA("Plat Entry.eng"), nullptr);
}

TEST_F(EntryRoutines, ARefusedAttachFailsTheLoad) {
  // The file name decides the outcome: the library's entry routine answers FALSE to an attach when
  // its path contains "refuse".
  std::string path = place(PLAT_ENTRY, "Entry/refuse.eng");
  EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr);
  EXPECT_NE(std::string(platform::last_load_error()).find("entry routine refused"), std::string::npos)
      << platform::last_load_error();
  // Windows tells a module whose attach failed that it goes.
  EXPECT_EQ(read_file(path + ".log"), "attach\ndetach\n");
  EXPECT_EQ(GetModuleHandleA("refuse.eng"), nullptr);
}

TEST_F(EntryRoutines, AreToldWhenTheProcessEnds) {
  std::string path = place(PLAT_ENTRY, "Entry/At Exit.eng");
  // A forked child, so that it writes beside this test's copy.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The child never frees the module, so the second log line can come only from the end of the
  // process. std::exit does not unwind the test, so the child skips TearDown and the log stays for
  // the parent to read.
  EXPECT_EXIT(
      {
        LoadLibraryA(path.c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(path + ".log"), "attach\ndetach at exit\n");
}

TEST_F(EntryRoutines, DecoratedStdcallNamesFindThePlainExport) {
  HMODULE module = LoadLibraryA(place(PLAT_ENTRY, "Names/Entry.eng").c_str());
  ASSERT_NE(module, nullptr);
  using DoubleFn = int(WINAPI*)(int);
  // A decorated name is an underscore, the plain name, '@' and the bytes of the arguments, here 4
  // for one int. The library exports just "PlatEntryDouble", so the lookup has to strip the rest.
  auto decorated = reinterpret_cast<DoubleFn>(GetProcAddress(module, "_PlatEntryDouble@4"));
  ASSERT_NE(decorated, nullptr);
  EXPECT_EQ(decorated(21), 42);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "PlatEntryDouble")), reinterpret_cast<void*>(decorated));
  // Each of these breaks one part of the pattern: no digits, a character after the digits, no
  // leading underscore, and no name between the underscore and the '@'.
  for (const char* wrong : {"_PlatEntryDouble@", "_PlatEntryDouble@4x", "PlatEntryDouble@4", "_@4"})
    EXPECT_EQ(GetProcAddress(module, wrong), nullptr) << wrong;
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
