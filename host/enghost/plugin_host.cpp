// Driving one plug-in's entry points for enghost.
#include "plugin_host.h"

#include <cstdio>
#include <cstdlib>

#include "host/tamrik32.h"
#include "hostplugin/parameters.h"

namespace enghost {

// Flushes standard output first so that reports already printed appear before the message when
// both streams go to the same place.
void fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "enghost: %s\n", message.c_str());
  std::fflush(stderr);
}

// The sink is set before any plug-in is loaded, and it keeps this object's address. The object
// must therefore stay where it is, and copying is disabled.
PluginHost::PluginHost(ReportPrinter& printer) : printer_(printer) {
  Tamrik32SetSink(&PluginHost::sink, this);
}

// Eng2 is called only after Eng1 answered 0. The sink is removed last, so a report sent during
// Eng2 or the unloading still finds this object and its printer alive.
PluginHost::~PluginHost() {
  if (started_ && plugin_.entries().eng2) plugin_.entries().eng2();
  plugin_.unload();
  Tamrik32SetSink(nullptr, nullptr);
}

// A static function because the sink is a plain function pointer; context brings the object back.
// The record's kind comes from its address among records_, not from the report code, so a code
// sent with a different record is not read as the wrong type.
int PluginHost::sink(void* context, int code, int, int, void* record) {
  auto* self = static_cast<PluginHost*>(context);
  self->printer_.report(code, self->records_.kind_of(record), record);
  if (code == host::ReportNewAnalysis) {
    // Held during the call as well as the test, so search() cannot clear the pointer and destroy
    // the controller while search_started() is running.
    std::lock_guard<std::mutex> lock(self->controller_mutex_);
    if (self->controller_) self->controller_->search_started();
  }
  return 0;
}

int PluginHost::load(const std::string& path, bool for_search) {
  std::string error;
  if (!plugin_.load(path, error)) {
    fail(error);
    return ExitPluginFailed;
  }
  if (for_search && (!entries().eng1 || !entries().eng9)) {
    fail("the plug-in " + path + " does not export " +
         (!entries().eng1 && !entries().eng9 ? "Eng1 and Eng9" : !entries().eng1 ? "Eng1" : "Eng9"));
    return ExitPluginFailed;
  }
  return ExitOk;
}

// Gives the plug-in the five display records it writes to; they live as long as this host. A
// non-zero answer leaves started_ false, so Eng2 is not called afterwards.
int PluginHost::start(int hash_kb) {
  int answer = entries().eng1(records_.mainline(), records_.current_move(), records_.depth(),
                              records_.nodes(), records_.memory(), hash_kb, 0, 0);
  if (answer != 0) {
    fail("Eng1 refused to start the plug-in: it answered " + std::to_string(answer));
    return ExitPluginFailed;
  }
  started_ = true;
  return ExitOk;
}

int PluginHost::set_parameters(const std::vector<std::pair<std::string, std::string>>& values) {
  // Without --set the plug-in is not asked for Eng13 or Eng14, so one that lacks them can still
  // search.
  if (values.empty()) return ExitOk;
  if (!entries().eng13 || !entries().eng14) {
    fail("--set: the plug-in has no parameter list (Eng13 and Eng14)");
    return ExitBadInput;
  }
  hostplugin::HostParameters parameters;
  std::string error;
  if (!parameters.take(entries().eng13(), error)) {
    fail(error);
    return ExitPluginFailed;
  }
  for (const auto& [name, value] : values) {
    if (!parameters.set(name, value, error)) {
      fail("--set: " + error);
      return ExitBadInput;
    }
  }
  // Called once, after all values were accepted; one bad name or value returns earlier and Eng14
  // is not called.
  entries().eng14(parameters.list());
  return ExitOk;
}

int PluginHost::set_database(const Options& options, const host::AnalyseRequest& request) {
  // Looks an entry up only when its option was given, so other plug-ins need not export it. It
  // prints the message itself and the caller only returns the code.
  auto entry = [&](const char* name, const char* option) -> void* {
    void* fn = plugin_.symbol(name);
    if (!fn) fail(std::string("the plug-in does not export ") + name + " for " + option);
    return fn;
  };
  if (options.tables) {
    auto eng24 = reinterpret_cast<host::Eng24Fn>(entry("Eng24", "--tables"));
    if (!eng24) return ExitPluginFailed;
    eng24(options.tables->c_str());
  }
  if (options.disc) {
    auto eng23 = reinterpret_cast<host::Eng23Fn>(entry("Eng23", "--disc"));
    if (!eng23) return ExitPluginFailed;
    eng23(*options.disc);
  }
  if (options.probe) {
    auto eng22 = reinterpret_cast<host::Eng22Fn>(entry("Eng22", "--probe"));
    if (!eng22) return ExitPluginFailed;
    // The plug-in works on the board of a copy, so nothing it writes there reaches the request
    // that is searched later.
    host::AnalyseRequest copy = request;
    printer_.entry_answer("probe", eng22(copy.board, copy.side_to_move));
  }
  return ExitOk;
}

int PluginHost::search(const host::AnalyseRequest& request, const Options& options) {
  std::vector<TimedCall> calls;
  const hostplugin::PluginEntries& e = entries();
  struct Timed {
    const std::optional<int>& after;
    const char* name;
    const char* entry;
    bool present;
    std::function<void()> call;
  } timed[] = {
      {options.stop_after_ms, "stop", "Eng3", e.eng3 != nullptr, [&e] { e.eng3(); }},
      {options.ponderhit_after_ms, "ponderhit", "Eng10", e.eng10 != nullptr, [&e] { e.eng10(); }},
      {options.nextbest_after_ms, "nextbest", "Eng11", e.eng11 != nullptr, [&e] { e.eng11(); }},
  };
  for (const Timed& t : timed) {
    // A missing entry matters only if its option was given, and it is found before Eng9 starts.
    if (!t.after) continue;
    if (!t.present) {
      fail(std::string("the plug-in does not export ") + t.entry + " for --" + t.name + "-after");
      return ExitPluginFailed;
    }
    calls.push_back({*t.after, t.name, t.call});
  }
  int timeout = options.timeout_s.value_or(0);
  Controller controller(
      std::move(calls), options.timeout_s, [this](const char* name) { printer_.host_action(name); },
      [timeout] {
        fail("Eng9 did not return within " + std::to_string(timeout) + " s");
        std::_Exit(ExitTimeout);
      });
  {
    // Set before Eng9 so that the first new-analysis report can already reach the controller.
    std::lock_guard<std::mutex> lock(controller_mutex_);
    controller_ = &controller;
  }
  // Eng9 gets a copy. The caller judges the best move against its own request, which must still
  // hold the position as sent.
  host::AnalyseRequest copy = request;
  e.eng9(&copy);
  controller.search_done();
  // Cleared under the lock before the controller goes out of scope; a report arriving later finds
  // null and skips it.
  std::lock_guard<std::mutex> lock(controller_mutex_);
  controller_ = nullptr;
  return ExitOk;
}

int PluginHost::check_records() const {
  std::vector<std::string> faults = records_.faults();
  if (faults.empty()) return ExitOk;
  for (const std::string& f : faults) fail("the plug-in wrote outside its display records: " + f);
  return ExitPluginFailed;
}

}  // namespace enghost
