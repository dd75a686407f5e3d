// Shared pieces of the database plug-ins' tests.
#include "helpers.h"

#include <gtest/gtest.h>

#include <random>

#include "endbase/glue/request.h"
#include "interface/fen.h"

namespace endbase_test {

// create_directory answers false when the folder already exists, so the loop draws a new number
// until this object has made the folder itself. The destructor can then delete the whole tree
// without touching a folder that belongs to another run.
TempFolder::TempFolder() {
  std::random_device random;
  fs::path base = fs::temp_directory_path();
  do {
    path_ = base / ("Endbase Tables " + std::to_string(random()));
  } while (!fs::create_directory(path_));
}

TempFolder::~TempFolder() {
  // The overload with an error code reports a failed removal through it instead of throwing, which
  // a destructor must not do.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TempFolder::text() const {
  std::string text = path_.string();
  text += static_cast<char>(fs::path::preferred_separator);
  return text;
}

Board board_from_fen(const char* fen) {
  host::AnalyseRequest request{};
  std::string error;
  Board board;
  if (!host::read_fen(fen, request, error)) {
    // A recorded failure does not end the test, so the caller goes on with this default board.
    ADD_FAILURE() << fen << ": " << error;
    return board;
  }
  std::uint8_t shown[host::HostBoardSize];
  if (endbase::endbase_load_request(board, request, shown) != endbase::SetUp::Ok)
    ADD_FAILURE() << fen << ": the engine cannot set it up";
  return board;
}

std::int32_t index_in(const DiscEntry& e, const Board& board) {
  endbase::Man men[endbase::kMaxMen];
  int count = endbase::endbase_collect_men(board, men);
  // In slot order: K waits, k is to move, then the entry's own three men.
  int codes[endbase::kSlots] = {endbase::kKing, endbase::kKing + endbase::kToMove, e.p1, e.p2, e.p3};
  int squares[endbase::kSlots];
  if (!endbase::endbase_match_material(codes, men, count, squares)) return -1;
  return e.type == endbase::kTypeOnePawn ? endbase::endbase_index_pawn(squares)
                                         : endbase::endbase_index_pawnless(squares);
}

endbase_write::Summary write_file(const fs::path& path, const endbase_write::ValueSource& values,
                                  const endbase_write::Options& options) {
  endbase_write::Summary summary;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
  EXPECT_TRUE(endbase_write::write_database(path.string(), values, options, summary, error)) << error;
  return summary;
}

}  // namespace endbase_test
