// The request copy of Eng9.
#include "glue/request.h"

namespace bridge {

bool copy_request(const host::AnalyseRequest& from, oldengine::OLDENGINEREQUEST& to) {
  oldengine::copy_position_fields(from, to);
  to.move_count = from.move_count;
  // A negative count is refused as one above the limit is.
  if (from.move_count < 0 || from.move_count > oldengine::MaxRequestMoves) return false;
  oldengine::copy_search_fields(from, to, from.move_count);
  to.extra_count = 0;
  to.extras = platform::FarPtr{0, 0};
  return true;
}

}  // namespace bridge
