// Entry tables for tests that link a plug-in's glue into the test program.
// Each helper names only the entry points its kind of plug-in exports, so a
// test links against exactly those.
#pragma once

#include "hostplugin/plugin.h"

namespace testkit {

using hostplugin::PluginEntries;

// Eng1..Eng7 and Eng9: the endgame-database plug-ins.
inline PluginEntries linked_database_entries() {
  PluginEntries e;
  e.eng1 = &Eng1;
  e.eng2 = &Eng2;
  e.eng3 = &Eng3;
  e.eng4 = &Eng4;
  e.eng5 = &Eng5;
  e.eng6 = &Eng6;
  e.eng7 = &Eng7;
  e.eng9 = &Eng9;
  return e;
}

// Eng1..Eng12, the set of every plug-in with an engine.
inline PluginEntries linked_entries() {
  PluginEntries e = linked_database_entries();
  e.eng8 = &Eng8;
  e.eng10 = &Eng10;
  e.eng11 = &Eng11;
  e.eng12 = &Eng12;
  return e;
}

// Eng1..Eng14: a plug-in with a parameter list.
inline PluginEntries linked_entries_with_parameters() {
  PluginEntries e = linked_entries();
  e.eng13 = &Eng13;
  e.eng14 = &Eng14;
  return e;
}

}  // namespace testkit
