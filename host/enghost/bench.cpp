// The bench positions and their run.
#include "bench.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "hostchess/request.h"
#include "plugin_host.h"

namespace enghost {
namespace {

struct BenchPosition {
  const char* name;
  const char* fen;  // null: the initial position (start flag)
};

// The positions of the bench, in the order they are searched.
constexpr BenchPosition BenchPositions[] = {
    {"start", nullptr},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
};

std::uint64_t per_second(std::uint64_t nodes, double seconds) {
  return seconds > 0 ? static_cast<std::uint64_t>(static_cast<double>(nodes) / seconds) : 0;
}

}  // namespace

int run_bench(const Options& options) {
  int depth = options.depth.value_or(DefaultBenchDepth);
  hostchess::SearchSettings settings;
  settings.mode = host::ModeDepth;
  settings.depth = static_cast<std::int16_t>(depth);

  ReportPrinter printer(Output::Silent, stdout);
  PluginHost host(printer);
  if (int code = host.load(options.plugin, true)) return code;
  if (int code = host.start(options.hash_kb)) return code;
  if (int code = host.set_parameters(options.parameters)) return code;

  std::uint64_t total = 0;
  double total_seconds = 0;
  int index = 0;
  for (const BenchPosition& p : BenchPositions) {
    host::AnalyseRequest request;
    std::string error;
    if (!hostchess::build_request(p.fen, "", settings, request, error)) {
      fail("bench position " + std::string(p.name) + ": " + error);
      return ExitBadInput;
    }
    printer.reset();
    auto begin = std::chrono::steady_clock::now();
    host.search(request, options);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::uint64_t nodes = printer.nodes();
    total += nodes;
    total_seconds += seconds;
    std::printf("bench %d %s depth %d nodes %" PRIu64 " time %.3f nps %" PRIu64 "\n", ++index, p.name,
                depth, nodes, seconds, per_second(nodes, seconds));
  }
  std::printf("bench nodes %" PRIu64 "\n", total);
  std::printf("bench nps %" PRIu64 "\n", per_second(total, total_seconds));
  return host.check_records();
}

}  // namespace enghost
