#include "model/gitter/Rechenweg.h"

#include "model/gitter/Durchgaenge.h"
#include "platform/Befehlssatz.h"

#include <atomic>
#include <cstddef>

namespace gitter {
namespace {

// Je Rechenweg die Fassungen seiner Durchgänge; der allgemeine rechnet ohne
// AVX2, auch wo der Prozessor es hat, damit Tests und Messungen ihn sehen, wie
// ein Prozessor ohne AVX2 ihn rechnete. Ohne AVX2 im Bau führt nur er aus.
#ifdef KONTOR_MIT_AVX2
constinit const Durchgaenge Wege[] = {
    {&ZuegeAllgemein, &AuszahlungAllgemein, &WahlAllgemein, &IrrtumAllgemein, &ZaehlungAllgemein},
    {&ZuegeAvx2, &AuszahlungAvx2, &WahlAvx2, &IrrtumAvx2, &ZaehlungAvx2},
    {&ZuegeAvx512, &AuszahlungAvx512, &WahlAvx512, &IrrtumAvx512, &ZaehlungAvx512},
};
#else
constinit const Durchgaenge Wege[] = {
    {&ZuegeAllgemein, &AuszahlungAllgemein, &WahlAllgemein, &IrrtumAllgemein, &ZaehlungAllgemein},
};
#endif
static_assert(static_cast<size_t>(Rechenweg::Allgemein) == 0 && static_cast<size_t>(Rechenweg::Avx2) == 1 &&
              static_cast<size_t>(Rechenweg::Avx512) == 2);

// Beim Start gewählt. Atomar, weil ein
// Test ihn wechseln kann; gelesen ohne Ordnung kostet das nichts.
Rechenweg schnellsterRechenweg()
{
  for (Rechenweg Weg : {Rechenweg::Avx512, Rechenweg::Avx2})
    if (ausfuehrbar(Weg)) return Weg;
  return Rechenweg::Allgemein;
}
std::atomic<Rechenweg> Gewaehlt{schnellsterRechenweg()};

}  // namespace

const Durchgaenge& durchgaenge() { return Wege[static_cast<size_t>(Gewaehlt.load(std::memory_order_relaxed))]; }

}  // namespace gitter

bool ausfuehrbar(Rechenweg Weg)
{
#ifdef KONTOR_MIT_AVX2
  if (Weg == Rechenweg::Avx2) return prozessorKannAvx2();
  if (Weg == Rechenweg::Avx512) return prozessorKannAvx512();
#endif
  return Weg == Rechenweg::Allgemein;
}

Rechenweg gewaehlterRechenweg() { return gitter::Gewaehlt.load(std::memory_order_relaxed); }

bool waehleRechenweg(Rechenweg Weg)
{
  if (!ausfuehrbar(Weg)) return false;
  gitter::Gewaehlt.store(Weg, std::memory_order_relaxed);
  return true;
}
