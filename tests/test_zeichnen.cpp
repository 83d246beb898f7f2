#include "Gitterfarben.h"
#include "JederPartner.h"
#include "model/uWelt.h"

#include "platform/TBitmap.h"
#include "platform/TCanvas.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Zwei Bilder gleicher Größe, Pixel für Pixel; beim ersten Unterschied dessen Ort
::testing::AssertionResult gleicheBilder(const TBitmap& Ist, const TBitmap& Soll)
{
  if (Ist.Breite() != Soll.Breite() || Ist.Hoehe() != Soll.Hoehe()) return ::testing::AssertionFailure() << "Größe";
  for (int32_t y = 0; y < Ist.Hoehe(); ++y)
    for (int32_t x = 0; x < Ist.Breite(); ++x)
      if (Ist.Pixel(x, y) != Soll.Pixel(x, y))
        return ::testing::AssertionFailure()
               << "bei " << x << "," << y << ": " << std::hex << Ist.Pixel(x, y) << " statt " << Soll.Pixel(x, y);
  return ::testing::AssertionSuccess();
}

void kopiere(const TBitmap& Von, TBitmap& Nach)
{
  Nach.neu(Von.Breite(), Von.Hoehe());
  std::memcpy(Nach.Bild.Pixel, Von.Pixelwerte().data(), Von.Pixelwerte().size() * sizeof(uint32_t));
}

// Das Raster zeichnet, was die Rechtecke einzeln zeichneten, Spalte für Spalte:
// ganz im Bild, am Rand abgeschnitten, mit breitem Stift, überlappend, mit
// Seiten, die keine zwei Blöcke zu acht füllen.
TEST(Raster, GleichtEinemRechteckJeFeld)
{
  std::mt19937 Zufall(4711);
  const auto zahl = [&](int32_t a, int32_t b) { return std::uniform_int_distribution<int32_t>(a, b)(Zufall); };
  for (int Fall = 0; Fall < 400; ++Fall) {
    const int32_t B = zahl(1, 140), H = zahl(1, 140);
    TBitmap Ist(B, H, clBtnFace), Soll(B, H, clBtnFace);
    const int32_t X = zahl(-20, 60), Y = zahl(-20, 60), Seite = zahl(1, 18), Teilung = zahl(Seite - 2, Seite + 3);
    const int32_t Spalten = zahl(1, 7), Zeilen = zahl(1, 7);
    std::vector<TColor> Fuellung(static_cast<size_t>(Spalten * Zeilen));
    for (TColor& F : Fuellung) F = static_cast<TColor>(Zufall()) & 0xFFFFFF;
    const TColor Rand = static_cast<TColor>(Zufall()) & 0xFFFFFF;
    const int32_t Stift = zahl(0, 4) == 0 ? 3 : 1;
    // Mit Rahmen wie Rectangle, ohne wie FillRect je Feld
    for (const bool Rahmen : {true, false}) {
      Ist.neu(B, H, clBtnFace);
      Soll.neu(B, H, clBtnFace);
      for (TCanvas* C : {&Ist.Canvas, &Soll.Canvas}) {
        C->Pen.Color = Rand;
        C->Pen.Width = Stift;
      }
      Ist.Canvas.Raster(X, Y, Teilung, Seite, Spalten, Zeilen, Fuellung.data(), Rahmen);
      for (int32_t s = 0; s < Spalten; ++s)
        for (int32_t z = 0; z < Zeilen; ++z) {
          Soll.Canvas.Brush.Color = Fuellung[static_cast<size_t>(s * Zeilen + z)];
          const int32_t X1 = X + s * Teilung, Y1 = Y + z * Teilung;
          if (Rahmen)
            Soll.Canvas.Rectangle(X1, Y1, X1 + Seite, Y1 + Seite);
          else
            Soll.Canvas.FillRect(X1, Y1, X1 + Seite, Y1 + Seite);
        }
      ASSERT_TRUE(gleicheBilder(Ist, Soll))
          << "Fall " << Fall << ": " << X << "," << Y << " Seite " << Seite << " Teilung " << Teilung << " " << Spalten
          << "x" << Zeilen << (Rahmen ? "" : " ohne Rahmen");
      EXPECT_EQ(Ist.Canvas.Brush.Color, Fuellung.back());
      EXPECT_EQ(Ist.Canvas.Brush.Style, bsSolid);
    }
  }
}

// Nur die genannten Felder, in ihrer Folge, über einem Bild, das schon etwas
// zeigt: was ein Rectangle je genanntem Feld zeichnete, und sonst bleibt jedes Pixel.
TEST(Raster, FelderGleichenEinemRechteckJeGenanntemFeld)
{
  std::mt19937 Zufall(2712);
  const auto zahl = [&](int32_t a, int32_t b) { return std::uniform_int_distribution<int32_t>(a, b)(Zufall); };
  for (int Fall = 0; Fall < 400; ++Fall) {
    const int32_t B = zahl(1, 140), H = zahl(1, 140);
    TBitmap Ist(B, H), Soll(B, H);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < B; ++x) Ist.Bild.Zeile(y)[x] = Soll.Bild.Zeile(y)[x] = Zufall() | 0xFF000000u;
    const int32_t X = zahl(-20, 60), Y = zahl(-20, 60), Seite = zahl(1, 18), Teilung = zahl(Seite - 2, Seite + 3);
    const int32_t Spalten = zahl(1, 7), Zeilen = zahl(1, 7);
    std::vector<TColor> Fuellung(static_cast<size_t>(Spalten * Zeilen));
    for (TColor& F : Fuellung) F = static_cast<TColor>(Zufall()) & 0xFFFFFF;
    // Eine Auswahl in beliebiger Folge, auch keine oder alle
    std::vector<int32_t> Felder;
    const int32_t Anteil = zahl(0, 4);
    for (int32_t k = 0; k < Spalten * Zeilen; ++k)
      if (zahl(0, 3) < Anteil) Felder.push_back(k);
    std::shuffle(Felder.begin(), Felder.end(), Zufall);
    const TColor Rand = static_cast<TColor>(Zufall()) & 0xFFFFFF;
    const int32_t Stift = zahl(0, 4) == 0 ? 3 : 1;
    for (TCanvas* C : {&Ist.Canvas, &Soll.Canvas}) {
      C->Pen.Color = Rand;
      C->Pen.Width = Stift;
    }
    // Ohne Rahmen über dem Bild mit Rahmen: so zeigt sich auch, dass er keinen zeichnet.
    for (const bool Rahmen : {true, false}) {
      const uint64_t Vorher = Ist.Bild.Stand;
      Ist.Canvas.RasterFelder(X, Y, Teilung, Seite, Spalten, Zeilen, Fuellung.data(), Felder.data(), Felder.size(),
                              Rahmen);
      for (const int32_t k : Felder) {
        const int32_t s = k / Zeilen, z = k % Zeilen;
        Soll.Canvas.Brush.Color = Fuellung[static_cast<size_t>(k)];
        const int32_t X1 = X + s * Teilung, Y1 = Y + z * Teilung;
        if (Rahmen)
          Soll.Canvas.Rectangle(X1, Y1, X1 + Seite, Y1 + Seite);
        else
          Soll.Canvas.FillRect(X1, Y1, X1 + Seite, Y1 + Seite);
      }
      ASSERT_TRUE(gleicheBilder(Ist, Soll))
          << "Fall " << Fall << ": " << X << "," << Y << " Seite " << Seite << " Teilung " << Teilung << " " << Spalten
          << "x" << Zeilen << ", " << Felder.size() << " Felder" << (Rahmen ? "" : " ohne Rahmen");
      if (Felder.empty()) continue;
      EXPECT_EQ(Ist.Canvas.Brush.Color, Fuellung[static_cast<size_t>(Felder.back())]);
      EXPECT_NE(Ist.Bild.Stand, Vorher) << "Fall " << Fall;
      // Die Füllungen gewechselt, damit das zweite Zeichnen etwas ändert
      for (TColor& F : Fuellung) F ^= 0x00FF00;
    }
  }
}

// Jeder Zeichenbefehl gibt dem Feld einen neuen Stand, gleich über welche
// Zeichenfläche; ein neues Bild beginnt von vorn.
TEST(Raster, JederZeichenbefehlGibtDemFeldEinenNeuenStand)
{
  TBitmap Bild(40, 30);
  TCanvas Zweite(&Bild.Bild);
  std::vector<uint64_t> Staende{Bild.Bild.Stand};
  Bild.Canvas.Rectangle(1, 1, 5, 5);
  Staende.push_back(Bild.Bild.Stand);
  Zweite.MoveTo(0, 0);
  EXPECT_EQ(Bild.Bild.Stand, Staende.back()) << "MoveTo zeichnet nichts";
  Zweite.LineTo(10, 10);
  Staende.push_back(Bild.Bild.Stand);
  const TColor Gelb = clYellow;
  Bild.Canvas.Raster(0, 0, 11, 10, 1, 1, &Gelb);
  Staende.push_back(Bild.Bild.Stand);
  Bild.Bild.veraendert();
  Staende.push_back(Bild.Bild.Stand);
  for (size_t i = 1; i < Staende.size(); ++i)
    for (size_t j = 0; j < i; ++j) EXPECT_NE(Staende[i], Staende[j]) << i << " " << j;
  Bild.neu(40, 30);
  EXPECT_EQ(Bild.Bild.Stand, 0u);
}

// Alle 2.500 Quadrate zugleich geändert: jedes wird neu gezeichnet, und die
// Liste der Geänderten reicht bis zum letzten.
TEST(WeltZeichnen, AlleQuadrateZugleichGeaendert)
{
  TBitmap Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace);
  tWelt W(&Flaeche.Canvas);
  RandSeed = 31;
  W.Init();
  jederPartner(W, [&](tPartner& P) { P.Typ = P.NeuerTyp = P.Typ % 3 + 1; });
  W.zeichne();
  EXPECT_EQ(gitterFehler(W, [&](int x, int y) { return Flaeche.Pixel(x, y); }), "");
}

// Die Welt zeichnet nur die Quadrate, deren Typ sich seit ihrem letzten
// Zeichnen änderte. Zufällige Folgen von Generationen, Init, Neustart, neuen
// Bildgrößen, fremdem Zeichnen und von Hand gesetzten Typen; nach jedem
// Zeichnen der Welt muss das Bild dem gleichen, das ein volles Neuzeichnen
// aller Quadrate über dem Bild davor ergäbe.
TEST(WeltZeichnen, NurGeaenderteQuadrateGleichenEinemVollenNeuzeichnen)
{
  TBitmap Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace), Anderes(FlaecheBreite, FlaecheHoehe, clBtnFace);
  tWelt W(&Flaeche.Canvas);
  TDiagramm D;
  Welt = &W;
  Diagramm = &D;
  D.Init();
  RandSeed = 20261222;
  W.Init();

  std::mt19937 Zufall(1234);
  const auto zahl = [&](int32_t a, int32_t b) { return std::uniform_int_distribution<int32_t>(a, b)(Zufall); };
  TBitmap Vorher(1, 1), Soll(1, 1);
  // Was ein volles Neuzeichnen über dem Bild von vorher ergäbe: jeder Partner für sich
  const auto vollNeu = [&] {
    kopiere(Vorher, Soll);
    Soll.Canvas.Pen.Width = Flaeche.Canvas.Pen.Width;
    jederPartner(W, [&](tPartner& P) {
      P.Canvas = &Soll.Canvas;
      P.zeichne();
      P.Canvas = &Flaeche.Canvas;
    });
  };

  for (int Zug = 0; Zug < 600; ++Zug) {
    const int32_t Art = zahl(0, 12);
    kopiere(Flaeche, Vorher);
    const char* Was = "";
    if (Art <= 4) {
      Was = "Schritt";
      W.Schritt();
    } else if (Art == 5) {
      Was = "Init";
      W.Init();
    } else if (Art == 6) {
      Was = "Neustart";
      W.Init();
      D.Init();
    } else if (Art == 7) {
      Was = "zeichne";
      W.zeichne();
    } else if (Art == 8) {
      // Ein neues Bild, auch kleiner als das Gitter
      Flaeche.neu(zahl(200, 700), zahl(200, 700), clBtnFace);
      continue;
    } else if (Art == 9) {
      // Fremdes Zeichnen über die Fläche der Welt, eine zweite oder an beiden vorbei
      TCanvas Zweite(&Flaeche.Bild);
      TCanvas& C = zahl(0, 1) ? Flaeche.Canvas : Zweite;
      const int32_t x = zahl(0, 560), y = zahl(0, 600);
      C.Brush.Color = static_cast<TColor>(Zufall()) & 0xFFFFFF;
      switch (zahl(0, 4)) {
        case 0:
          C.Rectangle(x, y, x + zahl(1, 30), y + zahl(1, 30));
          break;
        case 1:
          C.MoveTo(x, y);
          C.LineTo(zahl(0, 560), zahl(0, 600));
          break;
        case 2:
          if (x < Flaeche.Breite() && y < Flaeche.Hoehe()) Flaeche.Bild.Zeile(y)[x] = 0xFF123456u;
          Flaeche.Bild.veraendert();
          break;
        default:
          Flaeche.Canvas.Pen.Width = zahl(0, 2) == 0 ? zahl(2, 5) : 1;
      }
      continue;
    } else if (Art == 10) {
      // Die Welt zeichnet eine Weile woanders hin und kommt zurück
      Flaeche.Canvas.Bild = &Anderes.Bild;
      W.Schritt();
      Flaeche.Canvas.Bild = &Flaeche.Bild;
      continue;
    } else if (Art == 11) {
      // Typen von Hand, wie Tests sie setzen
      for (int i = 0; i < 30; ++i) {
        tPartner& P = W.aendereFeld(zahl(0, 49), zahl(0, 49));
        P.Typ = P.NeuerTyp = zahl(1, 3);
      }
      continue;
    } else {
      // Ohne Bild, wie kontorlauf rechnet
      Flaeche.Canvas.Bild = nullptr;
      W.Schritt();
      W.Init();
      Flaeche.Canvas.Bild = &Flaeche.Bild;
      continue;
    }
    vollNeu();
    ASSERT_TRUE(gleicheBilder(Flaeche, Soll)) << "Zug " << Zug << " (" << Was << ")";
  }
  Diagramm = nullptr;
  Welt = nullptr;
}

}  // namespace
