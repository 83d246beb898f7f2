#pragma once

// Die Zählung nach einer Generation: wie viele Partner jedem Typ folgen, und
// was alle zusammen gewannen.

#include "model/uWelt.h"
#include "platform/Befehlssatz.h"

#include <cstdint>

namespace gitter {

// Die Zählung in einer Fassung. Typen: die Typen der Partnerzahl Partner in
// Laufreihenfolge, mit 0 aufgefüllt auf Typenlaenge Bytes, ein Vielfaches von
// 64; Gewinn: der Gewinn jedes der Orte, 0 auf dem Rand.
struct Zaehlungsfassung {
  tZaehlung (*Zaehle)(const uint8_t* Typen, int32_t Partnerzahl, int32_t Typenlaenge, const uint32_t* Gewinn,
                      int32_t Orte);
};

// Für jeden Prozessor
extern const Zaehlungsfassung ZaehlungAllgemein;
#ifdef KONTOR_MIT_AVX2
// Derselbe Rumpf in den Befehlen von AVX2
extern const Zaehlungsfassung ZaehlungAvx2;
// In Vektoren von 512 Bit mit AVX-512
extern const Zaehlungsfassung ZaehlungAvx512;
#endif

}  // namespace gitter
