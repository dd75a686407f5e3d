// A brute-force problem solver for the tests, written apart from the engine:
// its own board (10 x 12 mailbox, rank-major, FEN letters), its own legal
// move generation by copy and test, and the problem definitions written out
// as plain recursion without windows, ordering or pruning.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace reference {

struct Position {
  char cell[120];  // FEN letter, '.' empty, ' ' off the board
  bool white_to_move;
  bool castle_K, castle_Q, castle_k, castle_q;
  int ep_square;  // mailbox square a pawn may capture onto, -1 none
};

struct Move {
  int from, to;
  char promotion;  // 'q', 'r', 'b', 'n' or 0
  std::string text() const;
};

Position from_fen(const std::string& fen);
std::vector<Move> legal_moves(const Position& p);
Position play(const Position& p, const Move& m);
bool in_check(const Position& p);
bool checkmated(const Position& p);
std::uint64_t perft(const Position& p, int depth);

// Keys of the shortest direct mate within max_moves moves (`length` gets its
// number of moves, 0 when none).
std::set<std::string> mate_keys(const std::string& fen, int max_moves, int* length);

// Keys of the shortest selfmate within max_moves moves of the side to move.
std::set<std::string> selfmate_keys(const std::string& fen, int max_moves, int* length);

// Every line ("m1 m2 ...") of the shortest helpmate within max_moves moves of
// each side: the side to move starts and is mated by the opponent's last move.
std::set<std::string> helpmate_lines(const std::string& fen, int max_moves, int* length);

}  // namespace reference
