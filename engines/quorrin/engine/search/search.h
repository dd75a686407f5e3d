// The node search below the root (alpha-beta with principal-variation
// re-searches, null move, internal iterative deepening, frontier reduction
// and fractional extensions) and the captures-only quiescence search.
#pragma once

#include <cstdint>

#include "quorrin/engine/tree.h"

QUORRIN_NAMESPACE_BEGIN

// Every margin and extension of the search, in sixtieths of a ply where it
// is a depth.
namespace search_constants {
constexpr int CheckExtension = 60;
constexpr int OneReplyExtension = 45;
constexpr int RecaptureExtension = 45;
constexpr int PawnPushExtension = 45;
constexpr int MateThreatExtension = 45;
constexpr int NullReduction = 180;
constexpr int IidReduction = 120;
constexpr int IidMinDepth = 120;
constexpr int FrontierLow = 120;   // frontier window: FrontierLow <= depth < FrontierHigh
constexpr int FrontierHigh = 180;
constexpr int FrontierMargin = 50;
constexpr int FrontierWindow = 51;
constexpr int FrontierReduced = -120;
constexpr int NullMinorUnits = 5;         // at most this many piece units ...
constexpr int NullMinorMaxDepth = 420;    // ... and deeper than this: no null move
constexpr int MateThreatScore = -32738;   // a null move answered below this: mate threat
constexpr int QuiescenceDeltaMargin = 50;
constexpr int PassedPushMaxUnits = 15;    // passed-pawn push extended against at most this many units
constexpr int RootPassedPushMaxUnits = 16;
constexpr int Infinity = 32768;
constexpr int WindowInfinity = 32769;
constexpr int MatedAtRoot = -32767;
}  // namespace search_constants

struct Engine;

// The highest and lowest score among the lines the caller shows (multi-line).
struct ShownScores {
  int lowest = 0;
  int highest = 0;
};

// What the search tells its caller while it runs, each function called with
// `context`: the new iteration, the root move now searched (number from 1 of
// count), the node count, a new best line with its score, one line of the
// multi-line analysis with its iteration, and (multi-line) the scores of the
// lines the caller shows now.  Moves are the engine's move words.
struct SearchListener {
  void* context = nullptr;
  void (*depth)(void* context, int iteration) = nullptr;
  void (*current_move)(void* context, Move move, int number, int count) = nullptr;
  void (*nodes)(void* context, std::uint64_t nodes) = nullptr;
  void (*best_line)(void* context, const Move* moves, int count, int score) = nullptr;
  void (*line)(void* context, const Move* moves, int count, int score, int iteration) = nullptr;
  ShownScores (*shown)(void* context) = nullptr;
};

// Scores at or beyond MateBandStart in magnitude are mates: MateScore minus
// the ply of the mate, counted from the root.
constexpr int MateScore = 32768;
constexpr int MateBandStart = 32668;

// Extension flags a ply leaves for the next one.
constexpr std::uint8_t kExtendedRecapture = 2;
constexpr std::uint8_t kExtendedPawnPush = 4;
constexpr std::uint8_t kExtendedOneReply = 8;

// Score for the side to move at a node; `null_allowed` is false right after a null move.
int search_node(Engine& e, int alpha, int beta, int side, int depth, int ply, bool null_allowed);
// Captures and queen promotions only, from a stand-pat evaluation.
int quiesce(Engine& e, int alpha, int beta, int side, int ply);

// The draw score at a node where `side` is to move.
int draw_value(const Engine& e, int side);

// A pawn move that reaches the seventh rank, or a passed pawn that reaches
// the sixth, against an opponent with at most `max_units` piece units.
bool is_pawn_push(const Tree& t, Move m, int side, int max_units);

// Copies the child's principal variation behind the move of the ply.
void take_child_pv(Tree& t, int ply, Move m);

// Counts one node and, every check interval, polls the stop flag and (when
// `time_check`) the clock.  Answers true when the node must answer 0.
bool count_node(Engine& e, bool time_check);

// What the draw score depends on.
struct DrawInputs {
  std::int32_t contempt = 0;
  std::int32_t draw_mode = 0;  // nonzero: the contempt alone
  std::int32_t move_number = 1;
  std::int32_t middlegame = 0;
};

constexpr std::int32_t EarlyDrawPenalty = 66;   // while the move number is at most 30
constexpr std::int32_t MiddleDrawPenalty = 33;  // later, while in the middlegame
constexpr std::int32_t EarlyDrawLastMove = 30;
// A contempt handed in far outside its list limits must not make a draw look
// like a mate to the search and the tables.
constexpr std::int32_t DrawScoreLimit = 32000;

// The score of a drawn position: for the side searching (root side) when
// `root_side` is true, negated for the other side.
std::int32_t draw_score(const DrawInputs& in, bool root_side);

QUORRIN_NAMESPACE_END
