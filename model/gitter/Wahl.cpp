#include "model/gitter/Wahl.h"

#include "model/uAutomat.h"

namespace gitter {
namespace {

// Der Schlüssel aus tPartner::waehle, um den Typ (0 bis 3) in den unteren zwei
// Bits erweitert; das Maximum trägt die Wahl mit. K: int32_t für jeden Gewinn,
// int16_t, wo er unter KurzerGewinn bleibt; so rechnet ein Vektor doppelt so
// viele Felder.
template <class K>
__attribute__((always_inline)) inline void schluesselMit(const uint32_t* Gewinn, const uint8_t* Typ, K* Schluessel)
{
  for (int32_t i = 0; i < Orte; ++i)
    Schluessel[i] = static_cast<K>(Wahlschluessel(static_cast<int32_t>(Gewinn[i]), 0) * 4 + Typ[i]);
}

// Die Wahl für die Orte von Von bis vor Bis, deren Nachbarn ihre Schlüssel
// haben; was dabei auf den Rand fällt, liest niemand.
template <class K>
__attribute__((always_inline)) inline void waehlenMit(const K* Schluessel, uint8_t* Gewaehlt, int32_t Von, int32_t Bis)
{
  for (int32_t i = Von; i < Bis; ++i) {
    K best = Schluessel[i];
    for (int32_t d = 1; d <= 8; ++d) best = std::max(best, static_cast<K>(Schluessel[i + Versatz(d)] - 4 * d));
    Gewaehlt[i] = static_cast<uint8_t>(best & 3);
  }
}

KONTOR_VEKTOREN void schluessel(const uint32_t* Gewinn, const uint8_t* Typ, int32_t* Schluessel)
{
  schluesselMit(Gewinn, Typ, Schluessel);
}
KONTOR_VEKTOREN void schluesselKurz(const uint32_t* Gewinn, const uint8_t* Typ, int16_t* Schluessel)
{
  schluesselMit(Gewinn, Typ, Schluessel);
}
KONTOR_VEKTOREN void waehlen(const int32_t* Schluessel, uint8_t* Gewaehlt, int32_t Von, int32_t Bis)
{
  waehlenMit(Schluessel, Gewaehlt, Von, Bis);
}
KONTOR_VEKTOREN void waehlenKurz(const int16_t* Schluessel, uint8_t* Gewaehlt, int32_t Von, int32_t Bis)
{
  waehlenMit(Schluessel, Gewaehlt, Von, Bis);
}

#ifdef KONTOR_MIT_AVX2
// Dieselbe kurze Wahl mit AVX-512, in Vektoren von 512 Bit: 32 Felder je Befehl
#ifdef __clang__
#define KONTOR_AVX512_BREIT KONTOR_AVX512 __attribute__((min_vector_width(512)))
#else
#define KONTOR_AVX512_BREIT __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl,prefer-vector-width=512")))
#endif
KONTOR_AVX512_BREIT void schluesselKurzAvx512(const uint32_t* Gewinn, const uint8_t* Typ, int16_t* Schluessel)
{
  schluesselMit(Gewinn, Typ, Schluessel);
}
KONTOR_AVX512_BREIT void waehlenKurzAvx512(const int16_t* Schluessel, uint8_t* Gewaehlt, int32_t Von, int32_t Bis)
{
  waehlenMit(Schluessel, Gewaehlt, Von, Bis);
}
#endif

}  // namespace

constinit const Wahlfassung WahlAllgemein{&schluessel, &schluesselKurz, &waehlen, &waehlenKurz};
#ifdef KONTOR_MIT_AVX2
constinit const Wahlfassung WahlAvx512{&schluessel, &schluesselKurzAvx512, &waehlen, &waehlenKurzAvx512};
#endif

}  // namespace gitter
