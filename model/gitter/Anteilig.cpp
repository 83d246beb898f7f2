#include "model/gitter/Anteilig.h"

#include "platform/Zufall.h"

#include <span>

namespace gitter {
namespace {

// Wie viele Züge ein Feld tut, hängt vom Gewinn des gezogenen Nachbarn ab:
// also Feld für Feld in Laufreihenfolge, mit dem Zustand der Kongruenz in einer
// lokalen Variablen statt in der des Threads. Die Nachbarn mit Umlauf statt
// über den Rand: den der Gewinne zählt die Zählung als 0. Ziehe: Random(n) eines Erzeugers.
template <class L, class Z>
inline void waehleMit(const L& Lage, std::span<const int32_t> Richtung, const uint32_t* Gewinn, const uint8_t* Typ,
                      int32_t Spanne, uint8_t* Gewaehlt, Z& ziehe)
{
  const auto k = static_cast<int32_t>(Richtung.size());
  const int32_t S = Lage.Spalten, Zn = Lage.Zeilen;
  for (int32_t c = 0; c < S; ++c) {
    // [Versatz + 1] für Spalten und Zeilen links, hier und rechts, oben, hier und unten
    const int32_t Basis[3] = {Lage.Ort((c + S - 1) % S, 0), Lage.Ort(c, 0), Lage.Ort((c + 1) % S, 0)};
    for (int32_t r = 0; r < Zn; ++r) {
      const int32_t Zeile[3] = {r == 0 ? Zn - 1 : r - 1, r, r == Zn - 1 ? 0 : r + 1};
      const int32_t i = Basis[1] + r;
      const int32_t d = Richtung[static_cast<size_t>(ziehe(k))];
      const int32_t n = Basis[RichtungSpalte[d] + 1] + Zeile[RichtungZeile[d] + 1];
      const auto Vorsprung = static_cast<int32_t>(Gewinn[n] - Gewinn[i]);
      Gewaehlt[i] = Gewinn[n] > Gewinn[i] && ziehe(Spanne) < Vorsprung ? Typ[n] : Typ[i];
    }
  }
}

template <class L>
void waehleIn(const L& Lage, std::span<const int32_t> Richtung, const uint32_t* Gewinn, const uint8_t* Typ,
              int32_t Spanne, uint8_t* Gewaehlt)
{
  if (RandArt == Zufallsart::Kongruenz) {
    uint32_t Zustand = RandSeed;
    auto ziehe = [&Zustand](int32_t n) {
      Zustand = Zustand * RandFaktor + 1u;
      return static_cast<int32_t>((uint64_t{Zustand} * static_cast<uint32_t>(n)) >> 32);
    };
    waehleMit(Lage, Richtung, Gewinn, Typ, Spanne, Gewaehlt, ziehe);
    RandSeed = Zustand;
  } else {
    auto ziehe = [](int32_t n) { return Random(n); };
    waehleMit(Lage, Richtung, Gewinn, Typ, Spanne, Gewaehlt, ziehe);
  }
}

}  // namespace

void waehleAnteilig(const Gitterform& G, tNachbarschaft N, const uint32_t* Gewinn, const uint8_t* Typ, int32_t Spanne,
                    uint8_t* Gewaehlt)
{
  if (G.istVorgabe())
    waehleIn(Vorgabeform{}, Richtungen(N), Gewinn, Typ, Spanne, Gewaehlt);
  else
    waehleIn(G, Richtungen(N), Gewinn, Typ, Spanne, Gewaehlt);
}

}  // namespace gitter
