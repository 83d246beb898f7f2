#pragma once

#include "platform/Farben.h"

#include <cstdint>
#include <string>
#include <string_view>

enum TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  int32_t Width = 1;  // in Pixeln
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// Eine serifenlose Schrift mit den Breiten, für die Legende und Knöpfe
// entworfen sind; die übliche DejaVu Sans ist so breit, dass Texte überlappen
// oder abgeschnitten werden. Fehlt sie, wählt die Plattform die nächste serifenlose.
struct TFont {
  TColor Color = clBlack;
  std::string Name = "Liberation Sans";
  int32_t Groesse = 11;  // in Pixeln
};

// Pixel im Speicher eines anderen: 32 Bit je Pixel als 0xFFRRGGBB (alsPixel),
// Zeile für Zeile von oben.
struct TPixelfeld {
  uint32_t* Pixel = nullptr;  // Zeile 0, Spalte 0
  int32_t Breite = 0;         // in Pixeln
  int32_t Hoehe = 0;          // in Pixeln
  int32_t Zeilenabstand = 0;  // von einer Zeile zur nächsten, in Pixeln
  // Wann zuletzt darin gezeichnet wurde: jeder Zeichenbefehl einer TCanvas gibt
  // dem Feld einen neuen, nie wiederkehrenden Stand, ein neues Feld beginnt bei 0.
  // Wer sich merkt, was er gezeichnet hat (die Welt ihre Quadrate), sieht daran,
  // ob seither ein anderer darin gezeichnet hat.
  uint64_t Stand = 0;

  uint32_t* Zeile(int32_t Y) const { return Pixel + static_cast<intptr_t>(Y) * Zeilenabstand; }
  // Für jeden, der an TCanvas vorbei in Pixel schreibt
  void veraendert();
};

// Zeichen setzen kann nur die Plattform, mit ihrer Schrift; das Programm gibt
// ihr Ort, Farbe und Text (UTF-8) und lässt sie die Glyphen zeichnen.
class TSchriftsatz {
 public:
  virtual ~TSchriftsatz() = default;

  struct Mass {
    int32_t Breite, Hoehe;  // in Pixeln
  };
  virtual Mass miss(const TFont& Schrift, std::string_view Text) = 0;
  // Nur die Glyphen in Schrift.Color, links oben bei X, Y; was über das Feld
  // hinausragt, fällt weg.
  virtual void setze(const TPixelfeld& Feld, int32_t X, int32_t Y, const TFont& Schrift, std::string_view Text) = 0;
};

// Der Schriftsatz des Programms, vom Programm beim Start gesetzt (Qt, die Seite
// im Browser); ohne ihn bleibt jeder Text weg.
extern TSchriftsatz* Schriftsatz;

// Zeichenfläche über einem Pixelfeld mit den Pixelregeln, auf denen alle Bilder
// des Programms beruhen: Linien ohne ihren Endpunkt, Rechtecke von X1 bis X2-1
// mit Rahmen und Füllung. Was außerhalb des Feldes liegt, fällt weg; ohne Feld
// wird nichts gezeichnet (so rechnet kontorlauf ohne Ausgabebilder).
// Einstellungen bleiben, bis sie geändert werden.
class TCanvas {
 public:
  explicit TCanvas(TPixelfeld* Feld = nullptr) : Bild(Feld) {}

  TPen Pen;
  TBrush Brush;
  TFont Font;

  void MoveTo(int32_t X, int32_t Y);
  void LineTo(int32_t X, int32_t Y);
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // Nur die Füllung im Pinsel, ohne Rahmen: X1 bis X2-1, Y1 bis Y2-1
  void FillRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void TextOut(int32_t X, int32_t Y, std::string_view Text);
  // Spalten × Zeilen Rechtecke der Seite Seite im Abstand Teilung, das erste links
  // oben bei X, Y, mit Rahmen im Stift und Füllung Fuellung[Spalte * Zeilen + Zeile]:
  // dieselben Pixel wie ein Rectangle je Rechteck mit dem Pinsel bsSolid, Spalte für
  // Spalte. Liegt das Raster ganz im Feld, wird es Zeile für Zeile des Bildes
  // geschrieben; so folgen die Schreibzugriffe dem Speicher. Danach ist der Pinsel,
  // wie das letzte Rectangle ihn ließe. Ohne Rahmen: dieselben Pixel wie ein
  // FillRect je Rechteck, der Stift zählt nicht.
  void Raster(int32_t X, int32_t Y, int32_t Teilung, int32_t Seite, int32_t Spalten, int32_t Zeilen,
              const TColor* Fuellung, bool Rahmen = true);
  // Nur die Rechtecke Felder[0..n) dieses Rasters (Nummer Spalte * Zeilen + Zeile,
  // in dieser Folge), die anderen bleiben: dieselben Pixel wie ein Rectangle (ohne
  // Rahmen ein FillRect) je Nummer. Danach ist der Pinsel, wie das letzte Rectangle ihn ließe.
  void RasterFelder(int32_t X, int32_t Y, int32_t Teilung, int32_t Seite, int32_t Spalten, int32_t Zeilen,
                    const TColor* Fuellung, const int32_t* Felder, size_t n, bool Rahmen = true);

  TPixelfeld* Bild;  // nicht im Besitz; nullptr: zeichnet nichts

 private:
  // Ein neuer Stand des Feldes vor jedem Zeichnen
  void zeichnet() const;
  void fuelle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Pixel);
  void punkt(int32_t X, int32_t Y, uint32_t Pixel);
  // Ob ein Raster Zeile für Zeile des Bildes geschrieben werden kann
  bool zeilenweise(int32_t X, int32_t Y, int32_t Teilung, int32_t Seite, int32_t Spalten, int32_t Zeilen) const;
  // Rechteck Nummer (Spalte * Zeilen + Zeile) eines Rasters als Rectangle (ohne
  // Rahmen als FillRect) mit dem Pinsel Farbe
  void rechteckImRaster(int32_t X, int32_t Y, int32_t Teilung, int32_t Seite, int32_t Zeilen, int32_t Nummer,
                        TColor Farbe, bool Rahmen);
  int32_t PosX = 0;
  int32_t PosY = 0;
};
