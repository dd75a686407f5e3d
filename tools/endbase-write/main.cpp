// endbase-write: writes a database file (.G) of one material from a value
// for every position index, or reads values of one back.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "writer.h"

namespace {

using namespace endbase_write;

// One literal joined from adjacent strings. The index counts in it are typed out by hand, so they
// do not follow kPawnPositions and kPawnlessPositions when those change.
const char* usage() {
  return "usage: endbase-write OUTPUT.G (--material NAME | --positions N) VALUES [options]\n"
         "       endbase-write --read FILE.G INDEX...\n"
         "VALUES, one of:\n"
         "  --constant V          every index has the value V (0..255)\n"
         "  --pattern V,V,...     the values repeated over the indices\n"
         "  --random SEED         values drawn by a hash of SEED and the index, from\n"
         "  [--values V,V,...]    this list (default 0..255)\n"
         "  --text FILE           lines 'INDEX VALUE' ('#' starts a comment); other indices 0\n"
         "  --binary FILE         one byte per index from index 0\n"
         "  --material NAME       the file name of the material (QR_Q, PQ_Q, Q_PR ...): a name\n"
         "                        with a P is a file with one pawn, of 402653184 indices, any\n"
         "                        other a pawnless file of 121110528 indices\n"
         "  --positions N         the number of indices the file holds (default: the material's\n"
         "                        full range, or what --text or --binary give); a look-up of an\n"
         "                        index past them finds no value\n"
         "options:\n"
         "  --digits D            positions per leaf of tree 1 (default: chosen from the values)\n"
         "  --table-size V        most values kept in the value table (default 7; the others\n"
         "                        are escaped and coded through tree 2)\n"
         "  --block B             positions per block (default 4096, fewer for small files)\n"
         "  --no-verify           do not read the file back and compare every value\n"
         "A stored value 0 means 'not covered'; the plug-ins add 200 to every value of a\n"
         "file with a pawn.\n";
}

// Accepts a whole decimal number within low..high and leaves `out` untouched otherwise. "12x"
// fails because `end` stops at the x, and with the range 0..255 "256" fails on the upper bound.
bool parse_int(const std::string& text, long long low, long long high, long long& out) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make a
  // good number fail.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end || errno == ERANGE || v < low || v > high) return false;
  out = v;
  return true;
}

// Appends to `out` what it reads, so on failure the items before the bad one are already in it.
// "1,,2" fails on its empty item; "1,2," gives two values, since getline finds nothing after the
// last comma.
bool parse_list(const std::string& text, std::vector<int>& out) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    long long v = 0;
    if (!parse_int(item, 0, 255, v)) return false;
    out.push_back(static_cast<int>(v));
  }
  return !out.empty();
}

// Returns the exit status so that callers can write `return fail(...)`: 2 for each failure,
// against 0 for success.
int fail(const std::string& message) {
  std::fprintf(stderr, "endbase-write: %s\n", message.c_str());
  return 2;
}

// Reads 'INDEX VALUE' lines.
bool read_text(const std::string& path, std::unique_ptr<SparseValues>& out, long long positions,
               std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  // The lines are collected first because the size of the source may depend on the highest index,
  // known only at the end of the file.
  std::vector<std::pair<long long, int>> listed;
  long long highest = -1;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Without a '#' find gives npos, and substr then keeps the whole line.
    std::string text = line.substr(0, line.find('#'));
    std::stringstream fields(text);
    std::string index_text, value_text, rest;
    // A line that is blank or holds only a comment has no first field and is passed over, though
    // it still counts for the line number in messages.
    if (!(fields >> index_text)) continue;
    long long index = 0, value = 0;
    // The read into `rest` has to fail: a third field makes the line an error. "7 12 # x" gives
    // index 7 and value 12, while "7 12 x" is refused.
    if (!(fields >> value_text) || (fields >> rest) || !parse_int(index_text, 0, kPawnPositions - 1, index) ||
        !parse_int(value_text, 0, 255, value)) {
      error = path + " line " + std::to_string(number) + ": not 'INDEX VALUE': " + line;
      return false;
    }
    listed.push_back({index, static_cast<int>(value)});
    if (index > highest) highest = index;
  }
  // A given count wins over the listed indices. Without one, indices 3 and 9 make a source of 10
  // positions; a file that lists nothing makes 0, which write_database refuses.
  out = std::make_unique<SparseValues>(positions > 0 ? positions : highest + 1);
  for (const auto& [index, value] : listed) out->set(index, value);
  return true;
}

// argv[1] is --read and argv[2] the file, so the indices start at argv[3]. A bad index ends the
// run after the values before it have been printed.
int read_back(int argc, char** argv) {
  if (argc < 4) return fail("--read takes a file and at least one index");
  Reader reader;
  std::string error;
  if (!reader.open(argv[2], error)) return fail(error);
  std::printf("D %d V %d B %lld blocks %lld positions %lld\n", reader.digits(), reader.values(),
              static_cast<long long>(reader.block_size()), static_cast<long long>(reader.blocks()),
              static_cast<long long>(reader.positions()));
  for (int i = 3; i < argc; ++i) {
    long long index = 0;
    if (!parse_int(argv[i], 0, (1ll << 31) - 1, index)) return fail(std::string("not an index: ") + argv[i]);
    // Each look-up decodes the whole block around the index again; a negative answer stands for no
    // value.
    int value = reader.value(index);
    if (value < 0)
      std::printf("%lld none\n", index);
    else
      std::printf("%lld %d\n", index, value);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    std::fputs(usage(), stdout);
    return 0;
  }
  // Reading back is settled before the option loop, which would otherwise take --read for an
  // unknown option.
  if (argc >= 2 && !std::strcmp(argv[1], "--read")) return read_back(argc, argv);
  std::string output, material, source_kind, source_arg, values_list;
  long long positions = 0, seed = 0;
  Options options;
  bool verify = true;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // rfind with position 0 can match only at the start, so this asks whether the argument begins
    // with "--". Everything else, a single dash included, is the output file.
    if (arg.rfind("--", 0) != 0) {
      if (!output.empty()) return fail("more than one output file: " + output + " and " + arg);
      output = arg;
      continue;
    }
    // The one option without a value, so it must be handled before the next argument is consumed
    // below.
    if (arg == "--no-verify") {
      verify = false;
      continue;
    }
    if (i + 1 >= argc) return fail(arg + " needs a value");
    // The next argument is taken as the value whatever it looks like, even when it starts with
    // "--".
    std::string value = argv[++i];
    long long n = 0;
    if (arg == "--material") {
      material = value;
    } else if (arg == "--positions") {
      // The lowest count allowed is 1 because 0 in `positions` means that none was given.
      if (!parse_int(value, 1, kPawnPositions, positions)) return fail("--positions takes 1.." + std::to_string(kPawnPositions));
    } else if (arg == "--constant" || arg == "--pattern" || arg == "--random" || arg == "--text" || arg == "--binary") {
      if (!source_kind.empty()) return fail("give one of --constant, --pattern, --random, --text, --binary");
      source_kind = arg;
      source_arg = value;
    } else if (arg == "--values") {
      values_list = value;
    } else if (arg == "--digits") {
      if (!parse_int(value, 1, 0x7fffffff, n)) return fail("--digits takes a positive number");
      options.digits = static_cast<int>(n);
    } else if (arg == "--table-size") {
      // With 0 the value table is empty and every value is escaped through tree 2.
      if (!parse_int(value, 0, 255, n)) return fail("--table-size takes 0..255");
      options.table_size = static_cast<int>(n);
    } else if (arg == "--block") {
      if (!parse_int(value, 1, 0x7fffffff, n)) return fail("--block takes a positive number");
      options.block_size = n;
    } else {
      return fail("unknown option " + arg + " (endbase-write --help lists them)");
    }
  }
  if (output.empty()) return fail("no output file given (endbase-write --help)");
  if (source_kind.empty()) return fail("no values given: --constant, --pattern, --random, --text or --binary");
  // Decided after the loop, so an explicit --positions wins wherever it stands. QR_Q gives the
  // pawnless count and PQ_Q the one with a pawn; the test looks for a P of either case anywhere in
  // the name.
  if (!material.empty() && positions == 0)
    positions = material.find_first_of("Pp") != std::string::npos ? kPawnPositions : kPawnlessPositions;

  std::unique_ptr<ValueSource> source;
  std::string error;
  if (source_kind == "--text") {
    std::unique_ptr<SparseValues> sparse;
    if (!read_text(source_arg, sparse, positions, error)) return fail(error);
    source = std::move(sparse);
  } else if (source_kind == "--binary") {
    std::ifstream in(source_arg, std::ios::binary);
    if (!in) return fail("cannot read " + source_arg);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A given count cuts a longer file and fills a shorter one with zeros; without one the length
    // of the file decides.
    if (positions > 0) bytes.resize(static_cast<std::size_t>(positions), 0);
    source = std::make_unique<DenseValues>(std::move(bytes));
  } else {
    // The sources below are computed from the index and have no length of their own.
    if (positions == 0) return fail(source_kind + " needs --material or --positions");
    if (source_kind == "--constant") {
      long long v = 0;
      if (!parse_int(source_arg, 0, 255, v)) return fail("--constant takes 0..255");
      source = std::make_unique<ConstantValues>(positions, static_cast<int>(v));
    } else if (source_kind == "--pattern") {
      std::vector<int> pattern;
      if (!parse_list(source_arg, pattern)) return fail("--pattern takes values 0..255 separated by commas");
      source = std::make_unique<PatternValues>(positions, pattern);
    } else {
      std::vector<int> choices;
      if (!parse_int(source_arg, 0, 0x7fffffffffffffffll, seed)) return fail("--random takes a seed");
      // Without --values the list stays empty, which RandomValues takes as all of 0..255.
      if (!values_list.empty() && !parse_list(values_list, choices))
        return fail("--values takes values 0..255 separated by commas");
      source = std::make_unique<RandomValues>(positions, static_cast<std::uint64_t>(seed), choices);
    }
  }

  Summary s;
  // The summary is read only after success; on failure `error` holds the message.
  if (!write_database(output, *source, options, s, error)) return fail(error);
  std::string table;
  for (int v : s.table) table += (table.empty() ? "" : ",") + std::to_string(v);
  std::printf("wrote %s: %lld positions, D %d, V %d (values %s), tree 1 %d words, tree 2 %d words, "
              "B %lld, %lld blocks (%lld start inside a byte), %lld escaped, %lld bytes\n",
              output.c_str(), static_cast<long long>(source->positions()), s.digits, s.values,
              table.empty() ? "none" : table.c_str(), s.tree1_words, s.tree2_words,
              static_cast<long long>(s.block_size), static_cast<long long>(s.blocks),
              static_cast<long long>(s.mid_byte_blocks), static_cast<long long>(s.escaped),
              static_cast<long long>(s.file_bytes));
  // The comparison asks the same source again, so a source must give the same value for an index
  // each time. A difference ends with status 2 and leaves the file in place.
  if (verify) {
    if (!verify_database(output, *source, error)) return fail(error);
    std::printf("read back: every value as written\n");
  }
  return 0;
}
