// Brute-force answers on a plain 64-square board, independent of the
// engine's slots and difference tables, for the tests to compare with.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "belvane/engine/engine.h"
#include "hostchess/movegen.h"

namespace belvane::test {

// The host's position of a record (for its legal moves and attacks).
hostchess::Position to_host(const BelvanePosition& p);
// Legal moves of a record as texts (e2e4, e7e8q).
std::set<std::string> legal_texts(const BelvanePosition& p);
// Host move of a text, which must be legal in p.
hostchess::Move host_move(const BelvanePosition& p, const std::string& text);
// Squares (rank * 8 + file) of the pieces of colour `black` that attack sq.
std::vector<int> attackers(const BelvanePosition& p, int sq, int black);
// Does the legal move `text` give check?
bool gives_check_brute(const BelvanePosition& p, const std::string& text);
// The exchange filter's rule computed on the plain board: play (true) or skip.
bool exchange_filter_brute(const BelvanePosition& p, int from, int to);
// Texts of the moves a node's own generator delivers (at record k).
std::vector<std::string> generated(Engine& e, int k, Gen kind, int target = 0);
std::string text_of(int from, int to, std::uint8_t flags);
// Square of a cell and of a name.
int square(const char* name);
// The first positions of the edge-case suite and the standard positions.
std::vector<std::string> sample_fens(std::size_t suite_cases);

}  // namespace belvane::test
