#pragma once

#include <QPointer>
#include <QWidget>

// Ein deutlicher Rahmen um das Steuerelement eines Fensters, das die Tastatur
// hat: 2 Pixel schwarz, über der Fensterfarbe gut zu sehen. Die Stile zeigen den
// Fokus sonst kaum oder erst nach einem Tab. Liegt über dem Steuerelement und
// nimmt keine Maus; er folgt dem Fokus, solange das Fenster aktiv ist.
class TFokusrahmen : public QWidget {
  Q_OBJECT
 public:
  explicit TFokusrahmen(QWidget* Fenster);

  static constexpr int Staerke = 2;  // in Pixeln
  static constexpr int Abstand = 1;  // zwischen Steuerelement und Rahmen, in Pixeln

 protected:
  void paintEvent(QPaintEvent* Ereignis) override;
  bool eventFilter(QObject* Objekt, QEvent* Ereignis) override;

 private:
  void folge();
  QPointer<QWidget> Ziel;
};
