// FEN reading and writing and the checks that make a position playable.
#include "hostchess/position.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "hostchess/movegen.h"

namespace hostchess {
namespace {

using host::host_square;

constexpr const char* PieceLetters = " kqnbrp";  // indexed by host piece type

// Letter of a host piece code: upper case for White; '?' for a bad code.
char piece_letter(int code) {
  if (code == 0 || !valid_piece_code(code)) return '?';
  char c = PieceLetters[code & 7];
  return piece_colour(code) == White ? static_cast<char>(std::toupper(c)) : c;
}

// Host piece code of a FEN letter, 0 when it is none.
std::uint8_t piece_from_letter(char c) {
  for (int type = 1; type <= 6; ++type) {
    if (c == PieceLetters[type]) return make_piece(type, Black);
    if (c == std::toupper(PieceLetters[type])) return make_piece(type, White);
  }
  return 0;
}

// Splits text at runs of blanks.
std::vector<std::string_view> split_fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) fields.push_back(text.substr(start, i - start));
  }
  return fields;
}

bool parse_placement(std::string_view text, Position& pos, std::string& error) {
  int rank = 7, file = 0;
  for (char c : text) {
    if (c == '/') {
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
      if (file > 8) {
        error = "rank " + std::to_string(rank + 1) + " of the placement holds more than 8 squares";
        return false;
      }
    } else if (std::uint8_t code = piece_from_letter(c)) {
      if (file >= 8) {
        error = "rank " + std::to_string(rank + 1) + " of the placement holds more than 8 squares";
        return false;
      }
      pos.board[host_square(file++, rank)] = code;
    } else {
      error = std::string("'") + c + "' is no piece letter";
      return false;
    }
  }
  if (rank != 0 || file != 8) {
    error = "the placement does not describe 8 ranks of 8 squares";
    return false;
  }
  return true;
}

bool parse_castling(std::string_view text, Position& pos, std::string& error) {
  if (text == "-") return true;
  for (char c : text) {
    std::uint8_t bit = c == 'K'   ? host::CastleWhiteShort
                       : c == 'Q' ? host::CastleWhiteLong
                       : c == 'k' ? host::CastleBlackShort
                       : c == 'q' ? host::CastleBlackLong
                                  : 0;
    if (bit == 0 || (pos.castling & bit)) {
      error = "castling field '" + std::string(text) + "' is not '-' or a set of KQkq";
      return false;
    }
    pos.castling |= bit;
  }
  return true;
}

bool parse_counter(std::string_view text, const char* what, int minimum, int& out,
                   std::string& error) {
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

// One castling right: its bit, letter, king square, rook square, colour.
struct CastlingRule {
  std::uint8_t bit;
  char letter;
  int king;
  int rook;
  int colour;
};
constexpr CastlingRule CastlingRules[] = {
    {host::CastleWhiteShort, 'K', host_square(4, 0), host_square(7, 0), White},
    {host::CastleWhiteLong, 'Q', host_square(4, 0), host_square(0, 0), White},
    {host::CastleBlackShort, 'k', host_square(4, 7), host_square(7, 7), Black},
    {host::CastleBlackLong, 'q', host_square(4, 7), host_square(0, 7), Black},
};

const char* colour_name(int colour) { return colour == White ? "white" : "black"; }

}  // namespace

Position start_position() {
  Position pos;
  std::string error;
  parse_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", pos, error);
  return pos;
}

std::string square_name(int square) {
  if (square < 0 || square > 63) return "??";
  return {static_cast<char>('a' + host::host_square_file(square)),
          static_cast<char>('1' + host::host_square_rank(square))};
}

bool parse_fen(std::string_view fen, Position& out, std::string& error) {
  std::vector<std::string_view> fields = split_fields(fen);
  if (fields.size() != 4 && fields.size() != 6) {
    error = "a FEN has 4 or 6 fields (placement, side, castling, en passant, clocks), not " +
            std::to_string(fields.size());
    return false;
  }
  Position pos;
  if (!parse_placement(fields[0], pos, error)) return false;
  if (fields[1] == "w" || fields[1] == "b") {
    pos.side = fields[1] == "w" ? White : Black;
  } else {
    error = "side to move '" + std::string(fields[1]) + "' is not 'w' or 'b'";
    return false;
  }
  if (!parse_castling(fields[2], pos, error)) return false;
  std::string_view ep = fields[3];
  if (ep != "-") {
    if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || ep[1] < '1' || ep[1] > '8') {
      error = "en-passant field '" + std::string(ep) + "' is not '-' or a square";
      return false;
    }
    pos.ep_square = host_square(ep[0] - 'a', ep[1] - '1');
  }
  if (fields.size() == 6 &&
      (!parse_counter(fields[4], "half-move clock", 0, pos.halfmove_clock, error) ||
       !parse_counter(fields[5], "move number", 1, pos.fullmove_number, error)))
    return false;
  if (!validate_position(pos, error)) return false;
  out = pos;
  return true;
}

bool validate_position(const Position& pos, std::string& error) {
  int kings[2] = {0, 0}, pawns[2] = {0, 0}, men[2] = {0, 0};
  for (int sq = 0; sq < 64; ++sq) {
    int code = pos.board[sq];
    if (!valid_piece_code(code)) {
      error = "square " + square_name(sq) + " holds the unknown piece code " + std::to_string(code);
      return false;
    }
    if (code == 0) continue;
    int colour = piece_colour(code), type = host::host_piece_type(code);
    ++men[colour];
    if (type == host::PieceKing) ++kings[colour];
    if (type == host::PiecePawn) {
      ++pawns[colour];
      int rank = host::host_square_rank(sq);
      if (rank == 0 || rank == 7) {
        error = "a pawn stands on " + square_name(sq) + ", on the first or last rank";
        return false;
      }
    }
  }
  for (int colour : {White, Black}) {
    if (kings[colour] != 1) {
      error = std::string(colour_name(colour)) + " has " + std::to_string(kings[colour]) +
              " kings; a position needs exactly one a side";
      return false;
    }
    if (men[colour] > 16 || pawns[colour] > 8) {
      error = std::string(colour_name(colour)) + " has " + std::to_string(men[colour]) +
              " men and " + std::to_string(pawns[colour]) +
              " pawns; a side has at most 16 and 8";
      return false;
    }
  }
  if (pos.side != White && pos.side != Black) {
    error = "the side to move is neither white nor black";
    return false;
  }
  if (in_check(pos, 1 - pos.side)) {
    error = std::string("the side not to move (") + colour_name(1 - pos.side) + ") is in check";
    return false;
  }
  for (const CastlingRule& rule : CastlingRules) {
    if ((pos.castling & rule.bit) &&
        (pos.board[rule.king] != make_piece(host::PieceKing, rule.colour) ||
         pos.board[rule.rook] != make_piece(host::PieceRook, rule.colour))) {
      error = std::string("castling right ") + rule.letter + " needs the " +
              colour_name(rule.colour) + " king on " + square_name(rule.king) + " and a rook on " +
              square_name(rule.rook);
      return false;
    }
  }
  if ((pos.castling & ~0x0f) != 0) {
    error = "castling rights hold bits other than 1, 2, 4 and 8";
    return false;
  }
  if (pos.ep_square != NoSquare) {
    // The pawn that moved belongs to the side not to move; it passed over the
    // en-passant square from its start rank.
    int mover = 1 - pos.side;
    int file = pos.ep_square >= 0 && pos.ep_square < 64 ? host::host_square_file(pos.ep_square) : -1;
    int rank = pos.ep_square >= 0 && pos.ep_square < 64 ? host::host_square_rank(pos.ep_square) : -1;
    int ep_rank = mover == White ? 2 : 5, step = mover == White ? 1 : -1;
    if (file < 0 || rank != ep_rank ||
        pos.board[host_square(file, rank + step)] != make_piece(host::PiecePawn, mover) ||
        pos.board[pos.ep_square] != 0 || pos.board[host_square(file, rank - step)] != 0) {
      error = "en-passant square " + square_name(pos.ep_square) +
              " lies behind no pawn that has just made a double step";
      return false;
    }
  }
  return true;
}

std::string fen_placement(const std::uint8_t board[64]) {
  std::string text;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      int code = board[host_square(file, rank)];
      if (code == 0) {
        ++empty;
        continue;
      }
      if (empty) text += static_cast<char>('0' + empty);
      empty = 0;
      text += piece_letter(code);
    }
    if (empty) text += static_cast<char>('0' + empty);
    if (rank) text += '/';
  }
  return text;
}

std::string to_fen(const Position& pos) {
  std::string text = fen_placement(pos.board);
  text += pos.side == White ? " w " : " b ";
  std::string castling;
  for (const CastlingRule& rule : CastlingRules)
    if (pos.castling & rule.bit) castling += rule.letter;
  text += castling.empty() ? "-" : castling;
  text += ' ';
  text += pos.ep_square == NoSquare ? "-" : square_name(pos.ep_square);
  text += ' ' + std::to_string(pos.halfmove_clock) + ' ' + std::to_string(pos.fullmove_number);
  return text;
}

}  // namespace hostchess
