// Strict reading of enghost's command line.
#include "options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

namespace enghost {
namespace {

// One day: 24 * 60 * 60 * 1000 milliseconds, the same span as the 86400 seconds that --timeout
// allows.
constexpr int MaxMs = 86400000;
// Upper limit for --depth, --lines and --movestogo. build_request in main.cpp casts these to
// std::int16_t, and the limit keeps that cast from changing the value.
constexpr int MaxInt16 = 0x7fff;

struct ModeName {
  const char* name;
  int mode;
};
// Names accepted by --mode. A new entry also needs adding to the usage text and to the error
// message in parse_options, which both spell the list out.
constexpr ModeName ModeNames[] = {
    {"clock", host::ModeClock},
    {"depth", host::ModeDepth},
    {"allmoves", host::ModeAllMoves},
    {"infinite", host::ModeInfinite},
    {"selfmate", host::ModeSelfmate},
    {"helpmate", host::ModeHelpmate},
    {"mate-tuned", host::ModeMateTuned},
    {"selfmate-tuned", host::ModeSelfmateTuned},
    {"helpmate-tuned", host::ModeHelpmateTuned},
};

// Options that fill the request; --request sends a file instead.
const std::set<std::string> RequestOptions = {"--fen",   "--moves",     "--mode",  "--depth",
                                              "--time",  "--inc",       "--movestogo", "--lines",
                                              "--ponder"};
// Options followed by a value.
const std::set<std::string> ValueOptions = {
    "--fen",   "--moves", "--mode", "--depth",           "--time",       "--inc",
    "--movestogo", "--lines", "--hash", "--ponderhit-after", "--stop-after", "--nextbest-after",
    "--timeout",   "--set",   "--request", "--tables", "--disc"};
// Options of a single search, which --info and --bench do not run.
const std::set<std::string> SearchOptions = {"--fen",  "--moves", "--mode",  "--time",
                                             "--inc",  "--movestogo", "--lines", "--ponder",
                                             "--ponderhit-after", "--stop-after",
                                             "--nextbest-after", "--request", "--json",
                                             "--tables", "--disc", "--probe"};

// Accepts decimal text only when all of it is a number within minimum..maximum, and leaves out
// untouched otherwise. "12x" fails because end stops at the x, and "" fails before strtoll, which
// would read it as 0. A leading space, tab or newline is refused separately, since strtoll skips
// it silently. The range is compared as long long before the cast, so 3000000000 is rejected and
// not wrapped into an int.
bool parse_number(const char* text, int minimum, int maximum, int& out) {
  if (!*text) return false;
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  if (*end != '\0' || errno == ERANGE || value < minimum || value > maximum ||
      std::strchr(" \t\n", text[0]))
    return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

const char* usage_text() {
  // The defaults quoted here repeat the initial values in Options, DefaultBenchDepth and the depth
  // of 5 in main.cpp's build_request. Change them together.
  return "usage: enghost [options] PLUGIN\n"
         "  --fen FEN            position before the game moves (default: the initial position)\n"
         "  --moves \"e2e4 e7e5\"  game moves in coordinate notation (e7e8q for promotions)\n"
         "  --mode M             clock (default) | depth | allmoves | infinite | selfmate | helpmate |\n"
         "                       mate-tuned | selfmate-tuned | helpmate-tuned | 1..9\n"
         "  --depth N            depth of the request (default 5; with --bench 6)\n"
         "  --time S --inc S     remaining seconds (default 60) and increment (default 0)\n"
         "  --movestogo N        moves to the time control (default 32767: the rest of the game)\n"
         "  --lines N            lines wanted (default 1)\n"
         "  --hash KB            hash memory for Eng1 (default 16384)\n"
         "  --ponder             pondering request (PonderFlag 2)\n"
         "  --ponderhit-after MS --stop-after MS --nextbest-after MS\n"
         "                       Eng10, Eng3, Eng11 from another thread, MS after report 341\n"
         "  --timeout S          give up when Eng9 has not returned after S seconds\n"
         "  --set NAME=VALUE     a parameter, through Eng13/Eng14 (repeatable)\n"
         "  --request FILE       send these 2168 bytes as the request, unchanged\n"
         "  --tables FOLDER      database plug-ins: the folder of the database files (Eng24)\n"
         "  --disc N             database plug-ins: the disc (Eng23)\n"
         "  --probe              database plug-ins: the discs holding the position's material\n"
         "                       (Eng22), printed before the request is answered\n"
         "  --info               identity answers and parameter list, no search\n"
         "  --json               one JSON object per report\n"
         "  --bench              fixed positions to a fixed depth: nodes and nodes per second\n"
         "  --problems           with --bench: fixed mate, selfmate and helpmate problems in their\n"
         "                       modes, for a mate solver, which reports no node count: the\n"
         "                       number of its reports and the time\n"
         "  --endings            with --bench: fixed positions of up to five men, for a database\n"
         "                       plug-in, which does not search: the root moves it values\n"
         "exit: 0 done, 1 the plug-in failed (cannot be loaded, lacks an entry, Eng1 refused,\n"
         "      wrote outside a record), 2 bad command line, FEN or move, 3 time-out\n";
}

// Fills a local Options and moves it to out only at the end, so Help and Error leave the caller's
// object as it was. Words are read from left to right and the first problem ends the reading:
// "--bogus --help" gives Error, "--help --bogus" gives Help. Combinations are judged after the
// loop, so the order of options on the command line does not matter to them.
ParseResult parse_options(int argc, char** argv, Options& out, std::string& error) {
  Options o;
  std::set<std::string> given;
  bool have_plugin = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") return ParseResult::Help;
    // Whatever does not begin with two dashes is the plug-in's path, even "-x". Only one such word
    // is allowed.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      if (have_plugin) {
        error = "more than one plug-in given: '" + o.plugin + "' and '" + arg + "'";
        return ParseResult::Error;
      }
      o.plugin = arg;
      have_plugin = true;
      continue;
    }
    // A repeated option is an error, not a silent override. --set is exempt because each use adds
    // another parameter.
    if (given.count(arg) && arg != "--set") {
      error = arg + " given twice";
      return ParseResult::Error;
    }
    given.insert(arg);
    bool flag = arg == "--ponder" || arg == "--info" || arg == "--json" || arg == "--bench" ||
                arg == "--problems" || arg == "--endings" || arg == "--probe";
    // The nested conditional yields a reference to the chosen member, which is then set. Its last
    // arm takes whatever is left, so a new flag needs both a place in the test above and its own
    // arm here; otherwise it would set problems.
    if (flag) {
      (arg == "--ponder"  ? o.ponder
       : arg == "--info"  ? o.info
       : arg == "--json"  ? o.json
       : arg == "--probe" ? o.probe
       : arg == "--bench" ? o.bench
       : arg == "--endings" ? o.endings
                          : o.problems) = true;
      continue;
    }
    if (!ValueOptions.count(arg)) {
      error = "unknown option " + arg;
      return ParseResult::Error;
    }
    // The next word is the value whatever it looks like: "--fen --info" takes "--info" as the FEN
    // and does not turn on info.
    if (i + 1 >= argc) {
      error = arg + " needs a value";
      return ParseResult::Error;
    }
    const char* value = argv[i + 1];
    // Reads value into target or writes the error message naming the option and its range. The
    // branches below only have to pass on the result.
    auto number = [&](int minimum, int maximum, int& target) {
      if (parse_number(value, minimum, maximum, target)) return true;
      error = arg + " takes a whole number from " + std::to_string(minimum) + " to " +
              std::to_string(maximum) + ", not '" + value + "'";
      return false;
    };
    // Goes through a plain int so that target stays empty unless the number is good. An empty
    // optional means that the option was not given, which a default number could not express.
    auto optional_number = [&](int minimum, int maximum, std::optional<int>& target) {
      int n = 0;
      if (!number(minimum, maximum, n)) return false;
      target = n;
      return true;
    };
    bool ok = true;
    if (arg == "--fen") {
      o.fen = value;
    } else if (arg == "--moves") {
      o.moves = value;
    } else if (arg == "--mode") {
      // Starts from failure, and a match must clear it. Names are tried first, then a number from
      // 1 to 9; o.mode changes only when one of them fits.
      ok = false;
      for (const ModeName& m : ModeNames)
        if (std::strcmp(value, m.name) == 0) o.mode = m.mode, ok = true;
      if (!ok && parse_number(value, 1, 9, o.mode)) ok = true;
      if (!ok)
        error = std::string("--mode takes clock, depth, allmoves, infinite, selfmate, helpmate, "
                            "mate-tuned, selfmate-tuned, helpmate-tuned or 1..9, not '") +
                value + "'";
    } else if (arg == "--depth") {
      ok = optional_number(1, MaxInt16, o.depth);
    } else if (arg == "--time") {
      ok = number(0, 0x7fffffff, o.time);
    } else if (arg == "--inc") {
      ok = number(0, 0x7fffffff, o.inc);
    } else if (arg == "--movestogo") {
      ok = number(0, MaxInt16, o.movestogo);
    } else if (arg == "--lines") {
      ok = number(1, MaxInt16, o.lines);
    } else if (arg == "--hash") {
      // The limit is 2 GiB counted in KB: 2097152 * 1024 bytes. Zero is accepted and passed on to
      // Eng1 as it is.
      ok = number(0, 2097152, o.hash_kb);
    } else if (arg == "--ponderhit-after") {
      ok = optional_number(0, MaxMs, o.ponderhit_after_ms);
    } else if (arg == "--stop-after") {
      ok = optional_number(0, MaxMs, o.stop_after_ms);
    } else if (arg == "--nextbest-after") {
      ok = optional_number(0, MaxMs, o.nextbest_after_ms);
    } else if (arg == "--timeout") {
      ok = optional_number(1, 86400, o.timeout_s);
    } else if (arg == "--set") {
      // Splits at the first equals sign, so "A=B=C" sets A to "B=C" and "A=" sets A to an empty
      // text. "=B" is refused for want of a name. Whether the plug-in knows the name is found out
      // later, in PluginHost::set_parameters.
      const char* eq = std::strchr(value, '=');
      if (!eq || eq == value) {
        error = std::string("--set takes NAME=VALUE, not '") + value + "'";
        ok = false;
      } else {
        o.parameters.emplace_back(std::string(value, eq), std::string(eq + 1));
      }
    } else if (arg == "--request") {
      o.request_file = value;
    } else if (arg == "--tables") {
      o.tables = value;
    } else if (arg == "--disc") {
      ok = optional_number(-0x7fffffff, 0x7fffffff, o.disc);
    }
    if (!ok) return ParseResult::Error;
    // Steps over the value just used; flags and the plug-in path leave the loop body earlier and
    // take one word only.
    ++i;
  }
  if (!have_plugin) {
    error = "no plug-in given";
    return ParseResult::Error;
  }
  if (o.info && o.bench) {
    error = "--info and --bench cannot go together";
    return ParseResult::Error;
  }
  if (o.problems && !o.bench) {
    error = "--problems goes only with --bench";
    return ParseResult::Error;
  }
  // Tests whether --depth was given at all, which is why depth is an optional: even "--depth 6",
  // the bench default, is refused here.
  if (o.problems && o.depth) {
    error = "--bench --problems searches each problem to its own depth: --depth cannot go with it";
    return ParseResult::Error;
  }
  // --endings with --problems reaches this test only when --bench is present and --depth is not;
  // the two tests above catch the other cases.
  if (o.endings && (!o.bench || o.problems || o.depth)) {
    error = "--endings goes only with --bench, and with neither --problems nor --depth";
    return ParseResult::Error;
  }
  for (const std::string& g : given) {
    if (o.request_file && g != "--request" && RequestOptions.count(g)) {
      error = "--request sends the file unchanged: " + g + " cannot go with it";
      return ParseResult::Error;
    }
    // --bench still takes --depth, --set and --hash, which --info refuses because it neither
    // starts nor searches.
    if ((o.info || o.bench) && (SearchOptions.count(g) ||
                                (o.info && (g == "--depth" || g == "--set" || g == "--hash")))) {
      error = std::string(o.info ? "--info" : "--bench") + " runs no search of its own: " + g +
              " cannot go with it";
      return ParseResult::Error;
    }
  }
  out = std::move(o);
  return ParseResult::Run;
}

}  // namespace enghost
