// tarvik07 on its own: without the module its callbacks come from, the
// system refuses to load it (a clean failure, no crash).
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/win32.h"

namespace {

TEST(LibraryLoad, FailsCleanlyWithoutItsCallbackModule) {
  // Alone in a folder, so the system finds no "Tarvik 07.eng" beside it.
  std::random_device random;
  const auto base = std::filesystem::canonical(std::filesystem::temp_directory_path());
  std::filesystem::path dir;
  do {
    dir = base / ("tarvik alone " + std::to_string(random()));
  } while (!std::filesystem::create_directory(dir));
  std::filesystem::copy_file(std::string(ENG_OUTPUT_DIR) + "/tarvik07.dll", dir / "tarvik07.dll");
  ASSERT_EQ(GetModuleHandleA("Tarvik 07.eng"), nullptr);
  EXPECT_EQ(LoadLibraryA((dir / "tarvik07.dll").string().c_str()), nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
