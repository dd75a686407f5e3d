// The encoder of database files and the writer's own reader.
#include "writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <queue>
#include <unordered_map>

namespace endbase_write {
namespace {

// Bit 23 marks a tree word as a leaf, whose low 23 bits are the symbol. In an inner word the bit
// is clear and the word is the place of the next pair, so no leaf pattern may reach this bit.
constexpr std::uint32_t kLeaf = 0x800000;
constexpr std::int64_t kMostPatterns = std::int64_t{1} << 23;
constexpr std::size_t kChoicePatterns = 4096;  // distinct leaves the chosen D may give
constexpr std::int64_t kDefaultBlock = 4096;
// The smallest base with a value in the table is 2, and 2 to the 23rd is exactly kMostPatterns.
constexpr int kMostDigits = 23;

// Each shift step and each multiplication by an odd number can be undone modulo 2^64, so different
// inputs give different results. The arithmetic relies on unsigned wrap-around.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// How many leaves of D positions each block has, the last one padded.
std::int64_t leaves_per_block(std::int64_t block_size, int digits) { return (block_size + digits - 1) / digits; }

// The values of the positions of one leaf as digits: a position past the
// end of the block or of the file gets the padding digit (the first table
// value, or the escape when the table is empty).
class Digits {
 public:
  // Table values get their place in the table as digit, and all others the escape, which is the
  // highest digit. A table {0, 5} gives base 3: 0 becomes 0, 5 becomes 1 and anything else 2. The
  // source is held by reference and must outlive this object.
  Digits(const ValueSource& source, const std::vector<int>& table, int digits, std::int64_t block_size)
      : source_(source), digits_(digits), block_size_(block_size), base_(static_cast<int>(table.size()) + 1) {
    for (int& d : digit_of_) d = static_cast<int>(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) digit_of_[table[i]] = static_cast<int>(i);
  }
  int base() const { return base_; }
  int escape() const { return base_ - 1; }
  // Indexes an array of 256, so a value has to be in 0..255; write_database checks the values
  // before it builds a Digits.
  int digit_of(int value) const { return digit_of_[value]; }

  // The leaf that starts at `start` (inside block `block`): its pattern and
  // the values of its escaped positions.
  std::uint32_t leaf(std::int64_t block, std::int64_t start, std::vector<int>* escaped) const {
    const std::int64_t end = std::min((block + 1) * block_size_, source_.positions());
    // Indices below `nonzero` are known to be 0, so the source is asked for a value only from
    // there on.
    std::int64_t nonzero = source_.skip_zeros(start);
    std::uint32_t pattern = 0;
    for (int j = 0; j < digits_; ++j) {
      std::int64_t index = start + j;
      int value = 0;
      bool padding = index >= end;
      if (!padding && index >= nonzero) {
        value = source_.value(index);
        nonzero = source_.skip_zeros(index + 1);
      }
      int digit = padding ? pad_digit() : digit_of(value);
      // Escaped values are appended in position order, the order in which they are coded after the
      // leaf. Padding is escaped only when the table is empty, and then as 0.
      if (digit == escape() && escaped) escaped->push_back(padding ? 0 : value);
      // The first position becomes the most significant digit: in base 3 the digits 0, 1, 2 make
      // ((0 * 3) + 1) * 3 + 2 = 5.
      pattern = pattern * base_ + digit;
    }
    return pattern;
  }

  // How many whole leaves of zeros follow from `start` on, up to the next
  // value that may not be 0 and never the last of the `left` leaves of the
  // block (which may be padded).
  std::int64_t zero_leaves(std::int64_t block, std::int64_t start, std::int64_t left) const {
    const std::int64_t end = std::min((block + 1) * block_size_, source_.positions());
    const std::int64_t zeros_end = std::min(source_.skip_zeros(start), end);
    if (zeros_end <= start) return 0;
    // With D 4, ten zeros ahead and 5 leaves left this gives min(2, 4) = 2. Subtracting one keeps
    // the last leaf out of the run, since its padding digit may differ from the digit of 0.
    return std::min((zeros_end - start) / digits_, left - 1);
  }
  // With an empty table the base is 1 and the only digit, 0, is the escape itself.
  int pad_digit() const { return 0 < base_ - 1 ? 0 : escape(); }

 private:
  const ValueSource& source_;
  int digits_;
  std::int64_t block_size_;
  int base_;
  int digit_of_[256];
};

// How often each leaf pattern and each escaped value occur.
struct Counts {
  // Keyed by the pattern that Digits::leaf returns; the counts become the weights of tree 1, and
  // those of the escaped values the weights of tree 2.
  std::unordered_map<std::uint32_t, std::uint64_t> patterns;
  std::uint64_t escaped_values[256] = {};
  std::int64_t escaped = 0;
};

// Counts the leaves of every block; false when more than `limit` distinct
// patterns turn up (limit 0: no limit).
bool count_leaves(const Digits& d, int digits, std::int64_t block_size, std::int64_t blocks, std::size_t limit,
                  Counts& counts) {
  const std::int64_t per_block = leaves_per_block(block_size, digits);
  std::vector<int> escaped;
  for (std::int64_t b = 0; b < blocks; ++b) {
    for (std::int64_t k = 0; k < per_block; ++k) {
      const std::int64_t start = b * block_size + k * digits;
      // The leaves of zeros to the end of the block count at once.
      const std::int64_t times = std::max<std::int64_t>(d.zero_leaves(b, start, per_block - k), 1);
      // leaf() appends, so values left from the previous leaf would be counted again.
      escaped.clear();
      counts.patterns[d.leaf(b, start, &escaped)] += static_cast<std::uint64_t>(times);
      for (int v : escaped) counts.escaped_values[v] += static_cast<std::uint64_t>(times);
      counts.escaped += times * static_cast<std::int64_t>(escaped.size());
      // The loop adds the last step itself: a run of 3 leaves moves k on by 2 here and by 1 there.
      k += times - 1;
      // Giving up early leaves the counts incomplete, so the caller has to start from fresh ones
      // for the next D.
      if (limit && counts.patterns.size() > limit) return false;
    }
  }
  return true;
}

// A prefix code: Huffman over the symbols' counts, as tree words (root pair
// at 0) and a code per symbol.
struct Code {
  // The bits stand right-aligned: length 3 and value 5 mean 1, 0, 1 in that order.
  std::uint64_t bits = 0;  // first bit in the highest used place
  int length = 0;
};

struct PrefixCode {
  std::vector<std::uint32_t> words;
  std::unordered_map<std::uint32_t, Code> codes;
};

// Needs at least one symbol. For symbols 1, 2, 3 with counts 5, 2, 1 it joins 3 and 2 first, then
// that node and 1. The codes are 00 for 3, 01 for 2 and 1 for 1; the words are 2, leaf 1, leaf 3,
// leaf 2.
PrefixCode huffman(std::vector<std::pair<std::uint32_t, std::uint64_t>> symbols) {
  PrefixCode out;
  // The callers may pass pairs in the order of a hash map. Sorting, with the symbol as tie-breaker
  // in the queue, makes the tree depend on the counts alone.
  std::sort(symbols.begin(), symbols.end());
  if (symbols.size() == 1) symbols.push_back(symbols[0]);  // one symbol: both words of the root
  struct Node {
    std::uint64_t count;
    std::uint32_t first;  // smallest symbol below, for a fixed order among equal counts
    int child[2];         // -1 for a leaf
    std::uint32_t symbol;
  };
  std::vector<Node> nodes;
  using Item = std::pair<std::pair<std::uint64_t, std::uint32_t>, int>;
  // std::greater turns the queue into one that gives the smallest count first, and among equal
  // counts the smallest symbol.
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  for (const auto& [symbol, count] : symbols) {
    nodes.push_back({count, symbol, {-1, -1}, symbol});
    queue.push({{count, symbol}, static_cast<int>(nodes.size()) - 1});
  }
  while (queue.size() > 1) {
    int a = queue.top().second;
    queue.pop();
    int b = queue.top().second;
    queue.pop();
    nodes.push_back({nodes[a].count + nodes[b].count, std::min(nodes[a].first, nodes[b].first), {a, b}, 0});
    queue.push({{nodes.back().count, nodes.back().first}, static_cast<int>(nodes.size()) - 1});
  }
  // Breadth first: each inner node gets the next pair of words.
  const int root = queue.top().second;
  std::vector<std::pair<int, Code>> pending{{root, Code{}}};
  out.words.resize(2);
  // Nodes join `pending` in the same order as their pairs are added to the words, so entry `at`
  // owns the words 2 * at and 2 * at + 1.
  for (std::size_t at = 0, pair = 0; at < pending.size(); ++at, pair += 2) {
    // A copy, not a reference: the push_back below may move the elements of `pending`.
    auto [node, code] = pending[at];
    for (int bit = 0; bit < 2; ++bit) {
      const Node& child = nodes[nodes[node].child[bit]];
      Code next{(code.bits << 1) | static_cast<std::uint64_t>(bit), code.length + 1};
      if (child.child[0] < 0) {
        out.words[pair + bit] = kLeaf | child.symbol;
        // When a lone symbol fills both words of the root, the first code, a single 0 bit, is
        // kept.
        if (!out.codes.count(child.symbol)) out.codes[child.symbol] = next;
      } else {
        // The size before the resize is the place of the child's new pair, so these two steps must
        // stay in this order.
        out.words[pair + bit] = static_cast<std::uint32_t>(out.words.size());
        out.words.resize(out.words.size() + 2);
        pending.push_back({nodes[node].child[bit], next});
      }
    }
  }
  return out;
}

class BitWriter {
 public:
  // Writes the highest bit first and fills each byte from the top: a code 101 at the start of the
  // stream makes the byte 0xA0. Nothing is aligned between calls, so a code may cross bytes.
  void put(const Code& c) {
    for (int i = c.length - 1; i >= 0; --i) {
      if (bits_ % 8 == 0) bytes_.push_back(0);
      if ((c.bits >> i) & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (bits_ % 8));
      ++bits_;
    }
  }
  std::int64_t bits() const { return bits_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t bits_ = 0;
};

// Highest byte first, on any machine; WordReader::word puts the bytes together in the same order.
void put_word(std::vector<std::uint8_t>& out, std::uint32_t w) {
  out.push_back(static_cast<std::uint8_t>(w >> 24));
  out.push_back(static_cast<std::uint8_t>(w >> 16));
  out.push_back(static_cast<std::uint8_t>(w >> 8));
  out.push_back(static_cast<std::uint8_t>(w));
}

// The largest D whose leaves fit 23 bits in base V+1.
int most_digits(int values) {
  if (values == 0) return 8;  // every digit escapes: any D fits
  // With 7 values the base is 8: seven digits give 2^21 patterns and an eighth would give 2^24,
  // above the limit, so the answer is 7. With 255 values it is 2.
  int digits = 0;
  for (std::int64_t patterns = 1; digits < kMostDigits && patterns * (values + 1) <= kMostPatterns; ++digits)
    patterns *= values + 1;
  return digits;
}

}  // namespace

RandomValues::RandomValues(std::int64_t positions, std::uint64_t seed, std::vector<int> choices)
    : ValueSource(positions), seed_(seed), choices_(std::move(choices)) {
  if (choices_.empty())
    for (int v = 0; v < 256; ++v) choices_.push_back(v);
}

// Depends on nothing but the seed and the index, so counting, coding and verifying all see the
// same values in whatever order they ask.
int RandomValues::value(std::int64_t index) const {
  std::uint64_t r = mix(seed_ ^ mix(static_cast<std::uint64_t>(index)));
  return choices_[static_cast<std::size_t>(r % choices_.size())];
}

// Runs over the source several times: for value frequencies, for leaf counts at each D tried, and
// for the stream. The file is opened only once everything is coded, so a failure before that
// leaves an existing file alone.
bool write_database(const std::string& path, const ValueSource& source, const Options& options,
                    Summary& summary, std::string& error) {
  const std::int64_t n = source.positions();
  if (n <= 0 || n > kPawnPositions) {
    error = "a file holds 1 to " + std::to_string(kPawnPositions) + " positions, not " + std::to_string(n);
    return false;
  }
  // Value frequencies; runs of zeros counted at once.
  std::uint64_t frequency[256] = {};
  for (std::int64_t i = 0; i < n;) {
    // The result of skip_zeros is capped at n, so a run of zeros to the end counts only real
    // positions.
    std::int64_t next = std::min(source.skip_zeros(i), n);
    frequency[0] += static_cast<std::uint64_t>(next - i);
    if (next >= n) break;
    int v = source.value(next);
    // The check comes before any value is used as an index into the arrays of 256 here and in
    // Digits.
    if (v < 0 || v > 255) {
      error = "the value of index " + std::to_string(next) + " is " + std::to_string(v) + ", not 0..255";
      return false;
    }
    ++frequency[v];
    i = next + 1;
  }
  std::vector<int> by_frequency;
  for (int v = 0; v < 256; ++v)
    if (frequency[v]) by_frequency.push_back(v);
  // The sort is stable, so equally frequent values stay in ascending order: counts of 90 for 0 and
  // 4 each for 7 and 5 give 0, 5, 7.
  std::stable_sort(by_frequency.begin(), by_frequency.end(),
                   [&](int a, int b) { return frequency[a] > frequency[b]; });
  const int table_size = std::clamp(options.table_size, 0, 255);
  std::vector<int> table(by_frequency.begin(),
                         by_frequency.begin() + std::min<std::size_t>(by_frequency.size(), table_size));

  // Without a given size, small files are cut into about three blocks: 10 positions give a size of
  // 4 and 3 blocks. From 12286 positions on the size is 4096.
  const std::int64_t block_size =
      options.block_size > 0 ? options.block_size : std::max<std::int64_t>(1, std::min(kDefaultBlock, (n + 2) / 3));
  const std::int64_t blocks = (n + block_size - 1) / block_size;
  if (block_size > 0x7fffffff || blocks > 0x7fffffff) {
    error = "too many positions in a block or too many blocks";
    return false;
  }
  // One digit more than the table has values, for the escape.
  const int base = static_cast<int>(table.size()) + 1;
  // Zero or less asks for a choice of D further down; a given D is only checked against the 23
  // bits of a leaf.
  int digits = options.digits;
  if (digits > 0) {
    std::int64_t patterns = 1;
    for (int i = 0; i < digits && base > 1; ++i) patterns *= base;
    if (digits > 0x7fffffff || (base > 1 && (digits > kMostDigits || patterns > kMostPatterns))) {
      error = "D = " + std::to_string(digits) + " digits in base " + std::to_string(base) + " do not fit 23 bits";
      return false;
    }
  }
  Counts counts;
  if (digits <= 0) {
    // The largest D whose leaves stay few.
    for (digits = most_digits(base - 1); digits > 1; --digits) {
      // Each try starts afresh. After the break `counts` belongs to the D just accepted, and tree
      // 1 is built from it.
      counts = Counts{};
      if (count_leaves(Digits(source, table, digits, block_size), digits, block_size, blocks, kChoicePatterns, counts))
        break;
    }
    // The loop stops at 1 without counting. No limit is needed here, as one digit allows at most
    // 256 patterns.
    if (digits == 1) {
      counts = Counts{};
      count_leaves(Digits(source, table, 1, block_size), 1, block_size, blocks, 0, counts);
    }
  } else {
    count_leaves(Digits(source, table, digits, block_size), digits, block_size, blocks, 0, counts);
  }
  // Must use the same table, D and block size as the counts, or the look-ups with at() below would
  // meet patterns without a code.
  const Digits d(source, table, digits, block_size);

  PrefixCode tree1 = huffman({counts.patterns.begin(), counts.patterns.end()});
  std::vector<std::pair<std::uint32_t, std::uint64_t>> escaped;
  for (int v = 0; v < 256; ++v)
    if (counts.escaped_values[v]) escaped.push_back({static_cast<std::uint32_t>(v), counts.escaped_values[v]});
  if (escaped.empty()) escaped.push_back({0, 1});  // a tree 2 all the same, never walked
  PrefixCode tree2 = huffman(escaped);

  // The stream, block by block.
  BitWriter stream;
  std::vector<std::int64_t> starts;
  std::vector<int> values;
  const std::int64_t per_block = leaves_per_block(block_size, digits);
  for (std::int64_t b = 0; b < blocks; ++b) {
    // Counted in bits from the start of the stream, not of the file; Reader::open adds the length
    // of the header.
    starts.push_back(stream.bits());
    for (std::int64_t k = 0; k < per_block; ++k) {
      const std::int64_t start = b * block_size + k * digits;
      values.clear();
      std::uint32_t pattern = d.leaf(b, start, &values);
      // A run of leaves of zeros is the same leaf again and again.
      std::int64_t same = d.zero_leaves(b, start, per_block - k);
      for (std::int64_t repeat = std::max<std::int64_t>(same, 1); repeat > 0; --repeat) {
        stream.put(tree1.codes.at(pattern));
        // The escaped values follow their leaf at once, in position order, because Reader::block
        // fetches them while it splits the leaf into digits.
        for (int v : values) stream.put(tree2.codes.at(static_cast<std::uint32_t>(v)));
      }
      if (same > 0) k += same - 1;
    }
  }
  // Block starts are stored as 32-bit words, so a larger stream could have starts that do not fit.
  if (stream.bits() >= (std::int64_t{1} << 32)) {
    error = "the coded positions take more than 2^32 bits";
    return false;
  }

  // The order is D, V, the value table, both trees, B, the number of blocks and their starts, then
  // the stream. Reader::open reads it in exactly this order, so both have to change together.
  std::vector<std::uint8_t> header;
  put_word(header, static_cast<std::uint32_t>(digits));
  put_word(header, static_cast<std::uint32_t>(table.size()));
  // Only the low byte of a value-table word is the value: the others carry
  // the word's number, which a reader must ignore.
  for (std::size_t i = 0; i < table.size(); ++i)
    put_word(header, 0x5a000000u | (static_cast<std::uint32_t>(i) << 8) | static_cast<std::uint32_t>(table[i]));
  // The word count in front of each tree tells the reader where the next part begins.
  for (const PrefixCode* tree : {&tree1, &tree2}) {
    put_word(header, static_cast<std::uint32_t>(tree->words.size()));
    for (std::uint32_t w : tree->words) put_word(header, w);
  }
  put_word(header, static_cast<std::uint32_t>(block_size));
  put_word(header, static_cast<std::uint32_t>(blocks));
  for (std::int64_t s : starts) put_word(header, static_cast<std::uint32_t>(s));

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  out.write(reinterpret_cast<const char*>(stream.bytes().data()), static_cast<std::streamsize>(stream.bytes().size()));
  out.close();
  // Tested after close, so a failure while the last buffered bytes are written out is noticed too.
  if (!out) {
    error = "cannot write " + path;
    return false;
  }

  summary = Summary{};
  summary.digits = digits;
  summary.values = static_cast<int>(table.size());
  summary.table = table;
  summary.tree1_words = static_cast<int>(tree1.words.size());
  summary.tree2_words = static_cast<int>(tree2.words.size());
  summary.block_size = block_size;
  summary.blocks = blocks;
  summary.escaped = counts.escaped;
  // The header consists of whole bytes, so only the remainder of the start itself matters: 13
  // counts as inside a byte, 16 does not.
  for (std::int64_t s : starts) summary.mid_byte_blocks += (s + 8 * static_cast<std::int64_t>(header.size())) % 8 != 0;
  summary.header_bytes = static_cast<std::int64_t>(header.size());
  summary.file_bytes = summary.header_bytes + static_cast<std::int64_t>(stream.bytes().size());
  return true;
}

// ---------------------------------------------------------------------------
// The reader.

namespace {

class WordReader {
 public:
  explicit WordReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool word(std::uint32_t& w) {
    // Fails without moving on; `at_` therefore never passes the end, which the subtraction in
    // words() relies on.
    if (at_ + 4 > bytes_.size()) return false;
    w = (std::uint32_t{bytes_[at_]} << 24) | (std::uint32_t{bytes_[at_ + 1]} << 16) |
        (std::uint32_t{bytes_[at_ + 2]} << 8) | bytes_[at_ + 3];
    at_ += 4;
    return true;
  }
  bool words(std::vector<std::uint32_t>& out, std::uint32_t count) {
    // The count comes from the file and is compared with the bytes left before the resize, so a
    // false one does not lead to a huge allocation.
    if (count > (bytes_.size() - at_) / 4) return false;
    out.resize(count);
    for (std::uint32_t& w : out) word(w);
    return true;
  }
  std::size_t at() const { return at_; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
};

// Reads bits from memory; -1 past the end.
class BitReader {
 public:
  BitReader(const std::vector<std::uint8_t>& bytes, std::int64_t bit) : bytes_(bytes), bit_(bit) {}
  int next() {
    if (bit_ < 0 || bit_ / 8 >= static_cast<std::int64_t>(bytes_.size())) return -1;
    // Takes the highest bit of a byte first, as BitWriter::put lays them down.
    int b = (bytes_[static_cast<std::size_t>(bit_ / 8)] >> (7 - bit_ % 8)) & 1;
    ++bit_;
    return b;
  }
  // A tree walk; the leaf word, or -1 for a broken stream or tree.
  std::int64_t walk(const std::vector<std::uint32_t>& tree) {
    std::uint32_t node = 0;
    // Each step of a sound tree reaches another word, so more steps than words mean that a broken
    // tree runs in a circle; the bound ends the walk.
    for (std::size_t steps = 0; steps <= tree.size(); ++steps) {
      int bit = next();
      if (bit < 0 || node + 1 >= tree.size()) return -1;
      std::uint32_t w = tree[node + bit];
      // The mark is still in the returned word; the caller masks it off.
      if (w & kLeaf) return w;
      node = w;
    }
    return -1;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::int64_t bit_;
};

}  // namespace

bool Reader::open(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  WordReader r(bytes_);
  std::uint32_t d = 0, v = 0, n1 = 0, n2 = 0, b = 0, nb = 0;
  // Evaluated strictly from left to right, since each count has to be read before the words it
  // counts. The first short read ends the chain.
  if (!r.word(d) || !r.word(v) || !r.words(table_, v) || !r.word(n1) || !r.words(tree1_, n1) || !r.word(n2) ||
      !r.words(tree2_, n2) || !r.word(b) || !r.word(nb)) {
    error = path + ": the header is cut short";
    return false;
  }
  std::vector<std::uint32_t> starts;
  if (!r.words(starts, nb)) {
    error = path + ": the block starts are cut short";
    return false;
  }
  std::int64_t patterns = 1;
  // Stops as soon as the limit is passed, so neither a large D nor the product can run away. With
  // an empty table the loop does not run, and D is bounded only by the check below.
  for (std::uint32_t i = 0; i < d && v > 0 && patterns <= kMostPatterns; ++i) patterns *= v + 1;
  if (d < 1 || d > 0x7fffffff || patterns > kMostPatterns || b < 1 || b > 0x7fffffff || n1 < 2) {
    error = path + ": D, V or B out of range";
    return false;
  }
  digits_ = static_cast<int>(d);
  block_size_ = b;
  blocks_ = nb;
  // After the starts have been read, at() is where the stream begins. A header of 100 bytes turns
  // a start of 13 into bit 813 of the file.
  const std::int64_t header_bits = 8 * static_cast<std::int64_t>(r.at());
  for (std::uint32_t s : starts) starts_.push_back(s + header_bits);
  return true;
}

// Decodes a whole block from its first bit, as codes have no fixed length and single positions
// cannot be found directly. The result has block_size_ values, padding included, or is empty for a
// bad block number or a broken stream.
std::vector<std::uint8_t> Reader::block(std::int64_t block) const {
  std::vector<std::uint8_t> out;
  if (block < 0 || block >= blocks_) return out;
  BitReader bits(bytes_, starts_[static_cast<std::size_t>(block)]);
  const std::int64_t base = static_cast<std::int64_t>(table_.size()) + 1;
  // The weight of the first digit, base to the power D - 1: 9 for base 3 and D 3. Pattern 5 then
  // splits into 5/9%3 = 0, 5/3%3 = 1 and 5%3 = 2.
  std::int64_t top = 1;
  for (int i = 1; i < digits_ && base > 1; ++i) top *= base;
  while (static_cast<std::int64_t>(out.size()) < block_size_) {
    std::int64_t leaf = bits.walk(tree1_);
    if (leaf < 0) return {};
    std::int64_t pattern = leaf & 0x7fffff;
    // In base 1 the place stays 1, so each digit comes out as 0, which is the escape there, and
    // every value is fetched through tree 2.
    for (std::int64_t place = top, i = 0; i < digits_; ++i, place = base > 1 ? place / base : 1) {
      std::int64_t digit = pattern / place % base;
      int value;
      if (digit == base - 1) {
        std::int64_t code = bits.walk(tree2_);
        if (code < 0) return {};
        value = static_cast<int>(code & 0xff);
      } else {
        // The upper bytes of a table word carry its number and have to be cut off.
        value = static_cast<int>(table_[static_cast<std::size_t>(digit)] & 0xff);
      }
      // The last leaf may reach past the block; its surplus digits are decoded but dropped.
      if (static_cast<std::int64_t>(out.size()) < block_size_) out.push_back(static_cast<std::uint8_t>(value));
    }
  }
  return out;
}

// Gives -1 for an index outside the blocks or a block that cannot be decoded. Walking a range is
// cheaper through block(), which decodes once for all its positions.
int Reader::value(std::int64_t index) const {
  if (index < 0 || block_size_ <= 0) return -1;
  std::vector<std::uint8_t> values = block(index / block_size_);
  if (values.empty()) return -1;
  return values[static_cast<std::size_t>(index % block_size_)];
}

bool verify_database(const std::string& path, const ValueSource& source, std::string& error) {
  Reader reader;
  if (!reader.open(path, error)) return false;
  const std::int64_t n = source.positions();
  // Only too few is an error: the file holds whole blocks, so the padded last one can make it hold
  // more than n.
  if (reader.positions() < n) {
    error = path + " holds " + std::to_string(reader.positions()) + " positions, fewer than " + std::to_string(n);
    return false;
  }
  for (std::int64_t b = 0; b * reader.block_size() < n; ++b) {
    std::vector<std::uint8_t> values = reader.block(b);
    if (values.empty()) {
      error = path + ": block " + std::to_string(b) + " cannot be read back";
      return false;
    }
    const std::int64_t first = b * reader.block_size();
    const std::int64_t end = std::min(n, first + reader.block_size());
    // Returns true for a mismatch and fills in the message. The values are those of one block,
    // hence the index relative to `first`.
    auto differs = [&](std::int64_t i, int want) {
      int got = values[static_cast<std::size_t>(i - first)];
      if (got == want) return false;
      error = path + ": index " + std::to_string(i) + " reads back as " + std::to_string(got) + ", not " +
              std::to_string(want);
      return true;
    };
    for (std::int64_t i = first; i < end; ++i) {
      // Moves the outer index through a run of zeros without asking the source for each value. It
      // stops at the next position that may not be 0, which the line after checks unless the block
      // has ended.
      for (std::int64_t zeros = std::min(source.skip_zeros(i), end); i < zeros; ++i)
        if (differs(i, 0)) return false;
      if (i < end && differs(i, source.value(i))) return false;
    }
  }
  return true;
}

}  // namespace endbase_write
