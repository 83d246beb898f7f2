#include "platform/TImage.h"

#include <QPaintEvent>
#include <QPainter>

TBitmap::TBitmap(int32_t Breite, int32_t Hoehe, TColor Farbe) : Canvas(&Bild) { neu(QSize(Breite, Hoehe), Farbe); }

void TBitmap::neu(QSize Groesse, TColor Farbe)
{
  Bild = QImage(Groesse, QImage::Format_RGB32);
  Bild.fill(alsPixel(Farbe));
}

TImage::TImage(QWidget* Eltern) : QWidget(Eltern) {}

void TImage::paintEvent(QPaintEvent* Ereignis)
{
  if (!Picture) return;
  const QRect Bereich = Ereignis->rect() & Picture->Bild.rect();
  QPainter Maler(this);
  Maler.drawImage(Bereich.topLeft(), Picture->Bild, Bereich);
}
