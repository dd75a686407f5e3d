// Make, unmake and the null move.
#include "corvan/engine/makemove.h"

#include "corvan/engine/evaluate.h"
#include "corvan/engine/movegen.h"

// Plays moves on the engine's one shared board and derives the child node's keys, score, flags and
// counters from the parent's instead of computing them afresh. Small helpers keep the board array,
// the men's records, the on-board bits, the file counts and the material sums in step, for making
// and unmaking alike. Each child carries its own Undo, so moves are taken back last made first.
// Legality is left to the caller, who asks left_in_check after the move.
CORVAN_NAMESPACE_BEGIN

namespace {

// Castling rights that stay when a move leaves or reaches each square.
struct RightsMask {
  // ANDed into the position flags for both ends of a move. All ones leaves the flags alone; 0x04
  // drops both white rights, a corner such as 0x07 just one.
  std::uint32_t keep[128];
  constexpr RightsMask() : keep() {
    for (auto& k : keep) k = ~0u;
    keep[0x04] = ~(CastleWhiteShort | CastleWhiteLong);
    keep[0x00] = ~CastleWhiteLong;
    keep[0x07] = ~CastleWhiteShort;
    keep[0x74] = ~(CastleBlackShort | CastleBlackLong);
    keep[0x70] = ~CastleBlackLong;
    keep[0x77] = ~CastleBlackShort;
  }
};
constexpr RightsMask kRights;

void remove_man(Position& p, int man) {
  Man& m = p.men[man];
  const int s = side_index(m.side);
  const int kind = kind_of_type(m.type);
  p.board[m.square] = EmptyMan;
  p.on_board[s] &= static_cast<std::uint16_t>(~(1u << (man - (s == 0 ? 0 : MenPerSide))));
  --p.type_count[m.type];
  if (kind == KindPawn) --p.pawns_on_file[s][file_of(m.square)];
  else if (kind != KindKing) p.piece_material[s] -= kind_value(kind);
  // Adding 8 sets the off-board bit of a 0x88 square: 0x34 becomes 0x3c, and on_board then fails
  // for a taken man. The real square is needed above, so this comes last.
  m.square += 8;
}

void restore_man(Position& p, int man, int square) {
  Man& m = p.men[man];
  const int s = side_index(m.side);
  const int kind = kind_of_type(m.type);
  m.square = square;
  p.board[square] = static_cast<std::uint8_t>(man);
  p.on_board[s] |= static_cast<std::uint16_t>(1u << (man - (s == 0 ? 0 : MenPerSide)));
  ++p.type_count[m.type];
  if (kind == KindPawn) ++p.pawns_on_file[s][file_of(square)];
  else if (kind != KindKing) p.piece_material[s] += kind_value(kind);
}

// Overwrites the target cell without looking at it, so a captured man has to be removed first.
void relocate(Position& p, int man, int to) {
  Man& m = p.men[man];
  if (kind_of_type(m.type) == KindPawn) {
    const int s = side_index(m.side);
    --p.pawns_on_file[s][file_of(m.square)];
    ++p.pawns_on_file[s][file_of(to)];
  }
  p.board[m.square] = EmptyMan;
  p.board[to] = static_cast<std::uint8_t>(man);
  m.square = to;
}

// The man keeps its record number, so a promoted pawn stays at its old place in the list. Serves
// promotion and its taking back.
void change_type(Position& p, int man, int type) {
  Man& m = p.men[man];
  const int s = side_index(m.side);
  const int old_kind = kind_of_type(m.type), new_kind = kind_of_type(type);
  --p.type_count[m.type];
  ++p.type_count[type];
  if (old_kind == KindPawn) --p.pawns_on_file[s][file_of(m.square)];
  else if (old_kind != KindKing) p.piece_material[s] -= kind_value(old_kind);
  if (new_kind == KindPawn) ++p.pawns_on_file[s][file_of(m.square)];
  else if (new_kind != KindKing) p.piece_material[s] += kind_value(new_kind);
  m.type = type;
}

// Sets what real and null moves share. The caller still has to fill halfmove, shuffle, eval,
// last_move and moved_value, and child must not be the same object as parent.
void start_child(const Node& parent, Node& child) {
  child.candidate_count = 0;
  child.tried_count = 0;
  child.generated_count = 0;
  child.gen_step = 0;
  child.gen_captures = false;
  // Position flags carry over; a child is terminal only by its own move.
  child.pflags = parent.pflags & ~Terminal;
  child.sflags = 0;
  child.side = -parent.side;
  child.mated = parent.mated + 1;
  child.captured = EmptyMan;
  child.threatened = EmptyMan;
  child.threat = NoMove;
  child.first_try = NoMove;
  // This is the last move made by the side now to move in the child.
  child.prev_move = parent.last_move;
  child.threat_class = 0;
  child.legal = 0;
  child.killers[0] = child.killers[1] = NoMove;
  child.terminal_score = 0;
  child.file_terms[0] = parent.file_terms[0];
  child.file_terms[1] = parent.file_terms[1];
  child.lower_bound = -ScoreInfinite;
  child.undo = Undo{};
  child.ply = parent.ply + 1;
  child.parent = const_cast<Node*>(&parent);
  child.ep = NoSquare;
  child.key = parent.key ^ 0x80000000u;
  child.check = parent.check;
  child.line[0] = NoMove;
}

}  // namespace

bool cannot_mate(const Position& p, int side) {
  const int s = side_index(side);
  if (p.type_count[type_of(KindPawn, side)] || p.type_count[type_of(KindRook, side)] ||
      p.type_count[type_of(KindQueen, side)])
    return false;
  const int bishops = p.type_count[type_of(KindBishop, side)];
  const int knights = p.type_count[type_of(KindKnight, side)];
  (void)s;
  // Two knights alone pass the first test. Bishop and knight fail both, as 1 + 1 exceeds 1, and so
  // do two bishops.
  return (bishops == 0 && knights <= 2) || bishops + knights <= 1;
}

// Gathers the change of score in `gain`, seen from the mover, while the board changes: victim off
// first, then the man, then a castling rook. File terms, material and mating tests follow because
// they read the finished board.
void make_move(Engine& e, const Node& parent, Move m, Node& child, int promotion_kind) {
  ++e.node_count;
  Position& p = e.pos;
  start_child(parent, child);
  child.last_move = m;
  const int side = parent.side;
  const int from = move_from(m), to = move_to(m);
  const int man = p.board[from];
  const int old_type = p.men[man].type;
  const int old_kind = kind_of_type(old_type);
  const int material_before = total_material(p);
  Undo& u = child.undo;
  u.man = man;
  u.from = from;
  u.to = to;
  u.old_type = old_type;

  int gain = 0;
  bool files_change = old_kind == KindPawn || old_kind == KindRook;
  const bool en_passant = old_kind == KindPawn && file_of(from) != file_of(to) && p.board[to] == EmptyMan;
  // An en-passant victim stands one rank behind the target: a white pawn going from 0x44 to 0x55
  // takes the man on 0x45.
  const int captured_square = en_passant ? to - (side > 0 ? 16 : -16) : to;
  const int captured = p.board[captured_square];
  if (captured != EmptyMan) {
    const int ctype = p.men[captured].type;
    const int ckind = kind_of_type(ctype);
    gain += current_type_value(e, ctype) + square_value(e, ctype, captured_square);
    child.key ^= e.keys[ctype][captured_square].key;
    child.check ^= e.keys[ctype][captured_square].check;
    if (ckind == KindPawn || ckind == KindRook) files_change = true;
    remove_man(p, captured);
    u.captured = captured;
    u.captured_square = captured_square;
    child.captured = captured;
    // Moves are pseudo-legal, so a king can be taken. The draw rules below leave this score alone.
    if (ckind == KindKing) {
      child.pflags |= Terminal;
      child.terminal_score = KingCaptured;
    }
  }

  // The man itself, promoted when it reaches its last rank.
  int new_type = old_type;
  if (old_kind == KindPawn && (rank_of(to) == 7 || rank_of(to) == 0))
    new_type = type_of(promotion_kind, side);
  gain -= current_type_value(e, old_type) + square_value(e, old_type, from);
  child.key ^= e.keys[old_type][from].key;
  child.check ^= e.keys[old_type][from].check;
  relocate(p, man, to);
  if (new_type != old_type) {
    change_type(p, man, new_type);
    child.sflags |= SfFullUpdate;
  }
  child.key ^= e.keys[new_type][to].key;
  child.check ^= e.keys[new_type][to].check;
  gain += current_type_value(e, new_type) + square_value(e, new_type, to);
  child.moved_value = current_type_value(e, new_type);

  // Castling moves the rook too.
  if (old_kind == KindKing && (to - from == 2 || from - to == 2)) {
    // King 0x04 to 0x06 brings the rook from 0x07 to 0x05; king to 0x02 brings it from 0x00 to
    // 0x03.
    const int rook_from = to > from ? from + 3 : from - 4;
    const int rook_to = to > from ? from + 1 : from - 1;
    const int rook = p.board[rook_from];
    if (rook != EmptyMan) {
      const int rtype = p.men[rook].type;
      gain += square_value(e, rtype, rook_to) - square_value(e, rtype, rook_from);
      child.key ^= e.keys[rtype][rook_from].key ^ e.keys[rtype][rook_to].key;
      child.check ^= e.keys[rtype][rook_from].check ^ e.keys[rtype][rook_to].check;
      relocate(p, rook, rook_to);
      u.rook = rook;
      u.rook_from = rook_from;
      u.rook_to = rook_to;
      files_change = true;
      child.pflags |= side > 0 ? WhiteCastled : BlackCastled;
      gain += e.castle_bonus;
      child.sflags |= SfFullUpdate;
    }
  }
  if (old_kind == KindPawn && (to - from == 32 || from - to == 32)) {
    // The midpoint is the square passed over: 0x14 to 0x34 gives 0x24.
    child.ep = (from + to) / 2;
    child.sflags |= SfEpValid;
  }
  // The target's mask matters too: taking a rook on its corner ends the other side's right there.
  child.pflags &= kRights.keep[from] & kRights.keep[to];

  // Pawn values move by 100 when the last piece leaves the board or a
  // promotion brings one back.
  const int material_after = total_material(p);
  // Pawns are counted after the move. Five against four adds one bonus when the last piece goes
  // and subtracts one when a piece returns.
  if ((material_after == 0) != (material_before == 0)) {
    const int own = p.type_count[type_of(KindPawn, side)];
    const int theirs = p.type_count[type_of(KindPawn, -side)];
    gain += (material_after == 0 ? PawnEndingPawnBonus : -PawnEndingPawnBonus) * (own - theirs);
    child.sflags |= SfPawnEnding;
  }
  // Otherwise the terms copied from the parent still hold. Own term 10 to 15 and the other's 8 to
  // 5 add 5 + 3 = 8.
  if (files_change) {
    const int own_before = parent.file_terms[side_index(side)];
    const int theirs_before = parent.file_terms[side_index(-side)];
    child.file_terms[0] = file_terms(e, 1);
    child.file_terms[1] = file_terms(e, -1);
    gain += (child.file_terms[side_index(side)] - own_before) -
            (child.file_terms[side_index(-side)] - theirs_before);
  }

  // Counters and draw rules.
  const bool irreversible = captured != EmptyMan || old_kind == KindPawn;
  child.halfmove = irreversible ? 0 : parent.halfmove + 1;
  // parent.prev_move is the mover's own previous move, so this catches a man going straight back,
  // such as 0x06 to 0x25 and then 0x25 to 0x06.
  const bool undoes = !irreversible && u.rook == EmptyMan && parent.prev_move != NoMove &&
                      from == move_to(parent.prev_move) && to == move_from(parent.prev_move);
  child.shuffle = undoes ? parent.shuffle + 1 : 0;
  if ((child.pflags & Terminal) == 0 &&
      ((child.halfmove >= FiftyMoveLimit) ||
       (child.shuffle >= DrawBoundShuffleLimit && child.halfmove > 2))) {
    child.pflags |= Terminal;
    child.terminal_score = 0;
  }
  // These flags are only added here: a side that cannot mate has no pawn left to promote, so later
  // captures cannot overturn the verdict.
  if (captured != EmptyMan) {
    if (cannot_mate(p, 1)) child.pflags |= WhiteCannotWin;
    if (cannot_mate(p, -1)) child.pflags |= BlackCannotWin;
  }

  // The child sees the score from the other side: parent 30 and gain 100 give tempo - 130.
  int eval = e.tempo - (parent.eval + gain);
  // The first capture or pawn move on a path ends the pull, and clearing the flag keeps it from
  // being settled twice. Either sign shifts the score by e.pull toward the root side.
  if ((parent.pflags & PullActive) && irreversible) {
    child.pflags &= ~PullActive;
    eval -= parent.side == e.root_side ? e.pull : -e.pull;
  }
  child.eval = eval;
}

void unmake_move(Engine& e, const Node& child) {
  Position& p = e.pos;
  const Undo& u = child.undo;
  if (u.man == EmptyMan) return;
  if (u.rook != EmptyMan) relocate(p, u.rook, u.rook_from);
  if (p.men[u.man].type != u.old_type) change_type(p, u.man, u.old_type);
  relocate(p, u.man, u.from);
  // Comes last, because relocating the mover empties its target square, which in an ordinary
  // capture is the victim's.
  if (u.captured != EmptyMan) restore_man(p, u.captured, u.captured_square);
}

void make_null_move(Engine& e, const Node& parent, Node& child) {
  start_child(parent, child);
  child.last_move = NoMove;
  child.halfmove = parent.halfmove + 1;
  child.shuffle = 0;
  child.moved_value = 0;
  child.eval = e.tempo - parent.eval;
}

// Ask while the move is still on the board; child.side is already the opponent.
bool left_in_check(const Engine& e, const Node& child) {
  return in_check(e.pos, -child.side);
}

CORVAN_NAMESPACE_END
