// The search state of the Tarvik engine and its node search below the
// root: principal-variation and null-window nodes for both colours with
// their hash probes and stores, extensions, null move, futility, the leaf
// procedure with its quiescence table, quiescence and check-evasion nodes,
// repetition, the move pickers and the killer, history and countermove
// bookkeeping.  Scores are from White's view: White maximises.
#pragma once

#include <cstdint>

#include "tarvik/engine/board.h"

namespace tarvik {

struct Engine;

struct RootMove {
  Move move = 0;
  std::int32_t flags = 0;
  std::uint64_t nodes = 0;  // nodes spent on this move
  std::int32_t score = 0;   // White's view, last search result
  std::int32_t previous = 0;
};

constexpr int MaxRootMoves = 255;
constexpr int MaxLine = 127;

// Node marker bits.
constexpr int MarkerSingleReply = 0x01;
constexpr int MarkerPushExtension = 0x40;
constexpr int MarkerInCheck = 0x80;
constexpr int FlagRaisedAlpha = 0x10;

struct SearchState {
  RootMove root[MaxRootMoves];
  int root_count = 0;
  int root_index = 0;
  int side = White;  // side to move at the root
  std::uint64_t root_key = 0;

  // Last completed iteration, for the learn store.
  int completed_depth = 0;
  Move completed_move = 0;
  std::int32_t completed_score = 0;

  // Iteration state of the drivers.
  int depth = 0;
  std::int32_t alpha = 0;  // the window, White's view
  std::int32_t beta = 0;
  std::int32_t best = 0;
  Move best_move = 0;

  // Node search.
  std::uint32_t countermove[BoardSize * BoardSize] = {};  // refutation (low 24 bits) and its depth (top byte)
  int ply_limit = 0;
  int check_limit = 0;
  int pv_length = 0;

  // The line last sent by DisplayMainline, kept for a repeat.
  TarvikMove saved_line[MaxLine] = {};
  int saved_count = 0;
  int saved_score = 0;
};

// The mated score of the side to move at ply p, from White's view.
constexpr int mated_score(int side, int ply) { return side == White ? ply - MateScore : MateScore - ply; }

// The node searches, entered through the side table from the root
// searches: the reply to a root move with the window and depth given.
template <int S>
int tarvik_search_pv_entry(Engine& e, int alpha, int beta, int depth);
template <int S>
int tarvik_search_entry(Engine& e, int alpha, int depth);

// Records a hash move that answered a principal-variation node as the
// ply's line move; a null or missing move shortens the line instead.
void tarvik_store_hash_pv(Engine& e, Move hash_move);

// The in-search repetition test of the current ply: 1 drawn.
int tarvik_repeated(const Position& pos);


}  // namespace tarvik
