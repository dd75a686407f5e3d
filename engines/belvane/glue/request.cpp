// Request loading: the host's board, rights and game moves in the engine's
// terms.
#include "belvane/glue/request.h"

#include <algorithm>
#include <cstdint>

// Turns a host request into an engine position and search limits. request_to_position sets up the
// board and then replays the game moves, while request_to_limits reads only mode, clock, depth and
// ponder state. Squares pass through swap_halves, because host and engine number them differently.
BELVANE_NAMESPACE_BEGIN
namespace {

// Host piece codes (king 1, queen 2, knight 3, bishop 4, rook 5, pawn 6,
// black + 8) to position-record codes.
constexpr std::uint8_t kHostToEngine[16] = {0, 6, 5, 2, 3, 4, 1, 0, 0, 14, 13, 10, 11, 12, 9, 0};

// Square rank * 8 + file from a host square file * 8 + rank, and back.
constexpr int swap_halves(int s) { return ((s & 7) << 3) | ((s >> 3) & 7); }

}  // namespace

// Castling rights survive only with king and rook on their home squares, whatever the host claims.
// With start_flag set, the request's board, side and rights are not read.
BelvanePosition request_board(const host::AnalyseRequest& r) {
  if (r.start_flag) return initial_position();
  BelvanePosition p{};
  for (int s = 0; s < 64; ++s) p.squares[swap_halves(s)] = kHostToEngine[r.board[s] & 15];
  p.side = r.side_to_move ? 1 : 0;
  auto at = [&](int s) { return p.squares[s]; };
  if (at(4) == kKing) {
    if ((r.castling & host::CastleWhiteLong) && at(0) == kRook) p.castling |= kCastleWL;
    if ((r.castling & host::CastleWhiteShort) && at(7) == kRook) p.castling |= kCastleWS;
  }
  if (at(60) == (kKing | kBlackPiece)) {
    if ((r.castling & host::CastleBlackLong) && at(56) == (kRook | kBlackPiece)) p.castling |= kCastleBL;
    if ((r.castling & host::CastleBlackShort) && at(63) == (kRook | kBlackPiece)) p.castling |= kCastleBS;
  }
  const int f = r.ep_file;
  if (f >= 1 && f <= 8) {
    // An en passant file counts only if the pawn that could be taken is there. File 5 with Black
    // to move needs a white pawn on 28 (e4) and gives target 20 (e3).
    if (p.side == 1 && at(f - 1 + 24) == kPawn) p.ep_target = static_cast<std::uint8_t>(f - 1 + 16);
    if (p.side == 0 && at(f - 1 + 32) == (kPawn | kBlackPiece)) p.ep_target = static_cast<std::uint8_t>(f - 1 + 40);
  }
  return p;
}

BelvaneMove request_move(const host::HostMove& m) {
  BelvaneMove out{static_cast<std::uint8_t>(swap_halves(m.from & 63)), static_cast<std::uint8_t>(swap_halves(m.to & 63)), 0, 0};
  if (m.from > 63 || m.to > 63) out.from = out.to = 0;  // no move: refused by the engine
  if (m.flags & (host::MoveWhiteLong | host::MoveWhiteShort | host::MoveBlackLong | host::MoveBlackShort)) {
    out.flags = kKindCastle;
  } else if (m.flags & host::MoveDoubleStep) {
    out.flags = kKindDouble;
  } else if (m.flags & host::MovePromotion) {
    switch (m.promotion) {
      case host::PieceQueen: out.flags = kPromoteQueen; break;
      case host::PieceRook: out.flags = kPromoteRook; break;
      case host::PieceBishop: out.flags = kPromoteBishop; break;
      case host::PieceKnight: out.flags = kPromoteKnight; break;
      default: out.flags = 0; break;
    }
  } else if (m.flags & host::MoveEnPassant) {
    out.flags = kKindEnPassant;
  }
  return out;
}

int request_move_count(const host::AnalyseRequest& r) {
  const int n = r.move_count;
  return n < 0 ? 0 : n > host::MaxGameMoves ? host::MaxGameMoves : n;
}

SetupError request_to_position(Engine& e, const host::AnalyseRequest& r) {
  const SetupError err = setup_position(e, request_board(r));
  if (err != SetupError::None) return err;
  // Comes before the replay, while the engine still holds the setup position.
  save_game_start(e);
  const int n = request_move_count(r);
  for (int i = 0; i < n; ++i) play_game_move(e, request_move(r.game_moves[i]));
  return SetupError::None;
}

namespace {

constexpr std::int64_t kMinimumMs = 500;
constexpr int kDepthLimit = 47;

// A product of clock values, kept inside what the limits can hold.
std::int64_t saturate(std::int64_t v) {
  constexpr std::int64_t kMax = 0x7fffffff;
  return v > kMax ? kMax : v < -kMax ? -kMax : v;
}

}  // namespace

// Raises both times to at least 500 ms, then the maximum to at least the target. The order
// matters: the maximum is compared with the final target. A negative or too large depth becomes
// 47.
Limits set_time_limits(std::int64_t target, std::int64_t maximum, int depth) {
  target = saturate(target);
  maximum = saturate(maximum);
  if (target < kMinimumMs) target = kMinimumMs;
  if (maximum < kMinimumMs) maximum = kMinimumMs;
  if (maximum < target) maximum = target;
  if (depth < 0 || depth > kDepthLimit) depth = kDepthLimit;
  return Limits{static_cast<std::uint32_t>(target), static_cast<std::uint32_t>(maximum), depth, 0, false};
}

Limits request_to_limits(const host::AnalyseRequest& r) {
  std::int64_t target = -1, maximum = -1;
  int depth = kDepthLimit;
  switch (r.mode) {
    case host::ModeClock: {
      const std::int64_t t = r.remaining_seconds;
      const std::int64_t m = r.moves_to_go;
      if (m == host::MovesToGoRestOfGame) {
        // Milliseconds from seconds: 1/25 of the remaining time, and 1/8 at most. 300 s gives 12 s
        // and 37.5 s.
        target = t * 40;
        maximum = t * 125;
      } else if (m > 1) {
        // The target is the even share plus a third; the maximum keeps back 3 s for each move to
        // go. 600 s for 40 moves: a = 15000, target 20000, maximum min(100000, 480000) = 100000. A
        // share of 3 s or less gets no extension.
        const std::int64_t a = t * 1000 / m;
        target = saturate(a + a / 3);
        if (target < kMinimumMs) target = kMinimumMs;
        maximum = a > 3000 ? std::min(5 * target, (t - 3 * m) * 1000) : target;
      } else {
        // Uses all but 3 s of the clock: 10 s left gives 7000 ms.
        target = t * 1000 - 3000;
        if (target < kMinimumMs) target = kMinimumMs;
        maximum = target;
      }
      break;
    }
    case host::ModeDepth:
    case host::ModeAllMoves:
      depth = r.depth;
      break;
    default:
      break;
  }
  Limits l = set_time_limits(target, maximum, depth);
  // Pondering is tested first, so a ponder request keeps limit 0 even in depth or infinite mode.
  if (r.ponder == host::PonderPermanentBrain) {
    l.pondering = true;
  } else if (r.mode == host::ModeDepth || r.mode == host::ModeInfinite) {
    l.limit = kLimitNoTime;
  } else if (r.mode == host::ModeAllMoves) {
    l.limit = kLimitAllMoves;
  }
  return l;
}

BELVANE_NAMESPACE_END
