// The root preparation, in the order of its steps.
#include "tarvik/engine/prepare.h"

#include <algorithm>
#include <cstring>

#include "tarvik/engine/engine.h"
#include "tarvik/engine/eval_tables.h"
#include "tarvik/engine/evaluate.h"

namespace tarvik {
namespace {

// A square from its name ("d4").
constexpr int sq(const char* name) { return make_square(name[0] - 'a', name[1] - '1'); }

// Limit for a scaled mobility entry, 4194304 either way. Step 11 takes three times such an entry
// for the rank table, at most 12582912, which still fits 32 bits.
constexpr std::int32_t MaxTableEntry = 1 << 22;

std::int32_t clamp_entry(long long v) {
  return static_cast<std::int32_t>(std::clamp<long long>(v, -MaxTableEntry, MaxTableEntry));
}

// References into the engine that the step functions share; it owns nothing, so writes through it
// land directly in the live tables. phase reads 0 until step 3 sets it, so a step that depends on
// it can't run earlier.
struct Prep {
  Engine& e;
  Position& pos;
  EvalTables& t;
  int phase;

  Prep(Engine& engine) : e(engine), pos(engine.pos), t(engine.eval), phase(0) {}

  std::int32_t* pst(int kind, int side) { return pos.pst[type_of_colour(kind, side)]; }
  std::int32_t* mob(int side, int which) { return pos.mobility_table[side][which]; }

  // A board cell holds a piece-list slot, 0 for empty, so the zero test has to come before
  // slot_type. The square indexes the board unchecked; callers pass squares on the board.
  bool piece_at(int s, int kind, int side) const {
    const int slot = pos.board[s];
    return slot != 0 && slot_type(slot) == type_of_colour(kind, side);
  }
  bool pawn_at(const char* name, int side) const { return piece_at(sq(name), Pawn, side); }
  bool pawn_on_file(int file, int side) const {
    for (int r = 0; r < 8; ++r)
      if (piece_at(make_square(file, r), Pawn, side)) return true;
    return false;
  }
  // The squares of a type sit in slots base + 1 up to last, so last equal to base means none.
  // first_square reads slot base + 1 without this test, which its callers make first.
  int count(int kind, int side) const {
    const int type = type_of_colour(kind, side);
    return pos.last[type] - type_base(type);
  }
  int first_square(int kind, int side) const { return pos.list[type_base(type_of_colour(kind, side)) + 1]; }
  template <class F>
  void each(int kind, int side, F&& f) const {
    const int type = type_of_colour(kind, side);
    for (int slot = type_base(type) + 1; slot <= pos.last[type]; ++slot) f(pos.list[slot]);
  }
  void bonus(const char* from, const char* to, int side, int amount) { tarvik_add_move_bonus(e, sq(from), sq(to), side, amount); }
  // The bonus only when the moving piece is there.
  void bonus_if(const char* from, const char* to, int side, int kind, int amount) {
    // Tests the piece on the from square and nothing else: whether the move can be played now is
    // not examined, so a bonus may sit in the table for a pair of squares that no root move uses.
    if (piece_at(sq(from), kind, side)) bonus(from, to, side, amount);
  }
  // Raises the three base mobility tables. The x-ray and rank tables are derived from them in step
  // 11, so a call after that step would leave those two out of line.
  void mobility_gain(int side, int s, int minor, int file) {
    mob(side, MobKnight)[s] += minor;
    mob(side, MobDiagonal)[s] += minor;
    mob(side, MobFile)[s] += file;
  }
};

// ---- Step 7: pawn targets --------------------------------------------------------

template <int S>
void pawn_targets(Prep& p) {
  // Finds S's passed pawns and makes the squares on and before them attractive to the enemy's
  // minor pieces and to both kings. A side without a passed pawn has its weak pawns treated in a
  // similar way.
  constexpr int O = S ^ 1;
  constexpr int up = S == White ? 16 : -16;
  Position& pos = p.pos;
  auto control = [&](int s) { return (S == White ? 1 : -1) * pos.pawn_control[s]; };
  auto any_pawn = [&](int s) { return pos.board[s] && slot_type(pos.board[s]) % 6 == Pawn; };
  bool any_passed = false;
  p.each(Pawn, S, [&](int s) {
    const int r = relative_rank<S>(s);
    // A pawn on relative rank 6 passes at once. Otherwise enemy pawns may not hold its square or
    // those ahead through rank 5, and no pawn of either colour may stand ahead through rank 6. For
    // a White pawn on d5 that means control of d5 and d6, then pawns on d6 and d7.
    bool passed = r == 6;
    if (!passed) {
      passed = true;
      for (int q = s; relative_rank<S>(q) <= 5 && passed; q += up)
        if (control(q) < 0) passed = false;
      for (int q = s + up; relative_rank<S>(q) <= 6 && passed; q += up)
        if (any_pawn(q)) passed = false;
    }
    if (!passed) return;
    any_passed = true;
    const int front = s + up;
    const int gain = S == White ? 20 : 10;
    p.pst(Knight, O)[front] += 10;
    p.pst(Bishop, O)[front] += gain;
    for (int q : {s, front}) {
      p.mob(O, MobKnight)[q] += gain;
      p.mob(O, MobDiagonal)[q] += gain;
    }
    for (int x = 0; x < BoardSize; ++x) {
      if (off_board(x)) continue;
      // For a White pawn on d5, r is 4 and front is d6: a king on d6 gets 16 - 0 + 10 = 26, one
      // next to it 22, one seven steps away -2. Both colours get the same value, so both kings are
      // drawn to the square before the pawn.
      const int v = 4 * r - 4 * king_distance(x, front) + 10;
      p.t.centralise[White][x] += v;
      p.t.centralise[Black][x] += v;
    }
    // Rooks behind it, from the pawn back to the own first rank.
    for (int q = s; !off_board(q); q -= up) {
      for (int side = White; side <= Black; ++side) {
        p.pst(Rook, side)[q] += p.phase == 0 ? 8 : 20;
        p.mob(side, MobFile)[q] += 8;
      }
    }
  });
  if (any_passed) return;

  // One pass for either kind of weakness. Isolated is read from the low four bits of the file
  // code, whose index runs one above the file; backward means that S's pawns outcontrol neither
  // the pawn's square nor the one ahead. Returns whether a pawn qualified.
  auto weak = [&](bool isolated_kind) {
    bool found = false;
    p.each(Pawn, S, [&](int s) {
      const int code = pos.file_code[S][file_of(s) + 1];
      const bool isolated = (code & 0x0f) == 0;
      const bool backward = S == White ? control(s) <= 0 && control(s + up) <= 0 : control(s) <= 0 && control(s + up) <= 0;
      if (isolated_kind ? !isolated : !backward) return;
      found = true;
      const int front = s + up;
      p.pst(Knight, O)[front] += 10;
      p.pst(Bishop, O)[front] += 10;
      for (int q : {s, front}) {
        p.mob(O, MobKnight)[q] += 10;
        p.mob(O, MobDiagonal)[q] += 10;
      }
      if (p.phase >= 2) {
        const int factor = isolated_kind ? 4 : 2;
        for (int x = 0; x < BoardSize; ++x) {
          if (off_board(x)) continue;
          // The loss grows with distance, so squares near the pawn become better by comparison:
          // three steps from an isolated pawn cost 12, from a backward one 6, and several weak
          // pawns add up.
          p.t.centralise[White][x] -= factor * king_distance(x, s);
          p.t.centralise[Black][x] -= factor * king_distance(x, s);
        }
      }
      // The file in front of the weak pawn, for the enemy's rooks (for
      // Black's pawns White's entries towards the first rank).
      for (int q = s; !off_board(q); q += up) p.mob(O, MobFile)[q] += 8;
    });
    return found;
  };
  // Backward pawns are looked for only when the first pass found no isolated one.
  if (!weak(true)) weak(false);
}

// ---- Step 9: structure plans and known positions -----------------------------------

void storm(Prep& p, int side, int first_file, int last_file) {
  // Encourages side to advance on the files first_file to last_file, both included: a gain in the
  // pawn table that grows from 2 to 12 with the rank, plus root bonuses for its pawns' moves.
  Position& pos = p.pos;
  const int up = side == White ? 16 : -16;
  for (int file = first_file; file <= last_file; ++file) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1 << file);
    // Several plans can ask for the same file. The mask lets the first request through and drops
    // repeats, so neither the pawn table nor the bonuses are raised twice; step 1 clears it.
    if (p.t.storm_mask[side] & bit) continue;
    p.t.storm_mask[side] = static_cast<std::uint8_t>(p.t.storm_mask[side] | bit);
    for (int r = 1; r <= 6; ++r) {
      const int s = make_square(file, side == White ? r : 7 - r);
      p.pst(Pawn, side)[s] += 2 * r;
    }
    for (int r = 1; r <= 6; ++r) {
      const int s = make_square(file, side == White ? r : 7 - r);
      if (!p.piece_at(s, Pawn, side)) continue;
      // A blocked pawn earns no push bonus. The captures below get 40 without a look at the target
      // square, and the file limits keep their targets from leaving the board at its edges.
      if (pos.board[s + up] == 0) tarvik_add_move_bonus(p.e, s, s + up, side, 20);
      for (int df : {-1, 1}) {
        const int target = file + df;
        if (target >= first_file && target <= last_file) tarvik_add_move_bonus(p.e, s, s + up + df, side, 40);
      }
    }
  }
}

// Matches the centre pawns against a chain of patterns and applies the first that fits, so the
// order of the tests is part of the result. The blocks come in colour-mirrored pairs, up to the
// last, which holds both sides; a change to one calls for the same change, ranks flipped, in its
// partner.
void central_structures(Prep& p) {
  auto W = [&](const char* s) { return p.pawn_at(s, White); };
  auto B = [&](const char* s) { return p.pawn_at(s, Black); };
  auto no_w = [&](char file) { return !p.pawn_on_file(file - 'a', White); };
  auto no_b = [&](char file) { return !p.pawn_on_file(file - 'a', Black); };
  const int wk = file_of(p.pos.king[White]), bk = file_of(p.pos.king[Black]);
  const bool ab = p.pawn_on_file(0, White) && p.pawn_on_file(1, White) && p.pawn_on_file(0, Black) && p.pawn_on_file(1, Black);
  auto minor_gain_both = [&](const char* s, int minor, int file) {
    p.mobility_gain(White, sq(s), minor, file);
    p.mobility_gain(Black, sq(s), minor, file);
  };

  // White has no c-pawn, Black has one, and White's king is on files e to h: the plan known as the
  // minority attack. The bonuses lead the a- and b-pawns forward step by step, and the second half
  // takes over once a pawn stands on b4 or b5.
  if (W("d4") && (W("e3") || W("e2")) && B("d5") && no_w('c') && !no_b('c') && ab && wk >= 4) {
    if (W("b2") || W("b3")) {
      if (p.pos.board[sq("b4")] && slot_side(p.pos.board[sq("b4")]) == Black) {
        p.bonus_if("a2", "a3", White, Pawn, 20);
        minor_gain_both("b4", 10, 10);
      }
      p.bonus_if("b2", "b4", White, Pawn, 20);
      p.bonus_if("b3", "b4", White, Pawn, 20);
    }
    if (W("b4") || W("b5")) {
      p.bonus_if("a3", "a4", White, Pawn, 20);
      p.bonus_if("a4", "a5", White, Pawn, 20);
      p.bonus_if("b4", "b5", White, Pawn, 20);
      p.pst(Knight, White)[sq("c5")] += 10;
      p.pst(Knight, Black)[sq("c4")] += 10;
      for (int r = 0; r < 8; ++r)
        for (int f : {1, 2}) p.mob(White, MobFile)[make_square(f, r)] += 10;
    }
    return;
  }
  if (B("d5") && (B("e6") || B("e7")) && W("d4") && no_b('c') && !no_w('c') && ab && bk >= 4) {
    if (B("b7") || B("b6")) {
      if (p.pos.board[sq("b5")] && slot_side(p.pos.board[sq("b5")]) == White) {
        p.bonus_if("a7", "a6", Black, Pawn, 20);
        minor_gain_both("b5", 10, 10);
      }
      p.bonus_if("b7", "b5", Black, Pawn, 20);
      p.bonus_if("b6", "b5", Black, Pawn, 20);
    }
    if (B("b5") || B("b4")) {
      p.bonus_if("a6", "a5", Black, Pawn, 20);
      p.bonus_if("a5", "a4", Black, Pawn, 20);
      p.bonus_if("b5", "b4", Black, Pawn, 20);
      p.pst(Knight, Black)[sq("c5")] += 10;
      p.pst(Knight, White)[sq("c4")] += 10;
      for (int r = 0; r < 8; ++r)
        for (int f : {1, 2}) p.mob(Black, MobFile)[make_square(f, r)] += 10;
    }
    return;
  }
  if (W("c3") && W("d4") && W("e3") && B("c5") && B("d5") && (B("e6") || B("e7"))) {
    p.bonus_if("c5", "d4", Black, Pawn, 20);
    p.bonus_if("b8", "c6", Black, Knight, 20);
    p.bonus_if("c5", "c4", Black, Pawn, -20);
    p.bonus_if("b8", "d7", Black, Knight, -20);
    p.bonus_if("e3", "e4", White, Pawn, 20);
    return;
  }
  if (W("c4") && W("d4") && (W("e3") || W("e2")) && B("c6") && B("d5") && B("e6")) {
    p.bonus_if("c4", "d5", White, Pawn, 20);
    p.bonus_if("b1", "c3", White, Knight, 20);
    p.bonus_if("c4", "c5", White, Pawn, -20);
    p.bonus_if("b1", "d2", White, Knight, -20);
    p.bonus_if("e6", "e5", Black, Pawn, 20);
    return;
  }
  if ((W("c2") || W("c3")) && (W("f2") || W("f3")) && no_w('d') && no_w('e') && no_b('c') && no_b('f') && B("d5") &&
      B("e5")) {
    p.bonus_if("e6", "e5", Black, Pawn, 20);
    p.pst(Knight, White)[sq("e5")] += 10;
    minor_gain_both("e5", 16, 8);
    return;
  }
  if ((B("c7") || B("c6")) && (B("f7") || B("f6")) && no_b('d') && no_b('e') && no_w('c') && no_w('f') && W("d4") &&
      W("e4")) {
    p.bonus_if("e3", "e4", White, Pawn, 20);
    p.pst(Knight, Black)[sq("e4")] += 10;
    minor_gain_both("e4", 16, 8);
    return;
  }
  if (no_w('c') && W("d4") && W("e4") && B("d6") && no_b('e')) {
    p.bonus_if("d6", "d5", Black, Pawn, 20);
    return;
  }
  if (no_b('c') && B("d5") && B("e5") && W("d3") && no_w('e')) {
    p.bonus_if("d3", "d4", White, Pawn, 20);
    return;
  }
  if (W("d3") && W("e4") && no_b('d') && B("e5")) {
    p.bonus_if("d3", "d4", White, Pawn, 20);
    return;
  }
  if (B("d6") && B("e5") && no_w('d') && W("e4")) {
    p.bonus_if("d6", "d5", Black, Pawn, 20);
    return;
  }
  if (W("e3") && W("d4") && no_b('e') && B("d5")) {
    p.bonus_if("e3", "e4", White, Pawn, 20);
    return;
  }
  if (B("e6") && B("d5") && no_w('e') && W("d4")) {
    p.bonus_if("e6", "e5", Black, Pawn, 20);
    return;
  }
  if (W("e4") && W("d5") && B("e5") && B("d6")) {
    if (W("c3") && W("c4")) {
      p.pst(Pawn, Black)[sq("c7")] += 10;
      p.pst(Knight, Black)[sq("c5")] += 10;
      p.bonus_if("c4", "c5", White, Pawn, 20);
      storm(p, White, 5, 7);
    } else {
      storm(p, White, 0, 2);
      p.bonus_if("c5", "d6", White, Pawn, 20);
      storm(p, Black, 5, 7);
    }
    return;
  }
  if (B("e5") && B("d4") && W("e4") && W("d3")) {
    if (B("c6") && B("c5")) {
      p.pst(Pawn, White)[sq("c2")] += 10;
      p.pst(Knight, White)[sq("c4")] += 10;
      p.bonus_if("c5", "c4", Black, Pawn, 20);
      storm(p, Black, 5, 7);
    } else {
      storm(p, Black, 0, 2);
      p.bonus_if("c4", "d3", Black, Pawn, 20);
      storm(p, White, 5, 7);
    }
    return;
  }
  if (W("e5") && W("d4") && B("e6") && B("d5") && bk >= 4) {
    storm(p, White, 5, 7);
    p.bonus_if("f5", "e6", White, Pawn, 20);
    storm(p, Black, 0, 2);
    // The first element names std::pair, which fixes the list's element type; the braced pairs
    // after it convert to that type. Pairs without a Black pawn on the from square add nothing, so
    // the whole plan can be listed.
    for (auto [f, t] : {std::pair{"c7", "c5"}, {"c6", "c5"}, {"c5", "d4"}, {"b4", "c3"}, {"b3", "c2"}, {"f7", "f6"}, {"f6", "e5"}})
      p.bonus_if(f, t, Black, Pawn, 20);
    return;
  }
  if (B("e4") && B("d5") && W("e3") && W("d4") && wk >= 4) {
    storm(p, Black, 5, 7);
    p.bonus_if("f4", "e3", Black, Pawn, 20);
    storm(p, White, 0, 2);
    for (auto [f, t] : {std::pair{"c4", "d5"}, {"b5", "c6"}, {"b6", "c7"}, {"f2", "f3"}, {"f3", "e4"}, {"c2", "c4"}, {"c3", "c4"}})
      p.bonus_if(f, t, White, Pawn, 20);
    return;
  }
  if (W("e4") && no_w('d') && no_b('c') && B("d6") && B("e6")) {
    minor_gain_both("d5", 16, 8);
    storm(p, Black, 0, 2);
    p.bonus_if("e6", "e5", Black, Pawn, -20);
    if (bk >= 6) {
      p.bonus_if("d6", "d5", Black, Pawn, 20);
      p.bonus_if("c2", "c4", White, Pawn, 20);
      p.bonus_if("c3", "c4", White, Pawn, 20);
    }
    return;
  }
  if (B("e5") && no_b('d') && no_w('c') && W("d3") && W("e3")) {
    minor_gain_both("d4", 16, 8);
    p.bonus_if("e3", "e4", White, Pawn, -20);
    storm(p, White, 0, 2);
    if (wk >= 6) {
      p.bonus_if("d3", "d4", White, Pawn, 20);
      p.bonus_if("c7", "c5", Black, Pawn, 20);
      p.bonus_if("c6", "c5", Black, Pawn, 20);
    }
    return;
  }
  if (W("e4") && no_w('d') && no_b('c') && B("d6") && (B("e7") || B("e6")) && !B("g7")) {
    storm(p, Black, 0, 2);
    storm(p, White, 5, 7);
    return;
  }
  if (B("e5") && no_b('d') && no_w('c') && W("d3") && (W("e2") || W("e3")) && !W("g2")) {
    storm(p, White, 0, 2);
    storm(p, Black, 5, 7);
    return;
  }
  if (W("d4") && W("e3") && B("d5") && B("e6")) {
    if (W("f2") && W("g2") && bk >= 5 && !B("g7"))
      storm(p, White, 7, 7);
    else if (B("f7") && B("g7") && wk >= 5 && !W("g2"))
      storm(p, Black, 7, 7);
  }
}

// Kings on opposite wings bring pawn storms by both sides and skip the centre patterns; otherwise
// the centre decides. The rook and bishop hints are given before that choice and apply either way.
void structure_plans(Prep& p) {
  for (int side = White; side <= Black; ++side) {
    const char* f = side == White ? "f1" : "f8";
    const char* a = side == White ? "a1" : "a8";
    if (p.piece_at(sq(f), Rook, side) && p.piece_at(sq(a), Rook, side)) {
      p.bonus(f, side == White ? "d1" : "d8", side, 5);
      p.bonus(f, side == White ? "e1" : "e8", side, 5);
      p.bonus(a, side == White ? "c1" : "c8", side, 5);
      p.bonus(a, side == White ? "b1" : "b8", side, 5);
    }
  }
  auto unmoved_bishop = [&](const char* s, int side) { return p.piece_at(sq(s), Bishop, side) && p.pos.moved[sq(s)] == 0; };
  if (p.pawn_at("h2", White) && p.pawn_at("g3", White) && p.pawn_at("f2", White) && unmoved_bishop("f1", White))
    p.bonus("f1", "g2", White, 20);
  if (p.pawn_at("a2", White) && p.pawn_at("b3", White) && p.pawn_at("c2", White) && unmoved_bishop("c1", White))
    p.bonus("c1", "b2", White, 20);
  if (p.pawn_at("h7", Black) && p.pawn_at("g6", Black) && p.pawn_at("f7", Black) && unmoved_bishop("f8", Black))
    p.bonus("f8", "g7", Black, 20);
  if (p.pawn_at("a7", Black) && p.pawn_at("b6", Black) && p.pawn_at("c7", Black) && unmoved_bishop("c8", Black))
    p.bonus("c8", "b7", Black, 20);

  const int wk = file_of(p.pos.king[White]), bk = file_of(p.pos.king[Black]);
  if (wk <= 2 && bk >= 5) {
    storm(p, White, 5, 7);
    storm(p, Black, 0, 2);
  } else if (wk >= 5 && bk <= 2) {
    storm(p, White, 0, 2);
    storm(p, Black, 5, 7);
  } else {
    central_structures(p);
  }
}

struct Placement {
  int side;
  int kind;
  const char* squares;  // "g2" or several, space-separated
};

// The initializer_list is a view of an array that lives as long as the object it initialises.
// Entries have to be written in place, as in the local table below; a copy kept longer would point
// at dead storage.
struct KnownPosition {
  int side;
  std::initializer_list<Placement> pieces;
  const char* from;
  const char* to;
};

// Names are read two characters at a time and a space before a name is skipped, so "b3c3" tests
// b3, then c3. The string must hold whole names; the first square without the piece ends the test.
bool placed(const Prep& p, const Placement& pl) {
  for (const char* s = pl.squares; *s; s += 2) {
    while (*s == ' ') ++s;
    if (!*s) break;
    const char name[3] = {s[0], s[1], 0};
    if (!p.piece_at(sq(name), pl.kind, pl.side)) return false;
  }
  return true;
}

// Four positions, each entered twice, the second time with colours swapped and ranks flipped. Only
// the listed pieces are tested, so extra men elsewhere do not prevent a match. Unlike the
// structure plans this runs in all phases.
void known_positions(Prep& p) {
  const KnownPosition table[] = {
      {White, {{White, King, "g2"}, {White, Pawn, "b2b5e2f2g4"}, {Black, King, "e5"}, {Black, Pawn, "a5c7f4g5"}}, "f2", "f3"},
      {Black, {{Black, King, "g7"}, {Black, Pawn, "b7b4e7f7g5"}, {White, King, "e4"}, {White, Pawn, "a4c2f5g4"}}, "f7", "f6"},
      {White, {{White, Rook, "a1"}, {White, Pawn, "a2c2"}, {White, Knight, "b3c3"}, {White, Queen, "d2"}, {Black, Queen, "a3"}}, "c3", "b1"},
      {Black, {{Black, Rook, "a8"}, {Black, Pawn, "a7c7"}, {Black, Knight, "b6c6"}, {Black, Queen, "d7"}, {White, Queen, "a6"}}, "c6", "b8"},
      {White, {{White, King, "b1"}, {White, Pawn, "b2h3h5"}, {White, Queen, "e2"}, {Black, King, "h2"}, {Black, Pawn, "b3g2h7"}}, "b1", "a1"},
      {Black, {{Black, King, "b8"}, {Black, Pawn, "b7h6h4"}, {Black, Queen, "e7"}, {White, King, "h7"}, {White, Pawn, "b6g7h2"}}, "b8", "a8"},
      {White,
       {{White, King, "c1"}, {White, Pawn, "b2c2d4"}, {White, Bishop, "c3"}, {White, Knight, "e5"}, {White, Rook, "d1e3"},
        {White, Queen, "g4"}, {Black, King, "e8"}, {Black, Queen, "b6"}, {Black, Bishop, "d5"}, {Black, Knight, "d6d7"},
        {Black, Pawn, "b7c6e6f7"}},
       "c3", "e1"},
      {Black,
       {{Black, King, "c8"}, {Black, Pawn, "b7c7d5"}, {Black, Bishop, "c6"}, {Black, Knight, "e4"}, {Black, Rook, "d8e6"},
        {Black, Queen, "g5"}, {White, King, "e1"}, {White, Queen, "b3"}, {White, Bishop, "d4"}, {White, Knight, "d2d3"},
        {White, Pawn, "b2c3e3f2"}},
       "c6", "e8"},
  };
  for (const KnownPosition& k : table) {
    bool all = true;
    for (const Placement& pl : k.pieces) all = all && placed(p, pl);
    if (all) p.bonus(k.from, k.to, k.side, 20);
  }
}

// ---- Step 10: king zones -----------------------------------------------------------

template <int S>
void king_zone(Prep& p) {
  // Raises O's mobility values around S's king: 32 for the squares ahead, 24 beside, 16 behind. It
  // has to run before step 11, which scales these tables and derives two more from them.
  constexpr int O = S ^ 1;
  constexpr int up = S == White ? 16 : -16;
  const Position& pos = p.pos;
  int k = pos.king[S];
  // A king on relative rank 4 or beyond has its zone taken two ranks further back: for a White
  // king on e5 it is centred on e3.
  if (relative_rank<S>(k) >= 4) k -= 2 * up;
  auto gain = [&](int s, int amount) {
    // Neighbour squares are formed by plain addition, so a king at the edge yields some off the
    // board; they are dropped here.
    if (s < 0 || s >= BoardSize || off_board(s)) return;
    p.mobility_gain(O, s, amount, amount);
  };
  for (int df : {-1, 0, 1}) gain(k + up + df, 32);
  gain(k - 1, 24);
  gain(k + 1, 24);
  if (relative_rank<S>(k) > 0)
    for (int df : {-1, 0, 1}) gain(k - up + df, 16);
  const int back = S == White ? 0 : 0x70;
  // While the king and a rook are unmoved, the squares castling leads to count too. For a king on
  // e1 with the h1 rook unmoved, f1 gets 24 + 16 = 40 and g1 gets 32. The queen's side is
  // considered only if the king's rook fails the test.
  if (pos.king[S] == back + 4 && pos.moved[back + 4] == 0 && pos.castled[S] == 0) {
    if (p.piece_at(back + 7, Rook, S) && pos.moved[back + 7] == 0) {
      gain(back + 5, 16);
      gain(back + 6, 32);
    } else if (p.piece_at(back, Rook, S) && pos.moved[back] == 0) {
      gain(back + 3, 16);
      gain(back + 2, 32);
      gain(back + 1, 32);
    }
  }
  if (p.phase == 0) {
    const int file = file_of(k);
    if (file <= 2) gain(k + up - 1, 16);
    if (file >= 5) gain(k + up + 1, 16);
  }
}

// ---- Step 13: luft -----------------------------------------------------------------

template <int S>
void luft(Prep& p) {
  // Rewards opening a flight square: the pawn diagonally ahead of the king, towards the nearer
  // edge, gets 20 for a one-step push, h2-h3 for a king on g1. A king on h1 has no such square, so
  // the pawn straight ahead on h2 is taken.
  constexpr int up = S == White ? 16 : -16;
  const Position& pos = p.pos;
  const int k = pos.king[S];
  const int code = pos.cur->material[S];
  const bool light = p.count(Knight, S) < 2 && p.count(Bishop, S) < 2 && relative_rank<S>(k) == 0;
  if (code > 84 && !light) return;
  const bool queen_side = S == White ? file_of(k) <= 3 : file_of(k) <= 3;
  int s = k + up + (S == White ? (queen_side ? -1 : 1) : (queen_side ? -1 : 1));
  if (S == Black) s = k + up + (file_of(k) >= 4 ? 1 : -1);
  if (s < 0 || s >= BoardSize || off_board(s) || file_distance(s, k) != 1) s = k + up;
  if (s < 0 || s >= BoardSize || off_board(s)) return;
  if (p.piece_at(s, Pawn, S)) tarvik_add_move_bonus(p.e, s, s + up, S, 20);
}

}  // namespace

// Codes 70 and 70 give 0. With 70 and 60 the first test fails and a heavy code gives 1. Codes 5
// and 5 are not heavy and give 2; two zero codes give 3.
int tarvik_phase(int w, int b) {
  if (w > 68 && b > 68) return 0;
  // Heavy means a value in the high four bits, or at least 2 in one of the low two-bit fields: 8
  // has 2 in the second field and is heavy, 5 has 1 in both and is not.
  auto heavy = [](int c) { return (c & 0xf0) != 0 || (c & 3) >= 2 || ((c >> 2) & 3) >= 2; };
  if (heavy(w) || heavy(b)) return 1;
  if (w || b) return 2;
  return 3;
}

void tarvik_add_move_bonus(Engine& e, int from, int to, int side, int amount) {
  if (off_board(from) || off_board(to) || from < 0 || to < 0 || from >= BoardSize || to >= BoardSize) return;
  // A square on the board leaves the bit of value 8 clear, so Black's entries use the free
  // columns: e2-e4 is 20 * 128 + 52 = 2612 for White and 2620 for Black. The search reads the
  // table with the same formula.
  std::int8_t& b = e.eval.from_to[from * BoardSize + to + (side == Black ? 8 : 0)];
  // The sum is an int and is clamped before it is narrowed: 120 + 20 stays at 127 instead of
  // wrapping to a negative byte.
  b = static_cast<std::int8_t>(std::clamp(b + amount, -128, 127));
}

// The order of the steps matters: tables are cleared, filled from the base tables, adjusted by
// additions, then scaled and merged with material. An adjustment moved behind step 11 or 12 would
// miss the scaling or the halving.
void tarvik_prepare_root(Engine& e, int side) {
  Prep p(e);
  Position& pos = e.pos;
  EvalTables& t = e.eval;
  PlyRecord& root = *pos.cur;

  // 1. Pawn maps, the tables that start empty, material.
  tarvik_pawn_maps(pos);
  std::memset(pos.history_table, 0, sizeof pos.history_table);
  std::memset(e.search.countermove, 0, sizeof e.search.countermove);
  std::memset(pos.pst, 0, sizeof pos.pst);
  std::memset(pos.mobility_table, 0, sizeof pos.mobility_table);
  std::memset(t.from_to, 0, sizeof t.from_to);
  t.storm_mask[0] = t.storm_mask[1] = 0;
  for (int s = White; s <= Black; ++s) tarvik_count_material(pos, s, root.material[s], root.pawns[s]);

  // 2. No null move with a bare king on the board.
  t.no_null = (root.material[White] == 0 && root.pawns[White] == 0) || (root.material[Black] == 0 && root.pawns[Black] == 0);

  // 3. Phase and king tables.
  p.phase = t.phase = tarvik_phase(root.material[White], root.material[Black]);
  for (int s = 0; s < BoardSize; ++s) {
    for (int c = White; c <= Black; ++c) {
      t.king_mg[c][s] = off_board(s) ? 0 : table_at(KingMiddlegame, c, s);
      t.centralise[c][s] = off_board(s) ? 0 : table_at(KingCentralisation, c, s);
    }
  }

  // 4. Piece-square tables from the base tables; the mobility tables start as copies.
  const bool knights_full = p.phase == 0 || (root.material[White] >= 32 && root.material[Black] >= 32);
  for (int s = 0; s < BoardSize; ++s) {
    if (off_board(s)) continue;
    for (int c = White; c <= Black; ++c) {
      p.pst(Pawn, c)[s] = table_at(p.phase == 0 ? PawnMiddlegame : PawnEndgame, c, s);
      p.pst(Knight, c)[s] = table_at(knights_full ? KnightTable : KnightLightEndgame, c, s);
      p.pst(Bishop, c)[s] = table_at(BishopTable, c, s);
      p.pst(Rook, c)[s] = table_at(RookTable, c, s);
      p.pst(Queen, c)[s] = table_at(RookTable, c, s);
      // The mobility copies are taken before steps 5 and 6, so the development and centre-pawn
      // penalties stay in the piece-square tables alone.
      p.mob(c, MobKnight)[s] = p.pst(Knight, c)[s];
      p.mob(c, MobDiagonal)[s] = table_at(BishopTable, c, s);
      p.mob(c, MobFile)[s] = table_at(RookTable, c, s);
    }
  }

  // 5. Development in the middlegame.
  if (p.phase == 0) {
    for (int c = White; c <= Black; ++c) {
      const int back = c == White ? 0 : 0x70;
      const int up = c == White ? 16 : -16;
      // Counts what is still undeveloped: up to two knights, two bishops, and one more while the
      // king and a rook are unmoved, so h lies between 0 and 5.
      int h = 0;
      for (int f : {1, 6})
        if (p.piece_at(back + f, Knight, c) && pos.moved[back + f] == 0) {
          ++h;
          p.pst(Knight, c)[back + f] -= 10;
        }
      for (int f : {2, 5})
        if (p.piece_at(back + f, Bishop, c) && pos.moved[back + f] == 0) {
          ++h;
          p.pst(Bishop, c)[back + f] -= 10;
        }
      if (pos.king[c] == back + 4 && pos.moved[back + 4] == 0 &&
          ((p.piece_at(back + 7, Rook, c) && pos.moved[back + 7] == 0) || (p.piece_at(back, Rook, c) && pos.moved[back] == 0)))
        ++h;
      if (h >= 3) {
        // At the starting position h is 5 and d is 24: White's pawns lose 24 on c2, d2 and e2, the
        // queen loses 32 away from her square, and wing pawns lose 24 on ranks four to seven. With
        // h at 3, d is 8.
        const int d = 8 * (h - 2);
        for (int f : {2, 3, 4}) p.pst(Pawn, c)[back + up + f] -= d;
        const int queen = p.count(Queen, c) ? p.first_square(Queen, c) : -1;
        for (int s = 0; s < BoardSize; ++s)
          if (!off_board(s) && s != queen) p.pst(Queen, c)[s] -= 8 + d;
        for (int f : {0, 1, 5, 6, 7})
          for (int r = 3; r <= 6; ++r) p.pst(Pawn, c)[make_square(f, c == White ? r : 7 - r)] -= d;
      }
    }
  }

  // 6. Pieces in front of centre pawns.
  for (int c = White; c <= Black; ++c) {
    const int up = c == White ? 16 : -16;
    p.each(Pawn, c, [&](int s) {
      if (file_of(s) < 2 || file_of(s) > 4) return;
      const int loss = c == White ? (rank_of(s) == 1 ? 20 : 10) : (rank_of(s) == 6 ? 20 : 10);
      p.pst(Knight, c)[s + up] -= loss;
      p.pst(Bishop, c)[s + up] -= loss;
    });
  }

  // 7. Pawn targets.
  pawn_targets<White>(p);
  pawn_targets<Black>(p);

  // 8. Defended pawns and bishops.
  std::memset(t.defended, 0, sizeof t.defended);
  for (int s = 0; s < BoardSize; ++s) {
    if (off_board(s)) continue;
    for (int c = White; c <= Black; ++c) {
      const int r = c == White ? rank_of(s) : 7 - rank_of(s);
      // A quarter of the base pawn value, read from the base table because step 5 may already have
      // lowered the pawn table. Relative ranks 0 and 7 stay at zero.
      if (r >= 1 && r <= 6) t.defended[c][s] = table_at(p.phase == 0 ? PawnMiddlegame : PawnEndgame, c, s) >> 2;
    }
  }
  if (p.phase == 0) {
    for (const char* s : {"e5", "d5"}) {
      p.mob(White, MobKnight)[sq(s)] += 16;
      p.mob(White, MobDiagonal)[sq(s)] += 16;
      p.mob(White, MobFile)[sq(s)] += 8;
    }
    for (const char* s : {"e4", "d4"}) {
      p.mob(Black, MobKnight)[sq(s)] += 16;
      p.mob(Black, MobDiagonal)[sq(s)] += 16;
      p.mob(Black, MobFile)[sq(s)] += 8;
    }
  } else {
    for (int c = White; c <= Black; ++c) {
      if (p.count(Bishop, c) != 1) continue;
      const int colour = square_colour(p.first_square(Bishop, c));
      for (int s = 0; s < BoardSize; ++s) {
        const int r = c == White ? rank_of(s) : 7 - rank_of(s);
        if (!off_board(s) && r >= 1 && r <= 6 && square_colour(s) == colour) p.pst(Pawn, c)[s] -= 6;
      }
    }
    if (p.count(Bishop, White) == 1 && p.count(Bishop, Black) == 1 &&
        square_colour(p.first_square(Bishop, White)) != square_colour(p.first_square(Bishop, Black)) &&
        root.pawns[White] != root.pawns[Black]) {
      // With opposite-coloured bishops the side with more pawns values its other pieces higher,
      // which makes trades into the bare bishop ending, known for its draws, less attractive.
      const int c = root.pawns[White] > root.pawns[Black] ? White : Black;
      for (int s = 0; s < BoardSize; ++s) {
        if (off_board(s)) continue;
        p.pst(Knight, c)[s] += 5;
        p.pst(Rook, c)[s] += 7;
        p.pst(Queen, c)[s] += 9;
      }
    }
  }

  // 9. Structure plans and known positions.
  if (p.phase == 0) structure_plans(p);
  known_positions(p);

  // 10. King zones.
  king_zone<White>(p);
  king_zone<Black>(p);

  // 11. The options' weights.
  const long long king_safety = e.options.value[3];
  t.weight_pawns = e.options.value[4];
  // Guards the division below against a weight of zero or less. A base of 20, a king safety of 100
  // and a weight of 50 give a shelter entry of 40; the clamp keeps results within 16 bits.
  const long long divisor = std::max<long long>(1, t.weight_pawns);
  for (int f = 0; f < 8; ++f)
    for (int pattern = 0; pattern < 64; ++pattern)
      t.shelter[f][pattern] =
          static_cast<std::int16_t>(std::clamp<long long>(ShelterBase[f][pattern] * king_safety / divisor, -32000, 32000));
  const long long m = p.phase == 0 ? e.options.value[1] : e.options.value[2];
  for (int c = White; c <= Black; ++c) {
    for (int s = 0; s < BoardSize; ++s) {
      if (off_board(s)) continue;
      // Has to be read before the next line scales MobDiagonal: this table gets the raw entry
      // times 6 or 4, without the option weight. The product is formed in 64 bits and then
      // clamped.
      p.mob(c, MobDiagonalXray)[s] = clamp_entry(static_cast<long long>(p.mob(c, MobDiagonal)[s]) * (p.phase == 0 ? 6 : 4));
      for (int which : {MobKnight, MobDiagonal, MobFile}) p.mob(c, which)[s] = clamp_entry(p.mob(c, which)[s] * m);
      p.mob(c, MobRank)[s] = (3 * p.mob(c, MobFile)[s]) >> 2;
    }
  }

  // 12. Material merged into the piece-square tables.
  const int j = root.pawns[White] > root.pawns[Black] ? 4 : root.pawns[Black] > root.pawns[White] ? -4 : 0;
  // The side with more pawns sees its pawns rise by 4, its pieces fall by 4 and its queen by 6,
  // with opposite signs for the other side, so trading pieces suits the side ahead. Equal counts
  // make both terms zero.
  const int q = 3 * j / 2;
  auto value = [&](int id) { return static_cast<int>(std::clamp<std::int32_t>(e.options.value[id], -20000, 20000)); };
  for (int s = 0; s < BoardSize; ++s) {
    if (off_board(s)) continue;
    for (int c = White; c <= Black; ++c) {
      const int sign = c == White ? 1 : -1;
      // Read before the knight table is halved and receives its material value two lines below; a
      // raw 24 gives an outpost of 8.
      t.outpost[c][s] = (p.pst(Knight, c)[s] >> 2) + 2;
      // A raw entry of 20, with White ahead in pawns and option 5 at 100, becomes 10 + 4 + 100 =
      // 114 for White and 106 for Black.
      p.pst(Pawn, c)[s] = (p.pst(Pawn, c)[s] >> 1) + sign * j + value(5);
      p.pst(Knight, c)[s] = (p.pst(Knight, c)[s] >> 1) - sign * j + value(6);
      p.pst(Bishop, c)[s] = (p.pst(Bishop, c)[s] >> 1) - sign * j + value(7);
      p.pst(Rook, c)[s] = (p.pst(Rook, c)[s] >> 1) - sign * j + value(8);
      p.pst(Queen, c)[s] = (p.pst(Queen, c)[s] >> 1) - sign * q + value(9);
      t.king_avg[c][s] = (t.centralise[c][s] + t.king_mg[c][s]) / 2;
    }
  }

  // 13. Luft for the king.
  luft<White>(p);
  luft<Black>(p);

  // 14. The root's positional sum and attack maps.
  root.positional = tarvik_positional_sum(pos);
  tarvik_attack_maps(e);
  (void)side;
}

}  // namespace tarvik
