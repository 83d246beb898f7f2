#include "model/gitter/Anteilig.h"

#include "model/gitter/Raender.h"
#include "platform/Zufall.h"

#include <array>
#include <span>

namespace gitter {
namespace {

// Wie viele Züge ein Feld tut, hängt vom Gewinn des gezogenen Nachbarn ab:
// also Feld für Feld in Laufreihenfolge, mit dem Zustand der Kongruenz in einer
// lokalen Variablen statt in der des Threads. Ohne Sprünge: ob der Nachbar mehr
// gewann, ist so wenig vorherzusagen wie er selbst, und jede falsche Vorhersage
// kostete mehr als der zweite Zug, der hier stets gerechnet und nur bei Bedarf
// genommen wird. Ziehe: Random(n) eines Erzeugers.
template <int32_t K, class L>
inline uint32_t waehleKongruenz(const L& Lage, const std::array<int32_t, 8>& Versatz, const uint32_t* Gewinn,
                                const uint8_t* Typ, uint32_t Spanne, uint8_t* Gewaehlt, uint32_t Zustand)
{
  constexpr RandomSprung Zwei = randomSprung(2);
  for (int32_t c = 0; c < Lage.Spalten; ++c) {
    const int32_t Anfang = Lage.Ort(c, 0);
    for (int32_t i = Anfang; i < Anfang + Lage.Zeilen; ++i) {
      // Wer mehr gewann, steht fest, bevor gezogen wird: mit einer Maske je
      // Feld hängt der nächste Zustand an diesem über zwei Verschiebungen statt
      // über zwei Ladebefehle. Auswahl über Masken, denn aus Bedingungen machte
      // der Übersetzer Sprünge, die so oft fehlgingen, wie der Zufall es will.
      uint32_t Mehr = 0;
      for (int32_t d = 0; d < K; ++d)
        Mehr |= uint32_t{static_cast<int32_t>(Gewinn[i + Versatz[static_cast<size_t>(d)]] - Gewinn[i]) > 0} << d;
      const uint32_t Erster = Zustand * RandFaktor + 1u, Zweiter = Zwei(Zustand);
      const auto j = static_cast<size_t>((uint64_t{Erster} * static_cast<uint32_t>(K)) >> 32);
      const uint32_t mehr = 0u - ((Mehr >> j) & 1u);
      Zustand = Erster ^ ((Erster ^ Zweiter) & mehr);
      const int32_t n = i + Versatz[j];
      const auto Vorsprung = static_cast<int32_t>(Gewinn[n] - Gewinn[i]);
      const auto r = static_cast<int32_t>((uint64_t{Zweiter} * Spanne) >> 32);
      const uint32_t Nimm = mehr & (0u - (r < Vorsprung));
      Gewaehlt[i] = static_cast<uint8_t>(Typ[i] ^ ((Typ[i] ^ Typ[n]) & Nimm));
    }
  }
  return Zustand;
}

template <class L>
inline void waehlePcg(const L& Lage, const std::array<int32_t, 8>& Versatz, int32_t k, const uint32_t* Gewinn,
                      const uint8_t* Typ, int32_t Spanne, uint8_t* Gewaehlt)
{
  for (int32_t c = 0; c < Lage.Spalten; ++c) {
    const int32_t Anfang = Lage.Ort(c, 0);
    for (int32_t i = Anfang; i < Anfang + Lage.Zeilen; ++i) {
      const int32_t n = i + Versatz[static_cast<size_t>(Random(k))];
      const auto Vorsprung = static_cast<int32_t>(Gewinn[n] - Gewinn[i]);
      Gewaehlt[i] = Vorsprung > 0 && Random(Spanne) < Vorsprung ? Typ[n] : Typ[i];
    }
  }
}

template <class L>
void waehleIn(const L& Lage, std::span<const int32_t> Richtung, const uint32_t* Gewinn, const uint8_t* Typ,
              int32_t Spanne, uint8_t* Gewaehlt)
{
  std::array<int32_t, 8> Versatz{};
  for (size_t j = 0; j < Richtung.size(); ++j) Versatz[j] = Lage.Versatz(Richtung[j]);
  const auto k = static_cast<int32_t>(Richtung.size());
  if (RandArt == Zufallsart::Kongruenz)
    RandSeed = k == 8
                   ? waehleKongruenz<8>(Lage, Versatz, Gewinn, Typ, static_cast<uint32_t>(Spanne), Gewaehlt, RandSeed)
                   : waehleKongruenz<4>(Lage, Versatz, Gewinn, Typ, static_cast<uint32_t>(Spanne), Gewaehlt, RandSeed);
  else
    waehlePcg(Lage, Versatz, k, Gewinn, Typ, Spanne, Gewaehlt);
}

// Die Orte des Randes wieder auf 0, wie die Zählung sie liest
template <class F>
void randLeeren(const F& Lage, uint32_t* X)
{
  X += Lage.Vorlauf;
  const int32_t L = Lage.Spaltenlaenge, S = Lage.Spalten, Z = Lage.Zeilen;
  for (int32_t c = 1; c <= S; ++c) X[c * L] = X[c * L + Z + 1] = 0;
  std::fill_n(&X[0], L, 0u);
  std::fill_n(&X[(S + 1) * L], L, 0u);
}

}  // namespace

void waehleAnteilig(const Gitterform& G, tNachbarschaft N, uint32_t* Gewinn, uint8_t* Typ, int32_t Spanne,
                    uint8_t* Gewaehlt)
{
  // Über den Rand, in festen Abständen wie jeder Durchgang; der der Gewinne
  // zählt danach wieder als 0.
  Rand(G, Gewinn);
  Rand(G, Typ);
  if (G.istVorgabe()) {
    waehleIn(Vorgabeform{}, Richtungen(N), Gewinn, Typ, Spanne, Gewaehlt);
    randLeeren(Vorgabeform{}, Gewinn);
  } else {
    waehleIn(G, Richtungen(N), Gewinn, Typ, Spanne, Gewaehlt);
    randLeeren(G, Gewinn);
  }
}

}  // namespace gitter
