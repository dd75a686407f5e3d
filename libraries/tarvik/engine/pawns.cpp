// Pawn structure, passed pawns, king shelter, pawn endings and the small
// endgame tests.  Each side's terms are written once as a template; White's
// count up, Black's down.
#include "tarvik/engine/pawns.h"

#include <algorithm>

#include "tarvik/engine/bitbase.h"
#include "tarvik/engine/engine.h"
#include "tarvik/engine/eval_tables.h"

namespace tarvik {
namespace {

// A side's view of the board for the pawn terms.
template <int S>
struct PawnView {
  const Engine& e;
  const Position& pos;
  explicit PawnView(const Engine& engine) : e(engine), pos(engine.pos) {}

  // Own pawns minus enemy pawns attacking s; 0 beyond the board's edge
  // (the square in front of a piece on the last rank).
  int control(int s) const { return off_board(s) ? 0 : Sign<S> * pos.pawn_control[s]; }
  // The index is shifted by one, so file a reads entry 1. The code packs the own pawns on the file
  // in bits 4 and 5, those on the left neighbour file in bits 2 and 3 and those on the right in
  // bits 0 and 1: 0x11 is one own pawn with one neighbour on the right.
  int code(int file) const { return pos.file_code[S][file + 1]; }
  static int own_on_file(int code) { return (code >> 4) & 3; }
  static bool enemy_on_file(int code) { return code >= 64; }
  int rank(int s) const { return relative_rank<S>(s); }
  bool own_pawn(int s) const {
    return !off_board(s) && pos.board[s] && slot_type(pos.board[s]) == type_of_colour(Pawn, S);
  }
  bool any_pawn(int s) const { return !off_board(s) && pos.board[s] && slot_type(pos.board[s]) % 6 == Pawn; }
  bool enemy_piece(int s) const { return !off_board(s) && pos.board[s] && slot_side(pos.board[s]) != S; }
  int own_king() const { return pos.king[S]; }
  int enemy_king() const { return pos.king[S ^ 1]; }
  // This is the side to move at the search root, not at the node. Terms that use it differ by root
  // side for the same pawns, so the endgame entries carry the root in both slot and check.
  bool to_move_at_root() const { return e.search.side == S; }

  template <class F>
  void each_pawn(F&& f) const {
    const int type = type_of_colour(Pawn, S);
    for (int slot = type_base(type) + 1; slot <= pos.last[type]; ++slot) f(pos.list[slot]);
  }

  // A pawn of the side stands ahead of s on its file.
  bool pawn_ahead(int s) const {
    // The walk accepts a pawn of either colour. The callers ask only once a pawn counts as passed
    // or stands on the seventh rank, when no enemy pawn is left ahead of it.
    for (int q = s + Up<S>; !off_board(q); q += Up<S>)
      if (any_pawn(q)) return true;
    return false;
  }
  // No square from s up to the sixth rank has an enemy-controlled entry.
  bool clear_path_to_sixth(int s) const {
    for (int q = s; !off_board(q) && rank(q) <= 5; q += Up<S>)
      if (control(q) < 0) return false;
    return true;
  }
  // An own pawn beside s on the same rank.
  bool pawn_beside(int s) const { return own_pawn(s - 1) || own_pawn(s + 1); }

  // The passed test of the endgame evaluators.
  bool passed_endgame(int s, int code) const {
    // With an enemy pawn on the file the pawn may already have gone by it. From the sixth rank a
    // stop square without a pawn is enough, as only the promotion rank is left; from the fifth the
    // square beyond must be free of pawns too, and the stop square not under net enemy control.
    if (!enemy_on_file(code)) return clear_path_to_sixth(s);
    const int stop = s + Up<S>;
    if (rank(s) < 4 || any_pawn(stop) || control(s) < 0) return false;
    if (rank(s) >= 5) return true;
    return !any_pawn(stop + Up<S>) && control(stop) >= 0;
  }

  // The first terms of a pawn below the seventh rank in both evaluators
  // with pieces: a blocked pawn with a neighbour, the structure of its
  // file, and the defended-pawn entry.
  int base_terms(int s, int code, bool defended) const {
    int sum = 0;
    if (enemy_piece(s + Up<S>) && pawn_beside(s)) sum += 8;
    sum += e.eval.structure[1][code];
    if (defended) sum += e.eval.defended[S][s];
    return sum;
  }

  // The race of the enemy king against the pawn on s: the pawn a rank
  // further when its side is to move at the root (two from its second rank).
  int race(int s) const {
    // With White to move at the root a pawn on e2 is looked up on e4 and one on e5 on e6. The
    // result is 0 when the enemy king is too far away, 1 when it is one tempo short, 2 when it is
    // in time and 3 when it is also within one file.
    int adjusted = s;
    if (to_move_at_root()) adjusted += (rank(s) == 1 ? 2 : 1) * Up<S>;
    if (off_board(adjusted)) adjusted = s;
    return e.eval.race[S][enemy_king() * BoardSize + adjusted];
  }
};

// Pawns on files a to c, and on b and c, for the majority terms.
int majority(const Engine& e, int amount) {
  // Both counts must favour the same side. White a, b, c against Black b, c is 3 to 2 on the first
  // count but 2 to 2 on the second, and scores 0; against a lone Black b-pawn both counts favour
  // White.
  const auto& m = e.eval.majority;
  const int w_ac = m[1][e.pos.file_code[White][2]], b_ac = m[1][e.pos.file_code[Black][2]];
  if (w_ac == b_ac) return 0;
  const int w_bc = m[0][e.pos.file_code[White][2]], b_bc = m[0][e.pos.file_code[Black][2]];
  if (w_ac > b_ac && w_bc > b_bc) return amount;
  if (b_ac > w_ac && b_bc > w_bc) return -amount;
  return 0;
}

std::int16_t clamp16(long long v) { return static_cast<std::int16_t>(std::clamp<long long>(v, -32000, 32000)); }

// ---- Middlegame -----------------------------------------------------------------

template <int S>
int middlegame_side(const Engine& e, std::uint8_t& mask) {
  const PawnView<S> v(e);
  int sum = 0;
  v.each_pawn([&](int s) {
    const int file = file_of(s), code = v.code(file), r = v.rank(s);
    const int stop = s + Up<S>;
    const bool defended = v.control(s) > 0 || v.control(stop) > 0;
    if (r != 6) {
      sum += v.base_terms(s, code, defended);
      if (!defended && !v.enemy_on_file(code)) {
        // The mask mixes two kinds of file: those of undefended pawns with no enemy pawn on the
        // file, and those of passed pawns.
        mask = static_cast<std::uint8_t>(mask | (1 << file));
        // Undefended means that the stop square's control is 0 or less, so a nonzero value here is
        // enemy control. Such a pawn loses 24 and never reaches the passed terms.
        if (e.pos.pawn_control[stop] != 0) {
          sum -= 24;
          return;
        }
        sum -= 17;
      }
      const bool passed = v.enemy_on_file(code) ? r == 5 && !v.any_pawn(stop) && v.control(s) >= 0
                                                : v.clear_path_to_sixth(s);
      if (!passed) return;
    }
    const int value = S == White ? PassedPawnValueWhite[r] : PassedPawnValueBlack[r];
    if (v.own_on_file(code) >= 2 && v.pawn_ahead(s)) {
      sum += value / 2;
      return;
    }
    mask = static_cast<std::uint8_t>(mask | (1 << file));
    sum += value;
    if (defended) sum += value / 2;
  });

  // The king's place and its shelter.
  const int k = v.own_king();
  sum += e.eval.king_mg[S][k];
  if (v.rank(k) <= 4) {
    int pattern = 0;
    // Bits 0 to 2 are the squares just ahead of the king, bits 3 to 5 those a rank further, and
    // pawns of either colour set them. A White king on g1 with pawns on f2, g2 and h3 gives 1 + 2
    // + 32 = 35.
    const int ahead[6] = {Up<S> - 1, Up<S>, Up<S> + 1, 2 * Up<S> - 1, 2 * Up<S>, 2 * Up<S> + 1};
    for (int b = 0; b < 6; ++b)
      if (v.any_pawn(k + ahead[b])) pattern |= 1 << b;
    sum += e.eval.shelter[file_of(k)][pattern];
  }
  const int home = S == White ? 0x04 : 0x74;
  if (e.pos.castled[S] == 0 && e.pos.moved[home] != 0) sum -= 20;
  return sum;
}

// ---- Endgame with pieces --------------------------------------------------------

template <int S>
int endgame_side(const Engine& e, std::uint8_t (&passed)[2]) {
  const PawnView<S> v(e);
  int sum = 0;
  v.each_pawn([&](int s) {
    const int code = v.code(file_of(s)), r = v.rank(s);
    const int stop = s + Up<S>;
    const bool defended = v.control(s) > 0 || v.control(stop) > 0;
    if (r != 6) {
      sum += v.base_terms(s, code, defended);
      if (!defended) {
        if (v.control(stop) < 0) {
          sum -= v.enemy_on_file(code) ? 16 : 24;
          return;
        }
        sum -= 8;
      }
      if (!v.passed_endgame(s, code)) return;
    }
    if (v.own_on_file(code) >= 2 && v.pawn_ahead(s)) return;
    const int t = PassedPawnTable[r];
    sum += PassedPawnBonus[r];
    const int race = v.race(s);
    if (race != 0) {
      // A race of 3 takes two quarters of the table value, which is just what a defended pawn gets
      // back below.
      sum -= t >> 2;
      if (race == 3) sum -= t >> 2;
    }
    if (defended) sum += 2 * (t >> 2);
    sum += 4 * (king_distance(v.enemy_king(), stop) - king_distance(v.own_king(), stop));
    // The first passed pawn takes the first place; later ones the second
    // when they stand at least as far up.
    auto up_of = [](int q) { return S == White ? q : q ^ 0x70; };
    // Square 0 is a1, where no pawn can stand, so 0 marks a free place. The first place keeps the
    // first passed pawn in list order. Squares compare whole, so on equal ranks the higher file
    // wins: b5 does not replace c5, but d5 does.
    if (passed[0] == 0)
      passed[0] = static_cast<std::uint8_t>(s);
    else if (passed[1] == 0 || up_of(s) >= up_of(passed[1]))
      passed[1] = static_cast<std::uint8_t>(s);
  });
  return sum;
}

// ---- Pawn endings -----------------------------------------------------------------

template <int S>
int pawn_ending_side(const Engine& e, std::uint8_t (&remembered)[2]) {
  const PawnView<S> v(e);
  int sum = 0;
  int count = 0;
  std::uint8_t own_files = 0;
  // The files of all own pawns must be known before the first pawn is scored, because the bonus
  // for an outside pawn looks at the far wing.
  v.each_pawn([&](int s) { own_files = static_cast<std::uint8_t>(own_files | (1 << file_of(s))); });
  // The first pawn stays in place 0 and each later one overwrites place 1, so of three free pawns
  // the middle one is dropped.
  auto remember = [&](int s) {
    if (count == 0)
      remembered[0] = static_cast<std::uint8_t>(s);
    else
      remembered[1] = static_cast<std::uint8_t>(s);
    ++count;
  };
  v.each_pawn([&](int c) {
    const int q = c + Up<S>;
    const int code = v.code(file_of(c)), r = v.rank(c);
    // Positive when the own king is nearer the stop square. It counts 4 a step here and 16 more
    // for a passed pawn that reaches the last line: a lead of 2 gives 8, then 32.
    const int ed = king_distance(v.enemy_king(), q) - king_distance(v.own_king(), q);
    sum += 4 * ed;
    const bool defended = v.control(c) > 0 || v.control(q) > 0;
    if (r != 6) {
      sum += e.eval.structure[0][code];
      if (defended) {
        sum += e.eval.defended[S][c];
      } else {
        sum -= 8;
        if (v.control(q) < 0) {
          if (ed < 0) sum -= 20;
          return;
        }
      }
      if (!v.passed_endgame(c, code)) return;
    }
    if (v.own_on_file(code) >= 2 && v.pawn_ahead(c)) return;
    const int file = file_of(c);
    // The masks stand for files f to h and a to c: a passed pawn on a or b needs an own pawn on f
    // to h, one on g or h an own pawn on a to c.
    if ((file <= 1 && (own_files & 0xe0)) || (file >= 6 && (own_files & 0x07))) sum += BlockadeTable[r];
    sum += PassedPawnBonus[r];
    const int t = PassedPawnTable[r];
    // A king on the stop square blocks the pawn, so no race is looked up and the pawn is not
    // remembered as free.
    if (v.enemy_king() == q) {
      sum -= t >> 1;
    } else {
      const int race = v.race(c);
      bool free_run = race == 0;
      if (race != 0) {
        sum -= 2 * (t >> 3);
        if (race == 3) sum -= t >> 3;
      }
      if (race == 1) {
        // The king catches the pawn only just: it still counts as free unless
        // a step of the king to a square of its own gets it into the race.
        free_run = true;
        const int k = v.enemy_king();
        // Squares held by the king's own side or under net control of S's pawns are closed to it.
        // A square held by S stays open, as a capture.
        for (const std::uint8_t* n = target_lists.king[k].data(); *n != NoSquare; ++n) {
          const int slot = e.pos.board[*n];
          if (slot && slot_side(slot) != S) continue;
          if (v.control(*n) > 0) continue;
          // This repeats the pawn shift of race(), now with the king on the new square. A value
          // above 1 means that the king is in time from there, so one such square ends the free
          // run.
          int adjusted = c;
          if (v.to_move_at_root()) adjusted += (r == 1 ? 2 : 1) * Up<S>;
          if (off_board(adjusted)) adjusted = c;
          if (e.eval.race[S][*n * BoardSize + adjusted] > 1) {
            free_run = false;
            break;
          }
        }
      }
      if (free_run) {
        sum += UnstoppableTable[r];
        remember(c);
      }
    }
    if (defended) sum += PassedPawnBonus[r] >> 1;
    sum += 16 * ed;
  });
  return sum;
}

// The most advanced of a side's remembered pawns, as a rank from its own
// side (a pawn on its second rank counts as on its third); -1 for none.
template <int S>
int best_rank(const std::uint8_t (&remembered)[2]) {
  int best = -1;
  for (std::uint8_t s : remembered)
    if (s != 0) best = std::max(best, std::max(relative_rank<S>(s), 2));
  return best;
}

// The weight counts in eighths: weight 8 with plus 2 turns 100 into 1000 >> 3 = 125. The product
// is formed in 64 bits, so the clamp sees it before any narrowing.
int weighted(long long sum, int weight, int plus) { return clamp16((sum * (weight + plus)) >> 3); }

// An endgame entry: the weighted score and both sides' remembered passed pawns.
int store_passed(PawnEntry& entry, int score, const std::uint8_t (&white)[2], const std::uint8_t (&black)[2]) {
  entry.score = static_cast<std::int16_t>(score);
  entry.data[0] = white[0];
  entry.data[1] = white[1];
  entry.data[2] = black[0];
  entry.data[3] = black[1];
  return entry.score;
}

}  // namespace

// ---- Tables -----------------------------------------------------------------------

void tarvik_build_pawn_tables(EvalTables& t) {
  for (int code = 0; code < 256; ++code) {
    const int own = (code >> 4) & 3, left = (code >> 2) & 3, right = code & 3;
    int v = 0;
    // The value is for one pawn, and the evaluators add it for each: isolated doubled pawns, code
    // 0x20, cost 35 + 12 = 47 apiece.
    if (own != 0) {
      if (own >= 2) v = (left || right) ? -26 : -35;
      if (!left && !right)
        v -= 12;
      else if (!left || !right)
        v -= 4;
    }
    t.structure[0][code] = static_cast<std::int8_t>(v);
    int w = v;
    // Below 64 there is no enemy pawn on the file, and the weakness costs more with pieces on the
    // board: a lone isolated pawn, code 0x10, goes from -12 to -18.
    if (own != 0 && code < 64) {
      if (own >= 2) w -= 2;
      if (!left && !right) w -= 6;
    }
    t.structure[1][code] = static_cast<std::int8_t>(w);
    t.majority[0][code] = static_cast<std::uint8_t>(own + right);
    t.majority[1][code] = static_cast<std::uint8_t>(own + right + left);
  }
  for (int king = 0; king < BoardSize; ++king) {
    for (int pawn = 0; pawn < BoardSize; ++pawn) {
      const int i = king * BoardSize + pawn;
      t.race[White][i] = t.race[Black][i] = 0;
      if (off_board(king) || off_board(pawn)) continue;
      const int e = file_distance(king, pawn), r = rank_of(pawn);
      int white = 0, black = 0;
      // The pawn has 7 - r steps left, and a king level with it or ahead is in time when the file
      // distance is no larger. Against a White pawn on e5 (r = 4) a king on h5 has 3 + 4 <= 7 and
      // gives 2; on a5 it has 4 + 4 <= 8 and gives 1.
      if (rank_of(king) >= r && e + r <= 7)
        white = e <= 1 ? 3 : 2;
      else if (rank_of(king) >= r - 1 && e + r <= 8)
        white = 1;
      if (rank_of(king) <= r && e <= r)
        black = e <= 1 ? 3 : 2;
      else if (rank_of(king) <= r + 1 && e <= r + 1)
        black = 1;
      t.race[White][i] = static_cast<std::uint8_t>(white);
      t.race[Black][i] = static_cast<std::uint8_t>(black);
    }
  }
}

int tarvik_progress_scale(const Engine& e, int score) {
  const int back = e.pos.n - 1 - e.pos.cur->irreversible;
  if (back > 80) return score >> 2;
  if (back > 60) return score >> 1;
  return score;
}

// ---- The evaluators and the pawn table ------------------------------------------------

int tarvik_pawns_middlegame(Engine& e, PawnEntry& entry) {
  std::uint8_t masks[2] = {0, 0};
  const int sum = middlegame_side<White>(e, masks[White]) - middlegame_side<Black>(e, masks[Black]) + majority(e, 5);
  entry.score = static_cast<std::int16_t>(weighted(sum, e.eval.weight_pawns, 0));
  // Places 0 and 1 are cleared because the slot may still hold the passed pawns of an entry that
  // this one replaces.
  entry.data[0] = entry.data[1] = 0;
  entry.data[2] = masks[White];
  entry.data[3] = masks[Black];
  return entry.score;
}

int tarvik_pawns_endgame(Engine& e, PawnEntry& entry) {
  std::uint8_t white[2] = {0, 0}, black[2] = {0, 0};
  const int sum = endgame_side<White>(e, white) - endgame_side<Black>(e, black) + majority(e, 8);
  return store_passed(entry, weighted(sum, e.eval.weight_pawns, 1), white, black);
}

int tarvik_pawn_score(Engine& e, int variant, const PawnEntry*& out) {
  const std::uint64_t key = e.pos.cur->pawn_key;
  const int root = e.search.side;
  // One pawn key spreads over five neighbouring slots: offset 0 for the middlegame, 1 and 2 for
  // the endgame by root side, 3 and 4 for the pawn endings in tarvik_pawn_ending. The mask needs
  // pawn_entries to be a power of two.
  const std::uint32_t offset = variant == PawnMiddlegameVariant ? 0 : 1 + root;
  const std::uint32_t mask = e.hash.sizes.pawn_entries - 1;
  PawnEntry& entry = e.hash.pawn[(key_low(key) + offset) & mask];
  // Variant and root side replace the low three key bits, so an entry of another variant that
  // lands in this slot cannot match.
  const std::uint32_t check = (key_high(key) & ~7u) | static_cast<std::uint32_t>(variant == PawnMiddlegameVariant ? 0 : variant | root);
  out = &entry;
  if (entry.check == check) return entry.score;
  entry.check = check;
  return variant == PawnMiddlegameVariant ? tarvik_pawns_middlegame(e, entry) : tarvik_pawns_endgame(e, entry);
}

int tarvik_kpk(const Engine& e, int pawn_square, int pawn_side) {
  const int strong = e.pos.king[pawn_side], weak = e.pos.king[pawn_side ^ 1];
  // The lookup takes the side to move at the node, whereas the general rules for pawn endings go
  // by the root side.
  if (!tarvik_kpk_wins(strong, pawn_square, weak, pawn_side, e.pos.side)) return 0;
  const int r = pawn_side == White ? relative_rank<White>(pawn_square) : relative_rank<Black>(pawn_square);
  return 810 + 16 * r;
}

int tarvik_kpkp(const Engine& e, int w) {
  const int wk = e.pos.king[White], bk = e.pos.king[Black];
  // The two 16s cancel, leaving 16 for each step that White's king is nearer the Black pawn.
  // Distances of 4 for Black and 2 for White give d = 32, so a White win scores 532 and a Black
  // win -468.
  const int d = 16 * (king_distance(bk, w + 16) + 16 - (king_distance(wk, w + 16) + 16));
  switch (tarvik_kpkp_result(wk, w, bk, e.pos.side)) {
    case 1: return 500 + d;
    case 2: return d - 500;
    default: return 0;
  }
}

int tarvik_pawn_ending(Engine& e, bool& final) {
  // This turns true only when a lookup for a single pawn or a single blocked pair returns a draw;
  // wins and the general rules leave it false.
  final = false;
  const Position& pos = e.pos;
  const PlyRecord& p = *pos.cur;
  const int wp = p.pawns[White], bp = p.pawns[Black];
  auto pawn_square = [&](int side, int i) { return pos.list[type_base(type_of_colour(Pawn, side)) + 1 + i]; };

  // The smallest endings are looked up; nothing of them is stored.
  if (wp + bp == 1) {
    const int side = wp ? White : Black;
    const int v = tarvik_kpk(e, pawn_square(side, 0), side);
    if (v == 0) final = true;
    return side == White ? v : -v;
  }
  if ((wp == 2 && bp == 0) || (bp == 2 && wp == 0)) {
    const int side = wp ? White : Black;
    const int sign = side == White ? 1 : -1;
    const int own_king = pos.king[side], enemy_king = pos.king[side ^ 1];
    const int up = side == White ? 16 : -16;
    int sum = 0;
    for (int i = 0; i < 2; ++i) {
      const int s = pawn_square(side, i);
      const int r = side == White ? relative_rank<White>(s) : relative_rank<Black>(s);
      const int k = tarvik_kpk(e, s, side);
      sum += k;
      // One pawn that wins alone settles the ending. Terms already added for a first pawn that
      // does not win stay in the sum.
      if (k) return sign * sum;
      sum += 4 * r + 90 + 4 * (king_distance(enemy_king, s) - king_distance(own_king, s));
      const int control = sign * pos.pawn_control[s], front = sign * pos.pawn_control[s + up];
      if (control > 0 || (front > 0 && (e.search.side == side || king_distance(enemy_king, s) > 2))) sum += 400;
    }
    // Below 510 means that neither pawn got the 400: with one bonus the sum is at least 400 + 2 *
    // 94 - 48 = 540, without it at most 2 * 138 = 276. Pawns on a4 and e4 are then 4 apart, which
    // reaches 7 - 3, and earn the 400 here.
    if (sum < 510) {
      int a = pawn_square(side, 0), b = pawn_square(side, 1);
      const auto rank_from_side = [&](int s) { return side == White ? relative_rank<White>(s) : relative_rank<Black>(s); };
      if (rank_from_side(b) < rank_from_side(a)) std::swap(a, b);
      if (king_distance(a, b) >= 7 - rank_from_side(a)) sum += 400;
    }
    return sign * sum;
  }
  auto black_pawn_at = [&](int s) {
    return !off_board(s) && pos.board[s] && slot_type(pos.board[s]) == type_of_colour(Pawn, Black);
  };
  if (wp == 1 && bp == 1) {
    const int w = pawn_square(White, 0);
    if (black_pawn_at(w + 16)) {
      const int v = tarvik_kpkp(e, w);
      if (v == 0) final = true;
      return v;
    }
  }
  if (wp == 2 && (bp == 1 || bp == 2)) {
    const int w1 = pawn_square(White, 0), w2 = pawn_square(White, 1);
    if (black_pawn_at(w2 + 16) && black_pawn_at(w1 + 16) && file_distance(w1, w2) >= 2)
      return (tarvik_kpkp(e, w1) + tarvik_kpkp(e, w2)) >> 1;
  }

  // The general rules, cached in the pawn table.
  const std::uint64_t key = p.pawn_key;
  const int root = e.search.side;
  PawnEntry& entry = e.hash.pawn[(key_low(key) + 3 + root) & (e.hash.sizes.pawn_entries - 1)];
  const std::uint32_t check = (key_high(key) & ~7u) | static_cast<std::uint32_t>(PawnEndingVariant | root);
  if (entry.check == check) return entry.score;

  std::uint8_t white[2] = {0, 0}, black[2] = {0, 0};
  int sum = pawn_ending_side<White>(e, white) - pawn_ending_side<Black>(e, black);
  sum += e.eval.centralise[White][pos.king[White]] - e.eval.centralise[Black][pos.king[Black]];
  const int rw = best_rank<White>(white), rb = best_rank<Black>(black);
  if (rw >= 0 && rb < 0) {
    sum += 800;
  } else if (rb >= 0 && rw < 0) {
    sum -= 800;
  } else if (rw >= 0 && rb >= 0) {
    // With free pawns on both sides a lead of two ranks decides, a lead of one only for the side
    // to move at the root. For rw = 5 and rb = 4 White gets 800 if White is to move there,
    // otherwise nothing.
    if (rw >= rb + 2 || (rw == rb + 1 && root == White)) sum += 800;
    if (rb >= rw + 2 || (rb == rw + 1 && root == Black)) sum -= 800;
  } else {
    const int wk = pos.king[White], bk = pos.king[Black];
    if (sum_distance(wk, bk) == 2 && (file_of(wk) == file_of(bk) || rank_of(wk) == rank_of(bk)))
      sum += root == Black ? 25 : -25;
    sum += majority(e, 12);
  }
  sum = tarvik_progress_scale(e, sum);
  entry.check = check;
  return store_passed(entry, weighted(sum, e.eval.weight_pawns, 2), white, black);
}

// ---- Unstoppable pawns and the wrong bishop ---------------------------------------

template <int S>
int tarvik_unstoppable(const Engine& e, int s) {
  constexpr int O = S ^ 1;
  const Position& pos = e.pos;
  const int q = s + Up<S>;
  const bool own_move = e.search.side == S;
  // The enemy king gains a step when its side moves first: at distance 2 from the promotion square
  // it stops the pawn then, but not when the pawn's side moves.
  if (king_distance(pos.king[O], q) - (own_move ? 0 : 1) <= 1) return 0;
  const int code = pos.cur->material[O];
  auto first = [&](int kind) { return pos.list[type_base(type_of_colour(kind, O)) + 1]; };
  // Both squares must lie on one line, as the walk ends only at b or at a piece. The bishop tests
  // therefore check line_kind first.
  auto clear_between = [&](int a, int b) {
    const int step = line_step(a, b);
    for (int x = a + step; x != b; x += step)
      if (pos.board[x]) return false;
    return true;
  };
  if (code == 0) return 700;
  if (code <= 3) {
    const int knight = first(Knight);
    // Distances are sums of files and ranks. Against a White pawn on e7 a knight on f6 is 3 from
    // e8 and stops it whoever moves; one on c6 is 3 from e7 and stops it only when moving first.
    const int a = sum_distance(knight, q), b = sum_distance(knight, s);
    if (a == 3) return 0;
    if (own_move) return 700;
    if (b >= 6) return 700;
    if (b == 3 || a == 4 || a == 6) return 0;
    return 700;
  }
  if (code == 4) {
    const int c = first(Bishop);
    // A bishop of the promotion square's colour must already see that square if the pawn moves
    // first. One of the other colour can only take the pawn where it stands, and needs the move
    // for it.
    if (square_colour(c) == square_colour(q)) {
      if (!own_move) return 0;
      return (line_kind(c, q) & KindDiagonal) && clear_between(c, q) ? 0 : 700;
    }
    if (own_move) return 700;
    return (line_kind(c, s) & KindDiagonal) && clear_between(c, s) ? 0 : 700;
  }
  if (code == 16) {
    if (!own_move) return 0;
    const int rook = first(Rook);
    // A rook behind the pawn with nothing between covers the promotion square through the square
    // that the pawn leaves.
    if (file_of(rook) == file_of(s)) {
      for (int x = s - Up<S>; !off_board(x); x -= Up<S>)
        if (pos.board[x]) return x == rook ? 0 : 700;
      return 700;
    }
    if (relative_rank<S>(rook) == 7 && clear_between(rook, q)) return 0;
    return 700;
  }
  return 0;
}

template <int S>
bool tarvik_wrong_bishop(const Engine& e, int& score) {
  constexpr int O = S ^ 1;
  const Position& pos = e.pos;
  const PlyRecord& p = *pos.cur;
  if (p.pawns[S] != 1) return false;
  const int pawn = pos.list[type_base(type_of_colour(Pawn, S)) + 1];
  const int bishop = pos.list[type_base(type_of_colour(Bishop, S)) + 1];
  if (bishop == NoSquare) return false;
  const int back = S == White ? 0x70 : 0x00;  // the promotion rank
  auto enemy_pawn_on = [&](int file) {
    for (int r = 0; r < 8; ++r) {
      const int x = make_square(file, r);
      if (pos.board[x] && slot_type(pos.board[x]) == type_of_colour(Pawn, O)) return true;
    }
    return false;
  };
  auto reaches = [&](int corner) {
    const int d = king_distance(pos.king[O], corner), own = king_distance(pos.king[S], corner);
    // A king on or beside the corner holds it. Otherwise it must be nearer than the other king and
    // ahead of the pawn: a White pawn on h4 has 4 steps to go, or 3 with White to move at the
    // root, so a king 3 steps away is in time only in the first case.
    if (d <= 1) return true;
    if (d >= own) return false;
    const int togo = 7 - relative_rank<S>(pawn) - (e.search.side == S ? 1 : 0);
    return d < togo;
  };
  for (int file : {7, 0}) {
    const int corner = back + file;
    if (file_of(pawn) != file || square_colour(bishop) == square_colour(corner)) continue;
    if (enemy_pawn_on(file == 7 ? 6 : 1) || !reaches(corner)) continue;
    score = (S == White ? 1 : -1) * (king_distance(pos.king[O], corner) >> 1);
    return true;
  }
  return false;
}

// The template bodies are in this source file, so both sides are instantiated here for callers
// elsewhere to link.
template int tarvik_unstoppable<White>(const Engine&, int);
template int tarvik_unstoppable<Black>(const Engine&, int);
template bool tarvik_wrong_bishop<White>(const Engine&, int&);
template bool tarvik_wrong_bishop<Black>(const Engine&, int&);

}  // namespace tarvik
