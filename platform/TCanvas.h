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

 private:
  void fuelle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Pixel);
  void punkt(int32_t X, int32_t Y, uint32_t Pixel);
  int32_t PosX = 0;
  int32_t PosY = 0;
};
