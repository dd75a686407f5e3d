// Opening a database file (header read and checked) and decoding runs of
// positions from its blocks.
#include "endbase/engine/dbfile.h"

#include <memory>
#include <new>
#include <vector>

#include "platform/win32.h"

ENDBASE_NAMESPACE_BEGIN

namespace {

std::atomic<int> g_open_files{0};
std::atomic<std::uint32_t> g_next_serial{1};

constexpr std::int64_t kMostLeafPatterns = std::int64_t{1} << 23;

// The header as a sequence of big-endian words, read in pieces of at most
// 2048 words and never beyond the file's size.
class HeaderReader {
 public:
  HeaderReader(std::FILE* file, std::int64_t size) : file_(file), size_(size) {}

  std::int64_t words_left() const { return (size_ - 4 * position_) / 4; }
  std::int64_t position() const { return position_; }

  bool word(std::uint32_t& out) { return words(&out, 1); }

  // Reads `count` words; false when the file holds fewer.
  bool words(std::uint32_t* out, std::int64_t count) {
    if (count < 0 || count > words_left()) return false;
    unsigned char bytes[4 * kHeaderPieceWords];
    while (count > 0) {
      std::int64_t piece = count < kHeaderPieceWords ? count : kHeaderPieceWords;
      std::size_t wanted = static_cast<std::size_t>(piece) * 4;
      if (std::fread(bytes, 1, wanted, file_) != wanted) return false;
      for (std::int64_t i = 0; i < piece; ++i) {
        const unsigned char* b = bytes + 4 * i;
        *out++ = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
      }
      count -= piece;
      position_ += piece;
    }
    return true;
  }

 private:
  std::FILE* file_;
  std::int64_t size_;
  std::int64_t position_ = 0;
};

template <typename T>
T* allocate(std::int64_t count) {
  return new (std::nothrow) T[count > 0 ? static_cast<std::size_t>(count) : 1];
}

// A tree is well formed when every word reachable from the root is a leaf
// or the index of a pair inside the tree, and no walk comes back to a pair
// it passed (so every walk ends at a leaf).  `leaf_ok` judges each leaf
// reached (its word and where it stands).
template <typename LeafOk>
bool tree_is_well_formed(const std::uint32_t* tree, std::int32_t size, LeafOk leaf_ok) {
  if (size < 2) return false;
  enum : std::uint8_t { Unseen, OnPath, Done };
  std::unique_ptr<std::uint8_t[]> state(new (std::nothrow) std::uint8_t[size]());
  if (!state) return false;
  struct Frame {
    std::int32_t node;
    int next;  // which of the pair's two words comes next
  };
  std::vector<Frame> path;
  path.push_back({0, 0});
  state[0] = OnPath;
  while (!path.empty()) {
    Frame& top = path.back();
    if (top.next == 2) {
      state[top.node] = Done;
      path.pop_back();
      continue;
    }
    const std::int32_t at = top.node + top.next++;
    std::uint32_t w = tree[at];
    if (w & kLeafBit) {
      if (!leaf_ok(w, at)) return false;
      continue;
    }
    if (w > static_cast<std::uint32_t>(size - 2)) return false;
    std::int32_t child = static_cast<std::int32_t>(w);
    if (state[child] == OnPath) return false;
    if (state[child] == Done) continue;
    state[child] = OnPath;
    path.push_back({child, 0});
  }
  return true;
}

// Reads and checks everything of the header; false for a file that is not
// a well-formed database file or when memory runs out.
bool read_header(DatabaseFile& f) {
  HeaderReader in(f.handle, f.size);
  std::uint32_t d = 0, v = 0, n1 = 0, n2 = 0, b = 0, nb = 0;
  if (!in.word(d) || !in.word(v)) return false;
  if (d < 1 || d > 0x7fffffffu || v >= kMostLeafPatterns || v > in.words_left()) return false;
  f.digits = static_cast<std::int32_t>(d);
  f.values = static_cast<std::int32_t>(v);
  // The D digits of a leaf must fit its 23 bits: (V+1)^D <= 2^23.
  const std::int64_t base = std::int64_t{f.values} + 1;
  std::int64_t patterns = 1;
  for (std::int32_t i = 0; i < f.digits && base > 1; ++i) {
    if (patterns > kMostLeafPatterns / base) return false;
    patterns *= base;
    if (i + 1 < f.digits) f.top_place = static_cast<std::uint32_t>(patterns);
  }
  if (!(f.value_table = allocate<std::uint32_t>(v)) || !in.words(f.value_table, v)) return false;

  if (!in.word(n1) || n1 > in.words_left()) return false;
  f.tree1_size = static_cast<std::int32_t>(n1);
  if (!(f.tree1 = allocate<std::uint32_t>(n1)) || !in.words(f.tree1, n1)) return false;
  if (!in.word(n2) || n2 > in.words_left()) return false;
  f.tree2_size = static_cast<std::int32_t>(n2);
  if (!(f.tree2 = allocate<std::uint32_t>(n2)) || !in.words(f.tree2, n2)) return false;
  if (!in.word(b) || !in.word(nb) || b < 1 || b > 0x7fffffffu || nb > in.words_left()) return false;
  f.block_size = static_cast<std::int32_t>(b);
  f.blocks = static_cast<std::int32_t>(nb);
  std::unique_ptr<std::uint32_t[]> starts(allocate<std::uint32_t>(nb));
  f.block_start = allocate<std::int64_t>(nb);
  if (!starts || !f.block_start || !in.words(starts.get(), nb)) return false;

  // Every block starts inside the file.
  const std::int64_t header_bits = 32 * in.position();
  for (std::uint32_t i = 0; i < nb; ++i) {
    f.block_start[i] = starts[i] + header_bits;
    if (f.block_start[i] >= 8 * f.size) return false;
  }

  // Each leaf's escaped digits, counted once here, let decoding pass over
  // a leaf before the wanted position without taking it apart.
  if (!(f.tree1_escapes = allocate<std::int32_t>(n1))) return false;
  bool escapes = false;
  auto leaf1_ok = [&](std::uint32_t w, std::int32_t at) {
    const std::uint32_t digits = w & kLeafDigits;
    if (digits >= patterns) return false;
    std::int32_t count = f.values == 0 ? f.digits : 0;  // with V = 0 every digit is an escape
    for (std::uint32_t place = f.top_place; f.values > 0 && place > 0; place /= static_cast<std::uint32_t>(base))
      count += (digits / place) % base == static_cast<std::uint32_t>(f.values);
    f.tree1_escapes[at] = count;
    escapes = escapes || count > 0;
    return true;
  };
  if (!tree_is_well_formed(f.tree1, f.tree1_size, leaf1_ok)) return false;
  // A file without escapes need not carry a tree 2.
  if (escapes || f.tree2_size > 0)
    if (!tree_is_well_formed(f.tree2, f.tree2_size, [](std::uint32_t, std::int32_t) { return true; })) return false;
  return true;
}

void free_tables(DatabaseFile& f) {
  delete[] f.value_table;
  delete[] f.tree1;
  delete[] f.tree2;
  delete[] f.tree1_escapes;
  delete[] f.block_start;
  f.value_table = f.tree1 = f.tree2 = nullptr;
  f.tree1_escapes = nullptr;
  f.block_start = nullptr;
}

// The bit stream of a block, read 1024 bytes at a time.
class BitStream {
 public:
  enum : int { Ended = -1, Stopped = -2 };

  BitStream(const DatabaseFile& f, std::int64_t start, const StopCheck& stop) : f_(f), stop_(stop) {
    if (std::fseek(f.handle, static_cast<long>(start / 8), SEEK_SET) != 0) {
      state_ = Ended;
      return;
    }
    refill();
    mask_ = 0x80 >> (start % 8);
  }

  // The next bit, or Ended / Stopped.
  int next() {
    if (state_) return state_;
    if (at_ == have_) {
      refill();
      if (state_) return state_;
    }
    int bit = (buffer_[at_] & mask_) ? 1 : 0;
    mask_ >>= 1;
    if (!mask_) {
      mask_ = 0x80;
      ++at_;
    }
    return bit;
  }

  // Walks a tree from its root to a leaf; `at` gets where the leaf stands.
  // The tree's shape was checked when the file was opened; the walk is
  // bounded all the same.
  int walk(const std::uint32_t* tree, std::int32_t size, std::int32_t& at) {
    std::int32_t node = 0;
    for (std::int32_t steps = 0; steps < size; ++steps) {
      int bit = next();
      if (bit < 0) return bit;
      std::uint32_t w = tree[node + bit];
      if (w & kLeafBit) {
        at = node + bit;
        return 0;
      }
      if (w > static_cast<std::uint32_t>(size - 2)) break;
      node = static_cast<std::int32_t>(w);
    }
    return state_ = Ended;
  }

 private:
  void refill() {
    if (stop_()) {
      state_ = Stopped;
      return;
    }
    have_ = static_cast<int>(std::fread(buffer_, 1, sizeof buffer_, f_.handle));
    at_ = 0;
    if (stop_()) state_ = Stopped;
    else if (have_ == 0) state_ = Ended;
  }

  const DatabaseFile& f_;
  const StopCheck& stop_;
  unsigned char buffer_[kReadBytes];
  int have_ = 0;
  int at_ = 0;
  int mask_ = 0x80;
  int state_ = 0;
};

bool flag_is_set(const void* ctx) {
  return static_cast<const std::atomic<int>*>(ctx)->load(std::memory_order_relaxed) != 0;
}

}  // namespace

StopCheck stop_check(const std::atomic<int>& flag) { return {&flag_is_set, &flag}; }

DatabaseFile* endbase_open_file(const char* path) {
  std::FILE* handle = platform::open_file(path, "rb");
  if (!handle) return nullptr;
  auto* f = new (std::nothrow) DatabaseFile;
  if (!f) {
    std::fclose(handle);
    return nullptr;
  }
  f->handle = handle;
  long size = -1;
  if (std::fseek(handle, 0, SEEK_END) == 0) size = std::ftell(handle);
  f->size = size;
  if (size < 0 || std::fseek(handle, 0, SEEK_SET) != 0 || !read_header(*f)) {
    free_tables(*f);
    std::fclose(handle);
    delete f;
    return nullptr;
  }
  f->serial = g_next_serial.fetch_add(1, std::memory_order_relaxed);
  g_open_files.fetch_add(1, std::memory_order_relaxed);
  return f;
}

void endbase_close_file(DatabaseFile* f) {
  if (!f) return;
  std::fclose(f->handle);
  free_tables(*f);
  delete f;
  g_open_files.fetch_sub(1, std::memory_order_relaxed);
}

int endbase_files_open() { return g_open_files.load(std::memory_order_relaxed); }

std::int64_t endbase_block_start(const DatabaseFile& f, std::int32_t index) {
  if (index < 0) return -1;
  std::int64_t block = index / f.block_size;
  return block < f.blocks ? f.block_start[block] : -1;
}

int endbase_decode(DbLookup* run, int count, const StopCheck& stop) {
  if (count <= 0 || !run[0].file || run[0].index < 0) return 0;
  if (count > kLongestRun) count = 1;
  const DatabaseFile& f = *run[0].file;
  const std::int64_t block = run[0].index / f.block_size;
  if (block >= f.blocks) return 0;
  const std::int64_t first = block * f.block_size;
  const std::uint32_t base = static_cast<std::uint32_t>(f.values) + 1;

  BitStream stream(f, f.block_start[block], stop);
  auto failed = [](int r) { return r == BitStream::Stopped ? -1 : 0; };
  int k = 0;
  std::int64_t wanted = run[0].index - first;
  std::int64_t position = 0;
  std::int32_t at = 0;
  for (;;) {
    if (int r = stream.walk(f.tree1, f.tree1_size, at)) return failed(r);
    if (position + f.digits <= wanted) {
      // A leaf before the wanted position: only its escapes are read, to
      // keep in step.
      for (std::int32_t e = f.tree1_escapes[at]; e > 0; --e) {
        std::int32_t code_at = 0;
        if (int r = stream.walk(f.tree2, f.tree2_size, code_at)) return failed(r);
      }
      position += f.digits;
      continue;
    }
    const std::uint32_t digits = f.tree1[at] & kLeafDigits;
    std::uint32_t place = f.top_place;
    for (std::int32_t d = 0; d < f.digits; ++d, ++position) {
      const std::uint32_t digit = base > 1 ? (digits / place) % base : 0;
      if (base > 1) place /= base;
      int value = 0;
      if (digit == static_cast<std::uint32_t>(f.values)) {
        // Every escaped value is read, wanted or not, to keep in step.
        std::int32_t code_at = 0;
        if (int r = stream.walk(f.tree2, f.tree2_size, code_at)) return failed(r);
        value = f.tree2[code_at] & 0xff;
      } else {
        value = f.value_table[digit] & 0xff;
      }
      if (position != wanted) continue;
      const std::int32_t index = run[k].index;
      for (; k < count && run[k].index == index; ++k)
        run[k].code = value == 0 ? kCodeNotCovered : value + run[k].offset;
      if (k == count) return 0;
      wanted = run[k].index - first;
      if (wanted <= position || wanted >= f.block_size) return 0;  // not a run of this block
    }
  }
}

ENDBASE_NAMESPACE_END
