#include "Gitterfarben.h"
#include "JederPartner.h"
#include "model/uWelt.h"

#include "Nachrechnung.h"
#include "Zufallsschritt.h"

#include "platform/QtBild.h"
#include "platform/Zufall.h"
#include "tests/Regelfaelle.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Eine Welt auf einem eigenen Bild, wie das Hauptfenster sie hätte
class WeltTest : public ::testing::Test {
 protected:
  // Must stay declared before W, which is built with a pointer to this bitmap's canvas; members
  // are destroyed in reverse order, so W goes first.
  TBitmap Flaeche{FlaecheBreite, FlaecheHoehe, clBtnFace};
  tWelt W{&Flaeche.Canvas};
  void SetUp() override { Welt = &W; }
  void TearDown() override { Welt = nullptr; }
  tPartner& P(int c, int r) { return W.aendereFeld(c, r); }
  // Sets NeuerTyp along with Typ, so that a Wechsel without a preceding Wahl would not bring back
  // an older strategy.
  void alle(int32_t Typ)
  {
    jederPartner(W, [&](tPartner& Q) { Q.Typ = Q.NeuerTyp = Typ; });
  }
};

TEST_F(WeltTest, CreateLegtDieFelderInLaufreihenfolgeAnUndZiehtNichts)
{
  RandSeed = 5;
  tWelt Neu(&Flaeche.Canvas);
  EXPECT_EQ(RandSeed, 5u);
  for (int c = 0; c < Groesse; ++c)
    for (int r = 0; r < Groesse; ++r) {
      EXPECT_EQ(Neu.Feld(c, r).Spalte, c);
      EXPECT_EQ(Neu.Feld(c, r).Zeile, r);
      EXPECT_EQ(Neu.Feld(c, r).Typ, 0);
    }
  // Rows are adjacent within a column, and row 49 of one column is followed directly by row 0 of
  // the next.
  EXPECT_EQ(&Neu.Feld(0, 1), &Neu.Feld(0, 0) + 1);
  EXPECT_EQ(&Neu.Feld(1, 0), &Neu.Feld(0, 49) + 1);
  // x = 100 is 9 * 11 + 1, inside the squares of column 9, so any square painted there by the
  // constructor would show.
  for (int y = 0; y < FlaecheHoehe; ++y) ASSERT_EQ(Flaeche.Pixel(100, y), clBtnFace);
}

TEST_F(WeltTest, NachbarnLaufenAnDenRaendernUm)
{
  // Indexed by direction, entry 0 being a filler. 1 is left, then the directions go round by way
  // of up (3), right (5) and down (7) to 8, lower left. From the corner, left of column 0 is
  // column 49.
  const std::array<std::pair<int, int>, 9> Ecke = {
      {{0, 0}, {49, 0}, {49, 49}, {0, 49}, {1, 49}, {1, 0}, {1, 1}, {0, 1}, {49, 1}}};
  for (int d = 1; d <= 8; ++d) {
    EXPECT_EQ(P(0, 0).nachbar(d).Spalte, Ecke[d].first) << d;
    EXPECT_EQ(P(0, 0).nachbar(d).Zeile, Ecke[d].second) << d;
  }
  const int ZeileUnten[9] = {0, 49, 48, 48, 48, 49, 0, 0, 0};
  const int SpalteUnten[9] = {0, 19, 19, 20, 21, 21, 21, 20, 19};
  for (int d = 1; d <= 8; ++d) {
    EXPECT_EQ(P(20, 49).nachbar(d).Zeile, ZeileUnten[d]) << d;
    EXPECT_EQ(P(20, 49).nachbar(d).Spalte, SpalteUnten[d]) << d;
  }
  // Comparing addresses shows that nachbar yields the grid's own field, not a copy.
  EXPECT_EQ(&P(49, 10).nachbar(5), &P(0, 10));
}

TEST_F(WeltTest, InitZiehtJeFeldEinmalInLaufreihenfolge)
{
  RandSeed = 1234;
  W.Init();
  // A separate copy of the seed, advanced by ziehe. It ends equal to RandSeed only if Init drew
  // exactly once per field.
  uint32_t Zustand = 1234;
  int Anzahl[4] = {};
  for (int c = 0; c < Groesse; ++c)
    for (int r = 0; r < Groesse; ++r) {
      const int32_t t = ziehe(Zustand, 3) + 1;
      ASSERT_EQ(P(c, r).Typ, t);
      ASSERT_EQ(P(c, r).NeuerTyp, t);
      ASSERT_EQ(P(c, r).Gewinn, 0);
      for (int d = 1; d <= 8; ++d) ASSERT_TRUE(P(c, r).Gedaechtnis[d]);
      ++Anzahl[t];
    }
  EXPECT_EQ(RandSeed, Zustand);
  for (int t = 1; t <= 3; ++t) {
    // 2500 fields over three types average about 833 each; the bounds leave room for chance but
    // catch a lopsided draw.
    EXPECT_GT(Anzahl[t], 700);
    EXPECT_LT(Anzahl[t], 970);
  }
}

TEST_F(WeltTest, QuadrateHabenRahmenFuellungUndAbstand)
{
  RandSeed = 77;
  W.Init();
  EXPECT_EQ(gitterFehler(W, [this](int x, int y) { return Flaeche.Pixel(x, y); }), "");
  for (int x = 0; x < FlaecheBreite; ++x) {
    ASSERT_EQ(Flaeche.Pixel(x, 39), clBtnFace);
    ASSERT_EQ(Flaeche.Pixel(x, 50), clBtnFace);
    // The last square row starts at 40 + 49 * 11 = 579, so its lower border is at 588. Squares are
    // 10 wide with a gap of 1, hence background wherever x % 11 is 10.
    ASSERT_EQ(Flaeche.Pixel(x, 588), x % 11 == 10 ? clBtnFace : clBlack) << x;
  }
  for (int y = 0; y < FlaecheHoehe; ++y) ASSERT_EQ(Flaeche.Pixel(10, y), clBtnFace);
  EXPECT_EQ(Flaeche.Pixel(548, 588), clBlack);
}

TEST_F(WeltTest, WaehleNimmtNurEchtBessereUndBeiGleichstandDieKleinsteRichtung)
{
  for (const Wahlfall& F : Wahlfaelle) {
    tPartner& Mitte = P(10, 10);
    Mitte.Typ = 1;
    Mitte.Gewinn = F.eigener;
    for (int d = 1; d <= 8; ++d) {
      Mitte.nachbar(d).Gewinn = F.Gewinne[d];
      Mitte.nachbar(d).Typ = 10 + d;  // nur zum Erkennen, wessen Typ genommen wurde
    }
    Mitte.waehle();
    // An expected 0 means no neighbour was better and the own type 1 stays; an expected 3 means
    // type 13.
    EXPECT_EQ(Mitte.NeuerTyp, F.erwartet == 0 ? 1 : 10 + F.erwartet) << F.Name;
    EXPECT_EQ(Mitte.Typ, 1);
  }
}

// Anteilig zieht jeder Partner einen Nachbarn aus seiner Richtungsliste und
// nur dann ein zweites Mal, wenn der echt mehr gewann: um seinen Vorsprung von
// der Spanne (Nachbarn × höchste Auszahlung). Die Züge werden hier unabhängig
// nachgerechnet, Zug für Zug.
TEST_F(WeltTest, AnteiligZiehtEinenNachbarnUndNurBeiVorsprungEinZweitesMal)
{
  struct Aufbaufall {
    tNachbarschaft N;
    const char* Auszahlung;
    uint32_t Spanne;
  } const Aufbauten[] = {{tNachbarschaft::Moore, "2-10,0-0,0-19,0-1", 8 * 19},
                         {tNachbarschaft::Neumann, "2-10,0-0,0-19,0-1", 4 * 19},
                         {tNachbarschaft::Moore, "3-3,0-0,50-50,1-1", 8 * 50}};
  // Dazu ein Vorsprung, der die Spanne erreicht: dann wechselt er bei jedem zweiten Zug.
  std::vector<Wahlfall> Faelle(std::begin(Wahlfaelle), std::end(Wahlfaelle));
  Faelle.push_back({"Vorsprung wie die Spanne", 0, {0, 400, 400, 400, 400, 400, 400, 400, 400}, 1});
  int32_t Wechsel = 0, Geblieben = 0;
  for (const Aufbaufall& A : Aufbauten)
    for (const Wahlfall& F : Faelle)
      for (const uint32_t Start : {1u, 77u, 123456u, 4000000000u}) {
        SCOPED_TRACE(std::string(F.Name) + ", " + A.Auszahlung + ", Start " + std::to_string(Start));
        W.Versuch.Nachbarschaft = A.N;
        W.Versuch.Wahl = tWahlregel::Anteilig;
        liesAuszahlung(A.Auszahlung, W.Versuch);
        ASSERT_EQ(Anteilsspanne(W.Versuch), static_cast<int32_t>(A.Spanne));
        tPartner& Mitte = P(10, 10);
        Mitte.Typ = 1;
        Mitte.Gewinn = F.eigener;
        for (int d = 1; d <= 8; ++d) {
          Mitte.nachbar(d).Gewinn = F.Gewinne[static_cast<size_t>(d)];
          Mitte.nachbar(d).Typ = 10 + d;
        }
        uint32_t Z = Start;
        const std::span<const int32_t> R = Richtungen(A.N);
        const int32_t d = R[static_cast<size_t>(ziehe(Z, static_cast<uint32_t>(R.size())))];
        const int32_t Vorsprung = F.Gewinne[static_cast<size_t>(d)] - F.eigener;
        const bool nimmt = Vorsprung > 0 && ziehe(Z, A.Spanne) < Vorsprung;
        RandSeed = Start;
        Mitte.waehle();
        EXPECT_EQ(RandSeed, Z) << "Richtung " << d << ", Vorsprung " << Vorsprung;
        EXPECT_EQ(Mitte.NeuerTyp, nimmt ? 10 + d : 1);
        EXPECT_EQ(Mitte.Typ, 1);
        (nimmt ? Wechsel : Geblieben) += 1;
      }
  // Beides kommt vor: die Fälle prüfen nicht nur das Bleiben.
  EXPECT_GT(Wechsel, 0);
  EXPECT_GT(Geblieben, 0);
}

// Der Irrtum zieht erst nach den Wahlen aller: irrt folgt waehle, und mit
// Irrtum 0 zieht es nicht.
TEST_F(WeltTest, IrrtNachDerWahlZiehtNurMitIrrtum)
{
  tPartner& Mitte = P(3, 4);
  Mitte.NeuerTyp = boese;
  RandSeed = 9;
  Mitte.irrt();
  EXPECT_EQ(RandSeed, 9u);
  EXPECT_EQ(Mitte.NeuerTyp, boese);
  W.Versuch.Irrtum = Promille;
  Mitte.irrt();
  uint32_t Z = 9;
  ziehe(Z, Promille);
  const int32_t Neu = ziehe(Z, 3) + 1;
  EXPECT_EQ(RandSeed, Z);
  EXPECT_EQ(Mitte.NeuerTyp, Neu);
}

// Ein Schritt des asynchronen Takts: der Partner spielt, dann jeder seiner
// Nachbarn mit allen seinen, dann wählt er nach den eben gerechneten Gewinnen
// und wechselt sofort. Mit festen Auszahlungen zieht nur der Irrtum.
TEST_F(WeltTest, PartnerschrittSpieltWaehltUndWechseltSofort)
{
  for (const tNachbarschaft N : {tNachbarschaft::Moore, tNachbarschaft::Neumann})
    for (const int32_t Irrtum : {0, Promille}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(N)) + ", Irrtum " + std::to_string(Irrtum));
      W.Versuch.Nachbarschaft = N;
      W.Versuch.Takt = tTakt::Asynchron;
      W.Versuch.Irrtum = Irrtum;
      liesAuszahlung("3-3,0-0,5-5,1-1", W.Versuch);
      jederPartner(W, [](tPartner& Q) {
        Q.Typ = Q.NeuerTyp = naiv;
        Q.Gewinn = 777;  // wer nicht spielt, behält ihn
        for (bool& g : Q.Gedaechtnis) g = true;
      });
      P(11, 10).Typ = boese;  // rechts von (10, 10)
      const int32_t k = static_cast<int32_t>(Richtungen(N).size());
      RandSeed = 31;
      W.Partnerschritt(10 * Groesse + 10);
      uint32_t Z = 31;
      int32_t Erwartet = boese;  // der Nachbar rechts verdiente mit k-mal 5 am meisten
      if (Irrtum > 0) {
        ziehe(Z, Promille);
        Erwartet = ziehe(Z, 3) + 1;
      }
      EXPECT_EQ(RandSeed, Z);
      const tPartner& Mitte = W.Feld(10, 10);
      EXPECT_EQ(Mitte.Typ, Erwartet);
      EXPECT_EQ(Mitte.NeuerTyp, Erwartet);
      EXPECT_EQ(Mitte.Gewinn, (k - 1) * 3);
      EXPECT_EQ(W.Feld(11, 10).Gewinn, k * 5);
      EXPECT_EQ(W.Feld(11, 10).Typ, boese);
      EXPECT_EQ(W.Feld(10, 9).Gewinn, k * 3 - (N == tNachbarschaft::Moore ? 3 : 0));
      // Ein Nachbar des Nachbarn spielt nicht, und keiner außer der Mitte wechselt.
      EXPECT_EQ(W.Feld(12, 10).Gewinn, 777);
      EXPECT_EQ(W.Feld(12, 10).Typ, naiv);
    }
}

// Eine asynchrone Generation zieht je Partner einen Index und sonst nur, was
// ihre Schritte ziehen; mit festen Auszahlungen, der besten Wahl und ohne
// Irrtum also genau so viele Züge, wie es Partner gibt.
TEST_F(WeltTest, AsynchroneGenerationZiehtJePartnerEinenIndex)
{
  for (const auto& [Spalten, Zeilen] : {std::pair{50, 50}, std::pair{7, 5}}) {
    W.Versuch = tVersuch{};
    W.Versuch.Spalten = Spalten;
    W.Versuch.Zeilen = Zeilen;
    W.Versuch.Startbild = tStartbild(Spalten, Zeilen);
    W.Versuch.Takt = tTakt::Asynchron;
    liesAuszahlung("3-3,0-0,5-5,1-1", W.Versuch);
    RandSeed = 8;
    W.Init();
    const uint32_t Vorher = RandSeed;
    W.Generation();
    EXPECT_EQ(RandSeed, randomSprungWeit(static_cast<uint64_t>(Spalten * Zeilen))(Vorher));
    // Die Zählung liest die Partner, wie sie stehen.
    const tZaehlung Z = W.Zaehlung();
    EXPECT_EQ(Z.Anzahl[naiv] + Z.Anzahl[boese] + Z.Anzahl[gewitzt], Spalten * Zeilen);
  }
}

TEST_F(WeltTest, EinheitlicheWeltBleibtEinheitlich)
{
  for (int32_t t : {naiv, boese, gewitzt}) {
    RandSeed = 11;
    W.Init();
    alle(t);
    for (int g = 0; g < 5; ++g) W.Schritt();
    // A failing ASSERT leaves only the lambda, so the remaining partners are still visited.
    jederPartner(W, [&](tPartner& Q) { ASSERT_EQ(Q.Typ, t); });
  }
}

TEST_F(WeltTest, WahlLiestDieStrategienDerVorgeneration)
{
  RandSeed = 2024;
  W.Init();
  W.Handel();
  std::vector<int32_t> vorher;
  jederPartner(W, [&](tPartner& Q) { vorher.push_back(Q.Typ); });
  W.Wahl();
  size_t i = 0;
  int geaendert = 0;
  jederPartner(W, [&](tPartner& Q) {
    ASSERT_EQ(Q.Typ, vorher[i++]);
    geaendert += Q.NeuerTyp != Q.Typ;
  });
  // Without at least one change, the check that Wahl leaves Typ alone would prove nothing.
  EXPECT_GT(geaendert, 0);
  W.Wechsel();
  jederPartner(W, [&](tPartner& Q) { ASSERT_EQ(Q.Typ, Q.NeuerTyp); });
}

TEST_F(WeltTest, GenerationenGleichenEinerSchlichtenNachrechnung)
{
  for (uint32_t Start : {0u, 42u, 31337u, 4294967295u}) {
    auto R = std::make_unique<Nachrechnung>(Start);
    RandSeed = Start;
    W.Init();
    for (int g = 1; g <= 40; ++g) {
      R->generation();
      W.Schritt();
      // Compared before the fields: one draw too many or too few shifts everything after it, and
      // this names the generation where it began.
      ASSERT_EQ(RandSeed, R->Zustand) << "Start " << Start << " Generation " << g;
      for (int c = 0; c < 50; ++c)
        for (int r = 0; r < 50; ++r) {
          ASSERT_EQ(P(c, r).Typ, R->Typ[c][r]) << c << "," << r << " Generation " << g;
          ASSERT_EQ(P(c, r).Gewinn, R->Gewinn[c][r]) << c << "," << r << " Generation " << g;
          for (int d = 1; d <= 8; ++d) ASSERT_EQ(P(c, r).Gedaechtnis[d], R->Ged[c][r][d]);
        }
    }
  }
}

TEST_F(WeltTest, SchrittZeichnetDieNeuenFarben)
{
  RandSeed = 9;
  W.Init();
  for (int g = 0; g < 3; ++g) W.Schritt();
  // Init has already painted the old colours, so a changed square that Schritt failed to repaint
  // would show up here.
  EXPECT_EQ(gitterFehler(W, [this](int x, int y) { return Flaeche.Pixel(x, y); }), "");
}

}  // namespace

// Andere Größen und vier Nachbarn: die Welt rechnet, was die schlichte
// Rechnung ergibt, Zug für Zug, auch an den Rändern einer schmalen Welt.
TEST(WeltFormen, GenerationenGleichenDerNachrechnungInJederGroesseUndNachbarschaft)
{
  const struct {
    int S, Z;
    tNachbarschaft N;
    int32_t Irrtum;
  } Faelle[] = {
      {3, 3, tNachbarschaft::Moore, 0},     {3, 3, tNachbarschaft::Neumann, 0}, {7, 5, tNachbarschaft::Moore, 30},
      {7, 5, tNachbarschaft::Neumann, 30},  {51, 50, tNachbarschaft::Moore, 0}, {50, 50, tNachbarschaft::Neumann, 0},
      {97, 61, tNachbarschaft::Neumann, 5}, {256, 3, tNachbarschaft::Moore, 0}, {4, 9, tNachbarschaft::Moore, 0},
  };
  for (const auto& F : Faelle) {
    tVersuch V;
    liesGroesse(std::to_string(F.S) + "x" + std::to_string(F.Z), V);
    V.Nachbarschaft = F.N;
    V.Irrtum = F.Irrtum;
    TCanvas OhneBild;
    tWelt W(&OhneBild);
    W.Versuch = V;
    RandSeed = 77;
    W.Init();
    ASSERT_EQ(W.Spalten(), F.S);
    ASSERT_EQ(W.Zeilen(), F.Z);
    Nachrechnung R(77, V);
    const std::string Fall =
        std::to_string(F.S) + "x" + std::to_string(F.Z) + (F.N == tNachbarschaft::Neumann ? " neumann" : " moore");
    for (int g = 1; g <= 12; ++g) {
      R.generation();
      W.Schritt();
      ASSERT_EQ(RandSeed, R.Zustand) << Fall << " Generation " << g;
      for (int c = 0; c < F.S; ++c)
        for (int r = 0; r < F.Z; ++r) {
          const tPartner& P = W.Feld(c, r);
          ASSERT_EQ(P.Typ, R.Typ[c][r]) << Fall << " " << c << "," << r << " Generation " << g;
          ASSERT_EQ(P.Gewinn, R.Gewinn[c][r]) << Fall << " " << c << "," << r << " Generation " << g;
          for (int d = 1; d <= 8; ++d) ASSERT_EQ(P.Gedaechtnis[d], R.Ged[c][r][d]) << Fall << " Richtung " << d;
        }
      const tZaehlung Z = W.Zaehlung();
      const std::array<int64_t, 4> Soll = R.stand();
      for (int t = 1; t <= 3; ++t) ASSERT_EQ(Z.Anzahl[t], Soll[static_cast<size_t>(t - 1)]) << Fall;
      ASSERT_EQ(Z.Gesamtgewinn, Soll[3]) << Fall;
    }
  }
}

TEST(WeltFormen, NachbarnLaufenModuloSpaltenUndZeilenUm)
{
  tVersuch V;
  liesGroesse("7x5", V);
  TCanvas OhneBild;
  tWelt W(&OhneBild, V);
  const tPartner& Ecke = W.Feld(0, 0);
  const std::array<std::pair<int, int>, 9> Soll = {
      {{0, 0}, {6, 0}, {6, 4}, {0, 4}, {1, 4}, {1, 0}, {1, 1}, {0, 1}, {6, 1}}};
  for (int d = 1; d <= 8; ++d) {
    EXPECT_EQ(Ecke.nachbar(d).Spalte, Soll[d].first) << d;
    EXPECT_EQ(Ecke.nachbar(d).Zeile, Soll[d].second) << d;
  }
  EXPECT_EQ(&W.Feld(1, 0), &W.Feld(0, 4) + 1);
  EXPECT_EQ(W.Partnerzahl(), 35);
}

// Mit vier Nachbarn handelt jeder nur mit links, oben, rechts und unten; die
// übrigen Richtungen seines Gedächtnisses bleiben, wie sie waren, und die Wahl
// sieht nur diese vier.
TEST(WeltFormen, VierNachbarnHandelnUndWaehlenNurInDenRichtungenEinsDreiFuenfSieben)
{
  tVersuch V;
  V.Nachbarschaft = tNachbarschaft::Neumann;
  V.Auszahlung = {{{3, 3}, {0, 0}, {5, 5}, {1, 1}}};  // ohne Zug: jede Summe ist bekannt
  V.Anteile = {1, 0, 0};
  TCanvas OhneBild;
  tWelt W(&OhneBild, V);
  Welt = &W;
  W.Init();
  W.aendereFeld(10, 10).Typ = boese;
  W.aendereFeld(11, 11).Typ = boese;  // diagonal: kein Nachbar des ersten
  W.Handel();
  EXPECT_EQ(W.Feld(10, 10).Gewinn, 4 * 5);      // vier Naive ringsum
  EXPECT_EQ(W.Feld(9, 10).Gewinn, 3 * 3 + 0);   // einer der vier ist böse
  EXPECT_EQ(W.Feld(10, 11).Gewinn, 2 * 3 + 0);  // zwei Böse unter den vieren
  EXPECT_EQ(W.Feld(12, 12).Gewinn, 4 * 3);      // die Diagonale zählt nicht
  EXPECT_FALSE(W.Feld(9, 10).Gedaechtnis[5]);
  EXPECT_TRUE(W.Feld(11, 10).Gedaechtnis[2]);  // unbenutzt, wie nach dem Zurücksetzen
  W.Wahl();
  EXPECT_EQ(W.Feld(9, 10).NeuerTyp, boese);
  EXPECT_EQ(W.Feld(9, 9).NeuerTyp, naiv);  // beide Böse nur schräg: nicht in Sicht
  Welt = nullptr;
}
