// Prints what a plug-in says about itself, without starting it.
#include "info.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "hostplugin/parameters.h"
#include "plugin_host.h"

namespace enghost {
namespace {

// Keeps three cases apart: an entry the plug-in lacks, an entry that answers null, and a text.
// Reading stops after 256 bytes, so a text without a terminator cannot run on without end.
std::string text_answer(host::TextFn fn) {
  if (!fn) return "not exported";
  const char* text = fn();
  if (!text) return "(null)";
  return "\"" + std::string(text, ::strnlen(text, 256)) + "\"";
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

void print_parameter(const hostplugin::ParameterView& p) {
  std::string line = "  " + quoted(p.name) + " " + hostplugin::parameter_type_name(p.type);
  if (p.type == host::ParamCheckBox || p.type == host::ParamInteger) {
    if (p.type == host::ParamInteger) line += " " + std::to_string(p.minimum) + ".." + std::to_string(p.maximum);
    line += " default " + std::to_string(p.default_value) + " value " + std::to_string(p.current);
  } else if (p.type == host::ParamChoice) {
    for (const std::string& c : p.choices) line += " " + quoted(c);
    // The plug-in supplies both indices, so each is checked against the list before use. With
    // three choices, index 2 prints the third name in quotes, while 3 or -1 prints as "index 3" or
    // "index -1".
    auto name = [&](int i) {
      return i >= 0 && i < static_cast<int>(p.choices.size()) ? quoted(p.choices[i]) : "index " + std::to_string(i);
    };
    line += " default " + name(p.default_choice) + " value " + name(p.current_choice);
  } else {
    line += " of " + std::to_string(p.value_size) + " bytes";
  }
  std::printf("%s\n", line.c_str());
}

}  // namespace

int run_info(const Options& options) {
  // PluginHost needs a printer to take reports; a silent one keeps any that arrive out of this
  // listing.
  ReportPrinter printer(Output::Silent, stdout);
  PluginHost host(printer);
  // False drops the demand for Eng1 and Eng9. Eng1 is not called here, so the host's destructor
  // skips Eng2 and just unloads.
  if (int code = host.load(options.plugin, false)) return code;
  const hostplugin::PluginEntries& e = host.entries();
  std::printf("author %s\n", text_answer(e.eng6).c_str());
  std::printf("name %s\n", text_answer(e.eng7).c_str());
  if (e.eng8)
    std::printf("rating %d\n", e.eng8());
  else
    std::printf("rating not exported\n");
  if (e.eng12)
    std::printf("capability 0x%x\n", static_cast<unsigned>(e.eng12(0)));
  else
    std::printf("capability not exported\n");
  // Having no parameter list is a normal answer and still exits with ExitOk; a list that take()
  // rejects is the plug-in's failure.
  if (!e.eng13) {
    std::printf("parameters none (no Eng13)\n");
    return ExitOk;
  }
  hostplugin::HostParameters parameters;
  std::string error;
  if (!parameters.take(e.eng13(), error)) {
    fail(error);
    return ExitPluginFailed;
  }
  std::printf("parameters %zu\n", parameters.entries().size());
  for (const hostplugin::ParameterView& p : parameters.entries()) print_parameter(p);
  return ExitOk;
}

}  // namespace enghost
