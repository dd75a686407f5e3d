// Transposition tables (two per side to move: depth-preferred A of E entries
// and always-replace B of 2E entries) and the pawn-structure table of P
// entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "quorrin/engine/types.h"

QUORRIN_NAMESPACE_BEGIN

struct Tree;

// Word 1: move (bits 0-20), score + 65536 (21-39), mate-threat flag (58),
// bound type (59-60), age (61-63).  Word 2: key >> 16 (0-47), depth (48-63).
struct HashEntry {
  std::uint64_t word1;
  std::uint64_t word2;
};
static_assert(sizeof(HashEntry) == 16);

constexpr int kBoundNone = 0;   // an entry that only carries a move
constexpr int kBoundLower = 1;  // the search failed high
constexpr int kBoundUpper = 2;  // the search failed low
constexpr int kBoundExact = 3;
constexpr int kScoreBias = 65536;
constexpr int kHashAgeCleared = 7;

// Results of probe_hash.
constexpr int kProbeMiss = 0;
constexpr int kProbeLower = 1;   // beta narrowed to a stored lower bound
constexpr int kProbeUpper = 2;   // alpha narrowed to a stored upper bound
constexpr int kProbeExact = 3;   // alpha holds the stored exact value
constexpr int kProbeNoNull = 4;  // a null move here would fail: do not try it

// The cached pawn-structure result: one pawn-table entry, copied into the
// tree record on use.  A file mask has bit 128 >> file set per file.
struct PawnStructure {
  PawnKey key;
  std::int16_t score;  // white's view
  std::uint8_t black_weak_files;
  std::uint8_t black_passed_files;
  std::uint8_t black_king_shelter;
  std::uint8_t black_queen_shelter;
  std::uint8_t white_passer_supported;
  std::uint8_t white_weak_count;
  std::uint8_t white_weak_files;
  std::uint8_t white_passed_files;
  std::uint8_t white_king_shelter;
  std::uint8_t white_queen_shelter;
  std::uint8_t black_weak_count;
  std::uint8_t black_passer_supported;
  std::uint8_t outside_passers;  // bit 1 white, bit 2 black
  std::uint8_t spare;
};
static_assert(sizeof(PawnStructure) == 20);

struct HashTables {
  std::unique_ptr<HashEntry[]> depth_preferred[2];  // by side to move, E entries
  std::unique_ptr<HashEntry[]> always_replace[2];   // by side to move, 2E entries
  std::unique_ptr<PawnStructure[]> pawn;            // P entries
  std::uint32_t entries = 0;                        // E, a power of two (0: not allocated)
  std::uint32_t pawn_entries = 0;                   // P, a power of two
  int age = 0;                                      // 1..7 during searches, 0 after clearing
};

// Allocates the five tables (E and P powers of two) and clears them.  On
// failure frees everything, leaves E = P = 0 and answers false.
bool allocate_hash(HashTables& hash, std::uint32_t entries, std::uint32_t pawn_entries);
void free_hash(HashTables& hash);
// Bytes the five tables take: 96 per E and 20 per P.
std::uint64_t hash_bytes(const HashTables& hash);

// Looks the position up for the side to move; may narrow alpha or beta and
// sets the ply's hash move and mate-threat flag.  Answers a kProbe value.
int probe_hash(Tree& t, int ply, int depth, int side, int& alpha, int& beta);
// Stores a search result of the given bound type with the replacement rule.
void store_hash(Tree& t, int ply, int depth, int side, int type, int value, bool mate_threat);
// Stores only a move for the position (the previous principal variation's
// move at this ply, followed before a new iteration), in the side's table B.
void store_pv_move(Tree& t, int ply, int side, Move move);
// Empties the four tables (age 7 in every entry) and the pawn table; age := 0.
void clear_hash(HashTables& hash);
// Strips type, threat flag and score from every entry, keeping moves, keys,
// depths and ages.
void forget_bounds(HashTables& hash);
// Advances the age before a search: 1, 2, ..., 7, 1, ...
void advance_hash_age(HashTables& hash);

// Fields of an entry, for tests and tools.
constexpr Move entry_move(const HashEntry& e) { return static_cast<Move>(e.word1 & kMoveMask); }
constexpr int entry_score(const HashEntry& e) { return static_cast<int>((e.word1 >> 21) & 0x7ffff) - kScoreBias; }
constexpr bool entry_mate_threat(const HashEntry& e) { return (e.word1 >> 58) & 1; }
constexpr int entry_type(const HashEntry& e) { return static_cast<int>((e.word1 >> 59) & 3); }
constexpr int entry_age(const HashEntry& e) { return static_cast<int>(e.word1 >> 61); }
constexpr int entry_depth(const HashEntry& e) { return static_cast<int>(e.word2 >> 48); }
constexpr std::uint64_t entry_key_bits(const HashEntry& e) { return e.word2 & 0xffffffffffffULL; }

// The pawn-table entry for the position's pawn key when its stored key
// matches, else null.
const PawnStructure* probe_pawn_hash(const Tree& t);
// Writes the entry whole at the slot of its key (overwriting).
void store_pawn_hash(Tree& t, const PawnStructure& entry);

QUORRIN_NAMESPACE_END
