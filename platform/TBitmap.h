#pragma once

#include "platform/TCanvas.h"

#include <cstdint>
#include <vector>

// Ein behaltenes Bild mit seiner Zeichenfläche, im eigenen Speicher. Es braucht
// kein Fenster und keinen GUI-Thread; ein Fenster zeigt es nur an.
class TBitmap {
 public:
  TBitmap(int32_t Breite, int32_t Hoehe, TColor Farbe = clWhite);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Neues Bild der Größe in der Farbe; Stift, Pinsel und Schrift bleiben.
  void neu(int32_t Breite, int32_t Hoehe, TColor Farbe = clWhite);
  int32_t Breite() const { return Bild.Breite; }
  int32_t Hoehe() const { return Bild.Hoehe; }
  TColor Pixel(int32_t X, int32_t Y) const { return alsFarbe(Bild.Zeile(Y)[X]); }
  // Alle Pixel Zeile für Zeile, ohne Lücke zwischen den Zeilen
  const std::vector<uint32_t>& Pixelwerte() const { return Speicher; }

  TPixelfeld Bild;  // über Speicher
  TCanvas Canvas{&Bild};

 private:
  std::vector<uint32_t> Speicher;
};
