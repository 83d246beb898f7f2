#pragma once

#include <cstdint>
#include <limits>
#include <optional>

// Welche Generationen eines Laufs Zeilen der Zeitreihe werden: 0, Jede,
// 2 · Jede, ... und die letzte, für jeden Lauf dieselben. Endet ein Lauf mit
// --bis dazwischen, kommt die Zeile seines Endes hinzu; sie gehört zu keinem
// Platz des Rasters (kontorlauf schreibt sie als letzte, Python hat sie im Ergebnis).
struct Raster {
  uint64_t Generationen = 0;  // die letzte Generation jedes Laufs
  uint64_t Jede = 1;          // 1 oder mehr

  // Die Zahl der Plätze; wo sie nicht in 64 Bit passt, die größte Zahl, die
  // jede Prüfung auf Speicher dann abweist
  uint64_t Zeilen() const
  {
    const uint64_t Teile = Generationen / Jede + (Generationen % Jede != 0);
    return Teile == std::numeric_limits<uint64_t>::max() ? Teile : Teile + 1;
  }

  bool hatPlatz(uint64_t g) const { return g % Jede == 0 || g == Generationen; }

  // Der Platz der Generation g; nullopt, wenn sie keinen hat
  std::optional<uint64_t> Platz(uint64_t g) const
  {
    if (!hatPlatz(g)) return std::nullopt;
    return g % Jede == 0 ? g / Jede : Zeilen() - 1;
  }

  // Die Generation auf Platz i, 0 bis Zeilen() − 1
  uint64_t Generation(uint64_t i) const { return i + 1 == Zeilen() ? Generationen : i * Jede; }

  // Die Generation der Zeile nach der von Generation g, in einem Lauf, der in
  // Ende (höchstens Generationen) endet: der nächste Platz, höchstens das Ende
  uint64_t naechste(uint64_t g, uint64_t Ende) const
  {
    const uint64_t Schritt = Jede - g % Jede;
    return Schritt > Ende - g ? Ende : g + Schritt;
  }
};
