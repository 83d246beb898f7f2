#pragma once

#include <cstdint>

// Die gemeinsame Zufallsquelle: lineare Kongruenz auf 32 Bit. Jeder Thread hat
// seinen eigenen Zustand, damit kontorlauf Läufe nebeneinander rechnen kann;
// das Programm selbst hat nur einen.
extern thread_local constinit uint32_t RandSeed;

// Gleichverteilt 0 .. n-1: die oberen 32 Bit des 64-Bit-Produkts aus neuem Zustand und n.
inline int32_t Random(int32_t n)
{
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n)) >> 32);
}

// Setzt RandSeed einmal aus den unteren 32 Bit der monotonen Uhr hoher Auflösung.
void Randomize();
