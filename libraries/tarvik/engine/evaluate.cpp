// The evaluation: regime by material, the terms of each regime, and the
// attack maps with mobility.  Each side's terms are one template; White's
// count up, Black's down.
#include "tarvik/engine/evaluate.h"

#include <algorithm>

#include "tarvik/engine/engine.h"
#include "tarvik/engine/eval_tables.h"
#include "tarvik/engine/pawns.h"

namespace tarvik {
namespace {

// Scores a position from White's view. tarvik_evaluate adds the piece-square sum and the mobility
// balance, may return that at once when it lies far outside the window, and otherwise picks a
// regime by the material codes and adds its terms. The terms read the attack bytes, and the
// balance the sums, that tarvik_attack_maps writes for the current position, so the maps have to
// be built first. View gives each side its own direction, so the sums of the two sides are built
// alike and Black's is subtracted from White's. tarvik_build_eval_tables must have filled the
// combination table.
constexpr int LazyMiddlegame = 270;
constexpr int LazyHeavyEndgame = 370;

// Material codes: knights in bits 0-1, bishops 2-3, rooks 4-5, queens 6-7.
constexpr int knights_of(int code) { return code & 3; }
constexpr int bishops_of(int code) { return (code >> 2) & 3; }
// True for any rook or queen, or for two minors of one kind. A knight with a bishop is code 5 and
// gives false, so such endings go to minor_ending.
constexpr bool more_than_single_minors(int code) {
  return (code & 0xf0) != 0 || knights_of(code) >= 2 || bishops_of(code) >= 2;
}

// A side's view of the board for the piece terms.
template <int S>
struct View {
  const Engine& e;
  const Position& pos;
  explicit View(const Engine& engine) : e(engine), pos(engine.pos) {}

  // Both maps share one 0x88 array: White's byte sits at the square, Black's eight further, in the
  // half that holds no squares. For e4, 0x34, they are at 0x34 and 0x3c.
  int own_attack(int s) const { return pos.attack[s + (S == White ? 0 : 8)]; }
  int enemy_attack(int s) const { return pos.attack[s + (S == White ? 8 : 0)]; }
  // Own pawns minus enemy pawns attacking s; 0 beyond the board's edge
  // (the square in front of a piece on the last rank).
  int control(int s) const { return off_board(s) ? 0 : Sign<S> * pos.pawn_control[s]; }
  int rank(int s) const { return relative_rank<S>(s); }
  // Attacked at least as often as defended (and attacked at all).
  bool outnumbered(int s) const { return enemy_attack(s) != 0 && own_attack(s) <= enemy_attack(s); }
  int enemy_file_code(int file) const { return pos.file_code[S ^ 1][file + 1]; }
  int own_file_code(int file) const { return pos.file_code[S][file + 1]; }

  int first(int kind) const { return type_base(type_of_colour(kind, S)) + 1; }
  int last(int kind) const { return pos.last[type_of_colour(kind, S)]; }
  int square(int slot) const { return pos.list[slot]; }
  int count(int kind) const { return last(kind) - first(kind) + 1; }
  template <class F>
  void each(int kind, F&& f) const {
    for (int slot = first(kind); slot <= last(kind); ++slot) f(pos.list[slot]);
  }
  int king() const { return pos.king[S]; }
  int enemy_king() const { return pos.king[S ^ 1]; }
  bool to_move_at_root() const { return e.search.side == S; }
};

int danger(int attack_byte) { return KingDanger[bit_count[attack_byte & 0xff]]; }

// Knights and bishops: outposts, pieces chased by pawns, pieces outnumbered.
template <int S>
int minor_pieces_middlegame(const View<S>& v) {
  int sum = 0;
  auto piece = [&](int s) {
    const int r = v.rank(s);
    // Pawn pressure on the fifth and sixth rank ends the judgement: the piece loses 6 and neither
    // the outpost nor the outnumbered rule is applied.
    if ((r == 4 || r == 5) && v.control(s) < 0) {
      sum -= 6;
      return;
    }
    const bool front_chased = (r == 4 || r == 5) && v.control(s + Up<S>) < 0;
    if (r >= 4 && v.control(s) > 0 && !front_chased) sum += v.e.eval.outpost[S][s];
    if (v.outnumbered(s)) sum -= 6;
  };
  v.each(Knight, piece);
  v.each(Bishop, piece);
  return sum;
}

// Answers in S's favour. Entries 2 and 3 of the pawn record are read here as one bit per file,
// while the endgame code, which asks for the other variant, reads the same entries as squares.
template <int S>
int middlegame_side(const View<S>& v, const PawnEntry& pawns) {
  int sum = -danger(v.enemy_attack(v.king()));
  sum += minor_pieces_middlegame(v);

  // Rooks.
  const std::uint8_t enemy_files = pawns.data[S == White ? 3 : 2];
  const int queen = v.count(Queen) > 0 ? v.square(v.first(Queen)) : -1;
  int seventh = 0;
  v.each(Rook, [&](int s) {
    const int e = v.enemy_attack(s);
    if (e > 15 || (e != 0 && e >= v.own_attack(s))) sum -= 6;
    const int file = file_of(s);
    if (enemy_files & (1 << file)) sum += 4;
    // Adds to the file bonus above: a rook on such a file with the enemy_files bit set and its
    // queen behind it gets 4 + 6 + 4 = 14.
    if (v.own_file_code(file) < 16) {
      sum += 6;
      if (queen >= 0 && file_of(queen) == file && v.rank(queen) < v.rank(s)) sum += 4;
    }
    if (v.rank(s) >= 6) seventh += queen >= 0 && v.rank(queen) >= 6 ? 12 : 8;
  });
  if (v.count(Rook) >= 2) {
    const int a = v.square(v.first(Rook)), b = v.square(v.last(Rook));
    if ((v.own_attack(a) & 0x0c) && (v.own_attack(b) & 0x0c)) {
      // seventh is 16 for two rooks there without the queen. The pair makes it 3 * 16 + 20 = 68,
      // or 2 * 16 + 10 = 42 if they share a file of code 16 or more. With both rooks on their
      // first rank, 0 becomes 10.
      const bool shared_file = file_of(a) == file_of(b) && v.own_file_code(file_of(a)) >= 16;
      if (shared_file || v.rank(b) < 5)
        seventh = 2 * seventh + 10;
      else
        seventh = 3 * seventh + 20;
    }
  }
  sum += seventh;

  // Queen.
  if (queen >= 0) {
    const int e = v.enemy_attack(queen);
    if (e != 0 && (e > 3 || e >= v.own_attack(queen))) sum -= 10;
    if (enemy_files & (1 << file_of(queen))) sum += 4;
    if (v.rank(queen) >= 6) sum += 8;
  }

  // Pawns.
  v.each(Pawn, [&](int s) {
    if (v.outnumbered(s) && v.control(s) <= 0) sum -= 3;
  });
  return sum;
}

int middlegame(Engine& e, int f) {
  const PawnEntry* pawns = nullptr;
  // Sets pawns, which the side sums below dereference, so it has to come first.
  int score = f + tarvik_pawn_score(e, PawnMiddlegameVariant, pawns);
  const View<White> w(e);
  const View<Black> b(e);
  score += middlegame_side(w, *pawns) - middlegame_side(b, *pawns);
  const PlyRecord& p = *e.pos.cur;
  // Half weight here, full in endgame. Table values are multiples of 14, so the shift loses
  // nothing for a negative difference either.
  score += (e.eval.combination[p.material[White]] - e.eval.combination[p.material[Black]]) >> 1;
  return score;
}

// ---- Endgames with pieces ------------------------------------------------------

// The passed pawns of the pawn record: White's most advanced one, blocked
// by an own or enemy piece, or helped on the seventh by a rook.
template <int S>
int passed_pawns(const View<S>& v, const PawnEntry& pawns, bool king_blockade_only) {
  const Position& pos = v.pos;
  const int a = pawns.data[S == White ? 0 : 2], b = pawns.data[S == White ? 1 : 3];
  // Mirrors Black's ranks so that the larger number is the more advanced pawn: 0x23 becomes 0x53
  // and beats 0x42, which becomes 0x32.
  auto up_of = [](int q) { return S == White ? q : q ^ 0x70; };
  int p = a;
  if (b != 0 && (a == 0 || up_of(b) > up_of(a))) p = b;
  if (p == 0) return 0;
  int sum = 0;
  const int r = v.rank(p);
  const int front = p + Up<S>;
  const int blocker = off_board(front) ? 0 : pos.board[front];
  if (blocker) {
    const int kind = slot_type(blocker) % 6;
    // A rook ending counts the enemy king alone as a blocker. Elsewhere an own piece costs less
    // than an enemy one, and an enemy rook or queen in front costs nothing.
    if (king_blockade_only) {
      if (blocker == (S == White ? BlackBit | KingSlot : KingSlot)) sum -= BlockadeTable[r];
    } else if (slot_side(blocker) == S) {
      sum -= OwnBlockerTable[r];
    } else if (kind != Rook && kind != Queen) {
      sum -= BlockadeTable[r];
    }
  }
  if (r == 6) {
    // The promotion squares beside the one in front, the h-side first.
    const int sides[2] = {front + 1, front - 1};
    for (int q : sides) {
      if (off_board(q)) continue;
      if ((v.own_attack(q) & 0x0c) && v.own_attack(q) >= v.enemy_attack(q)) {
        sum += 25;
        break;
      }
    }
  }
  return sum;
}

// Takes the first rook of both sides unchecked, which holds because tarvik_evaluate calls
// rook_ending just when both material codes are 16, one rook each.
template <int S>
int rook_ending_side(const View<S>& v) {
  const Position& pos = v.pos;
  int sum = v.e.eval.centralise[S][v.king()];
  const int own_rook = v.square(v.first(Rook));
  const int enemy_rook = pos.list[type_base(type_of_colour(Rook, S ^ 1)) + 1];
  if (rank_of(enemy_rook) != rank_of(v.king())) sum -= 15;
  const int r = v.rank(own_rook), k = v.rank(v.enemy_king());
  if ((r == 5 || r == 6) && k >= 6) sum += r == 5 ? 5 : 8;
  return sum;
}

// The rules of one pawn more in a rook ending, for the side S that has it.
template <int S>
int rook_ending_pawns(const View<S>& v, int score) {
  const Position& pos = v.pos;
  constexpr int O = S ^ 1;
  const int own = pos.cur->pawns[S], other = pos.cur->pawns[O];
  const int k = v.enemy_king();
  if (own == 1 && other == 0) {
    const int p = v.square(v.first(Pawn));
    // score is White's view, so S's gains go in with the sign of S. Each step the enemy king is
    // further from the pawn than the own king is worth 4: distances 5 and 2 give 12.
    score += Sign<S> * 4 * (king_distance(k, p) - king_distance(v.king(), p));
    const int file = file_of(p);
    if (file == 0 || file == 7) {
      if (file_distance(k, p) <= 2) score /= 2;
      return score;
    }
    const int fd = file_distance(k, p);
    score += Sign<S> * 8 * fd;
    // Halved before the bonuses below, which so keep full weight. Division rounds toward zero, so
    // both colours lose alike.
    if (fd <= 1 && v.rank(k) >= v.rank(p)) score /= 2;
    const int kf = file_of(v.king());
    if (kf == file || (file < 4 ? kf < file : kf > file)) score += Sign<S> * 10;
    if (v.rank(p) == 6) {
      if (v.rank(v.square(v.first(Rook))) == 3) score += Sign<S> * 110;
      if (v.rank(v.king()) == 5) score += Sign<S> * 30;
    }
    return score;
  }
  if (own >= 2 && own <= 3 && other == own - 1) {
    // Two against one or three against two: one own pawn two files from the enemy king, or already
    // past him, is enough to keep the full score.
    bool all_near = true;
    v.each(Pawn, [&](int p) {
      if (file_distance(k, p) > 1 || v.rank(p) > v.rank(k)) all_near = false;
    });
    if (all_near) score /= 2;
  }
  return score;
}

int rook_ending(Engine& e, int score, const PawnEntry& pawns) {
  const View<White> w(e);
  const View<Black> b(e);
  score += rook_ending_side(w) - rook_ending_side(b);
  score += passed_pawns(w, pawns, true) - passed_pawns(b, pawns, true);
  const int wp = e.pos.cur->pawns[White], bp = e.pos.cur->pawns[Black];
  if (wp == bp + 1 && wp <= 3) score = rook_ending_pawns(w, score);
  if (bp == wp + 1 && bp <= 3) score = rook_ending_pawns(b, score);
  return tarvik_progress_scale(e, score);
}

template <int S>
int endgame_side(const View<S>& v, const PawnEntry& pawns) {
  const Position& pos = v.pos;
  const PlyRecord& p = *pos.cur;
  // Against a code of at most 32, two rooks and nothing else, the king takes the pure
  // centralisation table; from 33 on, two rooks and a knight, he takes the one averaged with the
  // middlegame.
  int sum = p.material[S ^ 1] <= 32 ? v.e.eval.centralise[S][v.king()] : v.e.eval.king_avg[S][v.king()];
  sum -= danger(v.enemy_attack(v.king()));

  const bool wing_free = v.enemy_file_code(1) == 0 || v.enemy_file_code(6) == 0;
  auto minor = [&](int s) {
    const int r = v.rank(s);
    if ((r == 4 || r == 5) && v.control(s) < 0) {
      sum -= 6;
      return;
    }
    if (v.control(s + Up<S>) >= 0 && r >= 4 && v.control(s) > 0) sum += v.e.eval.outpost[S][s];
    if (v.outnumbered(s)) sum -= 6;
  };
  v.each(Knight, [&](int s) {
    if (wing_free) sum += 12;
    minor(s);
  });
  v.each(Bishop, minor);
  v.each(Queen, [&](int s) {
    if (v.enemy_attack(s) >= 4) sum -= 10;
  });

  // Rooks, and the rank that cuts the enemy king off.
  const int k = v.enemy_king();
  // The rank next to the enemy king, on S's side of him once he is on the far half and beyond him
  // otherwise: a king on rank 7 gives 6, one on rank 1 gives 2.
  const int cut = v.rank(k) >= 4 ? v.rank(k) - 1 : v.rank(k) + 1;
  int cutoff = 0;
  v.each(Rook, [&](int s) {
    if (v.enemy_attack(s) >= 16 || v.enemy_attack(s) > v.own_attack(s)) sum -= 6;
    if (v.rank(s) == cut) cutoff += cut == 6 ? 12 : 8;
  });
  sum += cutoff;
  if (v.count(Rook) >= 2) {
    const int a = v.square(v.first(Rook)), b = v.square(v.first(Rook) + 1);
    if ((v.own_attack(a) & 0x0c) && (v.own_attack(b) & 0x0c)) {
      // cutoff was added once above and comes again for a pair that passes this test, then perhaps
      // once more: two rooks on rank 6 give 24 + 34 + 34 = 92.
      sum += cutoff + 10;
      const bool open_file = file_of(a) == file_of(b) && v.own_file_code(file_of(a)) < 16;
      if (open_file || (file_of(a) != file_of(b) && v.rank(b) >= 5)) sum += cutoff + 10;
    }
  }

  v.each(Pawn, [&](int s) {
    if (v.control(s) <= 0 && v.outnumbered(s)) sum -= 6;
  });
  sum += passed_pawns(v, pawns, false);
  return sum;
}

// Endings where one side has no pawn: a material lead of a few points
// hardly wins.
int drawish_scaling(const Engine& e, int score) {
  const PlyRecord& p = *e.pos.cur;
  // Codes are packed counts, not points: rook and bishop against rook differ by 20 - 16 = 4, so a
  // score of 80 for a side without pawns shrinks to 20. Equal codes with at most one pawn on the
  // board are touched just when each side has a lone queen, and then halved.
  const int wc = p.material[White], bc = p.material[Black];
  if (p.pawns[White] == 0) {
    if (p.pawns[Black] <= 1 && wc == bc) {
      if (wc == 64) score >>= 1;
    } else if (score > 0 && wc - bc >= 0 && wc - bc <= 12) {
      score >>= 2;
    }
  } else if (p.pawns[Black] == 0) {
    if (p.pawns[White] <= 1 && wc == bc) {
      if (bc == 64) score >>= 1;
    } else if (score < 0 && bc - wc >= 0 && bc - wc <= 12) {
      score >>= 2;
    }
  }
  return score;
}

int endgame(Engine& e, int score, const PawnEntry& pawns) {
  const View<White> w(e);
  const View<Black> b(e);
  score += endgame_side(w, pawns) - endgame_side(b, pawns);
  score = drawish_scaling(e, score);
  const PlyRecord& p = *e.pos.cur;
  // Added after the scaling, so the bonus for piece combinations is not cut with the rest.
  score += e.eval.combination[p.material[White]] - e.eval.combination[p.material[Black]];
  return tarvik_progress_scale(e, score);
}

// ---- Minor-piece endings ------------------------------------------------------

template <int S>
int minor_ending_side(const View<S>& v, const PawnEntry& pawns) {
  const Position& pos = v.pos;
  int sum = 0;
  if (v.count(Knight) > 0) {
    // One knight and one bishop are the most a side can have here, as more_than_single_minors
    // sends the rest elsewhere, so looking at the first of each suffices.
    const int n = v.square(v.first(Knight));
    if (v.enemy_file_code(1) == 0 || v.enemy_file_code(6) == 0) sum += 15;
    if (v.control(n) <= 0 && v.outnumbered(n)) sum -= 6;
  }
  if (v.count(Bishop) > 0) {
    const int b = v.square(v.first(Bishop));
    if (v.control(b) <= 0 && v.outnumbered(b)) sum -= 6;
  }
  v.each(Pawn, [&](int s) {
    if (v.control(s) <= 0 && v.outnumbered(s)) sum -= 6;
  });
  for (int i = 0; i < 2; ++i) {
    const int s = pawns.data[(S == White ? 0 : 2) + i];
    if (s == 0) continue;
    const int front = s + Up<S>;
    if (off_board(front)) continue;
    const int slot = pos.board[front];
    if (slot && slot_side(slot) != S)
      sum -= BlockadeTable[v.rank(s)];
    else if (!slot && v.rank(s) == 6)
      sum += tarvik_unstoppable<S>(v.e, s);
  }
  return sum;
}

// The drawish minor-piece endings for the side S that leads.
template <int S>
int minor_ending_draws(const Engine& e, int score) {
  constexpr int O = S ^ 1;
  const PlyRecord& p = *e.pos.cur;
  const int own = p.material[S], other = p.material[O];
  const int lead = Sign<S> * score;  // at least 0
  // Without pawns the leader gets 0 at best: a lead of 300 gives 0, a lead of 200 gives -80.
  if (p.pawns[S] == 0) return Sign<S> * std::min(0, lead - 280);
  if (own == 4 && other == 0 && p.pawns[S] == 1) {
    int replaced;
    if (tarvik_wrong_bishop<S>(e, replaced)) return replaced;
  }
  if (own == 4 && other == 4) {
    int l = lead;
    if (p.pawns[S] <= 1) l >>= 1;
    const int a = e.pos.list[type_base(type_of_colour(Bishop, White)) + 1];
    const int b = e.pos.list[type_base(type_of_colour(Bishop, Black)) + 1];
    // Bishops of opposite colours halve a lead up to 110 and take 55 off a larger one; the rules
    // meet without a jump, 110 giving 55 and 111 giving 56.
    if (square_colour(a) != square_colour(b)) l = l <= 110 ? l >> 1 : l - 55;
    return Sign<S> * l;
  }
  if (p.pawns[S] == 1 && p.pawns[O] == 0 && other != 0) return Sign<S> * (lead >> 1);
  return score;
}

int minor_ending(Engine& e, int score, const PawnEntry& pawns) {
  const View<White> w(e);
  const View<Black> b(e);
  score += minor_ending_side(w, pawns) - minor_ending_side(b, pawns);
  const PlyRecord& p = *e.pos.cur;
  if (p.material[White] <= 7 && p.material[Black] <= 7) {
    if (score >= 0)
      score = minor_ending_draws<White>(e, score);
    else
      score = minor_ending_draws<Black>(e, score);
  }
  return tarvik_progress_scale(e, score);
}

// ---- Pawnless endings ------------------------------------------------------------

template <int S>
int pawnless_pieces(const View<S>& v) {
  int sum = danger(v.own_attack(v.enemy_king())) - danger(v.enemy_attack(v.king()));
  auto piece = [&](int s) {
    if (v.outnumbered(s)) sum -= 6;
  };
  v.each(Knight, piece);
  v.each(Bishop, piece);
  v.each(Rook, [&](int s) {
    piece(s);
    if ((v.own_attack(s) & 0x0c) == 0) sum += 10;
  });
  if (v.count(Queen) > 0 && v.outnumbered(v.square(v.first(Queen)))) sum -= 10;
  return sum;
}

int pawnless(Engine& e, int f, bool& final) {
  const Position& pos = e.pos;
  const PlyRecord& p = *pos.cur;
  const int wc = p.material[White], bc = p.material[Black];
  if (wc <= 4 && bc <= 4) {
    final = true;
    return 0;
  }
  const int wk = pos.king[White], bk = pos.king[Black];
  // Bishop and knight against the bare king: drive it to a corner of the
  // bishop's colour.
  if ((wc == 5 && bc == 0) || (bc == 5 && wc == 0)) {
    const int strong = wc == 5 ? White : Black;
    const int lone_king = pos.king[strong ^ 1], own_king = pos.king[strong];
    const int bishop = pos.list[type_base(type_of_colour(Bishop, strong)) + 1];
    const int knight = pos.list[type_base(type_of_colour(Knight, strong)) + 1];
    const int file = square_colour(bishop) == 0 ? file_of(lone_king) : 7 - file_of(lone_king);
    // With the default options this starts from 427 + 433 = 860. A lone king on a1 against the
    // dark bishop adds 2 * 125; with the own king two away, the knight three away and the lone
    // side to move at the root, the result is 860 + 250 + 20 - 7 = 1123. This return skips
    // tarvik_progress_scale.
    int v = e.options.value[6] + e.options.value[7] + 2 * DarkCornerTable[rank_of(lone_king)][file];
    if (king_distance(own_king, lone_king) == 2 && e.search.side != strong) v += 20;
    v -= 2 * king_distance(own_king, lone_king) + king_distance(knight, lone_king);
    return strong == White ? v : -v;
  }
  int n = f + e.eval.centralise[White][wk] - e.eval.centralise[Black][bk];
  const int d = sum_distance(wk, bk);
  auto edge = [](int s) { return static_cast<int>(EdgeTable[rank_of(s)][file_of(s)]); };
  if (n >= 600) {
    // A clear lead rewards driving the king to the edge and closing in: a black king on h8 with d
    // 3 adds 150 - 0 - 48 = 102, one on e5 just 150 - 72 - 48 = 30.
    n += 150 - edge(bk) - 16 * d;
    if (d == 2 && e.search.side == Black) n += 20;
  } else if (n <= -600) {
    n += -150 + edge(wk) + 16 * d;
    if (d == 2 && e.search.side == White) n -= 20;
  } else {
    n = (n >> 2) + table_at(KingPawnless, White, wk) - table_at(KingPawnless, Black, bk);
    if (d == 2) n += e.search.side == Black ? 15 : -15;
  }
  const View<White> w(e);
  const View<Black> b(e);
  n += pawnless_pieces(w) - pawnless_pieces(b);
  return tarvik_progress_scale(e, n);
}

// ---- Mobility ------------------------------------------------------------------

template <int S>
struct MobilityBuilder {
  Position& pos;
  int count = 0;

  std::uint8_t& map(int s) { return pos.attack[s + (S == White ? 0 : 8)]; }
  const std::int32_t* table(int which) const { return pos.mobility_table[S][which]; }
  bool own(int slot) const { return slot != 0 && slot_side(slot) == S; }

  // The rest of a direction beyond the first piece met: map weights (and
  // x-ray entries) up to and including the next occupied square.
  void xray(int s, int dir, int weight, const std::int32_t* entries, int& sum) {
    // Starts beyond the piece met and covers the next occupied square before it stops, so the byte
    // also tells of attackers standing behind another piece.
    for (s += dir; !off_board(s); s += dir) {
      map(s) = static_cast<std::uint8_t>(map(s) + weight);
      if (entries) sum += entries[s];
      if (pos.board[s]) break;
    }
  }

  int diagonal(int f, int weight, bool retreat) {
    int sum = 0, behind = 0;
    const int dirs[4] = {15, 17, -15, -17};
    for (int dir : dirs) {
      int s = f + dir;
      for (; !off_board(s) && pos.board[s] == 0; s += dir) {
        map(s) = static_cast<std::uint8_t>(map(s) + weight);
        ++count;
        sum += table(MobDiagonal)[s];
        if (S == White ? dir < 0 : dir > 0) ++behind;
      }
      if (off_board(s)) continue;
      map(s) = static_cast<std::uint8_t>(map(s) + weight);
      const int slot = pos.board[s];
      // The map already took the square whatever stands on it, so own pieces count as defended;
      // count and sum take it just for an enemy piece.
      if (!own(slot)) {
        ++count;
        sum += table(MobDiagonal)[s];
      }
      // An own pawn with a pawn of either colour right in front of it cannot step forward, and it
      // shuts the line to the x-ray.
      const bool blocked_pawn = own(slot) && slot_type(slot) % 6 == Pawn && !off_board(s + Up<S>) &&
                                pos.board[s + Up<S>] && slot_type(pos.board[s + Up<S>]) % 6 == Pawn;
      if (!blocked_pawn) xray(s, dir, weight, table(MobDiagonalXray), sum);
    }
    // A bishop from the fifth rank up with few free squares to its rear pays 20, 16 or 12 points
    // for 0, 1 or 2 of them; 5120 is 20 in the 256ths that tarvik_evaluate shifts away.
    if (retreat && relative_rank<S>(f) >= 4 && behind <= 2) sum += 1024 * behind - 5120;
    return sum;
  }

  int straight(int f, int weight) {
    int sum = 0;
    const int dirs[4] = {16, 1, -1, -16};
    for (int dir : dirs) {
      const std::int32_t* entries = table(dir == 16 || dir == -16 ? MobFile : MobRank);
      int s = f + dir;
      for (; !off_board(s) && pos.board[s] == 0; s += dir) {
        map(s) = static_cast<std::uint8_t>(map(s) + weight);
        ++count;
        sum += entries[s];
      }
      if (off_board(s)) continue;
      map(s) = static_cast<std::uint8_t>(map(s) + weight);
      const int slot = pos.board[s];
      if (!own(slot)) {
        ++count;
        sum += entries[s];
      } else {
        const int kind = slot_type(slot) % 6;
        // Own king and pawns stop the line; behind other own pieces and behind enemy ones the
        // weight goes on, in the map alone since no entries are passed.
        if (kind == King || kind == Pawn) continue;
      }
      xray(s, dir, weight, nullptr, sum);
    }
    return sum;
  }

  void build() {
    // S's half must be zero before the weights are added, or those of the last build would remain;
    // the other side's half is left alone.
    for (int s = 0; s < BoardSize; ++s)
      if ((s & 8) == (S == White ? 0 : 8)) pos.attack[s] = 0;
    PlyRecord& p = *pos.cur;
    int sum = 0;
    auto slots = [&](int kind) { return std::pair{type_base(type_of_colour(kind, S)) + 1, int(pos.last[type_of_colour(kind, S)])}; };

    auto [pawn_first, pawn_last] = slots(Pawn);
    for (int slot = pawn_first; slot <= pawn_last; ++slot) {
      const int s = pos.list[slot];
      if (relative_rank<S>(s) >= 6) continue;
      if (pos.board[s + Up<S>] == 0) ++count;
      for (int d : {Up<S> - 1, Up<S> + 1})
        if (!off_board(s + d) && pos.board[s + d] && !own(pos.board[s + d])) ++count;
    }
    auto [knight_first, knight_last] = slots(Knight);
    // Two knights, two bishops, two rooks and one queen at most are entered; further promoted
    // pieces add nothing to map, sum or count.
    for (int slot = knight_first; slot <= std::min(knight_last, knight_first + 1); ++slot) {
      const int s = pos.list[slot];
      for (const std::uint8_t* t = target_lists.knight[s].data(); *t != NoSquare; ++t) {
        map(*t) = static_cast<std::uint8_t>(map(*t) + AttackKnight);
        if (!own(pos.board[*t])) {
          ++count;
          sum += table(MobKnight)[*t];
        }
      }
    }
    auto [bishop_first, bishop_last] = slots(Bishop);
    for (int slot = bishop_first; slot <= std::min(bishop_last, bishop_first + 1); ++slot)
      sum += diagonal(pos.list[slot], AttackBishop, true);
    auto [rook_first, rook_last] = slots(Rook);
    for (int slot = rook_first; slot <= std::min(rook_last, rook_first + 1); ++slot)
      sum += straight(pos.list[slot], AttackRook);
    auto [queen_first, queen_last] = slots(Queen);
    if (queen_last >= queen_first) {
      const int q = pos.list[queen_first];
      // The queen's sum is halved, her count is not. The king, further down, raises the map and
      // count but not the sum.
      sum += (straight(q, AttackQueen) + diagonal(q, AttackQueen, false)) >> 1;
    }
    const int k = pos.king[S];
    for (const std::uint8_t* t = target_lists.king[k].data(); *t != NoSquare; ++t) {
      map(*t) = static_cast<std::uint8_t>(map(*t) + AttackKing);
      if (!own(pos.board[*t])) ++count;
    }
    p.mobility[S] = sum;
    p.mobility_count[S] = count;
  }
};

}  // namespace

template <int S>
void tarvik_mobility(Engine& e) {
  MobilityBuilder<S>{e.pos}.build();
}

void tarvik_attack_maps(Engine& e) {
  tarvik_mobility<White>(e);
  tarvik_mobility<Black>(e);
}

template void tarvik_mobility<White>(Engine&);
template void tarvik_mobility<Black>(Engine&);

void tarvik_build_eval_tables(EvalTables& t) {
  tarvik_build_pawn_tables(t);
  for (int code = 0; code < 256; ++code) {
    int v = 0;
    const bool rooks = (code >> 4) & 3, queens = (code >> 6) & 3;
    if (bishops_of(code) >= 2) v += 28;
    if (rooks && bishops_of(code)) v += 14;
    if (queens && knights_of(code)) v += 14;
    // A lone rook or lone queen. Rook with two bishops, code 24, gives 28 + 14 = 42; the highest
    // sum is 56, so a byte holds it.
    if (code == 16 || code == 64) v += 14;
    t.combination[code] = static_cast<std::uint8_t>(v);
  }
  t.built = true;
}

int tarvik_evaluate(Engine& e, int bound, bool& final) {
  final = false;
  const PlyRecord& p = *e.pos.cur;
  const int w = p.material[White], b = p.material[Black];
  const int f = p.positional + ((p.mobility[White] - p.mobility[Black]) >> 8);
  const int alpha = p.alpha;

  // The largest code without a queen is 63, and queen with one bishop is 68, so each side needs a
  // queen and more beside her than one bishop or knights alone.
  if (w > 68 && b > 68) {
    if (f >= bound + LazyMiddlegame || f <= alpha - LazyMiddlegame) return f;
    return middlegame(e, f);
  }
  // Comes before the test for kings with pawns alone, so two bare kings end here with 0.
  if (p.pawns[White] == 0 && p.pawns[Black] == 0) return pawnless(e, f, final);
  if (w == 0 && b == 0) {
    // The pawn ending's score replaces the piece-square sum, which holds
    // the pawns' values: both are counted from the same material.
    const int score = tarvik_pawn_ending(e, final);
    return final ? score : f + score;
  }
  // The mask holds the queen bits and the upper rook bit: a queen or at least two rooks on either
  // side. A single rook, 16, gets no early return.
  if ((w | b) & 0xe0) {
    if (f >= bound + LazyHeavyEndgame || f <= alpha - LazyHeavyEndgame) return f;
  }
  const PawnEntry* pawns = nullptr;
  const int pawn_score = tarvik_pawn_score(e, PawnEndgameVariant, pawns);
  int score = f + pawn_score;
  if (more_than_single_minors(w) || more_than_single_minors(b)) {
    if (w == 16 && b == 16) return rook_ending(e, score, *pawns);
    return endgame(e, score, *pawns);
  }
  // Pawn structure counts nine eighths here: 80 becomes 90.
  score += pawn_score >> 3;
  return minor_ending(e, score, *pawns);
}

}  // namespace tarvik
