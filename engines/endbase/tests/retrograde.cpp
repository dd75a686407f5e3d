// Backward induction over every position of king and piece against king.
#include "retrograde.h"

#include <cstdlib>

namespace retro {
namespace {

// The rook's four directions first, then the bishop's.
constexpr int kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

int file_of(int s) { return s & 7; }
int rank_of(int s) { return s >> 3; }
bool adjacent(int a, int b) {
  return a != b && std::abs(file_of(a) - file_of(b)) <= 1 && std::abs(rank_of(a) - rank_of(b)) <= 1;
}

// Squares a king on `s` may step to.
int king_steps(int s, int out[8]) {
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      // File and rank are tested separately because the sum alone would wrap: from h1 (7), one
      // file to the right would otherwise give 8, which is a2.
      int f = file_of(s) + df, r = rank_of(s) + dr;
      if ((df || dr) && f >= 0 && f < 8 && r >= 0 && r < 8) out[n++] = f + 8 * r;
    }
  return n;
}

}  // namespace

// Only `blocker`, in practice the strong king, can cut the line. The weak king is not considered,
// so a king stepping back along a checking line is still attacked.
bool PieceAgainstKing::attacks(int piece, int target, int blocker) const {
  int df = file_of(target) - file_of(piece), dr = rank_of(target) - rank_of(piece);
  if (!df && !dr) return false;
  bool straight = !df || !dr, diagonal = std::abs(df) == std::abs(dr);
  if (!(straight || (piece_ == 'Q' && diagonal))) return false;
  // The signs give one step towards the target. From 0 to 18 both offsets are 2, so the step is 9
  // and the walk visits 9, then stops at 18. The alignment test above guarantees that it lands
  // there.
  int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  for (int s = piece + sf + 8 * sr; s != target; s += sf + 8 * sr)
    if (s == blocker) return false;
  return true;
}

// The weak king may stand in check only when it is to move.
bool PieceAgainstKing::legal(int sk, int pc, int wk, bool strong_to_move) const {
  if (sk == pc || sk == wk || pc == wk || adjacent(sk, wk)) return false;
  return !(strong_to_move && attacks(pc, wk, sk));
}

PieceAgainstKing::PieceAgainstKing(char piece) : piece_(piece), values_(64 * 64 * 64 * 2) {
  // The weak side without a move: mated or stalemated.
  for (int sk = 0; sk < 64; ++sk)
    for (int pc = 0; pc < 64; ++pc)
      for (int wk = 0; wk < 64; ++wk) {
        if (legal(sk, pc, wk, true)) values_[at(sk, pc, wk, true)].result = Result::Draw;
        if (!legal(sk, pc, wk, false)) continue;
        Value& v = values_[at(sk, pc, wk, false)];
        v.result = Result::Draw;
        int to[8], n = king_steps(wk, to), moves = 0;
        for (int i = 0; i < n; ++i)
          if (!adjacent(to[i], sk) && (to[i] == pc || !attacks(pc, to[i], sk))) ++moves;
        // Without moves, check makes it mate in 0; otherwise the entry stays a draw, which is
        // stalemate.
        if (!moves && attacks(pc, wk, sk)) v = {Result::Loss, 0};
      }
  // Unresolved positions are draws; each pass settles the next distance.
  std::vector<std::uint8_t> settled(values_.size());
  // Only the mates start settled. A Draw that is not settled means "not resolved yet", and
  // whatever remains so at the end is a true draw.
  for (std::size_t i = 0; i < values_.size(); ++i) settled[i] = values_[i].result == Result::Loss;
  for (int plies = 1, quiet = 0; quiet < 2; ++plies) {
    bool changed = false;
    // Wins get odd distances and losses even ones, so a pass reads only entries of the other side
    // to move and can write in place.
    const bool strong_moves = plies % 2 == 1;
    for (int sk = 0; sk < 64; ++sk)
      for (int pc = 0; pc < 64; ++pc)
        for (int wk = 0; wk < 64; ++wk) {
          int here = at(sk, pc, wk, strong_moves);
          if (settled[here] || values_[here].result != Result::Draw) continue;
          if (strong_moves) {
            // A win when a move reaches a loss of the previous distance.
            bool wins = false;
            int to[8], n = king_steps(sk, to);
            for (int i = 0; i < n && !wins; ++i) {
              int c = at(to[i], pc, wk, false);
              wins = to[i] != pc && legal(to[i], pc, wk, false) && settled[c] &&
                     values_[c].result == Result::Loss && values_[c].plies == plies - 1;
            }
            const int directions = piece_ == 'R' ? 4 : 8;
            for (int dir = 0; dir < directions && !wins; ++dir) {
              const int df = kDirections[dir][0], dr = kDirections[dir][1];
              for (int f = file_of(pc) + df, r = rank_of(pc) + dr; f >= 0 && f < 8 && r >= 0 && r < 8;
                   f += df, r += dr) {
                int s = f + 8 * r;
                // The piece can't pass or capture either king, so each square reached gives a
                // legal position with the weak side to move.
                if (s == sk || s == wk) break;
                int c = at(sk, s, wk, false);
                if (settled[c] && values_[c].result == Result::Loss && values_[c].plies == plies - 1) wins = true;
              }
            }
            if (wins) {
              values_[here] = {Result::Win, plies};
              settled[here] = 1;
              changed = true;
              // Distances rise from pass to pass, so the last write is the maximum.
              longest_ = plies;
            }
          } else {
            // A loss when every move reaches a win; the capture of the
            // piece and moves to unsettled positions save the weak king.
            int to[8], n = king_steps(wk, to), worst = -1;
            bool lost = true;
            for (int i = 0; i < n && lost; ++i) {
              if (adjacent(to[i], sk)) continue;
              // A defended piece was already skipped by the adjacency test, so this capture is
              // legal and leaves bare kings.
              if (to[i] == pc) {
                lost = false;
                continue;
              }
              if (attacks(pc, to[i], sk)) continue;
              int c = at(sk, pc, to[i], true);
              if (!settled[c] || values_[c].result != Result::Win) lost = false;
              else if (values_[c].plies > worst) worst = values_[c].plies;
            }
            // The weak side holds out longest: replies that lose to wins in 1 and 3 give a loss in
            // 4. With no legal move `worst` stays -1, so stalemate is never turned into a loss.
            if (lost && worst == plies - 1) {
              values_[here] = {Result::Loss, plies};
              settled[here] = 1;
              changed = true;
            }
          }
        }
    quiet = changed ? 0 : quiet + 1;
  }
}

Value PieceAgainstKing::value(int strong_king, int piece, int weak_king, bool strong_to_move) const {
  // The mask keeps the index in range by wrapping squares, so 64 reads as 0. Impossible placements
  // return Illegal.
  return values_[at(strong_king & 63, piece & 63, weak_king & 63, strong_to_move)];
}

}  // namespace retro
