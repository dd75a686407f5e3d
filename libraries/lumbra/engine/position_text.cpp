// The position-text parser, one character at a time.
#include "lumbra/engine/position_text.h"

namespace lumbra {
namespace {

constexpr int Accepted = 0;
constexpr int Rejected = 1;

bool piece_of(char c, int& kind, int& colour) {
  static const char letters[] = "PNBRQK";
  for (int k = 0; k < 6; ++k) {
    if (c == letters[k]) {
      kind = k + 1;
      colour = White;
      return true;
    }
    if (c == letters[k] + ('a' - 'A')) {
      kind = k + 1;
      colour = Black;
      return true;
    }
  }
  return false;
}

// Squares whose men differ from the initial position, and the four
// corners, are marked moved.
void mark_moved(Position& p) {
  static const int back_rank[8] = {Rook, Knight, Bishop, Queen, King, Bishop, Knight, Rook};
  for (int sq = 0; sq < 64; ++sq) {
    const int r = rank_of(sq);
    int kind = Empty;
    int colour = NoColour;
    if (r == 0 || r == 7) kind = back_rank[file_of(sq)];
    if (r == 1 || r == 6) kind = Pawn;
    if (kind != Empty) colour = r < 2 ? White : Black;
    if (p.kind[sq] != kind || p.colour[sq] != colour) p.moved[sq] = 1;
  }
  for (int corner : {A1, H1, A8, H8}) p.moved[corner] = 1;
}

// Clears the mark of a corner whose castling the text allows, when king and
// rook stand at home.
void allow_castling(Position& p, int colour, int rook) {
  const int king = colour == White ? E1 : E8;
  if (p.kind[king] == King && p.colour[king] == colour && p.kind[rook] == Rook && p.colour[rook] == colour &&
      p.moved[king] == 0)
    p.moved[rook] = 0;
}

// The en-passant square counts only when the pawn that just made a double
// step stands in front of it, its way back is empty and a pawn of the side
// to move stands beside it.
int checked_ep(const Position& p, int sq) {
  const int side = p.side;
  if (rank_of(sq) != (side == White ? 5 : 2)) return 0;
  const int victim = sq - forward(side);
  const int origin = sq + forward(side);
  if (p.colour[sq] != NoColour || p.colour[origin] != NoColour) return 0;
  if (p.kind[victim] != Pawn || p.colour[victim] != opponent(side)) return 0;
  for (int dx : {-1, 1}) {
    const int f = file_of(victim) + dx;
    if (f >= 0 && f <= 7 && p.kind[victim + dx] == Pawn && p.colour[victim + dx] == side) return sq;
  }
  return 0;
}

}  // namespace

int lumbra_parse_fen(Position& p, const PositionKeys& keys, const StaticTables& t, const char* text) {
  lumbra_clear_board(p);
  if (text == nullptr) return Rejected;
  int i = 0;

  // Placement from a8, up to the first blank.
  int sq = 56;
  bool full = false;
  for (; text[i] != ' '; ++i) {
    const char c = text[i];
    if (c == '\0') return Rejected;
    if (full) return Rejected;
    int kind = 0;
    int colour = 0;
    if (c == '/') {
      sq = (sq & ~7) + 8;
    } else if (c >= '1' && c <= '8') {
      const int n = c - '0';
      if (file_of(sq) + n > 8) return Rejected;
      sq += n;
    } else if (piece_of(c, kind, colour)) {
      p.kind[sq] = static_cast<std::int16_t>(kind);
      p.colour[sq] = static_cast<std::uint8_t>(colour);
      ++sq;
    } else {
      return Rejected;
    }
    if (file_of(sq) == 0) {
      sq -= 16;
      if (text[i + 1] == '/') ++i;
      if (sq < 0) full = true;
    }
  }
  // An unfinished first rank stays empty; the board must end on it.
  if (!full && sq >= 8) return Rejected;
  ++i;

  // Side to move, then a blank.
  const char side = text[i];
  if (side == 'w' || side == 'W')
    p.side = White;
  else if (side == 'b' || side == 'B')
    p.side = Black;
  else
    return Rejected;
  if (text[++i] != ' ') return Rejected;
  ++i;

  // Castling letters.
  mark_moved(p);
  p.castled[White] = p.castled[Black] = false;
  for (; text[i] != ' '; ++i) {
    switch (text[i]) {
      case '\0':
        return Rejected;
      case '-':
        p.castled[White] = p.castled[Black] = true;
        break;
      case 'K':
        allow_castling(p, White, H1);
        break;
      case 'Q':
        allow_castling(p, White, A1);
        break;
      case 'k':
        allow_castling(p, Black, H8);
        break;
      case 'q':
        allow_castling(p, Black, A8);
        break;
      default:
        break;
    }
  }
  ++i;

  // En passant: "-" or a square.
  int ep = 0;
  if (text[i] == '-') {
    ep = 0;
  } else if (text[i] >= 'a' && text[i] <= 'h' && text[i + 1] >= '1' && text[i + 1] <= '8') {
    ep = (text[i + 1] - '1') * 8 + (text[i] - 'a');
  } else {
    return Rejected;
  }

  if (p.side == Black) {
    p.game_length = 1;
    p.irreversible = 2;
  } else {
    p.game_length = 0;
    p.irreversible = 1;
  }
  p.ep = 0;
  if (!lumbra_setup_position(p, keys)) return Rejected;
  p.ep = checked_ep(p, ep);
  lumbra_compute_keys(p, keys, p.key_a, p.key_b);
  return lumbra_sanity_check(p, t) ? Rejected : Accepted;
}

}  // namespace lumbra
