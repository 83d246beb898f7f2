#pragma once

#include "platform/Farben.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>

enum TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  int32_t Width = 1;  // in Pixeln
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TFont {
  TColor Color = clBlack;
  QFont Schrift;
};

// Zeichenfläche über einem QImage mit den Pixelregeln, auf denen alle Bilder des
// Programms beruhen: Linien ohne ihren Endpunkt, Rechtecke von X1 bis X2-1 mit
// Rahmen und Füllung. Was außerhalb des Bildes liegt, fällt weg; ohne Bild wird
// nichts gezeichnet (so rechnet kontorlauf ohne Ausgabebilder). Einstellungen
// bleiben, bis sie geändert werden.
class TCanvas {
 public:
  explicit TCanvas(QImage* Bild = nullptr);

  TPen Pen;
  TBrush Brush;
  TFont Font;

  void MoveTo(int32_t X, int32_t Y);
  void LineTo(int32_t X, int32_t Y);
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  void TextOut(int32_t X, int32_t Y, const QString& Text);

  QImage* Bild;  // nicht im Besitz, im Format RGB32; nullptr: zeichnet nichts

  // Für viele Rechtecke hintereinander, etwa alle Quadrate der Welt: die Pixel
  // werden einmal für den ganzen Durchgang geholt statt bei jedem Aufruf, was
  // sonst so viel kostet wie das Schreiben eines halben Quadrats. Während des
  // Durchgangs darf niemand das Bild ersetzen oder kopieren.
  class Durchgang {
   public:
    explicit Durchgang(TCanvas& Flaeche);
    ~Durchgang();
    Durchgang(const Durchgang&) = delete;
    Durchgang& operator=(const Durchgang&) = delete;

   private:
    TCanvas& Flaeche;
  };

 private:
  struct Zugriff {
    uchar* Pixel;  // Zeile 0, Spalte 0
    int32_t Breite, Hoehe;
  };
  // Die Pixel zum Schreiben; bits() löst das Bild zuvor von geteilten Kopien.
  Zugriff zugriff();

  void fuelle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Pixel);
  void punkt(int32_t X, int32_t Y, uint32_t Pixel);
  int32_t PosX = 0;
  int32_t PosY = 0;
  Zugriff Gang{nullptr, 0, 0};  // im Durchgang gemerkt; Pixel nullptr außerhalb
};
