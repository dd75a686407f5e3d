// The plug-in list and the plug-ins' traits.
#include "plugin_list.h"

#include <cctype>
#include <cstdio>

#include "plugin_files.h"

namespace plugins {
namespace {

// Answers questions about plug-ins from two tables. kPluginFiles, walked up to its null path,
// gives the paths and the files needed beside them; kListed gives traits by bare file name, so the
// directory does not matter there.
struct Listed {
  const char* file;
  PluginTraits traits;
};

// Plug-ins that differ from an engine counting mates in moves and moving
// from every position that has a legal move.
const Listed kListed[] = {
    {"Ostrel 4.eng", {false, MateUnit::Plies}},
    {"Ostrel 3.eng", {false, MateUnit::Plies}},
    {"Zugrin5.eng", {true, MateUnit::Moves}},
    {"Endbase4.eng", {false, MateUnit::Plies, true, 5}},
    {"Endbase_xq.eng", {false, MateUnit::Plies, true, 5}},
    {"Corvan30.eng", {false, MateUnit::Moves, false, 0, true}},
    {"Tarvik 07.eng", {false, MateUnit::Moves, false, 0, false, true}},
};

// Compares without regard to case. The loop stops at the shorter end, so the last test is what
// tells "a.en" from "a.eng".
bool same_name(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// Without a separator find_last_of returns npos, and adding 1 wraps to 0, which keeps the whole
// string.
std::string file_name(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

}  // namespace

std::vector<std::string> plugin_paths() {
  std::vector<std::string> paths;
  for (const PluginFile* f = kPluginFiles; f->path; ++f) paths.emplace_back(f->path);
  return paths;
}

std::string missing_needed_file(const std::string& path) {
  for (const PluginFile* f = kPluginFiles; f->path; ++f) {
    // Paths are compared exactly, case included, so pass them as plugin_paths() returns them; an
    // unknown path yields "".
    if (path != f->path || !f->needs || !*f->needs) continue;
    const std::string beside = path.substr(0, path.find_last_of("/\\") + 1) + f->needs;
    std::FILE* file = std::fopen(beside.c_str(), "rb");
    if (!file) return f->needs;
    std::fclose(file);
  }
  return "";
}

PluginTraits traits_of(const std::string& path) {
  const std::string name = file_name(path);
  for (const Listed& l : kListed)
    if (same_name(name, l.file)) return l.traits;
  return {};
}

std::string plugin_label(const std::string& path) {
  const std::string name = file_name(path);
  std::string out;
  // Only the last dot starts the extension, and a name without a dot is kept whole. "Ostrel 4.eng"
  // becomes "Ostrel4"; names that differ only in dropped characters would share a label.
  for (char c : name.substr(0, name.rfind('.')))
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

}  // namespace plugins
