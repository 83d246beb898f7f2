#pragma once

#include "platform/TBitmap.h"

#include <QImage>
#include <QWidget>

// Das Bild als QImage (RGB32), eine Kopie: zum Speichern und Vergleichen, unabhängig
// davon, was danach noch gezeichnet wird.
QImage alsQImage(const TBitmap& Bitmap);

// Das Pixelfeld als QImage ohne Kopie, solange das Feld lebt und nicht ersetzt wird
QImage ueber(const TPixelfeld& Feld);

// Bildsteuerelement: zeigt ein TBitmap, das ihm nicht gehört, von links oben an.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* Eltern = nullptr);

  TBitmap* Picture = nullptr;

 protected:
  void paintEvent(QPaintEvent* Ereignis) override;
};
