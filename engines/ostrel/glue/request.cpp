// Request loading and the time budget of the Ostrel plug-ins.
#include "ostrel/glue/request.h"

#include <algorithm>

#include "ostrel/engine/makemove.h"
#include "ostrel/engine/movegen.h"

OSTREL_NAMESPACE_BEGIN

namespace {

// Host piece code (low three bits) to engine piece.
constexpr std::uint8_t kPieceFromHost[8] = {NoPiece, King, Queen, Knight, Bishop, Rook, Pawn, NoPiece};
// Host promotion code to engine piece.
constexpr std::uint8_t kPromotionFromHost[8] = {0, 0, Queen, Knight, Bishop, Rook, 0, 0};

// Host castling rights (1 white long, 2 white short, 4 black long, 8 black
// short) to engine rights.
std::uint8_t castling_from_host(int rights) {
  std::uint8_t r = 0;
  if (rights & host::CastleWhiteShort) r |= WhiteShort;
  if (rights & host::CastleWhiteLong) r |= WhiteLong;
  if (rights & host::CastleBlackShort) r |= BlackShort;
  if (rights & host::CastleBlackLong) r |= BlackLong;
  return r;
}

// The request's own board: host square file*8 + rank to engine rank*8 + file.
const char* load_board(const host::AnalyseRequest& r, OstrelPosition& p) {
  p = OstrelPosition{};
  for (int sq = 0; sq < 64; ++sq) {
    const int code = r.board[host::swap_square_halves(sq)];
    const std::uint8_t piece = kPieceFromHost[code & 7];
    p.board[sq] = piece == NoPiece ? kEmpty
                                   : OstrelSquare{piece, static_cast<std::uint8_t>((code & 8) ? Black : White)};
  }
  p.side = r.side_to_move ? Black : White;
  p.castling = ostrel_castling_at_home(p, castling_from_host(r.castling));
  if (!ostrel_finish_position(p)) return "each side needs exactly one king";
  if (const char* why = ostrel_board_fault(p)) return why;
  if (r.ep_file >= 1 && r.ep_file <= 8) {
    ostrel_set_en_passant(p, r.ep_file - 1);
    p.key = ostrel_key_of(p);
  }
  return nullptr;
}

}  // namespace

// Clock mode: a share of the remaining time plus the increment; depth mode:
// the request's depth; every other mode: no limit.
SearchLimits ostrel_time_budget(const host::AnalyseRequest& r) {
  SearchLimits limits{kDefaultDepthLimit, kUnlimited, r.ponder == host::PonderPermanentBrain};
  if (r.mode == host::ModeClock) {
    const std::int64_t seconds = std::max<std::int64_t>(r.remaining_seconds, 0);
    const std::int64_t increment = std::max<std::int64_t>(r.increment_seconds, 0);
    const int m = r.moves_to_go;
    std::int64_t target;
    if constexpr (kVersion.seconds_clock) {
      // Moves to go 0 (or below) is read as the rest of the game.
      target = m == host::MovesToGoRestOfGame || m <= 0 ? seconds / kRestOfGameDivisor : seconds / m;
      target = std::max<std::int64_t>(target, kMinTarget) + increment;
    } else {
      target = m == host::MovesToGoRestOfGame ? seconds * 100 / kRestOfGameDivisor
                                              : seconds * 100 / std::max(kMinMovesDivisor, m + 1);
      target = std::max<std::int64_t>(target, kMinTarget) + increment * 100;
    }
    limits.target = static_cast<std::int32_t>(std::min<std::int64_t>(target, kUnlimited));
  } else if (r.mode == host::ModeDepth) {
    limits.depth_limit = std::clamp<int>(r.depth, 1, kDefaultDepthLimit);
  }
  return limits;
}

// Flags from MoveFlags; the pawn flag from the board.
OstrelMove ostrel_game_move(const host::HostMove& m, const OstrelPosition& p) {
  const int from = host::swap_square_halves(m.from & 63), to = host::swap_square_halves(m.to & 63);
  int flags = 0, promotion = 0;
  if (m.flags & host::MoveCapture) flags |= FlagCapture;
  if (m.flags & (host::MoveWhiteLong | host::MoveWhiteShort | host::MoveBlackLong | host::MoveBlackShort))
    flags |= FlagCastling;
  if (m.flags & host::MoveEnPassant) flags |= FlagEnPassant | FlagCapture;
  if (m.flags & host::MoveDoubleStep) flags |= FlagDoubleStep;
  if (m.flags & host::MovePromotion) {
    flags |= FlagPromotion;
    promotion = kPromotionFromHost[m.promotion & 7];
  }
  if (p.board[from].piece == Pawn) flags |= FlagPawnMove;
  return make_move_word(from, to, flags, promotion);
}

// Only a move the generator offers and the make accepts is played, with the
// generator's flags, so that wrong MoveFlags cannot corrupt the position.
OstrelMove ostrel_match_legal(const OstrelPosition& p, OstrelMove move) {
  MoveList list;
  ostrel_generate(p, list, Ordering{});
  for (int i = 0; i < list.count; ++i) {
    const OstrelMove m = list.entry[i].move;
    if (move_from(m) != move_from(move) || move_to(m) != move_to(move)) continue;
    if ((move_flags(m) & FlagPromotion) && move_promotion(m) != move_promotion(move)) continue;
    OstrelPosition copy = p;
    if (ostrel_make_move(copy, m)) return m;
  }
  return 0;
}

// Position, then the game moves with the key after each.
const char* ostrel_load_request(const host::AnalyseRequest& r, LoadedRequest& out) {
  OstrelPosition& p = out.position;
  out.key_count = 0;
  if (r.start_flag) {
    ostrel_initial_position(p);
  } else if (const char* why = load_board(r, p)) {
    return why;
  }
  if (r.move_count < 0 || r.move_count > kMaxGameMoves) return "game move count out of range";
  out.keys[out.key_count++] = p.key;
  for (int i = 0; i < r.move_count; ++i) {
    const host::HostMove& hm = r.game_moves[i];
    if (hm.from > 63 || hm.to > 63) return "illegal game move";
    OstrelMove m = ostrel_game_move(hm, p);
    // The promotion piece byte counts even when MoveFlags lacks its bit.
    m = (m & 0x00ffffffu) | static_cast<OstrelMove>(kPromotionFromHost[hm.promotion & 7]) << 24;
    m = ostrel_match_legal(p, m);
    if (!m || !ostrel_make_move(p, m)) return "illegal game move";
    out.keys[out.key_count++] = p.key;
  }
  return nullptr;
}

OSTREL_NAMESPACE_END
