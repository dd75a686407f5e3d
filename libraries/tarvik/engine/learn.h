// The learn file: results of long searches kept in "vxtarvik.lrn" in the
// plug-in's folder, held in memory as one 57352-byte image from start to
// end, written back whole after every stored result and at the end, and
// loaded into the main hash table whenever it is cleared.
#pragma once

#include <cstdint>
#include <cstdio>

#include "tarvik/engine/config.h"
#include "tarvik/engine/hash.h"

namespace tarvik {

// Result of opening the learn file.
enum class LearnOpen {
  Opened,        // the file is open and its image valid
  NameTooLong,   // the folder and the file name do not fit the name's buffer
  NotOpened,     // the file can neither be opened for update nor created
  WriteFailed,   // a fresh image could not be written
  TooShort,      // the file is shorter than an image
  BadMagic,      // the image does not start with the magic word
  BadCount,      // the record count lies outside 0..4096
};

struct LearnRecord {
  std::uint32_t check;  // high half of the position key
  std::uint32_t index;  // low half
  std::uint16_t move;   // from square in the low byte, to square in the high byte
  std::int16_t score;   // White's view
  std::uint8_t side;    // side to move at the root
  std::uint8_t depth;   // depth of the completed iteration
};

struct LearnFile {
  std::uint8_t image[LearnFileSize] = {};
  std::FILE* file = nullptr;
};

// Joins the folder and the file name: "%s\%s", or without the separator
// when the folder ends in one.  False when the result does not fit `size`.
bool tarvik_learn_path(const char* folder, char* out, int size);

// Opens (or creates) the file in the folder and reads its image.
LearnOpen tarvik_learn_open(LearnFile& learn, const char* folder);
// Appends a record (dropping the oldest 64 when the image is full) and
// writes the image back; 1 when a record was added.
int tarvik_learn_store(LearnFile& learn, std::uint64_t key, std::uint16_t move, int depth, int side, int score);
// Puts every record into the main table; 1 when the image is valid.
int tarvik_learn_load(const LearnFile& learn, HashTables& tables);
// Writes the image at offset 0; 1 when written.  A failed write closes the
// file for the rest of the run.
int tarvik_learn_write(LearnFile& learn);
// The end of the run: the image written back when valid, the file closed;
// 1 only when the write succeeded.
int tarvik_learn_close(LearnFile& learn);

// The image's fields.
bool tarvik_learn_valid(const LearnFile& learn);
int tarvik_learn_count(const LearnFile& learn);
LearnRecord tarvik_learn_record(const LearnFile& learn, int i);

}  // namespace tarvik
