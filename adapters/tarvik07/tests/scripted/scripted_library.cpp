// The scripted stand-in for tarvik07.  Built in three forms: complete,
// without MakeMove (SCRIPT_LACKS_MAKEMOVE) and without SetParameter and
// GetParameter (SCRIPT_WITHOUT_OPTIONS).  It takes the callbacks by name
// from the loaded module "Tarvik 07.eng" when it runs a script, so it loads
// without the plug-in.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/win32.h"
#include "script.h"
#include "tarvik/glue/api.h"

namespace {

// Records the calls it receives and replays scripted callbacks. The engine functions append their
// name and arguments to one log, and Analyse also runs the stored steps against the plug-in's
// exports. A test stores the steps and the InitEngine answer first, drives the plug-in, then reads
// the log through ScriptLog. Log, answer and steps are shared globals behind one mutex.
std::mutex g_mutex;
std::string g_log;
int g_init_answer = 1;
ScriptStep g_steps[64];
int g_step_count = 0;

// Builds the whole line before taking the lock, so lines from two threads cannot mix. The values
// 33, 35, 0 for MakeMove give "MakeMove(33,35,0)", and an empty list gives "QuitEngine()".
void log_call(const char* name, std::initializer_list<long long> args) {
  std::string line = std::string(name) + "(";
  bool first = true;
  for (long long a : args) {
    if (!first) line += ",";
    line += std::to_string(a);
    first = false;
  }
  line += ")\n";
  std::lock_guard<std::mutex> lock(g_mutex);
  g_log += line;
}

// Null when the plug-in's module is not loaded or lacks the export.
template <typename F>
F callback(const char* name) {
  HMODULE plugin = GetModuleHandleA(tarvik::CallbackModuleName);
  return plugin ? reinterpret_cast<F>(GetProcAddress(plugin, name)) : nullptr;
}

// Copies the steps under the lock and plays them without it. A callback may call StopAnalyse,
// whose log_call takes the same non-recursive mutex, so holding it here would block the thread on
// itself.
void run_script() {
  ScriptStep steps[64];
  int count;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    count = g_step_count;
    std::copy(g_steps, g_steps + count, steps);
  }
  const auto depth = callback<tarvik::DepthCallback>("DisplaySearchDepth");
  const auto current = callback<tarvik::CurrentMoveCallback>("DisplayCurrentMove");
  const auto nodes = callback<tarvik::NodesCallback>("DisplayNodes");
  const auto mainline = callback<tarvik::LineCallback>("DisplayMainline");
  const auto multiline = callback<tarvik::LineCallback>("DisplayMultiline");
  // One missing callback drops the whole script, so it never runs in part.
  if (!depth || !current || !nodes || !mainline || !multiline) return;
  for (int i = 0; i < count; ++i) {
    const ScriptStep& s = steps[i];
    // A count of -1 passes a null line, while 0 passes a valid pointer with length 0, so both
    // empty forms can be scripted.
    const tarvik::TarvikMove* line = s.count < 0 ? nullptr : s.moves;
    const int n = std::max(s.count, 0);
    switch (s.kind) {
      case ScriptDepth: depth(s.a, s.b); break;
      case ScriptCurrentMove: current(s.moves, s.a, s.b); break;
      case ScriptNodes: nodes(static_cast<std::uint32_t>(s.a), static_cast<std::uint32_t>(s.b)); break;
      case ScriptMainline: mainline(line, n, s.a); break;
      case ScriptMultiline: multiline(line, n, s.a); break;
      default: break;
    }
  }
}

}  // namespace

// The folder is text, so this line cannot go through log_call, which takes integers. The first
// lock must end with its block before the second is taken.
TARVIK_EXPORT int TARVIK_CALL InitEngine(int hash_kilobytes, const char* folder) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_log += "InitEngine(" + std::to_string(hash_kilobytes) + "," + (folder ? folder : "(null)") + ")\n";
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_init_answer;
}
TARVIK_EXPORT int TARVIK_CALL QuitEngine() {
  log_call("QuitEngine", {});
  return 1;
}
TARVIK_EXPORT int TARVIK_CALL SetPosition(const std::uint8_t* board, int side, int ep_file, int castling) {
  // The board as the count of its men and the code on e1.
  const long long men = board ? std::count_if(board, board + 64, [](std::uint8_t b) { return b != 0; }) : -1;
  // Square 32 is e1, as file 4 * 8 + rank 0. A null board logs -1 for both values.
  log_call("SetPosition", {men, board ? board[32] : -1, side, ep_file, castling});
  return 0;
}
TARVIK_EXPORT int TARVIK_CALL SetStartPosition() {
  log_call("SetStartPosition", {});
  return 0;
}
#if !defined(SCRIPT_LACKS_MAKEMOVE)
TARVIK_EXPORT int TARVIK_CALL MakeMove(const tarvik::TarvikMove* move) {
  if (move) log_call("MakeMove", {move->from, move->to, move->promotion});
  return 1;
}
#endif
TARVIK_EXPORT int TARVIK_CALL SetTime(int seconds, int moves_to_go, int increment) {
  log_call("SetTime", {seconds, moves_to_go, increment});
  return moves_to_go;
}
TARVIK_EXPORT int TARVIK_CALL SetBlitz(int seconds) {
  log_call("SetBlitz", {seconds});
  return seconds;
}
TARVIK_EXPORT int TARVIK_CALL SetDepth(int depth) {
  log_call("SetDepth", {depth});
  return depth;
}
TARVIK_EXPORT int TARVIK_CALL SetInfinite() {
  log_call("SetInfinite", {});
  return -4;
}
TARVIK_EXPORT int TARVIK_CALL Analyse(int lines, int ponder) {
  // Logged before the script runs, so calls the callbacks make come after this line in the log.
  log_call("Analyse", {lines, ponder});
  run_script();
  return 7;
}
TARVIK_EXPORT void TARVIK_CALL StopAnalyse() { log_call("StopAnalyse", {}); }
TARVIK_EXPORT void TARVIK_CALL PonderingOff() { log_call("PonderingOff", {}); }
TARVIK_EXPORT void TARVIK_CALL NextBest() { log_call("NextBest", {}); }
#if !defined(SCRIPT_WITHOUT_OPTIONS)
TARVIK_EXPORT void TARVIK_CALL SetParameter(int id, int value) { log_call("SetParameter", {id, value}); }
// Defaults 100 + id, so that a list filled from them shows where they came
// from; current values as the library of the plug-in would keep them are
// not needed here: every current value reads as the default.
TARVIK_EXPORT int TARVIK_CALL GetParameter(int id, int want_default) {
  log_call("GetParameter", {id, want_default});
  if (id == 15) return 1;
  // Id 3 answers 103 and id 12 answers 1; an id outside the list, such as 16, comes back
  // unchanged.
  return id >= 1 && id <= 14 ? (id >= 10 ? 1 : 100 + id) : id;
}
#endif

// Without a buffer it answers the log's length, so a caller can size one. Otherwise it copies at
// most capacity - 1 characters and ends them with a zero: a log of 10 with capacity 4 gives 3.
TARVIK_EXPORT int TARVIK_CALL ScriptLog(char* out, int capacity) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!out || capacity <= 0) return static_cast<int>(g_log.size());
  const int n = std::min(static_cast<int>(g_log.size()), capacity - 1);
  std::memcpy(out, g_log.data(), static_cast<std::size_t>(n));
  out[n] = '\0';
  return n;
}
TARVIK_EXPORT void TARVIK_CALL ScriptClear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_log.clear();
}
TARVIK_EXPORT void TARVIK_CALL ScriptSetInitAnswer(int answer) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_init_answer = answer;
}
TARVIK_EXPORT void TARVIK_CALL ScriptSetSteps(const ScriptStep* steps, int count) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A null pointer or a negative count empties the script, and 100 steps are cut to the 64 that
  // g_steps holds.
  g_step_count = steps ? std::clamp(count, 0, 64) : 0;
  if (g_step_count) std::copy(steps, steps + g_step_count, g_steps);
}
