#include "ui/uMarktgitter.h"

#include "model/uWelt.h"
#include "ui/uDiagramm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

int32_t Generation = 0;
TForm1* Form1 = nullptr;

void Zuruecksetzen()
{
  Generation = 0;
  Form1->gAnzeige->setText(QString::number(Generation));
  Welt->Init();
  Form1->zeigeGitter();
}

TForm1::TForm1(QWidget* Eltern) : QWidget(Eltern), Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace)
{
  setupUi(this);
  // Aus dem Layout übernimmt uic nur die Größe eines Fensters, nicht seine Lage.
  move(105, 136);
  setPalette(QPalette(QColor::fromRgb(alsPixel(clBtnFace))));
  // Das Fenster malt jedes Pixel selbst aus der Fläche; kein Löschen vorweg.
  setAttribute(Qt::WA_OpaquePaintEvent);

  Timer1 = new TTimer(this);
  connect(Timer1, &TTimer::OnTimer, this, &TForm1::Timer1Timer);
  connect(bEnde, &QPushButton::clicked, this, &TForm1::bEndeClick);
  connect(bStart, &QPushButton::clicked, this, &TForm1::bStartClick);
  connect(bStop, &QPushButton::clicked, this, &TForm1::bStopClick);
  connect(bNeustart, &QPushButton::clicked, this, &TForm1::bNeustartClick);
  connect(bEinzelschritt, &QPushButton::clicked, this, &TForm1::bEinzelschrittClick);
  connect(bDiagramm, &QPushButton::clicked, this, &TForm1::bDiagrammClick);

  // Zuruecksetzen erreicht das Fenster über Form1; die Variable muss also
  // schon gesetzt sein, wenn FormCreate läuft.
  Form1 = this;
  FormCreate();
}

TForm1::~TForm1()
{
  // Die Welt zeichnet in Flaeche und darf das Fenster nicht überleben.
  if (Welt == eigeneWelt) Welt = nullptr;
  delete eigeneWelt;
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate()
{
  eigeneWelt = new tWelt(&Flaeche.Canvas);
  Welt = eigeneWelt;
  Zuruecksetzen();
}

void TForm1::zeigeGitter()
{
  update(Gitter);
  // Ein offener Tooltip eines Quadrats zeigt die neue Generation; einen anderen
  // (den eines Knopfs) lässt das stehen.
  if (!Tipptext.isEmpty() && QToolTip::isVisible() && QToolTip::text() == Tipptext) zeigeTipp(Tippstelle);
}

QString TForm1::Quadrattipp(QPoint Stelle) const
{
  const int32_t x = Stelle.x(), y = Stelle.y() - GitterOben;
  if (!Welt || x < 0 || y < 0 || x >= GitterSeite || y >= GitterSeite) return {};
  // Zwischen zwei Quadraten liegt eine Zeile bzw. Spalte Fensterfarbe: kein Partner.
  if (x % Rasterweite >= Quadratseite || y % Rasterweite >= Quadratseite) return {};
  const tPartner& P = *Welt->Feld[x / Rasterweite][y / Rasterweite];
  const char* Art = Strategiename[P.Typ >= naiv && P.Typ <= gewitzt ? P.Typ : 0];
  return QStringLiteral("%1\nStrategie: %2\nGewinn in der letzten Generation: %3")
      .arg(QString::fromStdString(P.Name), QString::fromUtf8(Art))
      .arg(P.Gewinn);
}

void TForm1::zeigeTipp(QPoint Stelle)
{
  Tippstelle = Stelle;
  Tipptext = Quadrattipp(Stelle);
  if (Tipptext.isEmpty()) {
    QToolTip::hideText();
    return;
  }
  // Nur über seinem Quadrat: die Maus daneben schließt den Tooltip.
  const int32_t Links = Stelle.x() - Stelle.x() % Rasterweite;
  const int32_t Oben = Stelle.y() - (Stelle.y() - GitterOben) % Rasterweite;
  QToolTip::showText(mapToGlobal(Stelle), Tipptext, this, QRect(Links, Oben, Quadratseite, Quadratseite));
}

bool TForm1::event(QEvent* Ereignis)
{
  if (Ereignis->type() != QEvent::ToolTip) return QWidget::event(Ereignis);
  zeigeTipp(static_cast<QHelpEvent*>(Ereignis)->pos());
  if (Tipptext.isEmpty()) Ereignis->ignore();
  return true;
}

void TForm1::paintEvent(QPaintEvent* Ereignis) { FormPaint(Ereignis->rect()); }

// Zeigt die Welt, wie sie ist. Ein Neuzeichnen (Aufdecken, Wiederherstellen,
// Vergrößern) setzt nichts zurück und zieht keine Zufallszahl: die laufende
// Belegung und der Zähler bleiben.
void TForm1::FormPaint(const QRect& Bereich)
{
  QPainter Maler(this);
  const QImage Bild = ueber(Flaeche.Bild);
  const QRect Sichtbar = Bereich & Bild.rect();
  if (!Sichtbar.isEmpty()) Maler.drawImage(Sichtbar.topLeft(), Bild, Sichtbar);
  // Jenseits der Fläche, wenn das Fenster vergrößert wurde
  const QRegion Rest = QRegion(Bereich) - QRegion(Bild.rect());
  for (const QRect& Stueck : Rest) Maler.fillRect(Stueck, QColor::fromRgb(alsPixel(clBtnFace)));
}

void TForm1::bStartClick()
{
  if (Diagramm) Diagramm->Init();
  Timer1->setInterval(10);
}

void TForm1::bStopClick() { Timer1->setInterval(0); }

void TForm1::bNeustartClick()
{
  Zuruecksetzen();
  if (Diagramm) Diagramm->Init();
}

void TForm1::Timer1Timer()
{
  Welt->Schritt();
  Generation = Generation + 1;
  gAnzeige->setText(QString::number(Generation));
  zeigeGitter();
}

void TForm1::bEinzelschrittClick() { Timer1Timer(); }

void TForm1::bDiagrammClick()
{
  if (!Diagramm) return;
  if (Diagramm->Visible())
    Diagramm->Hide();
  else
    Diagramm->Show();
}

// Sofort, was auch läuft: die Nachrichtenschleife endet mit Code 0.
void TForm1::bEndeClick() { QCoreApplication::exit(0); }

// Das Hauptfenster zu schließen beendet das Programm, auch wenn das Diagramm
// noch offen ist (dessen Schließen versteckt es nur).
void TForm1::closeEvent(QCloseEvent* Ereignis)
{
  Ereignis->accept();
  QCoreApplication::exit(0);
}
