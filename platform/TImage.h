#pragma once

#include "platform/TBitmap.h"

#include <QImage>
#include <QWidget>

#include <functional>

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
  // Wo es das Bild auch in der Dichte eines Schirms gibt (die Legende mit Text):
  // das Bild zu einer Dichte, in deren Pixeln es gezeigt wird, statt vergrößert
  std::function<const TBitmap&(double Dichte)> Fein;

 protected:
  void paintEvent(QPaintEvent* Ereignis) override;
};
