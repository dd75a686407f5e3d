// The search: known mates found with their distance, searches that end with
// a legal line, root draws that send nothing, several lines, and the
// node search's mate and stalemate answers.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "hostchess/movegen.h"
#include "hostchess/notation.h"
#include "tarvik/engine/engine.h"
#include "tarvik/engine/iterate.h"
#include "test_util.h"

namespace tarvik::test {
namespace {

struct Line {
  std::vector<TarvikMove> moves;
  int score = 0;
  bool multi = false;
};

struct Recorder {
  std::vector<Line> lines;
  std::vector<std::pair<int, int>> depths;
  int current = 0;
  int callbacks = 0;
};
Recorder* g_rec = nullptr;

void on_line(const TarvikMove* pv, int count, int score, bool multi) {
  ++g_rec->callbacks;
  g_rec->lines.push_back({std::vector<TarvikMove>(pv, pv + count), score, multi});
}
void on_main(const TarvikMove* pv, int count, int score) { on_line(pv, count, score, false); }
void on_multi(const TarvikMove* pv, int count, int score) { on_line(pv, count, score, true); }
void on_current(const TarvikMove*, int, int) {
  ++g_rec->callbacks;
  ++g_rec->current;
}
void on_depth(int d, int s) {
  ++g_rec->callbacks;
  g_rec->depths.push_back({d, s});
}

// An engine started without a learn file, its reports recorded.
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    tarvik_clear_position(engine_->pos);
    ASSERT_EQ(tarvik_init_engine(*engine_, 4096, nullptr), 1);
    engine_->listener = {on_main, on_multi, on_current, on_depth, nullptr};
    g_rec = &rec_;
  }
  void TearDown() override {
    tarvik_quit_engine(*engine_);
    g_rec = nullptr;
  }

  void set_fen(const std::string& fen) {
    hostchess::Position p;
    std::string error;
    ASSERT_TRUE(hostchess::parse_fen(fen, p, error)) << error;
    tarvik_set_position(*engine_, p.board, p.side, ep_file_of(p), p.castling);
    ASSERT_FALSE(engine_->pos.refused) << fen;
    fen_ = fen;
  }
  void analyse_depth(int depth, int lines = 1) {
    tarvik_set_depth(*engine_, depth);
    rec_ = Recorder{};
    tarvik_analyse(*engine_, lines, 0);
  }

  // Every move of the line is legal in turn from the set position.
  void expect_legal(const Line& line) {
    hostchess::Position p;
    std::string error;
    ASSERT_TRUE(hostchess::parse_fen(fen_, p, error));
    for (const TarvikMove& m : line.moves) {
      hostchess::MoveList list;
      hostchess::generate_legal(p, list);
      bool found = false;
      for (int gi = 0; gi < list.count; ++gi) {
        const hostchess::Move& g = list.moves[gi];
        if (g.from == m.from && g.to == m.to) {
          found = true;
          p = hostchess::make_move(p, g);
          break;
        }
      }
      ASSERT_TRUE(found) << "illegal line move in " << fen_;
    }
  }
  const Line& last_main() const {
    for (auto it = rec_.lines.rbegin(); it != rec_.lines.rend(); ++it)
      if (!it->multi && it->moves.size() > 1) return *it;
    return rec_.lines.back();
  }

  std::unique_ptr<Engine> engine_;
  Recorder rec_;
  std::string fen_;
};

// An independent prover: true when the side to move mates within n moves.
bool mates_within(const hostchess::Position& p, int n) {
  hostchess::MoveList list;
  hostchess::generate_legal(p, list);
  for (const hostchess::Move& m : list) {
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

// Mate in n for the side to move is reported as 10001 - (2n - 1) with a
// line of 2n - 1 moves that ends in mate; n comes from the prover.
TEST_F(SearchTest, KnownMatesComeWithTheirDistance) {
  const char* fens[] = {
      "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
      "r5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1",
      "k7/8/1K6/8/8/8/8/7R w - - 0 1",
      "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
      "kbK5/pp6/1P6/8/8/8/8/R7 w - - 0 1",
      "1k6/8/2K5/8/8/8/8/3R4 w - - 0 1",
      "8/8/8/8/8/2k5/1r6/K7 b - - 0 1",
      "7k/8/5K2/8/8/8/8/6R1 w - - 0 1",
  };
  for (const char* fen : fens) {
    hostchess::Position start;
    std::string error;
    ASSERT_TRUE(hostchess::parse_fen(fen, start, error)) << fen << ": " << error;
    int n = 1;
    while (n <= 3 && !mates_within(start, n)) ++n;
    if (n > 3) {
      ADD_FAILURE() << "no mate within 3 moves: " << fen;
      continue;
    }
    set_fen(fen);
    analyse_depth(2 * n + 2);
    ASSERT_FALSE(rec_.lines.empty()) << fen;
    const Line& line = rec_.lines.back();
    EXPECT_EQ(line.score, MateScore - (2 * n - 1)) << fen;
    ASSERT_EQ(static_cast<int>(line.moves.size()), 2 * n - 1) << fen;
    expect_legal(line);
    hostchess::Position p = start;
    for (const TarvikMove& m : line.moves)
      for (const hostchess::Move& g : [&] {
             hostchess::MoveList l;
             hostchess::generate_legal(p, l);
             return l;
           }())
        if (g.from == m.from && g.to == m.to) {
          p = hostchess::make_move(p, g);
          break;
        }
    hostchess::MoveList replies;
    hostchess::generate_legal(p, replies);
    EXPECT_TRUE(replies.count == 0 && hostchess::in_check(p, p.side)) << fen;
  }
}

TEST_F(SearchTest, SearchesEndWithLegalLines) {
  const char* fens[] = {
      kStart,
      kKiwipete,
      "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
      "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
  };
  for (const char* fen : fens) {
    set_fen(fen);
    analyse_depth(5);
    ASSERT_FALSE(rec_.lines.empty()) << fen;
    for (const Line& l : rec_.lines) expect_legal(l);
    ASSERT_FALSE(rec_.depths.empty());
    EXPECT_EQ(rec_.depths.back().first, 5) << fen;
    EXPECT_EQ(engine_->search_state.load(), StateIdle);
    EXPECT_EQ(tarvik_verify(engine_->pos), "") << fen;
  }
}

TEST_F(SearchTest, DrawnOrFinishedRootsSendNothing) {
  const char* fens[] = {
      "8/8/8/4k3/8/8/8/4K2N w - - 0 1",    // knight only: insufficient material
      "8/8/8/4k3/8/8/8/2B1K3 b - - 0 1",   // bishop only
      "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",    // stalemate
      "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",    // mated
  };
  for (const char* fen : fens) {
    set_fen(fen);
    analyse_depth(4);
    EXPECT_EQ(rec_.callbacks, 0) << fen;
  }
}

TEST_F(SearchTest, RepeatedRootIsADraw) {
  set_fen(kStart);
  const TarvikMove cycle[4] = {{6 * 8 + 0, 5 * 8 + 2, 0}, {6 * 8 + 7, 5 * 8 + 5, 0}, {5 * 8 + 2, 6 * 8 + 0, 0},
                               {5 * 8 + 5, 6 * 8 + 7, 0}};
  for (int round = 0; round < 2; ++round)
    for (const TarvikMove& m : cycle) ASSERT_NE(tarvik_make_game_move(*engine_, m), 0);
  analyse_depth(3);
  EXPECT_EQ(rec_.callbacks, 0);
}

TEST_F(SearchTest, SeveralLinesAreReportedAsSuch) {
  set_fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  analyse_depth(4, 3);
  int multi = 0;
  for (const Line& l : rec_.lines) {
    expect_legal(l);
    multi += l.multi;
    // Several lines go out as such; one-move lines announce re-searches.
    if (!l.multi) EXPECT_EQ(l.moves.size(), 1u);
  }
  EXPECT_GE(multi, 3);
}

TEST_F(SearchTest, OneLegalMoveEndsAfterDepthFive) {
  set_fen("7k/8/8/8/8/8/6q1/7K w - - 0 1");  // Kxg2 only
  tarvik_set_time(*engine_, 600, 1, 0);
  rec_ = Recorder{};
  tarvik_analyse(*engine_, 1, 0);
  // Each iteration reports its depth as it begins and after its first move.
  std::vector<int> depths;
  for (const auto& d : rec_.depths) depths.push_back(d.first);
  EXPECT_EQ(depths, (std::vector<int>{1, 1, 3, 3, 5, 5}));
}


// A root move that repeats an earlier position scores 0 without a search.
TEST_F(SearchTest, RootMoveIntoARepetitionScoresZero) {
  set_fen(kStart);
  const TarvikMove b1c3{1 * 8 + 0, 2 * 8 + 2, 0}, b8c6{1 * 8 + 7, 2 * 8 + 5, 0}, c3b1{2 * 8 + 2, 1 * 8 + 0, 0},
      c6b8{2 * 8 + 5, 1 * 8 + 7, 0};
  for (const TarvikMove& m : {b1c3, b8c6, c3b1, c6b8, b1c3, b8c6, c3b1}) ASSERT_NE(tarvik_make_game_move(*engine_, m), 0);
  analyse_depth(3, 40);
  bool seen = false;
  for (const Line& l : rec_.lines) {
    if (!l.multi || l.moves[0].from != c6b8.from || l.moves[0].to != c6b8.to) continue;
    seen = true;
    EXPECT_EQ(l.score, 0);
    EXPECT_EQ(l.moves.size(), 1u);
  }
  EXPECT_TRUE(seen);
}


// A hundred plies without a capture or pawn move draw the root.
TEST_F(SearchTest, HundredPliesWithoutProgressDrawTheRoot) {
  set_fen("8/8/8/4k3/8/8/1R6/4K3 w - - 0 1");
  Position& pos = engine_->pos;
  tarvik_reset_plies(pos);
  EXPECT_EQ(tarvik_root_draw(pos), 0);
  const int n = pos.n;
  pos.n = pos.cur->irreversible + 100;  // n - 5 is b + 95
  EXPECT_EQ(tarvik_root_draw(pos), 0);
  pos.n = pos.cur->irreversible + 101;
  EXPECT_EQ(tarvik_repetitions(pos, 0), 50);
  EXPECT_EQ(tarvik_root_draw(pos), 1);
  pos.n = n;
}


// True when the side to move is mated within n moves of the opponent:
// every legal move lets the opponent mate within n.
bool mated_within(const hostchess::Position& p, int n) {
  hostchess::MoveList list;
  hostchess::generate_legal(p, list);
  if (list.count == 0) return hostchess::in_check(p, p.side);
  for (const hostchess::Move& m : list)
    if (!mates_within(hostchess::make_move(p, m), n)) return false;
  return true;
}

// A main line's score is the root's value: a mate in it is reported only
// once the search proved it for the root.  Here the first root move at
// depth 1 (Rb7) is mated in two, but the other moves are not; the root
// carries a history of game moves.
TEST_F(SearchTest, MainLinesClaimOnlyProvedMates) {
  const char* start = "r3k2r/8/8/8/8/8/8/R3K1R1 b Qkq - 0 1";
  const char* moves = "a8b8 g1g7 h8h7 g7h7";
  hostchess::Position p;
  std::string error;
  ASSERT_TRUE(hostchess::parse_fen(start, p, error)) << error;
  std::vector<hostchess::Move> played;
  hostchess::Position end;
  ASSERT_TRUE(hostchess::play_moves(p, moves, played, end, error)) << error;
  for (int depth = 1; depth <= 3; ++depth) {
    set_fen(start);
    for (const hostchess::Move& m : played)
      ASSERT_EQ(tarvik_make_game_move(*engine_, TarvikMove{m.from, m.to, 0}), 1);
    fen_ = hostchess::to_fen(end);
    analyse_depth(depth);
    ASSERT_FALSE(rec_.lines.empty());
    for (const Line& l : rec_.lines) {
      expect_legal(l);
      if (l.score <= MateBand && l.score >= -MateBand) continue;
      const int plies = MateScore - (l.score > 0 ? l.score : -l.score);
      if (l.score > 0)
        EXPECT_TRUE(mates_within(end, (plies + 1) / 2)) << "depth " << depth << ": score " << l.score;
      else
        EXPECT_TRUE(mated_within(end, plies / 2)) << "depth " << depth << ": score " << l.score;
    }
  }
  // The mate of the move itself is still found: a search of the position
  // after Rb7 reports mate in two.
  hostchess::Move rb7{};
  ASSERT_TRUE(hostchess::parse_move(end, "b8b7", rb7, error)) << error;
  const hostchess::Position after = hostchess::make_move(end, rb7);
  set_fen(hostchess::to_fen(after));
  analyse_depth(3);
  ASSERT_FALSE(rec_.lines.empty());
  EXPECT_EQ(last_main().score, MateScore - 3);
}

// Positions of random games searched under every setting of the search
// options: every line is legal and the search leaves the position as it
// found it.
TEST_F(SearchTest, RandomPositionsUnderEveryOptionSetting) {
  std::mt19937 rng(20270104);
  for (int game = 0; game < 32; ++game) {
    hostchess::Position p = hostchess::start_position();
    const int plies = static_cast<int>(rng() % 80);
    for (int i = 0; i < plies; ++i) {
      hostchess::MoveList list;
      hostchess::generate_legal(p, list);
      if (list.count == 0) break;
      p = hostchess::make_move(p, list.moves[rng() % list.count]);
    }
    set_fen(hostchess::to_fen(p));
    tarvik_set_parameter(*engine_, 0, 0);
    tarvik_set_parameter(*engine_, 10, game & 1);
    tarvik_set_parameter(*engine_, 11, game & 2);
    tarvik_set_parameter(*engine_, 12, game & 4);
    tarvik_set_parameter(*engine_, 13, game & 8);
    tarvik_set_parameter(*engine_, 15, game % 4);
    tarvik_set_parameter(*engine_, 4, game % 3);  // pawn weight, 0 included
    // Pieces by type (a capture taken back may leave a piece in another
    // slot of its type).
    auto types = [&] {
      std::vector<int> t(BoardSize);
      for (int sq = 0; sq < BoardSize; ++sq) t[sq] = engine_->pos.board[sq] ? slot_type(engine_->pos.board[sq]) : -1;
      return t;
    };
    const std::vector<int> before = types();
    const int n = engine_->pos.n;
    analyse_depth(4, game % 5 == 0 ? 3 : 1);
    EXPECT_EQ(types(), before) << fen_;
    EXPECT_EQ(engine_->pos.n, n);
    tarvik_reset_plies(engine_->pos);
    EXPECT_EQ(tarvik_verify(engine_->pos), "") << fen_;
    for (const Line& l : rec_.lines) expect_legal(l);
  }
  tarvik_set_parameter(*engine_, 0, 0);
}


// Random placements of unusual material (many queens, lone minor pieces,
// pawns about to promote) are searched to the end with legal lines.
TEST_F(SearchTest, RandomPlacementsOfAnyMaterial) {
  std::mt19937 rng(4711);
  int searched = 0;
  for (int attempt = 0; attempt < 400 && searched < 40; ++attempt) {
    hostchess::Position p;
    for (auto& c : p.board) c = 0;
    const int men = 2 + static_cast<int>(rng() % 20);
    p.board[rng() % 64] = hostchess::make_piece(host::PieceKing, hostchess::White);
    for (int i = 1; i < men; ++i) {
      const int sq = static_cast<int>(rng() % 64);
      if (p.board[sq]) continue;
      const int type = i == 1 ? host::PieceKing : 2 + static_cast<int>(rng() % 5);
      const int colour = i == 1 ? hostchess::Black : static_cast<int>(rng() % 2);
      p.board[sq] = hostchess::make_piece(type, colour);
    }
    p.side = static_cast<int>(rng() % 2);
    p.castling = 0;
    p.ep_square = hostchess::NoSquare;
    std::string error;
    if (!hostchess::validate_position(p, error)) continue;
    tarvik_set_position(*engine_, p.board, p.side, 0, 0);
    if (engine_->pos.refused) continue;  // more than two checkers: no game reaches it
    ++searched;
    fen_ = hostchess::to_fen(p);
    analyse_depth(3, searched % 4 == 0 ? 2 : 1);
    for (const Line& l : rec_.lines) expect_legal(l);
    tarvik_reset_plies(engine_->pos);
    EXPECT_EQ(tarvik_verify(engine_->pos), "") << fen_;
  }
  EXPECT_GE(searched, 20);
}

}  // namespace
}  // namespace tarvik::test
