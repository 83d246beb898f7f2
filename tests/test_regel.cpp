#include "JederPartner.h"
#include "model/uWelt.h"

#include "platform/TCanvas.h"
#include "platform/Zufall.h"
#include "tests/Regelfaelle.h"

#include <gtest/gtest.h>

namespace {

// Die Regel, wie man sie liest: spiele und waehle Partner für Partner in
// Laufreihenfolge, Fall für Fall gegen die Tabellen. Das Rechengitter hält
// test_gitterregel.cpp an diese Regel, mit denselben Fällen.
class Regel : public ::testing::Test {
 protected:
  TCanvas OhneBild;  // gezeichnet wird hier nicht
  tWelt W{&OhneBild};
  tPartner& P(int c, int r) { return W.aendereFeld(c, r); }
  void handle()
  {
    jederPartner(W, [&](tPartner& Q) { Q.spiele(); });
  }
  void waehle()
  {
    jederPartner(W, [&](tPartner& Q) { Q.waehle(); });
    // Der Irrtum zieht erst nach den Wahlen aller.
    jederPartner(W, [&](tPartner& Q) { Q.irrt(); });
  }
};

// Ein Fall zwischen (5,5) und (6,5) unter lauter boesen. Vor (5,5) spielen im
// Lauf 255 boese Partner mit je acht Zügen; die übrigen sieben Geschäfte von
// (5,5) sind mit boesen Nachbarn, die nie kooperieren.
TEST_F(Regel, GeschaeftZahltAusMerktUndZiehtWieDieTabelle)
{
  for (const Handelsfall& F : Handelsfaelle)
    for (uint32_t Start : {1u, 99u, 4000000000u}) {
      alleBoese(W);
      tPartner& Ich = P(5, 5);
      tPartner& Er = P(6, 5);
      Ich.Typ = F.meinTyp;
      Er.Typ = F.seinTyp;
      Ich.Gedaechtnis[5] = !F.merkt;  // muss überschrieben werden
      Er.Gedaechtnis[1] = F.seinGedaechtnis;

      uint32_t Zustand = randomSprung(255 * 8)(Start);
      const auto zug = [&](int32_t n) {
        Zustand = Zustand * RandFaktor + 1u;
        return static_cast<int32_t>((uint64_t{Zustand} * static_cast<uint32_t>(n)) >> 32);
      };
      // Auch pawlow: zuletzt taten er und jeder boese Nachbar dasselbe (nein).
      const bool kooperiertOhneErinnerung = F.meinTyp == naiv || F.meinTyp == pawlow;
      int32_t Erwartet = 0;
      for (int d = 1; d <= 8; ++d) {
        if (d == 5)
          Erwartet += F.Spanne > 0 ? F.Sockel + zug(F.Spanne) : 0;
        else if (!kooperiertOhneErinnerung)
          Erwartet += zug(2);
      }

      RandSeed = Start;
      handle();
      EXPECT_EQ(Ich.Gewinn, Erwartet) << F.Name << ", Start " << Start;
      EXPECT_EQ(Ich.Gedaechtnis[5], F.merkt) << F.Name;
      // Er spielt nach mir und sieht, wie ich mich danach verhalte: was ich eben
      // tat, als pawlow, ob wir dasselbe taten.
      EXPECT_EQ(Er.Gedaechtnis[1], F.meinTyp == pawlow ? F.kooperiere == F.merkt : F.kooperiere) << F.Name;
      EXPECT_EQ(Er.Typ, F.seinTyp) << F.Name << ": der Handel ändert keinen Typ";
    }
}

TEST_F(Regel, GewitztesPaarFolgtDemErstenImLauf)
{
  for (const Paarfall& F : Paarfaelle) {
    alleBoese(W);
    P(5, 5).Typ = P(6, 5).Typ = gewitzt;
    P(5, 5).Gedaechtnis[5] = F.linksWeiss;
    P(6, 5).Gedaechtnis[1] = F.rechtsWeiss;
    RandSeed = 3;
    for (int g = 0; g < 3; ++g) {
      handle();
      EXPECT_EQ(P(5, 5).Gedaechtnis[5], F.erwartet) << F.linksWeiss << F.rechtsWeiss << " Generation " << g;
      EXPECT_EQ(P(6, 5).Gedaechtnis[1], F.erwartet) << F.linksWeiss << F.rechtsWeiss << " Generation " << g;
    }
  }
}

// Der Typ hat nur zwei Bits, also wird die gewählte Richtung (0 bis 8) Bit für
// Bit erkannt: im Durchgang b hat der Nachbar in Richtung d den Typ 1 + Bit b von d.
TEST_F(Regel, WahlNimmtNurEchtBessereUndBeiGleichstandDieKleinsteRichtung)
{
  for (const Wahlfall& F : Wahlfaelle) {
    int32_t Richtung = 0;
    for (int b = 0; b < 4; ++b) {
      alleBoese(W);
      tPartner& Mitte = P(10, 10);
      Mitte.Typ = naiv;
      Mitte.Gewinn = F.eigener;
      for (int d = 1; d <= 8; ++d) {
        Mitte.nachbar(d).Gewinn = F.Gewinne[d];
        Mitte.nachbar(d).Typ = 1 + ((d >> b) & 1);
      }
      waehle();
      ASSERT_EQ(Mitte.Typ, naiv) << F.Name << ": die Wahl ändert den Typ nicht";
      Richtung |= (Mitte.NeuerTyp - 1) << b;
    }
    EXPECT_EQ(Richtung, F.erwartet) << F.Name;
  }
}

}  // namespace
