// Reads the perft positions of testdata/*.epd: a FEN, then ";Dn count" for
// each depth n from 1 on.  Every generator's perft test reads them here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testkit {

struct EpdCase {
  std::string fen;
  std::vector<std::uint64_t> counts;  // counts[d - 1] for depth d
};

// The cases of the named file in the test-data folder, in file order; an
// empty list when it cannot be read.  Depths must follow each other from 1.
inline std::vector<EpdCase> read_epd(const char* name) {
  std::vector<EpdCase> cases;
  std::ifstream in(std::string(ENG_TESTDATA_DIR) + "/" + name);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    EpdCase c;
    std::getline(fields, c.fen, ';');
    while (!c.fen.empty() && c.fen.back() == ' ') c.fen.pop_back();
    std::string item;
    while (std::getline(fields, item, ';')) {
      unsigned depth = 0;
      unsigned long long count = 0;
      if (std::sscanf(item.c_str(), " D%u %llu", &depth, &count) == 2 && depth == c.counts.size() + 1)
        c.counts.push_back(count);
    }
    cases.push_back(c);
  }
  return cases;
}

}  // namespace testkit
