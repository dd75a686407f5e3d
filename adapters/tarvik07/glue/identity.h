// The identity answers of the Tarvik 07 plug-in and the file names it
// works under.
#pragma once

namespace tarvik_adapter {

constexpr char Author[] = "Dr. Anselm Viretti";
constexpr char EngineName[] = "Tarvik '07";
constexpr int Rating = 2450;
constexpr int Capabilities = 0x3030;
// The plug-in finds its folder, and its pictures, by its own file name.
constexpr char PluginFile[] = "tarvik 07.eng";

// The logo pictures of Eng19: kind 1 and kind 2.
constexpr int LogoSmall = 102;  // 100 x 45
constexpr int LogoLarge = 103;  // 176 x 80

}  // namespace tarvik_adapter
