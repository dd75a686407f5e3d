/*
 * Gives the tests independent answers to compare with the engine's. Legal moves and checks come
 * from the host's rules after the record is converted to its layout, while attacks and the
 * exchange filter are worked out by walking a plain 64-square board. The remaining helpers collect
 * an engine generator's moves as texts and supply the sample positions.
 */
#include "oracle.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "belvane/engine/board.h"
#include "belvane/engine/movegen.h"
#include "hostchess/notation.h"
#include "testkit/epd.h"

namespace belvane::test {
namespace {

constexpr std::uint8_t kEngineToHost[16] = {0, 6, 3, 4, 5, 2, 1, 0, 0, 14, 11, 12, 13, 10, 9, 0};
constexpr int kValue[7] = {0, 1, 3, 3, 5, 9, 20};

// Off the board gives -1, which is non-zero and so stops a walk just as a piece does.
int at(const BelvanePosition& p, int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8 ? p.squares[r * 8 + f] : -1; }
bool black_piece(int code) { return (code & kBlackPiece) != 0; }

// Does the piece on `from` attack `to` on board p (lines walked over p)?
bool attacks(const BelvanePosition& p, int from, int to) {
  const int code = p.squares[from];
  if (!code || from == to) return false;
  const int kind = code & 7;
  const int ff = from & 7, fr = from >> 3, tf = to & 7, tr = to >> 3;
  const int df = tf - ff, dr = tr - fr;
  const int adf = std::abs(df), adr = std::abs(dr);
  switch (kind) {
    case kPawn: return adf == 1 && dr == (black_piece(code) ? -1 : 1);
    case kKnight: return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
    case kKing: return adf <= 1 && adr <= 1;
    default: break;
  }
  const bool straight = df == 0 || dr == 0, diagonal = adf == adr;
  if (!((straight && (kind == kRook || kind == kQueen)) || (diagonal && (kind == kBishop || kind == kQueen)))) return false;
  const int sf = df > 0 ? 1 : df < 0 ? -1 : 0, sr = dr > 0 ? 1 : dr < 0 ? -1 : 0;
  // Only the squares strictly between the two are looked at, so an own piece, an enemy or nothing
  // on `to` makes no difference: a rook on a1 attacks a4 when a2 and a3 are empty.
  for (int f = ff + sf, r = fr + sr; f != tf || r != tr; f += sf, r += sr)
    if (at(p, f, r)) return false;
  return true;
}

}  // namespace

hostchess::Position to_host(const BelvanePosition& p) {
  hostchess::Position h;
  for (int s = 0; s < 64; ++s) h.board[(s & 7) * 8 + (s >> 3)] = kEngineToHost[p.squares[s]];
  h.side = p.side;
  if (p.castling & kCastleWL) h.castling |= host::CastleWhiteLong;
  if (p.castling & kCastleWS) h.castling |= host::CastleWhiteShort;
  if (p.castling & kCastleBL) h.castling |= host::CastleBlackLong;
  if (p.castling & kCastleBS) h.castling |= host::CastleBlackShort;
  h.ep_square = p.ep_target ? (p.ep_target & 7) * 8 + (p.ep_target >> 3) : hostchess::NoSquare;
  return h;
}

std::set<std::string> legal_texts(const BelvanePosition& p) {
  hostchess::MoveList list;
  hostchess::generate_legal(to_host(p), list);
  std::set<std::string> out;
  for (const auto& m : list) out.insert(hostchess::move_text(m));
  return out;
}

hostchess::Move host_move(const BelvanePosition& p, const std::string& text) {
  hostchess::MoveList list;
  hostchess::generate_legal(to_host(p), list);
  for (const auto& m : list)
    if (hostchess::move_text(m) == text) return m;
  ADD_FAILURE() << "no legal move " << text;
  return {};
}

std::vector<int> attackers(const BelvanePosition& p, int sq, int black) {
  std::vector<int> out;
  for (int s = 0; s < 64; ++s)
    if (p.squares[s] && black_piece(p.squares[s]) == (black != 0) && attacks(p, s, sq)) out.push_back(s);
  return out;
}

bool gives_check_brute(const BelvanePosition& p, const std::string& text) {
  const hostchess::Position after = hostchess::make_move(to_host(p), host_move(p, text));
  // after.side is the side to move once the move is made, so this asks about the mover's opponent.
  return hostchess::in_check(after, after.side);
}

// Judges a move by piece values alone. It passes at once if the captured piece is worth at least
// the mover; otherwise the difference is the risk, weighed against the cheapest direct enemy
// attacker. Rook takes pawn risks 5 - 1 = 4: a knight (3) attacking the square makes it false,
// while a queen leaves 9 - 4 = 5, enough if a rook or cheaper piece defends directly. Failing
// that, defenders must be at least as many as attackers.
bool exchange_filter_brute(const BelvanePosition& p0, int from, int to) {
  BelvanePosition p = p0;
  const int mover = p.squares[from];
  const int v = p.squares[to] ? kValue[p.squares[to] & 7] : 0;
  const int m = kValue[mover & 7];
  if (v >= m) return true;
  const int risk = m - v;
  // The mover leaves its square so that it neither counts as a defender nor blocks a slider behind
  // it.
  p.squares[from] = 0;
  // Direct attackers and attackers behind a battery of one side.
  auto scan = [&](bool black, int& cheapest) {
    int count = 0;
    cheapest = -1;
    for (int s = 0; s < 64; ++s) {
      const int code = p.squares[s];
      if (!code || black_piece(code) != black) continue;
      BelvanePosition clear = p;
      bool battery = false;
      bool reaches = attacks(p, s, to);
      if (!reaches && (code & 7) >= kBishop && (code & 7) <= kQueen) {
        // Remove, nearest to T first, pieces on the line that attack T themselves.
        const int df = (s & 7) - (to & 7), dr = (s >> 3) - (to >> 3);
        const int sf = df > 0 ? 1 : df < 0 ? -1 : 0, sr = dr > 0 ? 1 : dr < 0 ? -1 : 0;
        const bool line = (df == 0 || dr == 0 || std::abs(df) == std::abs(dr));
        const bool fits = line && (((df == 0 || dr == 0) && (code & 7) != kBishop) ||
                                   (std::abs(df) == std::abs(dr) && (code & 7) != kRook));
        // The walk below ends only on reaching s; from an unaligned square it would miss s and
        // index outside the board.
        if (fits) {
          for (int f = (to & 7) + sf, r = (to >> 3) + sr; f != (s & 7) || r != (s >> 3); f += sf, r += sr) {
            const int y = clear.squares[r * 8 + f];
            if (!y) continue;
            const bool next_to = f == (to & 7) + sf && r == (to >> 3) + sr;
            if ((y & 7) == kKing || (!next_to && (y & 7) == kPawn) || !attacks(clear, r * 8 + f, to)) break;
            // Taken off the copy so that the next piece outwards can see the target; p stays whole
            // for the other squares of the scan.
            clear.squares[r * 8 + f] = 0;
            battery = true;
          }
          reaches = battery && attacks(clear, s, to);
        }
      }
      if (!reaches) continue;
      ++count;
      // A piece behind a battery adds to the count but not to the cheapest value, since it cannot
      // capture first.
      if (!battery && (cheapest < 0 || kValue[code & 7] < cheapest)) cheapest = kValue[code & 7];
    }
    return count;
  };
  const bool black = black_piece(mover);
  int a;
  const int attack_count = scan(!black, a);
  if (a < 0) return true;
  if (a < risk) return false;
  int d;
  const int defend_count = scan(black, d);
  return (d >= 0 && a - risk >= d) || defend_count >= attack_count;
}

std::string text_of(int from, int to, std::uint8_t flags) {
  char t[6];
  cells_to_text(from, to, flags, t);
  return t;
}

// Moves are listed in delivery order without being made, so none is dropped here for leaving the
// king in check. The run overwrites the generator state in rec(k).
std::vector<std::string> generated(Engine& e, int k, Gen kind, int target) {
  std::vector<std::string> out;
  gen_start(e, k, kind, target);
  GenMove m;
  while (gen_next(e, k, m)) out.push_back(text_of(m.from, m.to, 0));
  return out;
}

int square(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

std::vector<std::string> sample_fens(std::size_t suite_cases) {
  std::vector<std::string> out;
  for (const auto& c : testkit::read_epd("perft.epd")) out.push_back(c.fen);
  const auto suite = testkit::read_epd("perftsuite.epd");
  for (std::size_t i = 0; i < suite.size() && i < suite_cases; ++i) out.push_back(suite[i].fen);
  return out;
}

}  // namespace belvane::test
