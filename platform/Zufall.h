#pragma once

#include <cstdint>

// Die gemeinsame Zufallsquelle: lineare Kongruenz auf 32 Bit. Jeder Thread hat
// seinen eigenen Zustand, damit kontorlauf Läufe nebeneinander rechnen kann;
// das Programm selbst hat nur einen.
extern thread_local constinit uint32_t RandSeed;

inline uint32_t naechsterZustand(uint32_t Zustand) { return Zustand * 134775813u + 1u; }

// Gleichverteilt 0 .. n-1: die oberen 32 Bit des 64-Bit-Produkts aus neuem Zustand und n.
inline int32_t Random(int32_t n)
{
  RandSeed = naechsterZustand(RandSeed);
  return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n)) >> 32);
}

// Wie Random(n), wenn ziehen gilt; sonst bleibt der Zustand, wie er ist, und das
// Ergebnis ist 0. Ohne Verzweigung: der Handel zieht in jedem Geschäft abhängig
// vom Verhalten, und falsch vorhergesagte Sprünge kosteten mehr als der Zug selbst.
inline int32_t RandomFalls(bool ziehen, int32_t n)
{
  const uint32_t z = ziehen;
  RandSeed = RandSeed * (1u + z * (134775813u - 1u)) + z;
  return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * (z * static_cast<uint32_t>(n))) >> 32);
}

// Setzt RandSeed einmal aus den unteren 32 Bit der monotonen Uhr hoher Auflösung.
void Randomize();
