// Requests for plug-in tests, built from a FEN (null: the initial position)
// and game moves in coordinate notation.  A position or move that cannot
// be played fails the running test and gives a request of the initial
// position.
#pragma once

#include "hostchess/request.h"
#include "interface/host_records.h"

namespace testkit {

using hostchess::SearchSettings;

host::AnalyseRequest request(const char* fen = nullptr, const char* moves = "",
                             const SearchSettings& settings = SearchSettings{});
// ModeDepth to `depth`.
host::AnalyseRequest depth_request(int depth, const char* fen = nullptr, const char* moves = "");
// ModeInfinite: the search runs until Eng3.
host::AnalyseRequest infinite_request(const char* fen = nullptr, const char* moves = "");
// A clock search with PonderFlag 2: unlimited until Eng10, then timed by
// `remaining_seconds`.
host::AnalyseRequest ponder_request(int remaining_seconds, const char* fen = nullptr,
                                    const char* moves = "");

}  // namespace testkit
