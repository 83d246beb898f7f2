#include "platform/Zufall.h"

#include <array>
#include <chrono>
#include <memory>

thread_local constinit Zufallsart RandArt = Zufallsart::Kongruenz;
thread_local constinit uint32_t RandSeed = 0;
thread_local constinit tPcg32 RandPcg{};

// Außerhalb von Random: die Kongruenz, die fast jeder zieht, bleibt so kurz wie ohne Wahl.
int32_t RandomPcg(int32_t n)
{
  return static_cast<int32_t>((uint64_t{pcgZiehe(RandPcg)} * static_cast<uint32_t>(n)) >> 32);
}

void Zufallsstart(Zufallsart Art, uint32_t Seed)
{
  RandArt = Art;
  if (Art == Zufallsart::Pcg)
    RandPcg = pcgSaat(Seed, Seed);
  else
    RandSeed = Seed;
}

namespace {

void setze(const Zufallszustand& Z)
{
  RandArt = Z.Art;
  RandSeed = Z.Kongruenz;
  RandPcg = Z.Pcg;
}

}  // namespace

Zufallszustand Zufallsbereich::jetzt() { return {RandArt, RandSeed, RandPcg}; }

Zufallsbereich::Zufallsbereich(const Zufallszustand& Neu) : Vorher(jetzt()) { setze(Neu); }

Zufallsbereich::Zufallsbereich(Zufallsart Art, uint32_t Seed) : Vorher(jetzt()) { Zufallsstart(Art, Seed); }

Zufallsbereich::~Zufallsbereich() { setze(Vorher); }

namespace {

// Die unteren 16 Bit eines Zustands durchlaufen alle Werte in 2^16 Schritten:
// sie bestimmen die Lage modulo 2^16. Ab dort ändert ein Sprung um 2^16
// Schritte die unteren 16 Bit nicht und zählt die oberen um einen festen,
// ungeraden Betrag weiter (Faktor^(2^16) ist 1 modulo 2^18, weil der Faktor 1
// modulo 4 ist); so folgt die Zahl der Sprünge aus einem Inversen modulo 2^16.
struct Lagetafel {
  std::array<uint16_t, 65536> Lage{};     // Schritte ab 0 nach den unteren 16 Bit
  std::array<uint32_t, 65536> Zustand{};  // der Zustand nach so vielen Schritten
  Lagetafel()
  {
    uint32_t z = 0;
    for (uint32_t k = 0; k < 65536; ++k) {
      Lage[z & 0xFFFFu] = static_cast<uint16_t>(k);
      Zustand[k] = z;
      z = z * RandFaktor + 1u;
    }
  }
};
constexpr RandomSprung Sprung16 = randomSprung(65536);

}  // namespace

uint32_t kongruenzLage(uint32_t x)
{
  static const auto Tafel = std::make_unique<const Lagetafel>();
  const uint32_t Unten = Tafel->Lage[x & 0xFFFFu];
  const uint32_t z = Tafel->Zustand[Unten];
  const uint32_t Schritt = ((Sprung16(z) - z) >> 16) & 0xFFFFu;  // ungerade
  // Das Inverse modulo 2^16 nach Newton: jeder Schritt verdoppelt die richtigen Bits
  uint32_t Invers = Schritt;
  for (int i = 0; i < 3; ++i) Invers *= 2u - Schritt * Invers;
  const uint32_t Spruenge = (((x - z) >> 16) * Invers) & 0xFFFFu;
  return Unten + (Spruenge << 16);
}

void Randomize()
{
  const auto Takt = std::chrono::steady_clock::now().time_since_epoch().count();
  RandSeed = static_cast<uint32_t>(Takt);
}
