// Shared pieces of the database plug-ins' tests: temporary table folders,
// positions from FEN text, the index a position has in a file, and files
// written by the writer tool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "endbase/engine/board.h"
#include "endbase/engine/config.h"
#include "endbase/engine/index.h"
#include "writer.h"

namespace endbase_test {

namespace fs = std::filesystem;
using endbase::Board;
using endbase::DiscEntry;

// A new empty folder under the system's temporary folder, removed again
// with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }
  // The folder as the plug-in takes it: its path with a final separator.
  std::string text() const;

 private:
  fs::path path_;
};

// The position of a FEN on the engine's board (through the plug-in's own
// request path); a FEN that cannot be set up fails the running test.
Board board_from_fen(const char* fen);

// The index the position on the board has in the file of a disc entry, or
// -1 when its material does not match or it has no place in the file.
std::int32_t index_in(const DiscEntry& entry, const Board& board);

// Writes a file and fails the test when it cannot be written.
endbase_write::Summary write_file(const fs::path& path, const endbase_write::ValueSource& values,
                                  const endbase_write::Options& options = {});

}  // namespace endbase_test
