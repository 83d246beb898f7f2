#include "model/Gitterlage.h"

#include "Gitterfarben.h"
#include "JederPartner.h"
#include "Treffertafel.h"

#include "model/uWelt.h"
#include "platform/TBitmap.h"
#include "platform/Zufall.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

namespace {

std::string alsText(const std::optional<tQuadrat>& Q)
{
  return Q ? std::to_string(Q->Spalte) + "," + std::to_string(Q->Zeile) : "keines";
}

// Die Lagen, die das Programm zeigt: die Fläche der Welt mit der Knopfleiste
// darüber, das Gitterbild in der Teilung des Entwurfs, kleiner und auf Schirmen
// doppelter und dreifacher Dichte, und die kleinste und größte Teilung der Seite.
TEST(Gitterlage, TreffertafelInJederLage)
{
  for (const tGitterlage& L : {Flaechengitter, Bildlage(), Bildlage(3), Bildlage(6), Bildlage(22), Bildlage(33),
                               Bildlage(64), lageInTeilung(Groesse, Groesse, 16, 7, 95)}) {
    SCOPED_TRACE("Teilung " + std::to_string(L.Teilung) + " ab " + std::to_string(L.Links) + "," +
                 std::to_string(L.Oben));
    for (const tTreffer& T : Treffertafel) {
      const int32_t x = stelleX(L, T), y = stelleY(L, T);
      SCOPED_TRACE(std::string(T.Was) + " bei " + std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(alsText(L.QuadratBei(x, y)), alsText(T.Ohne));
      EXPECT_EQ(alsText(L.QuadratBei(x, y, true)), alsText(T.Mit));
    }
  }
}

// Die Fläche des Hauptfensters Pixel für Pixel an ihren Rändern: links und oben
// vom Gitter, an der ersten und letzten Lücke und jenseits des Bildes
TEST(Gitterlage, FlaecheAnDenKanten)
{
  const struct {
    int32_t x, y;
    std::optional<tQuadrat> Ohne, Mit;
  } Faelle[] = {
      {0, 40, tQuadrat{0, 0}, tQuadrat{0, 0}},        {0, 39, std::nullopt, std::nullopt},
      {-1, 40, std::nullopt, std::nullopt},           {-10, 45, std::nullopt, std::nullopt},
      {9, 49, tQuadrat{0, 0}, tQuadrat{0, 0}},        {10, 45, std::nullopt, tQuadrat{0, 0}},
      {5, 50, std::nullopt, tQuadrat{0, 0}},          {11, 51, tQuadrat{1, 1}, tQuadrat{1, 1}},
      {539, 579, tQuadrat{49, 49}, tQuadrat{49, 49}}, {548, 588, tQuadrat{49, 49}, tQuadrat{49, 49}},
      {549, 588, std::nullopt, tQuadrat{49, 49}},     {548, 589, std::nullopt, tQuadrat{49, 49}},
      {550, 588, std::nullopt, std::nullopt},         {548, 590, std::nullopt, std::nullopt},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(std::to_string(F.x) + "," + std::to_string(F.y));
    EXPECT_EQ(alsText(Flaechengitter.QuadratBei(F.x, F.y)), alsText(F.Ohne));
    EXPECT_EQ(alsText(Flaechengitter.QuadratBei(F.x, F.y, true)), alsText(F.Mit));
  }
}

// Teilung, Lücke und Größe des Gitterbildes, und die Teilung eines Gitters
// anderer Größe im Platz des Entwurfs
TEST(Gitterlage, MasseUndGrundteilung)
{
  const struct {
    int32_t Teilung, Luecke, Seite, Breite;
  } Masse[] = {{3, 1, 2, 149},    {10, 1, 9, 499},   {11, 1, 10, 549}, {21, 1, 20, 1049},
               {22, 2, 20, 1098}, {33, 3, 30, 1647}, {64, 5, 59, 3195}};
  for (const auto& M : Masse) {
    const tGitterlage L = Bildlage(M.Teilung);
    EXPECT_EQ(L.Luecke, M.Luecke) << M.Teilung;
    EXPECT_EQ(L.Seite(), M.Seite) << M.Teilung;
    EXPECT_EQ(L.Breite(), M.Breite) << M.Teilung;
    EXPECT_EQ(L.Hoehe(), M.Breite) << M.Teilung;
  }
  EXPECT_EQ(Flaechengitter, lageInTeilung(50, 50, 11, 0, 40));
  const struct {
    int32_t Spalten, Zeilen, Teilung;
  } Grund[] = {{50, 50, 11}, {1, 1, 11},    {49, 20, 11}, {51, 51, 10}, {60, 20, 9},
               {20, 60, 9},  {100, 100, 5}, {550, 1, 1},  {551, 3, 1},  {4096, 4096, 1}};
  for (const auto& G : Grund) EXPECT_EQ(Grundteilung(G.Spalten, G.Zeilen), G.Teilung) << G.Spalten << " × " << G.Zeilen;
}

// Das Gitterbild in jeder Teilung: jedes Pixel, wie die Lage es verlangt, auch
// wenn es Generation für Generation in dasselbe Bild gezeichnet wird (dann nur
// die geänderten Quadrate) und nach einer anderen Teilung zurück; in der Teilung
// des Entwurfs Pixel für Pixel das Gitter der Fläche.
TEST(Gitterbild, JedesPixelNachDerLageAuchNurGeaendertGezeichnet)
{
  TBitmap Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace);
  tWelt W(&Flaeche.Canvas);
  Welt = &W;
  RandSeed = 777;
  W.Init();
  std::mt19937 Zufall(99);
  TBitmap Bild(1, 1);
  for (int Zug = 0; Zug < 12; ++Zug) {
    SCOPED_TRACE(Zug);
    const int32_t Teilung = Zug % 4 == 3 ? 22 : Zug % 5 == 4 ? 3 : Rasterweite;
    if (Zug % 3 == 0)
      W.Schritt();
    else
      for (int i = 0; i < 20; ++i) {
        tPartner& P = W.aendereFeld(static_cast<int32_t>(Zufall() % 50), static_cast<int32_t>(Zufall() % 50));
        P.Typ = P.NeuerTyp = static_cast<int32_t>(Zufall() % 3) + 1;
      }
    W.Gitterbild(Bild, Teilung);
    const tGitterlage L = Bildlage(Teilung);
    ASSERT_EQ(Bild.Breite(), L.Breite());
    ASSERT_EQ(Bild.Hoehe(), L.Hoehe());
    EXPECT_EQ(gitterFehler(
                  W, [&](int x, int y) { return Bild.Pixel(x, y); }, L),
              "");
    if (Teilung != Rasterweite) continue;
    W.zeichne();
    for (int32_t y = 0; y < L.Hoehe(); ++y)
      for (int32_t x = 0; x < L.Breite(); ++x)
        ASSERT_EQ(Bild.Pixel(x, y), Flaeche.Pixel(x, y + GitterOben)) << x << "," << y;
  }
  Welt = nullptr;
}

// Eine Welt jeder Größe in ihrer Grundteilung: Maße und Rand der Quadrate, wie
// die Teilung sie verlangt (ab 4 mit schwarzem Rand, bei 2 und 3 nur die Farbe,
// bei 1 ein Pixel je Partner ohne Lücke), jedes Pixel nach der Lage, auch nur
// geändert gezeichnet, und auf der Fläche dasselbe Bild mittig unter der Knopfleiste.
TEST(Gitterbild, JedeGroesseInIhrerGrundteilung)
{
  const struct {
    int32_t Spalten, Zeilen;
    tNachbarschaft N;
    int32_t Teilung, Luecke, Seite;
    bool Rand;
    int32_t Breite, Hoehe;
  } Faelle[] = {
      {50, 50, tNachbarschaft::Moore, 11, 1, 10, true, 549, 549},
      {100, 100, tNachbarschaft::Moore, 5, 1, 4, true, 499, 499},
      {100, 60, tNachbarschaft::Neumann, 5, 1, 4, true, 499, 299},
      {137, 137, tNachbarschaft::Moore, 4, 1, 3, true, 547, 547},
      {183, 183, tNachbarschaft::Moore, 3, 1, 2, false, 548, 548},
      {250, 250, tNachbarschaft::Neumann, 2, 1, 1, false, 499, 499},
      {40, 275, tNachbarschaft::Moore, 2, 1, 1, false, 79, 549},
      {549, 549, tNachbarschaft::Moore, 1, 0, 1, false, 549, 549},
      {549, 7, tNachbarschaft::Neumann, 1, 0, 1, false, 549, 7},
      // Größer, als die Fenster zeigen: so schreibt kontorlauf das Gitterbild.
      {600, 4, tNachbarschaft::Moore, 1, 0, 1, false, 600, 4},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(std::to_string(F.Spalten) + "x" + std::to_string(F.Zeilen));
    tVersuch V;
    liesGroesse(std::to_string(F.Spalten) + "x" + std::to_string(F.Zeilen), V);
    V.Nachbarschaft = F.N;
    TBitmap Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace);
    tWelt W(&Flaeche.Canvas, V);
    Welt = &W;
    RandSeed = 4242;
    W.Init();
    W.Schritt();

    const tGitterlage L = W.Bildlage();
    EXPECT_EQ(L.Teilung, F.Teilung);
    EXPECT_EQ(L.Luecke, F.Luecke);
    EXPECT_EQ(L.Seite(), F.Seite);
    EXPECT_EQ(L.Rand, F.Rand);
    TBitmap Bild(1, 1);
    W.Gitterbild(Bild);
    ASSERT_EQ(Bild.Breite(), F.Breite);
    ASSERT_EQ(Bild.Hoehe(), F.Hoehe);
    const auto Pixel = [&](int x, int y) { return Bild.Pixel(x, y); };
    EXPECT_EQ(gitterFehler(W, Pixel, L), "");
    // Ohne Lücke ist jedes Pixel das eines Partners, und ein Zug der Maus trifft dasselbe wie ein Klick.
    if (F.Luecke == 0)
      for (int32_t y = 0; y < F.Hoehe; ++y)
        for (int32_t x = 0; x < F.Breite; ++x) {
          ASSERT_NE(Bild.Pixel(x, y), clBtnFace) << x << "," << y;
          ASSERT_EQ(L.QuadratBei(x, y, true), L.QuadratBei(x, y));
          ASSERT_EQ(L.QuadratBei(x, y), (tQuadrat{x, y}));
        }

    // Auf der Fläche dasselbe Bild, mittig unter der Knopfleiste, daneben Fensterfarbe
    const tGitterlage A = W.Lage();
    EXPECT_EQ(A.Links, std::max(0, (GitterSeite - F.Breite) / 2));
    EXPECT_EQ(A.Oben, GitterOben);
    for (int32_t y = 0; y < FlaecheHoehe; ++y)
      for (int32_t x = 0; x < FlaecheBreite; ++x) {
        const bool imBild = x >= A.Links && x < A.Links + F.Breite && y >= A.Oben && y < A.Oben + F.Hoehe;
        ASSERT_EQ(Flaeche.Pixel(x, y), imBild ? Bild.Pixel(x - A.Links, y - A.Oben) : clBtnFace) << x << "," << y;
      }

    // Von Hand geändert und wieder in dasselbe Bild: nur die Geänderten neu
    std::mt19937 Zufall(7);
    for (int i = 0; i < 200; ++i) {
      tPartner& P = W.aendereFeld(static_cast<int32_t>(Zufall() % static_cast<uint32_t>(F.Spalten)),
                                  static_cast<int32_t>(Zufall() % static_cast<uint32_t>(F.Zeilen)));
      P.Typ = P.NeuerTyp = P.Typ % gewitzt + 1;
    }
    W.Gitterbild(Bild);
    EXPECT_EQ(gitterFehler(W, Pixel, L), "");
    W.zeichne();
    if (F.Breite <= FlaecheBreite) {
      EXPECT_EQ(gitterFehler(
                    W, [&](int x, int y) { return Flaeche.Pixel(x, y); }, A),
                "");
    }

    // Größer gezeigt, in Vielfachen der Grundteilung: Lücke und Rand wachsen mit,
    // der Rand bleibt ein Pixel breit; ohne Rand genau das vergrößerte Bild.
    for (const int32_t k : {2, 3}) {
      TBitmap Gross(1, 1);
      W.Gitterbild(Gross, k * F.Teilung);
      const tGitterlage G = Bildlage(F.Spalten, F.Zeilen, k * F.Teilung);
      EXPECT_EQ(G.Luecke, k * F.Luecke);
      EXPECT_EQ(G.Rand, F.Rand);
      ASSERT_EQ(Gross.Breite(), G.Breite());
      EXPECT_EQ(gitterFehler(
                    W, [&](int x, int y) { return Gross.Pixel(x, y); }, G),
                "")
          << "mal " << k;
      if (F.Rand) continue;
      ASSERT_EQ(Gross.Breite(), k * F.Breite);
      ASSERT_EQ(Gross.Hoehe(), k * F.Hoehe);
      for (int32_t y = 0; y < Gross.Hoehe(); ++y)
        for (int32_t x = 0; x < Gross.Breite(); ++x)
          ASSERT_EQ(Gross.Pixel(x, y), Bild.Pixel(x / k, y / k)) << "mal " << k << " bei " << x << "," << y;
    }
    Welt = nullptr;
  }
}

// Welches Quadrat an einem Pixel liegt, in jeder Grundteilung und größer gezeigt:
// die Ränder des ersten und letzten Quadrats, die Lücke dahinter, jenseits des Gitters.
TEST(Gitterlage, QuadratBeiInJederGrundteilung)
{
  for (const auto& [S, Z] : {std::pair{100, 60}, {137, 137}, {183, 183}, {250, 250}, {549, 549}, {40, 275}})
    for (const int32_t k : {1, 2, 3}) {
      const tGitterlage L = lageInTeilung(S, Z, k * Grundteilung(S, Z), 25, 40);
      SCOPED_TRACE(std::to_string(S) + "x" + std::to_string(Z) + " Teilung " + std::to_string(L.Teilung));
      const int32_t T = L.Teilung;
      const struct {
        int32_t x, y;
        std::optional<tQuadrat> Ohne, Mit;
      } Faelle[] = {
          {25, 40, tQuadrat{0, 0}, tQuadrat{0, 0}},
          {24, 40, std::nullopt, std::nullopt},
          {25, 39, std::nullopt, std::nullopt},
          {25 + L.Seite() - 1, 40 + L.Seite() - 1, tQuadrat{0, 0}, tQuadrat{0, 0}},
          {25 + T, 40, tQuadrat{1, 0}, tQuadrat{1, 0}},
          {25 + (S - 1) * T + L.Seite() - 1, 40 + (Z - 1) * T, tQuadrat{S - 1, Z - 1}, tQuadrat{S - 1, Z - 1}},
          {25 + S * T, 40, std::nullopt, std::nullopt},
          {25, 40 + Z * T, std::nullopt, std::nullopt},
      };
      for (const auto& F : Faelle) {
        SCOPED_TRACE(std::to_string(F.x) + "," + std::to_string(F.y));
        EXPECT_EQ(alsText(L.QuadratBei(F.x, F.y)), alsText(F.Ohne));
        EXPECT_EQ(alsText(L.QuadratBei(F.x, F.y, true)), alsText(F.Mit));
      }
      // Die Lücke hinter einem Quadrat trifft nur ein Zug der Maus.
      if (L.Luecke == 0) continue;
      EXPECT_EQ(alsText(L.QuadratBei(25 + L.Seite(), 40)), "keines");
      EXPECT_EQ(alsText(L.QuadratBei(25 + L.Seite(), 40, true)), "0,0");
      EXPECT_EQ(alsText(L.QuadratBei(25 + T - 1, 40 + T - 1, true)), "0,0");
    }
}

}  // namespace
