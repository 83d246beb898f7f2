#include "platform/TBitmap.h"

TBitmap::TBitmap(int32_t Breite, int32_t Hoehe, TColor Farbe) { neu(Breite, Hoehe, Farbe); }

void TBitmap::neu(int32_t Breite, int32_t Hoehe, TColor Farbe)
{
  Speicher.assign(static_cast<size_t>(Breite) * static_cast<size_t>(Hoehe), alsPixel(Farbe));
  Bild = TPixelfeld{Speicher.data(), Breite, Hoehe, Breite};
}
