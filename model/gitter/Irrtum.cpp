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

// Der Typ, den ein Irrtum wählt, aus dem Zustand nach seinem Zug: Random(Strategien) + 1
inline uint8_t irrtumsTyp(uint32_t Zustand, int32_t Strategien)
{
  return static_cast<uint8_t>(((uint64_t{Zustand} * static_cast<uint32_t>(Strategien)) >> 32) + 1);
}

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
    Gewaehlt[Lage.Ort(q / Lage.Zeilen, q % Lage.Zeilen)] = irrtumsTyp(Zustand, Strategien);
    p = q + 1;
  }
  return Zustand;
}

KONTOR_ALLGEMEIN uint32_t irrenAlle(const Gitterform& G, uint8_t* Gewaehlt, int32_t Irrtum, int32_t Strategien,
                                    uint32_t Zustand)
{
  inForm(
      G, tNachbarschaft::Moore, [&](const auto& Lage) __attribute__((always_inline)) {
        Zustand = irrenAlleMit(Lage, Gewaehlt, Irrtum, Strategien, Zustand);
      });
  return Zustand;
}

#ifdef KONTOR_MIT_AVX2
KONTOR_AVX2 uint32_t irrenAlleAvx2(const Gitterform& G, uint8_t* Gewaehlt, int32_t Irrtum, int32_t Strategien,
                                   uint32_t Zustand)
{
  inForm(
      G, tNachbarschaft::Moore, [&](const auto& Lage) __attribute__((always_inline)) {
        Zustand = irrenAlleMit(Lage, Gewaehlt, Irrtum, Strategien, Zustand);
      });
  return Zustand;
}
#endif

#ifdef KONTOR_MIT_AVX2
// Dasselbe mit AVX-512, ohne auf einen Treffer zu verzweigen: zuerst für ein
// Fenster von Zügen alle Zustände und als Bits, welche unter dem Irrtum liegen,
// in Vektoren von 16 Zügen; dann von Treffer zu Treffer mit countr_zero. Ab einem
// Feld ist jeder Zug einer unter dem Irrtum, bis einer trifft; der Zug danach
// wählt den Typ, und das nächste Feld beginnt mit dem übernächsten. Ein Treffer
// im letzten Zug des Fensters beginnt das nächste, damit sein Typ darin liegt.
template <class F>
KONTOR_AVX512 uint32_t irrenAlleAvx512Mit(const F& Lage, uint8_t* Gewaehlt, int32_t Irrtum, int32_t Strategien,
                                          uint32_t Zustand)
{
  const int32_t Felder = Lage.Spalten * Lage.Zeilen;
  constexpr int32_t Fenster = 1024, Voraus = 64;
  static constexpr std::array<std::array<uint32_t, Voraus>, 2> Tafel = [] {
    std::array<std::array<uint32_t, Voraus>, 2> T{};
    for (size_t k = 0; k < Voraus; ++k) {
      T[0][k] = Sprung[k + 1].Faktor;
      T[1][k] = Sprung[k + 1].Summand;
    }
    return T;
  }();
  constexpr RandomSprung Weiter = randomSprung(Voraus);
  const auto ausTafel = [](const uint32_t* p) KONTOR_AVX512 { return _mm512_loadu_si512(static_cast<const void*>(p)); };
  const __m512i FaktorWeiter = _mm512_set1_epi32(static_cast<int32_t>(Weiter.Faktor));
  const __m512i SummandWeiter = _mm512_set1_epi32(static_cast<int32_t>(Weiter.Summand));
  const __m512i Schwelle = _mm512_set1_epi32(static_cast<int32_t>(Irrtumsschwelle(Irrtum)));
  alignas(64) uint32_t Nach[Fenster];  // Nach[j]: der Zustand nach Zug j + 1 des Fensters
  uint64_t Unter[Fenster / 64];        // Bit j % 64 von Unter[j / 64]: ob Zug j + 1 unter dem Irrtum liegt
  for (int32_t p = 0; p < Felder;) {
    __m512i z[Voraus / 16];
    const __m512i Z = _mm512_set1_epi32(static_cast<int32_t>(Zustand));
    for (int32_t r = 0; r < Voraus / 16; ++r)
      z[r] = _mm512_add_epi32(_mm512_mullo_epi32(ausTafel(Tafel[0].data() + 16 * r), Z),
                              ausTafel(Tafel[1].data() + 16 * r));
    for (int32_t w = 0; w < Fenster / Voraus; ++w) {
      uint64_t Bits = 0;
      for (int32_t r = 0; r < Voraus / 16; ++r) {
        _mm512_store_si512(Nach + Voraus * w + 16 * r, z[r]);
        Bits |= uint64_t{_mm512_cmplt_epu32_mask(z[r], Schwelle)} << (16 * r);
        z[r] = _mm512_add_epi32(_mm512_mullo_epi32(z[r], FaktorWeiter), SummandWeiter);
      }
      Unter[w] = Bits;
    }
    // Der nächste Treffer ab Zug j + 1, Fenster, wenn keiner mehr kommt
    const auto naechster = [&](int32_t j) {
      for (int32_t w = j / 64; w < Fenster / 64; ++w) {
        const uint64_t Bits = w == j / 64 ? Unter[w] & (~uint64_t{0} << (j % 64)) : Unter[w];
        if (Bits) return 64 * w + std::countr_zero(Bits);
      }
      return Fenster;
    };
    int32_t j = 0;  // Züge des Fensters, die schon zählen
    for (;;) {
      const int32_t h = naechster(j);
      if (h >= Fenster - 1) {
        const int32_t n = std::min(Felder - p, std::max(0, Fenster - 1 - j));
        p += n;
        j += n;
        break;
      }
      if (h - j >= Felder - p) {
        j += Felder - p;
        p = Felder;
        break;
      }
      const int32_t q = p + (h - j);
      Gewaehlt[Lage.Ort(q / Lage.Zeilen, q % Lage.Zeilen)] = irrtumsTyp(Nach[h + 1], Strategien);
      p = q + 1;
      j = h + 2;
      if (p == Felder) break;
    }
    if (j > 0) Zustand = Nach[j - 1];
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
constinit const Irrtumsfassung IrrtumAvx2{&irrenAlleAvx2};
constinit const Irrtumsfassung IrrtumAvx512{&irrenAlleAvx512};
#endif

}  // namespace gitter
