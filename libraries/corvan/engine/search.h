// The alpha-beta search: the node search used at the root and below it,
// the quiescence search, the recapture search, the threat probe, the
// one-ply probe and the single-pawn ending rule.
#pragma once

#include "corvan/engine/engine.h"

CORVAN_NAMESPACE_BEGIN

int search_node(Engine& e, Node& node, int depth, int alpha, int beta);
int search_captures(Engine& e, Node& node, int alpha, int beta);
int search_recaptures(Engine& e, Node& node, int alpha, int beta, Move* reply);
int search_shallow(Engine& e, Node& node, int depth, int alpha, int beta);
void threat_probe(Engine& e, Node& node, int floor, int depth);
void single_pawn_rule(const Engine& e, Node& child);

// The value a capture or move wins on the board before it is made: the
// captured man's value and square value plus the mover's square-value
// change (a promotion counts the queen).
int move_gain(const Engine& e, const Node& node, Move m);

// Sends line 0 of the root: nodes, then the main line.
void report_root_line(Engine& e, int line, int depth, int score, const Move* pv);

// Elapsed milliseconds of the search's stop-watch.
std::uint32_t search_elapsed(const Engine& e);

CORVAN_NAMESPACE_END
