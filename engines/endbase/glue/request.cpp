// Host squares (file * 8 + rank) and piece codes into the engine's (a8 = 0,
// pawn 1 .. king 6, Black + 8).
#include "endbase/glue/request.h"

#include <cstring>
#include <string>

#include "interface/fen.h"

// Builds the engine's board from a host board by translating each square and piece code, then
// leaves the judgement of the position to endbase_set_position. A request is first reduced to a
// host board with its side, en-passant file and castling rights, and goes the same way.
ENDBASE_NAMESPACE_BEGIN

namespace {

// Engine piece type of each host piece type (king 1, queen 2, knight 3,
// bishop 4, rook 5, pawn 6); 0 for a host code that is no piece.
constexpr int kEngineType[8] = {0, kKing, kQueen, kKnight, kBishop, kRook, kPawn, 0};

constexpr char kInitialPosition[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

int engine_castling(int rights) {
  return (rights & host::CastleWhiteLong ? kWhiteLong : 0) | (rights & host::CastleWhiteShort ? kWhiteShort : 0) |
         (rights & host::CastleBlackLong ? kBlackLong : 0) | (rights & host::CastleBlackShort ? kBlackShort : 0);
}

}  // namespace

SetUp endbase_load_board(Board& board, const std::uint8_t host_board[host::HostBoardSize], int side,
                         int ep_file, int castling) {
  std::uint8_t squares[kSquares] = {};
  for (int hs = 0; hs < host::HostBoardSize; ++hs) {
    int code = host_board[hs];
    if (!code) continue;
    // Codes from 16 up become type 0 without a look-up, so 0x31 is refused just like a code whose
    // table entry is 0.
    int type = code < 16 ? kEngineType[host::host_piece_type(code)] : 0;
    if (!type) {
      // The board is emptied so that a refused position does not leave the previous one behind.
      board = Board{};
      return SetUp::NoPosition;
    }
    // Host rank 7 becomes row 0: a8, file 0 and rank 7, lands on engine square 0.
    int sq = square_at(7 - host::host_square_rank(hs), host::host_square_file(hs));
    squares[sq] = static_cast<std::uint8_t>(type | (host::host_piece_is_black(code) ? kBlackPiece : 0));
  }
  return endbase_set_position(board, squares, side ? kBlack : kWhite, ep_file, engine_castling(castling));
}

SetUp endbase_load_request(Board& board, const host::AnalyseRequest& request,
                           std::uint8_t shown[host::HostBoardSize]) {
  if (request.start_flag) {
    host::FenFields initial;
    std::string error;
    host::parse_fen(kInitialPosition, initial, error);
    std::memcpy(shown, initial.board, host::HostBoardSize);
    return endbase_load_board(board, initial.board, 0, 0, initial.castling);
  }
  // Copied before the set-up, so the caller can show the board even when the position is refused.
  std::memcpy(shown, request.board, host::HostBoardSize);
  return endbase_load_board(board, request.board, request.side_to_move, request.ep_file, request.castling);
}

ENDBASE_NAMESPACE_END
