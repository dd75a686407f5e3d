// Make and unmake of the Tarvik engine, with the legality decision inside
// the make, the null move, the attack tests, the check-record scan and the
// legality test that tries a move without making it.  Every routine exists
// for White and for Black: one template, its two members named below.
#pragma once

#include "tarvik/engine/board.h"

namespace tarvik {

// Makes a move of side S: 1 made (the child ply is current), 0 illegal
// (the position, the counters and the ply pointer are unchanged).
template <int S>
int tarvik_make(Position& pos, Move m);
// Takes back the move of the current ply record (made by side S).
template <int S>
void tarvik_unmake(Position& pos);
// 1 when a piece of side A attacks the square.
template <int A>
int tarvik_attacked_by(const Position& pos, int square);
// 1 when side S may make the move (pseudo-legal input); nothing changes.
template <int S>
int tarvik_is_legal(Position& pos, Move m);
// The checks on the king of side K standing on k, found from scratch.
template <int K>
CheckRecord tarvik_checks_on(const Position& pos, int k);
// Rebuilds the current ply's check record for the king of side K at k.
template <int K>
CheckRecord tarvik_find_checks_on(Position& pos, int k);

// The null move of side s and its unmake.
void tarvik_make_null(Position& pos, int s);
void tarvik_unmake_null(Position& pos, int s);

// Writes a found check into the first pair when it is empty, else the second.
inline void tarvik_record_check(CheckRecord& c, int kind, int step) {
  if (c.kind1 == 0) {
    c.kind1 = static_cast<std::uint8_t>(kind);
    c.step1 = static_cast<std::int8_t>(step);
  } else {
    c.kind2 = static_cast<std::uint8_t>(kind);
    c.step2 = static_cast<std::int8_t>(step);
  }
}

inline int tarvik_make_white(Position& pos, Move m) { return tarvik_make<White>(pos, m); }
inline int tarvik_make_black(Position& pos, Move m) { return tarvik_make<Black>(pos, m); }
inline void tarvik_unmake_white(Position& pos) { tarvik_unmake<White>(pos); }
inline void tarvik_unmake_black(Position& pos) { tarvik_unmake<Black>(pos); }
inline int tarvik_attacked_by_white(const Position& pos, int q) { return tarvik_attacked_by<White>(pos, q); }
inline int tarvik_attacked_by_black(const Position& pos, int q) { return tarvik_attacked_by<Black>(pos, q); }
inline int tarvik_is_legal_white(Position& pos, Move m) { return tarvik_is_legal<White>(pos, m); }
inline int tarvik_is_legal_black(Position& pos, Move m) { return tarvik_is_legal<Black>(pos, m); }
inline CheckRecord tarvik_find_checks_on_white(Position& pos, int k) { return tarvik_find_checks_on<White>(pos, k); }
inline CheckRecord tarvik_find_checks_on_black(Position& pos, int k) { return tarvik_find_checks_on<Black>(pos, k); }

// Side-dispatching forms for callers that hold the side in a variable.
inline int tarvik_make_side(Position& pos, int side, Move m) {
  return side == White ? tarvik_make<White>(pos, m) : tarvik_make<Black>(pos, m);
}
inline void tarvik_unmake_side(Position& pos, int side) {
  if (side == White)
    tarvik_unmake<White>(pos);
  else
    tarvik_unmake<Black>(pos);
}

// ---- Incremental pawn maps (shared with the set-up) ----------------------------

// Adds (delta +1) or removes (-1) the pawn-control contribution of a pawn of
// side S on square p.
template <int S>
inline void tarvik_pawn_control(Position& pos, int p, int delta) {
  if constexpr (S == White) {
    pos.pawn_control[p + 15] = static_cast<std::int8_t>(pos.pawn_control[p + 15] + delta);
    pos.pawn_control[p + 17] = static_cast<std::int8_t>(pos.pawn_control[p + 17] + delta);
  } else {
    if (p - 15 >= 0) pos.pawn_control[p - 15] = static_cast<std::int8_t>(pos.pawn_control[p - 15] - delta);
    if (p - 17 >= 0) pos.pawn_control[p - 17] = static_cast<std::int8_t>(pos.pawn_control[p - 17] - delta);
  }
}

// Adds (+1) or removes (-1) a pawn of side S on file f (0..7) in the file
// codes: 1 to the own code of the file to its left, 16 to its own file, 4 to
// the file to its right, 64 to the opponent's code of its file.  Entries 0
// and 9 stay 0.
template <int S>
inline void tarvik_file_pawn(Position& pos, int f, int delta) {
  std::uint8_t* own = pos.file_code[S];
  std::uint8_t* other = pos.file_code[S ^ 1];
  const int i = f + 1;
  if (i - 1 >= 1) own[i - 1] = static_cast<std::uint8_t>(own[i - 1] + delta);
  own[i] = static_cast<std::uint8_t>(own[i] + 16 * delta);
  if (i + 1 <= 8) own[i + 1] = static_cast<std::uint8_t>(own[i + 1] + 4 * delta);
  other[i] = static_cast<std::uint8_t>(other[i] + 64 * delta);
}

// Removes slot x from its type's slots: the type's last piece moves into
// the freed slot, so the slots of a type stay consecutive.
void tarvik_remove_slot(Position& pos, int x);
// Adds a piece of the type to the square in the next free slot; answers it.
int tarvik_add_slot(Position& pos, int type, int square);

}  // namespace tarvik
