#pragma once

#include "model/uWelt.h"
#include "platform/Farben.h"

#include <cstdint>
#include <string>

// Die Prüfung "jedes Quadrat in der Farbe seines Partners", für die Zeichenfläche
// wie für den Schirm. Unabhängig von der Zeichenfläche gerechnet, aus der Lage
// des Gitters auf der Fläche (10 × 10 Quadrate im Abstand 11 ab y = 40): schwarzer
// Rand, dazwischen eine Zeile bzw. Spalte Fensterfarbe; in einer Lage ohne Rand
// das ganze Quadrat in seiner Farbe.

// Was das Hauptfenster an (x, y) seiner Client-Fläche zeigen muss, innerhalb des
// Gitters; an (x, y) eines Gitterbildes, in dessen Lage L.
inline TColor erwartetesGitterpixel(const tWelt& W, int32_t x, int32_t y, const tGitterlage& L = Flaechengitter)
{
  static constexpr TColor FarbeVon[4] = {clBtnFace, clGreen, clRed, clYellow};
  const auto Q = L.QuadratBei(x, y);
  if (!Q) return clBtnFace;
  const int32_t dx = x - L.QuadratLinks(Q->Spalte), dy = y - L.QuadratOben(Q->Zeile);
  if (L.Rand && (dx == 0 || dx == L.Seite() - 1 || dy == 0 || dy == L.Seite() - 1)) return clBlack;
  return FarbeVon[W.Feld(Q->Spalte, Q->Zeile).Typ];
}

// Abweichungen des Gitters von der Welt; leer, wenn jedes Pixel stimmt.
// PixelAn(x, y) liefert die Farbe des Bilds an (x, y) der Client-Fläche, oder
// des Gitterbildes in Lage L.
template <class PixelAn>
std::string gitterFehler(const tWelt& W, PixelAn&& Pixel, const tGitterlage& L = Flaechengitter)
{
  int32_t Fehler = 0;
  std::string Erstes;
  for (int32_t y = L.Oben; y < L.Oben + L.Hoehe(); ++y)
    for (int32_t x = L.Links; x < L.Links + L.Breite(); ++x) {
      if (Pixel(x, y) == erwartetesGitterpixel(W, x, y, L)) continue;
      if (Fehler++ == 0) Erstes = "erstes bei (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  return Fehler ? std::to_string(Fehler) + " falsche Pixel, " + Erstes : "";
}
