#pragma once

#include "model/uWelt.h"
#include "platform/Farben.h"

#include <cstdint>
#include <string>

// Die Prüfung "jedes Quadrat in der Farbe seines Partners", für die Zeichenfläche
// wie für den Schirm. Unabhängig von der Zeichenfläche gerechnet: 10 × 10 Quadrate
// im Abstand 11 ab y = 40, schwarzer Rand, dazwischen eine Zeile bzw. Spalte
// Fensterfarbe.

// Was das Hauptfenster an (x, y) seiner Client-Fläche zeigen muss, innerhalb des Gitters
inline TColor erwartetesGitterpixel(const tWelt& W, int32_t x, int32_t y)
{
  static constexpr TColor FarbeVon[4] = {clBtnFace, clGreen, clRed, clYellow};
  const int32_t dx = x % Rasterweite, dy = (y - GitterOben) % Rasterweite;
  if (dx >= Quadratseite || dy >= Quadratseite) return clBtnFace;
  if (dx == 0 || dx == Quadratseite - 1 || dy == 0 || dy == Quadratseite - 1) return clBlack;
  return FarbeVon[W.Feld(x / Rasterweite, (y - GitterOben) / Rasterweite).Typ];
}

// Abweichungen des Gitters von der Welt; leer, wenn jedes Pixel stimmt.
// PixelAn(x, y) liefert die Farbe des Bilds an (x, y) der Client-Fläche.
template <class PixelAn>
std::string gitterFehler(const tWelt& W, PixelAn&& Pixel)
{
  int32_t Fehler = 0;
  std::string Erstes;
  for (int32_t y = GitterOben; y < GitterOben + GitterSeite; ++y)
    for (int32_t x = 0; x < GitterSeite; ++x) {
      if (Pixel(x, y) == erwartetesGitterpixel(W, x, y)) continue;
      if (Fehler++ == 0) Erstes = "erstes bei (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  return Fehler ? std::to_string(Fehler) + " falsche Pixel, " + Erstes : "";
}
