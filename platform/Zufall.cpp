#include "platform/Zufall.h"

#include <chrono>

thread_local constinit uint32_t RandSeed = 0;

void Randomize()
{
  const auto Takt = std::chrono::steady_clock::now().time_since_epoch().count();
  RandSeed = static_cast<uint32_t>(Takt);
}
