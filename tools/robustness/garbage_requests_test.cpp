// Requests that no sound host sends, handed to every engine plug-in: each
// must answer without crashing, without writing outside its display records
// and without reporting an illegal move.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "hostchess/movegen.h"
#include "hostchess/request.h"
#include "hostplugin/plugin.h"
#include "plugin_list.h"
#include "testkit/contract.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace {

using Rng = std::mt19937;

int pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Short searches: fixed depth, all moves or a short clock, never unlimited;
// for the mate solver also its problem kinds.
void bound_search(host::AnalyseRequest& r, Rng& rng, bool solver) {
  static const std::int16_t modes[] = {host::ModeClock, host::ModeDepth, host::ModeAllMoves,
                                       host::ModeSelfmate, host::ModeHelpmate};
  r.lines_wanted = static_cast<std::int16_t>(pick(rng, -3, 70));
  r.mode = modes[pick(rng, 0, solver ? 4 : 2)];
  r.depth = static_cast<std::int16_t>(pick(rng, -2, 3));
  r.remaining_seconds = pick(rng, -5, 2);
  r.increment_seconds = pick(rng, -1, 1);
  r.moves_to_go = static_cast<std::int16_t>(pick(rng, 0, 3) == 0 ? host::MovesToGoRestOfGame : pick(rng, -2, 40));
  r.ponder = 0;
}

void random_bytes(std::uint8_t* p, std::size_t n, Rng& rng) {
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(pick(rng, 0, 255));
}

// A board of random men with one king a side, or of random bytes.
void random_board(host::AnalyseRequest& r, Rng& rng) {
  if (pick(rng, 0, 3) == 0) {
    random_bytes(r.board, sizeof r.board, rng);
  } else {
    std::memset(r.board, 0, sizeof r.board);
    static const std::uint8_t men[] = {2, 3, 4, 5, 6, 10, 11, 12, 13, 14};
    for (int n = pick(rng, 0, 20); n > 0; --n) r.board[pick(rng, 0, 63)] = men[pick(rng, 0, 9)];
    int kings = pick(rng, 0, 5) == 0 ? pick(rng, 0, 3) : 2;
    for (int k = 0; k < kings; ++k) r.board[pick(rng, 0, 63)] = (k % 2) ? 9 : 1;
  }
  r.start_flag = 0;
  r.side_to_move = static_cast<std::uint8_t>(pick(rng, 0, 2));
  r.ep_file = static_cast<std::uint8_t>(pick(rng, 0, 10));
  r.castling = static_cast<std::uint8_t>(pick(rng, 0, 255));
}

// The game so far: a random legal playout, sometimes with a corrupted move,
// random move bytes, or a count out of range.
void random_game(host::AnalyseRequest& r, Rng& rng) {
  int kind = pick(rng, 0, 3);
  if (kind == 0) {
    random_bytes(reinterpret_cast<std::uint8_t*>(r.game_moves), sizeof r.game_moves, rng);
    r.move_count = static_cast<std::int16_t>(pick(rng, -600, 700));
    return;
  }
  hostchess::Game game;
  std::string error;
  r.move_count = 0;
  if (!hostchess::read_request(r, game, error)) {
    r.move_count = static_cast<std::int16_t>(pick(rng, 0, 3));
    return;
  }
  hostchess::Position pos = game.current;
  int plies = pick(rng, 0, kind == 1 ? 12 : 300);
  int count = 0;
  for (; count < plies && count < host::MaxGameMoves; ++count) {
    hostchess::MoveList legal;
    hostchess::generate_legal(pos, legal);
    if (legal.count == 0) break;
    const hostchess::Move& m = legal.moves[pick(rng, 0, legal.count - 1)];
    r.game_moves[count] = hostchess::to_host_move(m);
    pos = hostchess::make_move(pos, m);
  }
  r.move_count = static_cast<std::int16_t>(count);
  if (count > 0 && pick(rng, 0, 2) == 0) {
    host::HostMove& bad = r.game_moves[pick(rng, 0, count - 1)];
    bad.to = static_cast<std::uint8_t>(pick(rng, 0, 255));
  }
}

host::AnalyseRequest garbage_request(Rng& rng, bool solver) {
  host::AnalyseRequest r;
  random_bytes(reinterpret_cast<std::uint8_t*>(&r), sizeof r, rng);
  if (pick(rng, 0, 2) == 0) {
    r.start_flag = static_cast<std::uint8_t>(pick(rng, 1, 255));
  } else {
    random_board(r, rng);
  }
  random_game(r, rng);
  bound_search(r, rng, solver);
  return r;
}

// A report may not change a block that its flags leave invalid; the mate
// solver's solution report writes its move into the first PV slot without
// the PV flag, which the host does not read.
bool tolerated(bool solver, const std::string& fault) {
  return solver &&
         fault.find("(principal variation) changed in a report with flags 0x14") != std::string::npos;
}

class GarbageRequests : public ::testing::TestWithParam<std::string> {};

TEST_P(GarbageRequests, AreAnsweredSafely) {
  const std::string& path = GetParam();
  const std::string missing = plugins::missing_needed_file(path);
  if (!missing.empty()) GTEST_SKIP() << path << " needs " << missing << " beside it, which this build does not have";
  hostplugin::LoadedPlugin plugin;
  std::string error;
  ASSERT_TRUE(plugin.load(path, error)) << error;
  testkit::Session session(plugin.entries(), 1024);
  Rng rng(20261226);
  const bool solver = plugins::traits_of(path).mate_solver;
  // The database plug-ins answer the request's board and do not read its
  // game moves: their root moves are judged on that board.
  const bool database = plugins::traits_of(path).database;
  int answered = 0;  // requests that ended with a best line
  for (int i = 0; i < 120; ++i) {
    host::AnalyseRequest request = garbage_request(rng, solver);
    host::AnalyseRequest sent = request;
    if (database) sent.move_count = 0;
    session.host().clear();
    {
      // A short search at most: stop whatever is still running.
      testkit::DelayedCall stop(session.stop_action(), std::chrono::milliseconds(400));
      session.search(request, 60);
    }
    if (session.host().count(host::ReportMainline) > 0) ++answered;
    SCOPED_TRACE("request " + std::to_string(i));
    for (const std::string& f : session.host().faults())
      if (!tolerated(solver, f)) ADD_FAILURE() << f;
    for (const std::string& f : testkit::illegal_reported_moves(session.host().calls(), sent))
      if (f.find("cannot be played") == std::string::npos) ADD_FAILURE() << f;
    if (HasFailure()) break;
  }
  // The requests are not all refused: many are searched.
  std::printf("%s: %d of 120 requests answered with a line\n", path.c_str(), answered);
  EXPECT_GT(answered, solver ? 5 : 20);
}

std::string plugin_name(const ::testing::TestParamInfo<std::string>& info) {
  return plugins::plugin_label(info.param);
}

INSTANTIATE_TEST_SUITE_P(Plugins, GarbageRequests, ::testing::ValuesIn(plugins::plugin_paths()), plugin_name);

}  // namespace
