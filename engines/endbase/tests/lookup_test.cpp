// Which file a position is read from: the disc tables and their file
// names, the name search with its fallbacks, the cache of ten files, and
// the folder text.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>
#include <sstream>
#include <string>

#include "endbase/engine/lookup.h"
#include "endbase/engine/search.h"
#include "helpers.h"

namespace {

using namespace endbase;
using endbase_test::board_from_fen;
using endbase_test::index_in;
using endbase_test::TempFolder;
using endbase_test::write_file;
namespace ew = endbase_write;

// The four discs as their men and file names.
const char* const kDiscs[4] = {
    "QQq QQ_Q QRq QR_Q QRr QR_R QBq QB_Q QNq QN_Q QNn QN_N RRr RR_R RBr RB_R RNr RN_R RNn RN_N BBn BB_N "
    "BNn BN_N NNn NN_N Qrr Q_RR Qrb Q_RB Qrn Q_RN Qbb Q_BB Qbn Q_BN Qnn Q_NN PQq PQ_Q PRr PR_R PNn PN_N",
    "NNN NNN_ QBb QB_B QBn QB_N QNb QN_B QRq QR_Q RBb RB_B RBn RB_N RBq RB_Q RNb RN_B RNq RN_Q RRq RR_Q "
    "BBb BB_B BBn BB_N BNb BN_B BNn BN_N NNb NN_B PBb PB_B PBn PB_N PNb PN_B PRq PR_Q",
    "QRb QR_B RRb RR_B RBb RB_B RNb RN_B NNq NN_Q NNr NN_R NNb NN_B NNn NN_N Qqr Q_QR Qrr Q_RR Qrb Q_RB "
    "Qrn Q_RN Rqb R_QB Rqn R_QN Rrb R_RB Rrn R_RN Rbb R_BB Rbn R_BN Rnn R_NN PRb PR_B pQr Q_PR pRb R_PB "
    "pRn R_PN pNN NN_P",
    "QRn QR_N RRn RR_N RBn RB_N RNn RN_N BNq BN_Q BNr BN_R BNb BN_B BNn BN_N Qqn Q_QN Qrn Q_RN Qbn Q_BN "
    "Qnn Q_NN PRn PR_N pQn Q_PN pBN BN_P",
};

std::string men_of(const DiscEntry& e) {
  std::string text;
  for (int code : {e.p1, e.p2, e.p3}) {
    char letter = "-PNBRQK-"[code & 7];
    text += (code & kToMove) ? static_cast<char>(letter - 'A' + 'a') : letter;
  }
  return text;
}

TEST(DiscTables, HoldTheirMenAndFileNames) {
  for (int disc = 0; disc < 4; ++disc) {
    std::stringstream expected(kDiscs[disc]);
    const DiscTable& table = kDiscTables[disc];
    for (int i = 0; i < table.count; ++i) {
      std::string men, name;
      expected >> men >> name;
      char built[8];
      endbase_file_name(table.entries[i], built);
      EXPECT_EQ(men_of(table.entries[i]), men) << "disc " << disc + 1 << " entry " << i;
      EXPECT_EQ(built, name) << "disc " << disc + 1 << " entry " << i;
      bool pawn = men.find_first_of("Pp") != std::string::npos;
      EXPECT_EQ(table.entries[i].type, pawn ? kTypeOnePawn : kTypePawnless) << men;
    }
    std::string rest;
    EXPECT_FALSE(expected >> rest) << "disc " << disc + 1 << " lacks " << rest;
  }
  // The second edition's built-in table.
  const char* const built_in[] = {"PQq", "PRr", "pQr", "QRr", "QRq", "QQq", "QNq", "RNr"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(men_of(kBuiltIn[i]), built_in[i]);
}

// A database over a folder, with one disc table selected.
class Lookups : public ::testing::Test {
 protected:
  Lookups() {
    endbase_reset_database(db_);
    EXPECT_EQ(endbase_set_folder(db_, folder_.text().c_str()), static_cast<int>(folder_.text().size()));
  }
  ~Lookups() override { endbase_close_all(db_); }

  // A file whose only value is `value` at `index`.
  void file(const char* name, std::int32_t index = 0, int value = 1) {
    ew::SparseValues values(index + 1);
    values.set(index, value);
    write_file(folder_.path() / (std::string(name) + ".G"), values);
  }
  DbLookup look_up(const char* fen) {
    DbLookup entry;
    EXPECT_EQ(endbase_lookup(db_, board_from_fen(fen), entry), kLookupReady) << fen;
    return entry;
  }
  int decoded(DbLookup entry) {
    bool never = false;
    endbase_decode(&entry, 1, StopCheck{[](const void* f) { return *static_cast<const bool*>(f); }, &never});
    return entry.code;
  }

  TempFolder folder_;
  Database db_;
};

TEST_F(Lookups, MissingFileTriesTheNextMatchingEntry) {
  // King and rook against king, Black to move: QR_Q.G is missing, so the
  // rook is read from QR_R.G as its p2.
  const char* fen = "7k/8/8/8/8/8/8/4K2R b - - 0 1";
  std::int32_t index = index_in(entry("QRr"), board_from_fen(fen));
  file("QR_R", index, 33);
  DbLookup e = look_up(fen);
  ASSERT_NE(e.file, nullptr);
  EXPECT_EQ(e.index, index);
  EXPECT_EQ(decoded(e), 33);
  // Nothing to read at all: not covered.
  EXPECT_EQ(look_up("7k/8/8/8/8/8/8/4K2B b - - 0 1").file, nullptr);
}

TEST_F(Lookups, MissingThreeKnightsFileIsReadUnderTheOtherName) {
  db_.table = &kDiscTables[1];
  const char* fen = "7k/8/8/8/8/8/8/NNN1K3 b - - 0 1";
  std::int32_t index = index_in(entry("NNN"), board_from_fen(fen));
  EXPECT_EQ(look_up(fen).file, nullptr);  // neither name
  file("NN_N", index, 44);
  DbLookup e = look_up(fen);
  ASSERT_NE(e.file, nullptr);
  EXPECT_EQ(decoded(e), 44);
}

TEST_F(Lookups, PositionsWithoutAPlaceAreNotCovered) {
  file("QQ_Q");
  file("PQ_Q");
  EXPECT_NE(look_up("7k/8/8/8/8/8/8/Q3K3 b - - 0 1").file, nullptr);
  // Six men: no look-up at all.
  DbLookup six;
  EXPECT_EQ(endbase_lookup(db_, board_from_fen("6nk/8/7q/8/8/8/8/QQ2K3 b - - 0 1"), six), kLookupTooManyMen);
  // A pawn on the last rank (a position no game reaches).
  Board pawn;
  std::uint8_t squares[kSquares] = {};
  squares[kE1] = kKing;
  squares[kH8] = kKing | kBlackPiece;
  squares[3] = kPawn;  // d8
  squares[kA1] = kQueen;
  ASSERT_EQ(endbase_set_position(pawn, squares, kBlack, 0, 0), SetUp::Ok);
  DbLookup e;
  EXPECT_EQ(endbase_lookup(db_, pawn, e), kLookupReady);
  EXPECT_EQ(e.file, nullptr);
}

TEST_F(Lookups, TheEleventhMaterialPushesOutTheLeastRecentlyUsedFile) {
  const char* const men[11] = {"QQq", "QRq", "QRr", "QBq", "QNq", "QNn", "RRr", "RBr", "RNr", "RNn", "BBn"};
  auto fen_of = [](const char* m) {
    std::string white = {m[0], m[1]};
    return "7k/8/7" + std::string(1, m[2]) + "/8/8/8/8/" + white + "2K3 b - - 0 1";
  };
  for (const char* m : men) {
    char name[8];
    endbase_file_name(entry({m[0], m[1], m[2], 0}), name);
    file(name);
  }
  const int before = endbase_files_open();
  for (int i = 0; i < 10; ++i) ASSERT_NE(look_up(fen_of(men[i]).c_str()).file, nullptr) << men[i];
  EXPECT_EQ(endbase_files_open(), before + 10);
  EXPECT_EQ(db_.slots[0].p3, entry("RNn").p3);  // most recently used first
  EXPECT_EQ(db_.slots[9].p1, entry("QQq").p1);

  // A hit moves its slot to the front.
  DatabaseFile* qrq = look_up(fen_of("QRq").c_str()).file;
  EXPECT_EQ(db_.slots[0].file, qrq);
  EXPECT_EQ(db_.slots[9].p2, entry("QQq").p2);

  // The eleventh: QQ_Q.G is the least recently used and is closed once the
  // answer that might still read it is done.
  ASSERT_NE(look_up(fen_of("BBn").c_str()).file, nullptr);
  EXPECT_EQ(db_.slots[0].p1, entry("BBn").p1);
  EXPECT_EQ(db_.slots[1].file, qrq);
  for (const DbCacheSlot& s : db_.slots) EXPECT_FALSE(s.p1 == kQueen && s.p2 == kQueen) << "QQ_Q still cached";
  EXPECT_EQ(endbase_files_open(), before + 11);
  endbase_close_retired(db_);
  EXPECT_EQ(endbase_files_open(), before + 10);

  // Wanted again before the answer is done, a pushed-out file comes back
  // without a second opening.
  DatabaseFile* qrr = db_.slots[9].file;  // the least recently used now
  ASSERT_NE(look_up(fen_of("QQq").c_str()).file, nullptr);
  EXPECT_EQ(endbase_files_open(), before + 11);
  EXPECT_EQ(look_up(fen_of("QRr").c_str()).file, qrr);
  EXPECT_EQ(endbase_files_open(), before + 11);
  endbase_close_all(db_);
  EXPECT_EQ(endbase_files_open(), before);
}

// Random legal positions of a material: the men of `waiting` with the side
// not to move and those of `moving` with the side to move, which is White
// or Black at random.
std::vector<Board> random_positions(const char* waiting, const char* moving, int count, std::mt19937& rng) {
  auto code = [](char c, bool black_piece) {
    int type = c == 'P' ? kPawn : c == 'N' ? kKnight : c == 'B' ? kBishop : c == 'R' ? kRook : kQueen;
    return static_cast<std::uint8_t>(type | (black_piece ? kBlackPiece : 0));
  };
  std::vector<Board> boards;
  std::uniform_int_distribution<int> square(0, 63);
  while (static_cast<int>(boards.size()) < count) {
    std::uint8_t squares[kSquares] = {};
    auto place = [&](std::uint8_t piece) {
      for (;;) {
        int sq = square(rng);
        if (squares[sq] || (piece_type(piece) == kPawn && (row_of(sq) == 0 || row_of(sq) == 7))) continue;
        squares[sq] = piece;
        return;
      }
    };
    const int side = static_cast<int>(rng() % 2);
    place(kKing);
    place(kKing | kBlackPiece);
    for (const char* c = waiting; *c; ++c) place(code(*c, side == kWhite));
    for (const char* c = moving; *c; ++c) place(code(*c, side == kBlack));
    Board b;
    if (endbase_set_position(b, squares, side, 0, 0) == SetUp::Ok) boards.push_back(b);
  }
  return boards;
}

TEST_F(Lookups, PositionsOfEachFileTypeDecodeToTheirValues) {
  // A pawnless file and a file with one pawn, each with values at the
  // indices of random positions; other positions of the material are not
  // covered.  The pawn file adds 200.
  struct Case {
    const char* file;
    DiscEntry entry;
    const char* waiting;  // the men of the side not to move
    const char* moving;   // and of the side to move
    int offset;
  };
  const Case cases[] = {{"QR_Q", entry("QRq"), "QR", "q", 0}, {"PQ_Q", entry("PQq"), "PQ", "q", kPawnFileOffset}};
  std::mt19937 rng(6103);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<Board> set = random_positions(c.waiting, c.moving, 400, rng);
    std::vector<Board> unset = random_positions(c.waiting, c.moving, 400, rng);
    ew::SparseValues values(c.offset ? ew::kPawnPositions : ew::kPawnlessPositions);
    std::map<std::int32_t, int> stored;
    for (const Board& b : set) {
      std::int32_t i = index_in(c.entry, b);
      ASSERT_GE(i, 0);
      stored.emplace(i, 1 + static_cast<int>(rng() % 255));
      values.set(i, stored[i]);
    }
    write_file(folder_.path() / (std::string(c.file) + ".G"), values);
    endbase_close_all(db_);
    for (const Board& b : set) {
      DbLookup e;
      ASSERT_EQ(endbase_lookup(db_, b, e), kLookupReady);
      ASSERT_NE(e.file, nullptr);
      EXPECT_EQ(decoded(e), stored.at(index_in(c.entry, b)) + c.offset);
    }
    for (const Board& b : unset) {
      DbLookup e;
      ASSERT_EQ(endbase_lookup(db_, b, e), kLookupReady);
      if (!stored.count(e.index)) {
        EXPECT_EQ(decoded(e), kCodeNotCovered);
      }
    }
  }
}

TEST_F(Lookups, FolderTextOnlyNamesAFolder) {
  const char* fen = "7k/8/8/8/8/8/8/Q3K3 b - - 0 1";
  file("QQ_Q");
  EXPECT_NE(look_up(fen).file, nullptr);
  endbase_close_all(db_);
  // 255 characters fit; 256 or more, or none, are refused and the folder stays.
  std::string longest(255, 'x');
  std::string too_long(256, 'y');
  EXPECT_EQ(endbase_set_folder(db_, too_long.c_str()), -1);
  EXPECT_EQ(endbase_set_folder(db_, nullptr), -1);
  EXPECT_STREQ(db_.folder, folder_.text().c_str());
  EXPECT_EQ(endbase_set_folder(db_, longest.c_str()), 255);
  EXPECT_EQ(look_up(fen).file, nullptr);
  // Conversion specifiers are plain letters of a path.
  EXPECT_GE(endbase_set_folder(db_, "%s%s%n%n%x/"), 0);
  EXPECT_EQ(look_up(fen).file, nullptr);
}

}  // namespace
