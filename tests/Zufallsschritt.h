#pragma once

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
