// The answer: codes of the position and of every root move, checked
// against an independent solver's distances for king and rook against
// king, moves into materials without a file (replies looked up), mate and
// stalemate, and the error answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "endbase/engine/search.h"
#include "endbase/glue/reports.h"
#include "helpers.h"
#include "hostchess/movegen.h"
#include "hostchess/notation.h"
#include "retrograde.h"

namespace {

using namespace endbase;
using endbase_test::board_from_fen;
using endbase_test::index_in;
using endbase_test::TempFolder;
using endbase_test::write_file;
namespace ew = endbase_write;
namespace fs = std::filesystem;

// What the tables of these tests store for a position, for its side to
// move: 10 checkmated, 9 + d mated in d plies, 49 + d mates in d plies,
// 1 a draw.
int stored_value(const retro::Value& v) {
  switch (v.result) {
    case retro::Result::Loss: return v.plies == 0 ? kCodeMated : 9 + v.plies;
    case retro::Result::Win: return 49 + v.plies;
    case retro::Result::Draw: return 1;
    default: return 0;
  }
}

// A position of king and piece against king in the solver's squares (a1
// = 0), the piece's side White or Black.
struct Krk {
  char piece;  // 'Q' or 'R'
  int strong_king, rook, weak_king;
  bool strong_to_move;
  bool strong_white;

  std::string fen() const {
    char grid[64];
    std::fill(grid, grid + 64, '.');
    grid[strong_king] = strong_white ? 'K' : 'k';
    grid[rook] = strong_white ? piece : static_cast<char>(piece - 'A' + 'a');
    grid[weak_king] = strong_white ? 'k' : 'K';
    std::string text;
    for (int rank = 7; rank >= 0; --rank) {
      int empty = 0;
      for (int file = 0; file < 8; ++file) {
        char c = grid[file + 8 * rank];
        if (c == '.') {
          ++empty;
          continue;
        }
        if (empty) text += std::to_string(empty);
        empty = 0;
        text += c;
      }
      if (empty) text += std::to_string(empty);
      if (rank) text += '/';
    }
    bool white_to_move = strong_to_move == strong_white;
    return text + (white_to_move ? " w" : " b") + " - - 0 1";
  }
};

const retro::PieceAgainstKing& solver(char piece) {
  static const retro::PieceAgainstKing rook('R'), queen('Q');
  return piece == 'R' ? rook : queen;
}

// The engine's board of a solver position, the piece's side White.
Board board_of(char piece, int sk, int r, int wk, bool strong_to_move) {
  auto engine_square = [](int sq) { return square_at(7 - sq / 8, sq % 8); };
  std::uint8_t squares[kSquares] = {};
  squares[engine_square(sk)] = kKing;
  squares[engine_square(r)] = static_cast<std::uint8_t>(piece == 'R' ? kRook : kQueen);
  squares[engine_square(wk)] = kKing | kBlackPiece;
  Board b;
  EXPECT_EQ(endbase_set_position(b, squares, strong_to_move ? kWhite : kBlack, 0, 0), SetUp::Ok);
  return b;
}

// The file of each piece's material, by the first disc-1 entry that holds
// it for either side to move: QR_R.G (QRr: the rook in p2 or p3) and
// QQ_Q.G (QQq: the queen in p1 or p3).
struct Material {
  char piece;
  DiscEntry entry;
  const char* file;
};
constexpr Material kRookMaterial{'R', entry("QRr"), "QR_R.G"};
constexpr Material kQueenMaterial{'Q', entry("QQq"), "QQ_Q.G"};

// The values of the file for every position of king and piece against
// king: with the piece's side to move and, when `both_sides`, with the
// bare king to move.  Two positions on one index must have one value,
// which checks the index's symmetry against the solver.
const ew::SparseValues& piece_values(const Material& m, bool both_sides) {
  static std::map<std::pair<char, bool>, ew::SparseValues> made;
  auto it = made.find({m.piece, both_sides});
  if (it != made.end()) return it->second;
  ew::SparseValues& values =
      made.emplace(std::make_pair(m.piece, both_sides), ew::SparseValues(ew::kPawnlessPositions)).first->second;
  std::map<std::int32_t, int> seen;
  for (int sk = 0; sk < 64; ++sk)
    for (int r = 0; r < 64; ++r)
      for (int wk = 0; wk < 64; ++wk)
        for (bool strong_to_move : {true, false}) {
          if (!strong_to_move && !both_sides) continue;
          retro::Value v = solver(m.piece).value(sk, r, wk, strong_to_move);
          if (v.result == retro::Result::Illegal) continue;
          std::int32_t i = index_in(m.entry, board_of(m.piece, sk, r, wk, strong_to_move));
          EXPECT_GE(i, 0);
          auto [at, fresh] = seen.emplace(i, stored_value(v));
          EXPECT_EQ(at->second, stored_value(v)) << "index " << i << " has two values";
          if (fresh) values.set(i, stored_value(v));
        }
  return values;
}

void write_piece_file(const fs::path& folder, const Material& m, bool both_sides) {
  write_file(folder / m.file, piece_values(m, both_sides));
}

TEST(Solver, FindsThePublishedLongestMates) {
  // King and rook mate in at most 16 moves, king and queen in 10.
  EXPECT_EQ(solver('R').longest_win(), 31);
  EXPECT_EQ(solver('Q').longest_win(), 19);
}

// The engine started on a folder, and the root moves an answer reports.
class Answers : public ::testing::Test {
 protected:
  Answers() {
    EXPECT_TRUE(endbase_start(engine_));
    endbase_set_folder(engine_.db, folder_.text().c_str());
  }
  ~Answers() override { endbase_finish(engine_); }

  int answer(const char* fen) {
    moves_.clear();
    engine_.board = board_from_fen(fen);
    return endbase_answer(engine_, {this, [](void* ctx, Move m, int code) {
                                      static_cast<Answers*>(ctx)->moves_.push_back({m, code});
                                    }});
  }
  // The code reported for the root move in coordinate notation.
  int code_of(const std::string& move) const {
    for (const auto& [m, code] : moves_)
      if (hostchess::move_text(endbase_move_to_host(m)) == move) return code;
    ADD_FAILURE() << move << " not reported";
    return -12345;
  }
  // The reported moves are exactly the legal ones (by the host's chess).
  void expect_every_legal_move(const char* fen) const {
    hostchess::Position pos;
    std::string error;
    ASSERT_TRUE(hostchess::parse_fen(fen, pos, error)) << error;
    hostchess::MoveList legal;
    hostchess::generate_legal(pos, legal);
    std::set<std::string> expected, reported;
    for (const hostchess::Move& m : legal) expected.insert(hostchess::move_text(m));
    for (const auto& [m, code] : moves_) reported.insert(hostchess::move_text(endbase_move_to_host(m)));
    EXPECT_EQ(reported, expected) << fen;
    EXPECT_EQ(moves_.size(), expected.size()) << fen;
  }

  TempFolder folder_;
  Endbase engine_;
  std::vector<std::pair<Move, int>> moves_;
};

TEST_F(Answers, NoLegalMoveIsCheckmateOrStalemate) {
  EXPECT_EQ(answer("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"), kCodeMated);
  EXPECT_TRUE(moves_.empty());
  EXPECT_EQ(answer("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"), kCodeDraw);
  EXPECT_TRUE(moves_.empty());
}

class PieceAnswers : public Answers, public ::testing::WithParamInterface<Material> {};

TEST_P(PieceAnswers, GiveTheSolversDistances) {
  const Material& m = GetParam();
  write_piece_file(folder_.path(), m, true);
  std::mt19937 rng(14);
  std::uniform_int_distribution<int> square(0, 63);
  int checked = 0;
  while (checked < 150) {
    Krk p{m.piece, square(rng), square(rng), square(rng), rng() % 2 == 0, rng() % 2 == 0};
    retro::Value root = solver(m.piece).value(p.strong_king, p.rook, p.weak_king, p.strong_to_move);
    if (root.result == retro::Result::Illegal) continue;
    const std::string fen = p.fen();
    SCOPED_TRACE(fen);
    int code = answer(fen.c_str());
    if (moves_.empty()) {
      // Checkmate or stalemate of the bare king.
      EXPECT_EQ(code, root.result == retro::Result::Loss ? kCodeMated : kCodeDraw);
      ++checked;
      continue;
    }
    // The position is covered: 1 - b.
    EXPECT_EQ(code, 1 - stored_value(root));
    expect_every_legal_move(fen.c_str());
    for (const auto& [move, h] : moves_) {
      // The position after the move, in the solver's squares.
      auto solver_square = [](int sq) { return (7 - row_of(sq)) * 8 + column_of(sq); };
      int from = solver_square(move_from(move)), to = solver_square(move_to(move));
      Krk child = p;
      child.strong_to_move = !p.strong_to_move;
      if (from == p.strong_king) child.strong_king = to;
      if (from == p.rook) child.rook = to;
      if (from == p.weak_king) child.weak_king = to;
      if (to == p.rook && from == p.weak_king) {
        // The piece taken: kings alone are not in the file, and their
        // replies are not either.
        EXPECT_EQ(h, kCodeNotCovered);
        continue;
      }
      retro::Value v = solver(m.piece).value(child.strong_king, child.rook, child.weak_king, child.strong_to_move);
      EXPECT_EQ(h, stored_value(v)) << hostchess::move_text(endbase_move_to_host(move));
    }
    ++checked;
  }
}

INSTANTIATE_TEST_SUITE_P(AgainstKing, PieceAnswers, ::testing::Values(kRookMaterial, kQueenMaterial),
                         [](const ::testing::TestParamInfo<Material>& info) {
                           return std::string(info.param.piece == 'R' ? "rook" : "queen");
                         });

TEST_F(Answers, ACaptureIntoAMaterialWithoutAFileIsValuedByItsReplies) {
  // Only the rook's side to move is in the file: after Rxd4 the bare king
  // is to move, which no file covers, so its replies are looked up.  The
  // other Black moves lead to queen and rook against rook with White to
  // move, which no file covers either, and whose replies are not covered.
  write_piece_file(folder_.path(), kRookMaterial, false);
  const char* fen = "3r4/4k3/8/8/3Q4/8/8/1K6 b - - 0 1";
  EXPECT_EQ(answer(fen), kCodeNotCovered);
  expect_every_legal_move(fen);
  // White's king replies: b1 to a1, a2, b2, c2, c1; Black's rook on d4 and
  // king on e7 then mate in d plies, stored as 49 + d.  The move is sent
  // with the negated smallest of them.
  int smallest = kCodeError;
  const int solver_rook = 3 + 8 * 3, solver_king = 4 + 8 * 6;  // d4, e7
  for (int king : {0, 8, 9, 10, 2}) {  // a1, a2, b2, c2, c1 in solver squares
    retro::Value v = solver('R').value(solver_king, solver_rook, king, true);
    ASSERT_EQ(v.result, retro::Result::Win);
    smallest = std::min(smallest, stored_value(v));
  }
  EXPECT_EQ(code_of("d8d4"), -smallest);
  for (const auto& [m, code] : moves_) {
    if (hostchess::move_text(endbase_move_to_host(m)) != "d8d4") {
      EXPECT_EQ(code, kCodeNotCovered);
    }
  }
}

TEST_F(Answers, AMoveOutOfTheFilesThatLeavesNoReplyIsMateOrStalemate) {
  // No file at all.  Rxa8 mates: a mate given, code 11 (the host shows
  // mate in 2 plies, the nearest it has), and the answer takes it.
  EXPECT_EQ(answer("n6k/8/6K1/8/8/8/8/R7 w - - 0 1"), kCodeMateGiven);
  EXPECT_EQ(code_of("a1a8"), kCodeMateGiven);
  EXPECT_EQ(code_of("a1a7"), kCodeNotCovered);
  // Qxg6 stalemates: a draw, code 0.
  EXPECT_EQ(answer("7k/5K2/6n1/8/8/3Q4/8/8 w - - 0 1"), kCodeDraw);
  EXPECT_EQ(code_of("d3g6"), kCodeDraw);
}

TEST_F(Answers, ACoveredPositionAnswersOneMinusItsValue) {
  const char* fen = "8/8/8/8/3Q4/2k5/8/K7 b - - 0 1";
  ew::SparseValues values(ew::kPawnlessPositions);
  values.set(index_in(entry("QQq"), board_from_fen(fen)), 60);
  write_file(folder_.path() / "QQ_Q.G", values);
  EXPECT_EQ(answer(fen), 1 - 60);
  expect_every_legal_move(fen);
}

TEST_F(Answers, ErrorsAnswerWithoutAList) {
  // More replies than the array holds: the error answer, 999 for a
  // position that is not covered, and no root move.
  engine_.reply_capacity = 30;
  EXPECT_EQ(answer("8/8/8/4k3/8/8/8/4K2Q w - - 0 1"), kCodeError);
  EXPECT_TRUE(moves_.empty());
  engine_.reply_capacity = kReplyLookups;
  EXPECT_EQ(answer("8/8/8/4k3/8/8/8/4K2Q w - - 0 1"), kCodeNotCovered);
  EXPECT_EQ(moves_.size(), 21u);
  // A stop before the answer; six men.
  engine_.stop.store(1);
  EXPECT_EQ(answer("8/8/8/4k3/8/8/8/4K2Q w - - 0 1"), kCodeError);
  EXPECT_TRUE(moves_.empty());
  engine_.stop.store(0);
  EXPECT_EQ(answer("8/8/2n5/4k3/1q6/8/Q7/K6R w - - 0 1"), kCodeError);
  EXPECT_TRUE(moves_.empty());
}

}  // namespace
