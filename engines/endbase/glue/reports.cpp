// Host values of the engine's answer and its reports.
#include "endbase/glue/reports.h"

#include <cstring>

// Converts engine codes and moves into host values and writes them into the held mainline record,
// which the sending functions then report. The record is shared state: the move list has to be
// cleared before the answers of a new request are appended, because appending goes on from the
// stored count. Without a mainline record nothing is written or sent.
ENDBASE_NAMESPACE_BEGIN

namespace {

host::HostScore score(int value, int kind) {
  return {static_cast<std::int16_t>(value), static_cast<std::int16_t>(kind)};
}

// Engine rows count down from the eighth rank, host ranks count up, hence 7 - row. e8 is row 0,
// column 4 and becomes file 4, rank 7.
int host_square_of(int square) { return host::host_square(column_of(square), 7 - row_of(square)); }

}  // namespace

host::HostScore endbase_code_to_host(int code) {
  const int s = code < 0 ? -1 : 1;
  const int m = code < 0 ? -code : code;
  if (m == 0) return score(0, host::ScoreDatabase3);
  if (m == 10) return score(0, host::ScoreMate);
  // The sign was split off above, so one set of ranges serves both sides: -48 gives s = -1 and m =
  // 48, hence -39.
  if (m >= 11 && m <= 48) return score(s * (m - 9), host::ScoreMate);
  if (m == 49) return score(s, host::ScoreDatabase3);
  if (m >= 50 && m <= 208) return score(s * (m - 49), host::ScoreDatabase3);
  if (m >= 209 && m <= 248) return score(s * (m - 209), host::ScoreDatabase4);
  // 209 and 249 both start again at value 0, so 237 gives 28 by the line above and 455 gives 206
  // here.
  if (m >= 249 && m <= 988) return score(s * (m - 249), host::ScoreDatabase4);
  // Magnitudes 1 to 9 end here too, as no range above takes them.
  return score(0, host::ScoreDatabase3);
}

host::HostMove endbase_move_to_host(Move move) {
  host::HostMove m{};
  m.from = static_cast<std::uint8_t>(host_square_of(move_from(move)));
  m.to = static_cast<std::uint8_t>(host_square_of(move_to(move)));
  m.flags = 0;
  switch (move_kind(move)) {
    case kPromoteKnight: m.promotion = host::PieceKnight; break;
    case kPromoteBishop: m.promotion = host::PieceBishop; break;
    case kPromoteRook: m.promotion = host::PieceRook; break;
    case kPromoteQueen: m.promotion = host::PieceQueen; break;
    default: m.promotion = 0; break;
  }
  return m;
}

void endbase_send_board(const host::HeldDisplays& d, const std::uint8_t board[host::HostBoardSize]) {
  if (!d.mainline) return;
  std::memcpy(d.mainline->board, board, host::HostBoardSize);
  d.mainline->flags = kBoardFlags;
  host::send_new_analysis(d);
}

void endbase_clear_answers(const host::HeldDisplays& d) {
  if (!d.mainline) return;
  d.mainline->reserved_9060 = 0;
  d.mainline->move_list_count = 0;
}

void endbase_add_answer(const host::HeldDisplays& d, Move move, int code) {
  host::MainlineDisplay* m = d.mainline;
  // The count comes from the record itself, so both ends are checked before it serves as an index.
  if (!m || m->move_list_count < 0 || m->move_list_count >= host::MaxRootMoves) return;
  const int i = m->move_list_count++;
  host::HostScore value = endbase_code_to_host(code);
  m->move_list[i] = endbase_move_to_host(move);
  m->move_value[i] = value.value;
  m->move_kind[i] = value.kind;
  m->reserved_9060 = 0;
}

int endbase_send_answer(const host::HeldDisplays& d, int code) {
  if (!d.mainline) return 0;
  host::HostScore value = endbase_code_to_host(code);
  d.mainline->score = value.value;
  d.mainline->score_kind = value.kind;
  d.mainline->flags = kAnswerFlags;
  return host::send_report(host::ReportMainline, d.mainline);
}

ENDBASE_NAMESPACE_END
