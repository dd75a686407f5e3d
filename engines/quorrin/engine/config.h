// The version record of the Quorrin engine.
//
// One source builds two engines: QUORRIN_VERSION 2 (Quorrin 2) and 1
// (Quorrin 1), given by the build (eng_version_library).  Everything that
// differs between them is a field of `kVersion` below, read with
// `if constexpr` where a behaviour differs.  Each build lives in its own
// inline namespace, so both can be linked into one program (the perft tool).
#pragma once

#include <array>
#include <cstdint>

#if !defined(QUORRIN_VERSION)
#error "QUORRIN_VERSION must be defined (2 or 1)"
#elif QUORRIN_VERSION == 2
#define QUORRIN_ABI v2
#elif QUORRIN_VERSION == 1
#define QUORRIN_ABI v1
#else
#error "QUORRIN_VERSION must be 2 or 1"
#endif

#define QUORRIN_NAMESPACE_BEGIN \
  namespace quorrin {           \
  inline namespace QUORRIN_ABI {
#define QUORRIN_NAMESPACE_END \
  }                           \
  }

QUORRIN_NAMESPACE_BEGIN

// What differs between the two versions.
struct VersionRecord {
  int number;                   // 2 or 1
  // Identity.
  const char* engine_name;
  std::int32_t capabilities;
  bool memory_in_bytes;         // memory figure in bytes instead of rounded kilobytes
  char draw_entry_name[18];     // the second parameter (same use and name length in both)

  // Board, tables and search.
  int queen_value;              // queen in the material balance and the exchange values
  bool keeps_minor_major;       // the tree record keeps minor-piece and major-unit counters
  int mate_store_threshold;     // |value| above it is made relative to the node when stored
  int mate_probe_threshold;     // |value| at or above it is made relative to the root when probed
  bool halves_deep_extensions;  // extensions beyond twice the iteration count are halved
  int root_depth_extra;         // root depth of iteration n is n * 60 + this
  bool bare_material_draw;      // repetition test also answers a draw for pawnless thin material
  bool stores_root_results;     // the root search stores its bounds under the root position

  // Evaluation: behaviours.
  bool piece_balance_imbalance;    // imbalance by the piece balance (else minors against majors)
  bool pawnless_score_is_mop_up;   // without pawns: material and mop-up only
  bool passer_support_by_distance; // the own king next to the passer supports it (else beside and level)
  bool race_passers_first;         // the pawn race tries unstoppable passers before king and pawns
  bool castling_penalty_by_units;  // castling penalties scaled by the opponent's piece units
  bool narrow_edge_table;          // the mop-up edge table runs from 28 to 12 (else 100 to 40)

  // Evaluation: weights.
  int rook_trapped;
  int king_safety_units;        // both sides need at least this for the king-safety terms
  int no_tricks_penalty;
  int blocked_centre_pawn;      // a man in front of the d2 or e2 pawn
  int backward_controlled;      // backward pawn whose stop square enemy pawns alone hold
  int backward;
  int pawn_advanced;            // pawn on the sixth or seventh rank
  int pawn_centre;              // d4, e4, d5, e5, d6, e6 outside the endgame
  int connected_blocked;        // connected passers
  int connected_held;
  int connected_free;
  int race_win;
  // King, bishop and knight against king: by the distance of the bare king
  // to the nearer corner of the bishop's colour.
  std::array<std::int16_t, 8> bishop_knight_by_distance;
  // Danger of the king's square (white's view; black mirrored).
  std::array<std::int16_t, 64> king_danger;
};

#if QUORRIN_VERSION == 2
inline constexpr VersionRecord kVersion{
    .number = 2,
    .engine_name = "Quorrin 2.1",
    .capabilities = 0x2050,
    .memory_in_bytes = false,
    .draw_entry_name = "Draw score normal",
    .queen_value = 900,
    .keeps_minor_major = true,
    .mate_store_threshold = 32467,
    .mate_probe_threshold = 32469,
    .halves_deep_extensions = true,
    .root_depth_extra = 45,
    .bare_material_draw = false,
    .stores_root_results = false,
    .piece_balance_imbalance = false,
    .pawnless_score_is_mop_up = true,
    .passer_support_by_distance = false,
    .race_passers_first = false,
    .castling_penalty_by_units = false,
    .narrow_edge_table = false,
    .rook_trapped = 40,
    .king_safety_units = 15,
    .no_tricks_penalty = 600,
    .blocked_centre_pawn = 10,
    .backward_controlled = 12,
    .backward = 8,
    .pawn_advanced = 20,
    .pawn_centre = 4,
    .connected_blocked = 50,
    .connected_held = 150,
    .connected_free = 450,
    .race_win = 600,
    .bishop_knight_by_distance = {100, 90, 80, 70, 60, 50, 40, 30},
    .king_danger = {1, 0, 1, 3, 3, 1, 0, 1,  //
                    1, 1, 1, 3, 3, 1, 1, 1,  //
                    3, 3, 3, 3, 3, 3, 3, 3,  //
                    4, 4, 4, 4, 4, 4, 4, 4,  //
                    5, 5, 5, 5, 5, 5, 5, 5,  //
                    6, 6, 6, 6, 6, 6, 6, 6,  //
                    7, 7, 7, 7, 7, 7, 7, 7,  //
                    8, 8, 8, 8, 8, 8, 8, 8},
};
#else
inline constexpr VersionRecord kVersion{
    .number = 1,
    .engine_name = "Quorrin 1.9",
    .capabilities = 0x2010,
    .memory_in_bytes = true,
    .draw_entry_name = "Computer opponent",
    .queen_value = 1000,
    .keeps_minor_major = false,
    .mate_store_threshold = 32667,
    .mate_probe_threshold = 32669,
    .halves_deep_extensions = false,
    .root_depth_extra = 30,
    .bare_material_draw = true,
    .stores_root_results = true,
    .piece_balance_imbalance = true,
    .pawnless_score_is_mop_up = false,
    .passer_support_by_distance = true,
    .race_passers_first = true,
    .castling_penalty_by_units = true,
    .narrow_edge_table = true,
    .rook_trapped = 50,
    .king_safety_units = 14,
    .no_tricks_penalty = 1200,
    .blocked_centre_pawn = 12,
    .backward_controlled = 10,
    .backward = 6,
    .pawn_advanced = 25,
    .pawn_centre = 5,
    .connected_blocked = 120,
    .connected_held = 240,
    .connected_free = 600,
    .race_win = 700,
    .bishop_knight_by_distance = {20, 14, 9, 3, -3, -9, -14, -20},
    .king_danger = {1, 0, 0, 3, 3, 0, 0, 1,  //
                    1, 1, 1, 4, 4, 1, 1, 1,  //
                    4, 4, 4, 4, 4, 4, 4, 4,  //
                    5, 5, 5, 5, 5, 5, 5, 5,  //
                    6, 6, 6, 6, 6, 6, 6, 6,  //
                    7, 7, 7, 7, 7, 7, 7, 7,  //
                    8, 8, 8, 8, 8, 8, 8, 8,  //
                    8, 8, 8, 8, 8, 8, 8, 8},
};
#endif

QUORRIN_NAMESPACE_END
