#pragma once

#include <cstdint>
#include <string_view>

// Farben als $00BBGGRR, wie sie im Programm überall angegeben sind.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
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

// Die Farben, in denen Gitter und Diagramm die Strategien zeigen. "standard" sind
// die Farben des Programms; "kontrast" (nach Okabe und Ito) unterscheiden auch
// Schüler mit Rot-Grün- oder Blau-Gelb-Schwäche und ein Schwarzweißdruck, und
// das Diagramm setzt dazu je Strategie eine eigene Form der Marken.
struct TFarbsatz {
  const char* Name;
  TColor Quadrat[5];  // Füllung je Typ im Gitter, naiv bis pawlow; [0]: noch ohne Strategie
  TColor Kurve[5];    // Kurve und Marke je Strategie im Diagramm; [0] unbenutzt
  // Marken: naiv Quadrat, böse Raute, gewitzt Dreieck, pawlow Dreieck mit der
  // Spitze nach unten; sonst alle Quadrate
  bool Formen;
  // Wie Bildschirmleser die Farben nennen, im Gitter und im Diagramm ([0]: die des Gesamtgewinns)
  const char* Quadratname[5];
  const char* Kurvenname[5];
};

inline constexpr TFarbsatz Standardfarben{
    "standard", {clWhite, clGreen, clRed, clYellow, clBlue}, {clBlack, clGreen, clRed, clOrangeGelb, clBlue},
    false,      {"", "grün", "rot", "gelb", "blau"},         {"schwarz", "grün", "rot", "orange", "blau"}};
// Gitter: Himmelblau, Rostrot, Hellgelb, in Grau jedes Paar mindestens 20 L*
// auseinander, damit auch ein Schwarzweißdruck die drei trennt, und ein
// dunkleres Blau; Kurven dunkler, damit jede auf Weiß mindestens 3:1 Kontrast
// hat: Blau, Dunkelbraun, Ocker, Nachtblau.
inline constexpr TFarbsatz Kontrastfarben{"kontrast",
                                          {clWhite, 0xE9B456, 0x003CAA, 0x6EECF5, 0x5A1E00},
                                          {clBlack, 0x976100, 0x00214B, 0x0087C4, 0x352200},
                                          true,
                                          {"", "himmelblau", "rostrot", "hellgelb", "dunkelblau"},
                                          {"schwarz", "blau", "dunkelbraun", "ocker", "nachtblau"}};

inline constexpr const TFarbsatz* Farbsaetze[2] = {&Standardfarben, &Kontrastfarben};

// Der Farbsatz nach seinem Namen; nullptr für einen unbekannten
constexpr const TFarbsatz* farbsatzNamens(std::string_view Name)
{
  for (const TFarbsatz* S : Farbsaetze)
    if (Name == S->Name) return S;
  return nullptr;
}

// In diesen Farben zeichnen Welt und Diagramm; je Thread, wie die Welt.
extern thread_local constinit const TFarbsatz* Farbsatz;
