#pragma once

// Die anteilige Wahl einer Generation auf dem Gitter, wie tPartner::waehle sie
// Partner für Partner zöge: jedes Feld zieht einen Nachbarn und, nur wenn der
// mehr gewann, ob es dessen Typ nimmt.

#include "model/Versuch.h"
#include "model/gitter/Gitterorte.h"

#include <cstdint>

namespace gitter {

// Gewaehlt für jedes Feld der Welt in Laufreihenfolge, aus Gewinn und Typ der
// Felder; zieht aus der Zufallsquelle, die Random zöge. Spanne: Anteilsspanne
// des Versuchs. Schreibt den Rand von Typ und lässt den von Gewinn bei 0.
void waehleAnteilig(const Gitterform& G, tNachbarschaft N, uint32_t* Gewinn, uint8_t* Typ, int32_t Spanne,
                    uint8_t* Gewaehlt);

}  // namespace gitter
