// The recording handlers and the table calls.
#include "library_fixture.h"

namespace corvan_test {

namespace {

// Handlers append what the engine reports to one shared recorder, while the fixture's wrappers
// call the engine through the typed slots of its table. SetUp clears the recorder, has EngineInit
// fill the table and opens the engine, so the wrappers depend on it having run. Tests read the
// results back from the recorder, directly or through last_line0 and best_move.
Recorder g_recorder;

int CORVAN_CALL on_input() { return 0; }
int CORVAN_CALL on_timeout(std::uint32_t ms) {
  g_recorder.timeouts.push_back(ms);
  // A recognisable answer: tests expect this 7 back from timeout and stop_pondering when those arm
  // the timer.
  return 7;
}
int CORVAN_CALL on_mainline(int line, int depth, int score, std::uint32_t ms, const MOVE* pv) {
  Line l{line, depth, score, ms, {}};
  for (int i = 0; i < PV_MOVES; ++i) {
    // The from square is in the low byte and the to square above it. The line ends at the first
    // entry with NO_SQUARE or two equal squares, so a zero entry ends it too.
    const int f = pv[i] & 0xff, t = pv[i] >> 8;
    if (f == NO_SQUARE || t == NO_SQUARE || f == t) break;
    l.pv.push_back(pv[i]);
  }
  g_recorder.lines.push_back(l);
  // Runs after the line is stored and before the engine gets its answer, so a test can call abort
  // or timeout in the middle of a search.
  if (g_recorder.on_line) g_recorder.on_line(l);
  return 0;
}
int CORVAN_CALL on_current_move(int depth, int move) {
  g_recorder.current_moves.emplace_back(depth, move);
  return 0;
}
int CORVAN_CALL on_nodes(std::uint32_t n) {
  g_recorder.nodes.push_back(n);
  return 0;
}

}  // namespace

Recorder& recorder() { return g_recorder; }

MOVE move_of(const char* t) {
  // A square is 16 * rank + file: "e2e4" gives 0x14 and 0x34, packed as 0x3414. The text is not
  // checked and must have four characters.
  const int from = (t[1] - '1') * 16 + (t[0] - 'a');
  const int to = (t[3] - '1') * 16 + (t[2] - 'a');
  return static_cast<MOVE>(from | (to << 8));
}

std::string text_of(MOVE m) {
  const int f = m & 0xff, t = m >> 8;
  std::string s;
  s += static_cast<char>('a' + (f & 7));
  s += static_cast<char>('1' + (f >> 4));
  s += static_cast<char>('a' + (t & 7));
  s += static_cast<char>('1' + (t >> 4));
  return s;
}

void Library::SetUp() {
  g_recorder.clear();
  handlers = HANDLERTABLE{on_input, on_timeout, on_mainline, on_current_move, on_nodes};
  table = ENGINETABLE{};
  EngineInit(&handlers, &table);
  open(1u << 20);
}

void Library::TearDown() {
  slot_fn<DLLENGINECLOSE>(table, SLOT_CLOSE)();
  // Also drops on_line, whose lambda may hold references to locals of the finished test.
  g_recorder.clear();
}

std::uint32_t Library::open(std::uint32_t bytes) { return slot_fn<DLLENGINEOPEN>(table, SLOT_OPEN)(bytes); }
int Library::set_up(const char* text) { return slot_fn<DLLSETUPPOSITION>(table, SLOT_SETUPPOSITION)(text); }
int Library::play(const char* m, char letter) {
  return slot_fn<DLLMAKEMOVE>(table, SLOT_MAKEMOVE)(move_of(m), static_cast<unsigned char>(letter));
}
void Library::time_controls(int model, int v1, int v2, int v3, int v4) {
  slot_fn<DLLSETTIMECONTROLS>(table, SLOT_SETTIMECONTROLS)(model, v1, v2, v3, v4);
}
int Library::compute(int lines, int ponder) { return slot_fn<DLLENGINECOMPUTE>(table, SLOT_COMPUTE)(lines, ponder); }
int Library::stop_pondering() { return slot_fn<DLLENGINESTOPPONDERING>(table, SLOT_STOPPONDERING)(); }
int Library::abort() { return slot_fn<DLLENGINEABORT>(table, SLOT_ABORT)(); }
std::int32_t Library::timeout() { return slot_fn<DLLENGINETIMEOUT>(table, SLOT_TIMEOUT)(); }
void Library::set_parameters(const ENGINEPARAMS& p) { slot_fn<DLLSETPARAMETERS>(table, SLOT_SETPARAMETERS)(&p); }
ENGINEPARAMS Library::get_parameters() {
  ENGINEPARAMS p{};
  slot_fn<DLLGETPARAMETERS>(table, SLOT_GETPARAMETERS)(&p);
  return p;
}
void Library::move_number(int n) { slot_fn<DLLSETMOVENO>(table, SLOT_SETMOVENO)(n); }

const Line* Library::last_line0() const {
  for (auto it = g_recorder.lines.rbegin(); it != g_recorder.lines.rend(); ++it)
    if (it->line == 0) return &*it;
  return nullptr;
}

std::string Library::best_move() const {
  const Line* l = last_line0();
  return l && !l->pv.empty() ? text_of(l->pv[0]) : "";
}

}  // namespace corvan_test
