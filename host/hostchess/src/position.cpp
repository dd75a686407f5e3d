// FEN reading and writing and the checks that make a position playable.
#include "hostchess/position.h"

#include <algorithm>
#include <iterator>

#include "interface/fen.h"

#include "hostchess/movegen.h"

namespace hostchess {
namespace {

using host::host_square;

// One castling right: its bit, letter, king square, rook square, colour.
struct CastlingRule {
  std::uint8_t bit;
  char letter;
  int king;
  int rook;
  int colour;
};
// The order of the rows is also the order in which to_fen writes the letters, KQkq.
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

std::string square_name(int square) { return host::square_name(square); }

// The text is split by the host parser, then judged by validate_position. out is assigned only
// once both succeed, so a failure leaves the caller's position as it was.
bool parse_fen(std::string_view fen, Position& out, std::string& error) {
  host::FenFields fields;
  if (!host::parse_fen(fen, fields, error)) return false;
  Position pos;
  std::copy(std::begin(fields.board), std::end(fields.board), pos.board);
  pos.side = fields.side ? Black : White;
  pos.castling = fields.castling;
  // Any negative square from the parser becomes NoSquare, the one value the rest of the code
  // compares with.
  pos.ep_square = fields.ep_square < 0 ? NoSquare : fields.ep_square;
  pos.halfmove_clock = fields.halfmove_clock;
  pos.fullmove_number = fields.fullmove_number;
  if (!validate_position(pos, error)) return false;
  out = pos;
  return true;
}

// Stops at the first fault and names it. The order matters: later checks rely on known piece
// codes, one king a side and a valid side to move.
bool validate_position(const Position& pos, std::string& error) {
  int kings[2] = {0, 0}, pawns[2] = {0, 0}, men[2] = {0, 0};
  for (int sq = 0; sq < 64; ++sq) {
    int code = pos.board[sq];
    // Comes before the code is split into colour and type, which mean nothing for an unknown code.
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
    // king_square returns the first king it finds, so with two kings the check test below would
    // overlook the second.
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
  // Must precede the uses of 1 - pos.side below, which name the opponent only when side is 0 or 1.
  if (pos.side != White && pos.side != Black) {
    error = "the side to move is neither white nor black";
    return false;
  }
  // Otherwise the side to move could capture the king.
  if (in_check(pos, 1 - pos.side)) {
    error = std::string("the side not to move (") + colour_name(1 - pos.side) + ") is in check";
    return false;
  }
  for (const CastlingRule& rule : CastlingRules) {
    // Each right is tested by itself, so a position may keep K while lacking Q. A right that is
    // not set asks nothing of the board.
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
    // A square off the board gives file -1, which the condition below rejects before any board
    // access.
    int file = pos.ep_square >= 0 && pos.ep_square < 64 ? host::host_square_file(pos.ep_square) : -1;
    int rank = pos.ep_square >= 0 && pos.ep_square < 64 ? host::host_square_rank(pos.ep_square) : -1;
    // With Black to move and e3 given, the mover is White: rank index 2 fits, a white pawn must
    // stand on e4, and e3 and e2 must be empty. For a black mover the same test runs downwards, as
    // with e6, e5 and e7. The rank comparison comes first, which keeps rank + step and rank - step
    // on the board.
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

std::string fen_placement(const std::uint8_t board[64]) { return host::fen_placement(board); }

// Writes all six fields without validating; an absent castling right or en-passant square becomes
// a dash, so the field count stays the same.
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
