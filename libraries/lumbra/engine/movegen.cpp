// Generation walks each piece's move table: along a ray while the squares
// are empty, to the next ray at the first occupied square.
#include "lumbra/engine/movegen.h"

namespace lumbra {
namespace {

// Table walks here start at first[table][square] and end when the tables hand back the starting
// square; next_square goes one step on, next_ray drops the rest of the ray. Full generation passes
// each move through score_move and order_score into the sink. The quiescence generator pushes
// moves itself with simpler scores and, when checks are wanted, asks a CheckInfo built once per
// call. The attack test walks the same tables outward from the target square, and castling depends
// on it. The position is only read, and moves are not tested for leaving the own king attacked.
constexpr std::uint64_t bit(int sq) { return std::uint64_t{1} << sq; }

// The ordering score of a move (promotions without their bonus).
int order_score(const Position& p, const OrderingHints& h, std::uint32_t move, int mover, int side) {
  // The parts add up: a hash move that also captures gets 2000 plus its capture score. Killers are
  // tried only when the hash move does not match, and the first match counts.
  int score = 0;
  if (same_move(move, h.hash_move)) {
    score = ScoreHashMove;
  } else {
    for (int i = 0; i < 4; ++i) {
      if (same_move(move, h.killers[i])) {
        score = ScoreKillers[i];
        break;
      }
    }
  }
  const std::uint32_t flags = move_flags(move);
  const int to = move_to(move);
  // En passant is tested first because its target square is empty: the capture formula would find
  // no victim there.
  if (flags & FlagEnPassant) {
    score += ScoreEnPassant;
  } else if (flags & FlagCapture) {
    // Subtracting the mover's kind number puts the lesser man first when several can take the same
    // piece: a pawn loses 1, a queen 5. Taking on the square of the last move adds 500, which
    // favours recaptures.
    score += Values[p.kind[to]] + (to == h.last_to ? ScoreLastSquare : 0) - mover + ScoreCaptureBase;
  } else if (h.history) {
    score += h.history[side][mover][to];
  }
  return score;
}

// Appends one move with its ordering score; a pawn move to the last rank
// becomes four entries (queen, knight, rook, bishop), pawn moves to the
// seventh rank (and to the third while the side is short of pieces) are
// marked as advances.
void score_move(const Position& p, const OrderingHints& h, int from, int to, std::uint32_t flags,
                MoveSink& sink) {
  const int side = p.side;
  const int mover = p.kind[from];
  if (mover == Pawn) {
    const int rank = own_rank(side, to);
    if (rank == 8) {
      for (int promo : {Queen, Knight, Rook, Bishop}) {
        // The new piece's kind is ORed into the flags, so the four words differ though their
        // squares are the same.
        const std::uint32_t m = make_move_word(from, to, flags | FlagPromotion | static_cast<std::uint32_t>(promo));
        sink.push(m, order_score(p, h, m, mover, side) + ScorePromotion[promo]);
      }
      return;
    }
    int bonus = 0;
    if (rank == 7) {
      flags |= FlagAdvance;
      bonus = ScoreSeventhRank;
    } else if (rank == 3 && p.nonpawn[side] < ThirdRankMaterial) {
      flags |= FlagAdvance;
      bonus = ScoreThirdRank;
    }
    const std::uint32_t m = make_move_word(from, to, flags);
    sink.push(m, order_score(p, h, m, mover, side) + bonus);
    return;
  }
  const std::uint32_t m = make_move_word(from, to, flags);
  sink.push(m, order_score(p, h, m, mover, side));
}

// Squares a pawn of the table captures on from `from` (the rays after the
// forward one: those whose file differs).
template <typename Fn>
void for_pawn_captures(const MoveTables& mt, int table, int from, Fn&& fn) {
  // next_ray leaves each ray after its first square, so the double step is never visited, and the
  // file test drops the single step.
  for (int to = mt.first[table][from]; to != from; to = mt.next_ray[table][from][to])
    if (file_of(to) != file_of(from)) fn(to);
}

// The squares of the side's pawns that can take en passant.
template <typename Fn>
void for_ep_captures(const Position& p, Fn&& fn) {
  // Zero can stand for "none" because a1 is never an en-passant square.
  if (p.ep == 0) return;
  // The pawn to be taken stands one step behind the target, seen from the side to move: with White
  // to move and the target d6 (43) it is on d5 (35), and the takers can stand on c5 (34) or e5
  // (36).
  const int victim = p.ep - forward(p.side);
  for (int dx : {-1, 1}) {
    const int f = file_of(victim) + dx;
    // Without the file test the square would wrap round the board edge: h5 (39) plus one is a6
    // (40).
    if (f < 0 || f > 7) continue;
    const int from = victim + dx;
    if (p.kind[from] == Pawn && p.colour[from] == p.side) fn(from);
  }
}

// What tells whether a quiet move gives check: the squares from which each
// kind attacks the opposing king, and the men whose leaving opens a line of
// one of their sliders onto it (with the squares of that line).
struct CheckInfo {
  // Indexed by kind. The king's entry stays zero, so a king move can count as a check only by
  // opening a line.
  std::uint64_t direct[7] = {};
  std::uint64_t discoverer = 0;
  int lines = 0;
  // line_square[i] and line[i] belong together. A king has eight rays and each yields at most one
  // entry.
  int line_square[8] = {};
  std::uint64_t line[8] = {};

  bool gives_check(int kind, int from, int to) const {
    if (direct[kind] & bit(to)) return true;
    if (!(discoverer & bit(from))) return false;
    // Leaving the line gives check, moving along it does not: with a white rook on e1, a white
    // pawn on e4 and the black king on e8, the push to e5 keeps the line shut, while a capture on
    // d5 opens it.
    for (int i = 0; i < lines; ++i)
      if (line_square[i] == from) return !(line[i] & bit(to));
    return false;
  }
};

// Looks outward from the opposing king, so one pass serves all the moves tested afterwards. The
// result holds only for the position as it stands; after a move is made it must be built again.
CheckInfo check_info(const Position& p, const StaticTables& t, int side) {
  CheckInfo info;
  const int ks = king_square(p, opponent(side));
  // Without an opposing king all masks stay empty and gives_check answers false.
  if (ks < 0) return info;
  const MoveTables& mt = t.moves;
  // The opposing pawn's capture squares, taken from the king, are just those from which a pawn of
  // this side attacks it.
  for_pawn_captures(mt, table_of(Pawn, opponent(side)), ks, [&](int sq) { info.direct[Pawn] |= bit(sq); });
  for (int to = mt.first[TableKnight][ks]; to != ks; to = mt.next_ray[TableKnight][ks][to])
    info.direct[Knight] |= bit(to);
  for (int table : {TableBishop, TableRook}) {
    for (int to = mt.first[table][ks]; to != ks;) {
      // The first occupied square on a ray is included, since a capture there attacks the king;
      // those behind it are not.
      info.direct[table] |= bit(to);
      if (p.colour[to] == NoColour) {
        to = mt.next_square[table][ks][to];
        continue;
      }
      // A man of the side on the ray: is one of its sliders behind it?
      const int next_ray = mt.next_ray[table][ks][to];
      if (p.colour[to] == side) {
        std::uint64_t between = bit(to);
        for (int y = mt.next_square[table][ks][to]; y != next_ray; y = mt.next_square[table][ks][y]) {
          if (p.colour[y] == NoColour) {
            between |= bit(y);
            continue;
          }
          // The bishop and rook tables carry the same numbers as their kinds, so `table` serves
          // for both here and as index into direct.
          if (p.colour[y] == side && (p.kind[y] == table || p.kind[y] == Queen) && info.lines < 8) {
            info.discoverer |= bit(to);
            info.line_square[info.lines] = to;
            // Squares from the king up to the slider: a move onto them keeps the line shut.
            std::uint64_t segment = between;
            // next_square runs from the end of one ray into the next, so this loop also passes
            // earlier rays; comparing next_ray keeps only the squares of the ray in hand.
            for (int s = mt.first[table][ks]; s != to; s = mt.next_square[table][ks][s])
              if (mt.next_ray[table][ks][s] == next_ray) segment |= bit(s);
            info.line[info.lines++] = segment;
          }
          // The first man behind decides, slider or not: anything further back is still blocked
          // once the front man leaves.
          break;
        }
      }
      to = next_ray;
    }
  }
  info.direct[Queen] = info.direct[Bishop] | info.direct[Rook];
  return info;
}

}  // namespace

// The square must hold a man of the side to move: kind and table are taken from it unchecked. En
// passant and castling are added by lumbra_generate, as the walk cannot find them.
void lumbra_generate_piece(const Position& p, const StaticTables& t, const OrderingHints& h, int from,
                           MoveSink& sink) {
  const MoveTables& mt = t.moves;
  const int side = p.side;
  const int opp = opponent(side);
  const int kind = p.kind[from];
  const int table = table_of(kind, side);
  if (kind == Pawn) {
    const int ahead = from + forward(side);
    int to = mt.first[table][from];
    // The forward ray, where there is one, comes first. It is handled apart because pawns step
    // only onto empty squares and capture only on the other rays.
    if (to != from && to == ahead) {
      if (p.colour[to] == NoColour) {
        score_move(p, h, from, to, 0, sink);
        const int two = mt.next_square[table][from][to];
        // Where the table has no double step, next_square already leads to another ray or back to
        // the start, so the comparison fails. Being nested, it also needs the first square empty.
        if (two == to + forward(side) && p.colour[two] == NoColour) score_move(p, h, from, two, 0, sink);
      }
      to = mt.next_ray[table][from][to];
    }
    for (; to != from; to = mt.next_ray[table][from][to])
      if (p.colour[to] == opp) score_move(p, h, from, to, FlagCapture, sink);
    return;
  }
  for (int to = mt.first[table][from]; to != from;) {
    if (p.colour[to] == NoColour) {
      score_move(p, h, from, to, 0, sink);
      to = mt.next_square[table][from][to];
    } else {
      if (p.colour[to] == opp) score_move(p, h, from, to, FlagCapture, sink);
      to = mt.next_ray[table][from][to];
    }
  }
}

bool lumbra_can_castle(const Position& p, const StaticTables& t, int to) {
  const int side = p.side;
  const int home = side == White ? E1 : E8;
  if (p.castled[side] || p.kind[home] != King || p.colour[home] != side || p.moved[home] != 0) return false;
  const bool short_side = file_of(to) == 6;
  // From e1 (4) the rooks are on h1 (7) and a1 (0).
  const int rook = home + (short_side ? 3 : -4);
  if (p.kind[rook] != Rook || p.colour[rook] != side || p.moved[rook] != 0) return false;
  const int step = short_side ? 1 : -1;
  // On the long side this covers b1 as well, which must be empty but may be attacked: only e1, d1
  // and c1 are tested for attacks below.
  for (int sq = home + step; sq != rook; sq += step)
    if (p.colour[sq] != NoColour) return false;
  const int opp = opponent(side);
  return !lumbra_attacked(p, t, home, opp) && !lumbra_attacked(p, t, home + step, opp) &&
         !lumbra_attacked(p, t, to, opp);
}

void lumbra_generate(const Position& p, const StaticTables& t, const OrderingHints& h, MoveSink& sink) {
  const int side = p.side;
  for (int i = p.count[side] - 1; i >= 0; --i) lumbra_generate_piece(p, t, h, p.list[side][i], sink);
  const int home = side == White ? E1 : E8;
  if (!p.castled[side] && p.kind[home] == King && p.colour[home] == side) {
    for (int to : {home + 2, home - 2})
      if (lumbra_can_castle(p, t, to)) score_move(p, h, home, to, FlagCastling, sink);
  }
  for_ep_captures(p, [&](int from) { score_move(p, h, from, p.ep, FlagCapture | FlagEnPassant, sink); });
}

void lumbra_generate_quiescence(const Position& p, const StaticTables& t, bool checks, MoveSink& sink) {
  const MoveTables& mt = t.moves;
  const int side = p.side;
  const int opp = opponent(side);
  // Once the opponent has only pawns, pushes to the seventh rank are searched too, whether or not
  // they give check.
  const bool bare = p.nonpawn[opp] == 0;
  CheckInfo info;
  if (checks) info = check_info(p, t, side);
  auto quiet = [&](int kind, int from, int to) {
    if (checks && info.gives_check(kind, from, to)) sink.push(make_move_word(from, to, FlagCheck), 0);
  };
  // Captures are kept in any case; the check test only adds a flag. A promoting pawn is passed as
  // a queen, since it is the queen that would give check from the target.
  auto capture = [&](int kind, int from, int to, std::uint32_t flags, int score) {
    if (checks && info.gives_check(kind, from, to)) flags |= FlagCheck;
    sink.push(make_move_word(from, to, flags | FlagCapture), score);
  };
  for (int i = p.count[side] - 1; i >= 0; --i) {
    const int from = p.list[side][i];
    const int kind = p.kind[from];
    const int table = table_of(kind, side);
    if (kind == Pawn) {
      const int rank = own_rank(side, from);
      const int ahead = from + forward(side);
      for_pawn_captures(mt, table, from, [&](int to) {
        if (p.colour[to] != opp) return;
        if (rank == 7)
          capture(Queen, from, to, FlagPromotion | Queen, Values[Queen]);
        else if (rank == 6 && bare)
          capture(Pawn, from, to, FlagAdvance, Values[p.kind[to]] + Values[Pawn]);
        else
          capture(Pawn, from, to, 0, Values[p.kind[to]] - Pawn);
      });
      if (p.colour[ahead] == NoColour) {
        if (rank == 7)
          sink.push(make_move_word(from, ahead, FlagPromotion | Queen), Values[Queen]);
        else if (rank == 6 && bare)
          sink.push(make_move_word(from, ahead, FlagAdvance), Values[Pawn]);
        else if (checks) {
          quiet(Pawn, from, ahead);
          const int two = ahead + forward(side);
          if (rank == 2 && p.colour[two] == NoColour) quiet(Pawn, from, two);
        }
      }
      continue;
    }
    for (int to = mt.first[table][from]; to != from;) {
      if (p.colour[to] == NoColour) {
        // Quiet king moves are left out, even those that would open a line.
        if (kind != King) quiet(kind, from, to);
        to = mt.next_square[table][from][to];
      } else {
        if (p.colour[to] == opp) capture(kind, from, to, 0, Values[p.kind[to]] - kind);
        to = mt.next_ray[table][from][to];
      }
    }
  }
  for_ep_captures(p, [&](int from) { sink.push(make_move_word(from, p.ep, FlagCapture | FlagEnPassant), 99); });
}

// Works backwards from the square: a man of `by` attacks it if the same kind of man standing there
// could reach him. Pawns capture one way only, so their test uses the other side's table.
bool lumbra_attacked(const Position& p, const StaticTables& t, int sq, int by) {
  // A missing king has a negative square and so counts as not attacked.
  if (sq < 0) return false;
  const MoveTables& mt = t.moves;
  bool hit = false;
  for_pawn_captures(mt, table_of(Pawn, opponent(by)), sq, [&](int from) {
    if (p.kind[from] == Pawn && p.colour[from] == by) hit = true;
  });
  if (hit) return true;
  for (int from = mt.first[TableKnight][sq]; from != sq; from = mt.next_ray[TableKnight][sq][from])
    if (p.kind[from] == Knight && p.colour[from] == by) return true;
  for (int from = mt.first[TableKing][sq]; from != sq; from = mt.next_ray[TableKing][sq][from])
    if (p.kind[from] == King && p.colour[from] == by) return true;
  for (int table : {TableBishop, TableRook}) {
    for (int from = mt.first[table][sq]; from != sq;) {
      if (p.colour[from] == NoColour) {
        from = mt.next_square[table][sq][from];
        continue;
      }
      // Only the first man on a ray is examined; whatever he is, he hides those behind him.
      if (p.colour[from] == by && (p.kind[from] == table || p.kind[from] == Queen)) return true;
      from = mt.next_ray[table][sq][from];
    }
  }
  return false;
}

void lumbra_attack_map(const Position& p, const StaticTables& t, int side, std::uint16_t map[64]) {
  const MoveTables& mt = t.moves;
  for (int sq = 0; sq < 64; ++sq) map[sq] = 0;
  // The kind bits lie above the low byte, so counting does not disturb them: a knight and a pawn
  // on one square give 0x2800 | 0x4000 | 2 = 0x6802.
  auto mark = [&](int sq, std::uint16_t kind_bit) { map[sq] = static_cast<std::uint16_t>((map[sq] + 1) | kind_bit); };
  for (int i = 0; i < p.count[side]; ++i) {
    const int from = p.list[side][i];
    const int kind = p.kind[from];
    const int table = table_of(kind, side);
    const std::uint16_t kind_bit = MapKindBits[kind];
    if (kind == Pawn) {
      for_pawn_captures(mt, table, from, [&](int to) { mark(to, kind_bit); });
      continue;
    }
    const bool slides = kind == Bishop || kind == Rook || kind == Queen;
    for (int to = mt.first[table][from]; to != from;) {
      mark(to, kind_bit);
      // The square is marked before its occupant is looked at, so own men count as defended.
      // Pieces that do not slide take the next ray after each square.
      to = slides && p.colour[to] == NoColour ? mt.next_square[table][from][to] : mt.next_ray[table][from][to];
    }
  }
}

}  // namespace lumbra
