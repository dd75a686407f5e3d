// The call order every plug-in supports, as reusable checks.  Each check
// drives the given entry points (linked glue or a loaded plug-in), reports
// every broken promise as a test failure, and leaves the plug-in stopped.
//
//   testkit::Contract c;
//   c.identity = {"Oren Talmic", "Quorrin 2.1", 2400, 0x2050};
//   c.memory_figure = 1024;
//   testkit::check_contract(testkit::linked_entries_with_parameters(), c);
#pragma once

#include <optional>
#include <vector>

#include "hostplugin/plugin.h"
#include "interface/host_records.h"
#include "testkit/recording_host.h"
#include "testkit/requests.h"
#include "testkit/session.h"

namespace testkit {

// Fixed identity answers; an unset field is not checked.
struct Identity {
  const char* author = nullptr;  // Eng6
  const char* name = nullptr;    // Eng7
  std::optional<int> rating;     // Eng8
  std::optional<int> capability; // Eng12, whatever its argument
};

struct Contract {
  Identity identity;
  int hash_kb = 1024;
  // What Eng1 writes into MemoryDisplay at 20 for hash_kb; unset: not checked.
  std::optional<int> memory_figure;
  // What Eng2 answers on a started plug-in and on a stopped one.
  std::optional<int> eng2_started_answer = 1;
  std::optional<int> eng2_stopped_answer = 0;
  // A search that ends by itself, soon.
  host::AnalyseRequest quick = depth_request(2);
  // A search that runs until Eng3.
  host::AnalyseRequest unlimited = infinite_request();
  // A pondering search: unlimited until Eng10, then ends by itself soon.
  host::AnalyseRequest pondering = ponder_request(1);
  // A stop inside the 341 report ends Eng9 with nothing sent after it.
  bool silent_after_stop = true;
  // Eng4 answers 1 inside the first 340 report.
  bool busy_during_reports = true;
  int watchdog_seconds = DefaultWatchdogSeconds;
};

// Eng6 and Eng7 answer zero-terminated texts, Eng8 and Eng12 fixed values
// (Eng12 the same for any argument); the expected values where given.
void check_identity(const hostplugin::PluginEntries& entries, const Identity& identity);

// Eng13 answers a well-formed list; with the plug-in started it carries the
// MainlineDisplay header words 8, 12 and 16; Eng14 answers 0 for a null
// list and 40 per entry for the host's unchanged copy, marking nothing
// changed.  Skipped when the plug-in has no Eng13.
void check_parameter_list(const hostplugin::PluginEntries& entries, const Contract& contract);

// Not started: Eng4 and Eng5 answer 0.  With records full of a pattern,
// Eng1 answers 0 and writes the memory figure; a second Eng1 answers 1 and
// leaves its records alone; Eng9 sends 341 once, first, then at least one
// 340 (with busy_during_reports, Eng4 answers 1 inside the first); Eng4
// answers 0 after it; Eng2 answers as given and a second Eng2 as given for
// a stopped plug-in; Eng1 starts it again (also with a null MemoryDisplay)
// and Eng9 works again.  Every reported move is legal; no call or record
// fault anywhere.
void check_lifecycle(const hostplugin::PluginEntries& entries, const Contract& contract);

// Eng3 inside the nth report of `code`: Eng9 returns and (with
// silent_after_stop) sends nothing after that report.
void check_stop_inside_report(const hostplugin::PluginEntries& entries, const Contract& contract,
                              const host::AnalyseRequest& request, int code, int nth);

// Eng10 inside the 341 report of the pondering request: the search ends by
// itself with a 340 report.
void check_ponder_hit_inside_new_analysis(const hostplugin::PluginEntries& entries,
                                          const Contract& contract);

// Eng3 from another thread once the unlimited search has sent its first
// 340 report: Eng9 returns.
void check_stop_from_other_thread(const hostplugin::PluginEntries& entries, const Contract& contract);

// All of the above; the stop inside 341 with the quick request.
void check_contract(const hostplugin::PluginEntries& entries, const Contract& contract);

// Every move that the recorded reports name, checked against the position
// of the request they answer: principal variations, lines of the line table
// and root moves of 340, and the root move of 342, each legal where it
// stands and with byte 2 zero.  A message per fault; empty when none.
std::vector<std::string> illegal_reported_moves(const std::vector<Call>& calls,
                                                const host::AnalyseRequest& request);

}  // namespace testkit
