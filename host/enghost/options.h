// The command line of enghost.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interface/host_records.h"

namespace enghost {

constexpr int DefaultBenchDepth = 6;

struct Options {
  std::string plugin;
  std::optional<std::string> fen;
  std::string moves;
  int mode = host::ModeClock;
  std::optional<int> depth;  // default 5 for a search, DefaultBenchDepth for --bench
  int time = 60;
  int inc = 0;
  int movestogo = host::MovesToGoRestOfGame;
  int lines = 1;
  int hash_kb = 16384;
  bool ponder = false;
  std::optional<int> ponderhit_after_ms;
  std::optional<int> stop_after_ms;
  std::optional<int> nextbest_after_ms;
  std::optional<int> timeout_s;
  std::vector<std::pair<std::string, std::string>> parameters;  // --set NAME=VALUE, in order
  std::optional<std::string> request_file;
  // Endgame-database plug-ins, before the request: Eng24, Eng23, Eng22.
  std::optional<std::string> tables;
  std::optional<int> disc;
  bool probe = false;
  bool info = false;
  bool json = false;
  bool bench = false;
  bool problems = false;  // --bench --problems: the mate-solver bench
  bool endings = false;   // --bench --endings: the database bench
};

enum class ParseResult { Run, Help, Error };

// Reads the command line strictly: an unknown option, a missing value, a
// number out of range or options that cannot go together give Error with a
// message.
ParseResult parse_options(int argc, char** argv, Options& out, std::string& error);

const char* usage_text();

}  // namespace enghost

namespace enghost {

// Exit codes.
constexpr int ExitOk = 0;
constexpr int ExitPluginFailed = 1;  // cannot be loaded, lacks an entry, Eng1 refused, wrote outside a record
constexpr int ExitBadInput = 2;      // command line, FEN, game move, request file, parameter
constexpr int ExitTimeout = 3;       // Eng9 did not return in time

}  // namespace enghost
