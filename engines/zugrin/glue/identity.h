// The identity answers of the Zugrin5 plug-in (Eng6, Eng7, Eng8, Eng12).
#pragma once

namespace zugrin {

constexpr const char* kAuthor = "Ruben Ostwick";
constexpr const char* kEngineName = "Zugrin 5.0";
constexpr int kRating = 0;
constexpr int kCapabilities = 0x0F00;

}  // namespace zugrin
