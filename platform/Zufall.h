#pragma once

#include <cstdint>

// Die gemeinsame Zufallsquelle: lineare Kongruenz auf 32 Bit. Jeder Thread hat
// seinen eigenen Zustand, damit kontorlauf Läufe nebeneinander rechnen kann;
// das Programm selbst hat nur einen.
extern thread_local constinit uint32_t RandSeed;

constexpr uint32_t RandFaktor = 134775813u;

// Gleichverteilt 0 .. n-1: die oberen 32 Bit des 64-Bit-Produkts aus neuem Zustand und n.
inline int32_t Random(int32_t n)
{
  RandSeed = RandSeed * RandFaktor + 1u;
  return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n)) >> 32);
}

// n Züge auf einmal: danach ist der Zustand Faktor * Zustand + Summand (mod 2^32).
// Wer viele Züge verteilt, rechnet so jeden Zustand aus einem gemeinsamen
// Anfang, statt auf jeden vorigen Zug zu warten.
struct RandomSprung {
  uint32_t Faktor = 1;
  uint32_t Summand = 0;
  constexpr uint32_t operator()(uint32_t Zustand) const { return Faktor * Zustand + Summand; }
};

constexpr RandomSprung randomSprung(int32_t n)
{
  RandomSprung S;
  for (int32_t i = 0; i < n; ++i) S = {S.Faktor * RandFaktor, S.Summand * RandFaktor + 1u};
  return S;
}

// Setzt RandSeed einmal aus den unteren 32 Bit der monotonen Uhr hoher Auflösung.
void Randomize();
