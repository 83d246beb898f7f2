#pragma once

#include <bit>
#include <cstdint>

// Die Zufallsquelle, in den Tests unabhängig vom Programm nachgerechnet: damit
// steht ihr Schritt an einer Stelle und nicht in jedem Test neu abgeschrieben.

// Der Zustand nach einem Zug
constexpr uint32_t Zufallsschritt(uint32_t Zustand) { return Zustand * 134775813u + 1u; }

// Ein Zug wie Random(n): erst der Schritt, dann die oberen 32 Bit von Zustand × n
inline int32_t ziehe(uint32_t& Zustand, uint32_t n)
{
  Zustand = Zufallsschritt(Zustand);
  return static_cast<int32_t>((uint64_t{Zustand} * n) >> 32);
}

// PCG32, wie es beschrieben ist: die Ausgabe aus dem Zustand vor dem Schritt,
// die oberen Bits verschoben und gemischt, dann um die obersten fünf rotiert.
struct PcgNachgerechnet {
  uint64_t Zustand = 0, Inkrement = 1;
  // pcg32_srandom(Anfang, Folge)
  PcgNachgerechnet(uint64_t Anfang, uint64_t Folge) : Inkrement(Folge * 2 + 1)
  {
    naechste();
    Zustand += Anfang;
    naechste();
  }
  uint32_t naechste()
  {
    const uint64_t Alt = Zustand;
    Zustand = Alt * 6364136223846793005ull + Inkrement;
    return std::rotr(static_cast<uint32_t>(((Alt >> 18) ^ Alt) >> 27), static_cast<int>(Alt >> 59));
  }
  int32_t ziehe(uint32_t n) { return static_cast<int32_t>((uint64_t{naechste()} * n) >> 32); }
};
