// Engine values into host values.
#include "belvane/glue/reports.h"

BELVANE_NAMESPACE_BEGIN

host::HostMove move_to_host(const BelvaneMove& m) {
  host::HostMove h{};
  h.from = static_cast<std::uint8_t>(((m.from & 7) << 3) | ((m.from >> 3) & 7));
  h.to = static_cast<std::uint8_t>(((m.to & 7) << 3) | ((m.to >> 3) & 7));
  if (is_promotion(m.flags)) {
    static constexpr std::uint8_t kPiece[4] = {host::PieceQueen, host::PieceRook, host::PieceBishop, host::PieceKnight};
    h.promotion = kPiece[(m.flags >> 5) & 3];
  }
  return h;
}

host::HostMove cells_to_host(int from, int to, std::uint8_t flags) {
  return move_to_host(BelvaneMove{static_cast<std::uint8_t>(cell_square(from)), static_cast<std::uint8_t>(cell_square(to)), 0,
                                  static_cast<std::uint8_t>(flags & kKindMask)});
}

BELVANE_NAMESPACE_END
