// Reading the best move out of a main-line report.
#include "hostplugin/reports.h"

namespace hostplugin {

bool best_move(const host::MainlineDisplay& record, host::HostMove& out) {
  if ((record.flags & host::HasPV) && record.pv_length > 0) {
    out = record.pv[0];
    return true;
  }
  if ((record.flags & host::HasLines) && record.line_count > 0 && record.line_length[0] > 0) {
    out = record.line_moves[0][0];
    return true;
  }
  if ((record.flags & host::HasMoveList) && record.move_list_count > 0) {
    out = record.move_list[0];
    return true;
  }
  return false;
}

}  // namespace hostplugin
