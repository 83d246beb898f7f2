#pragma once

#include <cstdint>
#include <string>

// Eine Anzahl mit passendem Wort: "1 Lauf", "3 Läufe".
inline std::string Anzahl(uint64_t n, const char* Einzahl, const char* Mehrzahl)
{
  return std::to_string(n) + " " + (n == 1 ? Einzahl : Mehrzahl);
}
