#include "platform/QtBild.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Punkte = std::set<std::pair<int, int>>;

// Alle Pixel, die nicht mehr die Grundfarbe haben
Punkte gesetzt(const TBitmap& B, TColor Grund = clWhite)
{
  Punkte P;
  for (int y = 0; y < B.Hoehe(); ++y)
    for (int x = 0; x < B.Breite(); ++x)
      if (B.Pixel(x, y) != Grund) P.insert({x, y});
  return P;
}

TEST(Canvas, FrischeFlaeche)
{
  TBitmap B(4, 4);
  EXPECT_EQ(B.Canvas.Pen.Color, clBlack);
  EXPECT_EQ(B.Canvas.Pen.Width, 1);
  EXPECT_EQ(B.Canvas.Brush.Color, clWhite);
  EXPECT_EQ(B.Canvas.Brush.Style, bsSolid);
  EXPECT_TRUE(gesetzt(B).empty());
}

struct Linie {
  const char* Name;
  int x0, y0, x1, y1;
  Punkte Erwartet;
};

// Dünne Linien: Anfang drin, Ende draußen; liegt die Linie genau zwischen zwei
// Pixeln, gilt das linke bzw. obere.
TEST(Canvas, DuenneLinien)
{
  const Linie Faelle[] = {
      {"waagrecht", 2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {"waagrecht rückwärts", 6, 5, 2, 5, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {"senkrecht nach oben", 3, 6, 3, 3, {{3, 6}, {3, 5}, {3, 4}}},
      {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
      {"steil mit Gleichstand", 0, 0, 1, 2, {{0, 0}, {0, 1}}},
      {"steil, ein Viertel je Zeile", 0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {"steil rückwärts mit Gleichstand", 1, 2, 0, 0, {{1, 2}, {0, 1}}},
      {"flach mit Gleichstand", 0, 0, 2, 1, {{0, 0}, {1, 0}}},
      {"flach aufwärts", 0, 3, 4, 1, {{0, 3}, {1, 2}, {2, 2}, {3, 1}}},
      {"Pfeilspitze", 10, 10, 8, 15, {{10, 10}, {10, 11}, {9, 12}, {9, 13}, {8, 14}}},
      {"Länge null", 4, 4, 4, 4, {}},
  };
  for (const Linie& L : Faelle) {
    TBitmap B(20, 20);
    B.Canvas.MoveTo(L.x0, L.y0);
    B.Canvas.LineTo(L.x1, L.y1);
    EXPECT_EQ(gesetzt(B), L.Erwartet) << L.Name;
  }
}

TEST(Canvas, LineToFuehrtDiePositionWeiter)
{
  TBitmap B(20, 20);
  B.Canvas.MoveTo(2, 2);
  B.Canvas.LineTo(5, 2);
  B.Canvas.LineTo(5, 4);
  EXPECT_EQ(gesetzt(B), (Punkte{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}}));
}

TEST(Canvas, LinieInFarbe)
{
  TBitmap B(5, 5);
  B.Canvas.Pen.Color = clOrangeGelb;
  B.Canvas.MoveTo(0, 0);
  B.Canvas.LineTo(3, 0);
  EXPECT_EQ(B.Pixel(1, 0), clOrangeGelb);
  EXPECT_EQ(ueber(B.Bild).pixel(1, 0), qRgb(255, 200, 0));
}

TEST(Canvas, BreiterStiftLiegtMittigAufDerLinie)
{
  TBitmap B(20, 20);
  B.Canvas.Pen.Width = 3;
  B.Canvas.MoveTo(5, 5);
  B.Canvas.LineTo(10, 5);
  Punkte Erwartet;
  for (int x = 4; x <= 11; ++x)
    for (int y = 4; y <= 6; ++y) Erwartet.insert({x, y});
  EXPECT_EQ(gesetzt(B), Erwartet);
}

TEST(Canvas, RechteckMitRahmenUndFuellung)
{
  TBitmap B(10, 10);
  B.Canvas.Brush.Color = clGreen;
  B.Canvas.Rectangle(2, 3, 6, 7);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool innen = x >= 2 && x <= 5 && y >= 3 && y <= 6;
      const bool Rand = innen && (x == 2 || x == 5 || y == 3 || y == 6);
      const TColor Erwartet = !innen ? clWhite : Rand ? clBlack : clGreen;
      EXPECT_EQ(B.Pixel(x, y), Erwartet) << x << "," << y;
    }
}

// Jede Breite und Höhe bis 20 × 5, ganz im Bild und halb außerhalb
TEST(Canvas, RechteckeAllerKleinenGroessen)
{
  for (int x0 : {3, -2})
    for (int w = 1; w <= 20; ++w)
      for (int h = 1; h <= 5; ++h) {
        TBitmap B(30, 10, clBtnFace);
        B.Canvas.Brush.Color = clYellow;
        B.Canvas.Rectangle(x0, 2, x0 + w, 2 + h);
        for (int y = 0; y < 10; ++y)
          for (int x = 0; x < 30; ++x) {
            const bool innen = x >= x0 && x < x0 + w && y >= 2 && y < 2 + h;
            const bool Rand = x == x0 || x == x0 + w - 1 || y == 2 || y == 1 + h;
            const TColor Erwartet = !innen ? clBtnFace : Rand ? clBlack : clYellow;
            ASSERT_EQ(B.Pixel(x, y), Erwartet) << "x0 " << x0 << " " << w << "×" << h << " bei " << x << "," << y;
          }
      }
}

TEST(Canvas, RechteckOhneFuellungUndVertauschteEcken)
{
  TBitmap B(10, 10, clRed);
  B.Canvas.Brush.Style = bsClear;
  B.Canvas.Rectangle(6, 7, 2, 3);
  EXPECT_EQ(B.Pixel(2, 3), clBlack);
  EXPECT_EQ(B.Pixel(5, 6), clBlack);
  EXPECT_EQ(B.Pixel(3, 4), clRed);
  EXPECT_EQ(B.Pixel(6, 7), clRed);
}

// Nur die Füllung im Pinsel, X1 bis X2-1: kein Rahmen, auch nicht mit breitem
// Stift; vertauschte Ecken, eine leere Fläche und was außerhalb liegt, wie bei Rectangle.
TEST(Canvas, FillRectOhneRahmen)
{
  TBitmap B(10, 10);
  B.Canvas.Pen.Width = 3;
  B.Canvas.Brush.Color = clGreen;
  B.Canvas.FillRect(6, 7, 2, 3);
  Punkte Erwartet;
  for (int y = 3; y < 7; ++y)
    for (int x = 2; x < 6; ++x) Erwartet.insert({x, y});
  EXPECT_EQ(gesetzt(B), Erwartet);
  EXPECT_EQ(B.Pixel(2, 3), clGreen);
  EXPECT_EQ(B.Pixel(5, 6), clGreen);

  TBitmap C(4, 4);
  C.Canvas.Brush.Color = clRed;
  C.Canvas.FillRect(1, 1, 1, 3);
  EXPECT_TRUE(gesetzt(C).empty());
  const uint64_t Vorher = C.Bild.Stand;
  C.Canvas.FillRect(-5, 3, 2, 100);
  EXPECT_EQ(gesetzt(C), (Punkte{{0, 3}, {1, 3}}));
  EXPECT_NE(C.Bild.Stand, Vorher);
  TCanvas OhneBild;
  OhneBild.FillRect(0, 0, 5, 5);
}

TEST(Canvas, RechteckRahmenMitBreitemStift)
{
  TBitmap B(12, 12);
  B.Canvas.Pen.Width = 3;
  B.Canvas.Rectangle(1, 1, 10, 10);
  // Rahmen um die Randpixel 1 und 9: Spalten 0..2 und 8..10
  for (int x : {0, 1, 2, 8, 9, 10}) EXPECT_EQ(B.Pixel(x, 5), clBlack) << x;
  for (int x : {3, 7, 11}) EXPECT_EQ(B.Pixel(x, 5), clWhite) << x;
  EXPECT_EQ(B.Pixel(5, 0), clBlack);
  EXPECT_EQ(B.Pixel(5, 11), clWhite);
}

TEST(Canvas, AusserhalbWirdAbgeschnitten)
{
  TBitmap B(8, 8);
  B.Canvas.Pen.Width = 3;
  B.Canvas.Rectangle(-50, -50, 3, 3);
  B.Canvas.MoveTo(-100, 4);
  B.Canvas.LineTo(100000, 4);
  B.Canvas.Pen.Width = 1;
  B.Canvas.MoveTo(5, -10);
  B.Canvas.LineTo(5, 1000);
  B.Canvas.Rectangle(6, 6, 40, 40);
  EXPECT_EQ(B.Pixel(1, 1), clBlack);
  EXPECT_EQ(B.Pixel(0, 4), clBlack);
  EXPECT_EQ(B.Pixel(7, 5), clBlack);
  EXPECT_EQ(B.Pixel(5, 7), clBlack);
  EXPECT_EQ(B.Pixel(7, 7), clWhite);

  TCanvas OhneBild;
  OhneBild.MoveTo(0, 0);
  OhneBild.LineTo(10, 10);
  OhneBild.Rectangle(0, 0, 5, 5);
  OhneBild.TextOut(0, 0, "x");
}

TEST(Canvas, TextAufPinselfarbe)
{
  TBitmap B(60, 20);
  B.Canvas.Brush.Color = clRed;
  B.Canvas.TextOut(3, 2, "naiv: ");
  bool schwarz = false;
  int links = 60, rechts = -1, oben = 20;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      const TColor F = B.Pixel(x, y);
      if (F == clWhite) continue;
      schwarz |= F == clBlack;
      EXPECT_TRUE(F == clBlack || F == clRed) << x << "," << y;
      links = std::min(links, x);
      rechts = std::max(rechts, x);
      oben = std::min(oben, y);
    }
  EXPECT_TRUE(schwarz);
  EXPECT_EQ(links, 3);
  EXPECT_EQ(oben, 2);
  EXPECT_EQ(B.Pixel(3, 2), clRed);
  EXPECT_GT(rechts, 20);
}

}  // namespace
