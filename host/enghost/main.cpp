// enghost: a command-line host that loads a plug-in, hands it a position
// and shows what it reports.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench.h"
#include "hostchess/movegen.h"
#include "hostchess/notation.h"
#include "hostchess/request.h"
#include "info.h"
#include "options.h"
#include "plugin_host.h"

namespace enghost {
namespace {

// Reads the request file: exactly the size of a request.
int read_request_file(const std::string& path, host::AnalyseRequest& request) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fail("cannot read the request file " + path);
    return ExitBadInput;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() != sizeof request) {
    fail("the request file " + path + " holds " + std::to_string(bytes.size()) +
         " bytes; a request is " + std::to_string(sizeof request) + " bytes");
    return ExitBadInput;
  }
  std::memcpy(&request, bytes.data(), sizeof request);
  return ExitOk;
}

int build_request(const Options& o, host::AnalyseRequest& request) {
  if (o.request_file) return read_request_file(*o.request_file, request);
  hostchess::SearchSettings s;
  s.lines = static_cast<std::int16_t>(o.lines);
  s.mode = static_cast<std::int16_t>(o.mode);
  s.remaining_seconds = o.time;
  s.increment_seconds = o.inc;
  s.moves_to_go = static_cast<std::int16_t>(o.movestogo);
  s.depth = static_cast<std::int16_t>(o.depth.value_or(5));
  s.ponder = o.ponder ? host::PonderPermanentBrain : 0;
  std::string error;
  if (!hostchess::build_request(o.fen ? o.fen->c_str() : nullptr, o.moves, s, request, error)) {
    fail(error);
    return ExitBadInput;
  }
  return ExitOk;
}

// A host plays only legal moves: a best move that is not legal in the
// searched position is the plug-in's failure.  A request that the host itself
// cannot read (sent unchanged with --request) is not judged.
int check_best_move(const host::AnalyseRequest& request, const std::optional<host::HostMove>& best) {
  hostchess::Game game;
  std::string error;
  if (!best || !hostchess::read_request(request, game, error)) return ExitOk;
  hostchess::MoveList legal;
  hostchess::generate_legal(game.current, legal);
  for (const hostchess::Move& m : legal)
    if (host::same_move(hostchess::to_host_move(m), *best)) return ExitOk;
  fail("the plug-in's best move " + hostchess::move_text(*best) + " is not legal in the searched position");
  return ExitPluginFailed;
}

// One search: the reports as they come, then the best move.
int run_search(const Options& options) {
  host::AnalyseRequest request;
  if (int code = build_request(options, request)) return code;
  ReportPrinter printer(options.json ? Output::Json : Output::Text, stdout);
  PluginHost host(printer);
  if (int code = host.load(options.plugin, true)) return code;
  if (int code = host.start(options.hash_kb)) return code;
  if (int code = host.set_parameters(options.parameters)) return code;
  if (int code = host.set_database(options, request)) return code;
  host.search(request, options);
  std::optional<host::HostMove> best = printer.best_move();
  if (int code = host.check_records()) return code;
  return check_best_move(request, best);
}

}  // namespace
}  // namespace enghost

int main(int argc, char** argv) {
  using namespace enghost;
  Options options;
  std::string error;
  switch (parse_options(argc, argv, options, error)) {
    case ParseResult::Help:
      std::fputs(usage_text(), stdout);
      return ExitOk;
    case ParseResult::Error:
      fail(error + " (enghost --help lists the options)");
      return ExitBadInput;
    case ParseResult::Run:
      break;
  }
  if (options.info) return run_info(options);
  if (options.bench) return run_bench(options);
  return run_search(options);
}
