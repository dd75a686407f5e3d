// Board set-up, attack tests and the consistency check.
#include "zugrin/engine/board.h"

#include <cstring>

namespace zugrin {

namespace {

constexpr int kKnightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int kKingSteps[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
// Ray directions as (file step, rank step): 0-3 straight, 4-7 diagonal.
constexpr int kRaySteps[8][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Fills the step tables once, at compile time.
constexpr ZugrinTables build_tables() {
  // Unused entries stay 0, which is also the number of square a1, so a reader must stop at the
  // stored count or ray length and can't look for an end mark.
  ZugrinTables t{};
  for (int sq = 0; sq < kSquares; ++sq) {
    int f = square_file(sq), r = square_rank(sq);
    t.knight_count[sq] = 0;
    for (const auto& d : kKnightSteps)
      if (on_board(f + d[0], r + d[1])) t.knight[sq][t.knight_count[sq]++] = make_square(f + d[0], r + d[1]);
    t.king_count[sq] = 0;
    for (const auto& d : kKingSteps)
      if (on_board(f + d[0], r + d[1])) t.king[sq][t.king_count[sq]++] = make_square(f + d[0], r + d[1]);
    for (int dir = 0; dir < 8; ++dir) {
      int n = 0;
      for (int ff = f + kRaySteps[dir][0], rr = r + kRaySteps[dir][1]; on_board(ff, rr);
           ff += kRaySteps[dir][0], rr += kRaySteps[dir][1])
        t.ray[sq][dir][n++] = make_square(ff, rr);
      // Squares are stored outward from sq, so the nearest comes first. From a1 (0), direction 0
      // holds 1, 2 .. 7 and has length 7, while direction 1 leaves the board at once and has
      // length 0.
      t.ray_length[sq][dir] = n;
    }
  }
  return t;
}

constexpr ZugrinTables kTables = build_tables();

// The range test alone isn't enough: 7, 8 and 15 lie below kPieceCodes but have kind 7, 0 and 7,
// so the kind is tested too. Code 9 passes as a black king (9 & 7 = 1).
constexpr bool valid_code(int code) {
  return code == kEmpty ||
         (code > 0 && code < kPieceCodes && kind_of(code) >= kKing && kind_of(code) <= kPawn);
}

// Keeps a castling right only while its king and rook stand at home.
int checked_castling(const ZugrinSolver& s, int rights) {
  struct Right {
    int bit, king_sq, rook_sq, colour;
  };
  constexpr Right kRights[4] = {{kWhiteLong, 32, 0, kWhite},
                                {kWhiteShort, 32, 56, kWhite},
                                {kBlackLong, 39, 7, kBlack},
                                {kBlackShort, 39, 63, kBlack}};
  int kept = 0;
  for (const Right& r : kRights)
    if ((rights & r.bit) && s.cells[r.king_sq] == (kKing | r.colour) &&
        s.cells[r.rook_sq] == (kRook | r.colour))
      kept |= r.bit;
  return kept;
}

// Keeps an en-passant file only if a pawn of the side not to move stands on
// it where its double step ended, with the two squares it passed empty.
int checked_ep_file(const ZugrinSolver& s, int host_file) {
  // For host file 5 with White to move, the black pawn must stand on e5 (36), and e6 (37) and e7
  // (38) must be empty.
  if (host_file < 1 || host_file > 8) return kNoFile;
  int file = host_file - 1;
  int them = s.side ^ kBlack;
  int rank = them == kWhite ? 3 : 4;
  int step = them == kWhite ? -1 : 1;
  if (s.cells[make_square(file, rank)] != (kPawn | them)) return kNoFile;
  if (s.cells[make_square(file, rank + step)] != kEmpty) return kNoFile;
  if (s.cells[make_square(file, rank + 2 * step)] != kEmpty) return kNoFile;
  return file;
}

}  // namespace

const ZugrinTables& zugrin_tables() { return kTables; }

// Problem settings, generators, the stop flag and the report callbacks keep their values.
void zugrin_clear(ZugrinSolver& s) {
  std::memset(s.cells, 0, sizeof s.cells);
  std::memset(s.counts, 0, sizeof s.counts);
  s.side = kWhite;
  s.castling = 0;
  s.ep_file = kNoFile;
  s.king[0] = s.king[1] = kNoSquare;
  // Empty squares are counted like a piece code, so the counts always add up to 64 and a square
  // can change its code without a special case.
  s.counts[kEmpty] = kSquares;
  s.ply = 0;
  s.nodes = 0;
  s.top = 0;
  s.gen_front = s.gen_end = 0;
  s.gen_overflow = false;
  s.root_count = 0;
  std::memset(s.stack, 0, sizeof s.stack);
  std::memset(s.killers, 0, sizeof s.killers);
  std::memset(s.root_killers, 0, sizeof s.root_killers);
}

void zugrin_load_board(ZugrinSolver& s, const std::uint8_t* board, int side, int ep_file,
                       int castling) {
  std::memset(s.counts, 0, sizeof s.counts);
  s.king[0] = s.king[1] = kNoSquare;
  for (int sq = 0; sq < kSquares; ++sq) {
    int code = board[sq];
    if (!valid_code(code)) code = kEmpty;
    s.cells[sq] = code;
    ++s.counts[code];
    // With two kings of one colour the higher square number wins here; the count of 2 is what
    // makes zugrin_kings_ok refuse the position.
    if (kind_of(code) == kKing) s.king[colour_of(code) >> 3] = sq;
  }
  s.side = side ? kBlack : kWhite;
  // Both checks read the cells, and the en-passant check also reads s.side, so they must come
  // after the loop and the side assignment.
  s.castling = checked_castling(s, castling);
  s.ep_file = checked_ep_file(s, ep_file);
  s.ply = 0;
  s.top = 0;
  s.root_count = 0;
}

// Looks outward from the square for a piece that could reach it. The square itself is never read,
// so it may be empty or hold either colour.
bool zugrin_attacked(const ZugrinSolver& s, int square, int colour) {
  const ZugrinTables& t = kTables;
  int f = square_file(square), r = square_rank(square);
  // A pawn of `colour` attacks from one rank behind (seen from its side).
  int pawn_rank = colour == kWhite ? r - 1 : r + 1;
  for (int df = -1; df <= 1; df += 2)
    if (on_board(f + df, pawn_rank) && s.cells[make_square(f + df, pawn_rank)] == (kPawn | colour))
      return true;
  for (int i = 0; i < t.knight_count[square]; ++i)
    if (s.cells[t.knight[square][i]] == (kKnight | colour)) return true;
  for (int i = 0; i < t.king_count[square]; ++i)
    if (s.cells[t.king[square][i]] == (kKing | colour)) return true;
  for (int dir = 0; dir < 8; ++dir) {
    int slider = dir < 4 ? kRook : kBishop;
    for (int i = 0; i < t.ray_length[square][dir]; ++i) {
      int code = s.cells[t.ray[square][dir][i]];
      // Only the first piece on a ray counts: it either attacks along this line or blocks
      // everything behind it, and the break then ends this direction.
      if (code == kEmpty) continue;
      if (colour_of(code) == colour && (kind_of(code) == slider || kind_of(code) == kQueen)) return true;
      break;
    }
  }
  return false;
}

bool zugrin_in_check(const ZugrinSolver& s) {
  // The shift turns the colours 0 and 8 into index 0 and 1. A side without a king is never in
  // check.
  int k = s.king[s.side >> 3];
  return k != kNoSquare && zugrin_attacked(s, k, s.side ^ kBlack);
}

// Meant for use after a move, when s.side has already changed: the king looked up is that of the
// side that just moved.
bool zugrin_can_take_king(const ZugrinSolver& s) {
  int k = s.king[(s.side ^ kBlack) >> 3];
  return k != kNoSquare && zugrin_attacked(s, k, s.side);
}

bool zugrin_kings_ok(const ZugrinSolver& s) {
  return s.counts[kKing | kWhite] == 1 && s.counts[kKing | kBlack] == 1;
}

bool zugrin_board_is_ok(const ZugrinSolver& s) {
  int counts[kPieceCodes] = {};
  int king[2] = {kNoSquare, kNoSquare};
  for (int sq = 0; sq < kSquares; ++sq) {
    int code = s.cells[sq];
    if (!valid_code(code)) return false;
    ++counts[code];
    if (kind_of(code) == kKing) king[colour_of(code) >> 3] = sq;
  }
  if (std::memcmp(counts, s.counts, sizeof counts) != 0) return false;
  // The king square is compared only when there is exactly one king. Taking a king leaves its old
  // square in s.king, and with several kings the last one scanned need not be the one recorded.
  if (counts[kKing | kWhite] == 1 && king[0] != s.king[0]) return false;
  if (counts[kKing | kBlack] == 1 && king[1] != s.king[1]) return false;
  if (s.side != kWhite && s.side != kBlack) return false;
  if (s.castling & ~0x0f) return false;
  return s.ep_file >= kNoFile && s.ep_file < 8;
}

}  // namespace zugrin
