// File opening under the Windows file-name rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/win32.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a folder of its own, removed afterwards. Its name has a space and mixed case.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    fs::path base = fs::canonical(fs::temp_directory_path());
    // create_directory answers false when the folder already exists, so a number in use leads to
    // another draw; other errors throw.
    do {
      root_ = base / ("Plat Files " + std::to_string(random()));
    } while (!fs::create_directory(root_));
  }
  void TearDown() override {
    // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a test opens it.
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  // The text of the file that open_file finds, or "(none)".
  static std::string read(const std::string& path) {
    std::FILE* file = platform::open_file(path.c_str(), "rb");
    if (!file) return "(none)";
    // At most 63 bytes are read, so a longer text would come back cut.
    char buffer[64] = {};
    std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    return std::string(buffer, n);
  }
  fs::path root_;
};

TEST_F(Files, OpensThroughOtherCaseBackslashesAndRelativePaths) {
  write("Tables/Disc 1/QR_Q.G", "qrq");
  const std::string root = root_.string();
  EXPECT_EQ(read(root + "/Tables/Disc 1/QR_Q.G"), "qrq");
  EXPECT_EQ(read(root + "\\TABLES\\disc 1\\qr_q.g"), "qrq");
  // No folder named "other" is created, so this path resolves only if ".." cancels the name before
  // it is looked up.
  EXPECT_EQ(read(root + "/tables/./other/../DISC 1/QR_q.G"), "qrq");
  fs::path before = fs::current_path();
  // The current folder belongs to the whole process, so it is put back right after the read,
  // before TearDown removes root_.
  fs::current_path(root_);
  std::string relative = read("tables\\Disc 1\\QR_Q.G");
  fs::current_path(before);
  EXPECT_EQ(relative, "qrq");
}

TEST_F(Files, ADriveLetterIsAFolderOfTheCurrentOne) {
  // "D:" is an ordinary folder name here: with root_ current, "d:\Tables\qq_q.g" has to end at
  // D:/tables/QQ_Q.G.
  write("D:/tables/QQ_Q.G", "qqq");
  fs::path before = fs::current_path();
  fs::current_path(root_);
  std::string found = read("d:\\Tables\\qq_q.g");
  fs::current_path(before);
  EXPECT_EQ(found, "qqq");
}

TEST_F(Files, ExactNameWinsAndMissingFilesAnswerNull) {
  // Both files can exist only where the file system tells case apart. "AB.G" sorts first because
  // 'A' is 0x41 and 'a' is 0x61.
  write("t/ab.G", "lower");
  write("t/AB.G", "upper");
  const std::string root = root_.string();
  EXPECT_EQ(read(root + "/t/ab.G"), "lower");
  EXPECT_EQ(read(root + "/t/AB.G"), "upper");
  EXPECT_EQ(read(root + "/t/Ab.G"), "upper");  // the first in byte order
  EXPECT_EQ(read(root + "/t/absent.G"), "(none)");
  EXPECT_EQ(read(root + "/no folder/ab.G"), "(none)");
  // A null path, an empty path and a null mode must each answer null.
  EXPECT_EQ(platform::open_file(nullptr, "rb"), nullptr);
  EXPECT_EQ(platform::open_file("", "rb"), nullptr);
  EXPECT_EQ(platform::open_file((root + "/t/ab.G").c_str(), nullptr), nullptr);
}

}  // namespace
