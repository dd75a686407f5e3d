// The one way every plug-in sends a report to the host, and the clock rule
// that turns the millisecond tick counter into the seconds a report shows.
#pragma once

#include <cstdint>

#include "interface/host_records.h"

namespace host {

// A score as the host shows it: the value and its ScoreKind.
struct HostScore {
  std::int16_t value;
  std::int16_t kind;
};

// Sends one report: Func3(code, header word at 16, header word at 8, record),
// and answers Func3's result.  A null record sends nothing and answers 0.
int send_report(int code, DisplayHeader* header, void* record);

// Sends one report with a display record whose first member is its header.
template <class Record>
int send_report(int code, Record* record) {
  return record ? send_report(code, &record->header, record) : 0;
}

// Seconds since the search started: (now - start + 500) / 1000 on the
// millisecond tick counter, in unsigned 32-bit arithmetic so that a counter
// that wrapped between start and now still gives the right figure.
constexpr std::uint32_t elapsed_seconds(std::uint32_t now_ms, std::uint32_t start_ms) {
  return (now_ms - start_ms + 500u) / 1000u;
}

// Converts an engine score with a mate band into the host's (value, kind).
// Scores within +-cp_limit are centipawns.  Beyond that the score is a mate
// counted down from mate_score: a positive score gives (mate_score - v) >> 1
// moves to the mate the side to move gives, a negative one -((v + mate_score) >> 1);
// a score beyond +-mate_score has no distance and gives 0.
constexpr HostScore score_from_mate_band(std::int32_t v, std::int32_t cp_limit,
                                         std::int32_t mate_score) {
  const std::int32_t magnitude = v < 0 ? -v : v;
  if (magnitude <= cp_limit) return {static_cast<std::int16_t>(v), ScoreCentipawns};
  std::int32_t moves = 0;
  if (magnitude <= mate_score) moves = v > 0 ? (mate_score - v) >> 1 : -((v + mate_score) >> 1);
  return {static_cast<std::int16_t>(moves), ScoreMate};
}

}  // namespace host
