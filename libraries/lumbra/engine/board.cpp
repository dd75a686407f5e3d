// Position set-up, checks and the repetition test.
#include "lumbra/engine/board.h"

#include <cstdio>
#include <cstring>

#include "lumbra/engine/movegen.h"

namespace lumbra {
namespace {

// Builds and verifies the state that goes with a board: piece lists, material sums, pawn counts
// per file and the two keys. A caller fills kind, colour, side and en-passant square, then
// lumbra_setup_position derives the rest. The sanity check and the repetition test read that
// derived state, so set-up has to come first. lumbra_board_check recomputes it from the squares
// and reports the first difference.
constexpr int InitialRank[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};

// The derived state of a board, computed from scratch.
struct Derived {
  int material[2] = {};
  int pawn_material[2] = {};
  std::int8_t pawns_on_file[2][8] = {};
  int men[2] = {};
  int kings[2] = {};
};

// Reads only kind and colour, so it works before the lists exist and gives lumbra_board_check a
// reference independent of the stored sums.
Derived derive(const Position& p) {
  Derived d;
  for (int sq = 0; sq < 64; ++sq) {
    const int c = p.colour[sq];
    if (c == NoColour) continue;
    const int k = p.kind[sq];
    d.material[c] += Values[k];
    ++d.men[c];
    if (k == King) ++d.kings[c];
    if (k == Pawn) {
      d.pawn_material[c] += Values[Pawn];
      ++d.pawns_on_file[c][file_of(sq)];
    }
  }
  return d;
}

}  // namespace

void lumbra_clear_board(Position& p) {
  std::memset(&p, 0, sizeof p);
  for (int sq = 0; sq < 64; ++sq) {
    p.colour[sq] = NoColour;
    // Zero is a valid list index, so the zero fill above is not enough to mark a square as being
    // in no list.
    p.index[sq] = -1;
  }
  p.irreversible = 1;
}

void lumbra_initial_board(Position& p) {
  // Only squares and game state are set here; lists, sums and keys stay empty until
  // lumbra_setup_position runs.
  lumbra_clear_board(p);
  for (int f = 0; f < 8; ++f) {
    p.kind[f] = static_cast<std::int16_t>(InitialRank[f]);
    p.colour[f] = White;
    p.kind[8 + f] = Pawn;
    p.colour[8 + f] = White;
    p.kind[48 + f] = Pawn;
    p.colour[48 + f] = Black;
    p.kind[56 + f] = static_cast<std::int16_t>(InitialRank[f]);
    p.colour[56 + f] = Black;
  }
  p.side = White;
  p.game_length = 0;
  p.irreversible = 1;
}

// The side to move is not part of either key; callers that compare keys must account for it
// themselves.
void lumbra_compute_keys(const Position& p, const PositionKeys& keys, std::uint32_t& a, std::uint32_t& b) {
  a = 0;
  b = 0;
  for (int sq = 0; sq < 64; ++sq) {
    const int c = p.colour[sq];
    if (c == NoColour) continue;
    a ^= keys.a[c][p.kind[sq]][sq];
    b ^= keys.b[c][p.kind[sq]][sq];
  }
  // Zero means no en-passant square; square 0 is a corner and can never be one.
  if (p.ep != 0) {
    a ^= keys.a[White][0][p.ep];
    b ^= keys.b[White][0][p.ep];
  }
}

bool lumbra_setup_position(Position& p, const PositionKeys& keys) {
  const Derived d = derive(p);
  // Checked before anything is written, so a refused position stays unchanged. A side without a
  // king passes here.
  for (int c = 0; c < 2; ++c)
    if (d.men[c] > 16 || d.kings[c] > 1) return false;
  for (int c = 0; c < 2; ++c) {
    p.material[c] = d.material[c];
    p.pawn_material[c] = d.pawn_material[c];
    std::memcpy(p.pawns_on_file[c], d.pawns_on_file[c], 8);
    p.count[c] = 0;
  }
  for (int sq = 0; sq < 64; ++sq) p.index[sq] = -1;
  // Kings first, then the other men in square order.
  for (int pass = 0; pass < 2; ++pass) {
    for (int sq = 0; sq < 64; ++sq) {
      const int c = p.colour[sq];
      // Pass 0 takes kings only and pass 1 all others, which puts the king at list[c][0], where
      // lumbra_board_check expects it.
      if (c == NoColour || (p.kind[sq] == King) != (pass == 0)) continue;
      p.index[sq] = static_cast<std::int8_t>(p.count[c]);
      p.list[c][p.count[c]++] = static_cast<std::int8_t>(sq);
    }
  }
  // The material sum includes the king, so its value comes off too: king, rook and pawn leave just
  // the rook's value.
  for (int c = 0; c < 2; ++c) p.nonpawn[c] = p.material[c] - p.pawn_material[c] - KingValue;
  lumbra_compute_keys(p, keys, p.key_a, p.key_b);
  return true;
}

int lumbra_sanity_check(const Position& p, const StaticTables& t) {
  for (int c = 0; c < 2; ++c) {
    if (king_square(p, c) < 0) return 1;
    if (p.pawn_material[c] > 8 * Values[Pawn]) return 1;
    // The count includes the king, hence the 1 taken off before comparing with fifteen other men.
    if (p.count[c] - 1 > 15) return 1;
  }
  for (int f = 0; f < 8; ++f)
    if (p.kind[f] == Pawn || p.kind[56 + f] == Pawn) return 1;
  const int other = opponent(p.side);
  // The side to move must not already be attacking the enemy king. The loop above has made sure
  // that both kings exist.
  if (lumbra_attacked(p, t, king_square(p, other), p.side)) return 1;
  return 0;
}

int lumbra_repetition(const Position& p) {
  // Steps of two keep the same parity, as the keys do not tell the sides apart. With game_length 6
  // and irreversible 1, entries 5, 3 and 1 are compared. One earlier match is enough, and entries
  // before irreversible are not looked at.
  for (int i = p.game_length - 1; i >= p.irreversible && i >= 1; i -= 2) {
    const RecordEntry& e = p.record[i];
    if (e.key_a == p.key_a && e.key_b == p.key_b) return 1;
  }
  return 0;
}

bool lumbra_board_check(const Position& p, const PositionKeys& keys, char* why, std::size_t size) {
  auto fail = [&](const char* what, int a, int b) {
    if (why && size) std::snprintf(why, size, "%s (%d, %d)", what, a, b);
    return false;
  };
  const Derived d = derive(p);
  for (int c = 0; c < 2; ++c) {
    if (d.material[c] != p.material[c]) return fail("material", c, p.material[c]);
    if (d.pawn_material[c] != p.pawn_material[c]) return fail("pawn material", c, p.pawn_material[c]);
    if (p.nonpawn[c] != p.material[c] - p.pawn_material[c] - KingValue) return fail("non-pawn material", c, p.nonpawn[c]);
    if (std::memcmp(d.pawns_on_file[c], p.pawns_on_file[c], 8) != 0) return fail("pawn files", c, 0);
    if (d.men[c] != p.count[c]) return fail("list count", c, p.count[c]);
    for (int i = 0; i < p.count[c]; ++i) {
      const int sq = p.list[c][i];
      // The range tests come first because sq indexes the arrays in the tests after them. List and
      // index must point at each other.
      if (sq < 0 || sq > 63 || p.colour[sq] != c || p.index[sq] != i) return fail("list entry", c, i);
    }
    if (d.kings[c] == 1 && p.kind[p.list[c][0]] != King) return fail("king not first", c, p.list[c][0]);
  }
  for (int sq = 0; sq < 64; ++sq) {
    if ((p.colour[sq] == NoColour) != (p.kind[sq] == Empty)) return fail("square", sq, p.kind[sq]);
    if (p.colour[sq] == NoColour && p.index[sq] != -1) return fail("empty square in a list", sq, p.index[sq]);
    if (p.moved[sq] < 0) return fail("moved mark", sq, p.moved[sq]);
  }
  // Squares 16 to 47 are the third to sixth ranks, and the square itself has to be empty.
  if (p.ep != 0 && (p.ep < 16 || p.ep > 47 || p.kind[p.ep] != Empty)) return fail("en-passant square", p.ep, 0);
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  lumbra_compute_keys(p, keys, a, b);
  if (a != p.key_a || b != p.key_b) return fail("keys", static_cast<int>(a), static_cast<int>(p.key_a));
  if (p.game_length < 0 || p.game_length > GameRecordCapacity) return fail("game length", p.game_length, 0);
  return true;
}

}  // namespace lumbra
