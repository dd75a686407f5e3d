// Attack tests, keys and set-up checks of the Ostrel position.
#include "ostrel/engine/board.h"

OSTREL_NAMESPACE_BEGIN

namespace {

// Directions in which a pawn of `by` lies one step away from the square it
// attacks, seen from that square: a White pawn attacks upwards, so it stands
// south-east or south-west of its target.
constexpr bool pawn_attack_direction(int direction, int by) {
  return by == White ? (direction == 6 || direction == 7) : (direction == 4 || direction == 5);
}

}  // namespace

// Attack test along every line and knight jump from the square.
bool ostrel_attacked(const OstrelPosition& p, int sq, int by) {
  const Geometry& g = kGeometry;
  for (int d = 0; d < 8; ++d) {
    const int n = g.ray_length[sq][d];
    for (int i = 0; i < n; ++i) {
      const OstrelSquare s = p.board[g.ray[sq][d][i]];
      if (s.piece == NoPiece) continue;
      if (s.side != by) break;
      if (i == 0 && s.piece == King) return true;
      if (is_diagonal(d)) {
        if (s.piece == Bishop || s.piece == Queen) return true;
        if (i == 0 && s.piece == Pawn && pawn_attack_direction(d, by)) return true;
      } else if (s.piece == Rook || s.piece == Queen) {
        return true;
      }
      break;
    }
  }
  for (int i = 0; i < g.knight_count[sq]; ++i) {
    const OstrelSquare s = p.board[g.knight[sq][i]];
    if (s.piece == Knight && s.side == by) return true;
  }
  return false;
}

// Looks from the king outwards through `through` for the first man on that line.
bool ostrel_discovered(const OstrelPosition& p, int king_sq, int through, int by) {
  const int d = kGeometry.direction[king_sq][through];
  if (d < 0) return false;
  const int n = kGeometry.ray_length[king_sq][d];
  for (int i = 0; i < n; ++i) {
    const OstrelSquare s = p.board[kGeometry.ray[king_sq][d][i]];
    if (s.piece == NoPiece) continue;
    if (s.side != by) return false;
    return s.piece == Queen || s.piece == (is_diagonal(d) ? Bishop : Rook);
  }
  return false;
}

// Does the man on `from` attack `target`?  Sliders need a clear path.
bool ostrel_piece_attacks(const OstrelPosition& p, int from, int target) {
  const OstrelSquare s = p.board[from];
  switch (s.piece) {
    case Knight:
      return kGeometry.knight_jump[from][target];
    case Pawn: {
      const int df = file_of(target) - file_of(from);
      const int dr = rank_of(target) - rank_of(from);
      return (df == 1 || df == -1) && dr == (s.side == White ? 1 : -1);
    }
    case King: {
      const int df = file_of(target) - file_of(from);
      const int dr = rank_of(target) - rank_of(from);
      return from != target && df >= -1 && df <= 1 && dr >= -1 && dr <= 1;
    }
    case Bishop:
    case Rook:
    case Queen: {
      const int d = kGeometry.direction[from][target];
      if (d < 0) return false;
      if (s.piece == Bishop && !is_diagonal(d)) return false;
      if (s.piece == Rook && is_diagonal(d)) return false;
      for (int i = 0;; ++i) {
        const int sq = kGeometry.ray[from][d][i];
        if (sq == target) return true;
        if (p.board[sq].piece != NoPiece) return false;
      }
    }
    default:
      return false;
  }
}

// Full key from the board; material and piece counts on the way.
std::uint64_t ostrel_key_of(OstrelPosition& p) {
  std::uint64_t key = 0;
  int material[2] = {0, 0};
  int pieces[2] = {0, 0};
  for (int sq = 0; sq < 64; ++sq) {
    const OstrelSquare s = p.board[sq];
    key ^= square_key(s, sq);
    if (s.piece == NoPiece) continue;
    material[s.side] += kValue[s.piece];
    if (s.piece != Pawn) ++pieces[s.side];
  }
  key ^= kKeys.side[p.side];
  key ^= kKeys.castling[p.castling & 15];
  key ^= kKeys.en_passant[p.ep & 63];
  p.pieces[Black] = static_cast<std::uint8_t>(pieces[Black]);
  p.pieces[White] = static_cast<std::uint8_t>(pieces[White]);
  p.balance = material[p.side] - material[p.side ^ 1];
  return key;
}

// King squares, counts, balance, key and in-check flag from the board.
bool ostrel_finish_position(OstrelPosition& p) {
  int kings[2] = {0, 0};
  for (int sq = 0; sq < 64; ++sq) {
    const OstrelSquare s = p.board[sq];
    if (s.piece != King) continue;
    ++kings[s.side];
    p.king[s.side] = static_cast<std::uint8_t>(sq);
  }
  if (kings[Black] != 1 || kings[White] != 1) return false;
  p.key = ostrel_key_of(p);
  p.in_check = ostrel_in_check(p) ? 1 : 0;
  return true;
}

// En passant only with the double-stepped pawn present, the passed square
// empty and a capturing pawn beside it.
void ostrel_set_en_passant(OstrelPosition& p, int file) {
  p.ep = 0;
  if (file < 0 || file > 7) return;
  const int mover = p.side, opponent = p.side ^ 1;
  const int pawn_rank = mover == White ? 4 : 3;
  const int target_rank = mover == White ? 5 : 2;
  const OstrelSquare moved = p.board[square_of(file, pawn_rank)];
  if (moved.piece != Pawn || moved.side != opponent) return;
  if (p.board[square_of(file, target_rank)].piece != NoPiece) return;
  for (int f = file - 1; f <= file + 1; f += 2) {
    if (f < 0 || f > 7) continue;
    const OstrelSquare s = p.board[square_of(f, pawn_rank)];
    if (s.piece == Pawn && s.side == mover) {
      p.ep = static_cast<std::uint8_t>(square_of(file, target_rank));
      return;
    }
  }
}

// A right survives only with its king and rook at home.
std::uint8_t ostrel_castling_at_home(const OstrelPosition& p, std::uint8_t rights) {
  auto holds = [&p](int sq, int piece, int side) {
    return p.board[sq].piece == piece && p.board[sq].side == side;
  };
  std::uint8_t kept = 0;
  if (holds(SqE1, King, White)) {
    if ((rights & WhiteShort) && holds(SqH1, Rook, White)) kept |= WhiteShort;
    if ((rights & WhiteLong) && holds(SqA1, Rook, White)) kept |= WhiteLong;
  }
  if (holds(SqE8, King, Black)) {
    if ((rights & BlackShort) && holds(SqH8, Rook, Black)) kept |= BlackShort;
    if ((rights & BlackLong) && holds(SqA8, Rook, Black)) kept |= BlackLong;
  }
  return kept;
}

// The standard initial position.
void ostrel_initial_position(OstrelPosition& p) {
  p = OstrelPosition{};
  constexpr std::uint8_t back[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};
  for (int sq = 0; sq < 64; ++sq) p.board[sq] = kEmpty;
  for (int f = 0; f < 8; ++f) {
    p.board[square_of(f, 0)] = {back[f], White};
    p.board[square_of(f, 1)] = {Pawn, White};
    p.board[square_of(f, 6)] = {Pawn, Black};
    p.board[square_of(f, 7)] = {back[f], Black};
  }
  p.side = White;
  p.castling = WhiteShort | WhiteLong | BlackShort | BlackLong;
  ostrel_finish_position(p);
}

// Recomputes everything incremental and names the first mismatch.
const char* ostrel_position_fault(const OstrelPosition& p, std::uint64_t key_extra) {
  OstrelPosition fresh = p;
  const std::uint64_t key = ostrel_key_of(fresh) ^ key_extra;
  if (key != p.key) return "key";
  if (fresh.balance != p.balance) return "material balance";
  if (fresh.pieces[White] != p.pieces[White] || fresh.pieces[Black] != p.pieces[Black]) return "piece counts";
  for (int side = 0; side < 2; ++side) {
    const OstrelSquare k = p.board[p.king[side]];
    if (k.piece != King || k.side != side) return "king square";
  }
  if ((ostrel_in_check(p) ? 1 : 0) != p.in_check) return "in-check flag";
  if (ostrel_attacked(p, p.king[p.side ^ 1], p.side)) return "side not to move in check";
  return nullptr;
}

// Refuses boards the search cannot work on.
const char* ostrel_board_fault(const OstrelPosition& p) {
  int kings[2] = {0, 0};
  for (int sq = 0; sq < 64; ++sq) {
    const OstrelSquare s = p.board[sq];
    if (s.piece == King) ++kings[s.side];
    if (s.piece == Pawn && (rank_of(sq) == 0 || rank_of(sq) == 7)) return "pawn on the first or last rank";
  }
  if (kings[White] != 1 || kings[Black] != 1) return "each side needs exactly one king";
  if (p.board[p.king[White]].piece != King || p.board[p.king[Black]].piece != King) return "king squares";
  if (ostrel_attacked(p, p.king[p.side ^ 1], p.side)) return "the side not to move is in check";
  return nullptr;
}

OSTREL_NAMESPACE_END
