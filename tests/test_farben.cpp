#include "platform/Farben.h"

#include "model/uAutomat.h"
#include "model/uWelt.h"
#include "platform/TBitmap.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

namespace {

using Vektor = std::array<double, 3>;
using Matrix = std::array<Vektor, 3>;

// Die Simulation der Farbsehschwächen nach Machado, Oliveira und Fernandes
// (2009), volle Stärke, auf linearem RGB
const Matrix Protanopie{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix Deuteranopie{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Matrix Tritanopie{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
const Matrix Normal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

double linear(uint32_t Kanal)
{
  const double c = Kanal / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Die Farbe ($00BBGGRR) als lineares RGB, durch die Matrix gesehen
Vektor gesehen(TColor F, const Matrix& M)
{
  const Vektor rgb{linear(F & 0xFF), linear((F >> 8) & 0xFF), linear((F >> 16) & 0xFF)};
  Vektor v{};
  for (int i = 0; i < 3; ++i) v[i] = std::clamp(M[i][0] * rgb[0] + M[i][1] * rgb[1] + M[i][2] * rgb[2], 0.0, 1.0);
  return v;
}

// CIELAB unter D65
Vektor lab(const Vektor& rgb)
{
  const double X = 0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2];
  const double Y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
  const double Z = 0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2];
  const auto f = [](double t) {
    constexpr double d = 6.0 / 29;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
  };
  const double fy = f(Y);
  return {116 * fy - 16, 500 * (f(X / 0.95047) - fy), 200 * (fy - f(Z / 1.08883))};
}

double grad(double Bogen) { return Bogen * 180 / std::numbers::pi; }
double bogen(double Grad) { return Grad * std::numbers::pi / 180; }

// CIEDE2000 nach Sharma, Wu und Dalal (2005)
double deltaE2000(const Vektor& A, const Vektor& B)
{
  const double C1 = std::hypot(A[1], A[2]), C2 = std::hypot(B[1], B[2]), Cm = (C1 + C2) / 2;
  const double G = 0.5 * (1 - std::sqrt(std::pow(Cm, 7) / (std::pow(Cm, 7) + std::pow(25.0, 7))));
  const double a1 = (1 + G) * A[1], a2 = (1 + G) * B[1];
  const double C1s = std::hypot(a1, A[2]), C2s = std::hypot(a2, B[2]);
  const auto winkel = [](double b, double a) {
    return a == 0 && b == 0 ? 0.0 : std::fmod(grad(std::atan2(b, a)) + 360, 360);
  };
  const double h1 = winkel(A[2], a1), h2 = winkel(B[2], a2);
  double dh = 0;
  if (C1s * C2s != 0) dh = h2 - h1 > 180 ? h2 - h1 - 360 : h2 - h1 < -180 ? h2 - h1 + 360 : h2 - h1;
  const double dL = B[0] - A[0], dC = C2s - C1s, dH = 2 * std::sqrt(C1s * C2s) * std::sin(bogen(dh / 2));
  const double Lm = (A[0] + B[0]) / 2, Cms = (C1s + C2s) / 2;
  double hm = h1 + h2;
  if (C1s * C2s != 0)
    hm = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2 : h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  const double T = 1 - 0.17 * std::cos(bogen(hm - 30)) + 0.24 * std::cos(bogen(2 * hm)) +
                   0.32 * std::cos(bogen(3 * hm + 6)) - 0.20 * std::cos(bogen(4 * hm - 63));
  const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
  const double RC = 2 * std::sqrt(std::pow(Cms, 7) / (std::pow(Cms, 7) + std::pow(25.0, 7)));
  const double SL = 1 + 0.015 * (Lm - 50) * (Lm - 50) / std::sqrt(20 + (Lm - 50) * (Lm - 50));
  const double SC = 1 + 0.045 * Cms, SH = 1 + 0.015 * Cms * T, RT = -std::sin(bogen(2 * dTheta)) * RC;
  return std::sqrt(std::pow(dL / SL, 2) + std::pow(dC / SC, 2) + std::pow(dH / SH, 2) + RT * (dC / SC) * (dH / SH));
}

double hell(TColor F) { return lab(gesehen(F, Normal))[0]; }

// Kontrast gegen Weiß nach WCAG
double kontrastAufWeiss(TColor F)
{
  const Vektor v = gesehen(F, Normal);
  return 1.05 / (0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2] + 0.05);
}

// Die Rechnung selbst: die Zahlen, mit denen das Programm gemessen wurde
TEST(Farben, RechnungGibtDieBekanntenWerteDerStandardfarben)
{
  EXPECT_NEAR(deltaE2000(lab(gesehen(clGreen, Protanopie)), lab(gesehen(clRed, Protanopie))), 7.7, 0.05);
  EXPECT_NEAR(hell(clGreen), 46.2, 0.05);
  EXPECT_NEAR(hell(clRed), 53.2, 0.05);
  EXPECT_NEAR(kontrastAufWeiss(clOrangeGelb), 1.55, 0.005);
  // Ein Prüfpaar aus Sharma, Wu und Dalal (2005)
  EXPECT_NEAR(deltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
}

TEST(Farben, KontrastfarbenTrennenJedesPaarAuchBeiFarbsehschwaecheUndInGrau)
{
  const struct {
    const char* Name;
    const Matrix& M;
  } Sichten[] = {{"Protanopie", Protanopie}, {"Deuteranopie", Deuteranopie}, {"Tritanopie", Tritanopie}};
  for (const auto& [Wo, Farben] :
       {std::pair{"Gitter", Kontrastfarben.Quadrat}, std::pair{"Kurven", Kontrastfarben.Kurve}})
    for (int32_t a = naiv; a <= pawlow; ++a)
      for (int32_t b = a + 1; b <= pawlow; ++b) {
        SCOPED_TRACE(std::string(Wo) + ": " + Strategiename[a] + "/" + Strategiename[b]);
        for (const auto& S : Sichten)
          EXPECT_GE(deltaE2000(lab(gesehen(Farben[a], S.M)), lab(gesehen(Farben[b], S.M))), 20.0) << S.Name;
        // In Grau trennt sie im Gitter nur die Helligkeit: so weit, dass es ein
        // Schwarzweißdruck zeigt. Vier Kurven mit 3:1 auf Weiß haben dafür nicht
        // Platz; die von pawlow trennt dort die Form ihrer Marke.
        if (Farben == Kontrastfarben.Quadrat || b != pawlow) {
          EXPECT_GE(std::abs(hell(Farben[a]) - hell(Farben[b])), 20.0) << "in Grau";
        }
      }
  for (int32_t t = naiv; t <= pawlow; ++t) EXPECT_GE(kontrastAufWeiss(Kontrastfarben.Kurve[t]), 3.0) << t;
  EXPECT_TRUE(Kontrastfarben.Formen);
}

TEST(Farben, NamenFuehrenZuIhremFarbsatz)
{
  EXPECT_EQ(farbsatzNamens("standard"), &Standardfarben);
  EXPECT_EQ(farbsatzNamens("kontrast"), &Kontrastfarben);
  EXPECT_EQ(farbsatzNamens("Kontrast"), nullptr);
  EXPECT_EQ(farbsatzNamens(""), nullptr);
  // Die Standardfarben sind die des Programms.
  EXPECT_EQ(Standardfarben.Quadrat[naiv], clGreen);
  EXPECT_EQ(Standardfarben.Quadrat[gewitzt], clYellow);
  EXPECT_EQ(Standardfarben.Kurve[gewitzt], clOrangeGelb);
  EXPECT_EQ(Standardfarben.Quadrat[pawlow], clBlue);
  EXPECT_EQ(Standardfarben.Kurve[pawlow], clBlue);
  EXPECT_FALSE(Standardfarben.Formen);
}

// Im Kontrastsatz zeigt das Gitter nur seine fünf Farben, und die Marken der
// Legende haben je Strategie eine andere Form.
TEST(Farben, KontrastsatzZeichnetGitterUndMarkenInSeinenFarbenUndFormen)
{
  Farbsatz = &Kontrastfarben;
  TBitmap Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace);
  tWelt W(&Flaeche.Canvas);
  RandSeed = 3;
  W.Init();
  std::set<TColor> Gesehen;
  for (int y = GitterOben; y < GitterOben + GitterSeite; ++y)
    for (int x = 0; x < GitterSeite; ++x) Gesehen.insert(Flaeche.Pixel(x, y));
  EXPECT_EQ(Gesehen, (std::set<TColor>{clBtnFace, clBlack, Kontrastfarben.Quadrat[naiv], Kontrastfarben.Quadrat[boese],
                                       Kontrastfarben.Quadrat[gewitzt]}));

  TDiagramm D;
  D.FormCreate();
  // Die Marken sitzen bei x = LinieX + 15, y = 10: Quadrat, Raute, Dreieck
  const auto form = [&D](int32_t Mitte) {
    std::string Bild;
    for (int y = 5; y <= 15; ++y) {
      for (int x = Mitte - 5; x <= Mitte + 5; ++x) Bild += D.Image1.Pixel(x, y) == clWhite ? '.' : '#';
      Bild += '\n';
    }
    return Bild;
  };
  const std::string Quadrat = form(45), Raute = form(115), Dreieck = form(195);
  EXPECT_NE(Quadrat, Raute);
  EXPECT_NE(Raute, Dreieck);
  EXPECT_NE(Quadrat, Dreieck);
  EXPECT_EQ(D.Image1.Pixel(115, 6), clBlack) << "Spitze der Raute";
  EXPECT_EQ(D.Image1.Pixel(115, 10), Kontrastfarben.Kurve[boese]) << "Mitte der Raute";
  EXPECT_EQ(D.Image1.Pixel(195, 6), clBlack) << "Spitze des Dreiecks";
  EXPECT_EQ(D.Image1.Pixel(195, 10), Kontrastfarben.Kurve[gewitzt]) << "Inneres des Dreiecks";

  // Mit pawlow ein vierter Eintrag, sein Dreieck auf der Spitze: oben breit, unten spitz
  TDiagramm Vier;
  Vier.Strategien = pawlow;
  Vier.FormCreate();
  std::string Spitze;
  for (int y = 5; y <= 15; ++y) {
    for (int x = 277 - 5; x <= 277 + 5; ++x) Spitze += Vier.Image1.Pixel(x, y) == clWhite ? '.' : '#';
    Spitze += '\n';
  }
  EXPECT_NE(Spitze, Dreieck);
  EXPECT_EQ(Vier.Image1.Pixel(274, 6), clBlack) << "obere Kante";
  EXPECT_EQ(Vier.Image1.Pixel(277, 8), Kontrastfarben.Kurve[pawlow]) << "Inneres";
  EXPECT_EQ(Vier.Image1.Pixel(277, 13), clBlack) << "Spitze unten";
  EXPECT_EQ(Vier.Image1.Pixel(274, 13), clWhite);
  for (const int32_t x : {45, 115, 195})
    EXPECT_EQ(form(x), [&] {
      std::string B;
      for (int y = 5; y <= 15; ++y) {
        for (int xx = x - 5; xx <= x + 5; ++xx) B += Vier.Image1.Pixel(xx, y) == clWhite ? '.' : '#';
        B += '\n';
      }
      return B;
    }()) << "die ersten drei Einträge bleiben, wo sie sind";
  Farbsatz = &Standardfarben;
}

}  // namespace
