// The hash table, the search and the deepening driver, run through the
// glue's driver on engines of their own (no host records: nothing is
// reported).  Mates are checked by replaying the line with the host's chess.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "belvane/engine/hash.h"
#include "belvane/engine/ordering.h"
#include "belvane/engine/search.h"
#include "belvane/glue/iterate.h"
#include "belvane/glue/reports.h"
#include "belvane/glue/request.h"
#include "platform/win32.h"
#include "fixture.h"
#include "hostchess/movegen.h"
#include "hostchess/notation.h"
#include "testkit/recording_host.h"
#include "testkit/requests.h"

namespace belvane::test {
namespace {

constexpr Score kMateIn1 = 0x8000 - 96;  // the side to move mates with its first move

// A glue state with a 1 MB hash table of its own.
struct Searcher {
  std::unique_ptr<GlueState> g = std::make_unique<GlueState>();
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(4 * kHashChunkBytes + 32);

  Searcher() {
    engine_tables_init();
    auto at = reinterpret_cast<std::uintptr_t>(memory.data());
    build_chunk_table(g->engine.search.hash, reinterpret_cast<std::uint8_t*>((at + 31) & ~std::uintptr_t{31}),
                      4 * kHashChunkBytes);
    attach_reports(*g);
  }
  // Sets the request's position up and searches it to `depth`.
  int run(const host::AnalyseRequest& r, int depth, int lines = 1) {
    EXPECT_EQ(request_to_position(g->engine, r), SetupError::None);
    reset_reports(*g);
    g->lines_wanted = lines;
    return deepening_driver(*g, 500, 500, depth, kLimitNoTime);
  }
  int run(const char* fen, int depth, const char* moves = "", int lines = 1) {
    return run(testkit::depth_request(depth, fen, moves), depth, lines);
  }
  const SearchState& s() const { return g->engine.search; }
  // The reported line in coordinate notation.
  std::vector<std::string> line() const {
    std::vector<std::string> out;
    for (int i = 0; i < s().line_length; ++i) {
      char t[6];
      const BelvaneMove& m = s().line[i];
      cells_to_text(cell_of_square(m.from), cell_of_square(m.to), m.flags, t);
      out.push_back(t);
    }
    return out;
  }
};

// Replays the line from the FEN; answers whether it ends in checkmate.
bool line_mates(const char* fen, const std::vector<std::string>& line) {
  hostchess::Game game;
  std::string moves, error;
  for (const std::string& m : line) moves += m + " ";
  if (!hostchess::setup_game(fen, moves, game, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  hostchess::MoveList legal;
  hostchess::generate_legal(game.current, legal);
  return legal.count == 0 && hostchess::in_check(game.current, game.current.side);
}

// Brute force: does the side to move mate within n moves?
bool mates_within(const hostchess::Position& p, int n) {
  hostchess::MoveList moves;
  hostchess::generate_legal(p, moves);
  for (const hostchess::Move& m : moves) {
    const hostchess::Position q = hostchess::make_move(p, m);
    hostchess::MoveList replies;
    hostchess::generate_legal(q, replies);
    if (replies.count == 0) {
      if (hostchess::in_check(q, q.side)) return true;
      continue;
    }
    if (n == 1) continue;
    bool all = true;
    for (const hostchess::Move& r : replies)
      if (!mates_within(hostchess::make_move(q, r), n - 1)) {
        all = false;
        break;
      }
    if (all) return true;
  }
  return false;
}

TEST(Search, MatesComeWithTheirDistanceAndALineThatMates) {
  struct Case {
    const char* fen;
    int depth;
    int moves;  // mate in this many moves of the side to move; negative: it is mated
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 3, 1},
      {"7k/8/6K1/8/8/8/8/R7 b - - 0 1", 2, -1},
      {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 3, 1},
      {"6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", 5, 2},
      {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 7, 3},
  };
  for (const Case& c : cases) {
    Searcher x;
    ASSERT_EQ(x.run(c.fen, c.depth), 1) << c.fen;
    const Score expected = c.moves > 0 ? kMateIn1 - 192 * (c.moves - 1) : -(kMateIn1 - 96 - 192 * (-c.moves - 1));
    EXPECT_EQ(x.s().root_score, expected) << c.fen;
    const host::HostScore hs = score_to_host(static_cast<std::int16_t>(x.s().root_score), kContempt);
    EXPECT_EQ(hs.kind, host::ScoreMate);
    EXPECT_EQ(hs.value, c.moves) << c.fen;
    if (c.moves > 0) {
      EXPECT_EQ(x.s().line_length, 2 * c.moves - 1) << c.fen;
      EXPECT_TRUE(line_mates(c.fen, x.line())) << c.fen;
      hostchess::Position p;
      std::string error;
      ASSERT_TRUE(hostchess::parse_fen(c.fen, p, error));
      EXPECT_TRUE(mates_within(p, c.moves)) << c.fen;
      if (c.moves > 1) {
        EXPECT_FALSE(mates_within(p, c.moves - 1)) << c.fen;
      }
    }
  }
}

TEST(Search, NoLegalRootMoveEndsTheDriverAtOnce) {
  for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"}) {
    Searcher x;
    EXPECT_EQ(x.run(fen, 5), 0) << fen;
    EXPECT_EQ(x.s().root_count, 0);
    EXPECT_EQ(x.g->iteration, 0);
  }
}

TEST(Search, RepeatingAGamePositionScoresZero) {
  // Black threatens nothing, white is a rook up; after the game's shuffle
  // h1g1 h8g8 g1h1 g8h8, playing h1g1 again repeats the position after the
  // first game move, which the hash marks make a draw.
  Searcher x;
  x.run("7k/8/8/8/8/8/8/R6K w - - 0 1", 2, "h1g1 h8g8 g1h1 g8h8");
  ASSERT_GT(x.s().root_count, 1);
  for (int i = 0; i < x.s().root_count; ++i) {
    const BelvaneMove& m = x.s().root_moves[i];
    if (m.from == 7 && m.to == 6) {
      EXPECT_EQ(x.s().root_scores[i], 0);  // h1g1
    }
  }
  EXPECT_GT(x.s().root_score, 0x400);
}

TEST(Search, OneLegalRootMoveStopsAfterTheFourthIteration) {
  Searcher x;
  x.run("k7/8/8/8/8/8/1r6/K7 w - - 0 1", 20);  // Kxb2 is the one move
  ASSERT_EQ(x.s().root_count, 1);
  EXPECT_EQ(x.g->iteration, 4);
  EXPECT_EQ(x.s().root_score, 0);  // bare kings
}

TEST(Search, SeveralLinesAreDistinctAndOrdered) {
  Searcher x;
  x.run(nullptr, 5, "", 3);
  ASSERT_GE(x.g->line_count, 3);  // lines beyond the wanted ones may stay stored
  EXPECT_EQ(x.g->shown_lines, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(x.g->lines[i].depth, 5);
    if (i) {
      EXPECT_GE(x.g->lines[i - 1].engine_score, x.g->lines[i].engine_score);
    }
    for (int j = 0; j < i; ++j) EXPECT_FALSE(host::same_move(x.g->lines[i].moves[0], x.g->lines[j].moves[0]));
  }
}

TEST(Search, NextBestPassesLeaveOutTheMovesGiven) {
  Searcher x;
  x.run(nullptr, 3);
  const BelvaneMove first = x.s().line[0];
  // A second pass as Eng11 would start it: the first pass's best is left out.
  x.g->passes.store(1);
  drop_given_moves(*x.g);
  EXPECT_EQ(x.s().root_count, 19);
  for (int i = 0; i < x.s().root_count; ++i)
    EXPECT_FALSE(x.s().root_moves[i].from == first.from && x.s().root_moves[i].to == first.to);
  // Once every move has been given, the full list comes back.
  Searcher y;
  y.run("k7/8/8/8/8/8/1r6/K7 w - - 0 1", 2);
  y.g->passes.store(2);
  drop_given_moves(*y.g);
  EXPECT_EQ(y.s().root_count, 1);
  EXPECT_EQ(y.g->passes.load(), 0);
}

TEST(Search, ARootScoreWellAboveThePassStartShortensEveryLimit) {
  Searcher x;
  x.run(nullptr, 1);
  SearchState& s = x.g->engine.search;
  s.start_score = 40;
  struct Case {
    Score root;
    int shift;
  } cases[] = {{40, 0}, {40 + 0x178, 0}, {40 + 0x180, 1}, {40 + 0x2f8, 1}, {40 + 0x300, 2}, {-0x4000, 0}};
  for (const Case& c : cases) {
    s.root_score = c.root;
    sort_root_moves(x.g->engine);
    EXPECT_EQ(s.time_shift, c.shift) << c.root;
  }
  // Ten seconds into the search: a limit of 16 s is not up, halved it is;
  // never while pondering or without a time limit.
  s.start_ms = GetTickCount() - 10000;
  s.limit = 0;
  s.time_shift = 0;
  EXPECT_FALSE(time_up(x.g->engine, 16000));
  s.time_shift = 1;
  s.control.store(kControlPondering);
  EXPECT_FALSE(time_up(x.g->engine, 16000));
  s.control.store(0);
  s.limit = kLimitNoTime;
  EXPECT_FALSE(time_up(x.g->engine, 16000));
  s.limit = 0;
  EXPECT_TRUE(time_up(x.g->engine, 16000));
  EXPECT_TRUE(s.limit & kLimitTimeUp);
}

int g_lines_before_stop = 0;

TEST(Search, TheStopBitEndsTheSearchAndKeepsTheLastLine) {
  Searcher x;
  EXPECT_EQ(request_to_position(x.g->engine, testkit::depth_request(30)), SetupError::None);
  reset_reports(*x.g);
  x.g->engine.search.control.store(kControlStop);
  EXPECT_EQ(deepening_driver(*x.g, 500, 500, 30, kLimitNoTime), 1);
  EXPECT_EQ(x.g->iteration, 0);
  // A stop from inside the third best-line call ends the search there.
  x.g->engine.search.control.store(0);
  g_lines_before_stop = 0;
  x.g->engine.search.listener.best_line = [](void* ctx) {
    if (++g_lines_before_stop == 3) static_cast<GlueState*>(ctx)->engine.search.control.fetch_or(kControlStop);
  };
  EXPECT_EQ(deepening_driver(*x.g, 500, 500, 30, kLimitNoTime), 1);
  EXPECT_EQ(g_lines_before_stop, 3);
  EXPECT_LE(x.g->iteration, 3);
  EXPECT_GE(x.s().line_length, 1);
}

DWORD g_now = 0;
DWORD test_clock(void*) { return g_now; }

TEST(Reports, HashFillComesAfterTwentySecondsAndEveryTenAtMost) {
  Searcher x;
  hostplugin::DisplayRecords records;
  testkit::RecordingHost host(records);
  GlueState& g = *x.g;
  g.displays.hold(records.mainline(), records.current_move(), records.depth(), records.nodes(), records.memory());
  platform::set_tick_source(test_clock, nullptr);
  HashTable& t = g.engine.search.hash;
  clear_hash(t);
  g.search_start = g_now = 1000;
  g.last_hash_fill_tick = 0;
  g.last_hash_fill = 0;
  struct Step {
    DWORD at;      // ms since the search start
    bool fill;     // every entry used from here on
    int reports;   // 345 reports so far
    int shown;     // MemoryDisplay 24
  } steps[] = {
      {20000, false, 0, 0},  // not after 20 s
      {20001, false, 0, 0},  // sampled: empty, unchanged from 0, no report
      {25000, true, 0, 0},   // 10 s have not passed since the last sample
      {30002, true, 1, 100},
      {40003, true, 1, 100},  // unchanged: written, not reported
  };
  for (const Step& st : steps) {
    if (st.fill)
      for (std::uint32_t off = 0; off < t.size; off += sizeof(HashEntry))
        reinterpret_cast<HashEntry*>(t.start + off)->word = 0x12345603;
    g_now = g.search_start + st.at;
    report_hash_fill(g);
    EXPECT_EQ(host.count(host::ReportHashFill), st.reports) << st.at;
    EXPECT_EQ(records.memory()->hash_fill, st.shown) << st.at;
  }
  platform::set_tick_source(nullptr, nullptr);
  g.displays.release();
}

TEST(Hash, OneChunkServesEveryKeyWithoutFalseMatches) {
  std::vector<std::uint8_t> memory(kHashChunkBytes + 32);
  HashTable t;
  auto at = reinterpret_cast<std::uintptr_t>(memory.data());
  ASSERT_EQ(build_chunk_table(t, reinterpret_cast<std::uint8_t*>((at + 31) & ~std::uintptr_t{31}), kHashChunkBytes), 1);
  for (int i = 1; i < kHashChunks; ++i) EXPECT_EQ(t.chunk[i], t.chunk[0]);
  EXPECT_EQ(build_chunk_table(t, memory.data(), kHashChunkBytes - 1), 0);
  // Keys that differ only in their top bits share a bucket but not a check word.
  const std::uint32_t a = 0x00123456, b = 0xff923456;
  ASSERT_EQ(build_chunk_table(t, reinterpret_cast<std::uint8_t*>((at + 31) & ~std::uintptr_t{31}), kHashChunkBytes), 1);
  EXPECT_EQ(hash_bucket(t, a), hash_bucket(t, b));
  EXPECT_NE(hash_check_word(a, true), hash_check_word(b, true));
  EXPECT_NE(hash_check_word(a, true), hash_check_word(a, false));
}

// An engine at the start position with a hash table, for probes at node 2.
struct ProbeFixture {
  std::unique_ptr<Engine> e = engine_from_fen(kStart);
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(kHashChunkBytes + 32);
  ProbeFixture() {
    auto at = reinterpret_cast<std::uintptr_t>(memory.data());
    build_chunk_table(e->search.hash, reinterpret_cast<std::uint8_t*>((at + 31) & ~std::uintptr_t{31}),
                      kHashChunkBytes);
    clear_hash(e->search.hash);
    EXPECT_TRUE(make_text_move(*e, 1, "e2e4"));
  }
};

TEST(Hash, APositionMetTwiceOnThePathIsADraw) {
  ProbeFixture f;
  Engine& e = *f.e;
  HashProbe p = probe_hash(e, 2, 3);
  EXPECT_FALSE(p.hit);
  ASSERT_NE(e.rec(2).hash_entry, nullptr);
  HashEntry* claimed = e.rec(2).hash_entry;
  p = probe_hash(e, 2, 3);  // the same position again, still on the path
  EXPECT_TRUE(p.hit);
  EXPECT_EQ(p.depth, kDepthOnPath);
  EXPECT_EQ(p.score, kBoundExact);
  EXPECT_EQ(e.rec(2).hash_entry, nullptr);
  // The store takes the mark away: the next probe finds the result.
  e.rec(2).hash_entry = claimed;
  e.rec(2).best = 256;
  e.rec(2).flags = kMarkCutoff;
  store_hash(e, 2, 3);
  p = probe_hash(e, 2, 3);
  EXPECT_TRUE(p.hit);
  EXPECT_EQ(p.depth, 3);
  EXPECT_EQ(p.score, 256 | kBoundLower);
}

TEST(Hash, MateScoresKeepTheirDistanceAtAnyDepthAndDeepEntriesAreKept) {
  ProbeFixture f;
  Engine& e = *f.e;
  probe_hash(e, 2, 2);
  e.rec(2).best = kMateIn1;
  e.rec(2).flags = kMarkExact;
  store_hash(e, 2, 2);
  HashProbe p = probe_hash(e, 2, 9);
  EXPECT_EQ(p.depth, kDepthMate);
  EXPECT_EQ(p.score, kMateIn1 | kBoundExact);
  release_hash(e, 2);
  // The same position two plies deeper: the mate is two plies further away.
  e.rec(3).key = e.rec(1).key;
  e.rec(4).side = e.rec(2).side;
  p = probe_hash(e, 4, 9);
  EXPECT_EQ(p.depth, kDepthMate);
  EXPECT_EQ(p.score, (kMateIn1 - 2 * 96) | kBoundExact);
  release_hash(e, 4);
  // Fill the bucket with deeper entries of other keys: a shallow node claims nothing.
  HashEntry* first = hash_bucket(e.search.hash, e.rec(1).key);
  const auto base = reinterpret_cast<std::uintptr_t>(first);
  for (std::uintptr_t x : {std::uintptr_t{0}, std::uintptr_t{8}, std::uintptr_t{16}, std::uintptr_t{24}}) {
    auto* h = reinterpret_cast<HashEntry*>(base ^ x);
    h->word = 0xabcd0000u | 10;
  }
  p = probe_hash(e, 2, 5);
  EXPECT_FALSE(p.hit);
  EXPECT_EQ(e.rec(2).hash_entry, nullptr);
}

}  // namespace
}  // namespace belvane::test
