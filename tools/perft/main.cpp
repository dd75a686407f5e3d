// perft ENGINE FEN DEPTH [--divide]
//
// Counts the leaves of the move tree with the named engine's own generator and
// make/unmake, and prints the count and the speed as its last two lines.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "interface/fen.h"
#include "interface/move_text.h"
#include "perft_engine.h"

namespace {

// Turns the command line into one engine run: the engine is looked up by exact name in
// perft_engines, the FEN is read into a request, and the engine's run function fills in the node
// count. With --divide it also gets print_divide as a callback, which prints a line per reported
// move before the totals. Bad arguments exit with 2, a refused position with 1.
void print_divide(void*, const host::HostMove& move, std::uint64_t nodes) {
  std::printf("%s: %llu\n", host::move_text(move).c_str(), static_cast<unsigned long long>(nodes));
}

int usage() {
  std::fprintf(stderr, "usage: perft ENGINE FEN DEPTH [--divide]\nengines:");
  for (const PerftEngine* e = perft_engines; e->name; ++e) std::fprintf(stderr, " %s", e->name);
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) return usage();
  bool divide = false;
  if (argc == 5) {
    if (std::strcmp(argv[4], "--divide") != 0) return usage();
    divide = true;
  }
  const PerftEngine* engine = nullptr;
  for (const PerftEngine* e = perft_engines; e->name; ++e)
    if (std::strcmp(e->name, argv[1]) == 0) engine = e;
  if (!engine) {
    std::fprintf(stderr, "perft: unknown engine '%s'\n", argv[1]);
    return usage();
  }
  char* end = nullptr;
  const long depth = std::strtol(argv[3], &end, 10);
  // strtol reads an empty string as 0 with nothing left over, so that case needs its own test.
  // "5x" leaves "x" and is refused, and an overflowing number comes back clamped, outside 0 to 20.
  // The range also keeps the later cast to int lossless.
  if (*argv[3] == '\0' || *end != '\0' || depth < 0 || depth > 20) {
    std::fprintf(stderr, "perft: depth must be a number from 0 to 20, not '%s'\n", argv[3]);
    return 2;
  }

  // Starts empty so that a run that fails without writing a message is reported as "position
  // refused".
  char error[256] = "";
  std::uint64_t nodes = 0;
  const auto start = std::chrono::steady_clock::now();
  host::AnalyseRequest request{};
  std::string why;
  if (!host::read_fen(argv[2], request, why)) {
    std::fprintf(stderr, "perft: %s\n", why.c_str());
    return 1;
  }
  const bool ok = engine->run(request, static_cast<int>(depth), divide ? print_divide : nullptr, nullptr, &nodes,
                              error, sizeof error);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (!ok) {
    std::fprintf(stderr, "perft: %s\n", error[0] ? error : "position refused");
    return 1;
  }
  const double seconds = std::chrono::duration<double>(elapsed).count();
  std::printf("nodes %llu\n", static_cast<unsigned long long>(nodes));
  // An elapsed time of zero prints 0 instead of dividing by it; 3000000 nodes in 1.5 seconds print
  // 2000000.
  std::printf("nps %llu\n", static_cast<unsigned long long>(seconds > 0 ? nodes / seconds : 0));
  return 0;
}
