// The answer computation: look-ups of the position, of every root move and,
// for root moves that leave the files' material, of every reply; batch
// decoding in file and block order.
#include "endbase/engine/search.h"

#include <algorithm>
#include <new>

#include "endbase/engine/makemove.h"
#include "endbase/engine/movegen.h"

ENDBASE_NAMESPACE_BEGIN

namespace {

constexpr int kCollectFailed = -1;
constexpr int kNoTerminal = -1;

// Looks up the position after every legal move into entries from `next`
// on; answers the next free place, or kCollectFailed when the stop flag is
// set or the array is full.
int collect(Endbase& e, DbLookup* entries, int next, int capacity, int parent) {
  MoveList list;
  endbase_generate(e.board, list);
  for (int i = 0; i < list.count; ++i) {
    if (e.stop.load(std::memory_order_relaxed) || next >= capacity) return kCollectFailed;
    if (!endbase_make(e.board, list.moves[i])) return kCollectFailed;
    DbLookup& entry = entries[next++];
    int result = endbase_lookup(e.db, e.board, entry);
    endbase_unmake(e.board);
    if (result != kLookupReady) return kCollectFailed;
    entry.move = list.moves[i];
    entry.parent = static_cast<std::int16_t>(parent);
  }
  return next;
}

// The order of decoding: entries without a file first, then by file, the
// start of the index's block and the index; parent and move make the order
// complete, so that the root moves always come out in one order.
bool decoded_before(const DbLookup& a, const DbLookup& b) {
  std::uint32_t fa = a.file ? a.file->serial : 0, fb = b.file ? b.file->serial : 0;
  if (fa != fb) return fa < fb;
  std::int64_t sa = a.file ? endbase_block_start(*a.file, a.index) : 0;
  std::int64_t sb = b.file ? endbase_block_start(*b.file, b.index) : 0;
  if (sa != sb) return sa < sb;
  if (a.index != b.index) return a.index < b.index;
  if (a.parent != b.parent) return a.parent < b.parent;
  return a.move < b.move;
}

bool same_run(const DbLookup& a, const DbLookup& b) {
  return a.file == b.file && a.index / a.file->block_size == b.index / b.file->block_size;
}

// Everything after the position was found to have a legal move.
int answer_moves(Endbase& e, const AnswerListener& listener, const StopCheck& stop) {
  if (stop()) return kCodeError;
  DbLookup self;
  if (endbase_lookup(e.db, e.board, self) != kLookupReady) return kCodeError;
  endbase_decode_batch(&self, 1, stop);
  const int b = self.code;
  const int error_answer = b == kCodeNotCovered ? kCodeError : 1 - b;

  const int roots = collect(e, e.roots, 0, kRootLookups, 0);
  if (roots < 0 || endbase_decode_batch(e.roots, roots, stop) < 0) return error_answer;

  // Replies of the root moves that are not covered; a move that leaves the
  // opponent no reply mates or stalemates.
  int terminal[kRootLookups];
  int replies = 0;
  for (int n = 0; n < roots; ++n) {
    terminal[n] = kNoTerminal;
    if (e.roots[n].code != kCodeNotCovered) continue;
    if (!endbase_make(e.board, e.roots[n].move)) return error_answer;
    const int before = replies;
    replies = collect(e, e.replies, replies, std::min(e.reply_capacity, kReplyLookups), n);
    if (replies == before) terminal[n] = endbase_in_check(e.board, e.board.side) ? kCodeMateGiven : kCodeDraw;
    endbase_unmake(e.board);
    if (replies < 0) return error_answer;
  }
  if (endbase_decode_batch(e.replies, replies, stop) < 0) return error_answer;

  int best_reply[kRootLookups];
  std::fill(best_reply, best_reply + roots, kCodeError);
  for (int i = 0; i < replies; ++i) {
    int& l = best_reply[e.replies[i].parent];
    l = endbase_vmin(l, e.replies[i].code);
  }

  int a = kCodeError;
  for (int n = 0; n < roots; ++n) {
    const int h = e.roots[n].code;
    int sent = h;
    if (terminal[n] != kNoTerminal) {
      sent = terminal[n];
      a = endbase_vmin(a, sent);
    } else {
      a = endbase_vmin(a, h);
      if (h == kCodeNotCovered) sent = best_reply[n] == kCodeNotCovered ? kCodeNotCovered : -best_reply[n];
    }
    if (listener.root_move) listener.root_move(listener.ctx, e.roots[n].move, sent);
  }
  return b != kCodeNotCovered ? 1 - b : a;
}

}  // namespace

bool endbase_start(Endbase& e) {
  endbase_finish(e);
  e.roots = new (std::nothrow) DbLookup[kRootLookups];
  e.replies = new (std::nothrow) DbLookup[kReplyLookups];
  if (!e.roots || !e.replies) {
    endbase_finish(e);
    return false;
  }
  endbase_reset_database(e.db);
  e.stop.store(0, std::memory_order_relaxed);
  return true;
}

void endbase_finish(Endbase& e) {
  delete[] e.roots;
  delete[] e.replies;
  e.roots = e.replies = nullptr;
  endbase_close_all(e.db);
}

int endbase_decode_batch(DbLookup* entries, int count, const StopCheck& stop) {
  std::sort(entries, entries + count, decoded_before);
  if (stop()) return -1;
  for (int i = 0; i < count;) {
    if (!entries[i].file) {
      ++i;
      continue;
    }
    int j = i + 1;
    while (j < count && same_run(entries[i], entries[j])) ++j;
    if (endbase_decode(entries + i, j - i, stop) < 0) return -1;
    i = j;
  }
  return 0;
}

int endbase_answer(Endbase& e, const AnswerListener& listener) {
  MoveList moves;
  endbase_generate(e.board, moves);
  if (moves.count == 0) return endbase_in_check(e.board, e.board.side) ? kCodeMated : kCodeDraw;
  if (!e.roots || !e.replies) return kCodeError;
  int code = answer_moves(e, listener, stop_check(e.stop));
  endbase_close_retired(e.db);
  return code;
}

ENDBASE_NAMESPACE_END
