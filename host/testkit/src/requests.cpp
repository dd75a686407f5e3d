// Request builders that fail the running test on a bad position or move.
#include "testkit/requests.h"

#include <gtest/gtest.h>

#include <string>

namespace testkit {

// A null moves pointer counts as no game moves. When build_request fails, the test is marked as
// failed but goes on, so the request is built again from a null fen, the start position, and the
// caller still has a playable request to send.
host::AnalyseRequest request(const char* fen, const char* moves, const SearchSettings& settings) {
  host::AnalyseRequest r;
  std::string error;
  if (!hostchess::build_request(fen, moves ? moves : "", settings, r, error)) {
    ADD_FAILURE() << "test request: " << error;
    hostchess::build_request(nullptr, "", settings, r, error);
  }
  return r;
}

host::AnalyseRequest depth_request(int depth, const char* fen, const char* moves) {
  SearchSettings s;
  s.mode = host::ModeDepth;
  // The cast keeps 16 bits, so depth must not exceed 32767 to arrive unchanged.
  s.depth = static_cast<std::int16_t>(depth);
  return request(fen, moves, s);
}

host::AnalyseRequest infinite_request(const char* fen, const char* moves) {
  SearchSettings s;
  s.mode = host::ModeInfinite;
  return request(fen, moves, s);
}

host::AnalyseRequest ponder_request(int remaining_seconds, const char* fen, const char* moves) {
  SearchSettings s;
  s.mode = host::ModeClock;
  s.remaining_seconds = remaining_seconds;
  // With this flag the test plug-in searches without a depth limit until a ponder hit or a stop,
  // although the mode is clock.
  s.ponder = host::PonderPermanentBrain;
  return request(fen, moves, s);
}

}  // namespace testkit
