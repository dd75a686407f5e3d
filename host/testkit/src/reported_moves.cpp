// Checks that the moves a plug-in reports are legal where they stand.
#include <string>

#include "hostchess/notation.h"
#include "testkit/contract.h"

namespace testkit {
namespace {

// Checks one line of moves from `pos`; adds a message for the first fault.
void check_line(const hostchess::Position& pos, const host::HostMove* moves, int length,
                const std::string& what, std::vector<std::string>& faults) {
  // Checked before any move is read, since a bad length would lead past the end of the array.
  // Length 0 is accepted and checks nothing.
  if (length < 0 || length > host::MaxLineMoves) {
    faults.push_back(what + " has length " + std::to_string(length));
    return;
  }
  hostchess::Position at = pos;
  for (int i = 0; i < length; ++i) {
    const host::HostMove& m = moves[i];
    std::string where = what + " move " + std::to_string(i + 1) + " (" + hostchess::move_text(m) + ")";
    if (m.flags != 0) {
      faults.push_back(where + " has byte 2 = " + std::to_string(m.flags) + ", not 0");
      return;
    }
    hostchess::MoveList legal;
    // A move is legal when the generator lists the same from, to and promotion in the position
    // reached so far.
    hostchess::generate_legal(at, legal);
    const hostchess::Move* found = nullptr;
    for (const hostchess::Move& l : legal)
      if (l.from == m.from && l.to == m.to && l.promotion == m.promotion) found = &l;
    // Stops at the first fault, because the later moves would have no position to be judged from.
    if (!found) {
      faults.push_back(where + " is illegal in " + hostchess::to_fen(at));
      return;
    }
    // `found` points into this round's `legal` list, so it has to be used before the round ends.
    at = hostchess::make_move(at, *found);
  }
}

}  // namespace

std::vector<std::string> illegal_reported_moves(const std::vector<Call>& calls,
                                                const host::AnalyseRequest& request) {
  std::vector<std::string> faults;
  hostchess::Game game;
  std::string error;
  // Without a playable request there is no root position, so the reports are not looked at.
  if (!hostchess::read_request(request, game, error)) {
    faults.push_back("the request cannot be played: " + error);
    return faults;
  }
  const hostchess::Position& root = game.current;
  for (const Call& c : calls) {
    std::string what = "report " + std::to_string(c.code) + " (call " + std::to_string(c.sequence) + ")";
    // Both code and record kind must match. A mismatch is already a fault of the recording host,
    // and reading the wrong kind would give an empty record.
    if (c.code == host::ReportCurrentMove && c.kind == RecordKind::CurrentMove) {
      check_line(root, &c.current_move().move, 1, what + " current move", faults);
    } else if (c.code == host::ReportMainline && c.kind == RecordKind::Mainline) {
      const host::MainlineDisplay& m = c.mainline();
      // Only flagged blocks are read; the others may hold older data or a test's fill pattern.
      if (m.flags & host::HasPV) check_line(root, m.pv, m.pv_length, what + " PV", faults);
      if (m.flags & host::HasLines) {
        if (m.line_count < 0 || m.line_count > host::MaxDisplayLines)
          faults.push_back(what + " has line count " + std::to_string(m.line_count));
        // The bound keeps the reads inside the table after a bad count was reported: a negative
        // count checks no line, and one that is too large checks the first MaxDisplayLines.
        for (int i = 0; i < m.line_count && i < host::MaxDisplayLines; ++i)
          check_line(root, m.line_moves[i], m.line_length[i], what + " line " + std::to_string(i), faults);
      }
      if (m.flags & host::HasMoveList) {
        if (m.move_list_count < 0 || m.move_list_count > host::MaxRootMoves)
          faults.push_back(what + " has root-move count " + std::to_string(m.move_list_count));
        // Each root move is checked as a line of length 1 from the root, so the entries do not
        // depend on each other.
        for (int i = 0; i < m.move_list_count && i < host::MaxRootMoves; ++i)
          check_line(root, &m.move_list[i], 1, what + " root move " + std::to_string(i), faults);
      }
    }
  }
  return faults;
}

}  // namespace testkit
