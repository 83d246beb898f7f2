#include "ui/uMarktgitterFenster.h"

#include "model/uWelt.h"
#include "ui/uDiagramm.h"
#include "ui/uDiagrammFenster.h"

#include "platform/TFokusrahmen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolTip>

TForm1::TForm1(QWidget* Eltern) : QWidget(Eltern), TLaufsteuerung(static_cast<TMarktgitterAnsicht&>(*this))
{
  setupUi(this);
  // Aus dem Layout übernimmt uic nur die Größe eines Fensters, nicht seine Lage.
  move(105, 136);
  setPalette(QPalette(QColor::fromRgb(alsPixel(clBtnFace))));
  // Das Fenster malt jedes Pixel selbst aus der Fläche; kein Löschen vorweg.
  setAttribute(Qt::WA_OpaquePaintEvent);

  Timer1 = new TTimer(this);
  connect(Timer1, &TTimer::OnTimer, this, [this] { Timer1Timer(); });
  connect(bEnde, &QPushButton::clicked, this, [this] { bEndeClick(); });
  connect(bStart, &QPushButton::clicked, this, [this] { bStartClick(); });
  connect(bStop, &QPushButton::clicked, this, [this] { bStopClick(); });
  connect(bNeustart, &QPushButton::clicked, this, [this] { bNeustartClick(); });
  connect(bEinzelschritt, &QPushButton::clicked, this, [this] { bEinzelschrittClick(); });
  connect(bDiagramm, &QPushButton::clicked, this, [this] { bDiagrammClick(); });
  Kontrast->setChecked(Farbsatz == &Kontrastfarben);
  connect(Kontrast, &QCheckBox::toggled, this, [this](bool an) { setzeFarben(an ? Kontrastfarben : Standardfarben); });

  // Die Tastatur beginnt bei "Start": ein Druck auf die Leertaste gleich nach dem
  // Start soll den Lauf beginnen, nicht das Programm beenden. Enter drückt den
  // Knopf, der die Tastatur hat, wie die Leertaste.
  for (QPushButton* Knopf : {bEnde, bStart, bStop, bEinzelschritt, bNeustart, bDiagramm})
    Knopf->installEventFilter(this);
  new TFokusrahmen(this);
  bStart->setFocus(Qt::OtherFocusReason);

  // Das Gitter malt das Fenster selbst; für Bildschirmleser ein Element an seinem
  // Platz mit Namen, das weder malt noch die Maus nimmt.
  auto* Gitterfeld = new QWidget(this);
  Gitterfeld->setGeometry(Gitter);
  Gitterfeld->setAttribute(Qt::WA_TransparentForMouseEvents);
  Gitterfeld->setAccessibleName(QStringLiteral("Gitter der Handelspartner"));
  Gitterfeld->setAccessibleDescription(
      QStringLiteral("50 × 50 Händler: grün naiv, rot böse, gelb gewitzt; die Zählung steht darunter."));
}

bool TForm1::eventFilter(QObject* Objekt, QEvent* Ereignis)
{
  if (Ereignis->type() != QEvent::KeyPress) return false;
  const auto* Taste = static_cast<QKeyEvent*>(Ereignis);
  auto* Knopf = qobject_cast<QPushButton*>(Objekt);
  if (!Knopf || (Taste->key() != Qt::Key_Return && Taste->key() != Qt::Key_Enter) ||
      (Taste->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  Knopf->click();
  return true;
}

void TForm1::zeigeGeneration(const std::string& Text) { gAnzeige->setText(QString::fromStdString(Text)); }

void TForm1::zeigeZaehlung(const std::string& Text) { Zaehlung->setText(QString::fromStdString(Text)); }

void TForm1::zeigeStartwert(const std::string& Text) { Startwert->setText(QString::fromStdString(Text)); }

void TForm1::setzeTakt(int32_t Millisekunden) { Timer1->setInterval(Millisekunden); }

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
  const QRegion Uebrig = QRegion(Bereich) - QRegion(Bild.rect());
  for (const QRect& Stueck : Uebrig) Maler.fillRect(Stueck, QColor::fromRgb(alsPixel(clBtnFace)));
}

// Sofort, was auch läuft: die Nachrichtenschleife endet mit Code 0.
void TForm1::beende() { QCoreApplication::exit(0); }

// Das Hauptfenster zu schließen beendet das Programm, auch wenn das Diagramm
// noch offen ist (dessen Schließen versteckt es nur).
void TForm1::closeEvent(QCloseEvent* Ereignis)
{
  Ereignis->accept();
  QCoreApplication::exit(0);
}

TProgramm starteMitFenstern(std::optional<uint32_t> Startwert)
{
  TProgramm P = starteProgramm(
      Startwert, [] { return std::make_unique<TForm1>(); },
      [](TDiagramm& D) { return std::make_unique<TDiagrammFenster>(D); });
  // Zwischen den Fenstern mit der Tastatur, ohne den Fenstermanager: Strg+Tab
  // hin und her, Esc aus dem Diagramm zurück zum Hauptfenster.
  TForm1& Haupt = FensterVon(P);
  TDiagrammFenster& Neben = FensterVon(*P.Diagrammfenster);
  const auto wechsle = [](QWidget& Nach) {
    Nach.raise();
    Nach.activateWindow();
  };
  for (const QKeySequence& Taste : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Tab)})
    QObject::connect(new QShortcut(Taste, &Neben), &QShortcut::activated, &Haupt,
                     [&Haupt, wechsle] { wechsle(Haupt); });
  QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), &Haupt), &QShortcut::activated, &Neben,
                   [&Neben, wechsle] {
                     if (Neben.isVisible()) wechsle(Neben);
                   });
  return P;
}

TForm1& FensterVon(const TProgramm& Programm) { return static_cast<TForm1&>(*Programm.Hauptfenster); }
