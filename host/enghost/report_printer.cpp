// Formatting of reports as readable lines and as JSON objects.
#include "report_printer.h"

#include <vector>

#include "hostchess/notation.h"
#include "hostplugin/reports.h"

namespace enghost {
namespace {

using hostplugin::RecordKind;

// A count read from a report, cut to what the record holds; a note says
// when it was out of range.
int clamped(int value, int maximum, const char* what, std::vector<std::string>& invalid) {
  if (value >= 0 && value <= maximum) return value;
  // The note keeps the value as reported: a length of -3 is used as 0 and noted as "pv length -3".
  invalid.push_back(std::string(what) + " " + std::to_string(value));
  return value < 0 ? 0 : maximum;
}

// A kind other than the two known ones is printed with its number before the value, so no score is
// dropped or passed off as centipawns.
std::string score_text(int value, int kind) {
  switch (kind) {
    case host::ScoreCentipawns: return "cp " + std::to_string(value);
    case host::ScoreMate: return "mate " + std::to_string(value);
    default: return "kind" + std::to_string(kind) + " " + std::to_string(value);
  }
}

// The count must already be clamped by the caller, because it is used here as an array bound
// without a check.
std::string moves_text(const host::HostMove* moves, int count) {
  if (count == 0) return "(empty)";
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + hostchess::move_text(moves[i]);
  return text;
}

// A JSON string (move texts and board placements need no escapes beyond these).
std::string quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

// Needs a clamped count, as moves_text does. No moves give an empty array, not the word "(empty)".
std::string moves_json(const host::HostMove* moves, int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) text += (i ? "," : "") + quoted(hostchess::move_text(moves[i]));
  return text + "]";
}

// Builds `"key":value` members separated by commas.
class JsonObject {
 public:
  // The value is inserted as it stands, so it must already be JSON: callers put strings through
  // quoted() and build arrays themselves. Keys are not checked for repeats.
  void add(const char* key, const std::string& value) {
    text_ += (text_.empty() ? "" : ",") + quoted(key) + ":" + value;
  }
  void add(const char* key, long long value) { add(key, std::to_string(value)); }
  std::string str() const { return "{" + text_ + "}"; }

 private:
  std::string text_;
};

}  // namespace

// Formats the report and then remembers what later lines and the query methods need. In silent
// mode the line stays empty but the memory is still updated, so nodes() and root_moves() work
// without output. The lock ends with the inner block because emit() takes the same mutex, and
// locking it twice on one thread would be an error.
void ReportPrinter::report(int code, RecordKind kind, const void* record) {
  std::string line;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (output_ == Output::Text) line = text_of(code, kind, record);
    if (output_ == Output::Json) line = json_of(code, kind, record);
    // The host's view is updated after formatting, so a 340 line shows the
    // depth and nodes of the reports before it.
    if (code != host::ReportNewAnalysis) ++reports_;
    // Both tests are needed here and below: the kind makes the cast valid, and the code says that
    // this record is the one being reported. A mainline record sent with the new-analysis code
    // therefore does not replace the last main line.
    if (kind == RecordKind::Depth && code == host::ReportDepth) {
      last_depth_ = static_cast<const host::DepthDisplay*>(record)->depth;
    } else if (kind == RecordKind::Nodes && code == host::ReportNodes) {
      const auto* n = static_cast<const host::NodesDisplay*>(record);
      last_343_nodes_ = hostplugin::node_count(n->nodes_low, n->nodes_high);
      have_nodes_ = true;
    } else if (kind == RecordKind::Mainline && code == host::ReportMainline) {
      // Copied whole because the plug-in owns the writing of the record and may change it before
      // best_move() or root_moves() looks.
      last_mainline_ = *static_cast<const host::MainlineDisplay*>(record);
      have_mainline_ = true;
      // Kept apart from the main line, so that a later 340 report without a node count does not
      // erase the count.
      if (last_mainline_.flags & host::HasNodes) {
        last_340_nodes_ = hostplugin::node_count(last_mainline_.nodes_low, last_mainline_.nodes_high);
        have_340_nodes_ = true;
      }
    }
  }
  emit(line);
}

void ReportPrinter::host_action(const char* what) {
  if (output_ == Output::Text) emit(std::string("host ") + what);
  if (output_ == Output::Json) emit("{\"host\":" + quoted(what) + "}");
}

void ReportPrinter::entry_answer(const char* what, int answer) {
  if (output_ == Output::Text) emit(std::string(what) + " " + std::to_string(answer));
  if (output_ == Output::Json) emit("{" + quoted(what) + ":" + std::to_string(answer) + "}");
}

// Prints the final line as well as answering, so each call adds a line unless output is silent.
// The answer is empty when no main line was reported or the last one yields no move; text output
// then says "(none)" and JSON says null. Printing waits until the lock is released, since emit()
// locks again.
std::optional<host::HostMove> ReportPrinter::best_move() {
  std::string move;
  std::optional<host::HostMove> answer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    host::HostMove m;
    if (have_mainline_ && hostplugin::best_move(last_mainline_, m)) {
      move = hostchess::move_text(m);
      answer = m;
    }
  }
  if (output_ == Output::Text) emit("bestmove " + (move.empty() ? "(none)" : move));
  if (output_ == Output::Json) emit("{\"bestmove\":" + (move.empty() ? "null" : quoted(move)) + "}");
  return answer;
}

void ReportPrinter::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  // -1 stands for no depth report yet, as 0 would be printed as a depth. The old main line itself
  // stays in memory, but have_mainline_ keeps it from being used.
  last_depth_ = -1;
  have_nodes_ = have_340_nodes_ = false;
  last_343_nodes_ = last_340_nodes_ = 0;
  reports_ = 0;
  have_mainline_ = false;
}

// Takes the larger of the counts last seen in 343 and 340 reports. If 343 gave 90000 and 340 gave
// 120000, the answer is 120000. It is 0 when neither came, which have_node_count() tells apart
// from a reported zero.
std::uint64_t ReportPrinter::nodes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_343_nodes_ > last_340_nodes_ ? last_343_nodes_ : last_340_nodes_;
}

bool ReportPrinter::have_node_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return have_nodes_ || have_340_nodes_;
}

// New-analysis reports are left out of this number.
std::uint64_t ReportPrinter::reports() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reports_;
}

// Looks at the last main line only. No main line, no move list in it or a negative count all give
// 0.
int ReportPrinter::root_moves() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!have_mainline_ || !(last_mainline_.flags & host::HasMoveList)) return 0;
  return last_mainline_.move_list_count < 0 ? 0 : last_mainline_.move_list_count;
}

// An empty line means that nothing is to be shown. The whole text, with its row lines, goes out
// under one lock, so lines from the controller thread cannot land in the middle. Flushing each
// time lets a reader follow the search and keeps the lines if the time-out ends the process. The
// caller must not hold mutex_.
void ReportPrinter::emit(const std::string& line) {
  if (line.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

// Called with mutex_ held, since it reads the depth and nodes remembered from earlier reports.
std::string ReportPrinter::text_of(int code, RecordKind kind, const void* record) {
  std::string t = std::to_string(code);
  std::vector<std::string> invalid;
  switch (kind) {
    case RecordKind::Depth: {
      const auto* d = static_cast<const host::DepthDisplay*>(record);
      t += " depth " + std::to_string(d->depth);
      // Zero is left out here, while the JSON form shows it.
      if (d->sel_depth) t += " seldepth " + std::to_string(d->sel_depth);
      break;
    }
    case RecordKind::CurrentMove: {
      const auto* c = static_cast<const host::CurrentMoveDisplay*>(record);
      t += " currmove " + hostchess::move_text(c->move) + " number " + std::to_string(c->number) + "/" +
           std::to_string(c->count);
      break;
    }
    case RecordKind::Nodes: {
      const auto* n = static_cast<const host::NodesDisplay*>(record);
      t += " nodes " + std::to_string(hostplugin::node_count(n->nodes_low, n->nodes_high));
      break;
    }
    case RecordKind::Memory: {
      const auto* m = static_cast<const host::MemoryDisplay*>(record);
      t += " hashfill " + std::to_string(m->hash_fill) + "%";
      break;
    }
    case RecordKind::Mainline: {
      const auto& m = *static_cast<const host::MainlineDisplay*>(record);
      // Each field of this record is read only when its flag is set; without it the contents have
      // no stated meaning for this report.
      std::uint32_t f = m.flags;
      bool mainline = code == host::ReportMainline;
      if (code == host::ReportNewAnalysis) t += " new analysis";
      if (f & host::HasBoard) t += " board " + hostchess::fen_placement(m.board);
      // A 340 report without its own depth borrows the last reported one: after a depth report of
      // 12 it prints "depth 12". Nodes below follow the same rule. New-analysis lines borrow
      // nothing, as those values belong to what came before.
      if (f & host::HasDepth)
        t += " depth " + std::to_string(m.depth);
      else if (mainline && last_depth_ >= 0)
        t += " depth " + std::to_string(last_depth_);
      if (f & host::HasSelDepth) t += " seldepth " + std::to_string(m.sel_depth);
      if (f & host::HasScore) t += " score " + score_text(m.score, m.score_kind);
      if (f & host::HasTime) t += " time " + std::to_string(m.seconds);
      if (f & host::HasNodes)
        t += " nodes " + std::to_string(hostplugin::node_count(m.nodes_low, m.nodes_high));
      else if (mainline && have_nodes_)
        t += " nodes " + std::to_string(last_343_nodes_);
      if (f & host::HasPV)
        t += " pv " + moves_text(m.pv, clamped(m.pv_length, host::MaxLineMoves, "pv length", invalid));
      // Rows are gathered separately because notes about invalid counts can still arise while they
      // are built. The notes go at the end of the first line, and the rows follow below it.
      std::string rows;
      if (f & host::HasLines) {
        // The clamped count bounds the loop, so a wild line_count cannot lead it past the arrays.
        // Each line's own length is clamped too.
        int lines = clamped(m.line_count, host::MaxDisplayLines, "line count", invalid);
        t += " lines " + std::to_string(lines);
        for (int i = 0; i < lines; ++i) {
          rows += "\n  line " + std::to_string(i + 1) + ": score " + score_text(m.line_score[i], m.line_kind[i]);
          if (f & host::HasLineTimes) rows += " time " + std::to_string(m.line_seconds[i]);
          rows += " pv " + moves_text(m.line_moves[i],
                                      clamped(m.line_length[i], host::MaxLineMoves, "line length", invalid));
        }
      }
      if (f & host::HasMoveList) {
        int moves = clamped(m.move_list_count, host::MaxRootMoves, "root-move count", invalid);
        t += " moves " + std::to_string(moves);
        for (int i = 0; i < moves; ++i)
          rows += "\n  move " + std::to_string(i + 1) + ": " + hostchess::move_text(m.move_list[i]) +
                  " score " + score_text(m.move_value[i], m.move_kind[i]);
      }
      for (const std::string& note : invalid) t += " (invalid " + note + ")";
      t += rows;
      break;
    }
    default:
      t += " unknown record";
      break;
  }
  // Independent of the record: a known record sent with an unknown code is still printed in full
  // and then marked.
  if (hostplugin::record_for_code(code) == RecordKind::Unknown) t += " (unknown report code)";
  return t;
}

// Gives only what this record holds. Unlike text_of it borrows no depth or nodes from earlier
// reports, so a missing key means that the flag was not set. An unknown record gives an object
// with just the code.
std::string ReportPrinter::json_of(int code, RecordKind kind, const void* record) {
  JsonObject o;
  o.add("code", code);
  std::vector<std::string> invalid;
  switch (kind) {
    case RecordKind::Depth: {
      const auto* d = static_cast<const host::DepthDisplay*>(record);
      o.add("depth", d->depth);
      o.add("seldepth", d->sel_depth);
      break;
    }
    case RecordKind::CurrentMove: {
      const auto* c = static_cast<const host::CurrentMoveDisplay*>(record);
      o.add("move", quoted(hostchess::move_text(c->move)));
      o.add("number", c->number);
      o.add("count", c->count);
      break;
    }
    case RecordKind::Nodes: {
      const auto* n = static_cast<const host::NodesDisplay*>(record);
      o.add("nodes", static_cast<long long>(hostplugin::node_count(n->nodes_low, n->nodes_high)));
      break;
    }
    case RecordKind::Memory: {
      const auto* m = static_cast<const host::MemoryDisplay*>(record);
      o.add("memory", m->memory);
      o.add("hashfill", m->hash_fill);
      break;
    }
    case RecordKind::Mainline: {
      const auto& m = *static_cast<const host::MainlineDisplay*>(record);
      std::uint32_t f = m.flags;
      // The raw flags go out as well, so a reader can see exactly what the plug-in declared.
      o.add("flags", static_cast<long long>(f));
      if (f & host::HasBoard) o.add("board", quoted(hostchess::fen_placement(m.board)));
      if (f & host::HasPV)
        o.add("pv", moves_json(m.pv, clamped(m.pv_length, host::MaxLineMoves, "pv length", invalid)));
      if (f & host::HasTime) o.add("time", m.seconds);
      if (f & host::HasLines) {
        int lines = clamped(m.line_count, host::MaxDisplayLines, "line count", invalid);
        std::string list = "[";
        for (int i = 0; i < lines; ++i) {
          // A fresh object for each line keeps its commas and keys separate from the outer object,
          // where "score" and "kind" can appear again for the whole report.
          JsonObject line;
          line.add("pv", moves_json(m.line_moves[i], clamped(m.line_length[i], host::MaxLineMoves,
                                                             "line length", invalid)));
          line.add("score", m.line_score[i]);
          line.add("kind", m.line_kind[i]);
          if (f & host::HasLineTimes) line.add("time", m.line_seconds[i]);
          list += (i ? "," : "") + line.str();
        }
        o.add("lines", list + "]");
      }
      if (f & host::HasMoveList) {
        int moves = clamped(m.move_list_count, host::MaxRootMoves, "root-move count", invalid);
        std::string list = "[";
        for (int i = 0; i < moves; ++i) {
          JsonObject move;
          move.add("move", quoted(hostchess::move_text(m.move_list[i])));
          move.add("score", m.move_value[i]);
          move.add("kind", m.move_kind[i]);
          list += (i ? "," : "") + move.str();
        }
        o.add("moves", list + "]");
      }
      // Score and kind are written together, because the number cannot be read without its kind.
      if (f & host::HasScore) {
        o.add("score", m.score);
        o.add("kind", m.score_kind);
      }
      if (f & host::HasDepth) o.add("depth", m.depth);
      if (f & host::HasSelDepth) o.add("seldepth", m.sel_depth);
      if (f & host::HasNodes)
        o.add("nodes", static_cast<long long>(hostplugin::node_count(m.nodes_low, m.nodes_high)));
      break;
    }
    default:
      break;
  }
  // Present only when a count was out of range. A line length of -1 gives that line an empty "pv"
  // and adds "line length -1" to this list, so the cut is visible to the reader.
  if (!invalid.empty()) {
    std::string list = "[";
    for (std::size_t i = 0; i < invalid.size(); ++i) list += (i ? "," : "") + quoted(invalid[i]);
    o.add("invalid", list + "]");
  }
  return o.str();
}

}  // namespace enghost
