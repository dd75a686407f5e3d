// The tree record: the position as bitboards plus a 64-byte board and
// counters, the per-ply state, the repetition lists, the move stack and the
// per-ply search data.  One per engine, allocated zero-filled.
#pragma once

#include <cstdint>

#include "quorrin/engine/hash.h"
#include "quorrin/engine/types.h"

QUORRIN_NAMESPACE_BEGIN

// State that make_move carries from ply p to ply p + 1.
struct PlyState {
  std::uint8_t ep;          // en-passant square (behind the pawn that double-stepped), 0 none
  std::int8_t castling[2];  // by side: kCastleShort | kCastleLong, 0 none, kCastled
  std::uint8_t reversible;  // plies since the last capture or pawn move, saturating at 255
  bool operator==(const PlyState&) const = default;
};
static_assert(sizeof(PlyState) == 4);
constexpr int kMaxReversible = 255;

// Everything that follows from the 64-byte board and the state record; make
// and unmake keep it up to date incrementally.
struct Position {
  Bitboard men[2];          // by side: all men, king included
  Bitboard rotated90;       // occupancy with files as contiguous runs
  Bitboard rotated45;       // occupancy with a1-h8 diagonals as contiguous runs
  Bitboard rotated315;      // occupancy with h1-a8 diagonals as contiguous runs
  Bitboard rooks_queens;    // both colours
  Bitboard bishops_queens;  // both colours
  Bitboard pieces[2][8];    // by side and code (pawn 1, knight 2, king 3, bishop 5, rook 6, queen 7)
  Key key;                  // pieces, en-passant square, castling rights NOT held; no side to move
  PawnKey pawn_key;
  std::int32_t material;    // white minus black: 100, 300, 300, 500, queen_value
  std::uint8_t king_square[2];
  std::int8_t board[64];    // board codes, positive white
  // Counters by side.  Quorrin 1 keeps only piece units and pawns (minors
  // and majors stay 0 there).
  std::uint8_t piece_units[2];  // knight 2, bishop 3, rook 5, queen 9
  std::uint8_t minors[2];       // knights plus bishops
  std::uint8_t majors[2];       // rook 1, queen 2
  std::uint8_t pawns[2];
  std::uint8_t men_total;

  Bitboard occupied() const { return men[0] | men[1]; }
  bool operator==(const Position&) const = default;
};

// Keys of positions with one side to move: the game part (filled by the
// request loading from the game moves) followed by one slot per two search plies.
constexpr int kRepetitionGameSlots = 256;
constexpr int kRepetitionSearchSlots = (kMaxPly + 1) / 2 + 1;
constexpr int kRepetitionSlots = kRepetitionGameSlots + kRepetitionSearchSlots;
struct RepetitionList {
  Key keys[kRepetitionSlots];
  int game_count;  // next free slot of the game part
};

// A principal variation below a ply, indexed by ply: moves[p] .. moves[end - 1].
// It reaches ply p when end > p.
struct PrincipalVariation {
  Move moves[kPlySlots];
  int end;
  bool hash_hit;   // it ended in a transposition-table hit
  int iteration;   // the iteration in which it was found
};

// Selector phases of next_move / next_evasion.
constexpr int kPhaseStart = 0;

// Search data of one ply.
struct PlyData {
  Move move;         // the move being searched at this ply (0: the null move)
  Move hash_move;    // suggested by the transposition table
  Move killer1;
  Move killer2;
  int first;         // the ply's move list: Tree::moves[first .. last)
  int last;
  int cursor;        // next list position the selector looks at
  int phase;         // selector phase, kPhaseStart before the first call
  int good_captures; // good captures still to be handed out
  int history_picks; // history moves handed out so far
  bool in_check;
  bool mate_threat;
  std::uint8_t extension_flags;  // 2 recapture, 4 passed-pawn push, 8 one reply
  PrincipalVariation pv;
};

struct SearchStats {
  std::uint64_t nodes;
  std::uint32_t null_cutoffs;
  std::uint32_t fail_highs;
  std::uint32_t fail_highs_first;
  std::uint32_t check_extensions;
  std::uint32_t one_reply_extensions;
  std::uint32_t recapture_extensions;
  std::uint32_t pawn_push_extensions;
  std::uint32_t mate_threat_extensions;
};

struct Tree : Position {
  Key key_before[kPlySlots];          // key before the move made at each ply
  PawnKey pawn_key_before[kPlySlots];
  PlyState state[kPlySlots];          // state[p] is read by the move made at ply p
  RepetitionList repetition[2];       // by side to move
  Move moves[kMoveStackSize];         // shared by all plies
  std::int32_t sort_keys[kMoveStackSize];
  PlyData ply[kPlySlots];
  std::int32_t history[2][4096];      // by side, index from | to << 6
  SearchStats stats;
  std::uint64_t root_nodes[kMaxMoves];   // per root move (root list: ply 1 of the stack)
  std::uint8_t root_taken[kMaxMoves];
  PawnStructure pawn_result;             // the pawn structure in use
  HashTables hash;
  Move scratch[kMaxMoves];               // generation space that leaves the stack alone
};

QUORRIN_NAMESPACE_END
