#include "platform/Zufall.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Folge {
  uint32_t Start;
  std::vector<int32_t> Grenzen;
  std::vector<int32_t> Erwartet;
  uint32_t Ende;
};

// Von Hand: Zustand 0 wird 1, dann 134775814 (× 100 / 2^32 = 3,14 → 3) usw.
TEST(Zufall, FolgenFuerFesteStartwerte)
{
  const Folge Faelle[] = {
      {0, {100, 100, 100, 3}, {0, 3, 86, 0}, 870078620u},
      {42, {3, 9, 20, 2, 1000000}, {0, 7, 4, 0, 19713}, 84669375u},
      {4294967295u, {3, 3, 3}, {2, 0, 1}, 2231304098u},
  };
  for (const Folge& F : Faelle) {
    RandSeed = F.Start;
    for (size_t i = 0; i < F.Grenzen.size(); ++i)
      EXPECT_EQ(Random(F.Grenzen[i]), F.Erwartet[i]) << "Start " << F.Start << " Zug " << i;
    EXPECT_EQ(RandSeed, F.Ende);
  }
}

TEST(Zufall, ErgebnisBleibtImBereich)
{
  RandSeed = 7;
  for (int32_t n : {1, 2, 3, 9, 20}) {
    for (int i = 0; i < 2000; ++i) {
      const int32_t z = Random(n);
      ASSERT_GE(z, 0);
      ASSERT_LT(z, n);
    }
  }
}

// Ein Sprung um n Züge muss genau dort landen, wo n einzelne Züge hinführen,
// auch über den Überlauf von 2^32 hinweg.
TEST(Zufall, SprungGleichtEinzelnenZuegen)
{
  for (uint32_t Start : {0u, 1u, 42u, 2147483648u, 4294967295u}) {
    RandSeed = Start;
    for (int32_t n = 0; n <= 40; ++n) {
      ASSERT_EQ(randomSprung(n)(Start), RandSeed) << "Start " << Start << ", " << n << " Züge";
      Random(2);
    }
  }
  static_assert(randomSprung(0)(12345u) == 12345u);
  static_assert(randomSprung(1)(0u) == 1u && randomSprung(2)(0u) == 134775814u);
}

}  // namespace
