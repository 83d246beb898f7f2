#pragma once

#include <cstdint>

// Farben als $00BBGGRR, wie sie im Programm überall angegeben sind.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
// Orange-Gelb der gewitzt-Kurve: Rot 255, Grün 200, Blau 0
constexpr TColor clOrangeGelb = 0x00C8FF;
// Die Flächenfarbe der Knöpfe und Fenster, fest, damit jedes Bild gleich aussieht
constexpr TColor clBtnFace = 0xF0F0F0;

// Das Pixel im QImage-Format RGB32 (0xFFRRGGBB)
constexpr uint32_t alsPixel(TColor Farbe)
{
  return 0xFF000000u | ((Farbe & 0xFFu) << 16) | (Farbe & 0xFF00u) | ((Farbe >> 16) & 0xFFu);
}

// Zurück von einem Pixel zu $00BBGGRR, für Tests und Werkzeuge
constexpr TColor alsFarbe(uint32_t Pixel)
{
  return ((Pixel & 0xFFu) << 16) | (Pixel & 0xFF00u) | ((Pixel >> 16) & 0xFFu);
}
