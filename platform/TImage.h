#pragma once

#include "platform/QtBild.h"
#include "platform/TBitmap.h"

#include <QWidget>

#include <functional>

// Bildsteuerelement: zeigt ein TBitmap, das ihm nicht gehört, von links oben an.
class TImage : public QWidget {
  Q_OBJECT
 public:
  explicit TImage(QWidget* Eltern = nullptr);

  TBitmap* Picture = nullptr;
  // Wo es das Bild auch in der Dichte eines Schirms gibt (die Legende mit Text):
  // das Bild zu einer Dichte, in deren Pixeln es gezeigt wird, statt vergrößert
  std::function<const TBitmap&(double Dichte)> Fein;
  // So viel größer als das Bild steht das Steuerelement (beim Vorführen); mit Fein
  // dann das Bild in dieser Größe, sonst nur sein Anfang
  double Massstab = 1.0;

 protected:
  void paintEvent(QPaintEvent* Ereignis) override;
};
