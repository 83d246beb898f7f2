#include "model/gitter/Irrtum.h"

#include "model/Versuch.h"
#include "model/gitter/Gitterorte.h"
#include "model/gitter/Vektoren.h"

#include <algorithm>
#include <array>
#include <bit>

namespace gitter {
namespace {

// Random(1000) < e genau dann, wenn der Zustand nach dem Zug unter dieser
// Schwelle liegt: Zustand · 1000 < e · 2^32. Für e unter 1000.
constexpr uint32_t Irrtumsschwelle(int32_t Irrtum)
{
  return static_cast<uint32_t>(((uint64_t{static_cast<uint32_t>(Irrtum)} << 32) + Promille - 1) / Promille);
}
constexpr bool irrtumsschwelleTrennt(int32_t e)
{
  const auto r = [](uint64_t z) { return (z * Promille) >> 32; };
  return r(Irrtumsschwelle(e) - 1) < static_cast<uint64_t>(e) && r(Irrtumsschwelle(e)) >= static_cast<uint64_t>(e);
}
static_assert(irrtumsschwelleTrennt(1) && irrtumsschwelleTrennt(10) && irrtumsschwelleTrennt(333) &&
              irrtumsschwelleTrennt(999));

// Der Irrtum über alle gewählten Typen in Laufreihenfolge, wie irre ihn Feld
// für Feld zöge: je Feld Random(1000), und nur darunter Random(Strategien) + 1. Ob ein
// Zug unter dem Irrtum liegt, zeigt schon der Zustand danach: so prüft ein
// Vektor die nächsten acht Felder ohne Produkt und ohne auf jeden Zug zu
// warten, und nur bei einem Treffer geht es von dort Zug für Zug weiter.
template <class F>
KONTOR_RUMPF uint32_t irrenAlleMit(const F& Lage, uint8_t* Gewaehlt, int32_t Irrtum, int32_t Strategien,
                                   uint32_t Zustand)
{
  const int32_t Felder = Lage.Spalten * Lage.Zeilen;
  const uint32_t Schwelle = Irrtumsschwelle(Irrtum);
  // Bit k: ob der Zug k + 1 nach Zustand unter dem Irrtum liegt
  const auto Treffer = [Schwelle](uint32_t Z) {
    using Achte = uint32_t __attribute__((vector_size(32)));
    using AchtMasken = int32_t __attribute__((vector_size(32)));
    static constexpr Achte Faktor = {Sprung[1].Faktor, Sprung[2].Faktor, Sprung[3].Faktor, Sprung[4].Faktor,
                                     Sprung[5].Faktor, Sprung[6].Faktor, Sprung[7].Faktor, Sprung[8].Faktor};
    static constexpr Achte Summand = {Sprung[1].Summand, Sprung[2].Summand, Sprung[3].Summand, Sprung[4].Summand,
                                      Sprung[5].Summand, Sprung[6].Summand, Sprung[7].Summand, Sprung[8].Summand};
    static constexpr Achte Bit = {1, 2, 4, 8, 16, 32, 64, 128};
    const Achte Unter = alsTyp<Achte>(AchtMasken(Faktor * Z + Summand < Schwelle)) & Bit;
    uint32_t Bits = 0;
    for (int32_t k = 0; k < 8; ++k) Bits |= Unter[k];
    return Bits;
  };
  for (int32_t p = 0; p < Felder;) {
    const int32_t n = std::min(8, Felder - p);
    const uint32_t Bits = Treffer(Zustand) & ((1u << n) - 1);
    if (Bits == 0) {
      Zustand = Sprung[static_cast<size_t>(n)](Zustand);
      p += n;
      continue;
    }
    const int32_t k = std::countr_zero(Bits);
    Zustand = Sprung[static_cast<size_t>(k) + 2](Zustand);  // der Zug unter dem Irrtum und der des Typs
    const int32_t q = p + k;
    Gewaehlt[Lage.Ort(q / Lage.Zeilen, q % Lage.Zeilen)] =
        static_cast<uint8_t>(((uint64_t{Zustand} * static_cast<uint32_t>(Strategien)) >> 32) + 1);
    p = q + 1;
  }
  return Zustand;
}

KONTOR_VEKTOREN uint32_t irrenAlle(const Gitterform& G, uint8_t* Gewaehlt, int32_t Irrtum, int32_t Strategien,
                                   uint32_t Zustand)
{
  inForm(
      G, tNachbarschaft::Moore, [&](const auto& Lage) __attribute__((always_inline)) {
        Zustand = irrenAlleMit(Lage, Gewaehlt, Irrtum, Strategien, Zustand);
      });
  return Zustand;
}

#ifdef KONTOR_MIT_AVX2
// Dasselbe mit AVX-512: die nächsten 32 Züge in zwei Vektoren geprüft, ihre
// Treffer gleich als Maske, so wartet der Zustand seltener auf den Vergleich.
template <class F>
KONTOR_AVX512 uint32_t irrenAlleAvx512Mit(const F& Lage, uint8_t* Gewaehlt, int32_t Irrtum, int32_t Strategien,
                                          uint32_t Zustand)
{
  const int32_t Felder = Lage.Spalten * Lage.Zeilen;
  constexpr int32_t Voraus = 32;
  static constexpr std::array<std::array<uint32_t, Voraus>, 2> Tafel = [] {
    std::array<std::array<uint32_t, Voraus>, 2> T{};
    for (size_t k = 0; k < Voraus; ++k) {
      T[0][k] = Sprung[k + 1].Faktor;
      T[1][k] = Sprung[k + 1].Summand;
    }
    return T;
  }();
  const auto ausTafel = [](const uint32_t* p) KONTOR_AVX512 { return _mm512_loadu_si512(static_cast<const void*>(p)); };
  const __m512i F0 = ausTafel(Tafel[0].data()), F1 = ausTafel(Tafel[0].data() + 16);
  const __m512i S0 = ausTafel(Tafel[1].data()), S1 = ausTafel(Tafel[1].data() + 16);
  const __m512i Schwelle = _mm512_set1_epi32(static_cast<int32_t>(Irrtumsschwelle(Irrtum)));
  for (int32_t p = 0; p < Felder;) {
    const int32_t n = std::min(Voraus, Felder - p);
    const __m512i Z = _mm512_set1_epi32(static_cast<int32_t>(Zustand));
    const uint64_t Unten = _mm512_cmplt_epu32_mask(_mm512_add_epi32(_mm512_mullo_epi32(F0, Z), S0), Schwelle);
    const uint64_t Oben = _mm512_cmplt_epu32_mask(_mm512_add_epi32(_mm512_mullo_epi32(F1, Z), S1), Schwelle);
    const uint64_t Bits = (Unten | Oben << 16) & ((uint64_t{1} << n) - 1);
    if (Bits == 0) {
      Zustand = Sprung[static_cast<size_t>(n)](Zustand);
      p += n;
      continue;
    }
    const int32_t k = std::countr_zero(Bits);
    Zustand = Sprung[static_cast<size_t>(k) + 2](Zustand);
    const int32_t q = p + k;
    Gewaehlt[Lage.Ort(q / Lage.Zeilen, q % Lage.Zeilen)] =
        static_cast<uint8_t>(((uint64_t{Zustand} * static_cast<uint32_t>(Strategien)) >> 32) + 1);
    p = q + 1;
  }
  return Zustand;
}

uint32_t irrenAlleAvx512(const Gitterform& G, uint8_t* Gewaehlt, int32_t Irrtum, int32_t Strategien, uint32_t Zustand)
{
  inForm(
      G, tNachbarschaft::Moore, [&](const auto& Lage) __attribute__((always_inline)) {
        Zustand = irrenAlleAvx512Mit(Lage, Gewaehlt, Irrtum, Strategien, Zustand);
      });
  return Zustand;
}
#endif

}  // namespace

constinit const Irrtumsfassung IrrtumAllgemein{&irrenAlle};
#ifdef KONTOR_MIT_AVX2
constinit const Irrtumsfassung IrrtumAvx512{&irrenAlleAvx512};
#endif

}  // namespace gitter
