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

// Die Lage eines Zustands auf dem Zyklus: so viele Schritte ab 0 führen zu ihm.
TEST(Zufall, LageAufDemZyklus)
{
  for (uint32_t k : {0u, 1u, 2u, 65535u, 65536u, 65537u, 123456789u, 2147483648u, 4294967295u}) {
    uint32_t z = 0;
    // Der Zustand nach k Schritten, aus Sprüngen um Zweierpotenzen
    for (int b = 0; b < 32; ++b)
      if ((k >> b) & 1u) {
        RandomSprung S{RandFaktor, 1u};
        for (int q = 0; q < b; ++q) S = {S.Faktor * S.Faktor, S.Summand * S.Faktor + S.Summand};
        z = S(z);
      }
    EXPECT_EQ(kongruenzLage(z), k) << "nach " << k << " Schritten";
  }
  // Startwert 2481 beginnt 1339 Züge hinter 1010
  EXPECT_EQ(kongruenzLage(2481) - kongruenzLage(1010), 1339u);
  uint32_t z = 4711;
  for (int i = 0; i < 1000; ++i) z = z * RandFaktor + 1u;
  EXPECT_EQ(kongruenzLage(z) - kongruenzLage(4711), 1000u);
}

// Die veröffentlichte Folge von PCG32 zu pcg32_srandom(42, 54)
TEST(Zufall, PcgGibtDieBekannteFolge)
{
  tPcg32 G = pcgSaat(42, 54);
  for (uint32_t Erwartet : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
    EXPECT_EQ(pcgZiehe(G), Erwartet);
}

// Random zieht aus dem Erzeuger des Threads; die Kongruenz bleibt dabei unberührt.
TEST(Zufall, RandomZiehtAusDemGewaehltenErzeuger)
{
  RandSeed = 5;
  Zufallsstart(Zufallsart::Pcg, 42);
  EXPECT_EQ(RandSeed, 5u);
  tPcg32 G = pcgSaat(42, 42);
  for (int32_t n : {1, 3, 1000, 65535}) EXPECT_EQ(Random(n), static_cast<int32_t>((uint64_t{pcgZiehe(G)} * n) >> 32));
  EXPECT_EQ(RandPcg.Zustand, G.Zustand);
  Zufallsstart(Zufallsart::Kongruenz, 42);
  EXPECT_EQ(RandSeed, 42u);
  constexpr uint32_t Neu = 42u * RandFaktor + 1u;
  EXPECT_EQ(Random(100), static_cast<int32_t>((uint64_t{Neu} * 100u) >> 32));
  EXPECT_EQ(RandSeed, Neu);
}

// Ein Bereich nimmt dem Thread seine Quelle nur auf Zeit: ineinander
// geschachtelt stellt jeder beim Verlassen Erzeuger und beide Zustände wieder
// her, auch nach Zügen darin; jetzt() ist, wo ein späterer weitermacht.
TEST(Zufall, BereichStelltDieQuelleDesThreadsWiederHer)
{
  const Zufallsbereich Aussen({Zufallsart::Kongruenz, 7, pcgSaat(1, 2)});
  Random(10);
  const Zufallszustand Vorher = Zufallsbereich::jetzt();
  Zufallszustand Welt;
  {
    const Zufallsbereich Pcg(Zufallsart::Pcg, 42);
    EXPECT_EQ(RandArt, Zufallsart::Pcg);
    EXPECT_EQ(RandPcg.Zustand, pcgSaat(42, 42).Zustand);
    Random(1000);
    {
      const Zufallsbereich Innen({Zufallsart::Kongruenz, 3, {}});
      Random(5);
      EXPECT_EQ(RandSeed, 3u * RandFaktor + 1u);
    }
    EXPECT_EQ(RandArt, Zufallsart::Pcg);
    Welt = Zufallsbereich::jetzt();
  }
  EXPECT_EQ(RandArt, Vorher.Art);
  EXPECT_EQ(RandSeed, Vorher.Kongruenz);
  EXPECT_EQ(RandPcg.Zustand, Vorher.Pcg.Zustand);
  EXPECT_EQ(RandPcg.Inkrement, Vorher.Pcg.Inkrement);
  // Fortgesetzt zieht die Quelle die Zahl, die ohne Unterbrechung als nächste käme.
  tPcg32 G = pcgSaat(42, 42);
  pcgZiehe(G);
  const int32_t Erwartet = static_cast<int32_t>((uint64_t{pcgZiehe(G)} * 1000u) >> 32);
  const Zufallsbereich Weiter(Welt);
  EXPECT_EQ(Random(1000), Erwartet);
}

TEST(Zufall, PcgSprungGleichtEinzelnenZuegen)
{
  for (uint32_t Seed : {0u, 1u, 4294967295u}) {
    tPcg32 G = pcgSaat(Seed, Seed);
    const tPcg32 Anfang = G;
    for (int32_t n = 0; n <= 300; ++n) {
      ASSERT_EQ(pcgSprung(n)(Anfang.Zustand, Anfang.Inkrement), G.Zustand) << "Seed " << Seed << ", " << n << " Züge";
      pcgZiehe(G);
    }
  }
}

// Die Sprünge durch Quadrieren landen, wo die Schritt für Schritt landen und
// wo die Züge selbst hinführen, auch weit über jeden Block hinaus.
TEST(Zufall, WeiterSprungGleichtEinzelnenSchritten)
{
  for (const int32_t n : {0, 1, 2, 3, 7, 8, 127, 128, 129, 1000, 65535, 65536, 100003}) {
    const RandomSprung K = randomSprung(n), KW = randomSprungWeit(static_cast<uint64_t>(n));
    EXPECT_EQ(KW.Faktor, K.Faktor) << n;
    EXPECT_EQ(KW.Summand, K.Summand) << n;
    const PcgSprung P = pcgSprung(n), PW = pcgSprungWeit(static_cast<uint64_t>(n));
    EXPECT_EQ(PW.Faktor, P.Faktor) << n;
    EXPECT_EQ(PW.Teil, P.Teil) << n;
  }
  // Über 2^32 Züge hinaus: die Kongruenz kehrt nach ihrer Periode zurück, PCG32 nicht.
  EXPECT_EQ(randomSprungWeit(uint64_t{1} << 32u)(12345u), 12345u);
  EXPECT_EQ(randomSprungWeit((uint64_t{1} << 32u) + 5u)(12345u), randomSprung(5)(12345u));
  constexpr uint32_t Start = 4294967295u;
  RandSeed = Start;
  tPcg32 G = pcgSaat(7, 7);
  const tPcg32 Anfang = G;
  for (int32_t n = 1; n <= 5000; ++n) {
    Random(2);
    pcgZiehe(G);
    if (n % 997 != 0 && n != 5000) continue;
    ASSERT_EQ(randomSprungWeit(static_cast<uint64_t>(n))(Start), RandSeed) << n;
    ASSERT_EQ(pcgSprungWeit(static_cast<uint64_t>(n))(Anfang.Zustand, Anfang.Inkrement), G.Zustand) << n;
  }
}

}  // namespace
