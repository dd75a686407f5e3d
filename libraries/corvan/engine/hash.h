// The hash table: 12-byte entries probed four at a time, cleared at every
// search start and marked with the game's positions as draws.
#pragma once

#include "corvan/engine/engine.h"

CORVAN_NAMESPACE_BEGIN

// Allocates the table for `bytes` (0: the version's default), halving the
// entry count until the allocation succeeds; a table below four entries is
// not taken.  Answers the bytes allocated (0 when none could be had: the
// engine then searches into a small built-in table).
std::uint32_t hash_open(Engine& e, std::uint32_t bytes);
void hash_close(Engine& e);

// The entry of `key` (a hit), else the replaceable entry of lowest depth
// code below `depth_code`, else null.
HashEntry* hash_find(Engine& e, std::uint32_t key, std::uint16_t check, int depth_code);

// Clears every entry and marks the positions of the game history.
void hash_clear_and_mark(Engine& e);

CORVAN_NAMESPACE_END
