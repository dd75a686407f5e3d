// Piece types, keys, the position-text parser and the board set-up.
#include "corvan/engine/board.h"

#include <cstring>

CORVAN_NAMESPACE_BEGIN

const PieceType kTypes[TypeCount] = {
    {0, KindKing, 12, 'k', -1, 1},   {1, KindQueen, 11, 'q', -1, 2}, {2, KindRook, 10, 'r', -1, 4},
    {3, KindBishop, 9, 'b', -1, 8},  {4, KindKnight, 9, 'n', -1, 16}, {5, KindPawn, 7, 'p', -1, 64},
    {6, EmptyType, 6, 'E', 0, 0},    {7, KindPawn, 7, 'P', 1, 32},    {8, KindKnight, 9, 'N', 1, 16},
    {9, KindBishop, 9, 'B', 1, 8},   {10, KindRook, 10, 'R', 1, 4},   {11, KindQueen, 11, 'Q', 1, 2},
    {12, KindKing, 12, 'K', 1, 1},
};

namespace {

// Man records of a side in their preassigned kinds.
constexpr int kRecordKind[MenPerSide] = {KindKing,   KindQueen,  KindRook,   KindRook,
                                         KindBishop, KindBishop, KindKnight, KindKnight,
                                         KindPawn,   KindPawn,   KindPawn,   KindPawn,
                                         KindPawn,   KindPawn,   KindPawn,   KindPawn};

int type_for_letter(char c) {
  // The side test keeps the empty type's letter 'E' from being read as a piece.
  for (const PieceType& t : kTypes)
    if (t.side != 0 && t.letter == c) return t.index;
  return -1;
}

// Only a space separates fields. A tab stays in the board field, where set_up_board skips it as
// white space.
bool is_blank(char c) { return c == ' '; }
bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

int next_random(std::uint32_t& seed) {
  // The multiplication wraps modulo 2^32. From seed 0 the first result is 0 and the second 346,
  // bits 16 to 30 of 22695478.
  seed = seed * 22695477u + 1u;
  return static_cast<int>((seed >> 16) & 0x7fff);
}

std::uint32_t draw_keys(KeyTable& keys) {
  // The fixed seed and the loop order make the keys the same on every run; off-board squares draw
  // nothing. Reordering the loops would change the keys.
  std::uint32_t seed = 0;
  std::memset(keys, 0, sizeof keys);
  for (int type = 0; type < TypeCount; ++type)
    for (int square = 0; square < 120; ++square) {
      if (!on_board(square)) continue;
      // Three statements fix the order of the draws. Each draw has 15 bits, so bit 31 of a key
      // stays 0, which leaves it free for the side to move in board_key.
      std::uint32_t x1 = static_cast<std::uint32_t>(next_random(seed));
      std::uint32_t x2 = static_cast<std::uint32_t>(next_random(seed));
      std::uint32_t x3 = static_cast<std::uint32_t>(next_random(seed));
      keys[type][square].key = (x1 << 16) + x2;
      keys[type][square].check = static_cast<std::uint16_t>(x3);
    }
  return seed;
}

int kind_value(int kind) {
  switch (kind) {
    case KindKing: return ValueKing;
    case KindQueen: return ValueQueen;
    case KindRook: return ValueRook;
    case KindBishop: return kVersion.bishop_value;
    case KindKnight: return kVersion.knight_value;
    case KindPawn: return ValuePawn;
    default: return 0;
  }
}

// Copies the text and reads side, castling and en passant; the board field
// is cut off for the set-up.
int parse_position_text(const char* text, ParsedText& out) {
  // The defaults come first because the text may end after the side or after castling: a board
  // followed by just "w" keeps all castling rights and no en passant square. A refused text leaves
  // out partly filled.
  out.side = 1;
  out.castling = CastleAll;
  out.ep_square = NoSquare;
  out.start = text == nullptr;
  out.board_field[0] = '\0';
  if (text == nullptr) text = StartText;
  std::size_t length = 0;
  while (length <= static_cast<std::size_t>(PositionTextMax) && text[length] != '\0') ++length;
  // The scan looks at most one character past the limit, enough to recognise a text that is too
  // long. This limit also bounds the board field copied below.
  if (length > static_cast<std::size_t>(PositionTextMax)) return -1;
  char buffer[PositionTextMax + 1];
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';

  const char* c = buffer;
  std::size_t field = 0;
  while (*c != '\0' && !is_blank(*c)) out.board_field[field++] = *c++;
  out.board_field[field] = '\0';

  while (is_blank(*c)) ++c;
  if (*c == 'W' || *c == 'w') out.side = 1;
  else if (*c == 'B' || *c == 'b') out.side = -1;
  else return -1;
  ++c;
  if (*c == '\0') return 0;
  if (!is_blank(*c)) return -1;
  while (is_blank(*c)) ++c;
  if (*c == '\0') return 0;

  // A castling field that is present replaces the default of all rights, so "Kq" gives White short
  // and Black long only.
  out.castling = 0;
  if (std::strncmp(c, "nil", 3) == 0) {
    c += 3;
  } else if (*c == '-') {
    ++c;
  } else {
    for (; *c != '\0' && !is_blank(*c); ++c) {
      switch (*c) {
        case 'K': out.castling |= CastleWhiteShort; break;
        case 'Q': out.castling |= CastleWhiteLong; break;
        case 'k': out.castling |= CastleBlackShort; break;
        case 'q': out.castling |= CastleBlackLong; break;
        default: return -1;
      }
    }
  }
  if (*c == '\0') return 0;
  if (!is_blank(*c)) return -1;
  while (is_blank(*c)) ++c;
  if (*c == '\0') return 0;

  if (std::strncmp(c, "nil", 3) == 0) {
    c += 3;
  } else if (*c == '-') {
    ++c;
  } else {
    if (c[1] == '\0') return -1;
    // e3 gives 2 * 16 + 4 = 36, with the rank in the high and the file in the low four bits. The
    // character tests catch what the mask misses: E3 would give 4, which looks like e1.
    int square = (c[1] - '1') * 16 + (c[0] - 'a');
    if ((square & 0x88) != 0 || c[0] < 'a' || c[1] < '1') return -1;
    out.ep_square = square;
    c += 2;
  }
  // Only blanks may follow the last field.
  while (is_blank(*c)) ++c;
  // Move counters after the en passant field make the text invalid.
  return *c == '\0' ? 0 : -1;
}

// Each letter claims a free man record; the lists, counts and material follow once all men stand.
// key and check cover the men only, without the side to move. On -1 the position is left partly
// built.
int set_up_board(Position& p, const KeyTable& keys, const char* field, std::uint32_t& key,
                 std::uint16_t& check) {
  std::memset(p.board, EmptyMan, sizeof p.board);
  for (int i = 0; i < 32; ++i) {
    p.men[i].square = 0x08;  // off the board: free
    p.men[i].type = type_of(kRecordKind[i % MenPerSide], i < MenPerSide ? 1 : -1);
    p.men[i].side = i < MenPerSide ? 1 : -1;
  }
  // An empty square leads through board to this record, so its type and side can be read without a
  // separate test.
  p.men[EmptyMan] = Man{0x08, EmptyType, 0};
  p.on_board[0] = p.on_board[1] = 0;
  std::memset(p.type_count, 0, sizeof p.type_count);
  std::memset(p.pawns_on_file, 0, sizeof p.pawns_on_file);
  p.piece_material[0] = p.piece_material[1] = 0;
  key = 0;
  check = 0;

  // 0x70 is a8. Each rank runs up to file index 8 and then drops by 24, as from 0x78 to 0x60;
  // after h1 the index is 8.
  int index = 0x70;
  for (const char* c = field; *c != '\0'; ++c) {
    if (is_white_space(*c)) continue;
    // This must come before the rank test, because 8 also has 8 in its low four bits and would
    // step on to -16.
    if (index == 8) return -1;  // more than 64 squares
    if ((index & 0x0f) == 8) {
      // The end of a rank: a '/' or the next rank at once.
      index -= 24;
      if (*c == '/') continue;
    }
    if (*c == '/') return -1;  // in the middle of a rank
    if (*c >= '1' && *c <= '8') {
      int run = *c - '0';
      if ((index & 7) + run > 8) return -1;
      index += run;
      continue;
    }
    int type = type_for_letter(*c);
    if (type < 0) return -1;
    const int side = kTypes[type].side;
    const int first = side > 0 ? 0 : MenPerSide;
    int man = -1;
    // First a free record of the same type, then a pawn record for a promoted man: a second white
    // queen takes one of records 8 to 15. With no record left the set-up fails.
    for (int r = first; r < first + MenPerSide && man < 0; ++r)
      if (!on_board(p.men[r].square) && p.men[r].type == type) man = r;
    for (int r = first + 8; r < first + MenPerSide && man < 0; ++r)
      if (!on_board(p.men[r].square) && kind_of_type(p.men[r].type) == KindPawn) man = r;
    if (man < 0) return -1;
    p.men[man].type = type;
    p.men[man].square = index;
    p.board[index] = static_cast<std::uint8_t>(man);
    key ^= keys[type][index].key;
    check ^= keys[type][index].check;
    ++index;
  }
  if (index != 8) return -1;  // fewer than 64 squares

  // Kings in their own records, lists, counts and material.
  for (int s = 0; s < 2; ++s) {
    const int first = s == 0 ? 0 : MenPerSide;
    int kings = 0;
    int king = -1;
    for (int r = first; r < first + MenPerSide; ++r)
      if (on_board(p.men[r].square) && kind_of_type(p.men[r].type) == KindKing) {
        ++kings;
        king = r;
      }
    // The placing loop accepts a second king into a pawn record, so it is refused only here.
    if (kings != 1) return -1;
    if (king != first) {
      // A king standing in a promoted pawn's record: swap it into record 0.
      Man moved = p.men[king];
      p.men[king] = p.men[first];
      p.men[first] = moved;
      if (on_board(p.men[king].square)) p.board[p.men[king].square] = static_cast<std::uint8_t>(king);
      p.board[p.men[first].square] = static_cast<std::uint8_t>(first);
    }
    for (int r = first; r < first + MenPerSide; ++r) {
      const Man& m = p.men[r];
      if (!on_board(m.square)) continue;
      const int kind = kind_of_type(m.type);
      if (kind == KindPawn && (rank_of(m.square) == 0 || rank_of(m.square) == 7)) return -1;
      p.on_board[s] |= static_cast<std::uint16_t>(1u << (r - first));
      ++p.type_count[m.type];
      if (kind == KindPawn) ++p.pawns_on_file[s][file_of(m.square)];
      else if (kind != KindKing) p.piece_material[s] += kind_value(kind);
    }
  }
  return 0;
}

// side is the attacking side. attack_bits gives the piece bits that could hit over that distance
// on an empty board; for a slider the line between is then walked, and a man on the way blocks it.
bool square_attacked(const Position& p, int square, int side) {
  const int s = side_index(side);
  const int first = s == 0 ? 0 : MenPerSide;
  for (unsigned mask = p.on_board[s]; mask != 0; mask &= mask - 1) {
    const int man = first + __builtin_ctz(mask);
    const Man& m = p.men[man];
    if (m.square == square) continue;
    if ((attack_bits(m.square, square) & kTypes[m.type].bit) == 0) continue;
    const int kind = kind_of_type(m.type);
    if (!is_slider(kind)) return true;
    const int step = line_step(m.square, square);
    int at = m.square + step;
    while (at != square && p.board[at] == EmptyMan) at += step;
    if (at == square) return true;
  }
  return false;
}

void board_key(const Position& p, const KeyTable& keys, int side, std::uint32_t& key,
               std::uint16_t& check) {
  key = 0;
  check = 0;
  for (int man = 0; man < 32; ++man) {
    const Man& m = p.men[man];
    if (!on_board(m.square)) continue;
    key ^= keys[m.type][m.square].key;
    check ^= keys[m.type][m.square].check;
  }
  // Keys from draw_keys never touch bit 31, so it alone tells Black to move from White to move.
  if (side < 0) key ^= 0x80000000u;
}

// Recounts from the men records and compares with the stored figures. reason is optional; it
// receives a fixed text for the first mismatch and is left as it was on success.
bool board_is_consistent(const Position& p, const char** reason) {
  auto fail = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  int counts[TypeCount] = {};
  int files[2][8] = {};
  int material[2] = {};
  for (int s = 0; s < 2; ++s) {
    const int first = s == 0 ? 0 : MenPerSide;
    for (int r = first; r < first + MenPerSide; ++r) {
      const Man& m = p.men[r];
      const bool listed = (p.on_board[s] >> (r - first)) & 1u;
      if (listed != on_board(m.square)) return fail("men list differs from the men's squares");
      if (!listed) continue;
      if (p.board[m.square] != r) return fail("board and man disagree");
      if (kTypes[m.type].side != (s == 0 ? 1 : -1)) return fail("man of the wrong colour");
      ++counts[m.type];
      const int kind = kind_of_type(m.type);
      if (kind == KindPawn) ++files[s][file_of(m.square)];
      else if (kind != KindKing) material[s] += kind_value(kind);
    }
  }
  // The reverse check finds stale entries that the loop over the men cannot see, including those
  // in the off-board half of the array.
  for (int sq = 0; sq < 128; ++sq) {
    const int man = p.board[sq];
    if (!on_board(sq)) {
      if (man != EmptyMan) return fail("a man off the board");
      continue;
    }
    if (man != EmptyMan && p.men[man].square != sq) return fail("board points to a man elsewhere");
  }
  if (std::memcmp(counts, p.type_count, sizeof counts) != 0) return fail("type counts differ");
  if (std::memcmp(files, p.pawns_on_file, sizeof files) != 0) return fail("pawn file counts differ");
  if (material[0] != p.piece_material[0] || material[1] != p.piece_material[1])
    return fail("material differs");
  // Records 0 and 16 are the kings' fixed places.
  if (!on_board(p.men[0].square) || !on_board(p.men[16].square)) return fail("a king is missing");
  return true;
}

CORVAN_NAMESPACE_END
