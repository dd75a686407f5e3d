// The one instance of the plug-in: its flags, the held display records and
// the engine, and what each entry point does with them.
#pragma once

#include <atomic>
#include <cstdint>

#include "endbase/engine/search.h"
#include "interface/displays.h"
#include "platform/win32.h"

ENDBASE_NAMESPACE_BEGIN

struct EndbasePlugin {
  volatile LONG initialised = 0;  // changed only by atomic exchange
  std::atomic<int> busy{0};       // 1 for the whole of Eng9
  host::HeldDisplays displays;
  Endbase engine;
};

// Eng1: 0 started, 1 refused (initialised, busy, or records still held),
// 2 the look-up arrays could not be allocated.
int endbase_eng1(EndbasePlugin& p, host::MainlineDisplay* mainline, host::CurrentMoveDisplay* current,
                 host::DepthDisplay* depth, host::NodesDisplay* nodes, host::MemoryDisplay* memory);
// Eng2: when started and not busy, frees everything and forgets the records.
void endbase_eng2(EndbasePlugin& p);
// Eng9: the database answer, reported; Func3's answer to the 340 report.
// Before Eng1 (or without a request) it answers 0 and reports nothing.
int endbase_eng9(EndbasePlugin& p, const host::AnalyseRequest* request);
// Eng22: the board report and the discs that hold the material (a bit per
// disc; 0 for more than five men, and always in the second edition).
// Nothing while busy.
int endbase_eng22(EndbasePlugin& p, const std::uint8_t* board, int side);
// Eng23: closes every cached file and selects a disc (1..4; another value
// keeps the current one).  Nothing while busy.
int endbase_eng23(EndbasePlugin& p, int disc);
// Eng24: the folder the files are read from.  A null text or one of 256
// characters or more is refused (answer 0) and the folder stays.
int endbase_eng24(EndbasePlugin& p, const char* folder);

ENDBASE_NAMESPACE_END
