// The bench positions, problems and endings and their run.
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

struct BenchProblem {
  const char* name;
  const char* fen;
  std::int16_t mode;
  std::int16_t depth;
};

// The problems of the mate-solver bench, each in its problem mode with the
// depth of its length (2n - 1 for n moves); the middlegame has no mate in 4,
// so every iteration up to the limit is searched.
constexpr BenchProblem BenchProblems[] = {
    {"mate-in-2", "8/8/1B6/6R1/8/2K5/8/5k2 w - - 0 1", host::ModeAllMoves, 3},
    {"mate-in-3", "1R6/8/4NK2/5p1k/8/8/8/8 w - - 0 1", host::ModeAllMoves, 5},
    {"game-mate-in-3", "rnb1kb1r/pp3ppp/2p5/4q3/4n3/3Q4/PPPB1PPP/2KR1BNR w kq - 0 1", host::ModeAllMoves, 5},
    {"mate-in-4", "3Q4/6k1/1P6/8/6KP/8/5P2/8 w - - 11 77", host::ModeAllMoves, 7},
    {"no-mate-in-4", "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9", host::ModeAllMoves, 7},
    {"selfmate-in-2", "7K/5kp1/2R5/8/3B2Q1/8/6q1/8 w - - 0 1", host::ModeSelfmate, 3},
    {"helpmate-in-2", "8/8/8/8/3K4/8/1R5b/5k2 b - - 0 1", host::ModeHelpmate, 3},
};

// The positions of the database bench: up to five men each, with pawn
// moves of every kind, castling, captures out of a material, and a move
// that mates and one that stalemates.
constexpr BenchPosition BenchEndings[] = {
    {"queen", "8/8/8/4k3/8/8/8/4K2Q w - - 0 1"},
    {"queen-defends", "8/8/8/4k3/8/8/8/4K2Q b - - 0 1"},
    {"queen-rook-queen", "4k3/8/8/3q4/8/8/8/QR2K3 w - - 0 1"},
    {"castling", "r3k3/8/8/8/8/8/8/R3K2R w KQq - 0 1"},
    {"en-passant", "8/8/8/3pP3/8/8/8/K6k w - d6 0 1"},
    {"promotions", "3n4/2P5/8/8/8/8/8/K6k w - - 0 1"},
    {"mating-capture", "n6k/8/6K1/8/8/8/8/R7 w - - 0 1"},
    {"stalemating-capture", "7k/5K2/6n1/8/8/3Q4/8/8 w - - 0 1"},
};

std::uint64_t per_second(std::uint64_t nodes, double seconds) {
  return seconds > 0 ? static_cast<std::uint64_t>(static_cast<double>(nodes) / seconds) : 0;
}

// One search of the bench with its report count, node count and time.
struct Run {
  std::uint64_t nodes = 0;
  std::uint64_t reports = 0;
  int root_moves = 0;
  bool counted_nodes = false;
  double seconds = 0;
};

class Bench {
 public:
  explicit Bench(const Options& options) : options_(options), printer_(Output::Silent, stdout), host_(printer_) {}

  int start() {
    if (int code = host_.load(options_.plugin, true)) return code;
    if (int code = host_.start(options_.hash_kb)) return code;
    return host_.set_parameters(options_.parameters);
  }

  // Searches one position; false with a message when it cannot be set up.
  bool run(const char* name, const char* fen, const hostchess::SearchSettings& settings, Run& out) {
    host::AnalyseRequest request;
    std::string error;
    if (!hostchess::build_request(fen, "", settings, request, error)) {
      fail("bench position " + std::string(name) + ": " + error);
      return false;
    }
    printer_.reset();
    auto begin = std::chrono::steady_clock::now();
    host_.search(request, options_);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    out.nodes = printer_.nodes();
    out.reports = printer_.reports();
    out.root_moves = printer_.root_moves();
    out.counted_nodes = printer_.have_node_count();
    return true;
  }

  int check_records() const { return host_.check_records(); }

 private:
  const Options& options_;
  ReportPrinter printer_;
  PluginHost host_;
};

// The positions to a fixed depth: the nodes the plug-in reports.
int run_positions(const Options& options) {
  int depth = options.depth.value_or(DefaultBenchDepth);
  hostchess::SearchSettings settings;
  settings.mode = host::ModeDepth;
  settings.depth = static_cast<std::int16_t>(depth);
  Bench bench(options);
  if (int code = bench.start()) return code;
  std::uint64_t total = 0;
  double total_seconds = 0;
  bool counted = false;
  int index = 0;
  for (const BenchPosition& p : BenchPositions) {
    Run run;
    if (!bench.run(p.name, p.fen, settings, run)) return ExitBadInput;
    total += run.nodes;
    total_seconds += run.seconds;
    counted = counted || run.counted_nodes;
    std::printf("bench %d %s depth %d nodes %" PRIu64 " time %.3f nps %" PRIu64 "\n", ++index, p.name,
                depth, run.nodes, run.seconds, per_second(run.nodes, run.seconds));
  }
  if (!counted) {
    // A total of 0 would pass for a count: a plug-in that reports no node
    // count (a mate solver) has its own bench.
    fail("the plug-in reported no node count; a mate solver is benched with --bench --problems, a database "
         "plug-in with --bench --endings");
    return ExitBadInput;
  }
  std::printf("bench nodes %" PRIu64 "\n", total);
  std::printf("bench nps %" PRIu64 "\n", per_second(total, total_seconds));
  return bench.check_records();
}

// The problems in their modes: a mate solver sends no node count, so the
// count is that of its reports (depth, root move, solution), which follows
// its iterations, its root lists and the solutions it proves.
int run_problems(const Options& options) {
  Bench bench(options);
  if (int code = bench.start()) return code;
  std::uint64_t total = 0;
  double total_seconds = 0;
  int index = 0;
  for (const BenchProblem& p : BenchProblems) {
    hostchess::SearchSettings settings;
    settings.mode = p.mode;
    settings.depth = p.depth;
    Run run;
    if (!bench.run(p.name, p.fen, settings, run)) return ExitBadInput;
    total += run.reports;
    total_seconds += run.seconds;
    std::printf("bench %d %s mode %d depth %d reports %" PRIu64 " time %.3f\n", ++index, p.name, p.mode,
                p.depth, run.reports, run.seconds);
  }
  std::printf("bench reports %" PRIu64 "\n", total);
  std::printf("bench time %.3f\n", total_seconds);
  return bench.check_records();
}

// The endings: a database plug-in does not search and sends no node
// count; its answer lists every legal move with its value, so the count is
// that of the root moves it lists, which follows its move generation and
// the look-ups behind each move.
int run_endings(const Options& options) {
  hostchess::SearchSettings settings;
  settings.mode = host::ModeDepth;
  settings.depth = 1;
  Bench bench(options);
  if (int code = bench.start()) return code;
  std::uint64_t total = 0;
  double total_seconds = 0;
  int index = 0;
  for (const BenchPosition& p : BenchEndings) {
    Run run;
    if (!bench.run(p.name, p.fen, settings, run)) return ExitBadInput;
    total += static_cast<std::uint64_t>(run.root_moves);
    total_seconds += run.seconds;
    std::printf("bench %d %s moves %d time %.3f\n", ++index, p.name, run.root_moves, run.seconds);
  }
  std::printf("bench moves %" PRIu64 "\n", total);
  std::printf("bench time %.3f\n", total_seconds);
  return bench.check_records();
}

}  // namespace

int run_bench(const Options& options) {
  if (options.problems) return run_problems(options);
  if (options.endings) return run_endings(options);
  return run_positions(options);
}

}  // namespace enghost
