// enghost's side of one loaded plug-in: loading, Eng1 with guarded display
// records, parameters through Eng13/Eng14, Eng9 with the controller thread,
// the Func3 sink and Eng2.  Each step answers an exit code (ExitOk to go
// on) and prints its own message.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "controller.h"
#include "hostplugin/display_records.h"
#include "hostplugin/plugin.h"
#include "options.h"
#include "report_printer.h"

namespace enghost {

// Prints "enghost: MESSAGE" on the error stream.
void fail(const std::string& message);

class PluginHost {
 public:
  explicit PluginHost(ReportPrinter& printer);
  // Eng2 when started, then unloads.
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // Loads the plug-in; with `for_search` it must export Eng1 and Eng9.
  int load(const std::string& path, bool for_search);
  int start(int hash_kb);
  int set_parameters(const std::vector<std::pair<std::string, std::string>>& values);
  // The database settings and probe of the options (Eng24, Eng23, Eng22
  // with the request's board), in that order.
  int set_database(const Options& options, const host::AnalyseRequest& request);
  // Eng9 on this thread; Eng3, Eng10 and Eng11 and the time-out from the
  // controller thread.
  int search(const host::AnalyseRequest& request, const Options& options);
  // A message and ExitPluginFailed when the plug-in wrote outside a display
  // record or into a header.
  int check_records() const;

  const hostplugin::PluginEntries& entries() const { return plugin_.entries(); }

 private:
  static int sink(void* context, int code, int word16, int word8, void* record);

  ReportPrinter& printer_;
  hostplugin::LoadedPlugin plugin_;
  hostplugin::DisplayRecords records_;
  std::mutex controller_mutex_;
  Controller* controller_ = nullptr;  // set while Eng9 runs
  bool started_ = false;
};

}  // namespace enghost
