// NewPVDisplay: every combination of display flags against a model of the
// step table written from its offsets, checking at every Func3 call that all
// five host records hold exactly what the steps so far wrote; then the edge
// cases one by one.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bridge_folder.h"
#include "host/tamrik32.h"
#include "hostplugin/display_records.h"
#include "oldengine/tables.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace bridgetest {
namespace {

using namespace oldengine;
using hostplugin::DisplayRecords;
using hostplugin::RecordKind;

// Indexed by R1 to R5, as are `given`, Records::r and ExpectedCall::record. Reordering the kinds
// without the enum would set the model's offsets against the wrong records.
constexpr RecordKind kKinds[5] = {RecordKind::Mainline, RecordKind::CurrentMove, RecordKind::Depth,
                                  RecordKind::Nodes, RecordKind::Memory};
enum { R1, R2, R3, R4, R5 };

using Bytes = std::vector<std::uint8_t>;
// Whole host records as raw bytes, so a comparison also catches a write to a header or to a field
// that no step names.
struct Records {
  Bytes r[5];
};

// Copies the bytes out, so that a snapshot stays as it was when later steps write to the live
// records.
Records snapshot(DisplayRecords& records) {
  Records s;
  for (int i = 0; i < 5; ++i) {
    const auto* p = static_cast<const std::uint8_t*>(records.record(kKinds[i]));
    s.r[i].assign(p, p + hostplugin::record_size(kKinds[i]));
  }
  return s;
}

// Low byte first, cut to 16 bits: -2 is stored as fe ff. Negative scores therefore compare as the
// same two bytes a 16-bit field would hold.
void put16(Bytes& b, std::size_t at, int v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Negative counts become 0 and large ones stop at `most`: with 32, -3 gives 0 and 40 gives 32.
int clamp(int v, int most) { return v < 0 ? 0 : v > most ? most : v; }

struct ExpectedCall {
  int code;
  int record;  // R1..R5
  Records records;
};

// The step table, in host record offsets.
std::vector<ExpectedCall> model(const Records& before, const PVDISPLAY& d, const bool given[5], bool belvane2,
                                int& last_fill) {
  std::vector<ExpectedCall> out;
  // The steps write to one running copy, so each later report is expected to show the writes of
  // the earlier ones too.
  Records now = before;
  const unsigned f = d.flags;
  // Copies `now` as it stands at this report; later writes do not reach calls already listed.
  auto send = [&](int code, int record) { out.push_back({code, record, now}); };
  // The flags that produce a main-line report: 0x0001 for the PV, 0x0006 for the score, 0x1000 for
  // the lines and 0x2000 for the move list.
  const bool mainline = (f & 0x3007) != 0;
  // The memory word holds a fill only when its upper half is 0xffff: 0xffff000c means 12, while
  // 0x0000000e means none. This step comes first, so 345 goes ahead of every other report.
  if (belvane2 && mainline && (d.memory_word >> 16) == 0xffff && given[R5]) {
    const int percent = static_cast<int>(d.memory_word & 0xffff);
    // `last_fill` belongs to the caller and lasts from one display to the next, so a repeated
    // percentage sends nothing. It changes only when a report goes out.
    if (percent != last_fill) {
      last_fill = percent;
      put32(now.r[R5], 20, 0);
      put32(now.r[R5], 24, static_cast<std::uint32_t>(percent));
      send(345, R5);
    }
  }
  if ((f & 0x0400) && given[R4]) {
    put32(now.r[R4], 20, d.nodes);
    put32(now.r[R4], 24, 0);
    put32(now.r[R4], 28, 0);
    send(343, R4);
  }
  if (mainline && given[R1]) {
    // The flags and the three counts are cleared for every main-line report. A block whose flag is
    // missing thus reads as empty, though its old entries stay in the record.
    Bytes& m = now.r[R1];
    std::uint32_t flags = 0;
    put32(m, 20, 0);
    put16(m, 226, 0);
    put16(m, 9062, 0);
    put16(m, 90, 0);
    if (f & 0x0001) {
      flags |= 0x1;
      put16(m, 88, 0);
      const int n = clamp(d.pv_length, 32);
      put16(m, 90, n);
      // Only n moves of 4 bytes are copied. The bytes behind them keep their previous contents,
      // and the comparison fails if the bridge writes there as well.
      std::memcpy(&m[92], d.pv, 4 * n);
    }
    if (f & 0x0006) {
      flags |= 0x10;
      put16(m, 10088, d.score);
      // The two score bits move down to 1 and 2, so a display with both set gives 3.
      put16(m, 10090, (f >> 1) & 3);
    }
    if (f & 0x1000) {
      flags |= 0x2;
      put16(m, 224, 0);
      const int lines = clamp(d.line_count, 64);
      put16(m, 226, lines);
      for (int i = 0; i < lines; ++i) {
        const int n = clamp(d.line_length[i], 32);
        put16(m, 228 + 2 * i, n);
        std::memcpy(&m[356 + 128 * i], d.line_moves[i], 4 * n);
        put16(m, 8548 + 2 * i, d.line_score[i]);
        put16(m, 8676 + 2 * i, (d.line_flags[i] >> 1) & 3);
        put32(m, 8804 + 4 * i, 0);
      }
    }
    if (f & 0x2000) {
      flags |= 0x4;
      put16(m, 9060, 0);
      // The arrays are packed end to end: 128 moves of 4 bytes fill 9064 to 9576, the scores run
      // to 9832 and the score kinds to 10088, where the score of the main line lies. One entry too
      // many would overwrite the next array.
      const int n = clamp(d.move_count, 128);
      put16(m, 9062, n);
      for (int i = 0; i < n; ++i) {
        std::memcpy(&m[9064 + 4 * i], &d.moves[i], 4);
        put16(m, 9576 + 2 * i, d.move_score[i]);
        put16(m, 9832 + 2 * i, (d.move_flags[i] >> 1) & 3);
      }
    }
    // The time is written only as part of a main-line report; this flag does not cause a report by
    // itself.
    if (f & 0x0100) {
      flags |= 0x10000;
      put32(m, 220, static_cast<std::uint32_t>(d.seconds));
    }
    put32(m, 20, flags);
    send(340, R1);
  }
  // Depth 7 is the first to show a current move. The move number and the number of root moves are
  // written as 0 when their flags are missing, not left as they were.
  if ((f & 0x0020) && d.depth > 6 && given[R2]) {
    std::memcpy(&now.r[R2][24], &d.current_move, 4);
    put16(now.r[R2], 20, (f & 0x0040) ? d.current_number : 0);
    put16(now.r[R2], 22, (f & 0x0080) ? d.root_moves : 0);
    send(342, R2);
  }
  if ((f & 0x0008) && given[R3]) {
    put16(now.r[R3], 20, d.depth);
    put16(now.r[R3], 22, (f & 0x0010) ? d.sel_depth : 0);
    send(344, R3);
  }
  // Writes nothing: the record goes out as the steps above left it, after all the other reports.
  if ((f & 0x8000) && given[R1]) send(341, R1);
  return out;
}

// A host that checks each report against the model as it comes.
struct CheckingHost {
  DisplayRecords* records = nullptr;
  // Null except while a display is being sent; a report that comes when it is null counts as a
  // fault.
  const std::vector<ExpectedCall>* expected = nullptr;
  std::size_t next = 0;
  // Goes up with each report, so every answer is different and the test can tell which one the
  // bridge passed back.
  int answer = 1000;
  std::vector<std::string> faults;

  void fault(const std::string& text) {
    // One wrong offset can spoil every report, so the list stops at 20.
    if (faults.size() < 20) faults.push_back(text);
  }
  static int sink(void* context, int code, int word16, int word8, void* record) {
    auto* self = static_cast<CheckingHost*>(context);
    return self->report(code, word16, word8, record);
  }
  int report(int code, int word16, int word8, void* record) {
    // Counts unexpected reports too, so the caller's comparison with the expected number shows
    // extra as well as absent ones.
    const std::size_t index = next++;
    if (!expected || index >= expected->size()) {
      fault("report " + std::to_string(code) + " that the steps do not send");
      return ++answer;
    }
    const ExpectedCall& e = (*expected)[index];
    const RecordKind kind = kKinds[e.record];
    if (code != e.code) fault("report " + std::to_string(code) + " where the steps send " + std::to_string(e.code));
    if (record != records->record(kind)) fault("report " + std::to_string(code) + " with another record");
    if (word16 != DisplayRecords::header_word(kind, 16) || word8 != DisplayRecords::header_word(kind, 8))
      fault("report " + std::to_string(code) + " with other header words");
    // Takes all five records, not just the reported one, so a write made too early or to another
    // record shows up here.
    Records now = snapshot(*records);
    for (int i = 0; i < 5; ++i) {
      if (now.r[i] == e.records.r[i]) continue;
      // The search for the first difference needs no bound: both sides have the same length and
      // are known to differ.
      std::size_t at = 0;
      while (now.r[i][at] == e.records.r[i][at]) ++at;
      fault("during report " + std::to_string(code) + ": " + hostplugin::record_name(kKinds[i]) + " differs at +" +
            std::to_string(at));
    }
    return ++answer;
  }
};

// Both ends are included.
int pick(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// A display with every block full of noise and in-range counts.
void noisy_display(PVDISPLAY& d, std::uint16_t flags, std::mt19937& rng) {
  // The noise goes in first and the fields that must be in range are set over it. Set earlier,
  // they would be lost.
  auto* bytes = reinterpret_cast<std::uint8_t*>(&d);
  for (std::size_t i = 0; i < sizeof d; ++i) bytes[i] = static_cast<std::uint8_t>(rng());
  d.flags = flags;
  d.pv_length = static_cast<std::int16_t>(pick(rng, 0, MaxPVMoves));
  d.line_count = static_cast<std::int16_t>(pick(rng, 0, MaxLines));
  for (auto& length : d.line_length) length = static_cast<std::int16_t>(pick(rng, 0, MaxLineMoves));
  d.move_count = static_cast<std::int16_t>(pick(rng, 0, MaxRootMoves));
  // Lies on both sides of the limit for current-move reports: 4 to 6 hold them back, 7 to 9 let
  // them through.
  d.depth = static_cast<std::int16_t>(pick(rng, 4, 9));
  // Half the displays carry the marker with a fill of 0 to 3, few enough values for repeats to be
  // common. The others have an upper half of at most 0xfffe, so they never look like a fill.
  d.memory_word = pick(rng, 0, 1) ? 0xffff0000u | static_cast<std::uint32_t>(pick(rng, 0, 3))
                                  : static_cast<std::uint32_t>(pick(rng, 0, 0xfffe)) << 16;
}

class Displays : public ScriptedBridge {
 protected:
  // Starts the plug-in with the records (a null record where `given` says
  // so) and runs `search` inside one Eng9.
  template <typename Fn>
  void run(DisplayRecords& records, const bool given[5], Fn& search) {
    const hostplugin::PluginEntries& e = entries();
    auto pick_record = [&](int i) { return given[i] ? records.record(kKinds[i]) : nullptr; };
    ASSERT_EQ(e.eng1(static_cast<host::MainlineDisplay*>(pick_record(R1)),
                     static_cast<host::CurrentMoveDisplay*>(pick_record(R2)),
                     static_cast<host::DepthDisplay*>(pick_record(R3)), static_cast<host::NodesDisplay*>(pick_record(R4)),
                     static_cast<host::MemoryDisplay*>(pick_record(R5)), 1024, 0, 0),
              0);
    // Only the address of `search` is kept, so the callable must live until Eng9 returns.
    set_search(search);
    host::AnalyseRequest request = testkit::depth_request(1);
    e.eng9(&request);
    EXPECT_EQ(e.eng2(), 1);
    for (const std::string& f : records.faults()) ADD_FAILURE() << f;
  }
};

TEST_P(Displays, EveryFlagCombinationGivesTheReportsAndWritesOfTheStepTable) {
  const bool belvane2 = variant().reports_hash_fill;
  int last_fill = 0;
  // A fixed seed, so a failing combination comes up again with the same noise on the next run.
  std::mt19937 rng(19);
  const bool all[5] = {true, true, true, true, true};
  const bool some[5] = {true, false, true, false, false};
  // The second pass withholds the current-move, nodes and memory records, whose reports must then
  // be left out without disturbing the rest.
  for (const bool* given : {all, some}) {
    DisplayRecords records;
    CheckingHost host;
    host.records = &records;
    Tamrik32SetSink(&CheckingHost::sink, &host);
    int combinations = 0;
    auto search = [&](OLDENGINEREQUEST&) {
      PVDISPLAY& d = control().display;
      // Spreads 14 counter bits over the named flags: bits 0 to 8 stay, bit 9 moves to 0x0400, and
      // bits 10 to 13 move to 0x1000 up to 0x8000.
      for (unsigned named = 0; named < 0x4000; ++named) {
        // The 14 named flags in every combination; the two unnamed bits
        // (0x0200, 0x0800) at random, to be ignored.
        const unsigned flags = (named & 0x1ff) | (named & 0x200) << 1 | (named & 0x3c00) << 2;
        noisy_display(d, static_cast<std::uint16_t>(flags | (rng() & 0x0a00)), rng);
        // The fill byte changes with each display (0x5a, then 0x5b), so bytes left from the
        // previous one cannot pass for fresh writes.
        records.fill_bodies(static_cast<std::uint8_t>(0x5a ^ named));
        // Must run before the send: the snapshot is the state the bridge starts from, and
        // `last_fill` moves on with this display.
        const std::vector<ExpectedCall> expected = model(snapshot(records), d, given, belvane2, last_fill);
        host.expected = &expected;
        host.next = 0;
        const int first_answer = host.answer;
        const int answer = folder().send();
        EXPECT_EQ(host.next, expected.size()) << "flags 0x" << std::hex << d.flags;
        // The send returns the host's answer to the last report, or 0 when there was none.
        EXPECT_EQ(answer, expected.empty() ? 0 : host.answer) << "flags 0x" << std::hex << d.flags;
        EXPECT_TRUE(expected.empty() || host.answer > first_answer);
        // `expected` ends with this pass of the loop, so the host must not keep a pointer to it.
        host.expected = nullptr;
        ++combinations;
        // Stops at the first faulty combination, since later ones would mostly repeat it. The
        // return leaves only the search, so Eng9 still ends normally.
        if (!host.faults.empty()) {
          for (const std::string& f : host.faults) ADD_FAILURE() << "flags 0x" << std::hex << d.flags << ": " << f;
          return;
        }
      }
    };
    run(records, given, search);
    // The sink points at `host`, which is gone after this pass.
    Tamrik32SetSink(nullptr, nullptr);
    // Fails if the search never ran or stopped early, which the checks inside it could not show.
    EXPECT_EQ(combinations, 0x4000);
  }
}

// The edge cases, each a display sent alone.
struct Edge {
  const char* what;
  void (*set)(PVDISPLAY& d);
  // Without 345, which the test adds for the variants that report it.
  std::vector<int> codes;
  void (*check)(const testkit::Session& s, const hostplugin::DisplayRecords& r);
};

const Edge kEdges[] = {
    {"PVD_START alone", [](PVDISPLAY& d) { d.flags = PVD_START; }, {341}, nullptr},
    {"both score flags", [](PVDISPLAY& d) {
       d.flags = PVD_PV | PVD_SCORE_CP | PVD_SCORE_MATE;
       d.pv_length = 1;
       d.score = 3;
     },
     {340},
     [](const testkit::Session&, const DisplayRecords& r) {
       const auto* m = static_cast<const host::MainlineDisplay*>(r.record(RecordKind::Mainline));
       EXPECT_EQ(m->score_kind, 3);
       EXPECT_EQ(m->flags, host::HasPV | host::HasScore);
     }},
    {"current move at depth 6", [](PVDISPLAY& d) {
       d.flags = PVD_CURMOVE | PVD_CURMOVE_NO | PVD_DEPTH;
       d.depth = 6;
     },
     {344}, nullptr},
    {"current move at depth 7", [](PVDISPLAY& d) {
       d.flags = PVD_CURMOVE | PVD_DEPTH;
       d.depth = 7;
     },
     {342, 344}, nullptr},
    {"PVD_TIME alone", [](PVDISPLAY& d) { d.flags = PVD_TIME; }, {}, nullptr},
    {"the board and the unnamed bits", [](PVDISPLAY& d) { d.flags = PVD_BOARD | 0x0200 | 0x0800 | PVD_SELDEPTH; },
     {}, nullptr},
    {"all the reports, in their order", [](PVDISPLAY& d) {
       // Every bit is set, so each step has something to send; the fill of 7 also brings 345 in
       // front for the variants that report it.
       d.flags = 0xffff;
       d.depth = 9;
       d.memory_word = 0xffff0007u;
     },
     {343, 340, 342, 344, 341}, nullptr},
};

TEST_P(Displays, EdgeCasesSendExactlyTheirReports) {
  testkit::Session session(entries());
  for (const Edge& edge : kEdges) {
    SCOPED_TRACE(edge.what);
    session.host().clear();
    // Clears what the previous edge set, since all of them share the library's one display.
    control().display = PVDISPLAY{};
    edge.set(control().display);
    auto search = [&](OLDENGINEREQUEST&) { folder().send(); };
    set_search(search);
    session.search(testkit::depth_request(1));
    std::vector<int> expected = edge.codes;
    // Only the last edge sets a memory word, so its 7 is always a change and 345 is due exactly
    // once.
    if (variant().reports_hash_fill && (control().display.flags & PVD_MAINLINE_MASK) &&
        holds_hash_fill(control().display.memory_word))
      expected.insert(expected.begin(), 345);
    EXPECT_EQ(session.host().codes(), expected);
    if (edge.check) edge.check(session, session.records());
    session.expect_no_faults();
  }
}

// A faulty library's counts cannot take the bridge past a host record.
TEST_P(Displays, CountsBeyondTheRecordsAreHeldToThem) {
  testkit::Session session(entries());
  struct Counts {
    // The first four values are what the library claims, the next four what the host record must
    // show.
    int pv, lines, line_length, moves;
    int pv_shown, lines_shown, length_shown, moves_shown;
  } cases[] = {{40, 70, 33, 129, 32, 64, 32, 128},
               {32767, 32767, 32767, 32767, 32, 64, 32, 128},
               {-3, -1, -4, -5, 0, 0, 0, 0},
               {-32768, 64, 1000, 300, 0, 64, 32, 128}};
  for (const Counts& c : cases) {
    session.host().clear();
    PVDISPLAY& d = control().display;
    d = PVDISPLAY{};
    d.flags = PVD_PV | PVD_LINES | PVD_ALL_MOVES;
    d.pv_length = static_cast<std::int16_t>(c.pv);
    d.line_count = static_cast<std::int16_t>(c.lines);
    for (auto& length : d.line_length) length = static_cast<std::int16_t>(c.line_length);
    d.move_count = static_cast<std::int16_t>(c.moves);
    auto search = [&](OLDENGINEREQUEST&) { folder().send(); };
    set_search(search);
    session.search(testkit::depth_request(1));
    testkit::Call call;
    ASSERT_TRUE(session.host().last(host::ReportMainline, call)) << c.pv;
    const host::MainlineDisplay& m = call.mainline();
    EXPECT_EQ(m.pv_length, c.pv_shown);
    EXPECT_EQ(m.line_count, c.lines_shown);
    // With no lines there is no last entry, and the index would be -1. Otherwise the last line is
    // checked, entry 63 when 70 are claimed.
    if (c.lines_shown) {
      EXPECT_EQ(m.line_length[c.lines_shown - 1], c.length_shown);
    }
    EXPECT_EQ(m.move_list_count, c.moves_shown);
    session.expect_no_faults();
  }
}

TEST_P(Displays, HashFillIsSentWhenItChanges) {
  testkit::Session session(entries());
  // A reference to the library's own display, so what the search sets here is what the next send
  // passes up.
  PVDISPLAY& d = control().display;
  d = PVDISPLAY{};
  d.flags = PVD_PV;
  std::vector<int> fills;
  auto search = [&](OLDENGINEREQUEST&) {
    // 0 until the first percentage: nothing; then 12 twice, 13, a memory
    // word without the marker, 13 again, and 12.
    for (std::uint32_t word : {0xffff0000u, 0xffff000cu, 0xffff000cu, 0xffff000du, 0x0000000eu, 0xffff000du,
                               0xffff000cu}) {
      d.memory_word = word;
      folder().send();
    }
    // Without a main-line flag the fill is not read.
    d.flags = PVD_NODES;
    // A new percentage, 32, which would appear in the list if the bridge read it.
    d.memory_word = 0xffff0020u;
    folder().send();
  };
  set_search(search);
  session.search(testkit::depth_request(1));
  // The main-line reports of the same sends are in the list too and are passed over.
  for (const testkit::Call& call : session.host().calls())
    if (call.code == host::ReportHashFill) {
      fills.push_back(call.memory().hash_fill);
      EXPECT_EQ(call.memory().memory, 0);
    }
  if (variant().reports_hash_fill) {
    // The word without the marker does not reset the last fill, so the 13 after it is a repeat,
    // while the final 12 is a change and is sent again.
    EXPECT_EQ(fills, (std::vector<int>{12, 13, 12}));
  } else {
    EXPECT_TRUE(fills.empty());
    EXPECT_EQ(session.records().memory()->memory, 1024) << "the memory figure stays";
  }
  session.expect_no_faults();
}

// The export under its decorated name takes a flat display.
TEST_P(Displays, TheCallbacksAreExportedUnderTheirDecoratedNames) {
  testkit::Session session(entries());
  // The number after @ is the size of the arguments in bytes under 32-bit stdcall naming: 4 for
  // one pointer, 0 for none.
  auto display = reinterpret_cast<NewPVDisplayFn>(folder().plugin().symbol("_NewPVDisplay@4"));
  auto io_handler = reinterpret_cast<NewIOHandlerFn>(folder().plugin().symbol("_NewIOHandler@0"));
  ASSERT_NE(display, nullptr);
  ASSERT_NE(io_handler, nullptr);
  io_handler();
  PVDISPLAY d{};
  d.flags = PVD_START;
  session.host().set_answer(77);
  EXPECT_EQ(display(&d), 77);
  // A null display answers 0 and sends nothing; the single 341 below comes from the call before
  // it.
  EXPECT_EQ(display(nullptr), 0);
  EXPECT_EQ(session.host().codes(), std::vector<int>{341});
}

INSTANTIATE_TEST_SUITE_P(Bridges, Displays, ::testing::ValuesIn(kVariants), variant_name);

}  // namespace
}  // namespace bridgetest
