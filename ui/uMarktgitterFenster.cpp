#include "ui/uMarktgitterFenster.h"

#include "model/uWelt.h"
#include "ui/uDiagramm.h"
#include "ui/uDiagrammFenster.h"

#include "platform/QtMassstab.h"
#include "platform/TFokusrahmen.h"
#include "ui/uVersuchFenster.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Das Fenster samt Rahmen in Frei, nötigenfalls kleiner
void haltImSchirm(QWidget& Fenster, const QRect& Frei)
{
  const QSize Rahmen = Fenster.frameGeometry().size() - Fenster.size();
  Fenster.resize(Fenster.size().boundedTo(Frei.size() - Rahmen));
  const QRect Lage = Fenster.frameGeometry();
  Fenster.move(std::max(Frei.left(), std::min(Lage.left(), Frei.right() + 1 - Lage.width())),
               std::max(Frei.top(), std::min(Lage.top(), Frei.bottom() + 1 - Lage.height())));
}

// Was ein Fenstermanager um ein Fenster legt, geschätzt und eher zu groß, in
// Pixeln: seitlich zusammen, und oben und unten zusammen mit der Titelleiste
constexpr int32_t RahmenBreite = 12;
constexpr int32_t RahmenHoehe = 40;
constexpr int32_t Abstand = 8;  // zum Rand des freien Platzes und zwischen den Fenstern

}  // namespace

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
  connect(bVersuch, &QPushButton::clicked, this, [this] { zeigeVersuch(); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated, this,
          [this] { zeigeVersuch(); });
  connect(Kontrast, &QCheckBox::toggled, this, [this](bool an) { setzeFarben(an ? Kontrastfarben : Standardfarben); });

  // Die Tastatur beginnt bei "Start": ein Druck auf die Leertaste gleich nach dem
  // Start soll den Lauf beginnen, nicht das Programm beenden. Enter drückt den
  // Knopf, der die Tastatur hat, wie die Leertaste.
  for (QPushButton* Knopf : {bEnde, bStart, bStop, bEinzelschritt, bNeustart, bDiagramm})
    Knopf->installEventFilter(this);
  new TFokusrahmen(this);
  bStart->setFocus(Qt::OtherFocusReason);
  // F11: Vorführen, das Gitter so groß wie der Schirm; noch einmal F11 (oder Esc) zurück
  connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, this, [this] { schalteVollbild(); });
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
    if (Vorfuehrung) schalteVollbild();
  });

  // Das Gitter malt das Fenster selbst; für Bildschirmleser ein Element an seinem
  // Platz mit Namen, das weder malt noch die Maus nimmt.
  Gitterfeld = new QWidget(this);
  Gitterfeld->setGeometry(Gitter);
  Gitterfeld->setAttribute(Qt::WA_TransparentForMouseEvents);
  Gitterfeld->setAccessibleName(QStringLiteral("Gitter der Handelspartner"));
  beschreibeGitter();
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

bool TForm1::wieFlaeche() const { return Massstab == 1.0 && Gitterzoom == 1.0 && devicePixelRatioF() == 1.0; }

void TForm1::beschreibeGitter()
{
  Gitterfeld->setAccessibleDescription(
      QStringLiteral("%1 × %2 Händler: grün naiv, rot böse, gelb gewitzt; die Zählung steht darunter.")
          .arg(Angeordnet.Spalten)
          .arg(Angeordnet.Zeilen));
}

tGitterlage TForm1::Grundlage() const { return Welt ? Welt->Lage() : Flaechengitter; }

int32_t TForm1::Teilung() const
{
  const int32_t Entwurf = Grundlage().Teilung;
  if (wieFlaeche()) return Entwurf;
  // Kleiner als 4 nur, wo schon die Grundteilung so klein ist: sonst bliebe von
  // den Quadraten mit Rand nur Schwarz.
  const int32_t Kleinste = std::min(KleinsteRandseite + 1, Entwurf);
  return std::max(Kleinste,
                  static_cast<int32_t>(std::floor(Entwurf * Massstab * Gitterzoom * devicePixelRatioF() + 1e-6)));
}

tGitterlage TForm1::Lage() const
{
  const tGitterlage G = Grundlage();
  return Bildlage(G.Spalten, G.Zeilen, Teilung());
}

QRect TForm1::Gitterbereich() const
{
  const tGitterlage G = Grundlage();
  if (wieFlaeche()) return QRect(G.Links, G.Oben, G.Breite(), G.Hoehe());
  const double Dichte = devicePixelRatioF();
  const tGitterlage L = Lage();
  // Der Abstand zum linken Rand wächst mit dem Gitter, wie es im Entwurf steht.
  const auto Links = static_cast<int32_t>(std::floor(G.Links * Massstab * Gitterzoom + 1e-6));
  return QRect(Links, Panel1->height(), static_cast<int32_t>(std::ceil(L.Breite() / Dichte)),
               static_cast<int32_t>(std::ceil(L.Hoehe() / Dichte)));
}

int32_t TForm1::Geraetepixel(int32_t Stelle) const
{
  return static_cast<int32_t>(std::floor(Stelle * devicePixelRatioF()));
}

void TForm1::zoome(double Faktor)
{
  skaliere(*this, Faktor / Massstab);
  Massstab = Faktor;
  ordneGitterAn();
}

void TForm1::schalteVollbild()
{
  auto* Neben = Diagramm && Diagramm->Fenster ? dynamic_cast<TDiagrammFenster*>(Diagramm->Fenster.get()) : nullptr;
  if (Vorfuehrung) {
    Vorfuehrung = false;
    Gitterzoom = 1.0;
    zoome(MassstabVorher);
    move(LageVorher);
    if (Neben) {
      Neben->setGeometry(DiagrammVorher);
      Neben->layout()->activate();
      Diagramm->Init();
    }
    return;
  }
  const QScreen* Schirm = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!Schirm) return;
  // Knöpfe und Schrift in ihrer Größe, damit sie zu erreichen sind; das Gitter so
  // hoch, wie der Schirm unter ihnen Platz hat, aber nicht breiter als gut die
  // Hälfte; das Diagramm nimmt den Rest, sein Plot beginnt in dieser Größe neu.
  Vorfuehrung = true;
  MassstabVorher = Massstab;
  LageVorher = pos();
  if (Neben) DiagrammVorher = Neben->geometry();
  zoome(1.0);
  const QRect Frei = Schirm->availableGeometry();
  Gitterzoom = Vorfuehrzoom(Frei);
  ordneGitterAn();
  move(Frei.left() + Abstand, Frei.top() + Abstand);
  if (!Neben) return;
  const int32_t Links = Frei.left() + 2 * Abstand + width() + RahmenBreite;
  Neben->move(Links, Frei.top() + Abstand);
  Neben->resize(Frei.right() + 1 - Abstand - RahmenBreite - Links, Frei.height() - RahmenHoehe - 2 * Abstand);
  Neben->layout()->activate();
  Diagramm->Init();
  Diagramm->Show();
  raise();
  activateWindow();
}

double TForm1::Vorfuehrzoom(const QRect& Frei) const
{
  const double Hoehe =
      Frei.height() - RahmenHoehe - 2 * Abstand - Panel1->height() - Fusszeile->height() - Fusszeile2->height() - 1;
  const double Breite = Frei.width() * 0.55 - RahmenBreite - Abstand;
  return std::max(1.0, std::min(Hoehe / Grundlage().Hoehe(), Breite / GitterSeite));
}

void TForm1::ordneGitterAn()
{
  Angeordnet = Grundlage();
  const QRect G = Gitterbereich();
  // Eine Zeile Fensterfarbe unter dem Gitter, wie auf der Fläche
  Gitterflaeche->changeSize(0, G.height() + 1, QSizePolicy::Minimum, QSizePolicy::Fixed);
  layout()->invalidate();
  // Gleich, nicht erst mit dem nächsten Ereignis: die Mindestgröße des Fensters
  // von vorher hielte ein niedrigeres Gitter sonst im hohen Fenster.
  layout()->activate();
  Gitterfeld->setGeometry(G);
  beschreibeGitter();
  const int32_t Breite =
      std::max(2 * G.left() + G.width(), static_cast<int32_t>(std::lround(FlaecheBreite * Massstab)));
  resize(Breite, layout()->sizeHint().height());
  GrossGilt = false;
  update();
}

void TForm1::zeigeGitter()
{
  // Eine Welt anderer Größe (nach einem Neustart) bekommt ihren Platz, beim
  // Vorführen so groß, wie sie auf den Schirm passt.
  if (Grundlage() != Angeordnet) {
    const QScreen* Schirm = screen() ? screen() : QGuiApplication::primaryScreen();
    if (Vorfuehrung && Schirm) Gitterzoom = Vorfuehrzoom(Schirm->availableGeometry());
    ordneGitterAn();
  }
  GrossGilt = false;
  update(Gitterbereich());
  // Ein offener Tooltip eines Quadrats zeigt die neue Generation; einen anderen
  // (den eines Knopfs) lässt das stehen.
  if (!Tipptext.isEmpty() && QToolTip::isVisible() && QToolTip::text() == Tipptext) zeigeTipp(Tippstelle);
}

std::optional<QPoint> TForm1::QuadratBei(QPoint Stelle, bool mitLuecke) const
{
  if (!Welt) return std::nullopt;
  // In Pixeln des Geräts ab der Ecke des Gitters, wo die Quadrate auf ganzen Pixeln liegen
  const QRect G = Gitterbereich();
  const auto Q = Lage().QuadratBei(Geraetepixel(Stelle.x() - G.left()), Geraetepixel(Stelle.y() - G.top()), mitLuecke);
  if (!Q) return std::nullopt;
  return QPoint(Q->Spalte, Q->Zeile);
}

void TForm1::mousePressEvent(QMouseEvent* Ereignis)
{
  Malt = 0;
  if (Ereignis->button() != Qt::LeftButton) return QWidget::mousePressEvent(Ereignis);
  if (const auto Q = QuadratBei(Ereignis->position().toPoint())) Malt = klickeQuadrat(Q->x(), Q->y());
}

void TForm1::mouseMoveEvent(QMouseEvent* Ereignis)
{
  if (!Malt || !(Ereignis->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(Ereignis);
  // Beim Ziehen zählen auch die Lücken zum Quadrat, sonst bliebe manches aus.
  if (const auto Q = QuadratBei(Ereignis->position().toPoint(), true)) maleQuadrat(Q->x(), Q->y(), Malt);
}

void TForm1::mouseReleaseEvent(QMouseEvent* Ereignis)
{
  Malt = 0;
  QWidget::mouseReleaseEvent(Ereignis);
}

void TForm1::zeigeVersuch()
{
  if (!Versuchsfenster) {
    Versuchsfenster = new TVersuchFenster(*this, this);
    Versuchsfenster->move(frameGeometry().left() + 40, frameGeometry().top() + 80);
  }
  Versuchsfenster->zeigeAufbau();
  // Das Hauptfenster kann weit an den Rand geschoben sein, oder das
  // Versuchsfenster liegt noch, wo es zuletzt stand: ganz auf den Schirm damit.
  if (const QScreen* Schirm = screen() ? screen() : QGuiApplication::primaryScreen())
    haltImSchirm(*Versuchsfenster, Schirm->availableGeometry());
  Versuchsfenster->show();
  Versuchsfenster->raise();
  Versuchsfenster->activateWindow();
}

QString TForm1::Quadrattipp(QPoint Stelle) const
{
  const auto Q = QuadratBei(Stelle);
  if (!Q) return {};
  const tPartner& P = Welt->Feld(Q->x(), Q->y());
  const char* Art = Strategiename[P.Typ >= naiv && P.Typ <= HoechsteStrategie ? P.Typ : 0];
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
  const QRect G = Gitterbereich();
  const double Dichte = devicePixelRatioF();
  const tGitterlage L = Lage();
  const QPoint Q = *QuadratBei(Stelle);
  const auto Seite = static_cast<int32_t>(std::ceil(L.Seite() / Dichte));
  const QRect Quadrat(G.left() + static_cast<int32_t>(std::floor(L.QuadratLinks(Q.x()) / Dichte)),
                      G.top() + static_cast<int32_t>(std::floor(L.QuadratOben(Q.y()) / Dichte)), Seite, Seite);
  QToolTip::showText(mapToGlobal(Stelle), Tipptext, this, Quadrat);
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
  // Das Gitterbild in Pixeln des Geräts, jedes Quadrat gleich groß; der Rest in Fensterfarbe
  if (!GrossGilt && Welt) Welt->Gitterbild(Gross, Teilung());
  GrossGilt = true;
  QImage Bild = ueber(Gross.Bild);
  Bild.setDevicePixelRatio(devicePixelRatioF());
  QPainter Maler(this);
  Maler.fillRect(Bereich, QColor::fromRgb(alsPixel(clBtnFace)));
  Maler.drawImage(Gitterbereich().topLeft(), Bild);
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

namespace {

// Beide Fenster nebeneinander in den freien Platz des Schirms, bevor sie zu
// sehen sind; wo sie in ihrer Größe nicht passen, beide im selben kleineren Maßstab.
void ordneNebeneinander(TForm1& Haupt, TDiagrammFenster& Neben)
{
  const QScreen* Schirm = Haupt.screen() ? Haupt.screen() : QGuiApplication::primaryScreen();
  if (!Schirm) return;
  const QRect Frei = Schirm->availableGeometry();
  // Nebeneinander in ihrer Größe, wenn das geht; sonst beide im selben kleineren Maßstab
  const double Breite = Haupt.width() + Neben.width() + 2 * RahmenBreite + 3 * Abstand;
  const double Hoehe = std::max(Haupt.height(), Neben.height()) + RahmenHoehe + 2 * Abstand;
  double Faktor = std::min({1.0, Frei.width() / Breite, Frei.height() / Hoehe});
  // Kleiner dargestellt hat manches Steuerelement ein Mindestmaß (Schrift, Rand),
  // und das Fenster wird größer als gerechnet: dann noch einmal etwas kleiner.
  for (int32_t Versuch = 0; Faktor < 1.0 && Versuch < 4; ++Versuch) {
    Haupt.zoome(Haupt.Zoom() * Faktor);
    skaliere(Neben, Faktor);
    // Das Diagramm beginnt in der Größe, die seine Anzeige dann hat.
    Neben.layout()->activate();
    const QSize H = Haupt.size().expandedTo(Haupt.minimumSizeHint());
    const QSize N = Neben.size().expandedTo(Neben.minimumSizeHint());
    Faktor = std::min({1.0, Frei.width() / double(H.width() + N.width() + 2 * RahmenBreite + 3 * Abstand),
                       Frei.height() / double(std::max(H.height(), N.height()) + RahmenHoehe + 2 * Abstand)});
    if (Faktor > 0.98) break;
  }
  const QPoint Links(Frei.left() + Abstand, Frei.top() + Abstand);
  const QPoint Rechts(Frei.left() + 2 * Abstand + Haupt.width() + RahmenBreite, Frei.top() + Abstand);
  Haupt.move(Links);
  Neben.move(Rechts);
  // Manche Fenstermanager setzen ein Fenster, dessen Rahmen sie noch nicht
  // kannten, mit der Client-Fläche an die Stelle; ist der Rahmen da, rücken
  // beide an ihren Platz.
  for (const int32_t Nach : {100, 400, 1000})
    QTimer::singleShot(Nach, &Haupt, [&Haupt, &Neben, Links] {
      Haupt.move(Links);
      const QRect R = Haupt.frameGeometry();
      Neben.move(R.right() + 1 + Abstand, Links.y());
    });
}

}  // namespace

TProgramm starteMitFenstern(std::optional<uint32_t> Startwert, bool Anordnen, const tVersuch& Aufbau)
{
  TProgramm P = starteProgramm(
      Startwert, [] { return std::make_unique<TForm1>(); },
      [Anordnen](TDiagramm& D) {
        auto Fenster = std::make_unique<TDiagrammFenster>(D);
        if (Anordnen) ordneNebeneinander(static_cast<TForm1&>(*Form1), *Fenster);
        return Fenster;
      },
      Aufbau);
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
