#include "JederPartner.h"
#include "ui/uDiagramm.h"

#include "ui/uDiagrammFenster.h"

#include "model/uWelt.h"
#include "platform/Zufall.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Ein Diagramm ohne Fenster über einer Welt, deren Zählung der Test festlegt
class DiagrammTest : public ::testing::Test {
 protected:
  TCanvas OhneBild;
  tWelt W{&OhneBild};
  TDiagramm D;

  void SetUp() override
  {
    Welt = &W;
    Diagramm = &D;
    D.Init();
  }
  void TearDown() override
  {
    Welt = nullptr;
    Diagramm = nullptr;
  }

  // Die ersten a Partner naiv, die nächsten b boese, der Rest gewitzt; Gesamtgewinn G
  void zaehlung(int a, int b, int G)
  {
    int i = 0;
    jederPartner(W, [&](tPartner& P) {
      P.Typ = i < a ? naiv : i < a + b ? boese : gewitzt;
      P.Gewinn = 0;
      ++i;
    });
    W.aendereFeld(0, 0).Gewinn = G;
  }

  void leere() { D.Anzeige.neu(D.Anzeige.Breite(), D.Anzeige.Hoehe()); }

  // Die Spalten, in denen seit dem Leeren etwas in der Farbe gezeichnet wurde
  std::vector<int> spalten(TColor Farbe) const
  {
    std::vector<int> S;
    for (int x = 0; x < D.Anzeige.Breite(); ++x)
      for (int y = 0; y < D.Anzeige.Hoehe(); ++y)
        if (D.Anzeige.Pixel(x, y) == Farbe) {
          S.push_back(x);
          break;
        }
    return S;
  }

  // Eine Marke: 6 × 6 mit schwarzem Rand, innen in der Farbe, links oben bei (x-3, y-3)
  bool marke(int x, int y, TColor Farbe) const
  {
    return D.Anzeige.Pixel(x - 3, y - 3) == clBlack && D.Anzeige.Pixel(x + 2, y + 2) == clBlack &&
           D.Anzeige.Pixel(x - 2, y - 2) == Farbe && D.Anzeige.Pixel(x + 1, y + 1) == Farbe;
  }
};

TEST_F(DiagrammTest, InitLeertUndZeichnetAchsenMitPfeilen)
{
  const int H = AnzeigeStartHoehe, B = AnzeigeStartBreite;
  EXPECT_EQ(D.Hoehe, H);
  EXPECT_EQ(D.Breite, B);
  EXPECT_EQ(D.XPos, 12.0f);
  EXPECT_TRUE(D.ersterPunkt);
  EXPECT_EQ(QSize(D.Anzeige.Breite(), D.Anzeige.Hoehe()), QSize(B, H));
  // Rahmen
  EXPECT_EQ(D.Anzeige.Pixel(0, 100), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(B - 1, 100), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(300, 0), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(300, H - 1), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(1, 100), clWhite);
  // y-Achse von unten bis zur Spitze, x-Achse bis zur Spitze, beide ein Pixel breit
  for (int y = 11; y <= H - 10; ++y) ASSERT_EQ(D.Anzeige.Pixel(10, y), clBlack) << y;
  for (int x = 10; x < B - 20; ++x) ASSERT_EQ(D.Anzeige.Pixel(x, H - 10), clBlack) << x;
  EXPECT_EQ(D.Anzeige.Pixel(9, 100), clWhite);
  EXPECT_EQ(D.Anzeige.Pixel(11, 100), clWhite);
  EXPECT_EQ(D.Anzeige.Pixel(300, H - 11), clWhite);
  // Pfeilspitzen
  EXPECT_EQ(D.Anzeige.Pixel(10, 10), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(8, 14), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(8, 15), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(11, 15), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(B - 20, H - 10), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(B - 25, H - 12), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(B - 25, H - 9), clBlack);
}

TEST_F(DiagrammTest, ErsterAufrufMerktNurZweiterZeichnetBeiZwoelf)
{
  zaehlung(1000, 900, 90000);
  const std::vector<uint32_t> Vorher = D.Anzeige.Pixelwerte();
  D.zeichne();
  EXPECT_TRUE(D.Anzeige.Pixelwerte() == Vorher);
  EXPECT_FALSE(D.ersterPunkt);
  EXPECT_EQ(D.XPos, 12.0f);
  const double s = 317 / 2500.0;
  EXPECT_EQ(D.yNaiv, 332 - static_cast<int>(std::lrint(1000 * s)));
  EXPECT_EQ(D.yBoese, 332 - static_cast<int>(std::lrint(900 * s)));
  EXPECT_EQ(D.yGewitzt, 332 - static_cast<int>(std::lrint(600 * s)));
  EXPECT_EQ(D.yGesamt, 332 - static_cast<int>(std::lrint(1800 * s)));

  leere();
  D.zeichne();
  EXPECT_EQ(spalten(clGreen), std::vector<int>{12});
  EXPECT_EQ(spalten(clRed), std::vector<int>{12});
  EXPECT_EQ(spalten(clOrangeGelb), std::vector<int>{12});
  EXPECT_EQ(D.Anzeige.Pixel(12, D.yNaiv), clGreen);
  // die Gesamtgewinnkurve drei Pixel breit um ihren Punkt
  for (int x = 11; x <= 13; ++x)
    for (int y = D.yGesamt - 1; y <= D.yGesamt + 1; ++y) EXPECT_EQ(D.Anzeige.Pixel(x, y), clBlack) << x << "," << y;
  EXPECT_EQ(D.XPos, 13.0f);
}

// In einer Welt anderer Größe reichen alle ihre Partner bis oben (15 Pixel unter
// dem Rand) und ein Gesamtgewinn von 50 je Partner ebenso; ein Teil davon so weit,
// wie er Anteil hat.
TEST_F(DiagrammTest, AllePartnerDerWeltReichenBisObenInJederGroesse)
{
  tVersuch V;
  liesGroesse("100x60", V);
  tWelt Gross(&OhneBild, V);
  Welt = &Gross;
  const struct {
    int32_t Naiv, Boese, Gesamtgewinn;
    int yNaiv, yBoese, yGewitzt, yGesamt;
  } Faelle[] = {
      {6000, 0, 300000, 15, 332, 332, 15},
      {0, 6000, 0, 332, 15, 332, 332},
      // 1500 von 6000: ein Viertel von 317 Pixeln, 79,25; 1200: 63,4; 3300: 174,35;
      // 120.000 sind 20 je Partner, zwei Fünftel: 126,8
      {1500, 1200, 120000, 253, 269, 158, 205},
  };
  for (const auto& F : Faelle) {
    int32_t i = 0;
    jederPartner(Gross, [&](tPartner& P) {
      P.Typ = i < F.Naiv ? naiv : i < F.Naiv + F.Boese ? boese : gewitzt;
      P.Gewinn = i == 0 ? F.Gesamtgewinn : 0;
      ++i;
    });
    D.Init();
    D.zeichne();
    EXPECT_EQ(D.yNaiv, F.yNaiv) << F.Naiv;
    EXPECT_EQ(D.yBoese, F.yBoese) << F.Naiv;
    EXPECT_EQ(D.yGewitzt, F.yGewitzt) << F.Naiv;
    EXPECT_EQ(D.yGesamt, F.yGesamt) << F.Naiv;
  }
  Welt = &W;
}

TEST_F(DiagrammTest, SchritteFolgenDerEinfachGenauenSumme)
{
  struct Fall {
    int Index;  // im Kombifeld
    std::vector<int> x;
  };
  const Fall Faelle[] = {
      {2, {12, 12, 13, 14, 14, 14, 15, 16, 16, 16, 17, 18, 18}},
      {0, {12, 12, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 15}},
      {5, {12, 17, 22, 27, 32}},
  };
  zaehlung(2500, 0, 0);
  for (const Fall& F : Faelle) {
    D.ComboBox1Change(F.Index);
    D.Init();
    D.zeichne();
    std::vector<int> gezeichnet;
    for (size_t i = 0; i < F.x.size(); ++i) {
      leere();
      D.zeichne();
      const std::vector<int> S = spalten(clGreen);
      ASSERT_EQ(S.size(), 1u);
      gezeichnet.push_back(S[0]);
    }
    EXPECT_EQ(gezeichnet, F.x) << "Index " << F.Index;
  }
}

TEST_F(DiagrammTest, LetzteSpalteUndNeubeginnAmRechtenRand)
{
  zaehlung(800, 500, 1000);
  D.zeichne();
  int vorige = -1;
  float XVorher = 0;
  while (true) {
    XVorher = D.XPos;
    leere();
    D.zeichne();
    if (D.ersterPunkt) break;
    // Die Strecke allein ist eine Spalte; mit Marke (Spalten x-2 .. x+1) vier.
    const std::vector<int> S = spalten(clGreen);
    ASSERT_TRUE(S.size() == 1u || S.size() == 4u);
    vorige = S.size() == 1u ? S[0] : S[0] + 2;
    ASSERT_LT(D.XPos, 700.0f);
  }
  // x = 605 lässt XPos bei 606, das nicht größer ist als 636 - 30; x = 606
  // zeichnet noch und beginnt dann neu.
  EXPECT_EQ(vorige, 605);
  EXPECT_EQ(XVorher, 606.0f);
  EXPECT_EQ(D.XPos, 12.0f);
  // Der Neubeginn hat das Bild geleert und die Achsen wieder gezeichnet, mit der
  // Breite, die die Gesamtgewinnkurve hinterlassen hat: drei Pixel.
  EXPECT_TRUE(spalten(clGreen).empty());
  for (int x : {9, 10, 11}) EXPECT_EQ(D.Anzeige.Pixel(x, 100), clBlack) << x;
  for (int y : {331, 332, 333}) EXPECT_EQ(D.Anzeige.Pixel(300, y), clBlack) << y;
  EXPECT_EQ(D.Anzeige.Pixel(1, 100), clBlack);
  EXPECT_EQ(D.Anzeige.Pixel(2, 100), clWhite);
  EXPECT_EQ(D.Anzeige.Pixel(12, 100), clWhite);
}

TEST_F(DiagrammTest, MarkenNurAufIhrenSpaltenUndEinmalJeSpalte)
{
  zaehlung(1300, 600, 0);
  const int H = AnzeigeStartHoehe;
  const double s = (H - 25) / 2500.0;
  const int y1 = H - 10 - static_cast<int>(std::lrint(1300 * s));
  const int y2 = H - 10 - static_cast<int>(std::lrint(600 * s));
  const int y3 = y2;

  // Schrittweite 5 ab dem Neubeginn: 12, 17, 22, ... trifft keine Markenspalte.
  D.ComboBox1Change(5);
  D.Init();
  for (int i = 0; i < 200 && !(i > 0 && D.ersterPunkt); ++i) D.zeichne();
  int Marken = 0;
  for (int x = 3; x < 630; ++x) Marken += marke(x, y1, clGreen) + marke(x, y2, clRed) + marke(x, y3, clOrangeGelb);
  EXPECT_EQ(Marken, 0);

  // Schrittweite 1: jede Markenspalte, jede Kurve auf ihrer eigenen Phase
  D.ComboBox1Change(3);
  D.Init();
  D.zeichne();
  for (int i = 0; i < 120; ++i) D.zeichne();
  for (int x = 30; x <= 120; x += 30) {
    EXPECT_TRUE(marke(x, y1, clGreen)) << x;
    EXPECT_TRUE(marke(x - 10, y2, clRed)) << x - 10;
    EXPECT_TRUE(marke(x + 10, y3, clOrangeGelb)) << x + 10;
    EXPECT_FALSE(marke(x + 10, y1, clGreen)) << x + 10;
  }

  // Schrittweite 0,1: dieselbe Spalte zehnmal, die Marke nur beim ersten Mal
  D.ComboBox1Change(0);
  D.Init();
  D.zeichne();
  D.markeNaiv = 0;
  int gezeichnet = 0, Aufrufe = 0;
  while (std::lrint(D.XPos) <= 30) {
    const bool bei30 = std::lrint(D.XPos) == 30;
    leere();
    D.zeichne();
    if (bei30) {
      ++Aufrufe;
      gezeichnet += marke(30, y1, clGreen);
    }
  }
  EXPECT_EQ(Aufrufe, 10);
  EXPECT_EQ(gezeichnet, 1);
  EXPECT_EQ(D.markeNaiv, 30);

  // Nach einem Neubeginn bekommt dieselbe Spalte ihre Marke wieder: die letzte
  // Marke des vorigen Durchgangs stand weiter rechts.
  D.ComboBox1Change(3);
  D.Init();
  D.zeichne();
  while (!D.ersterPunkt) D.zeichne();
  EXPECT_EQ(D.markeNaiv, 600);
  D.zeichne();
  for (int i = 0; i < 19; ++i) D.zeichne();
  EXPECT_TRUE(marke(30, y1, clGreen));
  EXPECT_EQ(D.markeNaiv, 30);
}

TEST_F(DiagrammTest, ErweiterteGenauigkeitEntscheidetBeinaheGleichstand)
{
  D.Anzeige.neu(636, 383);
  D.Init();
  ASSERT_EQ(D.Hoehe, 383);
  const double s = (383 - 25) / 2500.0;
  ASSERT_EQ(std::lrint(625 * s), 90) << "in double fiele der Punkt anders";
  zaehlung(625, 625, 625 * 50);
  D.zeichne();
  EXPECT_EQ(D.yNaiv, 284);
  EXPECT_EQ(D.yBoese, 284);
  EXPECT_EQ(D.yGesamt, 284);
}

// Die Webseite rechnet long double als binär128 in Software, nicht in den 64
// Bit Mantisse von x87. Bei der Höhe ihrer Anzeige fällt trotzdem jeder Punkt
// wie auf dem Desktop: für jede Zählung und jeden Gesamtgewinn bis 400.000.
TEST(DiagrammWebseite, Binaer128RundetBeiDerHoeheDerSeiteWieX87)
{
#if defined(__SIZEOF_FLOAT128__) && LDBL_MANT_DIG == 64
  const auto runde128 = [](__float128 q) {
    const bool negativ = q < 0;
    if (negativ) q = -q;
    auto k = static_cast<int64_t>(q);
    const __float128 Rest = q - static_cast<__float128>(k), halb = 0.5;
    if (Rest > halb || (Rest == halb && (k & 1))) ++k;
    return negativ ? -k : k;
  };
  constexpr int32_t HoeheDerSeite = 342;
  const double s = (HoeheDerSeite - 25) / 2500.0;
  for (int32_t z = 0; z <= 2500; ++z)
    ASSERT_EQ(runde128(static_cast<__float128>(z) * s), std::lrint(z * static_cast<long double>(s))) << "z " << z;
  for (int32_t G = 0; G <= 400000; ++G)
    ASSERT_EQ(runde128(static_cast<__float128>(G) * s / 50), std::lrint(G * static_cast<long double>(s) / 50))
        << "G " << G;
#else
  GTEST_SKIP() << "ohne binär128 oder ohne x87 nichts zu vergleichen";
#endif
}

TEST_F(DiagrammTest, GesamtgewinnUeberDemBildBleibtUnsichtbar)
{
  zaehlung(0, 2500, 0);
  D.zeichne();
  W.aendereFeld(0, 0).Gewinn = 380000;
  leere();
  D.zeichne();
  EXPECT_LT(D.yGesamt, 0);
  W.aendereFeld(0, 0).Gewinn = 0;
  D.zeichne();
  EXPECT_EQ(D.yGesamt, AnzeigeStartHoehe - 10);
}

TEST_F(DiagrammTest, KombifeldOhneAuswahlLaesstDieSchrittweite)
{
  const float Weiten[6] = {0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 5.0f};
  for (int i = 0; i < 6; ++i) {
    D.ComboBox1Change(i);
    EXPECT_EQ(D.Schrittweite, Weiten[i]);
  }
  for (int i : {-1, 6, 100}) {
    D.ComboBox1Change(i);
    EXPECT_EQ(D.Schrittweite, 5.0f);
  }
  // Eine neue Schrittweite gilt ab dem nächsten Punkt, ohne das Bild zu leeren.
  zaehlung(100, 300, 0);
  D.zeichne();
  D.ComboBox1Change(3);
  D.zeichne();
  D.ComboBox1Change(5);
  D.zeichne();
  EXPECT_EQ(D.XPos, 18.0f);
  EXPECT_EQ(spalten(clGreen), (std::vector<int>{12, 13}));
}

TEST_F(DiagrammTest, SchrittPlottetVorUndNachDerGeneration)
{
  TBitmap Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace);
  tWelt Echte(&Flaeche.Canvas);
  Welt = &Echte;
  RandSeed = 99;
  Echte.Init();
  Echte.Schritt();
  // Vorher: der Gesamtgewinn nach Init ist 0; nachher ist schon bei x = 12 gezeichnet.
  EXPECT_FALSE(D.ersterPunkt);
  EXPECT_EQ(D.XPos, 13.0f);
  EXPECT_EQ(D.Anzeige.Pixel(12, AnzeigeStartHoehe - 10), clBlack);
  Echte.Schritt();
  EXPECT_EQ(D.XPos, 15.0f);
  int G = 0;
  jederPartner(Echte, [&](tPartner& P) { G += P.Gewinn; });
  EXPECT_EQ(D.yGesamt, AnzeigeStartHoehe - 10 - static_cast<int>(std::lrint(G * (317 / 2500.0L) / 50)));
}

// Das Fenster: Anordnung, Legende, Kombifeld, Schließen und Vergrößern
// Ein Verlauf von n Generationen: die Anteile wandern, der Gewinn steigt.
std::vector<tZaehlung> Probeverlauf(int32_t n)
{
  std::vector<tZaehlung> V;
  for (int32_t g = 0; g < n; ++g) {
    tZaehlung Z;
    Z.Anzahl[naiv] = 800 + (g * 7) % 900;
    Z.Anzahl[boese] = 300 + (g * 3) % 600;
    Z.Anzahl[gewitzt] = Partnerzahl - Z.Anzahl[naiv] - Z.Anzahl[boese];
    Z.Gesamtgewinn = int64_t{Partnerzahl} * (10 + g % 40);
    V.push_back(Z);
  }
  return V;
}

// Die Kurven der Lehrsicht haben auf Weiß wenigstens 3:1, in jedem Farbsatz;
// wo der Farbsatz das schon hat, bleibt seine Farbe.
TEST(Lehrsicht, KurvenfarbenHabenAufWeissDreiZuEins)
{
  for (const TFarbsatz* Satz : Farbsaetze) {
    Farbsatz = Satz;
    for (int32_t Typ = naiv; Typ <= gewitzt; ++Typ) {
      EXPECT_GE(Kontrastverhaeltnis(Lehrfarbe(Typ), clWhite), 3.0) << Satz->Name << " " << Typ;
      if (Kontrastverhaeltnis(Satz->Kurve[Typ], clWhite) >= 3.0) {
        EXPECT_EQ(Lehrfarbe(Typ), Satz->Kurve[Typ]) << Satz->Name << " " << Typ;
      }
    }
  }
  Farbsatz = &Standardfarben;
  EXPECT_LT(Kontrastverhaeltnis(clOrangeGelb, clWhite), 2.0);
  EXPECT_NE(Lehrfarbe(gewitzt), clOrangeGelb);
  EXPECT_NEAR(Kontrastverhaeltnis(clBlack, clWhite), 21.0, 1e-9);
}

// Das Bild der Lehrsicht hängt nur am Verlauf und an der Größe: nach einer
// anderen Größe und zurück Pixel für Pixel dasselbe; Farbsatz und Vorführen
// zeichnen es in den jetzigen Farben und Stiften neu; ohne Lehrsicht ändert ein
// neuer Punkt des Verlaufs das Bild nicht.
TEST_F(DiagrammTest, LehrsichtZeichnetAusDemVerlauf)
{
  D.Verlauf = Probeverlauf(150);
  const std::vector<uint32_t> Ohne = D.Anzeige.Pixelwerte();
  D.merke(D.Verlauf.back());
  EXPECT_EQ(D.Anzeige.Pixelwerte(), Ohne) << "ohne Lehrsicht zeichnet der Verlauf nicht";

  D.setzeAchsen(true);
  const std::vector<uint32_t> Erst = D.Anzeige.Pixelwerte();
  EXPECT_FALSE(spalten(Lehrfarbe(gewitzt)).empty());
  EXPECT_FALSE(spalten(clBlack).empty());
  D.Anzeige.neu(900, 500);
  D.Init();
  EXPECT_EQ(D.Anzeige.Breite(), 900);
  EXPECT_NE(D.Anzeige.Pixelwerte(), Erst);
  D.Anzeige.neu(AnzeigeStartBreite, AnzeigeStartHoehe);
  D.Init();
  EXPECT_EQ(D.Anzeige.Pixelwerte(), Erst) << "nach der Größe und zurück nicht dasselbe Bild";

  // Eine andere Schrittweite zeichnet den Verlauf gleich in ihr.
  D.ComboBox1Change(0);
  EXPECT_NE(D.Anzeige.Pixelwerte(), Erst);
  D.ComboBox1Change(SchrittweiteVorgabe);
  EXPECT_EQ(D.Anzeige.Pixelwerte(), Erst);

  // Ein Schritt der Welt zeichnet in der Lehrsicht nichts dazu.
  D.zeichne();
  D.zeichne();
  EXPECT_EQ(D.Anzeige.Pixelwerte(), Erst);

  Farbsatz = &Kontrastfarben;
  D.zeichneVerlauf();
  Farbsatz = &Standardfarben;
  EXPECT_TRUE(spalten(Lehrfarbe(gewitzt)).empty()) << "Reste der alten Farbe";
  Farbsatz = &Kontrastfarben;
  EXPECT_FALSE(spalten(Lehrfarbe(gewitzt)).empty());
  Farbsatz = &Standardfarben;
  D.zeichneVerlauf();
  EXPECT_EQ(D.Anzeige.Pixelwerte(), Erst);

  // Beim Vorführen breiter: mehr Pixel in jeder Kurvenfarbe
  const auto Pixel = [this](TColor F) {
    return std::count(D.Anzeige.Pixelwerte().begin(), D.Anzeige.Pixelwerte().end(), alsPixel(F));
  };
  const auto Schmal = Pixel(Lehrfarbe(naiv));
  D.setzeVortrag(true);
  EXPECT_GT(Pixel(Lehrfarbe(naiv)), Schmal * 5 / 4);
  D.setzeVortrag(false);
  EXPECT_EQ(D.Anzeige.Pixelwerte(), Erst);

  // Aus: der Plot des Programms beginnt leer, wie nach Init.
  D.setzeAchsen(false);
  TDiagramm Frisch;
  Frisch.Init();
  EXPECT_EQ(D.Anzeige.Pixelwerte(), Frisch.Anzeige.Pixelwerte());
}

// Am rechten Rand rückt die x-Achse zusammen, statt neu zu beginnen: auch ein
// langer Verlauf steht ganz im Bild, von der ersten Generation bis zur letzten.
TEST_F(DiagrammTest, LehrsichtRuecktAmRandZusammen)
{
  D.setzeAchsen(true);
  const auto Rechteste = [this] {
    const std::vector<int> S = spalten(Lehrfarbe(boese));
    return S.empty() ? -1 : S.back();
  };
  D.beginneVerlauf(Probeverlauf(1).front());
  const int Anfang = Rechteste();
  D.Verlauf = Probeverlauf(100);
  D.zeichneVerlauf();
  const int Kurz = Rechteste();
  EXPECT_GT(Kurz, Anfang);
  D.Verlauf = Probeverlauf(5000);
  D.zeichneVerlauf();
  const int Lang = Rechteste();
  EXPECT_GT(Lang, Kurz);
  EXPECT_LT(Lang, D.Anzeige.Breite() - 10) << "über den Plot hinaus";
  EXPECT_GT(Lang, D.Anzeige.Breite() / 2) << "zu weit zusammengerückt";
  // Die linke Kante der Kurven bleibt, wo die Achse ist.
  const std::vector<int> S = spalten(Lehrfarbe(boese));
  ASSERT_FALSE(S.empty());
  EXPECT_NEAR(S.front(), spalten(Lehrfarbe(naiv)).front(), 4);
  EXPECT_LT(S.front(), D.Anzeige.Breite() / 8);
}

class DiagrammFensterTest : public ::testing::Test {
 protected:
  TCanvas OhneBild;
  tWelt W{&OhneBild};
  std::unique_ptr<TDiagramm> D;
  void SetUp() override
  {
    Welt = &W;
    RandSeed = 5;
    W.Init();
    D = std::make_unique<TDiagramm>();
    gibFenster(*D);
    Diagramm = D.get();
    D->FormCreate();
  }
  void TearDown() override
  {
    Diagramm = nullptr;
    D.reset();
    Welt = nullptr;
  }
};

TEST_F(DiagrammFensterTest, AnordnungWieEntworfen)
{
  TDiagrammFenster& F = FensterVon(*D);
  EXPECT_TRUE(D->Visible());
  EXPECT_EQ(F.windowTitle(), QStringLiteral("Diagramm"));
  EXPECT_EQ(F.pos(), QPoint(169, 96));
  EXPECT_EQ(F.Anzeige->geometry(), QRect(0, 41, 636, 342));
  EXPECT_EQ(F.Panel1->geometry(), QRect(0, 0, 636, 41));
  EXPECT_EQ(F.Label1->geometry(), QRect(8, 8, 84, 16));
  EXPECT_EQ(F.Label1->text(), QStringLiteral("Schrittweite:"));
  EXPECT_EQ(F.ComboBox1->geometry(), QRect(96, 8, 49, 21));
  EXPECT_EQ(F.Image1->geometry(), QRect(160, 8, 433, 25));
  EXPECT_EQ(F.ComboBox1->currentText(), QStringLiteral("1"));
  QStringList Eintraege;
  for (int i = 0; i < F.ComboBox1->count(); ++i) Eintraege << F.ComboBox1->itemText(i);
  EXPECT_EQ(Eintraege, (QStringList{"0.1", "0.2", "0.5", "1", "2", "5"}));
  EXPECT_EQ(QSize(D->Anzeige.Breite(), D->Anzeige.Hoehe()), QSize(636, 342));
  EXPECT_EQ(QSize(D->Image1.Breite(), D->Image1.Hoehe()), QSize(433, 25));
  EXPECT_EQ(F.Label1->font().pixelSize(), 13);
  EXPECT_TRUE(F.Label1->font().bold());
}

TEST_F(DiagrammFensterTest, LegendeZeigtVierEintraegeInIhrenFarben)
{
  const TBitmap& L = D->Image1;
  struct Eintrag {
    int von, bis;
    TColor Farbe;
  };
  for (const Eintrag& E : {Eintrag{30, 60, clGreen}, Eintrag{100, 130, clRed}, Eintrag{180, 210, clOrangeGelb}}) {
    EXPECT_EQ(L.Pixel(E.von, 10), E.Farbe);
    EXPECT_EQ(L.Pixel(E.bis - 1, 10), E.Farbe);
    EXPECT_EQ(L.Pixel(E.bis, 10), clWhite);
    EXPECT_EQ(L.Pixel(E.von, 9), clWhite);
    // die Marke auf der Linie
    EXPECT_EQ(L.Pixel(E.von + 12, 7), clBlack);
    EXPECT_EQ(L.Pixel(E.von + 17, 12), clBlack);
    EXPECT_EQ(L.Pixel(E.von + 14, 9), E.Farbe);
  }
  for (int y : {9, 10, 11}) {
    EXPECT_EQ(L.Pixel(294, y), clBlack);
    EXPECT_EQ(L.Pixel(326, y), clBlack);
    EXPECT_EQ(L.Pixel(327, y), clWhite);
  }
  EXPECT_EQ(L.Pixel(310, 12), clWhite);
  // Text vor jeder Linie, schwarz auf weiß
  for (auto [von, bis] : {std::pair{5, 29}, {72, 99}, {142, 179}, {220, 293}}) {
    int schwarz = 0;
    for (int x = von; x < bis; ++x)
      for (int y = 2; y < 20; ++y) schwarz += L.Pixel(x, y) == clBlack;
    EXPECT_GT(schwarz, 10) << von;
  }
}

// Für einen Schirm doppelter Dichte dieselbe Legende in dessen Pixeln: Linien
// doppelt so dick, die Marken doppelt so groß, der Text in doppelter Größe gesetzt.
TEST_F(DiagrammFensterTest, LegendeInDoppelterDichte)
{
  EXPECT_EQ(&D->Legende(1.0), &D->Image1);
  const TBitmap& L = D->Legende(2.0);
  ASSERT_EQ(L.Breite(), 2 * LegendeBreite);
  ASSERT_EQ(L.Hoehe(), 2 * LegendeHoehe);
  for (const auto& [LinieX, Farbe] : {std::pair{30, clGreen}, {100, clRed}, {180, clOrangeGelb}}) {
    EXPECT_EQ(L.Pixel(2 * LinieX + 4, 20), Farbe);
    EXPECT_EQ(L.Pixel(2 * LinieX + 4, 21), Farbe) << "zwei Pixel dick";
    EXPECT_EQ(L.Pixel(2 * LinieX + 4, 22), clWhite);
    EXPECT_EQ(L.Pixel(2 * (LinieX + 15) - 6, 14), clBlack) << "Rand der Marke, 12 × 12";
    EXPECT_EQ(L.Pixel(2 * (LinieX + 15), 20), Farbe);
  }
  int Dunkel = 0, DunkelEinfach = 0;
  for (int y = 0; y < L.Hoehe(); ++y)
    for (int x = 10; x < 58; ++x) Dunkel += L.Pixel(x, y) == clBlack;
  for (int y = 0; y < LegendeHoehe; ++y)
    for (int x = 5; x < 29; ++x) DunkelEinfach += D->Image1.Pixel(x, y) == clBlack;
  EXPECT_GT(Dunkel, 2 * DunkelEinfach) << "der Text „naiv: “ in doppelter Größe";

  // Neue Farben gelten auch für die feine Legende.
  Farbsatz = &Kontrastfarben;
  D->Image1.neu(LegendeBreite, LegendeHoehe);
  D->zeichneLegende();
  EXPECT_EQ(D->Legende(2.0).Pixel(2 * 30 + 4, 20), Kontrastfarben.Kurve[naiv]);
  Farbsatz = &Standardfarben;
}

TEST_F(DiagrammFensterTest, KombifeldWaehltUndGetippterTextZaehltNurAlsEintrag)
{
  TDiagrammFenster& F = FensterVon(*D);
  F.ComboBox1->lineEdit()->clear();
  QTest::keyClicks(F.ComboBox1->lineEdit(), "5");
  EXPECT_EQ(D->Schrittweite, 5.0f);
  F.ComboBox1->lineEdit()->clear();
  QTest::keyClicks(F.ComboBox1->lineEdit(), "7");
  EXPECT_EQ(D->Schrittweite, 5.0f);
  EXPECT_EQ(F.ItemIndex(), -1);
  QTest::keyClicks(F.ComboBox1->lineEdit(), "x");
  EXPECT_EQ(D->Schrittweite, 5.0f);
  emit F.ComboBox1->activated(1);
  EXPECT_EQ(D->Schrittweite, 0.2f);
  EXPECT_EQ(F.ComboBox1->count(), 6);
}

// Getippt zählt nur ein Text, der einem Eintrag gleicht; kein Anfang wird zu
// einem Eintrag ergänzt, weder beim Tippen noch mit Enter oder beim Verlassen.
// Danach zeigt das Feld die Schrittweite, die gilt.
TEST_F(DiagrammFensterTest, GetippterAnfangWaehltKeinenEintrag)
{
  TDiagrammFenster& F = FensterVon(*D);
  QLineEdit* Zeile = F.ComboBox1->lineEdit();
  F.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&F));
  struct Fall {
    const char* Text;
    float Schrittweite;
    const char* Danach;  // was das Feld nach dem Verlassen zeigt
  };
  const Fall Faelle[] = {{"0", 1.0f, "1"}, {"0.", 1.0f, "1"}, {"0.2", 0.2f, "0.2"}, {"7", 1.0f, "1"}, {"", 1.0f, "1"}};
  for (const Fall& Fl : Faelle)
    for (const bool mitEnter : {true, false}) {
      SCOPED_TRACE(std::string("„") + Fl.Text + (mitEnter ? "“ mit Enter" : "“ und verlassen"));
      F.ComboBox1->setCurrentIndex(3);
      D->Schrittweite = 1.0f;
      Zeile->setFocus();
      ASSERT_TRUE(Zeile->hasFocus());
      Zeile->selectAll();
      QTest::keyClick(Zeile, Qt::Key_Backspace);
      QTest::keyClicks(Zeile, Fl.Text);
      EXPECT_EQ(Zeile->text().toStdString(), Fl.Text);
      if (mitEnter)
        QTest::keyClick(Zeile, Qt::Key_Return);
      else
        Zeile->clearFocus();
      EXPECT_NE(Zeile->hasFocus(), !mitEnter);
      EXPECT_EQ(D->Schrittweite, Fl.Schrittweite);
      EXPECT_EQ(Zeile->text().toStdString(), Fl.Danach);
      EXPECT_EQ(F.ItemIndex(), F.ComboBox1->currentIndex());
      EXPECT_EQ(F.ComboBox1->count(), 6);
    }
}

TEST_F(DiagrammFensterTest, SchliessenVersteckt)
{
  FensterVon(*D).close();
  EXPECT_FALSE(D->Visible());
  D->Show();
  EXPECT_TRUE(D->Visible());
  D->Hide();
  // Versteckt wird weiter gezeichnet.
  D->zeichne();
  D->zeichne();
  EXPECT_EQ(D->XPos, 13.0f);
}

TEST_F(DiagrammFensterTest, VergroessertesFensterBekommtBeimNaechstenInitGanzeAchsen)
{
  TDiagrammFenster& F = FensterVon(*D);
  D->zeichne();
  D->zeichne();
  F.resize(800, 500);
  QCoreApplication::processEvents();
  const QSize Neu = F.Anzeige->size();
  ASSERT_EQ(Neu, QSize(800, 431));
  // Bis zum nächsten Init bleibt alles beim Alten.
  EXPECT_EQ(QSize(D->Anzeige.Breite(), D->Anzeige.Hoehe()), QSize(636, 342));
  D->zeichne();
  EXPECT_EQ(D->Breite, 636);
  D->Init();
  EXPECT_EQ(QSize(D->Anzeige.Breite(), D->Anzeige.Hoehe()), Neu);
  EXPECT_EQ(D->Hoehe, 431);
  EXPECT_EQ(D->Breite, 800);
  for (int x = 10; x < 780; ++x) ASSERT_EQ(D->Anzeige.Pixel(x, 421), clBlack) << x;
  for (int y = 11; y <= 421; ++y) ASSERT_EQ(D->Anzeige.Pixel(10, y), clBlack) << y;
  EXPECT_EQ(D->Anzeige.Pixel(799, 200), clBlack);
  // Das Fenster zeigt das Bild.
  const QImage Gezeigt = F.Anzeige->grab().toImage();
  EXPECT_EQ(alsFarbe(Gezeigt.pixel(10, 421)), clBlack);
  EXPECT_EQ(alsFarbe(Gezeigt.pixel(400, 200)), clWhite);
}

}  // namespace
