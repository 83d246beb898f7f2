/*
 * Wraps pixel fields as QImage and encodes images in memory.
 */
#include "platform/QtBild.h"

#include <QBuffer>

QImage ueber(const TPixelfeld& Feld)
{
  // Zeilenabstand counts pixels of four bytes, while QImage expects bytes per line.
  return QImage(reinterpret_cast<uchar*>(Feld.Pixel), Feld.Breite, Feld.Hoehe, Feld.Zeilenabstand * qsizetype{4},
                QImage::Format_RGB32);
}

QImage alsQImage(const TBitmap& Bitmap) { return ueber(Bitmap.Bild).copy(); }

QByteArray Bilddatei(const QImage& Bild, const char* Format)
{
  QByteArray Daten;
  QBuffer Puffer(&Daten);
  Puffer.open(QIODevice::WriteOnly);
  if (!Bild.save(&Puffer, Format)) return {};
  return Daten;
}
