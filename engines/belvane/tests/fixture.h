// Test helpers: engines set up from FEN texts, moves by their text.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "belvane/engine/board.h"
#include "belvane/engine/engine.h"

namespace belvane::test {

// The position record of a FEN (the test fails on a FEN the host refuses).
BelvanePosition position_from_fen(const char* fen);
// A fresh engine with the FEN's position set up and its evaluation prepared.
std::unique_ptr<Engine> engine_from_fen(const char* fen);
// The colour-mirrored record (ranks reversed, colours and side swapped).
BelvanePosition mirrored(const BelvanePosition& p);
// Cell of a square name ("e4").
int cell(const char* name);
// A legal move of the node of record k by its text, made at k (the
// castling rights of rec(k) written as the search does); false when the
// text names no legal move.
bool make_text_move(Engine& e, int k, const std::string& text);

inline constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
inline constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

}  // namespace belvane::test
