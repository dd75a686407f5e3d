// The learn file: created when missing, refused when short or corrupt,
// never emptied while open, full image round trips, the drop of the oldest
// records, loading into the main table, and folders that do not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "tarvik/engine/learn.h"

namespace fs = std::filesystem;

namespace tarvik::test {
namespace {

// Checks the learn file through real files on disk: each test gets its own new directory, opens a
// LearnFile there and compares the engine's answers with the raw bytes. The helpers write a file
// and read it back without the engine's code, so a test can plant a damaged image or see what an
// open left behind. Storing, counting and loading need a successful open first, and the reopen
// test closes one LearnFile before a second opens the same folder. The last test works on path
// building alone.
class Learn : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    fs::path base = fs::canonical(fs::temp_directory_path());
    // create_directory answers false for a directory that already exists, so another number is
    // drawn and leftovers of an earlier run are never reused.
    do {
      dir_ = base / ("Tarvik Learn " + std::to_string(random()));
    } while (!fs::create_directory(dir_));
  }
  void TearDown() override {
    // With an error_code the removal reports failure instead of throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The folder as the plug-in hands it over: lower case, ending with a separator.
  std::string folder() const {
    std::string f = dir_.string() + "/";
    // dir_ has capitals, so on a case-sensitive file system this spelling differs from the real
    // one; bytes() reads through dir_ and sees the engine's file only if the open reached that
    // same directory. The cast matters because tolower is undefined for negative char values.
    for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return f;
  }
  fs::path file() const { return dir_ / LearnFileName; }
  std::vector<char> bytes() const {
    // A missing file also gives an empty vector, so an empty result does not prove that the file
    // exists.
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::vector<char>& data) const {
    // Opening for output truncates, so a short case leaves no tail of the longer one before it.
    std::ofstream out(file(), std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  // The header is the magic at byte 0 and the record count at byte 4, both in the machine's byte
  // order; everything after byte 8 stays zero.
  static std::vector<char> image(std::uint32_t magic, std::int32_t count) {
    std::vector<char> data(LearnFileSize, 0);
    std::memcpy(data.data(), &magic, 4);
    std::memcpy(data.data() + 4, &count, 4);
    return data;
  }
  fs::path dir_;
};

TEST_F(Learn, AMissingFileIsCreatedWithAFreshImage) {
  LearnFile learn;
  ASSERT_EQ(tarvik_learn_open(learn, folder().c_str()), LearnOpen::Opened);
  EXPECT_EQ(bytes(), image(LearnMagic, 0));
  EXPECT_EQ(tarvik_learn_close(learn), 1);
}

TEST_F(Learn, AnEmptyFileIsTreatedAsMissing) {
  write({});
  LearnFile learn;
  ASSERT_EQ(tarvik_learn_open(learn, folder().c_str()), LearnOpen::Opened);
  EXPECT_EQ(bytes().size(), static_cast<std::size_t>(LearnFileSize));
  tarvik_learn_close(learn);
}

TEST_F(Learn, ShortOrCorruptFilesAreRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    std::vector<char> data;
    LearnOpen result;
  };
  // The two count cases carry the right magic, so only the count can get them refused.
  const Case cases[] = {
      {"100 bytes", std::vector<char>(100, 1), LearnOpen::TooShort},
      {"one byte short", std::vector<char>(LearnFileSize - 1, 0), LearnOpen::TooShort},
      {"wrong magic", image(0x12345678, 0), LearnOpen::BadMagic},
      {"count above 4096", image(LearnMagic, 5000), LearnOpen::BadCount},
      {"negative count", image(LearnMagic, -1), LearnOpen::BadCount},
  };
  for (const Case& c : cases) {
    write(c.data);
    LearnFile learn;
    EXPECT_EQ(tarvik_learn_open(learn, folder().c_str()), c.result) << c.name;
    EXPECT_EQ(learn.file, nullptr) << c.name;
    EXPECT_EQ(tarvik_learn_store(learn, 1, 2, 8, 0, 3), 0) << c.name;
    EXPECT_EQ(tarvik_learn_close(learn), 0) << c.name;
    EXPECT_EQ(bytes(), c.data) << c.name;
  }
}

TEST_F(Learn, StoredRecordsReachTheFileAndSurviveAReopen) {
  LearnFile learn;
  ASSERT_EQ(tarvik_learn_open(learn, folder().c_str()), LearnOpen::Opened);
  ASSERT_EQ(tarvik_learn_store(learn, 0x1122334455667788ULL, 0x3414, 9, 1, -35), 1);
  // Written at once, and the file is never empty while the engine runs.
  LearnFile other;
  const std::vector<char> on_disk = bytes();
  ASSERT_EQ(on_disk.size(), static_cast<std::size_t>(LearnFileSize));
  tarvik_learn_close(learn);
  ASSERT_EQ(tarvik_learn_open(other, folder().c_str()), LearnOpen::Opened);
  ASSERT_EQ(tarvik_learn_count(other), 1);
  // The 64-bit key is stored in halves: 0x1122334455667788 gives check 0x11223344 from the top and
  // index 0x55667788 from the bottom.
  const LearnRecord r = tarvik_learn_record(other, 0);
  EXPECT_EQ(r.check, 0x11223344u);
  EXPECT_EQ(r.index, 0x55667788u);
  EXPECT_EQ(r.move, 0x3414);
  EXPECT_EQ(r.score, -35);
  EXPECT_EQ(r.side, 1);
  EXPECT_EQ(r.depth, 9);
  EXPECT_EQ(tarvik_learn_close(other), 1);
}

TEST_F(Learn, TheFullImageDropsItsOldest64) {
  LearnFile learn;
  ASSERT_EQ(tarvik_learn_open(learn, folder().c_str()), LearnOpen::Opened);
  // Small keys have a zero upper half, so a record's index equals i and shows which records
  // survived.
  for (int i = 0; i < LearnRecords; ++i) tarvik_learn_store(learn, static_cast<std::uint64_t>(i), 0, 7, 0, i);
  ASSERT_EQ(tarvik_learn_count(learn), 4096);
  tarvik_learn_store(learn, 99999, 0, 7, 0, 0);
  // Storing into 4096 records first drops 64, leaving 4032; the new one makes 4033 and sits at
  // position 4032, while key 64 moves to the front.
  EXPECT_EQ(tarvik_learn_count(learn), 4033);
  EXPECT_EQ(tarvik_learn_record(learn, 0).index, 64u);
  EXPECT_EQ(tarvik_learn_record(learn, 4032).index, 99999u);
  tarvik_learn_close(learn);
}

TEST_F(Learn, LoadingPutsRecordsIntoTheMainTableTheLaterWinning) {
  LearnFile learn;
  ASSERT_EQ(tarvik_learn_open(learn, folder().c_str()), LearnOpen::Opened);
  HashTables t;
  ASSERT_TRUE(tarvik_alloc_hash(t, 1));
  const std::uint32_t n = t.sizes.main_entries;
  tarvik_learn_store(learn, (0xaaULL << 32) | 5, 0x1111, 8, 0, 40);
  // The slot is the index modulo the table size: with 57 entries, 5 + 57 = 62 falls back on slot
  // 5, so this record competes with the one before it.
  tarvik_learn_store(learn, (0xbbULL << 32) | (5 + n), 0x2222, 9, 1, -40);
  ASSERT_EQ(tarvik_learn_load(learn, t), 1);
  const MainEntry& e = t.main[5];
  // Packed fields are read by value.
  EXPECT_EQ(+e.check, 0xbbu);
  EXPECT_EQ(+e.move, 0x2222);
  EXPECT_EQ(+e.depth, 9);
  EXPECT_EQ(+e.score, -40);
  EXPECT_EQ(+e.flags, HashLearned);  // Black's results carry no move and no bound
  tarvik_learn_store(learn, (0xccULL << 32) | 6, 0x3333, 8, 0, 10);
  tarvik_learn_load(learn, t);
  EXPECT_EQ(+t.main[6].flags, HashHasMove | HashLearned);
  tarvik_free_hash(t);
  tarvik_learn_close(learn);
}

TEST_F(Learn, AFolderThatDoesNotFitTheNameIsRefused) {
  char out[LearnPathSize];
  // One byte goes to the terminator and 13 to the separator and file name, so this is the longest
  // folder without a closing separator that fits.
  const std::string fits(LearnPathSize - 1 - 13, 'a');  // "\vxtarvik.lrn" is 13
  EXPECT_TRUE(tarvik_learn_path(fits.c_str(), out, sizeof out));
  const std::string longer = fits + "a";
  EXPECT_FALSE(tarvik_learn_path(longer.c_str(), out, sizeof out));
  LearnFile learn;
  EXPECT_EQ(tarvik_learn_open(learn, std::string(510, 'x').c_str()), LearnOpen::NameTooLong);
  EXPECT_TRUE(tarvik_learn_path("c:\\engines\\", out, sizeof out));
  EXPECT_STREQ(out, "c:\\engines\\vxtarvik.lrn");
  EXPECT_TRUE(tarvik_learn_path("c:\\engines", out, sizeof out));
  EXPECT_STREQ(out, "c:\\engines\\vxtarvik.lrn");
}

}  // namespace
}  // namespace tarvik::test
