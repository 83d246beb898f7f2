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
  } Grund[] = {{50, 50, 11}, {1, 1, 11},  {49, 20, 11},  {51, 51, 10},
               {60, 20, 9},  {20, 60, 9}, {100, 100, 5}, {550, 1, 1}};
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

}  // namespace
