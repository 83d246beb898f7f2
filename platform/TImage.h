#pragma once

#include "platform/TCanvas.h"

#include <QImage>
#include <QSize>
#include <QWidget>

// Ein behaltenes Bild mit seiner Zeichenfläche. Es braucht kein Fenster und
// keinen GUI-Thread; ein TImage zeigt es nur an.
class TBitmap {
 public:
  TBitmap(int32_t Breite, int32_t Hoehe, TColor Farbe = clWhite);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Neues Bild der Größe in der Farbe; Stift, Pinsel und Schrift bleiben.
  void neu(QSize Groesse, TColor Farbe = clWhite);
  QSize Groesse() const { return Bild.size(); }
  TColor Pixel(int32_t X, int32_t Y) const { return alsFarbe(Bild.pixel(X, Y)); }

  QImage Bild;
  TCanvas Canvas;
};

// Bildsteuerelement: zeigt ein TBitmap, das ihm nicht gehört, von links oben an.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* Eltern = nullptr);

  TBitmap* Picture = nullptr;

 protected:
  void paintEvent(QPaintEvent* Ereignis) override;
};
