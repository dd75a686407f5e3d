// Report sending through the host library.
#include "interface/report.h"

#include "host/tamrik32.h"

namespace host {

// Hands the record's two host words back with it, in the order Func3 takes them.
int send_report(int code, DisplayHeader* header, void* record) {
  if (header == nullptr || record == nullptr) return 0;
  return Func3(code, header->word16, header->word8, record);
}

}  // namespace host
