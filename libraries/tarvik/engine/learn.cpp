// The learn file's image, its file and its records (little-endian, packed).
#include "tarvik/engine/learn.h"

#include <cstring>

#include "platform/win32.h"

namespace tarvik {
namespace {

// Assembles the word byte by byte, so the file reads alike on hosts of either byte order. The
// casts come before the shifts because p[3] << 24 in plain int could reach the sign bit. Bytes 01
// 02 00 00 give 0x0201 = 513.
std::uint32_t get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void put32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}
void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// No range test here: callers keep i within 0..LearnRecords - 1. The 57352-byte image is an 8-byte
// header (magic, count) and 4096 records of 14 bytes, so record 2 starts at 8 + 28 = 36.
std::uint8_t* record_at(std::uint8_t* image, int i) { return image + LearnHeaderSize + i * LearnRecordSize; }
const std::uint8_t* record_at(const std::uint8_t* image, int i) {
  return image + LearnHeaderSize + i * LearnRecordSize;
}

void fresh_image(LearnFile& learn) {
  std::memset(learn.image, 0, sizeof learn.image);
  put32(learn.image, LearnMagic);
}

void forget_file(LearnFile& learn) {
  if (learn.file) std::fclose(learn.file);
  learn.file = nullptr;
}

// Needs an open file. The seek also serves as the positioning call that C requires between reading
// and writing an update stream, and the flush makes a failed write show up here rather than at the
// close.
bool write_image(LearnFile& learn) {
  return std::fseek(learn.file, 0, SEEK_SET) == 0 &&
         std::fwrite(learn.image, sizeof learn.image, 1, learn.file) == 1 && std::fflush(learn.file) == 0;
}

}  // namespace

bool tarvik_learn_valid(const LearnFile& learn) { return get32(learn.image) == LearnMagic; }

int tarvik_learn_count(const LearnFile& learn) { return static_cast<std::int32_t>(get32(learn.image + 4)); }

LearnRecord tarvik_learn_record(const LearnFile& learn, int i) {
  const std::uint8_t* r = record_at(learn.image, i);
  return {get32(r), get32(r + 4), get16(r + 8), static_cast<std::int16_t>(get16(r + 10)), r[12], r[13]};
}

bool tarvik_learn_path(const char* folder, char* out, int size) {
  if (!folder || !out || size <= 0) return false;
  const std::size_t length = std::strlen(folder);
  // The length test keeps an empty folder from reading folder[-1].
  const bool separated = length > 0 && folder[length - 1] == '\\';
  const int written = std::snprintf(out, static_cast<std::size_t>(size), separated ? "%s%s" : "%s\\%s", folder,
                                    LearnFileName);
  // snprintf answers the length without the terminator, so written == size already means a cut
  // name. The cut text is cleared lest a caller open a wrong file.
  if (written < 0 || written >= size) {
    out[0] = '\0';
    return false;
  }
  return true;
}

LearnOpen tarvik_learn_open(LearnFile& learn, const char* folder) {
  forget_file(learn);
  std::memset(learn.image, 0, sizeof learn.image);
  char path[LearnPathSize];
  if (!tarvik_learn_path(folder, path, sizeof path)) return LearnOpen::NameTooLong;

  // An existing file is opened for update and never emptied; only a
  // missing one is created.
  std::FILE* file = platform::open_file(path, "r+b");
  if (!file && !platform::file_exists(path)) file = platform::open_file(path, "w+b");
  if (!file) return LearnOpen::NotOpened;
  learn.file = file;

  long length = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  // Length 0 covers the file just created and an existing empty one; both get a zeroed image with
  // the magic word and a count of 0.
  if (length == 0) {
    fresh_image(learn);
    if (!write_image(learn)) {
      put32(learn.image, 0);
      forget_file(learn);
      return LearnOpen::WriteFailed;
    }
    return LearnOpen::Opened;
  }
  // A longer file passes, and just its first LearnFileSize bytes are read.
  if (length < LearnFileSize || std::fread(learn.image, sizeof learn.image, 1, file) != 1) {
    std::memset(learn.image, 0, sizeof learn.image);
    forget_file(learn);
    return LearnOpen::TooShort;
  }
  if (!tarvik_learn_valid(learn)) {
    forget_file(learn);
    return LearnOpen::BadMagic;
  }
  // The count is read as signed, so a stored 0xFFFFFFFF arrives as -1 and is refused below.
  const int count = tarvik_learn_count(learn);
  if (count < 0 || count > LearnRecords) {
    // A corrupt count would take the records past the image.
    std::memset(learn.image, 0, sizeof learn.image);
    forget_file(learn);
    return LearnOpen::BadCount;
  }
  return LearnOpen::Opened;
}

int tarvik_learn_write(LearnFile& learn) {
  if (!learn.file) return 0;
  // An invalid image closes the file just as a failed write does, and later calls then return 0 at
  // the first test.
  if (tarvik_learn_valid(learn) && write_image(learn)) return 1;
  forget_file(learn);
  return 0;
}

int tarvik_learn_store(LearnFile& learn, std::uint64_t key, std::uint16_t move, int depth, int side, int score) {
  if (!tarvik_learn_valid(learn)) return 0;
  int count = tarvik_learn_count(learn);
  if (count < 0 || count > LearnRecords) return 0;
  // At 4096 records with 64 dropped, records 64..4095 move down to 0..4031, the new one becomes
  // number 4032 and the count 4033. The ranges overlap, hence memmove.
  if (count > LearnRecords - 1) {
    std::memmove(record_at(learn.image, 0), record_at(learn.image, LearnDrop),
                 static_cast<std::size_t>(count - LearnDrop) * LearnRecordSize);
    count -= LearnDrop;
  }
  std::uint8_t* r = record_at(learn.image, count);
  put32(r, static_cast<std::uint32_t>(key >> 32));
  put32(r + 4, static_cast<std::uint32_t>(key));
  put16(r + 8, move);
  // Going through int16_t keeps the sign: -50 is stored as 0xFFCE and read back as -50.
  put16(r + 10, static_cast<std::uint16_t>(static_cast<std::int16_t>(score)));
  r[12] = static_cast<std::uint8_t>(side);
  r[13] = static_cast<std::uint8_t>(depth);
  put32(learn.image + 4, static_cast<std::uint32_t>(count + 1));
  // The result is not passed on: the record stays in memory, and is counted as added, even when
  // the file is closed or the write fails.
  tarvik_learn_write(learn);
  return 1;
}

int tarvik_learn_load(const LearnFile& learn, HashTables& tables) {
  if (!tarvik_learn_valid(learn)) return 0;
  const int count = tarvik_learn_count(learn);
  if (count <= 0) return 1;
  // The entry count is the divisor below, so an unallocated or empty table has to be refused
  // first.
  if (count > LearnRecords || !tables.main || tables.sizes.main_entries == 0) return 0;
  for (int i = 0; i < count; ++i) {
    const LearnRecord r = tarvik_learn_record(learn, i);
    // Records run from oldest to newest and overwrite the entry unconditionally, so of two records
    // that fall on the same entry the later one stays.
    MainEntry& e = tables.main[r.index % tables.sizes.main_entries];
    e.check = r.check;
    e.move = r.move;
    e.depth = r.depth;
    e.score = r.score;
    e.flags = static_cast<std::uint8_t>(r.side == 0 ? HashHasMove | HashLearned : HashLearned);
  }
  return 1;
}

int tarvik_learn_close(LearnFile& learn) {
  int written = 0;
  if (learn.file && tarvik_learn_valid(learn)) written = write_image(learn) ? 1 : 0;
  forget_file(learn);
  return written;
}

}  // namespace tarvik
