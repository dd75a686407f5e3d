// The variant record of the bridge plug-ins: one source, built once per
// deliverable, BRIDGE_VARIANT selecting the record (1 Pendrel4, 2 Corvan26,
// 3 Belvane2).  Everything the three differ in is a field below, read with
// `if constexpr` where a behaviour differs.  Each module holds one variant.
#pragma once

#include <cstdint>

#if !defined(BRIDGE_VARIANT)
#error "BRIDGE_VARIANT must be defined (1 Pendrel4, 2 Corvan26, 3 Belvane2)"
#endif

namespace bridge {

struct VariantRecord {
  const char* own_file;      // the plug-in's file name, as the code spells it
  const char* library_file;  // the 16-bit library beside it
  const char* fallback_name;  // Eng7 when the library gives no name
  std::int32_t capability_bits;  // ORed into the library's capability value
  bool caps_memory_figure;  // Eng1 caps the figure it writes at MemoryFigureCap
  bool reports_hash_fill;   // NewPVDisplay sends the library's hash fill (345)
};

#if BRIDGE_VARIANT == 1
inline constexpr VariantRecord kVariant{
    .own_file = "pendrel4.eng",
    .library_file = "quorlink.dll",
    .fallback_name = "Pendrel 4.0",
    .capability_bits = 0x2040,
    .caps_memory_figure = false,
    .reports_hash_fill = false,
};
#elif BRIDGE_VARIANT == 2
inline constexpr VariantRecord kVariant{
    .own_file = "corvan26.eng",
    .library_file = "corvan26.old",
    .fallback_name = "Corvan 2.6",
    .capability_bits = 0x2040,
    .caps_memory_figure = false,
    .reports_hash_fill = false,
};
#elif BRIDGE_VARIANT == 3
inline constexpr VariantRecord kVariant{
    .own_file = "belvane2.eng",
    .library_file = "belvane2.old",
    .fallback_name = "Belvane 2.0",
    .capability_bits = 0x1000,
    .caps_memory_figure = true,
    .reports_hash_fill = true,
};
#else
#error "BRIDGE_VARIANT must be 1, 2 or 3"
#endif

// Memory KB beyond which the Belvane2 figure is not raised.
inline constexpr std::int32_t MemoryFigureCap = 131072;
// Size of the author and name buffers handed down.
inline constexpr int TextBufferSize = 64;

}  // namespace bridge
