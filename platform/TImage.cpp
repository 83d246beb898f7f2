#include "platform/TImage.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget* Eltern) : QWidget(Eltern) {}

void TImage::paintEvent(QPaintEvent* Ereignis)
{
  if (!Picture) return;
  if (Fein && devicePixelRatioF() * Massstab != 1.0) {
    QImage Bild = ueber(Fein(devicePixelRatioF() * Massstab).Bild);
    Bild.setDevicePixelRatio(devicePixelRatioF());
    QPainter Maler(this);
    Maler.fillRect(Ereignis->rect(), Qt::white);
    Maler.drawImage(QPoint(0, 0), Bild);
    return;
  }
  const QImage Bild = ueber(Picture->Bild);
  const QRect Bereich = Ereignis->rect() & Bild.rect();
  QPainter Maler(this);
  Maler.drawImage(Bereich.topLeft(), Bild, Bereich);
}
