// The learn file "Lumbra.Learn": search results that survive from one run
// to the next, with the rules that store and probe them; and the log file
// "Lumbra.Log".
#pragma once

#include <cstdint>

#include "lumbra/engine/config.h"

namespace lumbra {

#pragma pack(push, 1)
struct LearnRecord {
  std::uint32_t key;   // check key (key half A); 0 empty
  std::int32_t score;  // mate scores relative to the node that stored them
  std::uint16_t runs;  // run counter when stored
  std::uint16_t unused;
  std::uint32_t move;  // 0 for an upper bound or a mate against the side
  std::uint8_t bound;
  std::uint8_t depth;  // MateDepthBonus added for a mate score
  std::uint16_t unused2;
};
#pragma pack(pop)
static_assert(sizeof(LearnRecord) == LearnRecordBytes);

struct LearnFile {
  char path[PathLimit] = {};
  bool read = false;  // the file was read at start: learning may run, the file is written back
  int runs = 0;       // completed runs, at most LearnMaxRuns
  LearnRecord table[2][LearnRecords];  // by side to move
};

// folder + name into `out`; false (and an empty path) when it does not fit.
bool lumbra_join_path(char* out, const char* folder, const char* name);

// Forms the path and reads the file; a missing file is created empty.
// Records that do not hold valid values are read as empty, and a short file
// leaves the records it lacks empty.  When the file can be neither read nor
// created, learning stays off.
void lumbra_learn_open(LearnFile& file, const char* folder);

// Writes the whole file back with the run counter increased: the result of
// closing it (0 on success, also 0 when nothing was written).
int lumbra_learn_close(LearnFile& file);

void lumbra_learn_store(LearnFile& file, int side, std::uint32_t key_a, std::uint32_t key_b, int depth, int score,
                        int alpha, int beta, std::uint32_t move, int ply);

// The record of the position when it was searched at least `depth` deep.
const LearnRecord* lumbra_learn_find(const LearnFile& file, int side, std::uint32_t key_a, std::uint32_t key_b,
                                     int depth);

// The log: the first message after the module is loaded empties the file.
struct LogFile {
  char path[PathLimit] = {};
  bool written = false;
};

// Writes one message and a line end; answers the result of closing the
// file (0 when written), EOF when it could not be opened.
int lumbra_log(LogFile& log, const char* text);

}  // namespace lumbra
