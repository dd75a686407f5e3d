// FEN reading and the texts of squares and placements.
#include "interface/fen.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace host {
namespace {

// The leading space fills index 0, so that types 1 to 6 find their letters without an offset.
constexpr const char* PieceLetters = " kqnbrp";  // indexed by host piece type

// Lower case gives a black piece, upper case a white one. The 0 for any other character doubles as
// "no piece", which parse_placement tests as false.
std::uint8_t piece_from_letter(char c) {
  for (int type = 1; type <= 6; ++type) {
    if (c == PieceLetters[type]) return static_cast<std::uint8_t>(host_piece(type, true));
    if (c == std::toupper(PieceLetters[type])) return static_cast<std::uint8_t>(host_piece(type, false));
  }
  return 0;
}

// Codes with bits above the low four, and types outside 1 to 6, answer '?' before the type is used
// as an index, so a damaged board still yields a text.
char piece_letter(int code) {
  const int type = host_piece_type(code);
  if (code == 0 || (code & ~0x0f) != 0 || type < 1 || type > 6) return '?';
  const char c = PieceLetters[type];
  return host_piece_is_black(code) ? c : static_cast<char>(std::toupper(c));
}

// Splits at runs of white space, so leading, trailing or doubled blanks make no empty field. The
// views point into text, whose characters must outlive them.
std::vector<std::string_view> split_fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) fields.push_back(text.substr(start, i - start));
  }
  return fields;
}

// Walks from rank index 7 down to 0, with file counting the squares filled so far in the current
// rank. Digits only advance file and write nothing, so pos.board must come in empty.
bool parse_placement(std::string_view text, FenFields& pos, std::string& error) {
  int rank = 7, file = 0;
  const auto too_many = [&] {
    error = "rank " + std::to_string(rank + 1) + " of the placement holds more than 8 squares";
    return false;
  };
  for (char c : text) {
    if (c == '/') {
      // A rank may end only when it is full: "4p3" counts 4 + 1 + 3 = 8 and passes, "4p2" stops at
      // 7 and is refused.
      if (file != 8) {
        error = "rank " + std::to_string(rank + 1) + " of the placement does not hold 8 squares";
        return false;
      }
      if (--rank < 0) {
        error = "the placement has more than 8 ranks";
        return false;
      }
      file = 0;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
      if (file > 8) return too_many();
    } else if (const std::uint8_t code = piece_from_letter(c)) {
      // Tested before the write, so that a ninth piece never lands on a square outside its rank.
      if (file >= 8) return too_many();
      pos.board[host_square(file++, rank)] = code;
    } else {
      error = std::string("'") + c + "' is no piece letter";
      return false;
    }
  }
  // No slash follows the last rank, so its length is checked here, together with the number of
  // ranks: "8/8" ends with rank at 6 and is refused.
  if (rank != 0 || file != 8) {
    error = "the placement does not describe 8 ranks of 8 squares";
    return false;
  }
  return true;
}

// Letters may come in any order, but each only once: a bit already set in pos.castling counts as a
// repeat, so the field must start at 0.
bool parse_castling(std::string_view text, FenFields& pos, std::string& error) {
  if (text == "-") return true;
  for (char c : text) {
    const std::uint8_t bit = c == 'K'   ? CastleWhiteShort
                             : c == 'Q' ? CastleWhiteLong
                             : c == 'k' ? CastleBlackShort
                             : c == 'q' ? CastleBlackLong
                                        : 0;
    if (bit == 0 || (pos.castling & bit)) {
      error = "castling field '" + std::string(text) + "' is not '-' or a set of KQkq";
      return false;
    }
    pos.castling |= bit;
  }
  return true;
}

bool parse_counter(std::string_view text, const char* what, int minimum, int& out, std::string& error) {
  // Six digits at most keep the value within 999999, so atoi cannot overflow; a sign fails the
  // digit test below.
  bool ok = !text.empty() && text.size() <= 6;
  for (char c : text) ok = ok && std::isdigit(static_cast<unsigned char>(c));
  if (ok) out = std::atoi(std::string(text).c_str());
  if (!ok || out < minimum) {
    error = std::string(what) + " '" + std::string(text) + "' is not a number of at least " +
            std::to_string(minimum);
    return false;
  }
  return true;
}

}  // namespace

// Works on a local FenFields and assigns out only at the end, so a refused FEN leaves out
// unchanged while error says why. With 4 fields the two clocks keep the defaults of FenFields.
bool parse_fen(std::string_view fen, FenFields& out, std::string& error) {
  const std::vector<std::string_view> fields = split_fields(fen);
  if (fields.size() != 4 && fields.size() != 6) {
    error = "a FEN has 4 or 6 fields (placement, side, castling, en passant, clocks), not " +
            std::to_string(fields.size());
    return false;
  }
  FenFields pos;
  if (!parse_placement(fields[0], pos, error)) return false;
  if (fields[1] != "w" && fields[1] != "b") {
    error = "side to move '" + std::string(fields[1]) + "' is not 'w' or 'b'";
    return false;
  }
  pos.side = fields[1] == "w" ? 0 : 1;
  if (!parse_castling(fields[2], pos, error)) return false;
  const std::string_view ep = fields[3];
  if (ep != "-") {
    if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || ep[1] < '1' || ep[1] > '8') {
      error = "en-passant field '" + std::string(ep) + "' is not '-' or a square";
      return false;
    }
    pos.ep_square = host_square(ep[0] - 'a', ep[1] - '1');
  }
  if (fields.size() == 6 && (!parse_counter(fields[4], "half-move clock", 0, pos.halfmove_clock, error) ||
                             !parse_counter(fields[5], "move number", 1, pos.fullmove_number, error)))
    return false;
  out = pos;
  return true;
}

// The request takes the en-passant file counted from 1, with 0 for none: a target on e3 has file 4
// and is stored as 5. A negative ep_square means there is none. The two clocks are not passed on.
void fill_request_position(const FenFields& fen, AnalyseRequest& request) {
  for (int sq = 0; sq < HostBoardSize; ++sq) request.board[sq] = fen.board[sq];
  request.start_flag = 0;
  request.side_to_move = static_cast<std::uint8_t>(fen.side ? 1 : 0);
  request.ep_file = static_cast<std::uint8_t>(fen.ep_square >= 0 ? host_square_file(fen.ep_square) + 1 : 0);
  request.castling = fen.castling;
  request.move_count = 0;
}

// The request is written only after the whole FEN has parsed, so on failure it keeps its former
// position.
bool read_fen(std::string_view fen, AnalyseRequest& request, std::string& error) {
  FenFields fields;
  if (!parse_fen(fen, fields, error)) return false;
  fill_request_position(fields, request);
  return true;
}

std::string fen_placement(const std::uint8_t board[HostBoardSize]) {
  std::string text;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const int code = board[host_square(file, rank)];
      if (code == 0) {
        ++empty;
        continue;
      }
      // A run of empty squares is written out before the piece that ends it, or at the end of the
      // rank: a lone white king on the e-file gives "4K3".
      if (empty) text += static_cast<char>('0' + empty);
      empty = 0;
      text += piece_letter(code);
    }
    if (empty) text += static_cast<char>('0' + empty);
    if (rank) text += '/';
  }
  return text;
}

std::string square_name(int square) {
  if (square < 0 || square > 63) return "??";
  return {static_cast<char>('a' + host_square_file(square)), static_cast<char>('1' + host_square_rank(square))};
}

}  // namespace host
