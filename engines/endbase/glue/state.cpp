// Start and stop, the request's answer, and the disc and folder settings.
#include "endbase/glue/state.h"

#include "endbase/engine/index.h"
#include "endbase/glue/identity.h"
#include "endbase/glue/reports.h"
#include "endbase/glue/request.h"

// Carries out the entry points on the one plug-in object. Eng1 starts the engine and takes the
// display records, Eng9 loads a position and reports its answer, and Eng2 undoes Eng1. The busy
// flag, raised for the length of Eng9, makes the other calls that check it turn away, while the
// initialised flag keeps Eng9 and Eng2 from acting before a start.
ENDBASE_NAMESPACE_BEGIN

namespace {

void report_root_move(void* ctx, Move move, int code) {
  endbase_add_answer(*static_cast<const host::HeldDisplays*>(ctx), move, code);
}

}  // namespace

int endbase_eng1(EndbasePlugin& p, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                 host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory) {
  if (p.initialised || p.busy.load(std::memory_order_relaxed) || p.displays.mainline) return 1;
  // The exchange settles two callers that both passed the test above: only the one that gets 0
  // back goes on.
  if (InterlockedExchange(&p.initialised, 1) != 0) return 1;
  p.busy.store(0, std::memory_order_relaxed);
  if (!endbase_start(p.engine)) {
    // Putting the flag back lets Eng1 be tried again. The records are not held yet, so they do not
    // block the retry.
    InterlockedExchange(&p.initialised, 0);
    return 2;
  }
  p.displays.hold(mainline, current, depth, nodes, memory);
  host::write_memory_figure(p.displays, kMemoryFigure);
  return 0;
}

void endbase_eng2(EndbasePlugin& p) {
  if (!p.initialised || p.busy.load(std::memory_order_relaxed)) return;
  endbase_finish(p.engine);
  p.displays.release();
  // Cleared last, so Eng1 stays refused until the engine is finished and the records are released.
  InterlockedExchange(&p.initialised, 0);
}

int endbase_eng9(EndbasePlugin& p, const host::AnalyseRequest* request) {
  if (!p.initialised || !request) return 0;
  p.busy.store(1, std::memory_order_relaxed);
  // Drops a stop left over from an earlier request, which would otherwise end this one at once.
  p.engine.stop.store(0, std::memory_order_relaxed);
  std::uint8_t shown[host::HostBoardSize];
  SetUp setup = endbase_load_request(p.engine.board, *request, shown);
  endbase_clear_answers(p.displays);
  endbase_send_board(p.displays, shown);

  // Stays the answer when the set-up fails: the host still gets both reports, with an empty move
  // list.
  int code = kCodeError;
  if (setup == SetUp::Ok) code = endbase_answer(p.engine, {&p.displays, &report_root_move});
  int result = endbase_send_answer(p.displays, code);
  p.busy.store(0, std::memory_order_relaxed);
  return result;
}

int endbase_eng22(EndbasePlugin& p, const std::uint8_t* board, int side) {
  if (p.busy.load(std::memory_order_relaxed) || !board) return 0;
  Board& b = p.engine.board;
  // Only the men count here: a position that could not be played still has
  // its material.
  endbase_load_board(b, board, side, 0, 0);
  endbase_send_board(p.displays, board);
  if constexpr (!kVersion.disc_selection) return 0;
  Man men[kMaxMen];
  int count = endbase_collect_men(b, men);
  // Checked before matching because men has room for only kMaxMen entries.
  if (count > kMaxMen) return 0;
  int mask = 0;
  for (int disc = 0; disc < kVersion.table_count; ++disc) {
    const DiscTable& table = kVersion.tables[disc];
    for (int i = 0; i < table.count; ++i)
      if (endbase_entry_matches(table.entries[i], men, count)) {
        // Disc 1 is bit 0, so material found on discs 1 and 3 gives 5. One matching entry settles
        // a disc.
        mask |= 1 << disc;
        break;
      }
  }
  return mask;
}

int endbase_eng23(EndbasePlugin& p, int disc) {
  if constexpr (kVersion.disc_selection) {
    if (p.busy.load(std::memory_order_relaxed)) return disc - 1;
    endbase_close_all(p.engine.db);
    // Discs count from 1 and tables from 0. The cached files were closed first because they belong
    // to the table selected before.
    if (disc >= 1 && disc <= kVersion.table_count) p.engine.db.table = &kVersion.tables[disc - 1];
    return disc - 1;
  } else {
    // The second edition takes no disc number.
    if (!p.busy.load(std::memory_order_relaxed)) endbase_close_all(p.engine.db);
    return 0;
  }
}

int endbase_eng24(EndbasePlugin& p, const char* folder) {
  int length = endbase_set_folder(p.engine.db, folder);
  // Adding one keeps an accepted length of 0 (answer 1) apart from a refusal (answer 0).
  return length < 0 ? 0 : length + 1;
}

ENDBASE_NAMESPACE_END
