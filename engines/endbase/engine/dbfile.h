// A database file: one stored value per position index of one material,
// packed in blocks of prefix codes read through two code trees kept in the
// file's header.
//
// Layout (every header word 32 bits, most significant byte first):
//   D (positions per leaf of tree 1), V, V value-table words, N1, N1 words
//   of tree 1, N2, N2 words of tree 2, B (positions per block), NB, NB block
//   starts (in bits from the end of the header), then the bit stream.
// Bits are read from the most significant bit of each byte down.  A tree
// word with bit 23 set is a leaf; any other word is the index of the next
// node pair (the first word followed for bit 0, the second for bit 1).  A
// tree-1 leaf holds D digits in base V+1, the first position's digit most
// significant: a digit below V selects a value-table word (its low byte is
// the value), the digit V means that the value follows as a tree-2 code,
// whose leaf holds it in its low byte.
//
// The file is outside input: opening checks the header against the file's
// size and both trees' shapes, so that decoding never leaves a buffer and
// every tree walk ends; a file that fails a check is not opened.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "endbase/engine/board.h"

ENDBASE_NAMESPACE_BEGIN

constexpr std::uint32_t kLeafBit = 0x800000;
constexpr std::uint32_t kLeafDigits = 0x7fffff;  // the low 23 bits of a tree-1 leaf

struct DatabaseFile {
  std::FILE* handle = nullptr;
  std::uint32_t serial = 0;  // order of opening, for a fixed decoding order
  std::int64_t size = 0;     // bytes
  std::int32_t blocks = 0;   // NB
  std::int32_t digits = 0;   // D
  std::int32_t values = 0;   // V
  std::int32_t block_size = 0;  // B
  std::int32_t tree1_size = 0, tree2_size = 0;
  std::uint32_t top_place = 1;  // (V+1)^(D-1): the place of the first digit
  std::uint32_t* value_table = nullptr;
  std::uint32_t* tree1 = nullptr;
  std::uint32_t* tree2 = nullptr;
  std::int32_t* tree1_escapes = nullptr;  // by tree-1 word: escaped digits of the leaf there
  std::int64_t* block_start = nullptr;    // absolute bit positions in the file
};

// One look-up: which file and index a position has, and the value code it
// gets (DbCode): 990 not covered, else the stored value plus the offset.
struct DbLookup {
  DatabaseFile* file = nullptr;  // none: not covered
  std::int32_t index = -1;
  Move move = 0;
  std::int32_t code = kCodeNotCovered;
  std::int16_t parent = 0;  // number of the root move a reply answers
  std::int16_t offset = 0;  // 0, or 200 for a file with a pawn
};

// Opens a file and reads its header; null when the file cannot be opened,
// is not a well-formed database file, or memory runs out (whatever was
// obtained is given back).
DatabaseFile* endbase_open_file(const char* path);

// Closes the file and frees its tables; null is allowed.
void endbase_close_file(DatabaseFile* file);

// Database files open in this module now (for tests of the cache).
int endbase_files_open();

// The stop request as decoding polls it: right before and right after each
// read of the stream.
struct StopCheck {
  bool (*stopped)(const void* ctx);
  const void* ctx;
  bool operator()() const { return stopped(ctx); }
};

// A stop check that reads a flag that another thread may set.
StopCheck stop_check(const std::atomic<int>& flag);

// Fills the DbCode of every entry of a run: entries of one file and one
// block, sorted by index.  Answers 0 when done, -1 when the stop check ended
// it; entries not reached keep 990.  A stream that runs past the end of the
// file ends the run there, with the same result for the rest.
int endbase_decode(DbLookup* run, int count, const StopCheck& stop);

// The absolute bit position where the block of an index starts (-1 when
// the file has no such block).
std::int64_t endbase_block_start(const DatabaseFile& file, std::int32_t index);

ENDBASE_NAMESPACE_END
