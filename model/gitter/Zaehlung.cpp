#include "model/gitter/Zaehlung.h"

#include "model/Versuch.h"
#include "model/gitter/Gitterorte.h"
#include "model/gitter/Vektoren.h"

#include <cstddef>

namespace gitter {
namespace {

// Je Bit der Typen eine Summe und die Summe beider Bits zugleich (gewitzt),
// über Zahl Bytes, ein Vielfaches von 32; so zählt ein Vektor 32 Typen. Jede
// Spur zählt höchstens Zahl / 32 und bleibt so in einem Byte.
KONTOR_RUMPF void zaehleBitsMit(const uint8_t* Typen, int32_t Zahl, uint32_t (&Summe)[3])
{
  constexpr Bytes Eins = alle(1);
  Bytes Bit0{}, Bit1{}, Beide{};
  for (int32_t i = 0; i < Zahl; i += static_cast<int32_t>(sizeof(Bytes))) {
    const Bytes T = hole<Bytes>(Typen + i);
    const Bytes Oben = rechts(T, 1) & Eins;
    Bit0 += T & Eins;
    Bit1 += Oben;
    Beide += T & Oben;
  }
  Summe[0] = Summe[1] = Summe[2] = 0;
  for (size_t k = 0; k < sizeof(Bytes); ++k) {
    Summe[0] += Bit0[k];
    Summe[1] += Bit1[k];
    Summe[2] += Beide[k];
  }
}

KONTOR_VEKTOREN void zaehleBits(const uint8_t* Typen, int32_t Zahl, uint32_t (&Summe)[3])
{
  zaehleBitsMit(Typen, Zahl, Summe);
}

KONTOR_VEKTOREN uint32_t summiere(const uint32_t* Werte, int32_t Zahl)
{
  uint32_t Summe = 0;
  for (int32_t i = 0; i < Zahl; ++i) Summe += Werte[i];
  return Summe;
}

}  // namespace

tZaehlung zaehle(const uint8_t* Typen, const uint32_t* Gewinn)
{
  constexpr int32_t Typenlaenge = Rechengitter::Typenlaenge;
  static_assert(Typenlaenge % sizeof(Bytes) == 0 && Typenlaenge / sizeof(Bytes) <= 255);
  uint32_t Summe[3];
  zaehleBits(Typen, Typenlaenge, Summe);
  tZaehlung Z;
  Z.Anzahl[gewitzt] = static_cast<int32_t>(Summe[2]);
  Z.Anzahl[naiv] = static_cast<int32_t>(Summe[0] - Summe[2]);
  Z.Anzahl[boese] = static_cast<int32_t>(Summe[1] - Summe[2]);
  Z.Anzahl[0] = Partnerzahl - Z.Anzahl[naiv] - Z.Anzahl[boese] - Z.Anzahl[gewitzt];
  // Der Rand zahlt nie aus und hält 0; ein Partner gewinnt höchstens
  // 8 × HoechsteAuszahlung, alle zusammen weit unter 2^32.
  static_assert(uint64_t{Orte} * 8 * HoechsteAuszahlung < (uint64_t{1} << 32));
  Z.Gesamtgewinn = summiere(Gewinn, Orte);
  return Z;
}

}  // namespace gitter
