// A sink installed in the host library stand-in that records every report.
#pragma once

#include <vector>

#include "host/tamrik32.h"
#include "interface/host_records.h"

struct RecordedReport {
  int code;
  int word16;
  int word8;
  void* record;
  host::MainlineDisplay mainline;  // copy of the record when it is a MainlineDisplay report
};

class RecordingSink {
 public:
  RecordingSink() { Tamrik32SetSink(&RecordingSink::receive, this); }
  ~RecordingSink() { Tamrik32SetSink(nullptr, nullptr); }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;

  std::vector<RecordedReport> reports;
  int answer = 0;

 private:
  static int receive(void* context, int code, int word16, int word8, void* record) {
    auto* self = static_cast<RecordingSink*>(context);
    RecordedReport r{code, word16, word8, record, {}};
    if (code == host::ReportMainline || code == host::ReportNewAnalysis)
      r.mainline = *static_cast<host::MainlineDisplay*>(record);
    self->reports.push_back(r);
    return self->answer;
  }
};
