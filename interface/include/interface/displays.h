// The five display records a plug-in borrows from Eng1 until Eng2, and the
// senders of the reports that fill one field or two of them.
//
// Every sender writes its record only just before it calls Func3, and skips
// a record the host did not give (null).  None tests a stop flag: a plug-in
// that must stay silent after a stop tests its own flag before it calls one.
#pragma once

#include <cstdint>

#include "interface/host_records.h"

namespace host {

struct HeldDisplays {
  MainlineDisplay* mainline = nullptr;
  CurrentMoveDisplay* current_move = nullptr;
  DepthDisplay* depth = nullptr;
  NodesDisplay* nodes = nullptr;
  MemoryDisplay* memory = nullptr;

  // Keeps the records of Eng1.
  void hold(MainlineDisplay* main, CurrentMoveDisplay* current, DepthDisplay* depth_record,
            NodesDisplay* nodes_record, MemoryDisplay* memory_record) {
    mainline = main;
    current_move = current;
    depth = depth_record;
    nodes = nodes_record;
    memory = memory_record;
  }
  // Forgets them (Eng2).
  void release() { hold(nullptr, nullptr, nullptr, nullptr, nullptr); }
  // Any record still held: Eng1 refuses to start again until Eng2.
  bool holding() const {
    return mainline || current_move || depth || nodes || memory;
  }
};

// 341: the main-line record exactly as the last report left it.
int send_new_analysis(const HeldDisplays& d);

// 344: DepthDisplay 20 := depth, 22 := sel_depth.
int send_depth(const HeldDisplays& d, int depth, int sel_depth = 0);

// 342: CurrentMoveDisplay 20 := number (from 1), 22 := count of root moves
// (0 when unknown), 24 := move.  With `send` false the fields are written and
// nothing is sent (a plug-in that keeps the record current below its report
// depth).
int send_current_move(const HeldDisplays& d, const HostMove& move, int number, int count,
                      bool send = true);

// 343: NodesDisplay 20 := low word, 24 := high word, 28 := 0.
int send_nodes(const HeldDisplays& d, std::uint64_t nodes, bool send = true);

// 345: MemoryDisplay 24 := the hash fill in percent.
int send_hash_fill(const HeldDisplays& d, int percent);

// The memory figure that Eng1 writes into MemoryDisplay 20 (no report).
void write_memory_figure(const HeldDisplays& d, std::int32_t figure);

}  // namespace host
