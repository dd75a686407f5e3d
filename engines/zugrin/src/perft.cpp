// FEN set-up and perft over the solver's own generator and make/unmake.
#include "perft.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "generate.h"
#include "makemove.h"

namespace zugrin {

namespace {

// Turns a FEN text into a solver position and counts the move tree below it by making and unmaking
// generated moves. zugrin_perft loads the position into a solver of its own, walks the root list
// and hands each root move's subtree to zugrin_perft_count. The recursion shares one move list,
// used as a stack through s.top, and one flag, ok, that ends the loops at every level once it
// turns false.
int piece_from_letter(char c) {
  switch (c) {
    case 'K': return kKing;
    case 'Q': return kQueen;
    case 'N': return kKnight;
    case 'B': return kBishop;
    case 'R': return kRook;
    case 'P': return kPawn;
    case 'k': return kKing | kBlack;
    case 'q': return kQueen | kBlack;
    case 'n': return kKnight | kBlack;
    case 'b': return kBishop | kBlack;
    case 'r': return kRook | kBlack;
    case 'p': return kPawn | kBlack;
    default: return -1;
  }
}

bool fail(char* error, std::size_t size, const char* message) {
  if (error && size) std::snprintf(error, size, "%s", message);
  return false;
}

// A position snapshot for the verifying perft.
struct Snapshot {
  int cells[kSquares];
  int side, castling, ep_file, king0, king1, ply;
  int counts[kPieceCodes];
};

Snapshot snapshot(const ZugrinSolver& s) {
  Snapshot p;
  std::memcpy(p.cells, s.cells, sizeof p.cells);
  std::memcpy(p.counts, s.counts, sizeof p.counts);
  p.side = s.side;
  p.castling = s.castling;
  p.ep_file = s.ep_file;
  p.king0 = s.king[0];
  p.king1 = s.king[1];
  p.ply = s.ply;
  return p;
}

bool same_snapshot(const Snapshot& a, const Snapshot& b) {
  // Comparing raw bytes works because Snapshot holds nothing but int values, which leave no
  // padding with stray content. A field of another type could break this.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

bool zugrin_load_fen(ZugrinSolver& s, const char* fen, char* error, std::size_t error_size) {
  std::uint8_t board[kSquares] = {};
  const char* p = fen;
  // FEN starts at a8, so ranks count down from 7 while files count up from 0.
  int file = 0, rank = 7;
  for (; *p && *p != ' '; ++p) {
    if (*p == '/') {
      if (file != 8 || rank == 0) return fail(error, error_size, "bad rank in the board field");
      file = 0;
      --rank;
    } else if (*p >= '1' && *p <= '8') {
      file += *p - '0';
      if (file > 8) return fail(error, error_size, "rank longer than eight squares");
    } else {
      int code = piece_from_letter(*p);
      if (code < 0 || file > 7) return fail(error, error_size, "bad piece letter or rank too long");
      board[make_square(file++, rank)] = static_cast<std::uint8_t>(code);
    }
  }
  if (file != 8 || rank != 0) return fail(error, error_size, "the board field needs eight ranks");
  while (*p == ' ') ++p;
  int side;
  if (*p == 'w') side = 0;
  else if (*p == 'b') side = 1;
  else return fail(error, error_size, "side to move must be w or b");
  ++p;
  while (*p == ' ') ++p;
  int castling = 0;
  if (*p == '-') {
    ++p;
  } else {
    for (; *p && *p != ' '; ++p) {
      switch (*p) {
        case 'K': castling |= kWhiteShort; break;
        case 'Q': castling |= kWhiteLong; break;
        case 'k': castling |= kBlackShort; break;
        case 'q': castling |= kBlackLong; break;
        default: return fail(error, error_size, "bad castling field");
      }
    }
  }
  while (*p == ' ') ++p;
  int ep = 0;
  if (*p >= 'a' && *p <= 'h') {
    // Files count from 1 because 0 means no en-passant file: e3 gives 5. The rank digit is checked
    // below but not kept.
    ep = *p - 'a' + 1;
    ++p;
    if (*p < '1' || *p > '8') return fail(error, error_size, "bad en-passant square");
    ++p;
  } else if (*p == '-') {
    ++p;
  } else if (*p) {
    return fail(error, error_size, "bad en-passant field");
  }
  // The solver is first touched here, so a syntax error leaves its old position intact; the two
  // king checks below refuse only after that position has been replaced.
  zugrin_clear(s);
  zugrin_install_generators(s);
  zugrin_load_board(s, board, side, ep, castling);
  if (!zugrin_kings_ok(s)) return fail(error, error_size, "each side needs exactly one king");
  if (zugrin_can_take_king(s)) return fail(error, error_size, "the side to move can take the king");
  return true;
}

void zugrin_move_text(const ZugrinMove& m, char* text) {
  text[0] = static_cast<char>('a' + square_file(m.from));
  text[1] = static_cast<char>('1' + square_rank(m.from));
  text[2] = static_cast<char>('a' + square_file(m.to));
  text[3] = static_cast<char>('1' + square_rank(m.to));
  int n = 4;
  // The mask drops the colour bit, so a black queen, 10 in the board codes, becomes 2 and picks q.
  if (m.flags & kFlagPromotion) text[n++] = "??qnbrp"[m.promotion & 7];
  text[n] = '\0';
}

std::uint64_t zugrin_perft_count(ZugrinSolver& s, int depth, bool verify, bool& ok) {
  if (depth == 0) return 1;
  int start = s.top;
  int end = zugrin_generate_rest(s, -1, -1, start);
  if (s.gen_overflow) ok = false;
  // Raising top makes the next ply write behind this ply's moves: with 20 moves from index 0 the
  // child starts at 20. Without it the child would overwrite moves still to be tried.
  s.top = end;
  std::uint64_t total = 0;
  Snapshot before{};
  if (verify) before = snapshot(s);
  for (int i = start; i < end && ok; ++i) {
    zugrin_make(s, i);
    if (verify && !zugrin_board_is_ok(s)) ok = false;
    // Generated moves may leave the mover's own king open to capture, so such a move is made,
    // detected here and not counted; the unmake below runs either way.
    if (!zugrin_can_take_king(s)) total += zugrin_perft_count(s, depth - 1, verify, ok);
    zugrin_unmake(s, i);
    if (verify && (!zugrin_board_is_ok(s) || !same_snapshot(before, snapshot(s)))) ok = false;
  }
  s.top = start;
  return total;
}

}  // namespace zugrin

bool zugrin_perft(const char* fen, int depth, PerftTextDivideFn divide, void* ctx, std::uint64_t* nodes,
                  char* error, std::size_t error_size) {
  using namespace zugrin;
  auto s = std::make_unique<ZugrinSolver>();
  if (!zugrin_load_fen(*s, fen, error, error_size)) return false;
  bool ok = true;
  std::uint64_t total = 0;
  if (depth == 0) {
    total = 1;
  } else {
    zugrin_build_root_list(*s);
    for (int i = 0; i < s->root_count && ok; ++i) {
      zugrin_make(*s, i);
      std::uint64_t n = zugrin_perft_count(*s, depth - 1, false, ok);
      zugrin_unmake(*s, i);
      total += n;
      // The callback gets each root move's count at once, so some may have gone out before a full
      // move list makes the whole run fail.
      if (divide) {
        char text[8];
        zugrin_move_text(s->moves[i], text);
        divide(ctx, text, n);
      }
    }
  }
  // Verification is off in the calls above, so a full move list is the only way ok can be false
  // here.
  if (!ok) {
    std::snprintf(error, error_size, "the move list ran full at this depth");
    return false;
  }
  *nodes = total;
  return true;
}
