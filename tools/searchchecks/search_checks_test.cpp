// The search checks on every engine plug-in of the build:
// - every search ends: over positions from played games, short clock
//   searches (some of them pondering until a ponder hit) and fixed-depth
//   searches at small depths return within a generous bound with a legal
//   best move, and never report a depth beyond the one asked for (2d - 1
//   for a plug-in that searches and reports a depth d request as 2d - 1);
// - every mate distance a plug-in reports in a line is real (claims.h),
//   over those positions and over known ones (mates, and positions where
//   plug-ins once failed), in clock and depth modes.
// A mate solver is searched in its problem modes instead.  An endgame
// database does not search: it is sent each position as a board (it reads
// no game moves), answers one of few enough men with a legal move, and one
// of more with no move.  An engine that sends no move for a drawn root may
// answer one without a move.  The bound is a guard against a search that
// never ends, not a timing test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "claims.h"
#include "hostchess/notation.h"
#include "plugin_list.h"
#include "positions.h"
#include "probe.h"

namespace searchchecks {
namespace {

using plugins::plugin_label;
using plugins::plugin_paths;
using plugins::traits_of;

constexpr int kPositions = 300;
constexpr std::uint32_t kSeed = 20261226;
constexpr int kShards = 6;             // ctest cases per plug-in and mode, run in parallel
constexpr int kBoundSeconds = 30;      // a search that has not returned by then never ends
constexpr int kHashKb = 16384;
constexpr int kClockSeconds = 2;
constexpr int kLongerClockSeconds = 30;  // known positions: a search of about a second too
constexpr int kPonderEvery = 8;        // every 8th clock search ponders ...
constexpr int kPonderHitMs = 20;       // ... until a ponder hit this soon
constexpr int kMaxFailingPositions = 3;  // a shard stops after so many failing positions

// One way of searching: the request settings for the nth position.
struct Mode {
  const char* name;
  bool for_solver;
  hostchess::SearchSettings (*settings)(int n);
};

hostchess::SearchSettings clock_settings(int n) {
  hostchess::SearchSettings s;
  s.mode = host::ModeClock;
  s.remaining_seconds = kClockSeconds;
  if (n % kPonderEvery == kPonderEvery - 1) s.ponder = host::PonderPermanentBrain;
  return s;
}

hostchess::SearchSettings depth_settings(int n) {
  hostchess::SearchSettings s;
  s.mode = host::ModeDepth;
  s.depth = static_cast<std::int16_t>(1 + n % 4);
  return s;
}

hostchess::SearchSettings problem(std::int16_t mode, std::int16_t depth) {
  hostchess::SearchSettings s;
  s.mode = mode;
  s.depth = depth;
  return s;
}
hostchess::SearchSettings mate_settings(int) { return problem(host::ModeAllMoves, 3); }
hostchess::SearchSettings selfmate_settings(int) { return problem(host::ModeSelfmate, 3); }
hostchess::SearchSettings helpmate_settings(int) { return problem(host::ModeHelpmate, 3); }

const Mode kModes[] = {
    {"clock", false, clock_settings},
    {"depth", false, depth_settings},
    {"mate", true, mate_settings},
    {"selfmate", true, selfmate_settings},
    {"helpmate", true, helpmate_settings},
};

const std::vector<GamePosition>& positions() {
  static const std::vector<GamePosition> all = played_positions(kPositions, kSeed);
  return all;
}

// The position as the plug-in is sent it: a database plug-in reads the
// request's board and not its game moves, so it is sent the board the
// moves lead to.
GamePosition as_sent(const std::string& path, const GamePosition& p) {
  return traits_of(path).database ? as_board(p) : p;
}

std::string describe(const GamePosition& p, const hostchess::SearchSettings& s) {
  const std::string search = s.mode == host::ModeClock
                                 ? "clock " + std::to_string(s.remaining_seconds) + " s"
                                 : "mode " + std::to_string(s.mode) + " depth " + std::to_string(s.depth);
  return "position \"" + (p.fen.empty() ? std::string("startpos") : p.fen) + "\" moves \"" + p.moves + "\", " +
         search + (s.ponder ? " pondering" : "");
}

// What the mate checks of one test found, for its closing line.
struct Tally {
  int searches = 0;
  int claims = 0;
  int proven = 0;
  int unchecked = 0;  // beyond what one search keeps
  std::vector<std::string> undecided;

  void print(const std::string& what) const {
    std::printf("%s: %d searches, %d mate claims, %d proven, %zu undecided, %d unchecked\n", what.c_str(),
                searches, claims, proven, undecided.size(), unchecked);
    for (std::size_t i = 0; i < undecided.size() && i < 5; ++i) std::printf("  undecided: %s\n", undecided[i].c_str());
  }
};

bool same_position(const hostchess::Position& a, const hostchess::Position& b) {
  return std::equal(std::begin(a.board), std::end(a.board), std::begin(b.board)) && a.side == b.side &&
         a.castling == b.castling && a.ep_square == b.ep_square;
}

// The root is drawn by the rules of a plug-in that answers a drawn root
// without a move (PluginTraits::drawn_root_without_move), judged over the
// game moves of the request.
bool drawn_root(const hostchess::Game& game) {
  std::vector<hostchess::Position> reversible{game.start};  // since the last capture or pawn move
  for (const hostchess::Move& m : game.moves) {
    const hostchess::Position& before = reversible.back();
    const bool irreversible = host::host_piece_type(before.board[m.from]) == host::PiecePawn ||
                              before.board[m.to] != host::PieceEmpty;
    const hostchess::Position after = hostchess::make_move(before, m);
    if (irreversible) reversible.clear();
    reversible.push_back(after);
  }
  const hostchess::Position& root = reversible.back();
  int seen = 0;
  for (std::size_t i = 0; i + 1 < reversible.size(); ++i) seen += same_position(reversible[i], root);
  if (seen >= 2 || reversible.size() > 100) return true;
  int code[2] = {0, 0};
  for (std::uint8_t piece : root.board) {
    const int colour = hostchess::piece_colour(piece);
    switch (host::host_piece_type(piece)) {
      case host::PiecePawn: return false;
      case host::PieceKnight: code[colour] += 1; break;
      case host::PieceBishop: code[colour] += 4; break;
      case host::PieceRook: code[colour] += 16; break;
      case host::PieceQueen: code[colour] += 64; break;
      default: break;
    }
  }
  return code[0] <= 4 && code[1] <= 4 && !hostchess::in_check(root, root.side);
}

// Runs one search (a pondering one with a ponder hit soon after its start)
// and checks what the checks promise; answers whether it passed.
bool check_search(Probe& probe, const std::string& path, const hostchess::SearchSettings& settings,
                  const host::AnalyseRequest& request, const std::string& what, Tally& tally) {
  const PluginTraits traits = traits_of(path);
  hostchess::Game game;
  std::string error;
  if (!hostchess::read_request(request, game, error)) {
    ADD_FAILURE() << what << ": " << error;
    return false;
  }
  const hostchess::Position& root = game.current;
  int failures = 0;
  auto fail = [&](const std::string& message) {
    ++failures;
    ADD_FAILURE() << what << ": " << message;
  };
  const bool pondering = settings.ponder == host::PonderPermanentBrain;
  SearchOutcome o = probe.search(request, kBoundSeconds, pondering ? std::optional<int>(kPonderHitMs) : std::nullopt);
  ++tally.searches;
  if (!o.returned) fail("Eng9 did not return within " + std::to_string(kBoundSeconds) + " s (stopped with Eng3)");
  // A database plug-in answers only positions of as many men as its tables
  // hold; of more it gives no value and no move.
  int men = 0;
  for (std::uint8_t code : root.board) men += code != 0;
  const bool beyond_tables = traits.database && men > traits.database_men;
  if (o.best) {
    hostchess::MoveList legal;
    hostchess::generate_legal(root, legal);
    bool found = false;
    for (const hostchess::Move& m : legal) found = found || host::same_move(hostchess::to_host_move(m), *o.best);
    if (!found) fail("the best move " + hostchess::move_text(*o.best) + " is not legal");
    if (beyond_tables) fail("a move for a position of " + std::to_string(men) + " men, more than its tables hold");
  } else if (!traits.mate_solver && !beyond_tables && o.returned &&
             !(traits.drawn_root_without_move && drawn_root(game))) {
    fail("no best move");
  }
  const int deepest = traits.depth_in_plies ? std::max(2 * settings.depth - 1, 1) : settings.depth;
  if (settings.mode == host::ModeDepth && o.deepest > deepest)
    fail("depth " + std::to_string(o.deepest) + " reported, beyond the depth asked for");
  tally.unchecked += o.claims_cut;
  for (const Claim& c : o.claims) {
    ++tally.claims;
    const ClaimCheck check = check_claim(root, c, traits, settings.mode);
    if (check.verdict == Verdict::Refuted) fail("false mate: " + claim_text(c) + " (" + check.detail + ")");
    if (check.verdict == Verdict::Proven) ++tally.proven;
    if (check.verdict == Verdict::Undecided) tally.undecided.push_back(what + ": " + claim_text(c) + ", " + check.detail);
  }
  return failures == 0;
}

// A test on one plug-in, skipped when the plug-in cannot load in this
// build: the file it needs beside it (a library that a later build adds)
// is not there.
template <class Param>
class PluginTest : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    const std::string& path = this->GetParam().path;
    const std::string missing = plugins::missing_needed_file(path);
    if (!missing.empty()) GTEST_SKIP() << path << " needs " << missing << " beside it, which this build does not have";
  }
};

// ---- Positions from played games -------------------------------------------

struct ShardParam {
  std::string path;
  const Mode* mode;
  int shard;
};

void PrintTo(const ShardParam& p, std::ostream* out) {
  *out << plugin_label(p.path) << " " << p.mode->name << " shard " << p.shard;
}

class PlayedPositions : public PluginTest<ShardParam> {};

TEST_P(PlayedPositions, SearchesEndAndTheirMatesAreReal) {
  const ShardParam& p = GetParam();
  Probe probe(p.path, kHashKb);
  ASSERT_TRUE(probe.ready()) << probe.error();
  Tally tally;
  int failing = 0;
  for (int n = p.shard; n < static_cast<int>(positions().size()); n += kShards) {
    const hostchess::SearchSettings settings = p.mode->settings(n);
    const GamePosition position = as_sent(p.path, positions()[n]);
    const host::AnalyseRequest request = position_request(position, settings);
    if (!check_search(probe, p.path, settings, request, describe(position, settings), tally) &&
        ++failing >= kMaxFailingPositions) {
      ADD_FAILURE() << "stopped after " << failing << " failing positions";
      break;
    }
  }
  tally.print(plugin_label(p.path) + " " + p.mode->name + " shard " + std::to_string(p.shard));
}

std::vector<ShardParam> shard_params() {
  std::vector<ShardParam> params;
  for (const std::string& path : plugin_paths())
    for (const Mode& m : kModes)
      if (m.for_solver == traits_of(path).mate_solver)
        for (int s = 0; s < kShards; ++s) params.push_back({path, &m, s});
  return params;
}

std::string shard_name(const ::testing::TestParamInfo<ShardParam>& info) {
  return plugin_label(info.param.path) + "_" + info.param.mode->name + "_" + std::to_string(info.param.shard);
}

INSTANTIATE_TEST_SUITE_P(Plugins, PlayedPositions, ::testing::ValuesIn(shard_params()), shard_name);

// ---- Known positions --------------------------------------------------------

// Positions with a forced mate (for either side to move), positions in
// which plug-ins once reported mates that did not exist, and positions on
// which searches once never ended.
const char* const kKnownPositions[] = {
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
    "r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1",
    "k7/8/1K6/8/8/8/8/7R b - - 0 1",
    // Mates in one of few men, one of them a capture: what a database
    // plug-in values without its tables.
    "k7/8/1K6/8/8/8/8/6R1 w - - 0 1",
    "n6k/8/6K1/8/8/8/8/R7 w - - 0 1",
    "7k/5K2/8/6Q1/8/8/8/8 b - - 0 1",
    "1r4k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 1",
    "3r2k1/3r1ppp/8/8/8/8/5PPP/1R4K1 b - - 0 1",
    "8/8/1B6/6R1/8/2K5/8/5k2 w - - 0 1",
    "rn1qkbnr/ppp2p1p/3p2p1/4N3/2B1P3/2N5/PPPP1PPP/R1BbK2R w KQkq - 0 1",
    "4kb1r/p2n1ppp/4q3/4p1B1/4P3/1Q6/PPP2PPP/2KR4 w k - 0 1",
    "r1bk2nr/p2p1pNp/n2B4/1p1NP2P/6P1/3P1Q2/P1P1K3/q5b1 w - - 0 1",
    "rr4k1/5ppp/8/8/8/2Q5/2R2PPP/2R3K1 w - - 0 1",
    "1R6/8/4NK2/5p1k/8/8/8/8 w - - 0 1",
    "3k4/8/2K5/6N1/5p2/8/8/2R5 w - - 0 1",
    "rnb1kb1r/pp3ppp/2p5/4q3/4n3/3Q4/PPPB1PPP/2KR1BNR w kq - 0 1",
    "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1",
    "3Q4/6k1/1P6/8/6KP/8/5P2/8 w - - 11 77",
    "8/8/p1Q3K1/3B4/1k6/6p1/4N3/8 w - - 5 64",
    "8/3b4/8/p3p3/P2nPk2/8/2r5/5K2 w - - 6 60",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9",
    "7r/8/1P1p4/2p1P1k1/p1P3p1/3P2Rb/KP4N1/8 b - - 0 46",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "1k3b1r/3Qp2p/8/1PP3p1/5N2/P7/1p1n4/R2K2R1 w - - 2 29",
    "2k5/8/8/8/8/8/3K4/R6R w - - 3 3",
    "1r2k3/7R/8/8/8/8/8/R3K3 b Q - 0 3",
};

// Composed problems for a mate solver, in its problem modes.
struct Problem {
  const char* fen;
  std::int16_t mode;
  int moves;
};
const Problem kProblems[] = {
    {"k7/8/1K6/8/8/8/8/6RR w - - 0 1", host::ModeAllMoves, 1},
    {"8/8/1B6/6R1/8/2K5/8/5k2 w - - 0 1", host::ModeAllMoves, 2},
    {"k7/8/2K5/8/8/8/7Q/8 w - - 0 1", host::ModeAllMoves, 2},
    {"2B5/2R5/8/8/8/1K6/8/1k6 w - - 0 1", host::ModeAllMoves, 2},
    {"1R6/8/4NK2/5p1k/8/8/8/8 w - - 0 1", host::ModeAllMoves, 3},
    {"3N4/8/8/8/5p2/8/k1K5/1R6 w - - 0 1", host::ModeAllMoves, 3},
    {"rnb1kb1r/pp3ppp/2p5/4q3/4n3/3Q4/PPPB1PPP/2KR1BNR w kq - 0 1", host::ModeAllMoves, 3},
    {"3Q4/6k1/1P6/8/6KP/8/5P2/8 w - - 11 77", host::ModeAllMoves, 4},
    {"8/5N2/7B/8/4R3/5q1k/Q7/6K1 w - - 0 1", host::ModeSelfmate, 1},
    {"7K/5kp1/2R5/8/3B2Q1/8/6q1/8 w - - 0 1", host::ModeSelfmate, 2},
    {"8/5p2/6qB/8/8/6R1/2Q5/4k2K w - - 0 1", host::ModeSelfmate, 2},
    {"8/8/2n5/8/4BK2/8/6pk/8 b - - 0 1", host::ModeHelpmate, 2},
    {"8/8/8/8/3K4/8/1R5b/5k2 b - - 0 1", host::ModeHelpmate, 2},
    {"7k/3nK3/7B/8/5p2/8/8/8 b - - 0 1", host::ModeHelpmate, 2},
};

struct KnownParam {
  std::string path;
  const char* mode;  // clock, depth, or problems for a mate solver
};

void PrintTo(const KnownParam& p, std::ostream* out) { *out << plugin_label(p.path) << " " << p.mode; }

class KnownPositions : public PluginTest<KnownParam> {};

TEST_P(KnownPositions, SearchesEndAndTheirMatesAreReal) {
  const KnownParam& p = GetParam();
  Probe probe(p.path, kHashKb);
  ASSERT_TRUE(probe.ready()) << probe.error();
  Tally tally;
  auto run = [&](const char* fen, const hostchess::SearchSettings& s) {
    const GamePosition position{fen, ""};
    check_search(probe, p.path, s, position_request(position, s), describe(position, s), tally);
  };
  const std::string mode = p.mode;
  if (mode == "problems") {
    // Each problem at its length and one move more.
    for (const Problem& pr : kProblems)
      for (int extra : {0, 2}) run(pr.fen, problem(pr.mode, static_cast<std::int16_t>(2 * pr.moves - 1 + extra)));
  } else {
    for (const char* fen : kKnownPositions) {
      if (mode == "clock") {
        run(fen, clock_settings(0));
        run(fen, clock_settings(kPonderEvery - 1));
        hostchess::SearchSettings longer = clock_settings(0);
        longer.remaining_seconds = kLongerClockSeconds;
        run(fen, longer);
      } else {
        for (int depth = 2; depth <= 6; ++depth) {
          hostchess::SearchSettings s;
          s.mode = host::ModeDepth;
          s.depth = static_cast<std::int16_t>(depth);
          run(fen, s);
        }
      }
    }
  }
  tally.print(plugin_label(p.path) + " known positions " + p.mode);
}

std::vector<KnownParam> known_params() {
  std::vector<KnownParam> params;
  for (const std::string& path : plugin_paths()) {
    if (traits_of(path).mate_solver) {
      params.push_back({path, "problems"});
    } else {
      params.push_back({path, "clock"});
      params.push_back({path, "depth"});
    }
  }
  return params;
}

std::string known_name(const ::testing::TestParamInfo<KnownParam>& info) {
  return plugin_label(info.param.path) + "_" + info.param.mode;
}

INSTANTIATE_TEST_SUITE_P(Plugins, KnownPositions, ::testing::ValuesIn(known_params()), known_name);

}  // namespace
}  // namespace searchchecks
