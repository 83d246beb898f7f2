#include "model/uAutomat.h"

#include "Zufallsschritt.h"

#include "model/Versuch.h"
#include "model/uWelt.h"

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
  // pawlow kooperiert, wo sein letzter Zug und der des Nachbarn gleich waren
  P.Typ = pawlow;
  P.Zug[3] = true;
  P.Zug[4] = true;
  P.Gedaechtnis[4] = true;
  const bool Soll[5] = {false, true, false, false, true};  // [d]: Zug/Ged. nein/nein, nein/ja, ja/nein, ja/ja
  for (int32_t d = 1; d <= 4; ++d) EXPECT_EQ(P.Verhalten(d), Soll[d]) << d;
}

// Die neun Bits der Züge verhalten sich wie ein Feld von bool und lassen die übrigen.
TEST(Partner, ZuegeSindNeunBitsWieBools)
{
  tZuege Z;
  for (int32_t d = 0; d <= 8; ++d) EXPECT_FALSE(Z[d]);
  Z[3] = true;
  Z[8] = true;
  Z[0] = true;
  EXPECT_EQ(Z.Bits, (1u << 0) | (1u << 3) | (1u << 8));
  Z[3] = false;
  EXPECT_FALSE(Z[3]);
  EXPECT_TRUE(Z[8]);
  EXPECT_TRUE(Z[0]);
}

// Pawlow in der Mitte unter lauter boesen, Geschäft um Geschäft: er kooperiert,
// wird ausgenutzt und wechselt; nach beiderseitigem Nein kooperiert er wieder,
// im Wechsel. Mit einem gewitzten Nachbarn kooperieren beide fort. Jeder Zug
// ist bekannt, ohne eine Zufallszahl anzusehen.
TEST(Partner, PawlowGegenBoeseUndGewitztZiehtWieErwartet)
{
  TCanvas OhneBild;
  tWelt W(&OhneBild);
  W.Versuch.Startbild = *Szenario("pawlow-unter-boesen");
  RandSeed = 7;
  W.Init();
  tPartner& P = W.aendereFeld(Groesse / 2, Groesse / 2);
  ASSERT_EQ(P.Typ, pawlow);
  tPartner& G = P.nachbar(5);
  G.Typ = G.NeuerTyp = gewitzt;
  // Ein Geschäft mit dem Nachbarn rechts, der gewitzt ist, dann mit dem links (boese)
  const struct {
    bool meineRechts, seineRechts, meineLinks;
  } Runden[] = {
      // Nach Init: alles ja; pawlow kooperiert mit beiden, gewitzt auch.
      {true, true, true},
      // Gewitzt sah ihn kooperieren; links wurde er ausgenutzt und wechselt dort.
      {true, true, false},
      // Links beide nein: gleich, also kooperiert er wieder, und so fort im Wechsel.
      {true, true, true},
  };
  for (const auto& R : Runden) {
    const tPartner& L = P.nachbar(1);
    P.Geschaeft(L, 1);
    EXPECT_EQ(P.Zug[1], R.meineLinks);
    EXPECT_FALSE(P.Gedaechtnis[1]);
    G.Geschaeft(P, 1);
    P.Geschaeft(G, 5);
    EXPECT_EQ(P.Zug[5], R.meineRechts);
    EXPECT_EQ(P.Gedaechtnis[5], R.seineRechts);
  }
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
      Ich.Zug[5] = Er.Zug[1] = false;
      Ich.Zug[4] = true;  // eine andere Richtung bleibt
      uint32_t Zustand = Start;
      int32_t Erwartet = 0;
      if (F.Spanne > 0) {
        Erwartet = F.Sockel + ziehe(Zustand, static_cast<uint32_t>(F.Spanne));
      }
      RandSeed = Start;
      EXPECT_EQ(Ich.Geschaeft(Er, 5), Erwartet) << F.Name;
      EXPECT_EQ(RandSeed, Zustand) << F.Name << ": Zahl der Züge";
      EXPECT_EQ(Ich.Gedaechtnis[5], F.merkt) << F.Name;
      EXPECT_EQ(Ich.Zug[5], F.kooperiere) << F.Name << ": jeder merkt sich seinen Zug";
      EXPECT_TRUE(Ich.Zug[4]) << F.Name;
      EXPECT_EQ(Er.Gedaechtnis[1], F.seinGedaechtnis) << F.Name << ": der Nachbar bleibt unberührt";
      EXPECT_FALSE(Er.Zug[1]) << F.Name;
      EXPECT_EQ(Er.Typ, F.seinTyp);
    }
  }
}

}  // namespace
