#pragma once

#include "model/uWelt.h"
#include "platform/TImage.h"
#include "platform/TTimer.h"

#include <QRect>
#include <QWidget>

#include <cstdint>

#include "ui_uMarktgitter.h"

// Generationen seit dem letzten Zurücksetzen
extern int32_t Generation;

// Generation 0, Zähler "0", neue Zufallsbelegung mit allen Quadraten gezeichnet
void Zuruecksetzen();

// Das Hauptfenster "Kontorspiel": das Gitter unter der Knopfleiste.
// Das Gitter wird in ein behaltenes Bild von der Größe der Client-Fläche
// gezeichnet, das FormPaint nur zeigt: ein Neuzeichnen des Fensters kann
// so weder die Welt noch den Zähler anfassen.
class TForm1 : public QWidget, private Ui::TForm1 {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* Eltern = nullptr);
  ~TForm1() override;

  // Die Steuerelemente, für Zuruecksetzen und die Tests
  using Ui::TForm1::bDiagramm;
  using Ui::TForm1::bEinzelschritt;
  using Ui::TForm1::bEnde;
  using Ui::TForm1::bNeustart;
  using Ui::TForm1::bStart;
  using Ui::TForm1::bStop;
  using Ui::TForm1::gAnzeige;
  using Ui::TForm1::Label1;
  using Ui::TForm1::Panel1;

  TTimer* Timer1;
  TBitmap Flaeche;  // die Zeichenfläche des Fensters, in der Welt zeichnet

  // Wo die Quadrate liegen: x 0..548, y 40..588
  static constexpr QRect Gitter{0, GitterOben, GitterSeite, GitterSeite};

  void FormCreate();
  void FormPaint(const QRect& Bereich);
  void bStartClick();
  void bStopClick();
  void bNeustartClick();
  void Timer1Timer();
  void bEinzelschrittClick();
  void bDiagrammClick();
  void bEndeClick();

  // Nach dem Zeichnen in die Fläche: das Gitter auf dem Schirm erneuern.
  void zeigeGitter();

  // Der Tooltip des Quadrats an Stelle (in der Client-Fläche): Name, Strategie und
  // Gewinn seines Partners in der letzten Generation; leer neben den Quadraten.
  // Liest die Welt nur.
  QString Quadrattipp(QPoint Stelle) const;

 protected:
  bool event(QEvent* Ereignis) override;
  void paintEvent(QPaintEvent* Ereignis) override;
  void closeEvent(QCloseEvent* Ereignis) override;

 private:
  tWelt* eigeneWelt = nullptr;  // die Welt, die FormCreate auf Flaeche gebaut hat
  // Der zuletzt gezeigte Tooltip eines Quadrats, damit er im Lauf mitgeht
  QPoint Tippstelle;
  QString Tipptext;
  void zeigeTipp(QPoint Stelle);
};

extern TForm1* Form1;
