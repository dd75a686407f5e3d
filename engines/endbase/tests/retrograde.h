// An independent solver for a king and a queen or rook against a bare
// king: the true value and distance to mate of every position, for the
// tables that the answer tests write.  It has its own square numbering
// (a1 = 0, file + 8 * rank) and move rules and shares nothing with the
// plug-in.
#pragma once

#include <cstdint>
#include <vector>

namespace retro {

enum class Result : std::int8_t { Illegal, Draw, Win, Loss };

// The value for the side to move: mates in `plies` (Win) or is mated in
// `plies` (Loss; 0: checkmated now).
struct Value {
  Result result = Result::Illegal;
  int plies = 0;
};

class PieceAgainstKing {
 public:
  // 'Q' or 'R'.
  explicit PieceAgainstKing(char piece);

  Value value(int strong_king, int piece, int weak_king, bool strong_to_move) const;
  int longest_win() const { return longest_; }

 private:
  static int at(int strong_king, int piece, int weak_king, bool strong_to_move) {
    return ((strong_king * 64 + piece) * 64 + weak_king) * 2 + (strong_to_move ? 1 : 0);
  }
  bool attacks(int piece, int target, int blocker) const;
  bool legal(int sk, int pc, int wk, bool strong_to_move) const;

  char piece_;
  std::vector<Value> values_;
  int longest_ = 0;
};

}  // namespace retro
