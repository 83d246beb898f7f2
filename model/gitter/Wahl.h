#pragma once

// Die Wahl einer Generation: jedes Feld nimmt den Typ des Nachbarn mit dem
// höchsten Gewinn, wenn der mehr gewann als es selbst, wie tPartner::waehle.

#include "model/Versuch.h"
#include "model/gitter/Gitterorte.h"
#include "platform/Befehlssatz.h"

#include <algorithm>
#include <cstdint>

namespace gitter {

// Der höchste Gewinn eines Partners in einer Generation: acht Geschäfte, jedes mit der höchsten Auszahlung
constexpr int32_t hoechsterGewinn(const std::array<tBereich, 4>& Auszahlung)
{
  int32_t Hoechste = 0;
  for (const tBereich& B : Auszahlung) Hoechste = std::max(Hoechste, B.Max);
  return 8 * Hoechste;
}
constexpr int32_t hoechsterGewinn(const tVersuch& V) { return hoechsterGewinn(V.Auszahlung); }
static_assert(hoechsterGewinn(Standardauszahlung) == 152);

// Bis zu diesem Gewinn eines Partners passt der Schlüssel mit dem Typ in
// int16_t; der kleinste Schlüssel weniger Typschritt × 8 bleibt über 0.
inline constexpr int32_t KurzerGewinn = 255;
static_assert(Wahlschluessel(KurzerGewinn, 0) * Typschritt + Typschritt - 1 <= INT16_MAX &&
              Wahlschluessel(0, 0) * Typschritt - Typschritt * 8 >= 0);

// Die Wahl in einer Fassung auf einem Gitter der Form G: die Schlüssel aus
// Gewinn und Typ jedes Ortes, dann der gewählte Typ jedes Feldes der Welt unter
// seinen Nachbarn N, deren Schlüssel auch auf dem Rand stehen. Kurz: für
// Gewinne bis KurzerGewinn.
struct Wahlfassung {
  void (*Schluessel)(const Gitterform& G, const uint32_t* Gewinn, const uint8_t* Typ, int32_t* Nach);
  void (*SchluesselKurz)(const Gitterform& G, const uint32_t* Gewinn, const uint8_t* Typ, int16_t* Nach);
  void (*Waehlen)(const Gitterform& G, tNachbarschaft N, const int32_t* Aus, uint8_t* Gewaehlt);
  void (*WaehlenKurz)(const Gitterform& G, tNachbarschaft N, const int16_t* Aus, uint8_t* Gewaehlt);
};

// Für jeden Prozessor
extern const Wahlfassung WahlAllgemein;
#ifdef KONTOR_MIT_AVX2
// Dieselben Rümpfe in den Befehlen von AVX2
extern const Wahlfassung WahlAvx2;
// Die kurze Wahl mit AVX-512, die lange wie in WahlAvx2
extern const Wahlfassung WahlAvx512;
#endif

}  // namespace gitter
