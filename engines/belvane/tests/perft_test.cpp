// Perft of the standard positions and the edge-case suite against their
// published counts, with the state rebuilt and compared after every make
// and every unmake.
#include <cstring>

#include "belvane/engine/makemove.h"
#include "belvane/engine/perft.h"
#include "fixture.h"
#include "testkit/epd.h"

namespace belvane::test {
namespace {

// Snapshot of what unmake must restore.
struct Snapshot {
  std::int32_t board[kBoardCells];
  int slot_cell[kSlotCount];
  std::uint8_t slot_piece[kSlotCount];
  SlotAttr slot_attr[kSlotCount];
  std::uint8_t maps[7][2][12];
  void take(const Engine& e) {
    std::memcpy(board, e.board, sizeof board);
    std::memcpy(slot_cell, e.slot_cell, sizeof slot_cell);
    std::memcpy(slot_piece, e.slot_piece, sizeof slot_piece);
    std::memcpy(slot_attr, e.slot_attr, sizeof slot_attr);
    std::memcpy(maps, e.maps, sizeof maps);
  }
  bool same(const Engine& e) const {
    return !std::memcmp(board, e.board, sizeof board) && !std::memcmp(slot_cell, e.slot_cell, sizeof slot_cell) &&
           !std::memcmp(slot_piece, e.slot_piece, sizeof slot_piece) &&
           !std::memcmp(slot_attr, e.slot_attr, sizeof slot_attr) && !std::memcmp(maps, e.maps, sizeof maps);
  }
};

// What make wrote into the node's record.
struct Made {
  Score score;
  std::uint32_t key;
  std::int32_t material;
  std::int8_t pawn_files[8];
  std::uint8_t check, flags;
  int checker, captured, king;
  explicit Made(const Ply& p)
      : score(p.score), key(p.key), material(p.material), check(p.check), flags(p.flags), checker(p.checker),
        captured(p.captured), king(p.king) {
    std::memcpy(pawn_files, p.pawn_files, sizeof pawn_files);
  }
  bool operator==(const Made& o) const {
    return score == o.score && key == o.key && material == o.material && check == o.check && flags == o.flags &&
           checker == o.checker && captured == o.captured && king == o.king &&
           !std::memcmp(pawn_files, o.pawn_files, sizeof pawn_files);
  }
};

// After every make the position is rebuilt from scratch and compared; after
// every unmake the board, slots and maps are those before the make, and the
// same move made again writes the same record (make depends on nothing that
// unmake leaves changed).
struct Checker {
  Snapshot at[kPlyRecords + 1];
  std::string failure;
  static bool hook(void* ctx, Engine& e, int k, bool after_make) {
    auto* c = static_cast<Checker*>(ctx);
    if (!c->failure.empty()) return false;
    const char* why = nullptr;
    if (after_make) {
      if (!position_is_ok(e, k, &why)) {
        c->failure = std::string("after make: ") + why;
        return false;
      }
      c->at[k].take(e);
      return true;
    }
    if (!c->at[k].same(e)) {
      c->failure = "unmake did not restore the board, slots and maps";
      return false;
    }
    Ply& p = e.rec(k);
    const Made first(p);
    do_move(e, k, p.from, p.to, p.flags & kKindMask);
    const Made again(p);
    undo_move(e, k);
    if (!(first == again)) {
      c->failure = "the same move made again wrote another record";
      return false;
    }
    return true;
  }
};

void check_file(const char* name, std::uint64_t budget, std::size_t expected) {
  const auto cases = testkit::read_epd(name);
  ASSERT_EQ(cases.size(), expected) << name;
  for (const auto& c : cases) {
    auto e = engine_from_fen(c.fen.c_str());
    Checker checker;
    checker.at[1].take(*e);
    const char* why = nullptr;
    ASSERT_TRUE(position_is_ok(*e, 1, &why)) << c.fen << ": " << why;
    for (std::size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= budget; ++d) {
      const std::uint64_t n = perft(*e, 1, static_cast<int>(d), &Checker::hook, &checker);
      ASSERT_TRUE(checker.failure.empty()) << c.fen << " depth " << d << ": " << checker.failure;
      EXPECT_EQ(n, c.counts[d - 1]) << c.fen << " depth " << d;
    }
  }
}

TEST(Perft, StandardPositionsWithStateChecks) { check_file("perft.epd", 200000, 7); }
TEST(Perft, EdgeCaseSuiteWithStateChecks) { check_file("perftsuite.epd", 20000, 126); }

// Deeper counts without the state check (the generators and make/unmake alone).
TEST(Perft, StandardPositionsDeeper) {
  for (const auto& c : testkit::read_epd("perft.epd")) {
    auto e = engine_from_fen(c.fen.c_str());
    for (std::size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= 5000000; ++d)
      EXPECT_EQ(perft(*e, 1, static_cast<int>(d)), c.counts[d - 1]) << c.fen << " depth " << d;
  }
}

TEST(Perft, EdgeCaseSuiteDeeper) {
  for (const auto& c : testkit::read_epd("perftsuite.epd")) {
    auto e = engine_from_fen(c.fen.c_str());
    for (std::size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= 400000; ++d)
      EXPECT_EQ(perft(*e, 1, static_cast<int>(d)), c.counts[d - 1]) << c.fen << " depth " << d;
  }
}

}  // namespace
}  // namespace belvane::test
