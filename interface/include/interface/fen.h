// FEN text, read into the position fields of a request, and the square and
// placement texts that go with it.  The reader checks the text only (eight
// ranks of eight squares, known letters, a side, castling letters, an
// en-passant square, counters); whether the position can be played is for
// the one who loads it (a plug-in's request loading, the host's chess).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "interface/host_records.h"

namespace host {

struct FenFields {
  std::uint8_t board[HostBoardSize] = {};  // HostPieceCode per HostSquare
  int side = 0;                            // 0 white, 1 black
  std::uint8_t castling = 0;               // CastlingRights
  int ep_square = -1;                      // HostSquare a pawn passed over, or -1
  int halfmove_clock = 0;
  int fullmove_number = 1;
};

// Reads a FEN of 4 or 6 fields.  Answers false with a message naming the
// first fault.
bool parse_fen(std::string_view fen, FenFields& out, std::string& error);

// Writes the position into a request as a host does for a set-up position:
// board, start flag 0, side to move, en-passant file (1..8, 0 none),
// castling rights, no game moves.  Other fields stay as they are.
void fill_request_position(const FenFields& fen, AnalyseRequest& request);

// parse_fen followed by fill_request_position.
bool read_fen(std::string_view fen, AnalyseRequest& request, std::string& error);

// The placement field of a host board; a code that is no piece shows as '?'.
std::string fen_placement(const std::uint8_t board[HostBoardSize]);

// Square name such as "e4"; "??" for a number outside the board.
std::string square_name(int square);

}  // namespace host
