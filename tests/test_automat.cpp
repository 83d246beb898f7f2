#include "model/uAutomat.h"

#include "Zufallsschritt.h"

#include "platform/Zufall.h"
#include "tests/Regelfaelle.h"

#include <gtest/gtest.h>

namespace {

TEST(Partner, CreateSetztNurDenOrt)
{
  tPartner P(nullptr, 3, 7);
  EXPECT_EQ(P.PixelX, 33);
  EXPECT_EQ(P.PixelY, 117);
  EXPECT_EQ(P.Spalte, 3);
  EXPECT_EQ(P.Zeile, 7);
  EXPECT_EQ(P.Breite, 10);
  EXPECT_EQ(P.Hoehe, 10);
  EXPECT_EQ(P.Name, "Px3y7");
  EXPECT_EQ(P.Typ, 0);
  EXPECT_EQ(P.NeuerTyp, 0);
  EXPECT_EQ(P.Gewinn, 0);
  for (int d = 1; d <= 8; ++d) EXPECT_FALSE(P.Gedaechtnis[d]);
}

TEST(Partner, GegenrichtungUndVersatz)
{
  const int32_t Gegen[9] = {0, 5, 6, 7, 8, 1, 2, 3, 4};
  for (int32_t d = 1; d <= 8; ++d) {
    EXPECT_EQ(richtungGegenueber(d), Gegen[d]);
    EXPECT_EQ(RichtungSpalte[d], -RichtungSpalte[Gegen[d]]);
    EXPECT_EQ(RichtungZeile[d], -RichtungZeile[Gegen[d]]);
  }
}

TEST(Partner, VerhaltenJeStrategie)
{
  tPartner P(nullptr, 0, 0);
  P.Gedaechtnis[2] = true;
  P.Typ = naiv;
  EXPECT_TRUE(P.Verhalten(1));
  EXPECT_TRUE(P.Verhalten(2));
  P.Typ = boese;
  EXPECT_FALSE(P.Verhalten(1));
  EXPECT_FALSE(P.Verhalten(2));
  P.Typ = gewitzt;
  EXPECT_FALSE(P.Verhalten(1));
  EXPECT_TRUE(P.Verhalten(2));
}

// Jede Zeile der Auszahlungstabelle; der Erwartungswert wird mit einer Kopie
// des Zustands von Hand gezogen.
TEST(Partner, GeschaeftZahltAusUndZiehtSovielWieDieTabelle)
{
  for (const Handelsfall& F : Handelsfaelle) {
    for (uint32_t Start : {1u, 99u, 123456789u, 4000000000u}) {
      tPartner Ich(nullptr, 5, 5), Er(nullptr, 6, 5);
      Ich.Typ = F.meinTyp;
      Er.Typ = F.seinTyp;
      Ich.Gedaechtnis[5] = !F.merkt;  // muss überschrieben werden
      Er.Gedaechtnis[1] = F.seinGedaechtnis;
      uint32_t Zustand = Start;
      int32_t Erwartet = 0;
      if (F.Spanne > 0) {
        Erwartet = F.Sockel + ziehe(Zustand, static_cast<uint32_t>(F.Spanne));
      }
      RandSeed = Start;
      EXPECT_EQ(Ich.Geschaeft(Er, 5), Erwartet) << F.Name;
      EXPECT_EQ(RandSeed, Zustand) << F.Name << ": Zahl der Züge";
      EXPECT_EQ(Ich.Gedaechtnis[5], F.merkt) << F.Name;
      EXPECT_EQ(Er.Gedaechtnis[1], F.seinGedaechtnis) << F.Name << ": der Nachbar bleibt unberührt";
      EXPECT_EQ(Er.Typ, F.seinTyp);
    }
  }
}

}  // namespace
