/*
 * Turns FEN texts into engine positions for the tests: the host's parser reads the FEN, its board
 * is recoded into the engine's record, and a new engine is set up from that record. Moves given as
 * text are matched against the engine's own legal moves before one is made, and a record can be
 * mirrored to compare both colours.
 */
#include "fixture.h"

#include "belvane/engine/perft.h"
#include "belvane/engine/prepare.h"
#include "hostchess/position.h"

namespace belvane::test {

BelvanePosition position_from_fen(const char* fen) {
  hostchess::Position hp;
  std::string error;
  EXPECT_TRUE(hostchess::parse_fen(fen, hp, error)) << fen << ": " << error;
  static constexpr std::uint8_t kCode[16] = {0, 6, 5, 2, 3, 4, 1, 0, 0, 14, 13, 10, 11, 12, 9, 0};
  BelvanePosition p{};
  for (int s = 0; s < 64; ++s) {
    // The host numbers squares file by file, the record rank by rank: e4 is 35 for the host and 28
    // in the record.
    const int file = s >> 3, rank = s & 7;
    p.squares[rank * 8 + file] = kCode[hp.board[s] & 15];
  }
  p.side = static_cast<std::uint8_t>(hp.side);
  if (hp.ep_square >= 0) p.ep_target = static_cast<std::uint8_t>((hp.ep_square & 7) * 8 + (hp.ep_square >> 3));
  if (hp.castling & 1) p.castling |= kCastleWL;
  if (hp.castling & 2) p.castling |= kCastleWS;
  if (hp.castling & 4) p.castling |= kCastleBL;
  if (hp.castling & 8) p.castling |= kCastleBS;
  return p;
}

std::unique_ptr<Engine> engine_from_fen(const char* fen) {
  auto e = std::make_unique<Engine>();
  engine_tables_init();
  EXPECT_EQ(setup_position(*e, position_from_fen(fen)), SetupError::None) << fen;
  prepare_root_eval(*e);
  return e;
}

BelvanePosition mirrored(const BelvanePosition& p) {
  BelvanePosition m{};
  for (int s = 0; s < 64; ++s) {
    // XOR with 56 flips the rank and keeps the file: e2 is 12 and becomes 52, e7.
    const int code = p.squares[s ^ 56];
    m.squares[s] = static_cast<std::uint8_t>(code ? code ^ kBlackPiece : 0);
  }
  m.side = p.side ^ 1;
  m.ep_target = p.ep_target ? static_cast<std::uint8_t>(p.ep_target ^ 56) : 0;
  const std::uint8_t c = p.castling;
  m.castling = static_cast<std::uint8_t>(((c & kCastleWL) ? kCastleBL : 0) | ((c & kCastleWS) ? kCastleBS : 0) |
                                         ((c & kCastleBL) ? kCastleWL : 0) | ((c & kCastleBS) ? kCastleWS : 0));
  return m;
}

int cell(const char* name) { return cell_of(name[0] - 'a', name[1] - '1'); }

bool make_text_move(Engine& e, int k, const std::string& text) {
  int found_from = 0, found_to = 0;
  std::uint8_t found_flags = 0;
  bool found = false;
  for_each_legal_move(e, k, [&](int from, int to, std::uint8_t flags) {
    char t[6];
    cells_to_text(from, to, flags, t);
    if (!found && text == t) {
      found = true;
      found_from = from;
      found_to = to;
      found_flags = flags;
    }
  });
  if (!found) return false;
  // Made after the enumeration has ended, not in its callback. Record k - 1 holds the rights
  // before the move, from which those of record k are derived.
  do_move(e, k, found_from, found_to, found_flags);
  e.rec(k).castling = rights_after(e.rec(k - 1).castling, found_from, found_to);
  return true;
}

}  // namespace belvane::test
