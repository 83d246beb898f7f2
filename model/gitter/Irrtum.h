#pragma once

// Der Irrtum einer Generation: nach der Wahl nimmt jeder Partner mit der
// Wahrscheinlichkeit des Aufbaus einen zufälligen Typ, wie irre ihn zöge.

#include "model/gitter/Gitterorte.h"
#include "platform/Befehlssatz.h"

#include <cstdint>

namespace gitter {

// Der Irrtum der Kongruenz in einer Fassung: über alle gewählten Typen eines
// Gitters der Form G in Laufreihenfolge, Irrtum in Promille unter 1000, ab
// Zustand, der neue Typ einer von Strategien; gibt den Zustand nach allen Zügen zurück.
struct Irrtumsfassung {
  uint32_t (*IrrenAlle)(const Gitterform& G, uint8_t* Gewaehlt, int32_t Irrtum, int32_t Strategien, uint32_t Zustand);
};

// Für jeden Prozessor, acht Züge je Vektor
extern const Irrtumsfassung IrrtumAllgemein;
#ifdef KONTOR_MIT_AVX2
// Derselbe Rumpf in den Befehlen von AVX2
extern const Irrtumsfassung IrrtumAvx2;
// 32 Züge in zwei Vektoren mit AVX-512
extern const Irrtumsfassung IrrtumAvx512;
#endif

}  // namespace gitter
