// Requests built from a FEN and game moves, and read back from the record.
#include "hostchess/request.h"

#include <cstring>

#include "hostchess/notation.h"

namespace hostchess {
namespace {

// Keeps only the castling rights whose king and rook stand at home.
std::uint8_t rights_at_home(const Position& pos, std::uint8_t rights) {
  // Files and ranks count from 0 here, so the king's home is file 4 on rank 0 for White and rank 7
  // for Black.
  struct Home {
    std::uint8_t bit;
    int king;
    int rook;
    int colour;
  };
  constexpr Home homes[] = {
      {host::CastleWhiteLong, host::host_square(4, 0), host::host_square(0, 0), White},
      {host::CastleWhiteShort, host::host_square(4, 0), host::host_square(7, 0), White},
      {host::CastleBlackLong, host::host_square(4, 7), host::host_square(0, 7), Black},
      {host::CastleBlackShort, host::host_square(4, 7), host::host_square(7, 7), Black},
  };
  // Starting from zero and adding only rights found in the table also drops bits that no entry
  // names. If the White king has left home, both White rights go, whatever the rooks do.
  std::uint8_t kept = 0;
  for (const Home& h : homes)
    if ((rights & h.bit) && pos.board[h.king] == make_piece(host::PieceKing, h.colour) &&
        pos.board[h.rook] == make_piece(host::PieceRook, h.colour))
      kept |= h.bit;
  return kept;
}

// The en-passant square of file 1..8 when a pawn of the side not to move
// stands where a double step on that file ends and the two squares it
// passed are empty; NoSquare otherwise.
int ep_square_of_file(const Position& pos, int file) {
  // File 0 is how fill_request writes "no en-passant square"; other values out of range are
  // treated the same way.
  if (file < 1 || file > 8) return NoSquare;
  int mover = 1 - pos.side, f = file - 1;
  // With White to move and file 5, the mover is Black, f is 4, pawn_rank 4 and step 1. The pawn
  // must then stand on e5, with e6 (the target) and e7 (the origin) empty.
  int pawn_rank = mover == White ? 3 : 4, step = mover == White ? -1 : 1;
  int target = host::host_square(f, pawn_rank + step), origin = host::host_square(f, pawn_rank + 2 * step);
  if (pos.board[host::host_square(f, pawn_rank)] != make_piece(host::PiecePawn, mover) ||
      pos.board[target] != 0 || pos.board[origin] != 0)
    return NoSquare;
  // The answer does not depend on whether a pawn stands ready to capture there.
  return target;
}

}  // namespace

bool setup_game(const char* fen, std::string_view moves, Game& game, std::string& error) {
  // Everything is built in a local Game and moved out at the end, so a failure leaves the caller's
  // game as it was.
  Game g;
  // Only a null pointer counts as the start. A FEN that spells out the start position still leaves
  // from_start false.
  g.from_start = fen == nullptr;
  if (fen) {
    std::string why;
    if (!parse_fen(fen, g.start, why)) {
      error = "invalid FEN '" + std::string(fen) + "': " + why;
      return false;
    }
  } else {
    g.start = start_position();
  }
  if (!play_moves(g.start, moves, g.moves, g.current, error)) return false;
  if (g.moves.size() > static_cast<std::size_t>(host::MaxGameMoves)) {
    error = std::to_string(g.moves.size()) + " game moves given; a request holds at most " +
            std::to_string(host::MaxGameMoves);
    return false;
  }
  game = std::move(g);
  return true;
}

void fill_request(const Game& game, const SearchSettings& settings, host::AnalyseRequest& out) {
  // Clearing first leaves the move slots past move_count and any padding at zero.
  std::memset(&out, 0, sizeof out);
  std::memcpy(out.board, game.start.board, sizeof out.board);
  out.start_flag = game.from_start ? 1 : 0;
  out.side_to_move = game.start.side == Black ? 1 : 0;
  // Only the file is stored: e3 and e6 both become 5. read_request gets the rank back from the
  // side to move.
  out.ep_file = game.start.ep_square == NoSquare
                    ? 0
                    : static_cast<std::uint8_t>(host::host_square_file(game.start.ep_square) + 1);
  out.castling = game.start.castling;
  int count = 0;
  for (const Move& m : game.moves) {
    // setup_game refuses longer games; for a Game filled some other way this keeps the writes
    // inside the array.
    if (count == host::MaxGameMoves) break;
    out.game_moves[count++] = to_host_move(m);
  }
  out.move_count = static_cast<std::int16_t>(count);
  out.lines_wanted = settings.lines;
  out.mode = settings.mode;
  out.remaining_seconds = settings.remaining_seconds;
  out.increment_seconds = settings.increment_seconds;
  out.moves_to_go = settings.moves_to_go;
  out.depth = settings.depth;
  out.ponder = settings.ponder;
}

bool build_request(const char* fen, std::string_view moves, const SearchSettings& settings,
                   host::AnalyseRequest& out, std::string& error) {
  Game game;
  // The request is written only after the game has been accepted, so a failure leaves it
  // untouched.
  if (!setup_game(fen, moves, game, error)) return false;
  fill_request(game, settings, out);
  return true;
}

bool read_request(const host::AnalyseRequest& request, Game& game, std::string& error) {
  Game g;
  // When the start flag is set, the board, side, castling and en-passant fields are not read.
  g.from_start = request.start_flag != 0;
  if (g.from_start) {
    g.start = start_position();
  } else {
    Position& pos = g.start;
    std::memcpy(pos.board, request.board, sizeof pos.board);
    pos.side = request.side_to_move ? Black : White;
    // Piece codes are checked before the steps below use the board, and the first unknown one ends
    // the reading.
    for (int sq = 0; sq < 64; ++sq) {
      if (!valid_piece_code(pos.board[sq])) {
        error = "the request board holds the unknown piece code " + std::to_string(pos.board[sq]) +
                " on " + square_name(sq);
        return false;
      }
    }
    // Rights that do not fit the board are dropped without an error. This and the next line need
    // the board and the side to move already set.
    pos.castling = rights_at_home(pos, request.castling);
    pos.ep_square = ep_square_of_file(pos, request.ep_file);
    std::string why;
    if (!validate_position(pos, why)) {
      error = "the request board cannot be played: " + why;
      return false;
    }
  }
  // The count must be checked before the loop, which uses it to index game_moves.
  if (request.move_count < 0 || request.move_count > host::MaxGameMoves) {
    error = "the request counts " + std::to_string(request.move_count) +
            " game moves; a request holds 0 to " + std::to_string(host::MaxGameMoves);
    return false;
  }
  Position pos = g.start;
  for (int i = 0; i < request.move_count; ++i) {
    const host::HostMove& hm = request.game_moves[i];
    MoveList legal;
    generate_legal(pos, legal);
    // A recorded move is accepted only if a legal move has the same from, to and promotion. The
    // generated move is the one kept, not the recorded one.
    const Move* found = nullptr;
    for (const Move& m : legal)
      if (m.from == hm.from && m.to == hm.to && m.promotion == hm.promotion) found = &m;
    if (!found) {
      // Moves are numbered from 1, and the FEN shows the position just before the refused move.
      error = "game move " + std::to_string(i + 1) + " (" + move_text(hm) + ") is illegal in " +
              to_fen(pos);
      return false;
    }
    g.moves.push_back(*found);
    pos = make_move(pos, *found);
  }
  g.current = pos;
  game = std::move(g);
  return true;
}

}  // namespace hostchess
