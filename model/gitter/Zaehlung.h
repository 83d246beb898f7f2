#pragma once

// Die Zählung nach einer Generation: wie viele Partner jedem Typ folgen, und
// was alle zusammen gewannen.

#include "model/uWelt.h"

#include <cstdint>

namespace gitter {

// Typen: die Typen in Laufreihenfolge, auf Rechengitter::Typenlaenge Bytes mit
// 0 gefüllt; Gewinn: der Gewinn jedes Ortes, 0 auf dem Rand.
tZaehlung zaehle(const uint8_t* Typen, const uint32_t* Gewinn);

}  // namespace gitter
