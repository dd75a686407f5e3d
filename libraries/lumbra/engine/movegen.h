// Move generation over the move tables, with each move's ordering score;
// the quiescence generators; the attack test and attack maps.
#pragma once

#include <cstdint>

#include "lumbra/engine/board.h"
#include "lumbra/engine/tables.h"

namespace lumbra {

// One entry of the move stack: the line slot (root only), the ordering
// score (at the root later the move's search score) and the move word.
struct StackEntry {
  std::int32_t line;
  std::int32_t score;
  std::uint32_t move;
};

// What the ordering score of a move depends on besides the move.
struct OrderingHints {
  std::uint32_t hash_move = 0;    // scored 2000 (the mate killer when there is no hash move)
  std::uint32_t killers[4] = {};  // scored 60, 50, 40 and 30
  int last_to = -1;               // square of the last move made
  const std::uint8_t (*history)[7][64] = nullptr;  // by side, kind and target; quiet moves only
};

// A bounded output list: moves beyond its capacity are dropped.
struct MoveSink {
  StackEntry* out;
  int capacity;
  int count = 0;
  void push(std::uint32_t move, int score) {
    if (count < capacity) out[count++] = {0, score, move};
  }
};

// Ordering-score constants.
constexpr int ScoreHashMove = 2000;
constexpr int ScoreKillers[4] = {60, 50, 40, 30};
constexpr int ScoreCaptureBase = 512;
constexpr int ScoreLastSquare = 500;
constexpr int ScoreEnPassant = 611;
constexpr int ScorePromotion[6] = {0, 0, 600, 500, 550, 800};  // by promotion kind
constexpr int ScoreSeventhRank = 600;
constexpr int ScoreThirdRank = 15;
constexpr int ThirdRankMaterial = 550;

// All moves of the side to move (pseudo-legal: a move may leave the own king
// attacked), each with its ordering score: every piece in list order from the
// last to the king, then castling, then en passant.
void lumbra_generate(const Position& p, const StaticTables& t, const OrderingHints& hints, MoveSink& sink);

// The moves of one piece along its move table.
void lumbra_generate_piece(const Position& p, const StaticTables& t, const OrderingHints& hints, int sq,
                           MoveSink& sink);

// Quiescence moves of the side to move: captures (and en passant), pawns on
// their seventh rank as queen promotions, and with the opponent left
// without pieces the pawns on their sixth rank; with `checks` also the quiet
// moves that give check (flag FlagCheck).
void lumbra_generate_quiescence(const Position& p, const StaticTables& t, bool checks, MoveSink& sink);

// True when `by` attacks the square.
bool lumbra_attacked(const Position& p, const StaticTables& t, int sq, int by);

// The attack map of a side: per square the number of attackers in the low
// byte, ORed with a bit per attacker kind.  Sliders stop at the first
// occupied square, which they attack.
constexpr std::uint16_t MapPawn = 0x4000;
constexpr std::uint16_t MapKnight = 0x2800;
constexpr std::uint16_t MapBishop = 0x1800;
constexpr std::uint16_t MapRook = 0x400;
constexpr std::uint16_t MapQueen = 0x200;
constexpr std::uint16_t MapKing = 0x100;
constexpr std::uint16_t MapMinor = 0x800;
constexpr std::uint16_t MapCount = 0xff;
constexpr std::uint16_t MapKindBits[7] = {0, MapPawn, MapKnight, MapBishop, MapRook, MapQueen, MapKing};
void lumbra_attack_map(const Position& p, const StaticTables& t, int side, std::uint16_t map[64]);

// True when the side to move castles from its king's square to `to` by the
// rules: king and rook unmoved, the squares between empty, the king's square,
// the crossed square and the target not attacked.
bool lumbra_can_castle(const Position& p, const StaticTables& t, int to);

}  // namespace lumbra
