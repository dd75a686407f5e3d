// perft over the engine's generators and make/unmake.
#include "belvane/engine/perft.h"

#include "belvane/engine/attacks.h"
#include "belvane/engine/movegen.h"

// Counts leaves by making and undoing moves on the engine's own board. perft recurses through
// for_each_legal_move, which pulls candidates from next_node_move, makes them and asks legal_after
// before they count. The progress of a node lives in its NodeWalk and in the generator state of
// record k, so the recursion works on k + 1.
BELVANE_NAMESPACE_BEGIN
namespace {

enum Stage : int {
  kStartCaptures,
  kCaptures,
  kStartQuiet,
  kQuiet,
  kStartCapturers,
  kCapturers,
  kStartBlocks,
  kBlocks,
  kStartKingSteps,
  kKingSteps,
  kStartEnPassant,
  kEnPassant,
  kDone,
};

}  // namespace

bool next_node_move(Engine& e, int k, NodeWalk& w, int& from, int& to, std::uint8_t& kind) {
  const Ply& parent = e.rec(k - 1);
  const bool evasion = k > 1 && parent.check != 0;
  // Stage 0 is both the fresh NodeWalk and kStartCaptures, so a node answering a check is
  // redirected here on its first call.
  if (w.stage == 0 && evasion) w.stage = kStartCapturers;
  GenMove m;
  for (;;) {
    // Inside the switch, break delivers the move in m, while continue runs the switch again with
    // the new stage or asks the same generator for another move.
    switch (w.stage) {
      case kStartCaptures:
        gen_start(e, k, Gen::Captures);
        w.stage = kCaptures;
        [[fallthrough]];
      case kCaptures:
        if (gen_next(e, k, m)) break;
        w.stage = kStartQuiet;
        [[fallthrough]];
      case kStartQuiet:
        gen_start(e, k, Gen::Quiet);
        w.stage = kQuiet;
        [[fallthrough]];
      case kQuiet:
        if (gen_next(e, k, m)) {
          if (m.kind == kKindCastle && parent.check != 0) continue;  // the root in check
          break;
        }
        w.stage = kDone;
        continue;
      case kStartCapturers:
        if (parent.check == 0xff) {
          w.stage = kStartKingSteps;
          continue;
        }
        gen_start(e, k, Gen::Capturers, parent.checker);
        w.stage = kCapturers;
        [[fallthrough]];
      case kCapturers:
        if (gen_next(e, k, m)) break;
        w.stage = kStartBlocks;
        [[fallthrough]];
      case kStartBlocks: {
        // Record k - 1 belongs to the opponent, so the mover's king cell comes from k - 2;
        // evasions need k > 1, which keeps that index valid.
        const int king = e.rec(k - 2).king;
        if (w.block == 0) {
          if (parent.check == 0xff || (parent.check & kAttContact)) {
            w.stage = kStartKingSteps;
            continue;
          }
          w.block = king + diff_step(parent.checker - king);
        } else {
          w.block += diff_step(parent.checker - king);
        }
        // With the checker three steps from the king, block takes the first and second cell, then
        // equals the checker and the walk ends. An adjacent checker ends it at once.
        if (w.block == parent.checker) {
          w.stage = kStartKingSteps;
          continue;
        }
        gen_start(e, k, Gen::Blocks, w.block);
        w.stage = kBlocks;
        [[fallthrough]];
      }
      case kBlocks:
        if (gen_next(e, k, m)) break;
        w.stage = kStartBlocks;
        continue;
      case kStartKingSteps:
        gen_start(e, k, Gen::KingSteps);
        w.stage = kKingSteps;
        [[fallthrough]];
      case kKingSteps:
        if (gen_next(e, k, m)) {
          // Capturing the checker was already offered by the capturers stage. With check at 0xff
          // that stage was skipped, so the king's capture has to stay.
          if (m.to == parent.checker && parent.check != 0xff) continue;
          break;
        }
        w.stage = kStartEnPassant;
        [[fallthrough]];
      case kStartEnPassant:
        if ((parent.flags & kKindMask) != kKindDouble || parent.checker != parent.to) {
          w.stage = kDone;
          continue;
        }
        gen_start(e, k, Gen::EnPassant);
        w.stage = kEnPassant;
        [[fallthrough]];
      case kEnPassant:
        if (gen_next(e, k, m)) break;
        w.stage = kDone;
        continue;
      default:
        return false;
    }
    from = m.from;
    to = m.to;
    kind = m.kind;
    return true;
  }
}

bool legal_after(const Engine& e, int k) {
  // The root has the full attack test on the king's cell; deeper nodes use the test made for the
  // move in record k.
  if (k == 1) return !is_attacked(e, 1, e.rec(1).king);
  return !exposes_own_king(e, k);
}

std::uint64_t perft(Engine& e, int k, int depth, PerftHook hook, void* ctx) {
  if (depth <= 0) return 1;
  if (k + 1 >= kPlyRecords) return 0;
  std::uint64_t count = 0;
  for_each_legal_move(
      e, k,
      [&](int, int, std::uint8_t) {
        if (hook && !hook(ctx, e, k + 1, true)) return false;
        count += depth == 1 ? 1 : perft(e, k + 1, depth - 1, hook, ctx);
        return true;
      },
      [&] { return !hook || hook(ctx, e, k, false); });
  return count;
}

BELVANE_NAMESPACE_END
