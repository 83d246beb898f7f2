#include "model/gitter/Zaehlung.h"

#include "model/Versuch.h"
#include "model/gitter/Gitterorte.h"
#include "model/gitter/Vektoren.h"

#include <algorithm>
#include <cstddef>

namespace gitter {
namespace {

// Je Bit der Typen eine Summe und die Summe beider unteren Bits zugleich
// (gewitzt), über Zahl Bytes, ein Vielfaches von 32; so zählt ein Vektor 32
// Typen. Bit 2 hat nur pawlow. Jede Spur zählt höchstens 255 je Abschnitt und
// bleibt so in einem Byte.
KONTOR_RUMPF void zaehleBitsMit(const uint8_t* Typen, int32_t Zahl, uint64_t (&Summe)[4])
{
  constexpr Bytes Eins = alle(1);
  constexpr int32_t Abschnitt = 255 * static_cast<int32_t>(sizeof(Bytes));
  Summe[0] = Summe[1] = Summe[2] = Summe[3] = 0;
  for (int32_t a = 0; a < Zahl; a += Abschnitt) {
    const int32_t Bis = std::min(Zahl, a + Abschnitt);
    Bytes Bit0{}, Bit1{}, Beide{}, Bit2{};
    for (int32_t i = a; i < Bis; i += static_cast<int32_t>(sizeof(Bytes))) {
      const Bytes T = hole<Bytes>(Typen + i);
      const Bytes Oben = rechts(T, 1) & Eins;
      Bit0 += T & Eins;
      Bit1 += Oben;
      Beide += T & Oben;
      Bit2 += rechts(T, 2) & Eins;
    }
    for (size_t k = 0; k < sizeof(Bytes); ++k) {
      Summe[0] += Bit0[k];
      Summe[1] += Bit1[k];
      Summe[2] += Beide[k];
      Summe[3] += Bit2[k];
    }
  }
}

KONTOR_VEKTOREN void zaehleBits(const uint8_t* Typen, int32_t Zahl, uint64_t (&Summe)[4])
{
  zaehleBitsMit(Typen, Zahl, Summe);
}

// Je Abschnitt in 32 Bit, denn so rechnet ein Vektor doppelt so viele Gewinne:
// ein Partner gewinnt höchstens 8 × HoechsteAuszahlung.
KONTOR_VEKTOREN uint64_t summiere(const uint32_t* Werte, int32_t Zahl)
{
  constexpr int32_t Abschnitt = 1 << 16;
  static_assert(uint64_t{Abschnitt} * 8 * HoechsteAuszahlung < (uint64_t{1} << 32));
  uint64_t Summe = 0;
  for (int32_t a = 0; a < Zahl; a += Abschnitt) {
    const int32_t Bis = std::min(Zahl, a + Abschnitt);
    uint32_t Teil = 0;
    for (int32_t i = a; i < Bis; ++i) Teil += Werte[i];
    Summe += Teil;
  }
  return Summe;
}

}  // namespace

tZaehlung zaehle(const uint8_t* Typen, int32_t Partnerzahl, int32_t Typenlaenge, const uint32_t* Gewinn, int32_t Orte)
{
  uint64_t Summe[4];
  zaehleBits(Typen, Typenlaenge, Summe);
  static_assert(pawlow == 4, "pawlow allein hat Bit 2, und keines der unteren");
  tZaehlung Z;
  Z.Anzahl[gewitzt] = static_cast<int32_t>(Summe[2]);
  Z.Anzahl[naiv] = static_cast<int32_t>(Summe[0] - Summe[2]);
  Z.Anzahl[boese] = static_cast<int32_t>(Summe[1] - Summe[2]);
  Z.Anzahl[pawlow] = static_cast<int32_t>(Summe[3]);
  Z.Anzahl[0] = Partnerzahl - Z.Anzahl[naiv] - Z.Anzahl[boese] - Z.Anzahl[gewitzt] - Z.Anzahl[pawlow];
  // Der Rand zahlt nie aus und hält 0.
  Z.Gesamtgewinn = static_cast<int64_t>(summiere(Gewinn, Orte));
  return Z;
}

}  // namespace gitter
