// The learn file across loads, corrupt and short learn files, and the log.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "helpers.h"
#include "lumbra/engine/search.h"

namespace lumbra_test {
namespace {

// Binary mode keeps each byte as stored, on Windows too. A file that cannot be opened gives an
// empty vector.
std::vector<unsigned char> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream closes on return, so the bytes are on disk before an
// engine opens the file.
void write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Text mode, unlike read_file: on Windows the line ends arrive as a single '\n', so one expected
// string serves each platform.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The counter is the first two bytes of the learn file, low byte first. Answers -1 for a missing
// file or one too short to hold it, a value no counter can have.
int run_counter(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  return bytes.size() >= 2 ? bytes[0] | bytes[1] << 8 : -1;
}

TEST(LearnFile, CreatedEmptyAndCountedAtExit) {
  ScratchFolder dir("fresh");
  auto e = make_engine(1024, dir.folder());
  EXPECT_TRUE(e->learn.read);
  const auto created = read_file(dir.file("Lumbra.Learn"));
  ASSERT_EQ(created.size(), static_cast<std::size_t>(lumbra::LearnFileBytes));
  // The file is created at full size with every byte zero, the run counter included; the run is
  // counted at exit, not at the start.
  EXPECT_EQ(std::count(created.begin(), created.end(), 0), lumbra::LearnFileBytes);
  EXPECT_EQ(lumbra::lumbra_exit(*e), 0);
  EXPECT_EQ(run_counter(dir.file("Lumbra.Learn")), 1);
  // A second exit writes nothing.
  EXPECT_EQ(lumbra::lumbra_exit(*e), 0);
  EXPECT_EQ(run_counter(dir.file("Lumbra.Learn")), 1);
}

TEST(LearnFile, RunCounterStopsAt60000) {
  ScratchFolder dir("runs");
  std::vector<unsigned char> image(lumbra::LearnFileBytes, 0);
  // 60000 is 0xEA60, so the bytes are 0x60 and then 0xEA. Two bytes could hold up to 65535, so the
  // stop is a rule of the engine and not an overflow.
  image[0] = 60000 & 0xff;
  image[1] = 60000 >> 8;
  write_file(dir.file("Lumbra.Learn"), image);
  auto e = make_engine(1024, dir.folder());
  lumbra::lumbra_exit(*e);
  EXPECT_EQ(run_counter(dir.file("Lumbra.Learn")), 60000);
}

TEST(LearnFile, CorruptAndShortFilesAreReadSafely) {
  ScratchFolder dir("corrupt");
  // A fixed seed gives the same random bytes in each run, so a failure can be repeated. The sizes
  // are an empty file, half a run counter, the counter alone, a file cut early and a full one.
  std::mt19937 rng(7);
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{100},
                           static_cast<std::size_t>(lumbra::LearnFileBytes)}) {
    std::vector<unsigned char> image(size);
    for (unsigned char& b : image) b = static_cast<unsigned char>(rng());
    write_file(dir.file("Lumbra.Learn"), image);
    auto e = make_engine(1024, dir.folder());
    ASSERT_TRUE(e->learn.read) << size;
    EXPECT_LE(e->learn.runs, lumbra::LearnMaxRuns);
    for (const auto& table : e->learn.table)
      for (const lumbra::LearnRecord& r : table) {
        // A zero key marks an empty slot, whose other fields are not checked. Random bytes would
        // rarely meet the rules below, so they hold only if loading drops or repairs bad records.
        if (r.key == 0) continue;
        ASSERT_TRUE(r.bound == 1 || r.bound == 2 || r.bound == 4);
        ASSERT_LT(lumbra::move_from(r.move), 64);
      }
    // A timed search that probes and stores the tables.
    Recorder rec(*e);
    lumbra::lumbra_set_start_position(*e);
    // The time setting is what puts the search into learning mode, as the check of the learning
    // flag confirms; the depth cap keeps it short.
    lumbra::lumbra_set_time(*e, 40, 600);
    e->depth_cap = 5;
    lumbra::lumbra_analyse(*e, 1, 0);
    EXPECT_TRUE(e->learning);
    EXPECT_NE(rec.last_line(), nullptr);
    lumbra::lumbra_exit(*e);
    // Whatever the size at the start, exit leaves a file of full length.
    EXPECT_EQ(read_file(dir.file("Lumbra.Learn")).size(), static_cast<std::size_t>(lumbra::LearnFileBytes)) << size;
  }
}

TEST(LearnFile, WhatWasLearnedIsUsedAfterAReload) {
  const char* position = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -";
  // A search one move earlier meets the learned position two plies down.
  const char* earlier = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -";
  // Returns the node count, which serves as a fingerprint: the same position, depth and tables
  // should give the same number.
  auto timed_search = [](lumbra::Engine& e, const char* fen, int depth) {
    set_fen(e, fen);
    lumbra::lumbra_set_time(e, 40, 600);
    e.depth_cap = depth;
    lumbra::lumbra_analyse(e, 1, 0);
    return e.nodes;
  };
  ScratchFolder fresh("unlearned");
  auto plain = make_engine(1024, fresh.folder());
  ASSERT_TRUE(set_fen(*plain, position));
  // The keys are read before timed_search replaces the position. They are looked up in other
  // engines later, so the test relies on every engine building the same keys.
  const std::uint32_t key_a = plain->pos.key_a;
  const std::uint32_t key_b = plain->pos.key_b;
  const std::uint32_t unlearned = timed_search(*plain, earlier, 5);

  ScratchFolder dir("learned");
  {
    // This engine exits and is destroyed within the block, so the next one can know the result
    // only from the file.
    auto e = make_engine(1024, dir.folder());
    timed_search(*e, position, 7);
    ASSERT_NE(lumbra::lumbra_learn_find(e->learn, lumbra::White, key_a, key_b, 4), nullptr)
        << "the root result is stored under the side to move";
    lumbra::lumbra_exit(*e);
  }
  auto e = make_engine(1024, dir.folder());
  const lumbra::LearnRecord* r = lumbra::lumbra_learn_find(e->learn, lumbra::White, key_a, key_b, 4);
  ASSERT_NE(r, nullptr) << "read back after the reload";
  EXPECT_GE(r->depth, 7);
  EXPECT_EQ(r->runs, 0);
  // Nf3 Nc6 leads from the earlier position to the learned one, well within five plies. An
  // unchanged node count would mean that the stored result was never used.
  EXPECT_NE(timed_search(*e, earlier, 5), unlearned) << "the learned result changes the search";
}

TEST(LogFile, MessagesAreLinesAndAReloadEmptiesIt) {
  ScratchFolder dir("log");
  {
    auto e = make_engine(1024, dir.folder());
    // From the initial position 12 to 40 is e2 to a6, and 1 to 2 is the knight on b1 onto its own
    // bishop.
    EXPECT_EQ(lumbra::lumbra_enter_move(*e, 12, 40, 0), 0);
    EXPECT_EQ(lumbra::lumbra_enter_move(*e, 1, 2, 0), 0);
    // The log is read while the engine is still alive, so each message must reach the file at once
    // and not wait in a buffer until exit.
    EXPECT_EQ(read_text(dir.file("Lumbra.Log")),
              "LumbraEnterMove: Illegal Move: 12 -> 40!\nLumbraEnterMove: Illegal Move: 1 -> 2!\n");
  }
  auto e = make_engine(1024, dir.folder());
  // The refused text is written as it is, never read as a format.
  EXPECT_EQ(lumbra::lumbra_set_position(*e, "%s%s%n%x w - -"), 0);
  // The whole file is compared, so this also shows that the two lines of the first engine are
  // gone. The refused text is followed by a line break and an empty line.
  EXPECT_EQ(read_text(dir.file("Lumbra.Log")),
            "LumbraSetPosition: illegal position obtained thru FEN-string\n%s%s%n%x w - -\n\n");
}

TEST(LogFile, FolderThatCannotHoldTheFiles) {
  // A folder that does not exist: no learning, messages dropped, the engine works.
  auto e = make_engine(1024, "/nonexistent-folder-for-lumbra-tests/");
  EXPECT_FALSE(e->learn.read);
  // The same refused move answers 0 in the test above, where the log can be written. Here the
  // answer must differ from 0.
  EXPECT_NE(lumbra::lumbra_enter_move(*e, 12, 40, 0), 0);
  Recorder r(*e);
  search_depth(*e, nullptr, 3);
  EXPECT_NE(r.last_line(), nullptr);
  EXPECT_EQ(lumbra::lumbra_exit(*e), 0);
  // A folder text longer than a path.
  const std::string long_folder(5000, 'x');
  // A folder text of this length must neither overrun a path buffer nor stop the engine from
  // starting; only learning stays off.
  auto f = make_engine(1024, long_folder);
  EXPECT_FALSE(f->learn.read);
}

}  // namespace
}  // namespace lumbra_test
