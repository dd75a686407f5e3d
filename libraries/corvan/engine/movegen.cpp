// Lazy move generation, move tests and attack questions on the 0x88 board.
#include "corvan/engine/movegen.h"

// Produces pseudo-legal moves one man at a time, so a search that cuts off early need not generate
// the rest. generator_start resets a cursor kept in the node, and generator_next refills the
// node's buffer through man_of_step and man_moves whenever it runs dry. The board must therefore
// be back at the node's position at each call. can_make applies the same movement rules to a
// single move from elsewhere. Castling conditions aside, the safety of the mover's king is not
// tested here.
CORVAN_NAMESPACE_BEGIN

namespace {

int first_record(int side) { return side > 0 ? 0 : MenPerSide; }
int pawn_step(int side) { return side > 0 ? 16 : -16; }
int start_rank(int side) { return side > 0 ? 1 : 6; }
int last_rank(int side) { return side > 0 ? 7 : 0; }

bool enemy_at(const Position& p, int square, int side) {
  const int man = p.board[square];
  return man != EmptyMan && p.men[man].side == -side;
}

void push(Move* out, int& count, int from, int to) {
  // Moves beyond GeneratedMax are dropped silently, which keeps the array in generator_next within
  // its size.
  if (count < GeneratedMax) out[count++] = make_move(from, to);
}

// Castling of the king of `side` toward the h-file (short) or a-file (long).
bool castling_possible(const Engine& e, const Node& node, int side, bool short_side) {
  const Position& p = e.pos;
  const std::uint32_t right = side > 0 ? (short_side ? CastleWhiteShort : CastleWhiteLong)
                                       : (short_side ? CastleBlackShort : CastleBlackLong);
  if ((node.pflags & right) == 0) return false;
  const int home = side > 0 ? 0x04 : 0x74;
  const int king = first_record(side);
  // A captured king has its square shifted off the board, so it fails here too.
  if (p.men[king].square != home) return false;
  const int corner = short_side ? home + 3 : home - 4;
  const int rook = p.board[corner];
  // engine_set_up looks only at the kings when it accepts rights, so the rook has to be checked
  // here.
  if (rook == EmptyMan || p.men[rook].side != side || man_kind(p, rook) != KindRook) return false;
  const int step = short_side ? 1 : -1;
  // Long castling walks 0x03, 0x02 and 0x01, so the square beside the rook must be empty too.
  for (int sq = home + step; sq != corner; sq += step)
    if (p.board[sq] != EmptyMan) return false;
  // The king may neither start from nor cross an attacked square. An attacked destination is not
  // tested here; left_in_check finds it after the move.
  if (square_attacked(p, home, -side) || square_attacked(p, home + step, -side)) return false;
  return true;
}

// The en-passant captures of the side to move.
void en_passant_moves(const Engine& e, const Node& node, Move* out, int& count) {
  if ((node.sflags & SfEpValid) == 0 || !on_board(node.ep)) return;
  const Position& p = e.pos;
  const int side = node.side;
  // Capturing pawns stand beside the pawn that just moved: with White to move and ep 0x54,
  // `behind` is 0x44 and the candidates are 0x43 and 0x45.
  const int behind = node.ep - pawn_step(side);
  for (int delta : {-1, 1}) {
    const int from = behind + delta;
    if (!on_board(from)) continue;
    const int man = p.board[from];
    if (man != EmptyMan && p.men[man].side == side && man_kind(p, man) == KindPawn)
      push(out, count, from, node.ep);
  }
}

// The moves of one man.
void man_moves(const Engine& e, const Node& node, int man, bool captures, Move* out, int& count) {
  const Position& p = e.pos;
  const Man& m = p.men[man];
  const int side = m.side;
  const int from = m.square;
  const int kind = kind_of_type(m.type);
  switch (kind) {
    case KindPawn: {
      const int step = pawn_step(side);
      const int ahead = from + step;
      // A promotion is pushed once, and make_move chooses the piece by its promotion_kind. A quiet
      // step that promotes is also generated in captures mode.
      const bool promotes = on_board(ahead) && rank_of(ahead) == last_rank(side);
      if (on_board(ahead) && p.board[ahead] == EmptyMan) {
        if (!captures || promotes) push(out, count, from, ahead);
        if (!captures && rank_of(from) == start_rank(side) && p.board[ahead + step] == EmptyMan)
          push(out, count, from, ahead + step);
      }
      for (int delta : {-1, 1}) {
        const int to = ahead + delta;
        if (on_board(to) && enemy_at(p, to, side)) push(out, count, from, to);
      }
      break;
    }
    case KindKnight:
    case KindKing: {
      if (kind == KindKing && !captures) {
        if (castling_possible(e, node, side, true)) push(out, count, from, from + 2);
        if (castling_possible(e, node, side, false)) push(out, count, from, from - 2);
      }
      const int* steps = kind == KindKnight ? kKnightSteps : kKingSteps;
      for (int i = 0; i < 8; ++i) {
        const int to = from + steps[i];
        if (!on_board(to)) continue;
        const int target = p.board[to];
        // An empty square suits only the full mode; an occupied one needs an enemy, in either
        // mode.
        if (target == EmptyMan ? !captures : p.men[target].side != side) push(out, count, from, to);
      }
      // En passant is tied to the king, whose turn comes once per pass, so no capture is pushed a
      // second time by another pawn.
      if (kind == KindKing) en_passant_moves(e, node, out, count);
      break;
    }
    default: {
      const bool diagonal = kind == KindBishop || kind == KindQueen;
      const bool straight = kind == KindRook || kind == KindQueen;
      for (int d = 0; d < 8; ++d) {
        // Directions 0 to 3 are diagonal and 4 to 7 straight: a bishop skips the second half, a
        // rook the first, a queen neither.
        if (d < 4 ? !diagonal : !straight) continue;
        const int step = d < 4 ? kBishopSteps[d] : kRookSteps[d - 4];
        for (int to = from + step; on_board(to); to += step) {
          const int target = p.board[to];
          if (target == EmptyMan) {
            if (!captures) push(out, count, from, to);
            continue;
          }
          if (p.men[target].side != side) push(out, count, from, to);
          break;
        }
      }
      break;
    }
  }
}

// The man of step k of the generator (step 0 the threatened man), or -1.
int man_of_step(const Engine& e, const Node& node, int step) {
  const Position& p = e.pos;
  const int s = side_index(node.side);
  const int first = first_record(node.side);
  const int threatened = (node.sflags & SfThreat) != 0 ? node.threatened : EmptyMan;
  // The threatened man may belong to the other side or be off the board; a captured man's shifted
  // square fails on_board. In both cases step 0 yields nothing.
  const bool threatened_ours = threatened != EmptyMan && p.men[threatened].side == node.side &&
                               on_board(p.men[threatened].square);
  if (step == 0) return threatened_ours ? threatened : -1;
  const int record = MenPerSide - step;  // 15 .. 0: pawns first, the king last
  if (((p.on_board[s] >> record) & 1u) == 0) return -1;
  const int man = first + record;
  if (threatened_ours && man == threatened) return -1;
  return man;
}

}  // namespace

void generator_start(Node& node, bool captures_only) {
  node.generated_count = 0;
  node.gen_step = 0;
  node.gen_captures = captures_only;
}

// A man without moves leaves the count at 0 and the loop goes on to the next. Steps run from 0 to
// MenPerSide, one more than there are men, as step 0 is the threatened man's.
bool generator_next(const Engine& e, Node& node, Move& out) {
  while (node.generated_count == 0) {
    if (node.gen_step > MenPerSide) return false;
    const int man = man_of_step(e, node, node.gen_step++);
    if (man < 0) continue;
    // Pushed in generation order, taken from the top: reverse so that the
    // first generated is tried first.
    Move moves[GeneratedMax];
    int count = 0;
    man_moves(e, node, man, node.gen_captures, moves, count);
    for (int i = 0; i < count; ++i) node.generated[i] = moves[count - 1 - i];
    node.generated_count = count;
  }
  out = node.generated[--node.generated_count];
  return true;
}

int generate_all(const Engine& e, const Node& node, Move* out) {
  // Working on a copy leaves the node's own cursor and buffer untouched.
  Node scratch = node;
  generator_start(scratch, false);
  int count = 0;
  Move m;
  while (count < 256 && generator_next(e, scratch, m)) out[count++] = m;
  return count;
}

// Does not ask who stands on `to`, so it serves for moves, attacks and defences alike; can_make
// rules out own men itself.
bool reaches(const Position& p, int kind, int side, int from, int to) {
  if (!on_board(from) || !on_board(to) || from == to) return false;
  const int type = type_of(kind, side);
  if ((attack_bits(from, to) & kTypes[type].bit) == 0) return false;
  if (!is_slider(kind)) return true;
  const int step = line_step(from, to);
  // attack_bits has shown that the squares share a line, so the walk meets `to` or a blocker
  // before it can leave the board.
  int at = from + step;
  while (at != to && p.board[at] == EmptyMan) at += step;
  return at == to;
}

// Reads the pawn on the from-square, so it has to be asked before the move is made.
bool is_promotion(const Position& p, Move m) {
  const int man = p.board[move_from(m) & 0x7f];
  return man != EmptyMan && man_kind(p, man) == KindPawn && on_board(move_to(m)) &&
         rank_of(move_to(m)) == last_rank(p.men[man].side);
}

bool is_en_passant(const Position& p, const Node& node, Move m) {
  const int from = move_from(m), to = move_to(m);
  if (!on_board(from) || !on_board(to)) return false;
  const int man = p.board[from];
  return man != EmptyMan && man_kind(p, man) == KindPawn && (node.sflags & SfEpValid) != 0 &&
         to == node.ep && file_of(from) != file_of(to) && p.board[to] == EmptyMan;
}

bool is_castling(const Position& p, Move m) {
  const int from = move_from(m), to = move_to(m);
  if (!on_board(from) || !on_board(to)) return false;
  const int man = p.board[from];
  return man != EmptyMan && man_kind(p, man) == KindKing && (to - from == 2 || from - to == 2);
}

bool is_capture(const Engine& e, const Node& node, Move m) {
  const int to = move_to(m);
  if (!on_board(to)) return false;
  return e.pos.board[to] != EmptyMan || is_en_passant(e.pos, node, m);
}

// Judges the move against the board as it stands, so one remembered from another position is
// refused when its man is gone or its path is blocked. Acceptance does not mean the move is legal:
// the mover's king may still be left attacked.
bool can_make(const Engine& e, const Node& node, Move m) {
  const Position& p = e.pos;
  const int from = move_from(m), to = move_to(m);
  if (!on_board(from) || !on_board(to) || from == to) return false;
  const int man = p.board[from];
  if (man == EmptyMan || p.men[man].side != node.side) return false;
  const int target = p.board[to];
  if (target != EmptyMan && p.men[target].side == node.side) return false;
  const int side = node.side;
  const int kind = man_kind(p, man);
  if (kind == KindPawn) {
    const int step = pawn_step(side);
    if (to == from + step) return target == EmptyMan;
    if (to == from + 2 * step)
      return target == EmptyMan && rank_of(from) == start_rank(side) && p.board[from + step] == EmptyMan;
    if (to == from + step - 1 || to == from + step + 1)
      return target != EmptyMan || is_en_passant(p, node, m);
    return false;
  }
  if (kind == KindKing && (to - from == 2 || from - to == 2) && rank_of(from) == rank_of(to))
    return castling_possible(e, node, side, to > from);
  return reaches(p, kind, side, from, to);
}

// Treats `man` as standing on `square` without changing the board, so on its present square it can
// still block a line. A pawn short of its last rank looks only at its two capture squares; one on
// it attacks as a queen.
int attack_target(const Position& p, int square, int man, int threshold) {
  const Man& m = p.men[man];
  const int side = m.side;
  int kind = kind_of_type(m.type);
  if (kind == KindPawn && rank_of(square) != last_rank(side)) {
    const int ahead = square + pawn_step(side);
    if (!on_board(ahead)) return NoSquare;
    int best = NoSquare;
    int best_kind = 0;
    for (int delta : {-1, 1}) {
      const int to = ahead + delta;
      if (!on_board(to) || !enemy_at(p, to, side)) continue;
      const int k = man_kind(p, p.board[to]);
      // Enemy pawns are passed over whatever the threshold.
      if (k == KindPawn || (threshold == 11 && k != KindKing)) continue;
      if (k > best_kind) {
        best_kind = k;
        best = to;
      }
    }
    if (best != NoSquare) return best;
    // With no man to attack, a pawn one free step from promotion answers that empty square, so the
    // result need not hold a man.
    if (threshold != 11 && rank_of(ahead) == last_rank(side) && p.board[ahead] == EmptyMan) return ahead;
    return NoSquare;
  }
  if (kind == KindPawn) kind = KindQueen;
  const int own_class = kTypes[type_of(kind, side)].cls;
  const int enemy_first = first_record(-side);
  const int s = side_index(-side);
  // Walked from the king down; stops at the first man not above the threshold.
  for (int record = 0; record < MenPerSide; ++record) {
    if (((p.on_board[s] >> record) & 1u) == 0) continue;
    const int target = enemy_first + record;
    const int cls = kTypes[p.men[target].type].cls;
    // The break takes later records to be no higher in class than this one, so the answer depends
    // on the order of the list.
    if (cls <= threshold) break;
    const int to = p.men[target].square;
    if (!reaches(p, kind, side, square, to)) continue;
    // A target of higher class counts even when defended; one of equal or lower class counts only
    // when its own side does not cover it. A rook facing a defended rook reports nothing for it.
    if (cls > own_class || !square_attacked(p, to, -side)) return to;
  }
  return NoSquare;
}

// The occupant of the square is not looked at, so passing its own side finds its defenders.
// Sliders lined up behind another man are left out, as reaches stops at the first blocker.
int attackers_of(const Position& p, int square, int side, int* out) {
  int count = 0;
  const int s = side_index(side);
  const int first = first_record(side);
  for (int record = 0; record < MenPerSide; ++record) {
    if (((p.on_board[s] >> record) & 1u) == 0) continue;
    const int man = first + record;
    const Man& m = p.men[man];
    const int kind = kind_of_type(m.type);
    if (kind == KindPawn) {
      if ((attack_bits(m.square, square) & kTypes[m.type].bit) != 0) out[count++] = man;
    } else if (reaches(p, kind, side, m.square, square)) {
      out[count++] = man;
    }
  }
  return count;
}

CORVAN_NAMESPACE_END
