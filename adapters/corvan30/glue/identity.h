// The fixed answers of the Corvan30 plug-in.
#pragma once

namespace corvan30 {

struct Identity {
  const char* author;
  const char* name;
  int rating;
  int capabilities;
  const char* own_file;      // the plug-in's file name, as the module is looked up
  const char* library_file;  // the engine library beside it
};

inline constexpr Identity identity{"Ilan Toreq & Gil Sarovan", "Corvan 3.0", 2450, 0x3070, "CORVAN30.ENG",
                                   "CV_30.DLL"};

inline constexpr int LogoResource = 102;  // the kind-1 picture

}  // namespace corvan30
