#pragma once

// Wo die Felder im Gitter liegen, und die Sprünge der Kongruenz über viele
// Züge: geteilt von allen Durchgängen des Rechengitters.

#include "model/Rechengitter.h"
#include "model/uAutomat.h"
#include "platform/Zufall.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace gitter {

inline constexpr int32_t Spaltenlaenge = Rechengitter::Spaltenlaenge;
inline constexpr int32_t Orte = Rechengitter::Orte;

constexpr int32_t Ort(int32_t Spalte, int32_t Zeile) { return (Spalte + 1) * Spaltenlaenge + Zeile + 1; }
constexpr int32_t Versatz(int32_t d) { return RichtungSpalte[d] * Spaltenlaenge + RichtungZeile[d]; }

// Die Felder der Welt liegen von Ort(0, 0) bis Ort(Groesse-1, Groesse-1); dazwischen
// nur die Ränder der Spalten. Ein Nachbar eines Feldes liegt höchstens einen Ort
// vor oder hinter dem Bereich der Spalten 0 bis Groesse-1 samt ihrem Rand.
inline constexpr int32_t Erster = Ort(0, 0);
inline constexpr int32_t Ende = Ort(Groesse - 1, Groesse - 1) + 1;
static_assert(Erster + Versatz(2) >= 0 && Ende - 1 + Versatz(6) < Orte);

// Jedes Feld zieht durch seine acht Richtungen, das erste aus dem Zustand vor
// dem Handel, jedes weitere aus dem nach den Zügen der Felder vor ihm.
using Ebenen = uint8_t[8][Orte];
using EbenenBreit = uint16_t[8][Orte];

// Der Sprung über alle Züge eines Blocks von bis zu 16 Feldern
inline constexpr std::array<RandomSprung, 16 * 8 + 1> Sprung = [] {
  std::array<RandomSprung, 16 * 8 + 1> T{};
  for (int32_t z = 0; z <= 16 * 8; ++z) T[static_cast<size_t>(z)] = randomSprung(z);
  return T;
}();

}  // namespace gitter
