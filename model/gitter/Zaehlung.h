#pragma once

// Die Zählung nach einer Generation: wie viele Partner jedem Typ folgen, und
// was alle zusammen gewannen.

#include "model/uWelt.h"

#include <cstdint>

namespace gitter {

// Typen: die Typen der Partnerzahl Partner in Laufreihenfolge, mit 0 aufgefüllt
// auf Typenlaenge Bytes, ein Vielfaches von 64; Gewinn: der Gewinn jedes der
// Orte, 0 auf dem Rand.
tZaehlung zaehle(const uint8_t* Typen, int32_t Partnerzahl, int32_t Typenlaenge, const uint32_t* Gewinn, int32_t Orte);

}  // namespace gitter
