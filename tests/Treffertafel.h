#pragma once

#include "model/Gitterlage.h"

#include <cstdint>
#include <optional>

// Welches Quadrat an einem Pixel liegt, an den Kanten: Fälle für jede Lage eines
// Gitters aus 50 × 50 Quadraten, für den Kern wie für das Fenster. Eine Stelle
// ist ein Quadrat (auch eines vor oder hinter dem Gitter) und ein Pixel darin.
enum class Pixel { Erstes, Mitte, Letztes, Luecke, LueckeEnde };

struct tTreffer {
  int32_t Spalte;
  Pixel InSpalte;
  int32_t Zeile;
  Pixel InZeile;
  std::optional<tQuadrat> Ohne;  // das Quadrat, das ein Klick trifft
  std::optional<tQuadrat> Mit;   // das Quadrat, das ein Zug der Maus trifft (mit Lücke)
  const char* Was;
};

// Die Stelle eines Falls in Pixeln der Lage
inline int32_t stelle(const tGitterlage& L, int32_t Quadrat, Pixel P, int32_t Ursprung)
{
  const int32_t Versatz[] = {0, L.Seite() / 2, L.Seite() - 1, L.Seite(), L.Teilung - 1};
  return Ursprung + Quadrat * L.Teilung + Versatz[static_cast<int32_t>(P)];
}
inline int32_t stelleX(const tGitterlage& L, const tTreffer& T) { return stelle(L, T.Spalte, T.InSpalte, L.Links); }
inline int32_t stelleY(const tGitterlage& L, const tTreffer& T) { return stelle(L, T.Zeile, T.InZeile, L.Oben); }

inline constexpr tTreffer Treffertafel[] = {
    {0, Pixel::Erstes, 0, Pixel::Erstes, tQuadrat{0, 0}, tQuadrat{0, 0}, "erstes Pixel, Rand"},
    {0, Pixel::Letztes, 0, Pixel::Letztes, tQuadrat{0, 0}, tQuadrat{0, 0}, "letztes Pixel, Rand"},
    {0, Pixel::Mitte, 0, Pixel::Mitte, tQuadrat{0, 0}, tQuadrat{0, 0}, "innen"},
    {0, Pixel::Luecke, 0, Pixel::Mitte, std::nullopt, tQuadrat{0, 0}, "Lücke rechts"},
    {0, Pixel::Mitte, 0, Pixel::Luecke, std::nullopt, tQuadrat{0, 0}, "Lücke darunter"},
    {0, Pixel::LueckeEnde, 0, Pixel::LueckeEnde, std::nullopt, tQuadrat{0, 0}, "Ende beider Lücken"},
    {1, Pixel::Erstes, 0, Pixel::Mitte, tQuadrat{1, 0}, tQuadrat{1, 0}, "erstes Pixel des Nachbarn"},
    {17, Pixel::Mitte, 23, Pixel::Letztes, tQuadrat{17, 23}, tQuadrat{17, 23}, "unterer Rand mitten im Gitter"},
    {49, Pixel::Erstes, 0, Pixel::Erstes, tQuadrat{49, 0}, tQuadrat{49, 0}, "letzte Spalte"},
    {49, Pixel::Letztes, 49, Pixel::Letztes, tQuadrat{49, 49}, tQuadrat{49, 49}, "letztes Pixel des Bildes"},
    {49, Pixel::Luecke, 49, Pixel::Mitte, std::nullopt, tQuadrat{49, 49}, "hinter dem Bild, rechts"},
    {0, Pixel::Mitte, 49, Pixel::LueckeEnde, std::nullopt, tQuadrat{0, 49}, "hinter dem Bild, unten"},
    {50, Pixel::Erstes, 0, Pixel::Mitte, std::nullopt, std::nullopt, "rechts neben dem Gitter"},
    {0, Pixel::Mitte, 50, Pixel::Erstes, std::nullopt, std::nullopt, "unter dem Gitter"},
    {-1, Pixel::LueckeEnde, 0, Pixel::Mitte, std::nullopt, std::nullopt, "ein Pixel links davor"},
    {0, Pixel::Mitte, -1, Pixel::LueckeEnde, std::nullopt, std::nullopt, "ein Pixel darüber"},
    {-1, Pixel::Mitte, 3, Pixel::Mitte, std::nullopt, std::nullopt, "links davor, weniger als eine Teilung"},
    {4, Pixel::Mitte, -1, Pixel::Erstes, std::nullopt, std::nullopt, "eine Teilung darüber"},
    {-1, Pixel::Mitte, -1, Pixel::Mitte, std::nullopt, std::nullopt, "links oben davor"},
};
