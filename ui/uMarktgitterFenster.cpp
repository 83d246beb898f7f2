#include "ui/uMarktgitterFenster.h"

#include "model/uWelt.h"
#include "ui/uDiagramm.h"
#include "ui/uDiagrammFenster.h"

#include "platform/QtEinstellungen.h"
#include "platform/QtMassstab.h"
#include "platform/TFokusrahmen.h"
#include "ui/uVersuchFenster.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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

// Ein Fenster, das noch keinen Rahmen hat, neben Haupt und dem Diagramm Neben
// (beide samt Rahmen; Neben leer, wenn es nicht zu sehen ist), damit es weder
// das Gitter noch den Plot verdeckt: rechts von einem, unter dem Diagramm, links
// oder unter dem Hauptfenster, wo es ganz in Frei passt. Wo das nirgends geht,
// wenigstens nicht über dem Gitter, und vom Plot so wenig wie möglich verdeckt
// (an den unteren oder rechten Rand von Frei gerückt); sonst rechts, und
// haltImSchirm rückt es herein.
// Rahmen: was der Fenstermanager um ein Fenster legt, wie am Hauptfenster zu sehen.
void stelleDaneben(QWidget& Fenster, const QRect& Haupt, const QRect& Neben, const QRect& Frei, QSize Rahmen)
{
  const QSize Gross = Fenster.size() + Rahmen;
  std::vector<QPoint> Orte = {{Haupt.right() + 1 + Abstand, Haupt.top()}};
  if (!Neben.isEmpty()) {
    Orte.emplace_back(Neben.right() + 1 + Abstand, Neben.top());
    Orte.emplace_back(Neben.left(), Neben.bottom() + 1 + Abstand);
  }
  Orte.emplace_back(Haupt.left() - Abstand - Gross.width(), Haupt.top());
  Orte.emplace_back(Haupt.left(), Haupt.bottom() + 1 + Abstand);
  for (const QPoint& Ort : Orte) {
    const QRect Lage(Ort, Gross);
    if (Frei.contains(Lage) && !Lage.intersects(Haupt) && !Lage.intersects(Neben)) {
      Fenster.move(Ort);
      return;
    }
  }
  std::optional<QPoint> Bester;
  int64_t BesteFlaeche = 0;
  for (const QPoint& Ort : Orte) {
    QRect Lage(Ort, Gross);
    if (Lage.bottom() > Frei.bottom()) Lage.moveBottom(Frei.bottom());
    if (Lage.right() > Frei.right()) Lage.moveRight(Frei.right());
    if (!Frei.contains(Lage) || Lage.intersects(Haupt)) continue;
    const QRect Verdeckt = Lage.intersected(Neben);
    const int64_t Flaeche = int64_t{Verdeckt.width()} * Verdeckt.height();
    if (!Bester || Flaeche < BesteFlaeche) {
      Bester = Lage.topLeft();
      BesteFlaeche = Flaeche;
    }
  }
  Fenster.move(Bester.value_or(Orte.front()));
}
// Die Zählung unter dem Gitter und neben ihm beim Vorführen, in Pixeln vor dem Maßstab der Schrift
constexpr int32_t Zaehlschrift = 26;
constexpr int32_t Grossschrift = 34;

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
  Programmordner = QCoreApplication::applicationDirPath();
  connect(bHilfe, &QPushButton::clicked, this, [this] { zeigeHilfe(); });
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] { zeigeHilfe(); });
  // Bild auf geht zurück, wie "Zurück"; eine Fernbedienung fürs Vorführen sendet es auch.
  connect(bZurueck, &QPushButton::clicked, this, [this] { bZurueckClick(); });
  connect(new QShortcut(QKeySequence(Qt::Key_PageUp), this), &QShortcut::activated, this, [this] { bZurueckClick(); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this), &QShortcut::activated, this,
          [this] { zeigeVersuch(); });
  connect(Kontrast, &QCheckBox::toggled, this, [this](bool an) {
    setzeFarben(an ? Kontrastfarben : Standardfarben);
    beschreibeGitter();
    if (Vorfuehrung) zeigeGrosszaehlung();
  });

  // Die Tastatur beginnt bei "Start": ein Druck auf die Leertaste gleich nach dem
  // Start soll den Lauf beginnen, nicht das Programm beenden. Enter drückt den
  // Knopf, der die Tastatur hat, wie die Leertaste.
  for (QPushButton* Knopf : {bEnde, bStart, bStop, bEinzelschritt, bNeustart, bDiagramm, bZurueck})
    Knopf->installEventFilter(this);
  new TFokusrahmen(this);
  bStart->setFocus(Qt::OtherFocusReason);
  // F11: Vorführen, das Gitter so groß wie der Schirm; noch einmal F11 (oder Esc) zurück
  connect(new QShortcut(QKeySequence(Qt::Key_F11), this), &QShortcut::activated, this, [this] { schalteVollbild(); });
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
    if (Vorfuehrung) schalteVollbild();
  });

  // Das Gitter malt das Fenster selbst; für Bildschirmleser und die Tastatur ein
  // Element an seinem Platz mit Namen, das weder malt noch die Maus nimmt. In der
  // Reihe der Tab-Taste steht es nach den Knöpfen der Leiste.
  Gitterfeld = new QWidget(this);
  Gitterfeld->setGeometry(Gitter);
  Gitterfeld->setAttribute(Qt::WA_TransparentForMouseEvents);
  Gitterfeld->setAccessibleName(QStringLiteral("Gitter der Händler"));
  Gitterfeld->setFocusPolicy(Qt::TabFocus);
  Gitterfeld->installEventFilter(this);
  setTabOrder(bDiagramm, Gitterfeld);
  setTabOrder(Gitterfeld, Kontrast);
  beschreibeGitter();

  // Beim Vorführen neben dem Gitter: die Zählung groß, je Strategie in ihrer Farbe
  Grosszaehlung = new QWidget(this);
  Grosszaehlung->setObjectName(QStringLiteral("Grosszaehlung"));
  Grosszaehlung->setAccessibleName(QStringLiteral("Zählung der Strategien"));
  auto* Raster = new QGridLayout(Grosszaehlung);
  Raster->setContentsMargins(0, 0, 0, 0);
  Grosszaehlung->hide();

  // Die Tasten einer Fernbedienung für Vorträge: Bild ab ein Schritt, F5 (oder B) Start und Stop
  connect(new QShortcut(QKeySequence(Qt::Key_PageDown), this), &QShortcut::activated, this,
          [this] { bEinzelschrittClick(); });
  for (const QKeySequence& Taste : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_B)})
    connect(new QShortcut(Taste, this), &QShortcut::activated, this, [this] { schalteLauf(); });
}

bool TForm1::eventFilter(QObject* Objekt, QEvent* Ereignis)
{
  if (Objekt == Gitterfeld) {
    if (Ereignis->type() == QEvent::FocusIn || Ereignis->type() == QEvent::FocusOut) zeigeZeiger();
    return Ereignis->type() == QEvent::KeyPress && Gittertaste(*static_cast<QKeyEvent*>(Ereignis));
  }
  if (Ereignis->type() != QEvent::KeyPress) return false;
  const auto* Taste = static_cast<QKeyEvent*>(Ereignis);
  auto* Knopf = qobject_cast<QPushButton*>(Objekt);
  // Links und rechts gehen die Pfeile durch die Knöpfe der Leiste; hinauf und
  // hinab führen sie im Halt zum Gitter unter ihr, der Zeiger steht, wo er zuletzt stand.
  if (Knopf && (Taste->key() == Qt::Key_Down || Taste->key() == Qt::Key_Up) && Taste->modifiers() == Qt::NoModifier &&
      Interval() == 0) {
    Gitterfeld->setFocus(Qt::OtherFocusReason);
    return true;
  }
  if (!Knopf || (Taste->key() != Qt::Key_Return && Taste->key() != Qt::Key_Enter) ||
      (Taste->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  Knopf->click();
  return true;
}

bool TForm1::Gittertaste(const QKeyEvent& Taste)
{
  if ((Taste.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  int32_t dSpalte = 0, dZeile = 0;
  switch (Taste.key()) {
    case Qt::Key_Left:
      dSpalte = -1;
      break;
    case Qt::Key_Right:
      dSpalte = 1;
      break;
    case Qt::Key_Up:
      dZeile = -1;
      break;
    case Qt::Key_Down:
      dZeile = 1;
      break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Im Lauf tut das Quadrat nichts, wie bei einem Klick; genommen ist die Taste doch.
      klickeZeiger();
      return true;
    default:
      return false;
  }
  if (bewegeZeiger(dSpalte, dZeile)) zeigeZeiger();
  return true;
}

QRect TForm1::Zeigerbereich() const
{
  if (!Welt || !Gitterfeld->hasFocus() || Interval() != 0) return {};
  // Zwei Pixel um das Quadrat: in der Lücke zum Nachbarn und über dessen Rand
  return Quadratbereich(ZeigerSpalte(), ZeigerZeile()).adjusted(-2, -2, 2, 2);
}

QRect TForm1::Quadratbereich(int32_t Spalte, int32_t Zeile) const
{
  const QRect G = Gitterbereich();
  const double Dichte = devicePixelRatioF();
  const tGitterlage L = Lage();
  const auto Seite = static_cast<int32_t>(std::ceil(L.Seite() / Dichte));
  return QRect(G.left() + static_cast<int32_t>(std::floor(L.QuadratLinks(Spalte) / Dichte)),
               G.top() + static_cast<int32_t>(std::floor(L.QuadratOben(Zeile) / Dichte)), Seite, Seite);
}

void TForm1::zeigeZeiger()
{
  update(ZeigerVorher);
  ZeigerVorher = Zeigerbereich();
  update(ZeigerVorher);
}

void TForm1::zeigeGeneration(const std::string& Text) { gAnzeige->setText(QString::fromStdString(Text)); }

void TForm1::zeigeZaehlung(const std::string& Text)
{
  Zaehlung->setText(QString::fromStdString(Text));
  if (Vorfuehrung) zeigeGrosszaehlung();
}

void TForm1::zeigeStartwert(const std::string& Text) { Startwert->setText(QString::fromStdString(Text)); }

void TForm1::zeigeStarttipp(const std::string& Text) { bStart->setToolTip(QString::fromStdString(Text)); }

void TForm1::setzeTakt(int32_t Millisekunden)
{
  Timer1->setInterval(Millisekunden);
  // Im Lauf verschwindet der Zeiger, im Halt ist er wieder da.
  zeigeZeiger();
}

bool TForm1::frage(const std::string& Text)
{
  // Nein vorweg: ein zweiter versehentlicher Druck auf die Leertaste beendet nichts.
  return QMessageBox::question(this, windowTitle(), QString::fromStdString(Text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

bool TForm1::wieFlaeche() const { return Massstab == 1.0 && Gitterzoom == 1.0 && devicePixelRatioF() == 1.0; }

void TForm1::beschreibeGitter()
{
  Gitterfeld->setAccessibleDescription(
      QStringLiteral("%1 × %2 Händler: %3; die Zählung steht darunter. Pfeiltasten wählen ein Quadrat, Leertaste "
                     "oder Enter wechseln seine Strategie.")
          .arg(Angeordnet.Spalten)
          .arg(Angeordnet.Zeilen)
          .arg(QString::fromStdString(Gitterfarbtext(*Farbsatz))));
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
  skaliere(*this, Faktor / Massstab, Faktor < 1.0);
  Massstab = Faktor;
  ordneGitterAn();
}

void TForm1::schalteVollbild()
{
  const QScreen* Schirm = screen() ? screen() : QGuiApplication::primaryScreen();
  if (Vorfuehrung || Schirm) schalteVollbild(Schirm ? Schirm->availableGeometry() : QRect());
}

void TForm1::schalteVollbild(const QRect& Frei)
{
  auto* Neben = Diagramm && Diagramm->Fenster ? dynamic_cast<TDiagrammFenster*>(Diagramm->Fenster.get()) : nullptr;
  if (Vorfuehrung) {
    Vorfuehrung = false;
    if (Diagramm) Diagramm->setzeVortrag(false);
    Grosszaehlung->hide();
    Zaehlung->setStyleSheet(ZaehlungVorher);
    Fusszeile->setMinimumHeight(FusszeileVorher);
    Fusszeile->setMaximumHeight(FusszeileVorher);
    Gitterzoom = 1.0;
    zoome(MassstabVorher);
    move(LageVorher);
    if (Neben) {
      skaliere(*Neben, 1.0 / Diagrammmassstab, false);
      Neben->Image1->Massstab = 1.0;
      Neben->setGeometry(DiagrammVorher);
      Neben->layout()->activate();
      Diagramm->Init();
    }
    Schriftmassstab = Diagrammmassstab = 1.0;
    return;
  }
  // Knöpfe und Schrift wachsen mit dem Schirm, damit man sie auch hinten im Raum
  // liest, die Zählung noch einmal größer und neben dem Gitter groß in Farbe; das
  // Gitter so hoch, wie der Schirm unter ihnen Platz hat, aber mit der Zählung
  // nicht breiter als gut die Hälfte; das Diagramm nimmt den Rest, in derselben
  // Schrift, und sein Plot beginnt in dieser Größe neu.
  Vorfuehrung = true;
  if (Diagramm) Diagramm->setzeVortrag(true);
  Vorfuehrplatz = Frei;
  MassstabVorher = Massstab;
  LageVorher = pos();
  if (Neben) DiagrammVorher = Neben->geometry();
  Schriftmassstab = Vorfuehrschrift(Frei.height());
  zoome(Schriftmassstab);
  ZaehlungVorher = Zaehlung->styleSheet();
  FusszeileVorher = Fusszeile->maximumHeight();
  Zaehlung->setStyleSheet(QStringLiteral("font-size: %1px;").arg(std::lround(Zaehlschrift * Schriftmassstab)));
  Zaehlung->ensurePolished();
  Fusszeile->setFixedHeight(Zaehlung->sizeHint().height() + Fusszeile->layout()->contentsMargins().bottom());
  // Die große Zählung, wo der Schirm Platz für sie hat: wo die Schrift nicht wächst,
  // braucht das Gitter die Breite.
  zeigeGrosszaehlung();
  Grosszaehlung->setVisible(Schriftmassstab > 1.0);
  layout()->activate();
  Gitterzoom = Vorfuehrzoom(Frei);
  ordneGitterAn();
  move(Frei.left() + Abstand, Frei.top() + Abstand);
  if (!Neben) return;
  const int32_t Links = Frei.left() + 2 * Abstand + width() + RahmenBreite;
  const int32_t NebenBreite = Frei.right() + 1 - Abstand - RahmenBreite - Links;
  // Das Diagramm in derselben Schrift, so weit seine Leiste mit der Legende in seine Breite passt
  const QRect Legende = Neben->Image1->geometry();
  Diagrammmassstab = std::max(1.0, std::min(Schriftmassstab, (NebenBreite - Abstand) / double(Legende.right() + 1)));
  skaliere(*Neben, Diagrammmassstab);
  Neben->Image1->Massstab = Diagrammmassstab;
  Neben->move(Links, Frei.top() + Abstand);
  Neben->resize(NebenBreite, Frei.height() - RahmenHoehe - 2 * Abstand);
  Neben->layout()->activate();
  Diagramm->Init();
  Diagramm->Show();
  raise();
  activateWindow();
}

void TForm1::zeigeGrosszaehlung()
{
  if (!Welt) return;
  const std::vector<tZaehlposten> Posten = Zaehlposten(*Welt);
  auto* Raster = static_cast<QGridLayout*>(Grosszaehlung->layout());
  const auto Zahlschrift = static_cast<int32_t>(std::lround(Grossschrift * Schriftmassstab));
  // Je Strategie ihr Quadrat in der Farbe des Gitters und ihr Name, darunter die
  // Zahl: so schmal, dass dem Gitter und dem Diagramm Platz bleibt
  for (int32_t i = Raster->count() / 3; i < static_cast<int32_t>(Posten.size()); ++i) {
    Raster->addWidget(new QLabel(Grosszaehlung), 2 * i, 0);
    Raster->addWidget(new QLabel(Grosszaehlung), 2 * i, 1);
    auto* Zahl = new QLabel(Grosszaehlung);
    Zahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Raster->addWidget(Zahl, 2 * i + 1, 0, 1, 2);
  }
  for (int32_t i = 0; i < static_cast<int32_t>(Posten.size()); ++i) {
    const tZaehlposten& P = Posten[static_cast<size_t>(i)];
    auto* Farbe = static_cast<QLabel*>(Raster->itemAtPosition(2 * i, 0)->widget());
    auto* Name = static_cast<QLabel*>(Raster->itemAtPosition(2 * i, 1)->widget());
    auto* Zahl = static_cast<QLabel*>(Raster->itemAtPosition(2 * i + 1, 0)->widget());
    // Im Lauf kommt das je Tick: neu gesetzt wird ein Stil nur, wenn er sich ändert
    // (Farbsatz, Schirm), denn jeder lässt das Steuerelement neu aufbereiten.
    const auto setze = [](QLabel* L, const QString& Stil) {
      if (L->styleSheet() != Stil) L->setStyleSheet(Stil);
    };
    setze(Farbe, QStringLiteral("background: #%1; border: 2px solid black;")
                     .arg(alsPixel(Farbsatz->Quadrat[P.Typ]) & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
    Farbe->setFixedSize(Zahlschrift * 3 / 4, Zahlschrift * 3 / 4);
    setze(Name, QStringLiteral("font-size: %1px;").arg(Zahlschrift / 2));
    Name->setText(QString::fromUtf8(P.Name));
    setze(Zahl, QStringLiteral("font-size: %1px;").arg(Zahlschrift));
    Zahl->ensurePolished();
    Zahl->setMinimumWidth(Zahl->fontMetrics().horizontalAdvance(QString::number(Welt->Partnerzahl())));
    Zahl->setText(QString::number(P.Anzahl));
    Zahl->setAccessibleName(QString::fromUtf8(P.Name));
  }
  Grosszaehlung->adjustSize();
}

double TForm1::Vorfuehrzoom(const QRect& Frei) const
{
  const double Hoehe =
      Frei.height() - RahmenHoehe - 2 * Abstand - Panel1->height() - Fusszeile->height() - Fusszeile2->height() - 1;
  // Mit der großen Zählung die Hälfte: die andere braucht das Diagramm, dessen Legende mitwächst.
  const double Breite = Frei.width() * (Grosszaehlung->isVisibleTo(this) ? 0.5 : 0.55) - RahmenBreite - Abstand -
                        (Grosszaehlung->isVisibleTo(this) ? Grosszaehlung->width() + 2 * Abstand : 0);
  // Das Gitter wächst mit dem Maßstab der Schrift schon mit; Gitterzoom gibt nur, was dazu noch fehlt oder zu viel ist.
  return std::max(1.0, std::min(Hoehe / Grundlage().Hoehe(), Breite / GitterSeite)) / Massstab;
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
  int32_t Breite = std::max(2 * G.left() + G.width(), static_cast<int32_t>(std::lround(FlaecheBreite * Massstab)));
  if (Grosszaehlung->isVisibleTo(this)) {
    Grosszaehlung->move(G.right() + 1 + Abstand, G.top());
    Breite = std::max(Breite, Grosszaehlung->geometry().right() + 1 + Abstand);
  }
  resize(Breite, layout()->sizeHint().height());
  GrossGilt = false;
  update();
}

void TForm1::zeigeGitter()
{
  // Eine Welt anderer Größe (nach einem Neustart) bekommt ihren Platz, beim
  // Vorführen so groß, wie sie auf den Schirm passt.
  if (Grundlage() != Angeordnet) {
    if (Vorfuehrung) Gitterzoom = Vorfuehrzoom(Vorfuehrplatz);
    ordneGitterAn();
  }
  GrossGilt = false;
  update(Gitterbereich());
  zeigeZeiger();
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
  const QScreen* Schirm = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!Versuchsfenster) {
    Versuchsfenster = new TVersuchFenster(*this, this);
    Versuchsfenster->adjustSize();
    const QWidget* Neben = Diagramm && Diagramm->Fenster ? dynamic_cast<QWidget*>(Diagramm->Fenster.get()) : nullptr;
    // Hat der Fenstermanager das Hauptfenster noch nicht gerahmt, ein reichlicher Rahmen
    QSize Rahmen = frameGeometry().size() - size();
    if (Rahmen.isEmpty()) Rahmen = QSize(RahmenBreite, RahmenHoehe);
    if (Schirm)
      stelleDaneben(*Versuchsfenster, frameGeometry(), Neben && Neben->isVisible() ? Neben->frameGeometry() : QRect(),
                    Schirm->availableGeometry(), Rahmen);
  }
  Versuchsfenster->zeigeAufbau();
  // Das Hauptfenster kann weit an den Rand geschoben sein, oder das
  // Versuchsfenster liegt noch, wo es zuletzt stand: ganz auf den Schirm damit.
  if (Schirm) haltImSchirm(*Versuchsfenster, Schirm->availableGeometry());
  Versuchsfenster->show();
  Versuchsfenster->raise();
  Versuchsfenster->activateWindow();
}

QString TForm1::Anleitung(const QString& Programmordner)
{
  for (const QString& Teil :
       {QStringLiteral("/paket/anleitung.html"), QStringLiteral("/../share/doc/kontorspiel/anleitung.html")}) {
    const QFileInfo Datei(Programmordner + Teil);
    if (Datei.isFile()) return Datei.canonicalFilePath();
  }
  return {};
}

void TForm1::zeigeHilfe()
{
  const QString Pfad = Anleitung(Programmordner);
  if (!Pfad.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(Pfad))) return;
  if (!Hilfehinweis) {
    // Nicht modal: wer die Meldung liest, soll das Spiel dahinter weiter bedienen können.
    Hilfehinweis = new QMessageBox(QMessageBox::Information, QStringLiteral("Hilfe"), QString(), QMessageBox::Ok, this);
    Hilfehinweis->setWindowModality(Qt::NonModal);
  }
  Hilfehinweis->setText(
      Pfad.isEmpty()
          ? QStringLiteral("Die Anleitung fehlt: weder %1 noch %2 gibt es. Sie ist auch der Teil „Anleitung“ im "
                           "README des Kontorspiels.")
                .arg(QDir::cleanPath(Programmordner + "/paket/anleitung.html"),
                     QDir::cleanPath(Programmordner + "/../share/doc/kontorspiel/anleitung.html"))
          : QStringLiteral("Kein Browser öffnet die Anleitung. Sie liegt in %1.").arg(Pfad));
  Hilfehinweis->show();
  Hilfehinweis->raise();
}

QString TForm1::Quadrattipp(QPoint Stelle) const
{
  const auto Q = QuadratBei(Stelle);
  if (!Q) return {};
  return QString::fromStdString(Quadrattext(*Welt, Q->x(), Q->y()));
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
  const QPoint Q = *QuadratBei(Stelle);
  QToolTip::showText(mapToGlobal(Stelle), Tipptext, this, Quadratbereich(Q.x(), Q.y()));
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
  // Der Zeiger der Tastatur: schwarz außen, weiß innen, auf jeder Farbe zu sehen
  const QRect Z = Zeigerbereich();
  if (Z.isEmpty()) return;
  Maler.setBrush(Qt::NoBrush);
  Maler.setPen(QPen(Qt::black, 1));
  Maler.drawRect(Z.adjusted(0, 0, -1, -1));
  Maler.setPen(QPen(Qt::white, 1));
  Maler.drawRect(Z.adjusted(1, 1, -2, -2));
}

void TForm1::merke(std::string_view Name, const std::string& Wert) { schreibeEinstellung(Name, Wert); }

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
  // Die Tasten der Fernbedienung wirken auch, wenn das Diagramm vorn ist.
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_PageDown), &Neben), &QShortcut::activated, &Haupt,
                   [&Haupt] { Haupt.bEinzelschrittClick(); });
  for (const QKeySequence& Taste : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_B)})
    QObject::connect(new QShortcut(Taste, &Neben), &QShortcut::activated, &Haupt, [&Haupt] { Haupt.schalteLauf(); });
  return P;
}

TForm1& FensterVon(const TProgramm& Programm) { return static_cast<TForm1&>(*Programm.Hauptfenster); }
