// Reading, writing, storing and probing the learn tables; the log.
#include "lumbra/engine/learn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lumbra/engine/hash.h"

namespace lumbra {
namespace {

// Bytes are least significant first, so 01 02 00 00 reads as 513 on any host. Each byte is widened
// to unsigned before its shift, because a top byte of 128 or more shifted by 24 would not fit a
// signed int.
std::uint32_t read32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}
std::uint16_t read16(const unsigned char* b) {
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}
void write32(unsigned char* b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
}
void write16(unsigned char* b, std::uint16_t v) {
  b[0] = static_cast<unsigned char>(v);
  b[1] = static_cast<unsigned char>(v >> 8);
}

// A record as the file holds it; an invalid one reads as empty.
LearnRecord decode(const unsigned char* b) {
  LearnRecord r{};
  r.key = read32(b);
  r.score = static_cast<std::int32_t>(read32(b + 4));
  r.runs = read16(b + 8);
  r.move = read32(b + 12);
  r.bound = b[16];
  r.depth = b[17];
  const std::uint32_t flags = move_flags(r.move);
  // A record that fails one test comes back all zero, and key 0 is what the store takes for a free
  // slot. The square and promotion tests keep a damaged file from handing out a move that indexes
  // outside the board or promotes to a pawn or king.
  const bool valid =
      r.key != 0 && r.score >= -(Mate + MaxPly + 1) && r.score <= Mate + MaxPly + 1 && r.runs <= LearnMaxRuns &&
      (r.bound == BoundExact || r.bound == BoundLower || r.bound == BoundUpper) &&
      r.depth <= DeepestDepthCap + MateDepthBonus + 8 && move_to(r.move) < 64 && move_from(r.move) < 64 &&
      (flags & ~0x2ffu) == 0 &&
      (!(flags & FlagPromotion) || ((flags & FlagPromotionKind) >= Knight && (flags & FlagPromotionKind) <= Queen));
  if (!valid) return LearnRecord{};
  return r;
}

void encode(const LearnRecord& r, unsigned char* b) {
  // Clearing first gives the two unused fields, bytes 10-11 and 18-19, a fixed value of 0 in the
  // file.
  std::memset(b, 0, LearnRecordBytes);
  write32(b, r.key);
  write32(b + 4, static_cast<std::uint32_t>(r.score));
  write16(b + 8, r.runs);
  write32(b + 12, r.move);
  b[16] = r.bound;
  b[17] = r.depth;
}

// Writes the counter and every record; false when a write fails.
bool write_image(std::FILE* f, const LearnFile& file) {
  unsigned char counter[2];
  write16(counter, static_cast<std::uint16_t>(file.runs));
  if (std::fwrite(counter, 1, 2, f) != 2) return false;
  unsigned char chunk[256 * LearnRecordBytes];
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < LearnRecords; i += 256) {
      // Records go out in blocks of 256 and i + j is not checked against the table's end, so
      // LearnRecords must be a multiple of 256.
      for (int j = 0; j < 256; ++j) encode(file.table[side][i + j], chunk + j * LearnRecordBytes);
      if (std::fwrite(chunk, 1, sizeof chunk, f) != sizeof chunk) return false;
    }
  }
  return true;
}

}  // namespace

bool lumbra_join_path(char* out, const char* folder, const char* name) {
  const char* base = folder ? folder : "";
  const std::size_t a = std::strlen(base);
  const std::size_t b = std::strlen(name);
  // The extra 1 is for the terminating zero. No separator is added, so the folder must end with
  // its own: "data/" and "Lumbra.Learn" need 5 + 12 + 1 = 18 bytes.
  if (a + b + 1 > PathLimit) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, base, a);
  std::memcpy(out + a, name, b + 1);
  return true;
}

void lumbra_learn_open(LearnFile& file, const char* folder) {
  // Cleared before anything can fail, so that each early return leaves learning off.
  file.read = false;
  file.runs = 0;
  std::memset(file.table, 0, sizeof file.table);
  if (!lumbra_join_path(file.path, folder, "Lumbra.Learn")) return;
  std::FILE* f = std::fopen(file.path, "r+b");
  if (!f) {
    f = std::fopen(file.path, "wb");
    if (!f) return;
    const bool written = write_image(f, file);
    // Buffered data may reach the disk only in fclose, so its result counts as much as that of the
    // writes.
    if (std::fclose(f) != 0 || !written) return;
    file.read = true;
    return;
  }
  unsigned char* image = static_cast<unsigned char*>(std::calloc(1, static_cast<std::size_t>(LearnFileBytes)));
  if (!image) {
    std::fclose(f);
    return;
  }
  const std::size_t got = std::fread(image, 1, static_cast<std::size_t>(LearnFileBytes), f);
  std::fclose(f);
  if (got >= 2) {
    const int runs = read16(image);
    file.runs = runs > LearnMaxRuns ? LearnMaxRuns : runs;
  }
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < LearnRecords; ++i) {
      // The 2-byte counter comes first, then side 0's records, then side 1's. With 20-byte
      // records, record 3 of side 0 starts at 2 + 3 * 20 = 62.
      const std::size_t at = 2 + (static_cast<std::size_t>(side) * LearnRecords + i) * LearnRecordBytes;
      // A record cut off by the end of the file is not decoded; it keeps the zeros set above.
      if (at + LearnRecordBytes > got) break;
      file.table[side][i] = decode(image + at);
    }
  }
  std::free(image);
  file.read = true;
}

int lumbra_learn_close(LearnFile& file) {
  if (!file.read) return 0;
  // From here on store and find do nothing, and a second close returns 0 without writing.
  file.read = false;
  // This mode does not truncate: the image has a fixed size and overwrites the old one in place.
  std::FILE* f = std::fopen(file.path, "r+b");
  if (!f) return 0;
  // The counter stops at LearnMaxRuns because decode rejects records with a higher run number.
  if (file.runs < LearnMaxRuns) ++file.runs;
  const bool written = write_image(f, file);
  const int closed = std::fclose(f);
  return written ? closed : EOF;
}

void lumbra_learn_store(LearnFile& file, int side, std::uint32_t key_a, std::uint32_t key_b, int depth, int score,
                        int alpha, int beta, std::uint32_t move, int ply) {
  if (!file.read || key_a == 0) return;
  LearnRecord* table = file.table[side];
  // The mask acts as a remainder only while LearnRecords is a power of two; it also wraps the
  // probes from the last slot to the first.
  const int start = static_cast<int>(key_b & (LearnRecords - 1));
  LearnRecord* target = nullptr;
  for (int k = 0; k < LearnStoreProbes && !target; ++k) {
    LearnRecord& r = table[(start + k) & (LearnRecords - 1)];
    // The first slot in probe order wins that holds this position, is empty, or is more than
    // LearnMaxAge runs old. If none qualifies, the new result is dropped.
    if (r.key == key_a || r.key == 0 || r.runs + LearnMaxAge < file.runs) target = &r;
  }
  if (!target) return;
  // For the same position a deeper record stays. At equal depth the new result loses if it is only
  // an upper bound or the old one is exact. Stored mate depths include MateDepthBonus, so a mate
  // gives way only to a search deeper by that much.
  if (target->key == key_a &&
      (target->depth > depth || (target->depth == depth && (score <= alpha || target->bound == BoundExact))))
    return;
  target->key = key_a;
  target->runs = static_cast<std::uint16_t>(file.runs);
  target->unused = 0;
  target->unused2 = 0;
  if (depth < 0) depth = 0;
  if (score >= MateBand) {
    target->depth = static_cast<std::uint8_t>(depth + MateDepthBonus);
    // Adding ply turns a distance counted from the root into one counted from this node: Mate - 10
    // found at ply 4 is stored as Mate - 6. Find returns the score in this form, so its user has
    // to convert it back for its own ply.
    target->score = score + ply;
    target->bound = BoundExact;
    target->move = move;
  } else if (score <= -MateBand) {
    target->depth = static_cast<std::uint8_t>(depth + MateDepthBonus);
    target->score = score - ply;
    target->bound = BoundExact;
    target->move = 0;
  } else {
    target->depth = static_cast<std::uint8_t>(depth);
    target->score = score;
    // With a window of 10 to 30, a score of 35 is a lower bound, 5 an upper bound and 20 exact. An
    // upper bound keeps no move, since no move raised alpha.
    target->bound = score >= beta ? BoundLower : score <= alpha ? BoundUpper : BoundExact;
    target->move = target->bound == BoundUpper ? 0 : move;
  }
}

const LearnRecord* lumbra_learn_find(const LearnFile& file, int side, std::uint32_t key_a, std::uint32_t key_b,
                                     int depth) {
  if (!file.read || key_a == 0) return nullptr;
  const LearnRecord* table = file.table[side];
  const int start = static_cast<int>(key_b & (LearnRecords - 1));
  for (int k = 0; k < LearnReadProbes; ++k) {
    const LearnRecord& r = table[(start + k) & (LearnRecords - 1)];
    // The first record with this key ends the probe, even when it is too shallow. The pointer
    // leads into the table itself, so a later store may change what it shows.
    if (r.key == key_a) return r.depth < depth ? nullptr : &r;
  }
  return nullptr;
}

int lumbra_log(LogFile& log, const char* text) {
  if (log.path[0] == '\0') return EOF;
  // The first successful open truncates the file and later ones append. Closing after each message
  // flushes it out of the program's buffers.
  std::FILE* f = std::fopen(log.path, log.written ? "a" : "w");
  if (!f) return EOF;
  log.written = true;
  std::fprintf(f, "%s\n", text ? text : "");
  return std::fclose(f);
}

}  // namespace lumbra
