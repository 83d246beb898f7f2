#include "model/gitter/Zaehlung.h"

#include "model/Versuch.h"
#include "model/gitter/Gitterorte.h"
#include "model/gitter/Vektoren.h"

#include <algorithm>
#include <cstddef>

namespace gitter {
namespace {

// Die Summe aller Bytes: paarweise in immer breiteren Spuren, statt Byte für
// Byte aus dem Vektor zu lesen
KONTOR_RUMPF uint64_t summeDerBytes(Bytes B)
{
  using Worte = WorteZu<Bytes>;
  using Doppelworte = uint32_t __attribute__((vector_size(32)));
  using Vierfache = uint64_t __attribute__((vector_size(32)));
  const Worte W = alsTyp<Worte>(B);
  const Doppelworte D = alsTyp<Doppelworte>((W & 0xFF) + (W >> 8));
  const Vierfache V = alsTyp<Vierfache>((D & 0xFFFF) + (D >> 16));
  const Vierfache S = (V & 0xFFFFFFFF) + (V >> 32);
  return S[0] + S[1] + S[2] + S[3];
}
#ifdef KONTOR_MIT_AVX2
KONTOR_RUMPF uint64_t summeDerBytes(Bytes64 B)
{
  const auto* Halbe = reinterpret_cast<const uint8_t*>(&B);
  return summeDerBytes(hole<Bytes>(Halbe)) + summeDerBytes(hole<Bytes>(Halbe + sizeof(Bytes)));
}
#endif

// Je Bit der Typen eine Summe und die Summe beider unteren Bits zugleich
// (gewitzt), über Zahl Bytes, ein Vielfaches von 64; so zählt ein Vektor V so
// viele Typen, wie er Bytes hat. Bit 2 hat nur pawlow. Jede Spur zählt
// höchstens 255 je Abschnitt und bleibt so in einem Byte.
template <class V>
KONTOR_RUMPF void zaehleBitsMit(const uint8_t* Typen, int32_t Zahl, uint64_t (&Summe)[4])
{
  constexpr V Eins = alle<V>(1);
  constexpr int32_t Abschnitt = 255 * static_cast<int32_t>(sizeof(V));
  Summe[0] = Summe[1] = Summe[2] = Summe[3] = 0;
  for (int32_t a = 0; a < Zahl; a += Abschnitt) {
    const int32_t Bis = std::min(Zahl, a + Abschnitt);
    V Bit0{}, Bit1{}, Beide{}, Bit2{};
    for (int32_t i = a; i < Bis; i += static_cast<int32_t>(sizeof(V))) {
      const V T = hole<V>(Typen + i);
      const V Oben = rechts(T, 1) & Eins;
      Bit0 += T & Eins;
      Bit1 += Oben;
      Beide += T & Oben;
      Bit2 += rechts(T, 2) & Eins;
    }
    Summe[0] += summeDerBytes(Bit0);
    Summe[1] += summeDerBytes(Bit1);
    Summe[2] += summeDerBytes(Beide);
    Summe[3] += summeDerBytes(Bit2);
  }
}

// Je Abschnitt in 32 Bit, denn so rechnet ein Vektor doppelt so viele Gewinne:
// ein Partner gewinnt höchstens 8 × HoechsteAuszahlung. Vier Summen
// nebeneinander, denn eine allein wartete bei jedem Vektor auf den vorigen.
// Achte: Vektoren aus 32-Bit-Spuren.
template <class Achte>
KONTOR_RUMPF uint64_t summiereMit(const uint32_t* Werte, int32_t Zahl)
{
  constexpr int32_t Spuren = static_cast<int32_t>(sizeof(Achte) / sizeof(uint32_t));
  constexpr int32_t Summen = 4;
  constexpr int32_t Abschnitt = 1 << 16;
  static_assert(uint64_t{Abschnitt} * 8 * HoechsteAuszahlung < (uint64_t{1} << 32) &&
                Abschnitt % (Summen * Spuren) == 0);
  uint64_t Summe = 0;
  for (int32_t a = 0; a < Zahl; a += Abschnitt) {
    const int32_t Bis = std::min(Zahl, a + Abschnitt);
    Achte Teile[Summen] = {};
    int32_t i = a;
    for (; i + Summen * Spuren <= Bis; i += Summen * Spuren)
      for (int32_t k = 0; k < Summen; ++k) Teile[k] += hole<Achte>(Werte + i + k * Spuren);
    const Achte Alle = (Teile[0] + Teile[1]) + (Teile[2] + Teile[3]);
    uint32_t Teil = 0;
    for (int32_t k = 0; k < Spuren; ++k) Teil += Alle[k];
    for (; i < Bis; ++i) Teil += Werte[i];
    Summe += Teil;
  }
  return Summe;
}

// In Vektoren V aus Bytes und W aus 32-Bit-Spuren
template <class V, class W>
KONTOR_RUMPF tZaehlung zaehleMit(const uint8_t* Typen, int32_t Partnerzahl, int32_t Typenlaenge, const uint32_t* Gewinn,
                                 int32_t Orte)
{
  uint64_t Summe[4];
  zaehleBitsMit<V>(Typen, Typenlaenge, Summe);
  static_assert(pawlow == 4, "pawlow allein hat Bit 2, und keines der unteren");
  tZaehlung Z;
  Z.Anzahl[gewitzt] = static_cast<int32_t>(Summe[2]);
  Z.Anzahl[naiv] = static_cast<int32_t>(Summe[0] - Summe[2]);
  Z.Anzahl[boese] = static_cast<int32_t>(Summe[1] - Summe[2]);
  Z.Anzahl[pawlow] = static_cast<int32_t>(Summe[3]);
  Z.Anzahl[0] = Partnerzahl - Z.Anzahl[naiv] - Z.Anzahl[boese] - Z.Anzahl[gewitzt] - Z.Anzahl[pawlow];
  // Der Rand zahlt nie aus und hält 0.
  Z.Gesamtgewinn = static_cast<int64_t>(summiereMit<W>(Gewinn, Orte));
  return Z;
}

using Achte = uint32_t __attribute__((vector_size(32)));

KONTOR_ALLGEMEIN tZaehlung zaehle(const uint8_t* Typen, int32_t Partnerzahl, int32_t Typenlaenge,
                                  const uint32_t* Gewinn, int32_t Orte)
{
  return zaehleMit<Bytes, Achte>(Typen, Partnerzahl, Typenlaenge, Gewinn, Orte);
}

#ifdef KONTOR_MIT_AVX2
KONTOR_AVX2 tZaehlung zaehleAvx2(const uint8_t* Typen, int32_t Partnerzahl, int32_t Typenlaenge, const uint32_t* Gewinn,
                                 int32_t Orte)
{
  return zaehleMit<Bytes, Achte>(Typen, Partnerzahl, Typenlaenge, Gewinn, Orte);
}

// Mit AVX-512 in Vektoren von 512 Bit
using Sechzehn = uint32_t __attribute__((vector_size(64)));
KONTOR_AVX512 tZaehlung zaehleAvx512(const uint8_t* Typen, int32_t Partnerzahl, int32_t Typenlaenge,
                                     const uint32_t* Gewinn, int32_t Orte)
{
  return zaehleMit<Bytes64, Sechzehn>(Typen, Partnerzahl, Typenlaenge, Gewinn, Orte);
}
#endif

}  // namespace

constinit const Zaehlungsfassung ZaehlungAllgemein{&zaehle};
#ifdef KONTOR_MIT_AVX2
constinit const Zaehlungsfassung ZaehlungAvx2{&zaehleAvx2};
constinit const Zaehlungsfassung ZaehlungAvx512{&zaehleAvx512};
#endif

}  // namespace gitter
