// The identity answers of the Lumbra K2 plug-in and the file names it
// works under.
#pragma once

namespace lumbra_adapter {

constexpr char Author[] = "Dr. Egon Marsfeld";
constexpr char EngineName[] = "Lumbra K2";
constexpr int Rating = 2350;
constexpr int Capabilities = 0x2070;
// The plug-in finds its folder by its own file name.
constexpr char PluginFile[] = "lumbra k2.eng";

}  // namespace lumbra_adapter
