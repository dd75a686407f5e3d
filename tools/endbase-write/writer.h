// Writes database files (.G) of one material from a value for every
// position index, and reads them back with a reader of its own.
//
// The encoder chooses the file's parameters from the values: the value
// table holds the most frequent values (at most `table_size`), every other
// value is escaped and coded through tree 2; each tree-1 leaf codes D
// positions; both trees are Huffman codes of what they code; blocks of B
// positions start wherever the stream before them ended, so most start in
// the middle of a byte.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace endbase_write {

// Indices of the two file types.
constexpr std::int64_t kPawnlessPositions = std::int64_t{462} << 18;
constexpr std::int64_t kPawnPositions = std::int64_t{24} << 24;

// The value of every index 0 .. positions - 1.
class ValueSource {
 public:
  explicit ValueSource(std::int64_t positions) : positions_(positions) {}
  virtual ~ValueSource() = default;
  virtual int value(std::int64_t index) const = 0;
  // The first index at or after `index` whose value may not be 0 (so that
  // long runs of zeros need not be visited one by one); positions() when
  // there is none.
  virtual std::int64_t skip_zeros(std::int64_t index) const { return index; }
  std::int64_t positions() const { return positions_; }

 private:
  std::int64_t positions_;
};

// Listed values, every other index 0.
class SparseValues : public ValueSource {
 public:
  explicit SparseValues(std::int64_t positions) : ValueSource(positions) {}
  void set(std::int64_t index, int value) { values_[index] = static_cast<std::uint8_t>(value); }
  int value(std::int64_t index) const override {
    auto it = values_.find(index);
    return it == values_.end() ? 0 : it->second;
  }
  std::int64_t skip_zeros(std::int64_t index) const override {
    auto it = values_.lower_bound(index);
    return it == values_.end() ? positions() : it->first;
  }
  const std::map<std::int64_t, std::uint8_t>& listed() const { return values_; }

 private:
  std::map<std::int64_t, std::uint8_t> values_;
};

// One byte per index.
class DenseValues : public ValueSource {
 public:
  explicit DenseValues(std::vector<std::uint8_t> bytes)
      : ValueSource(static_cast<std::int64_t>(bytes.size())), bytes_(std::move(bytes)) {}
  int value(std::int64_t index) const override { return bytes_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The same value everywhere.
class ConstantValues : public ValueSource {
 public:
  ConstantValues(std::int64_t positions, int value) : ValueSource(positions), value_(value) {}
  int value(std::int64_t) const override { return value_; }
  std::int64_t skip_zeros(std::int64_t index) const override { return value_ ? index : positions(); }

 private:
  int value_;
};

// A list of values repeated over the indices.
class PatternValues : public ValueSource {
 public:
  PatternValues(std::int64_t positions, std::vector<int> pattern)
      : ValueSource(positions), pattern_(std::move(pattern)) {}
  int value(std::int64_t index) const override {
    return pattern_[static_cast<std::size_t>(index % static_cast<std::int64_t>(pattern_.size()))];
  }

 private:
  std::vector<int> pattern_;
};

// Values drawn from a list (by default 0..255) by a hash of the seed and
// the index: the same seed gives the same file.
class RandomValues : public ValueSource {
 public:
  RandomValues(std::int64_t positions, std::uint64_t seed, std::vector<int> choices = {});
  int value(std::int64_t index) const override;

 private:
  std::uint64_t seed_;
  std::vector<int> choices_;
};

struct Options {
  int digits = 0;              // D; 0: chosen from the values
  int table_size = 7;          // most values in the value table (V)
  std::int64_t block_size = 0; // B; 0: chosen from the positions
};

// What the encoder chose and wrote.
struct Summary {
  int digits = 0;
  int values = 0;  // V
  std::vector<int> table;
  int tree1_words = 0;
  int tree2_words = 0;
  std::int64_t block_size = 0;
  std::int64_t blocks = 0;
  std::int64_t escaped = 0;          // positions whose value is escaped
  std::int64_t mid_byte_blocks = 0;  // blocks that start inside a byte
  std::int64_t header_bytes = 0;
  std::int64_t file_bytes = 0;
};

// Writes the file; false with a message when the values cannot be coded
// (a value outside 0..255, no positions) or the file cannot be written.
bool write_database(const std::string& path, const ValueSource& values, const Options& options,
                    Summary& summary, std::string& error);

// Reads database files: the whole file in memory, checked as it is read.
class Reader {
 public:
  // False with a message when the file cannot be read or is not a
  // well-formed database file.
  bool open(const std::string& path, std::string& error);

  std::int64_t positions() const { return blocks_ * block_size_; }
  int digits() const { return digits_; }
  int values() const { return static_cast<int>(table_.size()); }
  std::int64_t block_size() const { return block_size_; }
  std::int64_t blocks() const { return blocks_; }

  // The stored value of an index, or -1 when the file has no block for it
  // or its stream is broken.
  int value(std::int64_t index) const;

  // Every value of one block, in order (empty when the stream is broken).
  std::vector<std::uint8_t> block(std::int64_t block) const;

 private:
  std::vector<std::uint8_t> bytes_;
  int digits_ = 0;
  std::vector<std::uint32_t> table_, tree1_, tree2_;
  std::int64_t block_size_ = 0, blocks_ = 0;
  std::vector<std::int64_t> starts_;  // absolute bit positions
};

// Compares every value of the file with the source; false with a message
// naming the first difference.
bool verify_database(const std::string& path, const ValueSource& values, std::string& error);

}  // namespace endbase_write
