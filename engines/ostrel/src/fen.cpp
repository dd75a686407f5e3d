// FEN reading and move text.
#include "fen.h"

#include <cstdio>
#include <cstring>

// Reads position text in one left-to-right pass, then has the position helpers check and complete
// the board. A refusal can leave the position half filled, so it may be used only after a true
// answer. In the other direction a move word is written as coordinates.
OSTREL_NAMESPACE_BEGIN

namespace {

// A null or zero-size buffer drops the reason; snprintf cuts a long one to fit.
bool fail(char* error, std::size_t size, const char* why) {
  if (error && size) std::snprintf(error, size, "%s", why);
  return false;
}

int piece_of_letter(char c) {
  // Bit 0x20 folds ASCII capitals onto small letters, so 'N' (0x4E) and 'n' (0x6E) both give
  // Knight.
  switch (c | 0x20) {
    case 'p': return Pawn;
    case 'n': return Knight;
    case 'b': return Bishop;
    case 'r': return Rook;
    case 'q': return Queen;
    case 'k': return King;
    default: return NoPiece;
  }
}

}  // namespace

// Board ranks 8 to 1, then side, castling, en passant.
bool ostrel_parse_fen(const char* fen, OstrelPosition& p, char* error, std::size_t error_size) {
  if (!fen) return fail(error, error_size, "no position text");
  p = OstrelPosition{};
  for (auto& s : p.board) s = kEmpty;
  const char* c = fen;
  while (*c == ' ') ++c;
  int rank = 7, file = 0;
  for (; *c && *c != ' '; ++c) {
    if (*c == '/') {
      // Refusing a slash on the last rank keeps rank from falling below 0.
      if (file != 8 || rank == 0) return fail(error, error_size, "bad board rank");
      --rank;
      file = 0;
    } else if (*c >= '1' && *c <= '8') {
      file += *c - '0';
      // After seven pieces file is 7, so a following '2' makes 9 and is refused.
      if (file > 8) return fail(error, error_size, "bad board rank");
    } else {
      const int piece = piece_of_letter(*c);
      if (piece == NoPiece || file > 7) return fail(error, error_size, "bad board letter");
      const bool white = *c >= 'A' && *c <= 'Z';
      p.board[square_of(file++, rank)] = {static_cast<std::uint8_t>(piece),
                                          static_cast<std::uint8_t>(white ? White : Black)};
    }
  }
  if (rank != 0 || file != 8) return fail(error, error_size, "board incomplete");
  while (*c == ' ') ++c;
  if (*c == 'w') p.side = White;
  else if (*c == 'b') p.side = Black;
  else return fail(error, error_size, "bad side to move");
  ++c;
  while (*c == ' ') ++c;
  std::uint8_t rights = 0;
  for (; *c && *c != ' '; ++c) {
    switch (*c) {
      case 'K': rights |= WhiteShort; break;
      case 'Q': rights |= WhiteLong; break;
      case 'k': rights |= BlackShort; break;
      case 'q': rights |= BlackLong; break;
      case '-': break;
      default: return fail(error, error_size, "bad castling rights");
    }
  }
  p.castling = ostrel_castling_at_home(p, rights);
  while (*c == ' ') ++c;
  int ep_file = -1;
  if (*c >= 'a' && *c <= 'h') {
    ep_file = *c - 'a';
    ++c;
    // The rank digit is only range-checked; the file alone is passed on. Text ending after the
    // letter fails here too, as the terminator is below '1'.
    if (*c < '1' || *c > '8') return fail(error, error_size, "bad en-passant square");
    ++c;
  } else if (*c == '-') {
    ++c;
  }
  if (!ostrel_finish_position(p)) return fail(error, error_size, "each side needs exactly one king");
  if (const char* why = ostrel_board_fault(p)) return fail(error, error_size, why);
  ostrel_set_en_passant(p, ep_file);
  // Computed last, from the finished position with its en-passant square.
  p.key = ostrel_key_of(p);
  return true;
}

// Squares and promotion letter.
void ostrel_move_text(OstrelMove m, char* out) {
  const int from = move_from(m) & 63, to = move_to(m) & 63;
  out[0] = static_cast<char>('a' + file_of(from));
  out[1] = static_cast<char>('1' + rank_of(from));
  out[2] = static_cast<char>('a' + file_of(to));
  out[3] = static_cast<char>('1' + rank_of(to));
  int n = 4;
  // The remainder keeps the index within the seven letters; Queen is 5 and gives 'q'.
  if (move_flags(m) & FlagPromotion) out[n++] = " pnbrqk"[move_promotion(m) % 7];
  out[n] = 0;
}

OSTREL_NAMESPACE_END
