#include "model/gitter/Wahl.h"

#include "model/gitter/Vektoren.h"
#include "model/uAutomat.h"

namespace gitter {
namespace {

// Der Schlüssel aus tPartner::waehle, um den Typ (0 bis HoechsteStrategie) in
// den unteren Typbits erweitert; das Maximum trägt die Wahl mit. K: int32_t für jeden Gewinn,
// int16_t, wo er unter KurzerGewinn bleibt; so rechnet ein Vektor doppelt so
// viele Felder. Nur von Erster bis vor Ende: die Orte davor und dahinter sind
// Rand, und den setzt Rand.
template <class K, class F>
KONTOR_RUMPF void schluesselMit(const F& Lage, const uint32_t* Gewinn, const uint8_t* Typ, K* Schluessel)
{
  for (int32_t i = Lage.Erster; i < Lage.Ende; ++i)
    Schluessel[i] = static_cast<K>(Wahlschluessel(static_cast<int32_t>(Gewinn[i]), 0) * Typschritt + Typ[i]);
}

// Die Wahl für die Felder von Erster bis vor Ende; was dabei auf den Rand
// zwischen den Spalten fällt, liest niemand.
template <class K, class F>
KONTOR_RUMPF void waehlenMit(const F& Lage, const K* Schluessel, uint8_t* Gewaehlt)
{
  for (int32_t i = Lage.Erster; i < Lage.Ende; ++i) {
    K best = Schluessel[i];
    for (const int32_t d : F::Richtung)
      best = std::max(best, static_cast<K>(Schluessel[i + Lage.Versatz(d)] - Typschritt * d));
    Gewaehlt[i] = static_cast<uint8_t>(best & (Typschritt - 1));
  }
}

template <class K>
KONTOR_RUMPF void schluesselIn(const Gitterform& G, const uint32_t* Gewinn, const uint8_t* Typ, K* Schluessel)
{
  inForm(
      G, tNachbarschaft::Moore, [&](const auto& Lage) __attribute__((always_inline)) {
        schluesselMit(Lage, Gewinn, Typ, Schluessel);
      });
}

template <class K>
KONTOR_RUMPF void waehlenIn(const Gitterform& G, tNachbarschaft N, const K* Schluessel, uint8_t* Gewaehlt)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) { waehlenMit(Lage, Schluessel, Gewaehlt); });
}

KONTOR_ALLGEMEIN void schluessel(const Gitterform& G, const uint32_t* Gewinn, const uint8_t* Typ, int32_t* Schluessel)
{
  schluesselIn(G, Gewinn, Typ, Schluessel);
}
KONTOR_ALLGEMEIN void schluesselKurz(const Gitterform& G, const uint32_t* Gewinn, const uint8_t* Typ,
                                     int16_t* Schluessel)
{
  schluesselIn(G, Gewinn, Typ, Schluessel);
}
KONTOR_ALLGEMEIN void waehlen(const Gitterform& G, tNachbarschaft N, const int32_t* Schluessel, uint8_t* Gewaehlt)
{
  waehlenIn(G, N, Schluessel, Gewaehlt);
}
KONTOR_ALLGEMEIN void waehlenKurz(const Gitterform& G, tNachbarschaft N, const int16_t* Schluessel, uint8_t* Gewaehlt)
{
  waehlenIn(G, N, Schluessel, Gewaehlt);
}

#ifdef KONTOR_MIT_AVX2
// Dieselben mit AVX2, nur gerufen, wenn prozessorKannAvx2()
KONTOR_AVX2 void schluesselAvx2(const Gitterform& G, const uint32_t* Gewinn, const uint8_t* Typ, int32_t* Schluessel)
{
  schluesselIn(G, Gewinn, Typ, Schluessel);
}
KONTOR_AVX2 void schluesselKurzAvx2(const Gitterform& G, const uint32_t* Gewinn, const uint8_t* Typ,
                                    int16_t* Schluessel)
{
  schluesselIn(G, Gewinn, Typ, Schluessel);
}
KONTOR_AVX2 void waehlenAvx2(const Gitterform& G, tNachbarschaft N, const int32_t* Schluessel, uint8_t* Gewaehlt)
{
  waehlenIn(G, N, Schluessel, Gewaehlt);
}
KONTOR_AVX2 void waehlenKurzAvx2(const Gitterform& G, tNachbarschaft N, const int16_t* Schluessel, uint8_t* Gewaehlt)
{
  waehlenIn(G, N, Schluessel, Gewaehlt);
}
#endif

#ifdef KONTOR_MIT_AVX2
// Dieselbe kurze Wahl mit AVX-512, in Vektoren von 512 Bit: 32 Felder je Befehl
#ifdef __clang__
#define KONTOR_AVX512_BREIT KONTOR_AVX512 __attribute__((min_vector_width(512)))
#else
#define KONTOR_AVX512_BREIT __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl,prefer-vector-width=512")))
#endif
KONTOR_AVX512_BREIT void schluesselKurzAvx512(const Gitterform& G, const uint32_t* Gewinn, const uint8_t* Typ,
                                              int16_t* Schluessel)
{
  schluesselIn(G, Gewinn, Typ, Schluessel);
}
KONTOR_AVX512_BREIT void waehlenKurzAvx512(const Gitterform& G, tNachbarschaft N, const int16_t* Schluessel,
                                           uint8_t* Gewaehlt)
{
  waehlenIn(G, N, Schluessel, Gewaehlt);
}
#endif

}  // namespace

constinit const Wahlfassung WahlAllgemein{&schluessel, &schluesselKurz, &waehlen, &waehlenKurz};
#ifdef KONTOR_MIT_AVX2
constinit const Wahlfassung WahlAvx2{&schluesselAvx2, &schluesselKurzAvx2, &waehlenAvx2, &waehlenKurzAvx2};
constinit const Wahlfassung WahlAvx512{&schluesselAvx2, &schluesselKurzAvx512, &waehlenAvx2, &waehlenKurzAvx512};
#endif

}  // namespace gitter
