// Zobrist keys of the Ostrel engine, drawn once from a fixed-seed generator.
#pragma once

#include <cstdint>

#include "ostrel/engine/config.h"

OSTREL_NAMESPACE_BEGIN

// The minimal standard generator (multiplier 16807, modulus 2^31 - 1, Schrage's
// decomposition) with a 32-entry Bays-Durham shuffle: each call answers a
// value in (0, 1), capped just below 1.
class Ran1 {
 public:
  static constexpr std::int32_t kModulus = 2147483647;
  static constexpr std::int32_t kMultiplier = 16807;
  static constexpr std::int32_t kQuotient = 127773;
  static constexpr std::int32_t kRemainder = 2836;
  static constexpr int kTable = 32;
  static constexpr int kWarmUp = 8;

  // The seed is stored negated, as a request to start the sequence afresh.
  constexpr explicit Ran1(std::int32_t stored_seed) : state_(stored_seed < 0 ? -stored_seed : stored_seed) {
    if (state_ < 1) state_ = 1;
    for (int j = kTable + kWarmUp - 1; j >= 0; --j) {
      step();
      if (j < kTable) table_[j] = state_;
    }
    last_ = table_[0];
  }

  constexpr double next(double cap) {
    step();
    const int j = last_ >> 26;  // previous output / 2^26: 0..31
    last_ = table_[j];
    table_[j] = state_;
    const double value = static_cast<double>(last_) / kModulus;
    return value > cap ? cap : value;
  }

 private:
  constexpr void step() {
    const std::int32_t k = state_ / kQuotient;
    state_ = kMultiplier * (state_ - k * kQuotient) - kRemainder * k;
    if (state_ < 0) state_ += kModulus;
  }

  std::int32_t state_;
  std::int32_t last_ = 0;
  std::int32_t table_[kTable] = {};
};

inline constexpr std::int32_t kKeySeed = -1712913483;

// Key tables.  Square keys are indexed by side (0 Black, 1 White, 2 for an
// empty square, with piece 0), piece code and square.
struct KeyTables {
  std::uint64_t square[3][7][64];
  std::uint64_t side[2];
  std::uint64_t castling[16];
  std::uint64_t en_passant[64];
  std::uint64_t stage[4];
  std::uint64_t king[2][64];  // pawn-table keys of the king squares, by side
};

// Draws every key: the side keys bit by bit for both sides together (32 rounds
// of White low, White high, Black low, Black high), then the other tables, one
// draw per key bit (a bit is set when the draw exceeds 0.5).
constexpr KeyTables draw_keys() {
  KeyTables keys{};
  Ran1 gen(kKeySeed);
  const double cap = kVersion.draw_cap;
  std::uint32_t words[4] = {0, 0, 0, 0};
  for (int bit = 0; bit < 32; ++bit)
    for (auto& word : words)
      if (gen.next(cap) > 0.5) word |= 1u << bit;
  keys.side[1] = static_cast<std::uint64_t>(words[1]) << 32 | words[0];
  keys.side[0] = static_cast<std::uint64_t>(words[3]) << 32 | words[2];

  auto draw64 = [&gen, cap]() {
    std::uint64_t key = 0;
    for (int bit = 0; bit < 64; ++bit)
      if (gen.next(cap) > 0.5) key |= std::uint64_t{1} << bit;
    return key;
  };
  for (int side = 0; side < 2; ++side)
    for (int piece = 1; piece <= 6; ++piece)
      for (int sq = 0; sq < 64; ++sq) keys.square[side][piece][sq] = draw64();
  for (int sq = 0; sq < 64; ++sq) keys.square[2][0][sq] = draw64();
  for (auto& key : keys.castling) key = draw64();
  for (auto& key : keys.en_passant) key = draw64();
  for (auto& key : keys.stage) key = draw64();
  for (auto& side : keys.king)
    for (auto& key : side) key = draw64();
  return keys;
}

inline constexpr KeyTables kKeys = draw_keys();

OSTREL_NAMESPACE_END
