#include "platform/Zufall.h"

#include <chrono>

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

void Randomize()
{
  const auto Takt = std::chrono::steady_clock::now().time_since_epoch().count();
  RandSeed = static_cast<uint32_t>(Takt);
}
