// The file format: files written by the writer tool decode to exactly
// their values through the plug-in's decoder, over every feature of the
// format; a corrupt, short or hostile file is refused at opening or ends
// its runs, and never makes the decoder leave a buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "endbase/engine/dbfile.h"
#include "endbase/engine/search.h"
#include "helpers.h"

namespace {

using namespace endbase;
using endbase_test::TempFolder;
using endbase_test::write_file;
namespace ew = endbase_write;
namespace fs = std::filesystem;

// Writes database files with the writer tool or by hand, opens them with the engine's decoder and
// compares the decoded codes with the source values. The round-trip cases vary digits, value table
// and block size. Other tests stop a decode midway, cut the stream short, or corrupt a small
// handmade file whose header words are addressed by position. Each test works in its own temporary
// folder, and the file holder closes what it opened at the end of its scope, so that the count of
// open files can be checked for leaks.
bool never(const void*) { return false; }
const StopCheck kNoStop{&never, nullptr};

// Keeps a file open for one scope. file is null when opening was refused, so a test checks it
// before use; the destructor hands even a null to endbase_close_file.
struct OpenFile {
  explicit OpenFile(const std::string& path) : file(endbase_open_file(path.c_str())) {}
  ~OpenFile() { endbase_close_file(file); }
  DatabaseFile* file;
};

// Looks up the indices through the batch decoder (sorted into runs).
std::vector<int> decode(DatabaseFile* file, const std::vector<std::int32_t>& indices, int offset = 0) {
  std::vector<DbLookup> entries(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) {
    entries[i].file = file;
    entries[i].index = indices[i];
    entries[i].offset = static_cast<std::int16_t>(offset);
    entries[i].move = static_cast<Move>(i);  // to find the entry again after sorting
  }
  // The batch may reorder the entries, so results go back by the number kept in move and not by
  // place. An answer of 0 means that no stop cut the decode short.
  EXPECT_EQ(endbase_decode_batch(entries.data(), static_cast<int>(entries.size()), kNoStop), 0);
  std::vector<int> codes(indices.size());
  for (const DbLookup& e : entries) codes[e.move] = e.code;
  return codes;
}

// The offset is added only to a covered value: with offset 200 a stored 37 is expected as 237, but
// a stored 0 stays kCodeNotCovered.
int expected_code(int value, int offset = 0) { return value == 0 ? kCodeNotCovered : value + offset; }

struct FeatureCase {
  const char* name;
  std::int64_t positions;
  int kind;  // 0 random, 1 pattern, 2 sparse
  ew::Options options;
};

class RoundTrip : public ::testing::TestWithParam<FeatureCase> {};

// Values of the case as a source the writer reads.
std::unique_ptr<ew::ValueSource> source_of(const FeatureCase& c) {
  // These 19 entries hold 16 different values, more than a table of 7 can list, so some have to be
  // written as escapes.
  if (c.kind == 0) return std::make_unique<ew::RandomValues>(c.positions, 77, std::vector<int>{0, 0, 0, 3, 3, 10, 11, 12, 13, 48, 49, 50, 60, 61, 62, 63, 64, 200, 255});
  // Only five different values occur (0, 1, 5, 17 and 37). A table of 7 holds them all, while the
  // case with a table of 3 has to escape some.
  if (c.kind == 1) return std::make_unique<ew::PatternValues>(c.positions, std::vector<int>{0, 0, 0, 0, 5, 0, 0, 17, 37, 0, 0, 0, 0, 0, 1});
  // Values run from 1 to 90 and never 0, so a position listed here cannot be mistaken for one that
  // is not covered. The fixed seed gives the same file on each run with the same library.
  auto sparse = std::make_unique<ew::SparseValues>(c.positions);
  std::mt19937 rng(5);
  for (int i = 0; i < 3000; ++i)
    sparse->set(std::uniform_int_distribution<std::int64_t>(0, c.positions - 1)(rng), 1 + i % 90);
  return sparse;
}

TEST_P(RoundTrip, EveryValueDecodesAsWritten) {
  const FeatureCase& c = GetParam();
  TempFolder folder;
  auto source = source_of(c);
  ew::Summary s = write_file(folder.path() / "T.G", *source, c.options);
  OpenFile f((folder.path() / "T.G").string());
  ASSERT_NE(f.file, nullptr);
  // The header must give back what the writer settled on, which matters where the case left the
  // number of digits at 0.
  EXPECT_EQ(f.file->digits, s.digits);
  EXPECT_EQ(f.file->values, s.values);

  // Random indices, single and in runs (several per block, duplicates).
  std::mt19937 rng(11);
  // Both ends of the distribution are included, hence the last position and not the count.
  std::uniform_int_distribution<std::int32_t> index(0, static_cast<std::int32_t>(c.positions - 1));
  std::vector<std::int32_t> indices;
  for (int i = 0; i < 2000; ++i) indices.push_back(index(rng));
  // Repeats the first 50 indices, so that the sorted batch holds equal neighbours and the decoder
  // has to answer the same position twice.
  for (int i = 0; i < 50; ++i) indices.push_back(indices[i]);
  // Random indices need not hit any of the few positions that carry a value, so every listed one
  // is added.
  if (auto* sparse = dynamic_cast<ew::SparseValues*>(source.get()))
    for (const auto& [i, v] : sparse->listed()) indices.push_back(static_cast<std::int32_t>(i));
  // The same file is read as a pawnless and as a pawn file: the offset belongs to the look-up, not
  // to the stored data.
  for (int offset : {0, kPawnFileOffset}) {
    std::vector<int> codes = decode(f.file, indices, offset);
    for (std::size_t i = 0; i < indices.size(); ++i)
      ASSERT_EQ(codes[i], expected_code(source->value(indices[i]), offset)) << "index " << indices[i];
  }
  // Each index decoded alone from its block's start.
  for (int i = 0; i < 200; ++i) {
    // A run of one cannot lean on a neighbour decoded before it, so a wrong block start or skip
    // shows up here even if the batch passed.
    DbLookup e;
    e.file = f.file;
    e.index = indices[i];
    ASSERT_EQ(endbase_decode(&e, 1, kNoStop), 0);
    ASSERT_EQ(e.code, expected_code(source->value(e.index)));
  }
  // Past the last block: no value.
  EXPECT_EQ(decode(f.file, {static_cast<std::int32_t>(s.blocks * s.block_size)})[0], kCodeNotCovered);
}

// Digits or block size 0 cannot reach the header as they are, since a file with either is refused
// at opening; the writer picks a value instead. A table size of 0 is meant literally and leaves
// every value to the escapes.
ew::Options with(int digits, int table, std::int64_t block) {
  ew::Options o;
  o.digits = digits;
  o.table_size = table;
  o.block_size = block;
  return o;
}

// Blocks of 999 over 30000 positions leave a last block of only 30, while one_block puts all 20000
// positions in a single block. The case names become test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Features, RoundTrip,
    ::testing::Values(
        // Escaped values (a table of 7 of 19 values), blocks starting mid-byte.
        FeatureCase{"escapes_and_many_blocks", 200000, 0, with(0, 7, 0)},
        FeatureCase{"one_digit_a_leaf", 30000, 0, with(1, 7, 999)},
        FeatureCase{"every_value_escaped", 30000, 0, with(3, 0, 700)},
        FeatureCase{"no_escape", 50000, 1, with(0, 7, 0)},
        FeatureCase{"one_block", 20000, 1, with(5, 3, 20000)},
        FeatureCase{"blocks_not_a_multiple_of_d", 60000, 1, with(7, 7, 1001)},
        FeatureCase{"long_runs_of_zeros", ew::kPawnlessPositions, 2, with(0, 7, 0)},
        FeatureCase{"pawn_file_range", ew::kPawnPositions, 2, with(0, 2, 50000)}),
    [](const ::testing::TestParamInfo<FeatureCase>& info) { return std::string(info.param.name); });

TEST(DbFile, ABlockStartingInsideAByteIsReadFromThatBit) {
  TempFolder folder;
  ew::PatternValues values(40000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0});
  // Ten different values with a table of 4 force escapes. As 997 is no multiple of the pattern's
  // 11 entries, the blocks begin at different places in the pattern.
  write_file(folder.path() / "T.G", values, with(0, 4, 997));
  OpenFile f((folder.path() / "T.G").string());
  ASSERT_NE(f.file, nullptr);
  int found = 0;
  for (int b = 0; b < f.file->blocks; ++b) {
    // block_start counts bits, so the remainder by 8 is the bit inside the byte where the block
    // begins.
    if (f.file->block_start[b] % 8 != 5) continue;
    ++found;
    std::vector<std::int32_t> indices;
    // Offsets 0, 37, 74 and on to 962 probe the block from its first position almost to its end.
    for (int r = 0; r < 997; r += 37) indices.push_back(b * 997 + r);
    std::vector<int> codes = decode(f.file, indices);
    for (std::size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(codes[i], expected_code(values.value(indices[i])));
  }
  // Without this the test would pass with nothing checked if the writer's layout changed.
  EXPECT_GT(found, 0) << "no block starts at bit 5 of a byte";
}

TEST(DbFile, StoredZeroIsNotCoveredAndPawnFilesAddTwoHundred) {
  TempFolder folder;
  // The pattern alternates, so even positions store 0 and odd ones 37.
  ew::PatternValues values(1000, {0, 37});
  write_file(folder.path() / "T.G", values);
  OpenFile f((folder.path() / "T.G").string());
  ASSERT_NE(f.file, nullptr);
  EXPECT_EQ(decode(f.file, {0, 1}), (std::vector<int>{kCodeNotCovered, 37}));
  EXPECT_EQ(decode(f.file, {0, 1}, kPawnFileOffset), (std::vector<int>{kCodeNotCovered, 237}));
}

// A stop check that answers "stop" from its nth poll on.
struct StopAfter {
  int polls_left;
  static bool poll(const void* ctx) {
    auto* self = const_cast<StopAfter*>(static_cast<const StopAfter*>(ctx));
    // Counts down before comparing: with polls_left 2 the first two polls leave 1 and 0 and go on,
    // and the third leaves -1 and stops. The check passes its context as const, so the object
    // itself must not be const.
    return --self->polls_left < 0;
  }
};

TEST(DbFile, AStopInsideALongRunLeavesTheRestNotCovered) {
  TempFolder folder;
  // One block of random values, many kilobytes long.
  ew::RandomValues values(400000, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
  // The value list has no 0, so below kCodeNotCovered can only mean that the decoder did not get
  // to that entry.
  write_file(folder.path() / "T.G", values, with(2, 4, 400000));
  OpenFile f((folder.path() / "T.G").string());
  ASSERT_NE(f.file, nullptr);
  // The indices 0, 1000 up to 399000 are ascending and all in one block, as a single run must be,
  // so endbase_decode can be called without the sorting batch.
  std::vector<DbLookup> run(400);
  for (int i = 0; i < 400; ++i) {
    run[i].file = f.file;
    run[i].index = i * 1000;
  }
  // Polled before and after each read of 1024 bytes: the third poll comes
  // before the second read.
  StopAfter stop{2};
  EXPECT_EQ(endbase_decode(run.data(), 400, StopCheck{&StopAfter::poll, &stop}), -1);
  int filled = 0;
  for (const DbLookup& e : run) {
    if (e.code == kCodeNotCovered) continue;
    EXPECT_EQ(e.code, values.value(e.index));
    ++filled;
  }
  // Both bounds are needed: some entries were filled before the stop, and the stop did come before
  // the end. How many were filled depends on the code lengths, so no exact number is expected.
  EXPECT_GT(filled, 0);
  EXPECT_LT(filled, 400);
  EXPECT_EQ(run.back().code, kCodeNotCovered);
}

// Reads raw bytes without skipping white space. A file that cannot be opened gives an empty
// vector.
std::vector<std::uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before a test opens the path. Truncating matters where a shorter file replaces a longer one.
void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(DbFile, AStreamCutShortEndsItsRun) {
  TempFolder folder;
  ew::RandomValues values(60000, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
  write_file(folder.path() / "T.G", values, with(2, 4, 20000));
  std::vector<std::uint8_t> bytes = read_bytes(folder.path() / "T.G");
  OpenFile whole((folder.path() / "T.G").string());
  ASSERT_NE(whole.file, nullptr);
  // Cut the file a little after the last block starts.
  std::int64_t cut = whole.file->block_start[2] / 8 + 100;
  bytes.resize(static_cast<std::size_t>(cut));
  write_bytes(folder.path() / "Cut.G", bytes);
  OpenFile f((folder.path() / "Cut.G").string());
  ASSERT_NE(f.file, nullptr);
  // Out of order on purpose: 100 and 20100 lie in the complete blocks 0 and 1 and must decode
  // although the run in block 2 breaks off.
  std::vector<std::int32_t> indices = {40000, 40001, 45000, 59999, 100, 20100};
  std::vector<int> codes = decode(f.file, indices);
  EXPECT_EQ(codes[0], expected_code(values.value(40000)));
  EXPECT_EQ(codes[1], expected_code(values.value(40001)));
  EXPECT_EQ(codes[2], kCodeNotCovered);
  EXPECT_EQ(codes[3], kCodeNotCovered);
  EXPECT_EQ(codes[4], expected_code(values.value(100)));
  EXPECT_EQ(codes[5], expected_code(values.value(20100)));
}

// A small well-formed file as header words and stream bytes, to corrupt.
struct Layout {
  std::vector<std::uint32_t> words;
  std::vector<std::uint8_t> stream;
  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> out;
    // Header words are stored high byte first, so 5 becomes 00 00 00 05, and the stream follows
    // directly after the last word.
    for (std::uint32_t w : words)
      for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(w >> shift));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
  }
};

// D 2, V 2 (values 7 and 9); tree 1 codes "0" for the leaf 0 (digits 0 0),
// "10" for 8 (escape, escape) and "11" for 1 (digits 0 1); tree 2 codes "0"
// for 3 and "1" for 5; B 8, two blocks, the second starting at bit 5.
Layout sample() {
  Layout l;
  // Word by word: 0 is D, 1 is V, 2 and 3 the values, 4 the size of tree 1 and 5 to 8 its entries,
  // 9 the size of tree 2 and 10 and 11 its entries, 12 is B, 13 the block count, 14 and 15 the
  // block starts. A leaf packs its digits in base V + 1, so 8 is 2 * 3 + 2, two escapes.
  l.words = {2, 2, 7, 9,
             4, kLeafBit | 0, 2, kLeafBit | 8, kLeafBit | 1,
             2, kLeafBit | 3, kLeafBit | 5,
             8, 2, 0, 5};
  // Block 0: "0" four times.  Block 1 from bit 5: "0" "0" "10" "1" "1" "11".
  l.stream = {0x01, 0x78};
  return l;
}

std::vector<std::uint8_t> read_bytes(const fs::path& path);
void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes);

TEST(DbFile, TheSampleFileDecodes) {
  TempFolder folder;
  write_bytes(folder.path() / "S.G", sample().bytes());
  OpenFile f((folder.path() / "S.G").string());
  ASSERT_NE(f.file, nullptr);
  EXPECT_EQ(decode(f.file, {0, 3, 7}), (std::vector<int>{7, 7, 7}));
  // Block 1 reads as the pairs 7 7, 7 7, 5 5 and 7 9. Only the third pair comes from tree 2, with
  // both of its digits escaped.
  EXPECT_EQ(decode(f.file, {8, 11, 12, 13, 14, 15}), (std::vector<int>{7, 7, 5, 5, 7, 9}));
  // Without escapes a file needs no tree 2.
  Layout plain = sample();
  // The root now holds two leaves, coded "0" and "1". Words 7 and 8 stay in the tree but no code
  // reaches them, so the escape leaf there must not call for a tree 2.
  plain.words[6] = kLeafBit | 1;  // tree 1 without the escape leaf
  plain.words.erase(plain.words.begin() + 10, plain.words.begin() + 12);
  // Word 9 is the size of tree 2, whose two entries were erased above; the erase lies behind it,
  // so its position has not moved.
  plain.words[9] = 0;
  write_bytes(folder.path() / "P.G", plain.bytes());
  OpenFile p((folder.path() / "P.G").string());
  EXPECT_NE(p.file, nullptr);
}

struct Corruption {
  const char* name;
  void (*apply)(Layout&);
};

// Each entry spoils one aspect of the sample, by the word positions listed there. A tree 1 word of
// 3 names entries 3 and 4 of a tree that ends at 3; a leaf of 9 exceeds 8, the most two base 3
// digits give; a start of 32 lies beyond the 16 bits of stream.
const Corruption kCorruptions[] = {
    {"empty", [](Layout& l) { l.words.clear(), l.stream.clear(); }},
    {"cut_inside_the_header", [](Layout& l) { l.words.resize(9), l.stream.clear(); }},
    {"no_digits", [](Layout& l) { l.words[0] = 0; }},
    {"digits_beyond_23_bits", [](Layout& l) { l.words[0] = 23; }},
    {"value_table_beyond_the_file", [](Layout& l) { l.words[1] = 0x7fffffff; }},
    {"value_table_of_every_word", [](Layout& l) { l.words[1] = 0xffffffff; }},
    {"tree_1_empty", [](Layout& l) { l.words[4] = 0; }},
    {"tree_1_beyond_the_file", [](Layout& l) { l.words[4] = 0x10000000; }},
    {"tree_1_word_outside_the_tree", [](Layout& l) { l.words[6] = 3; }},
    {"tree_1_word_far_outside", [](Layout& l) { l.words[6] = 0x7fffff; }},
    {"tree_1_loops_back_to_its_root", [](Layout& l) { l.words[6] = 0; }},
    {"tree_1_all_zero", [](Layout& l) { l.words[5] = l.words[6] = l.words[7] = l.words[8] = 0; }},
    {"leaf_with_a_digit_above_v", [](Layout& l) { l.words[7] = kLeafBit | 9; }},
    {"escapes_without_tree_2", [](Layout& l) { l.words.erase(l.words.begin() + 10, l.words.begin() + 12), l.words[9] = 0; }},
    {"tree_2_word_outside", [](Layout& l) { l.words[10] = 2; }},
    {"no_positions_a_block", [](Layout& l) { l.words[12] = 0; }},
    {"block_count_beyond_the_file", [](Layout& l) { l.words[13] = 1000; }},
    {"block_start_past_the_end", [](Layout& l) { l.words[15] = 32; }},
    {"block_start_far_past_the_end", [](Layout& l) { l.words[15] = 0xffffffff; }},
};

class Corrupt : public ::testing::TestWithParam<Corruption> {};

TEST_P(Corrupt, FileIsRefused) {
  TempFolder folder;
  // A fresh sample for each case. The unspoiled one opens and decodes in its own test, so a
  // refusal here is due to the change.
  Layout l = sample();
  GetParam().apply(l);
  write_bytes(folder.path() / "C.G", l.bytes());
  DatabaseFile* f = endbase_open_file((folder.path() / "C.G").string().c_str());
  EXPECT_EQ(f, nullptr);
  endbase_close_file(f);
  // A refused file must also give back what opening it had taken.
  EXPECT_EQ(endbase_files_open(), 0);
}

INSTANTIATE_TEST_SUITE_P(Header, Corrupt, ::testing::ValuesIn(kCorruptions),
                         [](const ::testing::TestParamInfo<Corruption>& info) { return std::string(info.param.name); });

TEST(DbFile, HostileBytesNeverLeaveABuffer) {
  // Random changes to a real file: whatever opens decodes without leaving
  // a buffer (the sanitizer build watches) and every walk ends.
  TempFolder folder;
  // Twelve different values with a table of 5 put both trees in the file, so random changes can
  // strike either of them.
  ew::RandomValues values(5000, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  write_file(folder.path() / "T.G", values, with(0, 5, 500));
  const std::vector<std::uint8_t> good = read_bytes(folder.path() / "T.G");
  std::mt19937 rng(99);
  int opened = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<std::uint8_t> bytes = good;
    int changes = std::uniform_int_distribution<int>(1, 6)(rng);
    for (int c = 0; c < changes; ++c) {
      std::size_t at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(rng);
      bytes[at] = static_cast<std::uint8_t>(rng());
    }
    // Every fifth round, 80 of the 400, also cuts the file at a random length, which may be 0 or
    // the full size.
    if (round % 5 == 0) bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(rng));
    write_bytes(folder.path() / "H.G", bytes);
    OpenFile f((folder.path() / "H.G").string());
    if (!f.file) continue;
    ++opened;
    std::vector<std::int32_t> indices;
    // Indices up to 6000 go beyond the 5000 positions, so look-ups past the last block are tried
    // as well.
    for (int i = 0; i < 60; ++i) indices.push_back(std::uniform_int_distribution<std::int32_t>(0, 6000)(rng));
    // The value table may be damaged too, so no exact value can be expected, only one that fits a
    // byte or kCodeNotCovered.
    for (int code : decode(f.file, indices)) EXPECT_TRUE(code == kCodeNotCovered || (code >= 1 && code <= 255));
  }
  // If every damaged file were refused, the decoder would not have been tried at all.
  EXPECT_GT(opened, 0);
  EXPECT_EQ(endbase_files_open(), 0);
}

}  // namespace
