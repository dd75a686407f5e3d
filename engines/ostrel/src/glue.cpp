// Request loading, time budget, reports and entry points of the Ostrel plug-ins.
#include "glue.h"

#include <algorithm>

#include "make.h"
#include "movegen.h"
#include "platform/win32.h"

OSTREL_NAMESPACE_BEGIN

namespace {

// Host piece code (low three bits) to engine piece.
constexpr std::uint8_t kPieceFromHost[8] = {NoPiece, King, Queen, Knight, Bishop, Rook, Pawn, NoPiece};
// Host promotion code to engine piece, and back.
constexpr std::uint8_t kPromotionFromHost[8] = {0, 0, Queen, Knight, Bishop, Rook, 0, 0};
constexpr std::uint8_t kPromotionToHost[7] = {0, 0, host::PieceKnight, host::PieceBishop, host::PieceRook,
                                              host::PieceQueen, 0};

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

host::HostMove ostrel_move_to_host(OstrelMove m) {
  host::HostMove h{};
  h.from = static_cast<std::uint8_t>(host::swap_square_halves(move_from(m) & 63));
  h.to = static_cast<std::uint8_t>(host::swap_square_halves(move_to(m) & 63));
  h.flags = 0;
  const int piece = move_promotion(m);
  h.promotion = (move_flags(m) & FlagPromotion) && piece >= Knight && piece <= Queen ? kPromotionToHost[piece] : 0;
  return h;
}

// Centipawns within the mate band (held to 16 bits), else plies to the mate.
host::HostScore ostrel_score_to_host(int score) {
  if (score > kMateBand) return {static_cast<std::int16_t>(std::min(kInfinity - score, 32767)), host::ScoreMate};
  if (score < -kMateBand)
    return {static_cast<std::int16_t>(std::max(-(kInfinity + score), -32767)), host::ScoreMate};
  return {static_cast<std::int16_t>(std::clamp(score, -32767, 32767)), host::ScoreCentipawns};
}

// Starts the engine once: tables from memoryKB / 1024 megabytes.
int OstrelPlugin::eng1(host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current, host::DepthDisplay* depth,
                       host::NodesDisplay* nodes, host::MemoryDisplay* memory, int memory_kb) {
  if (initialised_.load() || busy_.load() || mainline_) return 1;
  if (initialised_.exchange(1) == 1) return 1;
  if (!tables_.size_hash(memory_kb / 1024)) {
    initialised_.store(0);
    return 2;
  }
  mainline_ = mainline;
  current_ = current;
  depth_ = depth;
  nodes_ = nodes;
  memory_ = memory;
  busy_.store(0);
  if constexpr (kVersion.writes_memory_figure)
    if (memory) memory->memory = std::max(memory_kb, 0) & ~1023;
  return 0;
}

// Frees the tables and forgets the records; refused while a search runs.
int OstrelPlugin::eng2() {
  if (busy_.load() || !initialised_.load()) return 0;
  tables_.release();
  mainline_ = nullptr;
  current_ = nullptr;
  depth_ = nullptr;
  nodes_ = nullptr;
  memory_ = nullptr;
  return initialised_.exchange(0);
}

// One request: load, budget, 341, search.  A refused request answers 0
// without a report; so does a call before Eng1 or during a search.
int OstrelPlugin::eng9(const host::AnalyseRequest* request) {
  if (!request || !initialised_.load() || busy_.load()) return 0;
  if (ostrel_load_request(*request, request_)) return 0;
  limits_ = ostrel_time_budget(*request);
  flags_.ponder.store(limits_.ponder ? 1 : 0, std::memory_order_relaxed);
  flags_.stop.store(0, std::memory_order_relaxed);  // before 341, so a stop sent from inside it stands
  last_depth_ = 0;
  host::send_report(host::ReportNewAnalysis, mainline_);
  busy_.store(1);
  const OstrelPosition root = request_.position;
  const OstrelMove best = searcher_.deepen(root, limits_.target, request_.keys, request_.key_count);
  busy_.store(0);
  return static_cast<int>(best);
}

void OstrelPlugin::send_nodes() {
  if (!nodes_) return;
  const std::uint64_t n = searcher_.nodes();
  nodes_->nodes_low = static_cast<std::uint32_t>(n);
  nodes_->nodes_high = static_cast<std::uint32_t>(n >> 32);
  nodes_->zero = 0;
  host::send_report(host::ReportNodes, nodes_);
}

// 344, or the stop when the depth passes the limit.
void OstrelPlugin::on_depth(int depth) {
  if (stopped()) return;
  if (depth > limits_.depth_limit) {
    flags_.stop.store(1, std::memory_order_relaxed);
    return;
  }
  last_depth_ = depth;
  if (!depth_) return;
  depth_->depth = static_cast<std::int16_t>(depth);
  depth_->sel_depth = 0;
  host::send_report(host::ReportDepth, depth_);
}

// 343 and 342 from depth 6 on.
void OstrelPlugin::on_root_move(OstrelMove move, int number) {
  if (stopped() || last_depth_ < 6) return;
  send_nodes();
  if (stopped() || !current_) return;
  current_->move = ostrel_move_to_host(move);
  current_->number = static_cast<std::int16_t>(number);
  current_->count = 0;
  host::send_report(host::ReportCurrentMove, current_);
}

// 343, then the line with score and seconds as 340.
void OstrelPlugin::on_line(const OstrelMove* line, int score) {
  if (stopped()) return;
  send_nodes();
  if (stopped() || !mainline_) return;
  int n = 0;
  while (n < host::MaxLineMoves && line[n]) {
    mainline_->pv[n] = ostrel_move_to_host(line[n]);
    ++n;
  }
  mainline_->flags = host::FlagsSingleLine;
  mainline_->reserved_88 = 0;
  mainline_->pv_length = static_cast<std::int16_t>(n);
  const host::HostScore s = ostrel_score_to_host(score);
  mainline_->score = s.value;
  mainline_->score_kind = s.kind;
  if constexpr (kVersion.seconds_clock)
    mainline_->seconds = static_cast<std::int32_t>(searcher_.elapsed());
  else
    mainline_->seconds = static_cast<std::int32_t>(host::elapsed_seconds(GetTickCount(), searcher_.start_ticks()));
  host::send_report(host::ReportMainline, mainline_);
}

OSTREL_NAMESPACE_END
