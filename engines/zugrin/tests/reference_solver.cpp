// The reference solver: obviously correct rather than fast.
#include "reference_solver.h"

#include <cctype>
#include <sstream>

namespace reference {

namespace {

// Mailbox square of file f (0 = a) and rank r (0 = rank 1).
int sq(int f, int r) { return 21 + r * 10 + f; }
// Inverse of sq for squares on the board: e4 is 21 + 30 + 4 = 55, and 55 gives back file 4 and
// rank 3.
int file_of(int s) { return s % 10 - 1; }
int rank_of(int s) { return s / 10 - 2; }

bool white_piece(char c) { return c >= 'A' && c <= 'Z'; }
bool black_piece(char c) { return c >= 'a' && c <= 'z'; }
bool own(char c, bool white) { return white ? white_piece(c) : black_piece(c); }
bool enemy(char c, bool white) { return white ? black_piece(c) : white_piece(c); }

// Steps on a board ten cells wide. The blank border catches every step off the edge: the longest
// knight jumps, from a1 (21) and from h8 (98), land on cells 0 and 119, still inside the array.
const int kKnight[8] = {-21, -19, -12, -8, 8, 12, 19, 21};
const int kKing[8] = {-11, -10, -9, -1, 1, 9, 10, 11};
const int kDiag[4] = {-11, -9, 9, 11};
const int kStraight[4] = {-10, -1, 1, 10};

// Whether a piece of the given colour attacks square s.
bool attacked_by(const Position& p, int s, bool white) {
  char pawn = white ? 'P' : 'p', knight = white ? 'N' : 'n', king = white ? 'K' : 'k';
  char bishop = white ? 'B' : 'b', rook = white ? 'R' : 'r', queen = white ? 'Q' : 'q';
  int behind = white ? -10 : 10;  // a white pawn attacks upwards, so it stands below
  if (p.cell[s + behind - 1] == pawn || p.cell[s + behind + 1] == pawn) return true;
  for (int d : kKnight)
    if (p.cell[s + d] == knight) return true;
  for (int d : kKing)
    if (p.cell[s + d] == king) return true;
  // A ray ends at the blank border or at the first piece it meets, whichever colour that piece
  // has.
  for (int d : kDiag)
    for (int t = s + d; p.cell[t] != ' '; t += d) {
      if (p.cell[t] == bishop || p.cell[t] == queen) return true;
      if (p.cell[t] != '.') break;
    }
  for (int d : kStraight)
    for (int t = s + d; p.cell[t] != ' '; t += d) {
      if (p.cell[t] == rook || p.cell[t] == queen) return true;
      if (p.cell[t] != '.') break;
    }
  return false;
}

// Answers -1 when that king is absent; callers must test for it before using the result as an
// index.
int king_square(const Position& p, bool white) {
  for (int s = 0; s < 120; ++s)
    if (p.cell[s] == (white ? 'K' : 'k')) return s;
  return -1;
}

void add_pawn_move(std::vector<Move>& out, int from, int to, bool promotes) {
  if (!promotes) {
    out.push_back({from, to, 0});
    return;
  }
  // Promotion letters are lower case for both colours; play raises them for White.
  for (char c : {'q', 'r', 'b', 'n'}) out.push_back({from, to, c});
}

// Moves by the rules of each piece only: they may leave the mover's own king attacked, which
// legal_moves filters out afterwards.
std::vector<Move> pseudo_moves(const Position& p) {
  std::vector<Move> out;
  bool w = p.white_to_move;
  for (int s = 0; s < 120; ++s) {
    char c = p.cell[s];
    if (!own(c, w)) continue;
    char kind = static_cast<char>(std::tolower(c));
    auto step = [&](int t) {
      // A border blank is neither '.' nor an enemy letter, so steps off the board drop out here
      // without a range test.
      if (p.cell[t] == '.' || enemy(p.cell[t], w)) out.push_back({s, t, 0});
    };
    auto slide = [&](const int* dirs) {
      for (int i = 0; i < 4; ++i)
        for (int t = s + dirs[i]; p.cell[t] != ' '; t += dirs[i]) {
          if (own(p.cell[t], w)) break;
          out.push_back({s, t, 0});
          // A capture is added first and then ends the ray.
          if (p.cell[t] != '.') break;
        }
    };
    if (kind == 'n') {
      for (int d : kKnight) step(s + d);
    } else if (kind == 'k') {
      for (int d : kKing) step(s + d);
    } else if (kind == 'b') {
      slide(kDiag);
    } else if (kind == 'r') {
      slide(kStraight);
    } else if (kind == 'q') {
      slide(kDiag);
      slide(kStraight);
    } else if (kind == 'p') {
      int fwd = w ? 10 : -10;
      int last = w ? 7 : 0;
      int start = w ? 1 : 6;
      if (p.cell[s + fwd] == '.') {
        add_pawn_move(out, s, s + fwd, rank_of(s + fwd) == last);
        // Nested in the single step, so a pawn cannot jump over a piece: e2 (35) needs both 45 and
        // 55 empty.
        if (rank_of(s) == start && p.cell[s + 2 * fwd] == '.') out.push_back({s, s + 2 * fwd, 0});
      }
      for (int side : {-1, 1}) {
        int t = s + fwd + side;
        // The en passant square is empty, so the capture test fails on it and the second branch
        // takes it. Without such a square ep_square is -1, which matches no target.
        if (enemy(p.cell[t], w)) add_pawn_move(out, s, t, rank_of(t) == last);
        else if (t == p.ep_square) out.push_back({s, t, 0});
      }
    }
  }
  // Castling: rights, empty squares between, king not passing attacked squares.
  bool them = !w;
  int r = w ? 0 : 7;
  char king = w ? 'K' : 'k', rook = w ? 'R' : 'r';
  bool can_short = w ? p.castle_K : p.castle_k;
  bool can_long = w ? p.castle_Q : p.castle_q;
  // The squares the king leaves and crosses must be tested here, since legal_moves sees only the
  // square where it ends up.
  if (p.cell[sq(4, r)] == king) {
    if (can_short && p.cell[sq(7, r)] == rook && p.cell[sq(5, r)] == '.' && p.cell[sq(6, r)] == '.' &&
        !attacked_by(p, sq(4, r), them) && !attacked_by(p, sq(5, r), them) &&
        !attacked_by(p, sq(6, r), them))
      out.push_back({sq(4, r), sq(6, r), 0});
    // The b-file square must be empty but may be attacked, because only the rook crosses it.
    if (can_long && p.cell[sq(0, r)] == rook && p.cell[sq(1, r)] == '.' && p.cell[sq(2, r)] == '.' &&
        p.cell[sq(3, r)] == '.' && !attacked_by(p, sq(4, r), them) && !attacked_by(p, sq(3, r), them) &&
        !attacked_by(p, sq(2, r), them))
      out.push_back({sq(4, r), sq(2, r), 0});
  }
  return out;
}

}  // namespace

std::string Move::text() const {
  std::string t;
  t += static_cast<char>('a' + file_of(from));
  t += static_cast<char>('1' + rank_of(from));
  t += static_cast<char>('a' + file_of(to));
  t += static_cast<char>('1' + rank_of(to));
  if (promotion) t += promotion;
  return t;
}

// Reads the first four fields and ignores the move counters. Nothing is validated, so the caller
// must pass a well-formed FEN.
Position from_fen(const std::string& fen) {
  Position p{};
  // Blanks everywhere first; the board field then overwrites the 64 real squares and leaves the
  // border in place.
  for (char& c : p.cell) c = ' ';
  std::istringstream in(fen);
  std::string board, side, castling, ep;
  in >> board >> side >> castling >> ep;
  // FEN lists rank 8 first, so the rank counts down from 7.
  int f = 0, r = 7;
  for (char c : board) {
    if (c == '/') {
      f = 0;
      --r;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      for (int i = 0; i < c - '0'; ++i) p.cell[sq(f++, r)] = '.';
    } else {
      p.cell[sq(f++, r)] = c;
    }
  }
  p.white_to_move = side == "w";
  p.castle_K = castling.find('K') != std::string::npos;
  p.castle_Q = castling.find('Q') != std::string::npos;
  p.castle_k = castling.find('k') != std::string::npos;
  p.castle_q = castling.find('q') != std::string::npos;
  // "e3" becomes sq(4, 2) = 45; the "-" of a FEN without such a square has length 1 and gives -1.
  p.ep_square = ep.size() == 2 ? sq(ep[0] - 'a', ep[1] - '1') : -1;
  return p;
}

// Works on a copy, so callers need no unmake. The move is taken as given, with no legality check.
Position play(const Position& p, const Move& m) {
  Position q = p;
  char piece = p.cell[m.from];
  char kind = static_cast<char>(std::tolower(piece));
  bool w = p.white_to_move;
  q.cell[m.to] = m.promotion ? (w ? static_cast<char>(std::toupper(m.promotion)) : m.promotion) : piece;
  q.cell[m.from] = '.';
  // The pawn captured en passant stands behind the target: White taking on e6 (75) clears e5 (65).
  if (kind == 'p' && m.to == p.ep_square) q.cell[m.to + (w ? -10 : 10)] = '.';
  if (kind == 'k' && m.to - m.from == 2) {  // short castling: rook h to f
    q.cell[m.from + 1] = q.cell[m.from + 3];
    q.cell[m.from + 3] = '.';
  }
  if (kind == 'k' && m.from - m.to == 2) {  // long castling: rook a to d
    q.cell[m.from - 1] = q.cell[m.from - 4];
    q.cell[m.from - 4] = '.';
  }
  // The midpoint of a double step is the square passed over: e2e4 gives (35 + 55) / 2 = 45, e3.
  // Any other move clears it.
  q.ep_square = (kind == 'p' && (m.to - m.from == 20 || m.from - m.to == 20)) ? (m.from + m.to) / 2 : -1;
  // The target counts as well as the origin: a rook captured on h1 ends that right, even if
  // another rook reaches h1 later.
  auto touches = [&](int s) { return m.from == s || m.to == s; };
  if (touches(sq(4, 0)) || touches(sq(7, 0))) q.castle_K = false;
  if (touches(sq(4, 0)) || touches(sq(0, 0))) q.castle_Q = false;
  if (touches(sq(4, 7)) || touches(sq(7, 7))) q.castle_k = false;
  if (touches(sq(4, 7)) || touches(sq(0, 7))) q.castle_q = false;
  q.white_to_move = !w;
  return q;
}

std::vector<Move> legal_moves(const Position& p) {
  std::vector<Move> legal;
  for (const Move& m : pseudo_moves(p)) {
    Position q = play(p, m);
    // play has already flipped the side to move, so the mover's king is looked up by the colour in
    // p. A side without a king gets no legal moves.
    int k = king_square(q, p.white_to_move);
    if (k >= 0 && !attacked_by(q, k, !p.white_to_move)) legal.push_back(m);
  }
  return legal;
}

bool in_check(const Position& p) {
  int k = king_square(p, p.white_to_move);
  return k >= 0 && attacked_by(p, k, !p.white_to_move);
}

bool checkmated(const Position& p) { return in_check(p) && legal_moves(p).empty(); }

std::uint64_t perft(const Position& p, int depth) {
  if (depth == 0) return 1;
  std::uint64_t n = 0;
  for (const Move& m : legal_moves(p)) n += perft(play(p, m), depth - 1);
  return n;
}

namespace {

bool attacker_mates(const Position& p, int moves);

// The defender, to move, cannot avoid being mated within `moves` more moves
// of the attacker (mated now counts; stalemate does not).
bool defender_lost(const Position& p, int moves) {
  std::vector<Move> replies = legal_moves(p);
  // Tested before the move budget, so that with `moves` at 0 a mate already on the board still
  // counts.
  if (replies.empty()) return in_check(p);
  if (moves == 0) return false;
  for (const Move& d : replies)
    if (!attacker_mates(play(p, d), moves)) return false;
  return true;
}

bool attacker_mates(const Position& p, int moves) {
  if (moves == 0) return false;
  for (const Move& m : legal_moves(p))
    if (defender_lost(play(p, m), moves - 1)) return true;
  return false;
}

bool selfmater_forces(const Position& p, int moves);

// The opponent, to move, must mate the selfmating side now or leave it a
// selfmate in `moves` - 1 more moves, whatever it plays.
bool opponent_forced(const Position& p, int moves) {
  std::vector<Move> replies = legal_moves(p);
  // An opponent without a move is mated or stalemated and can no longer give mate, so the selfmate
  // has failed.
  if (replies.empty()) return false;
  for (const Move& d : replies) {
    Position q = play(p, d);
    if (checkmated(q)) continue;
    // The test for 1 is what ends the recursion; selfmater_forces has no check of its own for a
    // count of zero.
    if (moves == 1 || !selfmater_forces(q, moves - 1)) return false;
  }
  return true;
}

bool selfmater_forces(const Position& p, int moves) {
  for (const Move& m : legal_moves(p))
    if (opponent_forced(play(p, m), moves)) return true;
  return false;
}

// Both sides cooperate, so every legal move is followed. Mate counts only after exactly `plies`
// half-moves; a line mated earlier dies out for lack of moves.
void collect_helpmates(const Position& p, int plies, const std::string& path,
                       std::set<std::string>& out) {
  if (plies == 0) {
    if (checkmated(p)) out.insert(path);
    return;
  }
  for (const Move& m : legal_moves(p))
    collect_helpmates(play(p, m), plies - 1, path.empty() ? m.text() : path + " " + m.text(), out);
}

}  // namespace

namespace {

// The root moves after which `wins(position, n)` holds, for the smallest n
// up to max_moves at which there is any.
template <class Wins>
std::set<std::string> shortest_keys(const std::string& fen, int max_moves, int* length, Wins wins) {
  Position p = from_fen(fen);
  // Each length is searched afresh and the first with a key wins, so longer solutions are not
  // returned. With none, the set is empty and the length 0.
  for (int n = 1; n <= max_moves; ++n) {
    std::set<std::string> keys;
    for (const Move& m : legal_moves(p))
      if (wins(play(p, m), n)) keys.insert(m.text());
    if (!keys.empty()) {
      *length = n;
      return keys;
    }
  }
  *length = 0;
  return {};
}

}  // namespace

std::set<std::string> mate_keys(const std::string& fen, int max_moves, int* length) {
  // The key itself uses up one attacking move: for n = 1 the defender must be mated at once, with
  // 0 moves left.
  return shortest_keys(fen, max_moves, length, [](const Position& q, int n) { return defender_lost(q, n - 1); });
}

std::set<std::string> selfmate_keys(const std::string& fen, int max_moves, int* length) {
  // Here n is passed unchanged, because the opponent's reply belongs to the same move as the key.
  return shortest_keys(fen, max_moves, length, opponent_forced);
}

std::set<std::string> helpmate_lines(const std::string& fen, int max_moves, int* length) {
  Position p = from_fen(fen);
  for (int n = 1; n <= max_moves; ++n) {
    std::set<std::string> lines;
    // A helpmate in n takes 2n half-moves, so the side that starts is the one mated: n = 2 gives
    // lines of four moves.
    collect_helpmates(p, 2 * n, "", lines);
    if (!lines.empty()) {
      *length = n;
      return lines;
    }
  }
  *length = 0;
  return {};
}

}  // namespace reference
