// Builds the static tables once at start-up.
#include "quorrin/engine/tables.h"

#include <cstdlib>

// Fills every member of the one constant Tables object while static initialisation runs, so that
// later lookups are plain array reads. The constructor derives everything from square numbers and
// works in stages: masks, stepper attacks, sliding attacks, rays and between sets, byte scans,
// then hash keys. build_line does the sliding part for one rank, file or diagonal at a time and
// sets the attacks, the shift and the rotated bit together, because a lookup is right only if the
// three agree. The hash keys come from a fixed-seed generator, so their values depend on the order
// of the draws.
QUORRIN_NAMESPACE_BEGIN

namespace {

// Starting words of the key generator.
constexpr std::int32_t kKeySeed[55] = {
    -1684335835, -777591458,  -983939592,  1449916887,  1111747922,
    -821287185,  643558825,   1570164607,  -1210135540, -1042842369,
    -579804339,  1584007726,  1437339341,  73617719,    994721506,
    -1284168795, -1382983114, 1306809121,  -424002857,  -1742487887,
    533707136,   -582046787,  214478609,   1748256705,  1538141478,
    -1078577187, 1286111170,  -1362060414, -1710546079, 361562173,
    780295393,   535901492,   133221332,   871756424,   1403187894,
    14283949,    1008943160,  1287865910,  1293209370,  -751786679,
    1782725881,  1720568052,  902408388,   -780648400,  -112699952,
    1985515744,  -1624334684, -1352823888, -1158881701, -1444946234,
    1608050277,  1772029722,  -276981401,  -131246524,  -688203557,
};

// Lagged-Fibonacci generator over 55 words with taps starting at 23 and 54.
class KeyGenerator {
 public:
  KeyGenerator() {
    // The words are held unsigned so that the additions wrap modulo 2^32 instead of overflowing a
    // signed type.
    for (int i = 0; i < 55; ++i) words_[i] = static_cast<std::uint32_t>(kKeySeed[i]);
  }
  std::uint32_t draw32() {
    words_[second_] += words_[first_];
    std::uint32_t result = words_[second_];
    // Both indices step down and wrap from 0 to 54, which keeps them 31 places apart around the
    // ring.
    first_ = first_ == 0 ? 54 : first_ - 1;
    second_ = second_ == 0 ? 54 : second_ - 1;
    return result;
  }
  std::uint64_t draw64() {
    // The two draws are separate statements because the order of evaluation inside one expression
    // would be unspecified, and the halves could swap.
    std::uint64_t low = draw32();
    std::uint64_t high = draw32();
    return high << 32 | low;
  }

 private:
  std::uint32_t words_[55];
  int first_ = 23;
  int second_ = 54;
};

// Steps are tested as file and rank because square numbers run on across the edge: h1 + 1 is a2.
bool on_board(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// File and rank steps of the eight directions of kDirections.
constexpr int kFileStep[8] = {1, -1, 0, 0, 1, -1, -1, 1};
// Entry k must satisfy file step + 8 * rank step == kDirections[k]; for k = 6 that is -1 + 8 = 7.
constexpr int kRankStep[8] = {0, 0, 1, -1, 1, -1, 1, -1};

Bitboard bit(int s) { return Bitboard(1) << (63 - s); }

// Fills the attack table, the shift and the mask of every square of one
// line whose squares occupy the rotated board from index `start` on.
void build_line(const int* squares, int length, int start, Bitboard (*attacks)[256], std::uint8_t* shift,
                std::uint8_t* mask, std::uint8_t* lengths, Tables::RotatedBits* rotated_bit,
                Bitboard Tables::RotatedBits::*board) {
  for (int i = 0; i < length; ++i) {
    int s = squares[i];
    // Brings the last square of the line down to bit 0. The file e1-e8 has start 32 and length 8,
    // so the shift is 24; e4 sits at index 35, which is bit 28, and lands on state bit 4.
    shift[s] = static_cast<std::uint8_t>(64 - start - length);
    if (mask) mask[s] = static_cast<std::uint8_t>((1 << length) - 1);
    if (lengths) lengths[s] = static_cast<std::uint8_t>(length);
    if (rotated_bit) rotated_bit[s].*board = bit(start + i);
    // Lines shorter than eight squares ignore the higher state bits, so their entries merely
    // repeat; the mask keeps lookups within the first 1 << length.
    for (int state = 0; state < 256; ++state) {
      // Position j of the line is bit length - 1 - j of the state.
      auto occupied = [&](int j) { return (state >> (length - 1 - j)) & 1; };
      Bitboard a = 0;
      for (int j = i + 1; j < length; ++j) {
        // The square is added before the occupancy test, so the first blocker counts as attacked
        // whatever its colour.
        a |= bit(squares[j]);
        if (occupied(j)) break;
      }
      for (int j = i - 1; j >= 0; --j) {
        a |= bit(squares[j]);
        if (occupied(j)) break;
      }
      attacks[s][state] = a;
    }
  }
}

}  // namespace

Tables::Tables() {
  for (int s = 0; s < 64; ++s) {
    set_mask[s] = bit(s);
    clear_mask[s] = ~bit(s);
  }
  for (int n = 0; n <= 64; ++n) {
    // n = 0 here and n = 64 below are special cases because shifting a 64-bit value by 64 is
    // undefined.
    leading_ones[n] = n == 0 ? 0 : ~Bitboard(0) << (64 - n);
    trailing_ones[n] = n == 64 ? ~Bitboard(0) : (Bitboard(1) << n) - 1;
  }
  for (int i = 0; i < 8; ++i) {
    file_mask[i] = rank_mask[i] = 0;
  }
  for (int s = 0; s < 64; ++s) {
    file_mask[file_of(s)] |= bit(s);
    rank_mask[rank_of(s)] |= bit(s);
  }

  // Steppers.
  constexpr int kKnightFile[8] = {1, 2, 2, 1, -1, -2, -2, -1};
  constexpr int kKnightRank[8] = {2, 1, -1, -2, -2, -1, 1, 2};
  for (int s = 0; s < 64; ++s) {
    int f = file_of(s), r = rank_of(s);
    knight_attacks[s] = king_attacks[s] = 0;
    for (int k = 0; k < 8; ++k) {
      if (on_board(f + kKnightFile[k], r + kKnightRank[k]))
        knight_attacks[s] |= bit(square_of(f + kKnightFile[k], r + kKnightRank[k]));
      if (on_board(f + kFileStep[k], r + kRankStep[k]))
        king_attacks[s] |= bit(square_of(f + kFileStep[k], r + kRankStep[k]));
    }
    pawn_attacks[kWhite][s] = pawn_attacks[kBlack][s] = 0;
    for (int df = -1; df <= 1; df += 2) {
      // White attacks up the board and black down, so the relation is symmetric: the white pawns
      // guarding s stand on pawn_attacks[kBlack][s].
      if (on_board(f + df, r + 1)) pawn_attacks[kWhite][s] |= bit(square_of(f + df, r + 1));
      if (on_board(f + df, r - 1)) pawn_attacks[kBlack][s] |= bit(square_of(f + df, r - 1));
    }
  }

  // Lines of the four boards.  Ranks in the normal board and files in the
  // 90-degree board take eight bits each; the diagonals follow each other in
  // the 45- and 315-degree boards, each ordered by rank.
  for (int i = 0; i < 8; ++i) {
    int rank[8], file[8];
    for (int j = 0; j < 8; ++j) {
      rank[j] = square_of(j, i);
      file[j] = square_of(i, j);
    }
    // The normal board already has square s at index s, so ranks need no rotated bit.
    build_line(rank, 8, 8 * i, rank_attacks, rank_shift, nullptr, nullptr, nullptr, nullptr);
    build_line(file, 8, 8 * i, file_attacks, file_shift, nullptr, nullptr, rotated_bit, &RotatedBits::r90);
  }
  // Running index of the next free square in each diagonal board. The 15 diagonals have 1 to 8 and
  // back to 1 squares, 64 in all; for d = 1 the 45-degree line is a7, b8 with start 1, shift 61
  // and mask 3.
  int start45 = 0, start315 = 0;
  for (int d = 0; d < 15; ++d) {
    int diag45[8], diag315[8], n45 = 0, n315 = 0;
    for (int r = 0; r < 8; ++r) {
      int f45 = d - 7 + r;  // d = 7 + f - r
      if (f45 >= 0 && f45 < 8) diag45[n45++] = square_of(f45, r);
      int f315 = d - r;     // d = f + r
      if (f315 >= 0 && f315 < 8) diag315[n315++] = square_of(f315, r);
    }
    build_line(diag45, n45, start45, diag45_attacks, diag45_shift, diag45_mask, diag45_length, rotated_bit,
               &RotatedBits::r45);
    build_line(diag315, n315, start315, diag315_attacks, diag315_shift, diag315_mask, diag315_length,
               rotated_bit, &RotatedBits::r315);
    start45 += n45;
    start315 += n315;
  }

  // Rays, directions and the squares between.
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      between[a][b] = 0;
      direction[a][b] = 0;
    }
    for (int k = 0; k < 8; ++k) {
      ray[k][a] = 0;
      Bitboard passed = 0;
      int f = file_of(a) + kFileStep[k], r = rank_of(a) + kRankStep[k];
      for (; on_board(f, r); f += kFileStep[k], r += kRankStep[k]) {
        int b = square_of(f, r);
        ray[k][a] |= bit(b);
        // Stored before b joins `passed`, so both ends stay out: from a1 to d1 it holds b1 and c1.
        // Neighbours also get 0, and only a nonzero direction tells them from squares that share
        // no line.
        between[a][b] = passed;
        direction[a][b] = static_cast<std::int8_t>(kDirections[k]);
        passed |= bit(b);
      }
    }
    lines_from[a] = 0;
    for (int k = 0; k < 8; ++k) lines_from[a] |= ray[k][a];
  }

  // Byte scans.
  for (int v = 0; v < 256; ++v) {
    // 8 means nothing found. For v = 0x36 (bits 5, 4, 2 and 1) the results are 2, 6 and 6, the
    // last from the lower pair, bits 1 and 2.
    first_one8[v] = last_one8[v] = adjacent_pair8[v] = 8;
    for (int k = 7; k >= 0; --k)
      if (v >> k & 1) {
        first_one8[v] = static_cast<std::uint8_t>(7 - k);
        break;
      }
    for (int j = 0; j < 8; ++j)
      if (v >> j & 1) {
        last_one8[v] = static_cast<std::uint8_t>(7 - j);
        break;
      }
    for (int j = 0; j < 7; ++j)
      if ((v >> j & 3) == 3) {
        adjacent_pair8[v] = static_cast<std::uint8_t>(7 - j);
        break;
      }
  }

  // Hash keys.
  KeyGenerator g;
  // Codes that are no piece get key 0 without a draw. Reordering these loops, or drawing for the
  // unused codes, would change the keys that follow.
  for (int side = 0; side < 2; ++side)
    for (int code = 0; code < 8; ++code)
      for (int s = 0; s < 64; ++s) piece_key[side][code][s] = is_piece_code(code) ? g.draw64() : 0;
  for (int side = 0; side < 2; ++side)
    for (int right = 0; right < 2; ++right) castle_key[side][right] = g.draw64();
  // Square 0 stands for no en-passant square, so its zero key leaves a XORed hash unchanged.
  ep_key[0] = 0;
  for (int s = 1; s < 64; ++s) ep_key[s] = g.draw64();
  // White is drawn first here, unlike the tables above, and each key takes a single 32-bit draw.
  for (int side = 1; side >= 0; --side)
    for (int s = 0; s < 64; ++s) pawn_key[side][s] = g.draw32();
}

// The extern declaration in the header gives this const object external linkage. Its constructor
// runs at start-up, so static initialisers in other source files cannot count on it being filled.
const Tables tables;

QUORRIN_NAMESPACE_END
