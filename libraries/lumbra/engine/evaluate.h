// The static evaluation: phase parameters, the tables prepared at the root
// of every search, the full evaluation over both attack maps, the endgame
// specialists and the final scaling and draw rules.
#pragma once

#include <cstdint>

#include "lumbra/engine/board.h"
#include "lumbra/engine/tables.h"

namespace lumbra {

// Phase parameters from the non-pawn material of both sides (b) and the
// pawn files.
struct Phase {
  int b = 0;
  int stage = 0;           // d: 0 (b >= 6601) .. 10 (b < 1400)
  int endgame_weight = 0;  // e: 0 (b > 3600) .. 10 (b < 1400)
  int open_files = 0;      // k: files without White pawns + files without Black pawns, at most 5
  int fully_open = 0;      // j: files without any pawn, at most 3
  int passed_scale = 0;    // max(0, d - 2)
  int king_attack_weight = 0;
  int king_file = 0;       // (k + 2) * (d - 10) / 2
  int king_file_half = 0;
  int castled_bonus = 0;   // 10 - d
  int bishop_pair = 0;     // d + 4k
  int rook_open = 0;       // 12 - 2j
  int rook_mobility_base = 0;  // 2d
  int distant_pawn = 0;
};
Phase lumbra_phase(const Position& p);

// Piece-square tables and root terms prepared at the root of every search.
struct RootTables {
  std::int16_t knight[2][64];
  std::int16_t bishop[2][64];
  std::int16_t king[2][64];
  std::int16_t pawn[2][64];
  int term;  // the root term t of the lazy and aspiration margins
};
void lumbra_prepare_root(const Position& p, const StaticTables& t, RootTables& root);

// What the full evaluation found besides the score.
struct EvalNotes {
  int threatened[2] = {};
  bool draw = false;
};

// Attack maps of both sides.
struct AttackMaps {
  std::uint16_t of[2][64];
};

// The full evaluation from the side to move's view, over both attack maps.
int lumbra_evaluate(const Position& p, const StaticTables& t, const RootTables& root, const AttackMaps& maps,
                    EvalNotes& notes);

// One side has only its king while the other lacks pawns or pieces: the
// specialist decides.
bool lumbra_special_endgame(const Position& p);
// The specialist's score from the side to move's view; `draw` is set for a
// position that cannot be won.
int lumbra_evaluate_endgame(const Position& p, const StaticTables& t, bool& draw);

// Both sides without pawns and with less than a rook of pieces: a draw unless
// a king stands in a corner.
bool lumbra_minor_draw(const Position& p);

// No pawn in front of the side's pawn on its file and no opposing pawn in
// front of it on the neighbouring files.
bool lumbra_passed_pawn(const Position& p, const StaticTables& t, int side, int sq);

// King and pawn against king: true when the side with the pawn wins.
bool lumbra_kpk_wins(int strong, int strong_king, int weak_king, int pawn, bool strong_to_move);

inline int clamp_evaluation(int v) { return v > MaxEvaluation ? MaxEvaluation : v < -MaxEvaluation ? -MaxEvaluation : v; }

}  // namespace lumbra
