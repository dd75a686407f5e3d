// Position indexing: the board normalised to the side to move, its men
// matched against the slots of a material, and the two index formulas (a
// pawnless file with eight-fold symmetry and king pairs, a file with one
// pawn mirrored in the files only).
#pragma once

#include <cstdint>

#include "endbase/engine/board.h"

ENDBASE_NAMESPACE_BEGIN

// Slots of a material: the two kings and the three men of a disc entry.
enum Slot : int { kSlotK, kSlotk, kSlotP1, kSlotP2, kSlotP3, kSlots };

struct Man {
  int square;
  int code;  // normalised: the side to move has 9..14
};

// Indices each file type has.
constexpr std::int32_t kKingPairs = 462;
constexpr std::int32_t kPawnlessPositions = kKingPairs << 18;
constexpr std::int32_t kPawnPositions = 24 << 24;
constexpr std::int32_t kNoIndex = -1;

// The men of the normalised board in square order: with Black to move the
// board as it stands; with White to move turned by 180 degrees with the
// colours swapped, so that the side to move always has the codes 9..14.
// Castling marks are dropped.  Answers how many men there are; at most
// kMaxMen are written.
int endbase_collect_men(const Board& board, Man men[kMaxMen]);

// Assigns each man to the first free slot with its code (K 6, k 14, then
// p1, p2, p3 as given); p1, p2 and p3 left free stand on K's square.  No
// match when a man finds no slot, a king is missing, or p1 is a pawn that
// is missing.
bool endbase_match_material(const int slot_codes[kSlots], const Man* men, int count, int squares[kSlots]);

// The index of the five slot squares in a pawnless file, or kNoIndex when
// the kings stand on one square or next to each other.
std::int32_t endbase_index_pawnless(const int squares[kSlots]);

// The index in a file with one pawn (in slot p1), or kNoIndex when the pawn
// stands on the first or last rank.
std::int32_t endbase_index_pawn(const int squares[kSlots]);

// The symmetry of a king square: the transform that brings it into the
// a8-d5 quarter (bit 0 mirrors the files, bit 1 the rows), the state that
// steers the diagonal reflection of the other men (0 off the diagonal, 1 on
// it, 2 reflected) and its class 0..9.
struct KingSymmetry {
  int transform;
  int state;
  int king_class;
};
KingSymmetry endbase_king_symmetry(int king_square);

ENDBASE_NAMESPACE_END
