// Building an AnalyseRequest from a position and game moves, and reading one
// back, as a host does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostchess/movegen.h"
#include "interface/host_records.h"

namespace hostchess {

// The search fields of a request.
struct SearchSettings {
  std::int16_t lines = 1;
  std::int16_t mode = host::ModeClock;
  std::int32_t remaining_seconds = 60;
  std::int32_t increment_seconds = 0;
  std::int16_t moves_to_go = host::MovesToGoRestOfGame;
  std::int16_t depth = 5;
  std::int16_t ponder = 0;
};

// The position part of a request: where the game starts and its moves.
struct Game {
  bool from_start = true;  // no FEN given: the request carries the start flag
  Position start;          // position before the first game move
  std::vector<Move> moves; // game moves with their host flags
  Position current;        // position after the game moves
};

// Sets up a game from a FEN (null: the standard initial position) and a
// space-separated list of moves in coordinate notation.  Answers false with
// a message on an invalid FEN, an illegal or malformed move or more game
// moves than a request holds.
bool setup_game(const char* fen, std::string_view moves, Game& game, std::string& error);

// Writes the game and the search settings into a request; every other byte
// of the request is 0.  The board is written even with the start flag set.
void fill_request(const Game& game, const SearchSettings& settings, host::AnalyseRequest& out);

// setup_game followed by fill_request.
bool build_request(const char* fen, std::string_view moves, const SearchSettings& settings,
                   host::AnalyseRequest& out, std::string& error);

// Reads the position and the game moves of a request as a careful plug-in
// does: the start flag or the board (which must hold a playable position),
// castling rights kept only while king and rook stand at home, the
// en-passant file kept only when a pawn that can have made a double step
// stands there, and each game move matched against the legal moves by its
// squares and promotion (byte 2 is not trusted).  Answers false with a
// message for a board that cannot be played, a move count outside 0..512 or
// an illegal game move.
bool read_request(const host::AnalyseRequest& request, Game& game, std::string& error);

}  // namespace hostchess
