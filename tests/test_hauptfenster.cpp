#include "ui/uMarktgitterFenster.h"

#include "Gitterfarben.h"
#include "Treffertafel.h"
#include "Zufallsschritt.h"

#include "model/uWelt.h"
#include "platform/QtEinstellungen.h"
#include "platform/QtProgramm.h"
#include "platform/TFokusrahmen.h"
#include "platform/TTimer.h"
#include "platform/Zufall.h"
#include "ui/Aufruf.h"
#include "ui/uDiagramm.h"
#include "ui/uDiagrammFenster.h"
#include "ui/uVersuchFenster.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QUrl>

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Die Client-Fläche des Hauptfensters: Knopfleiste, Gitter und die Zeile darunter
constexpr int Fensterhoehe = 642;

// Eine Vergleichsuhr, genau geplant wie TTimer, die n-mal im Abstand tickt. Qt
// liefert abgelaufene Zeitgeber nach ihrer Frist, auch wenn es auf einem
// belasteten Rechner spät nachsieht: ein Zeitgeber, der vor ihr mit höchstens
// diesem Abstand lief, hat vor ihrem ersten Tick getickt. So zeigt sich "tickt
// nicht" an der Reihenfolge, ohne eine Zeit zu messen.
void warteTakte(int Millisekunden, int n)
{
  QTimer Vergleich;
  Vergleich.setTimerType(Qt::PreciseTimer);
  QSignalSpy Takte(&Vergleich, &QTimer::timeout);
  Vergleich.start(Millisekunden);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Takte.count() >= n; }, 30000)) << "die Vergleichsuhr tickt nicht";
}

// Der Zustand der Zufallsquelle nach n Zügen ab Zustand
uint32_t nachZuegen(uint32_t Zustand, int n)
{
  for (int i = 0; i < n; ++i) Zustand = Zufallsschritt(Zustand);
  return Zustand;
}

// Abweichungen des Gitters auf dem Bild von der Welt; leer, wenn jedes Pixel stimmt.
std::string vergleicheGitter(const QImage& Bild)
{
  return gitterFehler(*Welt, [&Bild](int x, int y) { return alsFarbe(Bild.pixel(x, y)); });
}

// Ob der Plot noch eine Kurve zeigt (grün, rot oder orange-gelb)
bool zeigtKurven(const QImage& Plot)
{
  for (int y = 0; y < Plot.height(); ++y)
    for (int x = 0; x < Plot.width(); ++x) {
      const TColor F = alsFarbe(Plot.pixel(x, y));
      if (F == clGreen || F == clRed || F == clOrangeGelb) return true;
    }
  return false;
}

// Beide Fenster wie nach dem Start des Programms, mit festem Zufall.
class Hauptfenster : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Programm = starteMitFenstern(20240611);
    Form = &FensterVon(Programm);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    Ticks = std::make_unique<QSignalSpy>(Form->Timer1, &TTimer::OnTimer);
  }
  void TearDown() override
  {
    Ticks.reset();
    Programm = TProgramm();
    Form = nullptr;
  }

  void klicke(QPushButton* Knopf) { QTest::mouseClick(Knopf, Qt::LeftButton); }
  // Was das Fenster auf dem Schirm zeigt, nachdem die anstehenden Ereignisse
  // verarbeitet sind: der Inhalt seines Fensterpuffers, nicht ein neues Rendern.
  // Läuft der Zeitgeber, kann während processEvents ein Tick kommen, dessen
  // Neuzeichnen erst angemeldet ist: es wird noch geliefert, ohne weitere Ticks.
  QImage Schirm()
  {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    return Form->screen()->grabWindow(Form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  int anzeige() { return Form->gAnzeige->text().toInt(); }

  // Wartet, bis n weitere Ticks gekommen sind (höchstens einige Sekunden).
  void warteTicks(int n)
  {
    const int Ziel = Ticks->count() + n;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ticks->count() >= Ziel; }, 5000)) << "der Zeitgeber tickt nicht";
  }

  TProgramm Programm;
  TForm1* Form = nullptr;
  std::unique_ptr<QSignalSpy> Ticks;
};

TEST_F(Hauptfenster, NachDemStartZeigtEsDieErsteBelegungMitZaehlerNull)
{
  EXPECT_EQ(Form1, Form);
  EXPECT_EQ(Generation, 0);
  EXPECT_EQ(Form->gAnzeige->text(), "0");
  EXPECT_EQ(Form->Timer1->Interval(), 0);
  EXPECT_TRUE(Diagramm->Visible());
  EXPECT_EQ(vergleicheGitter(Schirm()), "");

  // Die Belegung kommt aus genau einem Init: 2.500 Züge ab dem Startwert.
  EXPECT_EQ(RandSeed, nachZuegen(20240611, 2500));
}

TEST_F(Hauptfenster, DreimalEinzelschrittZaehltUndZeigtJedeGeneration)
{
  for (int i = 1; i <= 3; ++i) {
    klicke(Form->bEinzelschritt);
    EXPECT_EQ(Form->gAnzeige->text(), QString::number(i));
    EXPECT_EQ(Generation, i);
    // Zwei Plotaufrufe je Generation; der allererste merkt sich nur die Werte.
    EXPECT_FLOAT_EQ(Diagramm->XPos, 12.0f + (2 * i - 1));
    EXPECT_EQ(vergleicheGitter(Schirm()), "") << "nach Generation " << i;
    // Die Zählung unter dem Gitter nennt, was die Welt hat.
    int32_t Anzahl[4] = {};
    for (int c = 0; c < Groesse; ++c)
      for (int r = 0; r < Groesse; ++r) ++Anzahl[Welt->Feld(c, r).Typ];
    EXPECT_EQ(Form->Zaehlung->text().toStdString(), "naiv " + std::to_string(Anzahl[naiv]) + " · böse " +
                                                        std::to_string(Anzahl[boese]) + " · gewitzt " +
                                                        std::to_string(Anzahl[gewitzt]));
    EXPECT_EQ(Form->Startwert->text(), QStringLiteral("Startwert 20240611"));
  }
  EXPECT_EQ(Ticks->count(), 0);
}

TEST_F(Hauptfenster, StartLaesstImZehnMillisekundenTaktLaufenStopHaeltAn)
{
  klicke(Form->bStart);
  EXPECT_EQ(Form->Timer1->Interval(), 10);
  // Nicht schneller als der Takt: neben einer Vergleichsuhr im selben Takt, gleich
  // danach gestartet, höchstens ein Tick voraus (bei 9 ms wären es nach 30 Takten drei).
  const int VorDemTakt = Ticks->count();
  warteTakte(10, 30);
  EXPECT_GE(Ticks->count() - VorDemTakt, 1) << "der Zeitgeber tickt nicht";
  EXPECT_LE(Ticks->count() - VorDemTakt, 31);

  klicke(Form->bStop);
  EXPECT_EQ(Form->Timer1->Interval(), 0);
  const int Angehalten = Generation;
  EXPECT_EQ(Angehalten, Ticks->count());
  EXPECT_EQ(anzeige(), Angehalten);
  warteTakte(10, 3);
  EXPECT_EQ(Generation, Angehalten);
  EXPECT_EQ(vergleicheGitter(Schirm()), "");
}

TEST_F(Hauptfenster, StartWaehrendDesLaufsLeertNurDasDiagramm)
{
  klicke(Form->bStart);
  warteTicks(5);
  ASSERT_TRUE(zeigtKurven(alsQImage(Diagramm->Anzeige)));
  const uint32_t Zufall = RandSeed;

  klicke(Form->bStart);
  EXPECT_FLOAT_EQ(Diagramm->XPos, 12.0f);
  EXPECT_TRUE(Diagramm->ersterPunkt);
  EXPECT_FALSE(zeigtKurven(alsQImage(Diagramm->Anzeige)));
  EXPECT_EQ(RandSeed, Zufall) << "die Welt wurde neu belegt";
  EXPECT_EQ(Generation, Ticks->count());

  warteTicks(3);
  EXPECT_EQ(Form->Timer1->Interval(), 10);
  klicke(Form->bStop);
  EXPECT_EQ(Generation, Ticks->count());
}

TEST_F(Hauptfenster, StopImStillstandAendertNichts)
{
  // Der Klick gibt "Stop" die Tastatur und damit den Fokusrahmen; sonst bleibt alles.
  const QImage Vorher = Schirm().copy(TForm1::Gitter);
  const uint32_t Zufall = RandSeed;
  klicke(Form->bStop);
  warteTakte(10, 3);
  EXPECT_EQ(Form->Timer1->Interval(), 0);
  EXPECT_EQ(Ticks->count(), 0);
  EXPECT_EQ(Generation, 0);
  EXPECT_EQ(Form->gAnzeige->text(), "0");
  EXPECT_EQ(RandSeed, Zufall);
  EXPECT_EQ(Schirm().copy(TForm1::Gitter), Vorher);

  klicke(Form->bEinzelschritt);
  EXPECT_EQ(Form->gAnzeige->text(), "1");
}

TEST_F(Hauptfenster, NeustartSetztWeltZaehlerUndDiagrammZurueckUndLaesstDenZeitgeber)
{
  for (const bool laeuft : {false, true}) {
    SCOPED_TRACE(laeuft ? "laufend" : "angehalten");
    if (laeuft) {
      klicke(Form->bStart);
      warteTicks(4);
    } else {
      for (int i = 0; i < 3; ++i) klicke(Form->bEinzelschritt);
    }
    ASSERT_TRUE(zeigtKurven(alsQImage(Diagramm->Anzeige)));
    const uint32_t Zustand = nachZuegen(RandSeed, 2500);

    klicke(Form->bNeustart);
    const int TicksBisher = Ticks->count();
    EXPECT_EQ(Generation, 0);
    EXPECT_EQ(Form->gAnzeige->text(), "0");
    EXPECT_EQ(RandSeed, Zustand) << "keine neue Belegung aus genau 2.500 Zügen";
    // Vor jedem Verarbeiten von Ereignissen: danach kann im Lauf schon ein Tick gekommen sein.
    EXPECT_FLOAT_EQ(Diagramm->XPos, 12.0f);
    EXPECT_TRUE(Diagramm->ersterPunkt);
    EXPECT_FALSE(zeigtKurven(alsQImage(Diagramm->Anzeige)));
    EXPECT_EQ(Form->Timer1->Interval(), laeuft ? 10 : 0);
    EXPECT_EQ(vergleicheGitter(Schirm()), "");

    if (laeuft) {
      warteTicks(3);
      klicke(Form->bStop);
      EXPECT_EQ(Generation, Ticks->count() - TicksBisher) << "läuft von der neuen Belegung weiter";
    } else {
      warteTakte(10, 3);
      EXPECT_EQ(Ticks->count(), TicksBisher);
    }
    EXPECT_EQ(anzeige(), Generation);
  }
}

TEST_F(Hauptfenster, DiagrammZweimalGibtDieSichtbarkeitZurueckUndPlottetVersteckt)
{
  for (const bool anfangsSichtbar : {true, false}) {
    SCOPED_TRACE(anfangsSichtbar ? "anfangs sichtbar" : "anfangs versteckt");
    if (Diagramm->Visible() != anfangsSichtbar) klicke(Form->bDiagramm);
    ASSERT_EQ(Diagramm->Visible(), anfangsSichtbar);

    klicke(Form->bDiagramm);
    EXPECT_EQ(Diagramm->Visible(), !anfangsSichtbar);
    // Im Zustand dazwischen geht der Plot weiter, auch versteckt.
    const float XVorher = Diagramm->XPos;
    const QImage PlotVorher = alsQImage(Diagramm->Anzeige);
    klicke(Form->bEinzelschritt);
    klicke(Form->bEinzelschritt);
    EXPECT_GT(Diagramm->XPos, XVorher);
    EXPECT_NE(alsQImage(Diagramm->Anzeige), PlotVorher);

    const QImage PlotDazwischen = alsQImage(Diagramm->Anzeige);
    klicke(Form->bDiagramm);
    EXPECT_EQ(Diagramm->Visible(), anfangsSichtbar);
    EXPECT_EQ(alsQImage(Diagramm->Anzeige), PlotDazwischen) << "Zeigen oder Verstecken löscht den Plot";
  }
}

// Was ein Neuzeichnen des Hauptfensters auslöst: keines davon darf die Welt,
// den Zähler oder die Zufallsquelle anfassen.
struct Neuzeichnen {
  const char* Name;
  std::function<void(TForm1&)> Ausloesen;
};

const Neuzeichnen Anlaesse[] = {
    {"Aufdecken", [](TForm1& F) { F.repaint(); }},
    {"Teil aufdecken", [](TForm1& F) { F.repaint(QRect(100, 30, 200, 150)); }},
    {"Verstecken und Zeigen",
     [](TForm1& F) {
       F.hide();
       QApplication::processEvents();
       F.show();
       ASSERT_TRUE(QTest::qWaitForWindowExposed(&F));
     }},
    {"Vergroessern", [](TForm1& F) { F.resize(700, 720); }},
    {"Verkleinern und wieder Vergroessern",
     [](TForm1& F) {
       F.resize(300, 200);
       QApplication::processEvents();
       F.resize(FlaecheBreite, Fensterhoehe);
     }},
};

TEST_F(Hauptfenster, NeuzeichnenZeigtDieWeltWieSieIstUndSetztNichtsZurueck)
{
  for (const Neuzeichnen& Anlass : Anlaesse) {
    SCOPED_TRACE(Anlass.Name);
    klicke(Form->bEinzelschritt);
    klicke(Form->bEinzelschritt);
    const int Gen = Generation;
    const uint32_t Zufall = RandSeed;
    const QImage Vorher = Schirm();

    Anlass.Ausloesen(*Form);
    QApplication::processEvents();
    const QImage Nachher = Schirm();
    EXPECT_EQ(Generation, Gen);
    EXPECT_EQ(anzeige(), Gen);
    EXPECT_EQ(RandSeed, Zufall) << "das Neuzeichnen hat Zufallszahlen gezogen";
    EXPECT_EQ(Nachher.copy(TForm1::Gitter), Vorher.copy(TForm1::Gitter));
    EXPECT_EQ(vergleicheGitter(Nachher), "");

    // Dasselbe, während der Zeitgeber läuft: jeder Tick zählt weiter.
    const int TicksBisher = Ticks->count();
    klicke(Form->bStart);
    warteTicks(3);
    Anlass.Ausloesen(*Form);
    warteTicks(3);
    klicke(Form->bStop);
    EXPECT_EQ(Generation, Gen + Ticks->count() - TicksBisher);
    EXPECT_EQ(anzeige(), Generation);
    EXPECT_EQ(vergleicheGitter(Schirm()), "");
    Form->resize(FlaecheBreite, Fensterhoehe);
  }
}

TEST_F(Hauptfenster, VergroessertZeigtEsJenseitsDesGittersDieFensterfarbe)
{
  Form->resize(640, 700);
  QApplication::processEvents();
  const QImage Bild = Schirm();
  ASSERT_EQ(Bild.size(), QSize(640, 700));
  for (const QPoint P : {QPoint(600, 300), QPoint(100, 650), QPoint(639, 699), QPoint(549, 100)})
    EXPECT_EQ(alsFarbe(Bild.pixel(P)), clBtnFace) << P.x() << ", " << P.y();
  EXPECT_EQ(Form->Panel1->width(), 640) << "die Leiste reicht über die ganze Breite";
  EXPECT_EQ(vergleicheGitter(Bild), "");
}

// Die Leiste und ihre Steuerelemente wie entworfen; das Gitter darunter ganz sichtbar.
TEST_F(Hauptfenster, SteuerelementeLiegenInDerLeisteUndDasGitterIstGanzSichtbar)
{
  EXPECT_EQ(Form->windowTitle(), "Kontorspiel");
  EXPECT_EQ(Form->pos(), QPoint(105, 136));
  EXPECT_EQ(Form->size(), QSize(FlaecheBreite, Fensterhoehe));
  EXPECT_TRUE(Form->rect().contains(TForm1::Gitter));
  EXPECT_EQ(Form->Panel1->geometry(), QRect(0, 0, 549, 40));

  struct Element {
    QWidget* W;
    const char* Text;
    QRect Lage;
    int Pixel;
    bool fett;
  };
  const Element Elemente[] = {
      {Form->bEnde, "Ende", {8, 8, 41, 25}, 13, true},
      {Form->bStart, "Start", {56, 8, 41, 25}, 13, true},
      {Form->bStop, "Stop", {104, 8, 41, 25}, 13, true},
      {Form->bEinzelschritt, "Einzelschritt", {152, 7, 89, 26}, 13, true},
      {Form->bNeustart, "Neustart", {248, 8, 65, 25}, 13, true},
      {Form->bDiagramm, "Diagramm", {320, 8, 75, 25}, 13, true},
      {Form->Label1, "Generation:", {408, 12, 81, 16}, 13, true},
      {Form->gAnzeige, "0", {488, 8, 49, 28}, 16, false},
  };
  for (const Element& E : Elemente) {
    SCOPED_TRACE(E.Text);
    EXPECT_EQ(E.W->parentWidget(), Form->Panel1);
    EXPECT_EQ(E.W->geometry(), E.Lage);
    E.W->ensurePolished();
    EXPECT_EQ(E.W->font().pixelSize(), E.Pixel);
    EXPECT_EQ(E.W->font().bold(), E.fett);
    const QString Text = E.W == Form->gAnzeige ? Form->gAnzeige->text()
                         : E.W == Form->Label1 ? Form->Label1->text()
                                               : static_cast<QPushButton*>(E.W)->text();
    EXPECT_EQ(Text, QString::fromUtf8(E.Text));
  }

  // Die Tabulatorreihenfolge, wie sie der Benutzer mit Tab durchläuft: von links
  // nach rechts, wie die Steuerelemente auf dem Schirm stehen; der Zähler wird nur
  // gelesen und ist kein Halt, nach der Leiste kommt das Gitter.
  const std::vector<QWidget*> Reihe = {Form->bEnde,     Form->bStart,    Form->bStop,     Form->bEinzelschritt,
                                       Form->bNeustart, Form->bDiagramm, Form->Gitterfeld};
  EXPECT_FALSE(Form->gAnzeige->focusPolicy() & Qt::TabFocus);
  for (size_t i = 0; i + 1 < Reihe.size(); ++i) {
    QWidget* Naechstes = Reihe[i]->nextInFocusChain();
    while (!(Naechstes->focusPolicy() & Qt::TabFocus)) Naechstes = Naechstes->nextInFocusChain();
    EXPECT_EQ(Naechstes, Reihe[i + 1]) << "nach " << Reihe[i]->objectName().toStdString();
  }
}

// Was ein Partner ist und hat; ein Tooltip darf nichts davon ändern.
std::vector<int32_t> Weltzustand()
{
  std::vector<int32_t> Z;
  for (int c = 0; c < Groesse; ++c)
    for (int r = 0; r < Groesse; ++r) {
      const tPartner& P = Welt->Feld(c, r);
      Z.insert(Z.end(), {P.Typ, P.NeuerTyp, P.Gewinn});
      for (int d = 1; d <= 8; ++d) Z.push_back(P.Gedaechtnis[d]);
    }
  return Z;
}

// Wie Qt den Tooltip anfordert, wenn die Maus über der Stelle ruht
void ruheUeber(QWidget* W, QPoint Stelle)
{
  QHelpEvent Ereignis(QEvent::ToolTip, Stelle, W->mapToGlobal(Stelle));
  QApplication::sendEvent(W, &Ereignis);
}

// Über einem Quadrat: Name, Strategie und Gewinn seines Partners; daneben nichts.
// Das Fenster, die Welt und die Zufallsquelle bleiben dabei, wie sie sind.
TEST_F(Hauptfenster, TooltipEinesQuadratsNenntSpalteZeileStrategieUndGewinn)
{
  klicke(Form->bEinzelschritt);
  struct Fall {
    QPoint Stelle;
    int Spalte, Zeile, Typ, Gewinn;
    const char* Tipp;  // nullptr: kein Tooltip
  };
  const Fall Faelle[] = {
      {{0, 40}, 0, 0, naiv, 0, "Spalte 1, Zeile 1: naiv, Gewinn 0"},
      {{548, 588}, 49, 49, boese, 152, "Spalte 50, Zeile 50: böse, Gewinn 152"},
      {{17 * 11 + 4, 40 + 23 * 11 + 9}, 17, 23, gewitzt, 57, "Spalte 18, Zeile 24: gewitzt, Gewinn 57"},
      {{10, 45}, 0, 0, naiv, 0, nullptr},   // die Spalte zwischen zwei Quadraten
      {{5, 50}, 0, 0, naiv, 0, nullptr},    // die Zeile zwischen zwei Quadraten
      {{5, 589}, 0, 0, naiv, 0, nullptr},   // unter dem Gitter
      {{300, 39}, 0, 0, naiv, 0, nullptr},  // der Rand der Leiste
  };
  for (const Fall& F : Faelle) {
    Welt->aendereFeld(F.Spalte, F.Zeile).Typ = F.Typ;
    Welt->aendereFeld(F.Spalte, F.Zeile).Gewinn = F.Gewinn;
  }
  Welt->zeichne();
  const QImage Vorher = Schirm();
  const std::vector<int32_t> Zustand = Weltzustand();
  const uint32_t Zufall = RandSeed;

  for (const Fall& F : Faelle) {
    SCOPED_TRACE(std::to_string(F.Stelle.x()) + ", " + std::to_string(F.Stelle.y()));
    ruheUeber(Form, F.Stelle);
    if (F.Tipp) {
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text().toStdString(), F.Tipp);
    } else {
      EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    }
  }
  EXPECT_EQ(Weltzustand(), Zustand);
  EXPECT_EQ(RandSeed, Zufall);
  EXPECT_EQ(Generation, 1);
  EXPECT_EQ(Schirm(), Vorher) << "ein Tooltip hat das Fenster verändert";

  // Ein offener Tooltip geht mit jeder Generation mit, auch im Lauf.
  const QPoint Stelle(17 * 11 + 4, 40 + 23 * 11 + 4);
  const tPartner& P = Welt->Feld(17, 23);
  const auto erwartet = [&P] {
    return "Spalte 18, Zeile 24: " +
           std::string(P.Typ == naiv    ? "naiv"
                       : P.Typ == boese ? "böse"
                                        : "gewitzt") +
           ", Gewinn " + std::to_string(P.Gewinn);
  };
  // Ohne Klick: der schlösse den Tooltip, die Maus ruht ja auf dem Quadrat.
  ruheUeber(Form, Stelle);
  Form->bEinzelschrittClick();
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_NE(P.Gewinn, 57) << "kein neuer Gewinn: der Test zeigte nichts";
  EXPECT_EQ(QToolTip::text().toStdString(), erwartet());
  Form->bStartClick();
  warteTicks(5);
  Form->bStopClick();
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), erwartet());
}

// Jeder Knopf, der Zähler und die Schrittweite sagen kurz, was sie tun.
TEST_F(Hauptfenster, SteuerelementeHabenDeutscheTooltips)
{
  struct Fall {
    QWidget* W;
    std::vector<const char*> Teile;
  };
  const Fall Faelle[] = {
      {Form->bEnde, {"Beendet das Programm"}},
      {Form->bStart, {"Leert das Diagramm", "100 je Sekunde"}},
      {Form->bStop, {"Hält den Lauf an"}},
      {Form->bEinzelschritt, {"eine Generation weiter", "ohne das Diagramm zu leeren"}},
      {Form->bNeustart, {"Neue zufällige Belegung", "leeres Diagramm"}},
      {Form->bDiagramm, {"versteckt das Fenster „Diagramm“"}},
      {Form->gAnzeige, {"Generationen seit dem letzten Neustart"}},
      {FensterVon(*Diagramm).ComboBox1, {"nach rechts", "Nur ein Eintrag der Liste zählt"}},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(F.W->objectName().toStdString());
    for (const char* Teil : F.Teile) EXPECT_TRUE(F.W->toolTip().contains(QString::fromUtf8(Teil)));
    ruheUeber(F.W, QPoint(5, 5));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), F.W->toolTip());
  }
}

// Der Tooltip von "Start" nennt das Tempo, das gilt: das der Befehlszeile und
// danach jedes im Fenster "Versuch" gewählte, auch im Lauf.
TEST(StartTooltip, NenntDasTempo)
{
  TProgramm P = starteMitFenstern(5, false, liesAufruf({"--tempo", "25"}).Versuch);
  TForm1& Form = FensterVon(P);
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  EXPECT_THAT(Form.bStart->toolTip().toStdString(), ::testing::HasSubstr("etwa 25 je Sekunde"));
  QTest::mouseClick(Form.bVersuch, Qt::LeftButton);
  QComboBox* const Tempo = Form.Versuchsfenster->Auswahl("tempo");
  ASSERT_NE(Tempo, nullptr);
  for (const char* Wert : {"2", "100", "10"}) {
    SCOPED_TRACE(Wert);
    if (std::string_view(Wert) == "10") Form.bStartClick();
    const int k = Tempo->findData(QString::fromUtf8(Wert));
    ASSERT_GE(k, 0);
    Tempo->setCurrentIndex(k);
    emit Tempo->activated(k);
    EXPECT_EQ(Form.bStart->toolTip().toStdString(), Starttipp(std::stoi(Wert)));
    EXPECT_THAT(Form.bStart->toolTip().toStdString(),
                ::testing::HasSubstr("etwa " + std::string(Wert) + " je Sekunde\n(F5 oder B"));
  }
  Form.bStopClick();
}

// Fängt, was QDesktopServices öffnen soll, statt einen Browser zu starten
class TUrlFaenger : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> Urls;
 public slots:
  void oeffne(const QUrl& Url) { Urls.push_back(Url); }
};

// "Hilfe" und F1 öffnen die Anleitung im Browser: im Bauordner die neben dem
// Programm, installiert die unter share/doc; fehlt sie, sagt ein Hinweis, wo
// sie sein sollte, und das Fenster bleibt bedienbar.
TEST_F(Hauptfenster, HilfeOeffnetDieAnleitung)
{
  TUrlFaenger Faenger;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &Faenger, "oeffne");
  QTemporaryDir Bau, Installiert, Leer;
  ASSERT_TRUE(QDir(Bau.path()).mkpath(QStringLiteral("paket")));
  ASSERT_TRUE(QDir(Installiert.path()).mkpath(QStringLiteral("bin")));
  ASSERT_TRUE(QDir(Installiert.path()).mkpath(QStringLiteral("share/doc/kontorspiel")));
  const QString ImBau = Bau.path() + "/paket/anleitung.html";
  const QString Paket = Installiert.path() + "/share/doc/kontorspiel/anleitung.html";
  for (const QString& Pfad : {ImBau, Paket}) std::ofstream(Pfad.toStdString()) << "<!DOCTYPE html>\n";
  // Ein Ordner dieses Namens ist keine Anleitung.
  ASSERT_TRUE(QDir(Leer.path()).mkpath(QStringLiteral("paket/anleitung.html")));

  const struct {
    const char* Wie;
    QString Ordner;
    QString Anleitung;  // leer: es gibt keine
  } Faelle[] = {
      {"im Bauordner", Bau.path(), ImBau},
      {"installiert", Installiert.path() + "/bin", Paket},
      {"ohne Anleitung", Leer.path(), QString()},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Wie);
    EXPECT_EQ(TForm1::Anleitung(F.Ordner),
              F.Anleitung.isEmpty() ? QString() : QFileInfo(F.Anleitung).canonicalFilePath());
    Form->Programmordner = F.Ordner;
    for (const bool mitTaste : {false, true}) {
      SCOPED_TRACE(mitTaste ? "F1" : "Hilfe");
      Faenger.Urls.clear();
      if (Form->Hilfehinweis) Form->Hilfehinweis->hide();
      if (mitTaste) {
        QTest::keyClick(Form, Qt::Key_F1);
      } else {
        QTest::mouseClick(Form->bHilfe, Qt::LeftButton);
      }
      if (F.Anleitung.isEmpty()) {
        EXPECT_TRUE(Faenger.Urls.empty());
        ASSERT_NE(Form->Hilfehinweis, nullptr);
        EXPECT_TRUE(Form->Hilfehinweis->isVisible());
        EXPECT_FALSE(Form->Hilfehinweis->isModal());
        EXPECT_THAT(Form->Hilfehinweis->text().toStdString(), ::testing::StartsWith("Die Anleitung fehlt: weder "));
        EXPECT_THAT(Form->Hilfehinweis->text().toStdString(),
                    ::testing::HasSubstr(QDir::cleanPath(Leer.path() + "/paket/anleitung.html").toStdString()));
      } else {
        ASSERT_EQ(Faenger.Urls.size(), 1u);
        EXPECT_EQ(Faenger.Urls[0], QUrl::fromLocalFile(QFileInfo(F.Anleitung).canonicalFilePath()));
        EXPECT_TRUE(!Form->Hilfehinweis || !Form->Hilfehinweis->isVisible());
      }
    }
  }
  // Der Hinweis hält das Spiel nicht an: "Einzelschritt" geht weiter.
  const int Vorher = Generation;
  klicke(Form->bEinzelschritt);
  EXPECT_EQ(Generation, Vorher + 1);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// Die Nachrichtenschleife wie im Programm; ein Notausgang verhindert, dass ein
// Fehler den Test hängen lässt.
int laufeSchleife(std::function<void()> Danach)
{
  QTimer::singleShot(0, Danach);
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
  return QApplication::exec();
}

TEST_F(Hauptfenster, EndeBeendetDieSchleifeSofortMitNullAuchWennEsLaeuft)
{
  const int Code = laufeSchleife([this] {
    klicke(Form->bStart);
    QTimer::singleShot(50, [this] { klicke(Form->bEnde); });
  });
  EXPECT_EQ(Code, 0);
  EXPECT_GT(Generation, 0);
}

TEST_F(Hauptfenster, SchliessenDesHauptfenstersBeendetAuchBeiOffenemDiagramm)
{
  ASSERT_TRUE(Diagramm->Visible());
  const int Code = laufeSchleife([this] { Form->close(); });
  EXPECT_EQ(Code, 0);
}

TEST_F(Hauptfenster, SchliessenDesDiagrammsVerstecktEsNur)
{
  const int Code = laufeSchleife([] {
    FensterVon(*Diagramm).close();
    QTimer::singleShot(50, [] { QCoreApplication::exit(7); });
  });
  EXPECT_EQ(Code, 7) << "die Schleife lief nicht weiter";
  EXPECT_FALSE(Diagramm->Visible());
  EXPECT_TRUE(Form->isVisible());
  klicke(Form->bDiagramm);
  EXPECT_TRUE(Diagramm->Visible());
}

// Die Tastatur allein: nach dem Start hat "Start" sie, eine Leertaste beendet
// nichts, Tab geht der Reihe nach, Enter drückt den Knopf, der Rahmen ist zu sehen,
// und Strg+Tab und Esc wechseln zwischen den Fenstern.
TEST_F(Hauptfenster, TastaturAlleinBeendetNichtsUndFindetJedenKnopf)
{
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  EXPECT_EQ(QApplication::focusWidget(), Form->bStart);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(Form->Timer1->Interval(), Taktdauer) << "die Leertaste drückte nicht „Start“";
  warteTicks(1);
  klicke(Form->bStop);

  // Tab von "Ende" aus geht von links nach rechts und wieder vorn herum.
  Form->bEnde->setFocus(Qt::TabFocusReason);
  // Der Zähler wird nur gelesen und ist kein Halt; das Gitter nimmt Pfeile und Leertaste.
  const std::vector<QWidget*> Reihe = {Form->bStart,    Form->bStop,      Form->bEinzelschritt, Form->bNeustart,
                                       Form->bDiagramm, Form->Gitterfeld, Form->Kontrast,       Form->bZurueck,
                                       Form->bVersuch,  Form->bHilfe,     Form->bEnde};
  for (QWidget* Soll : Reihe) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Soll)
        << Soll->objectName().toStdString() << " statt " << QApplication::focusWidget()->objectName().toStdString();
  }

  // Enter drückt den Knopf mit dem Fokus, wie die Leertaste.
  Form->bEinzelschritt->setFocus(Qt::TabFocusReason);
  const int Vorher = Generation;
  QTest::keyClick(Form->bEinzelschritt, Qt::Key_Return);
  QTest::keyClick(Form->bEinzelschritt, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Generation, Vorher + 2);

  // Der Rahmen: zwei Pixel schwarz um den Knopf, mindestens 3:1 gegen die Fensterfarbe.
  const QImage Bild = Schirm();
  const QRect K = Form->bEinzelschritt->geometry();
  const auto Leuchtdichte = [](TColor F) {
    const auto linear = [](int Kanal) {
      const double c = Kanal / 255.0;
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(F & 0xFF) + 0.7152 * linear((F >> 8) & 0xFF) + 0.0722 * linear((F >> 16) & 0xFF);
  };
  for (int Tiefe = 1; Tiefe <= 2; ++Tiefe) {
    const int Aussen = TFokusrahmen::Abstand + Tiefe;
    for (const QPoint P : {QPoint(K.center().x(), K.top() - Aussen), QPoint(K.center().x(), K.bottom() + Aussen),
                           QPoint(K.left() - Aussen, K.center().y()), QPoint(K.right() + Aussen, K.center().y())}) {
      const TColor Rahmen = alsFarbe(Bild.pixel(P));
      EXPECT_GE((Leuchtdichte(clBtnFace) + 0.05) / (Leuchtdichte(Rahmen) + 0.05), 3.0) << P.x() << "," << P.y();
    }
  }

  // Strg+Tab zum Diagramm, Esc von dort zurück
  QTest::keyClick(Form->bEinzelschritt, Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&FensterVon(*Diagramm)));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitForWindowActive(Form));
  EXPECT_TRUE(Diagramm->Visible());
  EXPECT_TRUE(Form->gAnzeige->isReadOnly());
}

// Die Frage vor "Ende" als echter Dialog: beantwortet, sobald er offen ist
void beantworteFrage(QMessageBox::StandardButton Antwort, QString& Text)
{
  QTimer::singleShot(0, [Antwort, &Text] {
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
    auto* Dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Dialog, nullptr);
    Text = Dialog->text();
    Dialog->button(Antwort)->click();
  });
}

// Ein gemaltes Gitter geht nicht aus Versehen verloren: Umschalt+Tab dreimal von
// "Einzelschritt" und die Leertaste fragen erst, Nein (auch die Vorgabe) lässt
// alles, wie es war; ohne Quadrate von Hand endet es sofort.
TEST_F(Hauptfenster, EndeFragtVorDemVerlustGemalterQuadrate)
{
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  QTest::mouseClick(Form, Qt::LeftButton, Qt::NoModifier, QPoint(5 * Rasterweite + 5, GitterOben + 5));
  ASSERT_TRUE(Form->VonHand());
  Form->bEinzelschritt->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), Form->bEnde);
  QString Gefragt;
  const int Code = laufeSchleife([this, &Gefragt] {
    beantworteFrage(QMessageBox::No, Gefragt);
    QTest::keyClick(Form->bEnde, Qt::Key_Space);
    // Nach "Nein" geht die Schleife weiter; dieser Ausgang sagt es.
    QCoreApplication::exit(7);
  });
  EXPECT_EQ(Code, 7);
  EXPECT_EQ(Gefragt.toStdString(), Endefrage);
  EXPECT_TRUE(Form->VonHand());

  EXPECT_EQ(laufeSchleife([this, &Gefragt] {
              beantworteFrage(QMessageBox::Yes, Gefragt);
              klicke(Form->bEnde);
            }),
            0);

  // Gesichert (wie nach einem Link) fragt es nicht mehr.
  Form->merkeGesichert();
  EXPECT_EQ(laufeSchleife([this] { klicke(Form->bEnde); }), 0);
}

// Mit der Tastatur allein: Pfeile führen den Zeiger über das Gitter und zeigen
// ihn, Leertaste und Enter wechseln sein Quadrat; Bild ab rechnet eine
// Generation, F5 und B schalten zwischen Start und Stop.
TEST_F(Hauptfenster, TastenFuerGitterUndFernbedienung)
{
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  ASSERT_EQ(QApplication::focusWidget(), Form->bStart);
  EXPECT_TRUE(Form->Zeigerbereich().isEmpty());
  const QImage Ohne = Schirm();

  // Hinab von einem Knopf der Leiste bringt die Tastatur aufs Gitter, die nächsten Pfeile bewegen den Zeiger.
  QTest::keyClick(Form->bStart, Qt::Key_Down);
  ASSERT_EQ(QApplication::focusWidget(), Form->Gitterfeld);
  EXPECT_EQ(Form->ZeigerZeile(), 0);
  for (const Qt::Key Taste : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down})
    QTest::keyClick(Form->Gitterfeld, Taste);
  EXPECT_EQ(Form->ZeigerSpalte(), 1);
  EXPECT_EQ(Form->ZeigerZeile(), 2);
  // Zu sehen: schwarz außen, weiß innen um das Quadrat; sonst ist das Gitter wie vorher.
  const QRect Z = Form->Zeigerbereich();
  EXPECT_EQ(Z, Form->Quadratbereich(1, 2).adjusted(-2, -2, 2, 2));
  const QImage Mit = Schirm();
  EXPECT_EQ(alsFarbe(Mit.pixel(Z.left(), Z.center().y())), clBlack);
  EXPECT_EQ(alsFarbe(Mit.pixel(Z.left() + 1, Z.center().y())), clWhite);
  EXPECT_EQ(alsFarbe(Mit.pixel(Z.center().x(), Z.top() + 1)), clWhite);
  const QRect G = Form->Gitterbereich();
  for (int y = G.top(); y <= G.bottom(); ++y)
    for (int x = G.left(); x <= G.right(); ++x)
      if (!Z.contains(x, y) && Mit.pixel(x, y) != Ohne.pixel(x, y)) {
        ADD_FAILURE() << "verändert bei " << x << "," << y;
        y = Mit.height();
        break;
      }

  const int32_t Vorher = Welt->Feld(1, 2).Typ;
  QTest::keyClick(Form->Gitterfeld, Qt::Key_Space);
  EXPECT_EQ(Welt->Feld(1, 2).Typ, Vorher % gewitzt + 1);
  QTest::keyClick(Form->Gitterfeld, Qt::Key_Return);
  EXPECT_EQ(Welt->Feld(1, 2).Typ, (Vorher % gewitzt + 1) % gewitzt + 1);
  EXPECT_EQ(Form->Zaehlung->text().toStdString(), Zaehlungstext(*Welt));

  QTest::keyClick(Form->Gitterfeld, Qt::Key_PageDown);
  EXPECT_EQ(Generation, 1);
  for (const Qt::Key Taste : {Qt::Key_F5, Qt::Key_B}) {
    SCOPED_TRACE(Taste);
    QTest::keyClick(QApplication::focusWidget(), Taste);
    EXPECT_EQ(Form->Timer1->Interval(), Taktdauer);
    EXPECT_TRUE(Form->Zeigerbereich().isEmpty()) << "im Lauf kein Zeiger";
    warteTicks(1);
    QTest::keyClick(QApplication::focusWidget(), Taste);
    EXPECT_EQ(Form->Timer1->Interval(), 0);
    EXPECT_FALSE(Form->Zeigerbereich().isEmpty());
  }
  // Auch aus dem Diagramm
  QWidget* Neben = &FensterVon(*Diagramm);
  const int32_t Gezaehlt = Generation;
  QTest::keyClick(Neben, Qt::Key_PageDown);
  EXPECT_EQ(Generation, Gezaehlt + 1);
  QTest::keyClick(Neben, Qt::Key_B);
  EXPECT_EQ(Form->Timer1->Interval(), Taktdauer);
  QTest::keyClick(Neben, Qt::Key_F5);
  EXPECT_EQ(Form->Timer1->Interval(), 0);

  // Ohne die Tastatur kein Zeiger, und das Gitter zeigt die gesetzten Quadrate.
  Form->bStart->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(Form->Zeigerbereich().isEmpty());
  EXPECT_EQ(vergleicheGitter(Schirm()), "");
  // Die Tasten stehen in den Tooltips.
  EXPECT_TRUE(Form->bStart->toolTip().contains("F5 oder B"));
  EXPECT_TRUE(Form->bStop->toolTip().contains("F5 oder B"));
  EXPECT_TRUE(Form->bEinzelschritt->toolTip().contains("Bild ab"));
  EXPECT_TRUE(Form->Gitterfeld->accessibleDescription().contains("Pfeiltasten"));
}

// Die Namen für Bildschirmleser folgen den Kontrastfarben, ohne grün, rot und gelb.
TEST_F(Hauptfenster, BildschirmleserHoerenDieFarbenDesFarbsatzes)
{
  TImage* Legende = FensterVon(*Diagramm).Image1;
  EXPECT_TRUE(
      Form->Gitterfeld->accessibleDescription().contains(QString::fromStdString(Gitterfarbtext(Standardfarben))));
  EXPECT_EQ(Legende->accessibleDescription().toStdString(), Legendentext(Standardfarben));
  Form->Kontrast->click();
  EXPECT_TRUE(
      Form->Gitterfeld->accessibleDescription().contains(QString::fromStdString(Gitterfarbtext(Kontrastfarben))));
  EXPECT_FALSE(Form->Gitterfeld->accessibleDescription().contains("grün"));
  EXPECT_EQ(Legende->accessibleDescription().toStdString(), Legendentext(Kontrastfarben));
  Form->Kontrast->click();
  EXPECT_EQ(Legende->accessibleDescription().toStdString(), Legendentext(Standardfarben));
}

// Wie viele Zeilen der Streifen x0..x1 eines Bildes Schwarz hat: die Höhe seines Textes in Pixeln
int Tintenhoehe(const QImage& Bild, int x0, int x1)
{
  int Oben = Bild.height(), Unten = -1;
  for (int y = 0; y < Bild.height(); ++y)
    for (int x = x0; x < x1; ++x)
      if (alsFarbe(Bild.pixel(x, y)) == clBlack) {
        Oben = std::min(Oben, y), Unten = std::max(Unten, y);
      }
  return Unten - Oben + 1;
}

// Vorführen auf 1920 × 1080: die Schrift wächst mit dem Bild, so dass man sie
// hinten im Raum liest; neben dem Gitter steht die Zählung groß in Farbe; danach
// ist alles wieder, wie es war, Pixel für Pixel.
TEST_F(Hauptfenster, VorfuehrenVergroessertSchriftUndZeigtDieZaehlungGross)
{
  TDiagrammFenster& Neben = FensterVon(*Diagramm);
  Neben.show();
  QApplication::processEvents();
  const QImage Vorher = Schirm();
  const QSize GroesseVorher = Form->size(), NebenVorher = Neben.size();
  const int LegendeVorher = Tintenhoehe(Neben.Image1->grab().toImage(), 5, 28);

  Form->schalteVollbild(QRect(0, 0, 1920, 1080));
  QApplication::processEvents();
  ASSERT_TRUE(Form->Vorfuehrt());
  for (QPushButton* Knopf :
       {Form->bEnde, Form->bStart, Form->bStop, Form->bEinzelschritt, Form->bNeustart, Form->bDiagramm}) {
    Knopf->ensurePolished();
    EXPECT_GE(Knopf->font().pixelSize(), 20) << Knopf->text().toStdString();
    EXPECT_GE(Knopf->width(), Knopf->fontMetrics().horizontalAdvance(Knopf->text())) << Knopf->text().toStdString();
  }
  // Die Zählung unter dem Gitter: mindestens 40 Pixel hoch und ganz zu sehen
  Form->Zaehlung->ensurePolished();
  EXPECT_GE(Form->Zaehlung->font().pixelSize(), 40);
  EXPECT_GE(Form->Zaehlung->height(), 40);
  EXPECT_GE(Form->Zaehlung->height(), Form->Zaehlung->sizeHint().height());
  const QRect G = Form->Gitterbereich();
  EXPECT_GE(Form->Zaehlung->mapTo(Form, QPoint(0, 0)).y(), G.bottom());
  // Die Legende: ihr Text mindestens 16 Pixel groß statt 11, in einem Bild ihrer Größe
  const QImage Legende = Neben.Image1->grab().toImage();
  EXPECT_GE(Tintenhoehe(Legende, 5 * 2, 28 * 2) * 11, LegendeVorher * 16);
  EXPECT_GE(Neben.Image1->width(), std::lround(LegendeBreite * Form->Diagrammmassstab));
  EXPECT_LE(Neben.Image1->geometry().right(), Neben.width()) << "die Legende ganz zu sehen";
  EXPECT_EQ(alsFarbe(Legende.pixel(Legende.width() - 1, Legende.height() / 2)), clWhite);

  // Die große Zählung rechts neben dem Gitter, im Fenster, je Strategie Farbe und Zahl
  QWidget* Gross = Form->Grosszaehlung;
  ASSERT_TRUE(Gross->isVisible());
  const QRect Z = Gross->geometry();
  EXPECT_GT(Z.left(), G.right());
  EXPECT_LE(Z.right(), Form->width());
  const auto Zahlen = Gross->findChildren<QLabel*>();
  const auto Posten = Zaehlposten(*Welt);
  const auto pruefeZahlen = [&] {
    const QImage Bild = Schirm();
    for (size_t i = 0; i < Posten.size(); ++i) {
      SCOPED_TRACE(Posten[i].Name);
      EXPECT_EQ(Zahlen[3 * i + 1]->text().toStdString(), Posten[i].Name);
      EXPECT_EQ(Zahlen[3 * i + 2]->text().toInt(), Zaehlposten(*Welt)[i].Anzahl);
      EXPECT_GE(Zahlen[3 * i + 2]->font().pixelSize(), 40);
      const QPoint Mitte = Zahlen[3 * i]->geometry().center() + Z.topLeft();
      EXPECT_EQ(alsFarbe(Bild.pixel(Mitte)), Farbsatz->Quadrat[Posten[i].Typ]);
    }
  };
  pruefeZahlen();
  klicke(Form->bEinzelschritt);
  pruefeZahlen();
  Form->Kontrast->click();
  pruefeZahlen();
  Form->Kontrast->click();
  // Das Diagramm steht daneben, größer als vorher, ohne das Hauptfenster zu decken.
  EXPECT_GT(Neben.x(), Form->x() + Form->width());
  EXPECT_GT(Diagramm->Breite, AnzeigeStartBreite);

  EXPECT_GT(Diagramm->Hoehe, AnzeigeStartHoehe);

  Form->schalteVollbild();
  QApplication::processEvents();
  EXPECT_FALSE(Form->Vorfuehrt());
  EXPECT_FALSE(Gross->isVisible());
  EXPECT_EQ(Form->size(), GroesseVorher);
  EXPECT_EQ(Neben.size(), NebenVorher);
  EXPECT_EQ(Neben.Image1->size(), QSize(LegendeBreite, LegendeHoehe));
  Form->bStart->setFocus(Qt::TabFocusReason);
  const QImage Nachher = Schirm();
  EXPECT_EQ(Nachher.size(), Vorher.size());

  // Dieselben Pixel bis auf Gitter, Zähler und Zählung, die einen Schritt weiter sind
  EXPECT_EQ(vergleicheGitter(Nachher), "");
  const int Zaehler = Form->gAnzeige->x();
  EXPECT_EQ(Nachher.copy(0, 0, Zaehler, GitterOben), Vorher.copy(0, 0, Zaehler, GitterOben));
  const QRect Unten = Form->Fusszeile2->geometry();
  EXPECT_EQ(Nachher.copy(Unten), Vorher.copy(Unten));
}

// Vorführen auf 1366 × 768: die Schrift bleibt, wie sie ist, das Gitter wird größer,
// und die große Zählung nähme ihm die Breite: sie fehlt hier.
TEST_F(Hauptfenster, VorfuehrenAufEinemKleinenSchirmGibtDemGitterDenPlatz)
{
  Form->schalteVollbild(QRect(0, 0, 1366, 768));
  QApplication::processEvents();
  EXPECT_EQ(Form->Schriftmassstab, 1.0);
  EXPECT_FALSE(Form->Grosszaehlung->isVisible());
  EXPECT_GT(Form->Teilung(), Rasterweite);
  EXPECT_LE(Form->frameGeometry().bottom(), 768);
  Form->schalteVollbild();
  QApplication::processEvents();
  EXPECT_EQ(Form->size(), QSize(FlaecheBreite, Fensterhoehe));
}

// Kleiner gezeigt, für einen kleinen Schirm: alles im selben Maßstab, jeder
// Knopf zeigt seinen ganzen Text, das Gitter liegt auf ganzen Pixeln unter der
// Knopfleiste, und ein Tooltip findet weiter seinen Partner.
TEST_F(Hauptfenster, KleinerGezeigtBleibtAllesLesbarUndDasGitterScharf)
{
  for (const double Faktor : {0.6, 0.75, 0.9}) {
    SCOPED_TRACE(Faktor);
    Form->zoome(Faktor);
    QApplication::processEvents();
    for (QPushButton* Knopf :
         {Form->bEnde, Form->bStart, Form->bStop, Form->bEinzelschritt, Form->bNeustart, Form->bDiagramm}) {
      Knopf->ensurePolished();
      QStyleOptionButton Art;
      Art.initFrom(Knopf);
      Art.text = Knopf->text();
      const QRect Inhalt = Knopf->style()->subElementRect(QStyle::SE_PushButtonContents, &Art, Knopf);
      EXPECT_LE(Knopf->fontMetrics().horizontalAdvance(Knopf->text()), Inhalt.width())
          << Knopf->text().toStdString() << " passt nicht in " << Inhalt.width() << " Pixel";
      EXPECT_LE(Knopf->geometry().right(), Form->width());
    }
    const QRect G = Form->Gitterbereich();
    EXPECT_EQ(G.top(), Form->Panel1->height());
    EXPECT_EQ(Form->Teilung(), static_cast<int>(std::floor(Rasterweite * Faktor + 1e-6)));
    EXPECT_LE(G.bottom(), Form->Zaehlung->mapTo(Form, QPoint(0, 0)).y());
    // Jedes Quadrat gleich: Rand schwarz, innen seine Farbe, dazwischen Fensterfarbe
    const QImage Bild = Schirm();
    const int T = Form->Teilung(), S = T - 1;
    for (const auto& [c, r] : {std::pair{0, 0}, {49, 49}, {17, 23}}) {
      const int x = G.left() + c * T, y = G.top() + r * T;
      EXPECT_EQ(alsFarbe(Bild.pixel(x, y)), clBlack);
      EXPECT_EQ(alsFarbe(Bild.pixel(x + S - 1, y + S - 1)), clBlack);
      EXPECT_EQ(alsFarbe(Bild.pixel(x + S / 2, y + S / 2)), Farbsatz->Quadrat[Welt->Feld(c, r).Typ]);
      if (c < 49) {
        EXPECT_EQ(alsFarbe(Bild.pixel(x + S, y + 1)), clBtnFace);
      }
      EXPECT_THAT(Form->Quadrattipp(QPoint(x + 1, y + 1)).toStdString(),
                  ::testing::StartsWith("Spalte " + std::to_string(c + 1) + ", Zeile " + std::to_string(r + 1) + ":"));
    }
  }
  Form->zoome(1.0);
  EXPECT_EQ(Form->size(), QSize(FlaecheBreite, Fensterhoehe));
  EXPECT_EQ(vergleicheGitter(Schirm()), "");
}

// Quadrate von Hand mit der Maus: ein Klick wechselt naiv → böse → gewitzt, Ziehen
// malt den neuen Typ weiter (dass es im Lauf nichts tut, prüft die Laufsteuerung).
// "Zurück" und Bild auf gehen je eine Generation zurück, Gitter, Zähler und
// Zählung wie damals; im Lauf tun sie nichts.
TEST_F(Hauptfenster, ZurueckUndBildAufGehenEineGenerationZurueck)
{
  const QImage Anfang = Schirm().copy(TForm1::Gitter);
  const QString Zaehlung = Form->Zaehlung->text();
  klicke(Form->bEinzelschritt);
  const QImage Eins = Schirm().copy(TForm1::Gitter);
  klicke(Form->bEinzelschritt);
  const QImage Zwei = Schirm().copy(TForm1::Gitter);
  klicke(Form->bEinzelschritt);
  klicke(Form->bZurueck);
  EXPECT_EQ(anzeige(), 2);
  EXPECT_EQ(Schirm().copy(TForm1::Gitter), Zwei);
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  QTest::keyClick(Form, Qt::Key_PageUp);
  QTest::keyClick(Form, Qt::Key_PageUp);
  EXPECT_EQ(anzeige(), 0);
  EXPECT_EQ(Schirm().copy(TForm1::Gitter), Anfang);
  EXPECT_EQ(Form->Zaehlung->text(), Zaehlung);
  EXPECT_EQ(Diagramm->Verlauf.size(), 1u);
  klicke(Form->bEinzelschritt);
  EXPECT_EQ(Schirm().copy(TForm1::Gitter), Eins) << "wieder vor gibt eine andere Generation";
  klicke(Form->bStart);
  klicke(Form->bZurueck);
  EXPECT_GE(anzeige(), 1) << "im Lauf zurückgegangen";
  klicke(Form->bStop);
}

// Das Feld "Achsen und Zahlen" schaltet die Lehrsicht; eine andere Größe des
// Fensters und zurück zeigt Pixel für Pixel denselben Plot, F11 zeichnet ihn
// aus dem Verlauf neu, statt ihn zu leeren.
TEST_F(Hauptfenster, AchsenUndZahlenZeichnenDenVerlaufInJederGroesse)
{
  TDiagrammFenster& Neben = FensterVon(*Programm.Diagrammfenster);
  for (int i = 0; i < 40; ++i) klicke(Form->bEinzelschritt);
  Neben.Achsen->click();
  ASSERT_TRUE(Diagramm->Achsen);
  const std::vector<uint32_t> Erst = Diagramm->Anzeige.Pixelwerte();
  const QSize Groesse = Neben.size();
  Neben.resize(Groesse + QSize(200, 120));
  QApplication::processEvents();
  EXPECT_EQ(Diagramm->Anzeige.Breite(), Neben.Anzeige->width());
  EXPECT_NE(Diagramm->Anzeige.Pixelwerte(), Erst);
  Neben.resize(Groesse);
  QApplication::processEvents();
  EXPECT_EQ(Diagramm->Anzeige.Pixelwerte(), Erst);
  klicke(Form->bStart);
  klicke(Form->bStop);
  EXPECT_EQ(Diagramm->Verlauf.size(), static_cast<size_t>(anzeige()) + 1) << "Start leerte den Verlauf";
  Neben.Achsen->click();
  EXPECT_FALSE(Diagramm->Achsen);
}

TEST_F(Hauptfenster, QuadrateMitDerMausSetzen)
{
  const auto Mitte = [](int c, int r) { return QPoint(c * Rasterweite + 5, GitterOben + r * Rasterweite + 5); };
  const int32_t Vorher = Welt->Feld(4, 6).Typ;
  QTest::mouseClick(Form, Qt::LeftButton, Qt::NoModifier, Mitte(4, 6));
  EXPECT_EQ(Welt->Feld(4, 6).Typ, Vorher % gewitzt + 1);
  EXPECT_EQ(vergleicheGitter(Schirm()), "");
  // Ziehen von (10, 20) nach rechts über fünf Quadrate
  const int32_t Erster = Welt->Feld(10, 20).Typ % gewitzt + 1;
  QTest::mousePress(Form, Qt::LeftButton, Qt::NoModifier, Mitte(10, 20));
  for (int c = 11; c <= 14; ++c) {
    QMouseEvent Zug(QEvent::MouseMove, QPointF(Mitte(c, 20)), Form->mapToGlobal(QPointF(Mitte(c, 20))), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form, &Zug);
  }
  QTest::mouseRelease(Form, Qt::LeftButton, Qt::NoModifier, Mitte(14, 20));
  for (int c = 10; c <= 14; ++c) EXPECT_EQ(Welt->Feld(c, 20).Typ, Erster) << c;
  EXPECT_EQ(vergleicheGitter(Schirm()), "");
  EXPECT_EQ(Form->Zaehlung->text().toStdString(), Zaehlungstext(*Welt));
  EXPECT_EQ(Generation, 0);
}

// Welches Quadrat ein Klick und ein Zug der Maus treffen, an jeder Kante wie in
// der Treffertafel des Kerns, in Pixeln des Fensters und in mehreren Maßstäben
TEST_F(Hauptfenster, QuadratBeiWieDieTreffertafel)
{
  for (const double Faktor : {1.0, 0.6, 1.5}) {
    SCOPED_TRACE(Faktor);
    Form->zoome(Faktor);
    QApplication::processEvents();
    const QRect G = Form->Gitterbereich();
    const tGitterlage L = Form->Lage();
    for (const tTreffer& T : Treffertafel) {
      SCOPED_TRACE(T.Was);
      const QPoint Stelle(G.left() + stelleX(L, T), G.top() + stelleY(L, T));
      for (const bool mitLuecke : {false, true}) {
        const std::optional<tQuadrat> Soll = mitLuecke ? T.Mit : T.Ohne;
        const std::optional<QPoint> Ist = Form->QuadratBei(Stelle, mitLuecke);
        ASSERT_EQ(Ist.has_value(), Soll.has_value()) << mitLuecke;
        if (Soll) {
          EXPECT_EQ(*Ist, QPoint(Soll->Spalte, Soll->Zeile)) << mitLuecke;
        }
      }
    }
  }
  Form->zoome(1.0);
}

// Das Fenster "Versuch": ein ungültiger Wert wird abgewiesen, mit Hinweis, und
// das Feld zeigt wieder den Wert, der gilt; ein gültiger gilt.
TEST_F(Hauptfenster, VersuchWeistUngueltigeWerteAbUndUebernimmtGueltige)
{
  klicke(Form->bVersuch);
  ASSERT_NE(Form->Versuchsfenster, nullptr);
  TVersuchFenster& V = *Form->Versuchsfenster;
  EXPECT_TRUE(V.isVisible());
  QLineEdit* const Auszahlung = V.Textfeld("auszahlung");
  QLineEdit* const Anteile = V.Textfeld("anteile");
  QLineEdit* const Irrtum = V.Textfeld("irrtum");
  QComboBox* const Tempo = V.Auswahl("tempo");
  QComboBox* const Startbild = V.Auswahl("startbild");
  ASSERT_TRUE(Auszahlung && Anteile && Irrtum && Tempo && Startbild);
  EXPECT_EQ(Auszahlung->text(), QStringLiteral("2-10,0-0,0-19,0-1"));
  const struct {
    QLineEdit* Feld;
    const char* Text;
    const char* Hinweis;  // leer: gültig
    const char* Danach;
  } Faelle[] = {
      {Auszahlung, "3-12,0-3,1-25,0-2", "", "3-12,0-3,1-25,0-2"},
      {Auszahlung, "3-12,0-3", "Auszahlungen:", "3-12,0-3,1-25,0-2"},
      {Auszahlung, "5-2,0-0,0-19,0-1", "Auszahlungen:", "3-12,0-3,1-25,0-2"},
      {Anteile, "2:1:1", "", "2:1:1"},
      {Anteile, "0:0:0", "Anteile:", "2:1:1"},
      {Irrtum, "10", "", "10"},
      {Irrtum, "1001", "Irrtum:", "10"},
      {Irrtum, "-1", "Irrtum:", "10"},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Text);
    F.Feld->setText(QString::fromUtf8(F.Text));
    emit F.Feld->editingFinished();
    EXPECT_EQ(F.Feld->text().toStdString(), F.Danach);
    if (*F.Hinweis)
      EXPECT_TRUE(V.Hinweis->text().startsWith(QString::fromUtf8(F.Hinweis))) << V.Hinweis->text().toStdString();
    else
      EXPECT_TRUE(V.Hinweis->text().isEmpty()) << V.Hinweis->text().toStdString();
  }
  EXPECT_EQ(schreibeAuszahlung(Form->Aufbau()), "3-12,0-3,1-25,0-2");
  EXPECT_EQ(schreibeAnteile(Form->Aufbau()), "2:1:1");
  EXPECT_EQ(Form->Aufbau().Irrtum, 10);

  // Das Tempo gilt im Lauf sofort; das Startbild beim nächsten Neustart.
  Tempo->setCurrentIndex(3);
  emit Tempo->activated(3);
  klicke(Form->bStart);
  EXPECT_EQ(Form->Timer1->Interval(), 1000 / Tempi[3]);
  klicke(Form->bStop);
  Startbild->setCurrentIndex(4);
  emit Startbild->activated(4);  // haelften
  klicke(Form->bNeustart);
  EXPECT_EQ(Welt->Bild(), *Szenario("haelften"));

  // Gesichert und wieder geladen gibt das Gitter dasselbe Startbild.
  QTemporaryDir Ordner;
  const QString Datei = Ordner.path() + "/bild.txt";
  Form->klickeQuadrat(0, 0);
  const tStartbild Jetzt = Welt->Bild();
  EXPECT_TRUE(V.sichereGitter(Datei).startsWith(QStringLiteral("Gesichert")));
  EXPECT_EQ(V.ladeStartbildDatei(Datei), QString());
  klicke(Form->bNeustart);
  EXPECT_EQ(Welt->Bild(), Jetzt);
  EXPECT_FALSE(V.ladeStartbildDatei(Ordner.path() + "/fehlt.txt").isEmpty());
  // Eine FIFO aus dem Dialog hielt das Fenster an; jetzt eine Meldung, und das Startbild bleibt.
  const QString Fifo = Ordner.path() + "/rohr";
  ASSERT_EQ(::mkfifo(Fifo.toLocal8Bit().constData(), 0600), 0);
  EXPECT_THAT(V.ladeStartbildDatei(Fifo).toStdString(), ::testing::HasSubstr("ist keine gewöhnliche Datei"));
  klicke(Form->bNeustart);
  EXPECT_EQ(Welt->Bild(), Jetzt);
}

// Beantwortet den nächsten Dateidialog, sobald er offen ist, wie ein Mensch:
// mit Escape, wenn Pfad leer ist, sonst mit dem Pfad im Namensfeld und Return.
void beantworteDateidialog(QObject* Besitzer, const QString& Pfad)
{
  auto* Wache = new QTimer(Besitzer);
  Wache->setInterval(5);
  QObject::connect(Wache, &QTimer::timeout, Wache, [Wache, Pfad] {
    auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!Dialog || !Dialog->isVisible()) return;
    Wache->stop();
    Wache->deleteLater();
    if (Pfad.isEmpty()) {
      QTest::keyClick(Dialog, Qt::Key_Escape);
      return;
    }
    auto* Name = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(Name, nullptr);
    Name->setText(Pfad);
    QTest::keyClick(Name, Qt::Key_Return);
  });
  Wache->start();
}

// Öffnet die Liste des Kombifelds und klickt auf den Eintrag
void waehleMitDerMaus(QComboBox* Feld, int Eintrag)
{
  Feld->showPopup();
  QAbstractItemView* const Liste = Feld->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Liste->window()));
  const QRect Zeile = Liste->visualRect(Liste->model()->index(Eintrag, 0));
  QTest::mouseClick(Liste->viewport(), Qt::LeftButton, {}, Zeile.center());
}

// Die Dateidialoge des Programms sprechen mit Qts Übersetzung deutsch, auch
// ihre Standardknöpfe; ohne sie stünde dort "Look in" und "Cancel".
TEST_F(Hauptfenster, DateidialogAufDeutsch)
{
  QTranslator* const Deutsch = ladeQtUebersetzung();
  ASSERT_NE(Deutsch, nullptr) << "Qts deutsche Übersetzung fehlt (qt6-translations-l10n)";
  klicke(Form->bVersuch);
  TVersuchFenster& V = *Form->Versuchsfenster;
  QComboBox* const Startbild = V.Auswahl("startbild");
  ASSERT_NE(Startbild, nullptr);

  QStringList Texte;
  auto* Wache = new QTimer(&V);
  Wache->setInterval(5);
  QObject::connect(Wache, &QTimer::timeout, Wache, [Wache, &Texte] {
    auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!Dialog || !Dialog->isVisible()) return;
    Wache->stop();
    Wache->deleteLater();
    for (const QLabel* L : Dialog->findChildren<QLabel*>()) Texte << L->text();
    for (const QPushButton* K : Dialog->findChildren<QPushButton*>()) Texte << K->text();
    QTest::keyClick(Dialog, Qt::Key_Escape);
  });
  Wache->start();
  waehleMitDerMaus(Startbild, Startbild->count() - 1);
  QCoreApplication::removeTranslator(Deutsch);
  delete Deutsch;

  EXPECT_THAT(Texte, ::testing::Contains(QStringLiteral("Suchen in:"))) << Texte.join(" | ").toStdString();
  EXPECT_THAT(Texte, ::testing::Contains(QStringLiteral("Abbrechen"))) << Texte.join(" | ").toStdString();
  EXPECT_THAT(Texte, ::testing::Not(::testing::Contains(QStringLiteral("Cancel"))));
}

// Das Fenster "Versuch" erklärt jedes Wort, das ein Schüler nicht kennen muss,
// in einer Zeile, unter den Feldern und ganz zu sehen.
TEST_F(Hauptfenster, VersuchErklaertDieWoerter)
{
  klicke(Form->bVersuch);
  TVersuchFenster& V = *Form->Versuchsfenster;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&V));
  EXPECT_TRUE(V.Woerter->isVisible());
  EXPECT_EQ(V.Woerter->text().toStdString(), Begriffstext());
  for (const char* Wort : {"Promille", "Irrtum", "min-max", "kooperieren", "Startwert", "Schrittweite in Pixeln"}) {
    const auto B = std::find_if(Begriffe().begin(), Begriffe().end(),
                                [&](const tBegriff& T) { return std::string_view(T.Wort) == Wort; });
    ASSERT_NE(B, Begriffe().end()) << Wort;
    EXPECT_NE(std::string_view(B->Erklaerung).find_first_not_of(' '), std::string_view::npos) << Wort;
    EXPECT_EQ(std::string_view(B->Erklaerung).find('\n'), std::string_view::npos) << "eine Zeile: " << Wort;
  }
  EXPECT_GE(V.Woerter->height(), V.Woerter->heightForWidth(V.Woerter->width())) << "abgeschnitten";
  const auto Oben = [&V](QWidget* W) { return W->mapTo(&V, QPoint(0, 0)).y(); };
  ASSERT_NE(V.Auswahl("tempo"), nullptr);
  EXPECT_GT(Oben(V.Woerter), Oben(V.Auswahl("tempo"))) << "unter den Feldern";
  EXPECT_LE(Oben(V.Woerter) + V.Woerter->height(), Oben(V.Hinweis)) << "über dem Hinweis";
}

// Die Wahl "aus einer Datei …": abgebrochen oder mit einer Datei, die kein
// Startbild ist, zeigt das Feld wieder den Eintrag, der gilt, und der gilt weiter.
TEST_F(Hauptfenster, VersuchStartbildAusDateiZeigtDenEintragDerGilt)
{
  klicke(Form->bVersuch);
  TVersuchFenster& V = *Form->Versuchsfenster;
  QComboBox* const Startbild = V.Auswahl("startbild");
  ASSERT_NE(Startbild, nullptr);
  const int Haelften = Startbild->findData(QStringLiteral("haelften"));
  const QString AusDatei = QStringLiteral("aus einer Datei …");
  ASSERT_GT(Haelften, 0);
  ASSERT_EQ(Startbild->itemText(Startbild->count() - 1), AusDatei);
  Startbild->setFocus();
  while (Startbild->currentIndex() < Haelften) QTest::keyClick(Startbild, Qt::Key_Down);
  ASSERT_EQ(Startbild->currentText(), QStringLiteral("Hälften"));

  QTemporaryDir Ordner;
  const QString Kaputt = Ordner.path() + "/kaputt.txt", Gut = Ordner.path() + "/gut.txt";
  std::ofstream(Kaputt.toStdString()) << "kein Startbild\n";
  Form->klickeQuadrat(0, 0);
  const tStartbild VonHand = Welt->Bild();
  ASSERT_TRUE(V.sichereGitter(Gut).startsWith(QStringLiteral("Gesichert")));

  const struct {
    const char* Wie;
    QString Pfad;  // leer: abgebrochen
    QString Danach;
    bool Fehler;
  } Faelle[] = {
      {"abgebrochen", QString(), QStringLiteral("Hälften"), false},
      {"kein Startbild", Kaputt, QStringLiteral("Hälften"), true},
      {"geladen", Gut, AusDatei, false},
      {"danach abgebrochen", QString(), AusDatei, false},
      {"danach kein Startbild", Kaputt, AusDatei, true},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Wie);
    V.Hinweis->clear();
    beantworteDateidialog(&V, F.Pfad);
    waehleMitDerMaus(Startbild, Startbild->count() - 1);
    EXPECT_EQ(Startbild->currentText(), F.Danach);
    if (F.Fehler)
      EXPECT_THAT(V.Hinweis->text().toStdString(), ::testing::HasSubstr("kaputt.txt"));
    else if (!F.Pfad.isEmpty())
      EXPECT_THAT(V.Hinweis->text().toStdString(), ::testing::HasSubstr("„Neustart“"));
    else
      EXPECT_EQ(V.Hinweis->text(), QString());
  }
  klicke(Form->bNeustart);
  EXPECT_EQ(Welt->Bild(), VonHand);
}

// Sichern über den Knopf legt nur die Zieldatei an, was daneben liegt, bleibt;
// scheitert es, nennt der Hinweis den Grund.
TEST_F(Hauptfenster, VersuchSichertNurDasZielUndNenntDenGrund)
{
  klicke(Form->bVersuch);
  TVersuchFenster& V = *Form->Versuchsfenster;
  QPushButton* Sichern = nullptr;
  for (QPushButton* Knopf : V.findChildren<QPushButton*>())
    if (Knopf->text().startsWith(QStringLiteral("Gitter als Startbild"))) Sichern = Knopf;
  ASSERT_NE(Sichern, nullptr);
  QTemporaryDir Ordner;
  const QString Ziel = Ordner.path() + "/bild.txt";
  std::ofstream((Ziel + ".neu").toStdString()) << "fremd";
  beantworteDateidialog(&V, Ziel);
  klicke(Sichern);
  EXPECT_EQ(V.Hinweis->text(), QStringLiteral("Gesichert: ") + Ziel);
  EXPECT_EQ(QDir(Ordner.path()).entryList(QDir::Files | QDir::Hidden).join(' '),
            QStringLiteral("bild.txt bild.txt.neu"));
  std::ifstream Nachbar((Ziel + ".neu").toStdString());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Nachbar), {}), "fremd");
  EXPECT_EQ(V.ladeStartbildDatei(Ziel), QString());

  EXPECT_EQ(V.sichereGitter(Ordner.path() + "/fehlt/bild.txt"),
            QStringLiteral("Das Startbild ließ sich nicht schreiben: ") + Ordner.path() +
                QStringLiteral("/fehlt/bild.txt: den Ordner gibt es nicht"));
}

// Ein sehr langer ungültiger Wert verbreitert das Fenster nicht, der Hinweis
// zeigt ihn gekürzt; und wo es auch zuletzt stand, das Fenster öffnet im Schirm.
TEST_F(Hauptfenster, VersuchBleibtBeiLangemWertSchmalUndOeffnetImSchirm)
{
  klicke(Form->bVersuch);
  TVersuchFenster& V = *Form->Versuchsfenster;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&V));
  const int Breite = V.width(), Hoehe = V.height();
  QLineEdit* const Auszahlung = V.Textfeld("auszahlung");
  Auszahlung->setFocus();
  Auszahlung->selectAll();
  QTest::keyClicks(Auszahlung, QString(3000, QLatin1Char('x')));
  QTest::keyClick(Auszahlung, Qt::Key_Return);
  const QString Hinweis = V.Hinweis->text();
  EXPECT_TRUE(Hinweis.startsWith(QStringLiteral("Auszahlungen: „xxx"))) << Hinweis.toStdString();
  EXPECT_TRUE(Hinweis.contains(QStringLiteral("x…x"))) << Hinweis.toStdString();
  EXPECT_LT(Hinweis.size(), 400);
  EXPECT_EQ(Auszahlung->text(), QStringLiteral("2-10,0-0,0-19,0-1"));
  QApplication::processEvents();
  EXPECT_EQ(V.width(), Breite);
  EXPECT_LE(V.minimumSizeHint().width(), Breite);
  // Der umbrochene Hinweis ist ganz zu sehen, und die Felder sind nicht gestaucht.
  EXPECT_GE(V.Hinweis->height(), V.Hinweis->heightForWidth(V.Hinweis->width()));
  EXPECT_GE(Auszahlung->height(), Auszahlung->minimumSizeHint().height());
  // Ist der Hinweis wieder leer, nimmt das Fenster seine Höhe wieder zurück.
  EXPECT_GT(V.height(), Hoehe);
  Auszahlung->selectAll();
  QTest::keyClicks(Auszahlung, QStringLiteral("2-10,0-0,0-19,0-1"));
  QTest::keyClick(Auszahlung, Qt::Key_Return);
  EXPECT_EQ(V.Hinweis->text(), QString());
  EXPECT_EQ(V.height(), Hoehe);

  const QRect Frei = Form->screen()->availableGeometry();
  for (const QPoint Zuletzt : {QPoint(-466, 50), QPoint(Frei.right() - 10, Frei.bottom() - 10)}) {
    SCOPED_TRACE(Zuletzt.x());
    V.move(Zuletzt);
    V.hide();
    klicke(Form->bVersuch);
    EXPECT_TRUE(Frei.contains(V.frameGeometry())) << V.frameGeometry().x() << "," << V.frameGeometry().y();
  }
}

// Wie viele Pixel eines Bildes deutlich rot sind (der Ton der Fehler)
int rotePixel(const QImage& Bild)
{
  int Rot = 0;
  for (int y = 0; y < Bild.height(); ++y)
    for (int x = 0; x < Bild.width(); ++x) {
      const QColor F = Bild.pixelColor(x, y);
      Rot += F.red() > 120 && F.green() < 60 && F.blue() < 60;
    }
  return Rot;
}

// Das Fenster "Versuch" in der Bedienung: jedes Kürzel einmal, Esc schließt es,
// der Fokusrahmen wie im Hauptfenster, rot nur, was abgewiesen wurde. (Wo es
// erscheint, prüft versuchlage.sh unter einem Fenstermanager.)
TEST_F(Hauptfenster, VersuchKuerzelEscFokusUndFarbe)
{
  klicke(Form->bVersuch);
  TVersuchFenster& V = *Form->Versuchsfenster;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&V));

  QStringList Kuerzel;
  QStringList Texte;
  for (const QLabel* L : V.findChildren<QLabel*>()) Texte << L->text();
  for (const QPushButton* K : V.findChildren<QPushButton*>()) Texte << K->text();
  for (const QString& T : Texte) {
    const qsizetype i = T.indexOf(QLatin1Char('&'));
    if (i >= 0 && i + 1 < T.size()) Kuerzel << T.mid(i + 1, 1).toLower();
  }
  EXPECT_EQ(Kuerzel.size(), static_cast<qsizetype>(Aufbauteile().size()) + 2);
  QStringList Einmal = Kuerzel;
  Einmal.removeDuplicates();
  EXPECT_EQ(Einmal.size(), Kuerzel.size()) << Kuerzel.join(' ').toStdString();

  const auto* Rahmen = V.findChild<TFokusrahmen*>();
  ASSERT_NE(Rahmen, nullptr);
  V.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&V));
  QLineEdit* const Irrtum = V.Textfeld("irrtum");
  Irrtum->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Rahmen->isVisible(); }, 5000));
  const int Rand = TFokusrahmen::Staerke + TFokusrahmen::Abstand;
  EXPECT_EQ(Rahmen->geometry(),
            QRect(Irrtum->mapTo(&V, QPoint(0, 0)), Irrtum->size()).adjusted(-Rand, -Rand, Rand, Rand));

  // Abgewiesen rot, gesichert nicht
  Irrtum->setText(QStringLiteral("2000"));
  emit Irrtum->editingFinished();
  ASSERT_FALSE(V.Hinweis->text().isEmpty());
  QApplication::processEvents();
  EXPECT_GT(rotePixel(V.Hinweis->grab().toImage()), 0);
  QTemporaryDir Ordner;
  const QString Datei = Ordner.path() + "/bild.txt";
  beantworteDateidialog(&V, Datei);
  klicke(V.bSichern);
  ASSERT_EQ(V.Hinweis->text(), QStringLiteral("Gesichert: ") + Datei);
  QApplication::processEvents();
  EXPECT_EQ(rotePixel(V.Hinweis->grab().toImage()), 0);

  // Eine Meldung über viele Zeilen: ganz zu sehen, kein Feld gestaucht
  QLineEdit* const Auszahlung = V.Textfeld("auszahlung");
  QStringList Viele;
  for (int i = 0; i < 60; ++i) Viele << QStringLiteral("wort%1").arg(i);
  Auszahlung->setText(Viele.join(' '));
  emit Auszahlung->editingFinished();
  QApplication::processEvents();
  EXPECT_GE(V.Hinweis->height(), V.Hinweis->heightForWidth(V.Hinweis->width()));
  EXPECT_GE(V.Hinweis->heightForWidth(V.Hinweis->width()), 4 * V.Hinweis->fontMetrics().height());
  for (QWidget* Feld : V.Felder) {
    EXPECT_GE(Feld->height(), Feld->minimumSizeHint().height());
  }
  EXPECT_GE(V.minimumHeight(), V.layout()->totalHeightForWidth(V.width()));

  QTest::keyClick(Irrtum, Qt::Key_Escape);
  EXPECT_FALSE(V.isVisible());
  EXPECT_TRUE(Form->isVisible());
}

// Kontrastfarben, Tempo und die Lehrsicht überdauern einen Neustart: was der Benutzer wählte,
// gilt beim nächsten Start, außer die Befehlszeile sagt anderes; ohne Gemerktes
// startet das Programm wie immer, und Unlesbares fällt weg.
TEST(GemerkteWahlen, UeberdauernDenNeustartUndWeichenDerBefehlszeile)
{
  // Die Einstellungen liegen in einem Ordner nur dieses Laufs (test_main); was
  // Tests davor sich merkten, ist vergessen wie vor einem ersten Start.
  QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kontorspiel"), QStringLiteral("Kontorspiel"))
      .clear();
  const auto neu = [] { return liesAufruf({}, liesEinstellungen(Gemerkte)); };
  ASSERT_TRUE(liesEinstellungen(Gemerkte).empty());
  {
    const Aufruf Erst = neu();
    EXPECT_EQ(Erst.Farben, nullptr);
    EXPECT_EQ(Erst.Versuch.Tempo, Standardversuch.Tempo);
    EXPECT_FALSE(Erst.Achsen);
  }
  {
    TProgramm P = starteMitFenstern(11);
    TForm1& Form = FensterVon(P);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    QTest::mouseClick(Form.Kontrast, Qt::LeftButton, {}, QPoint(6, Form.Kontrast->height() / 2));
    ASSERT_EQ(Farbsatz, &Kontrastfarben);
    QCheckBox* const Achsen = FensterVon(*P.Diagrammfenster).Achsen;
    Achsen->click();
    ASSERT_TRUE(P.Diagrammfenster->Achsen);
    QTest::mouseClick(Form.bVersuch, Qt::LeftButton);
    QComboBox* const Tempo = Form.Versuchsfenster->Auswahl("tempo");
    ASSERT_NE(Tempo, nullptr);
    const int Zehn = Tempo->findText(QStringLiteral("10"));
    ASSERT_GE(Zehn, 0);
    Tempo->setCurrentIndex(Zehn);
    emit Tempo->activated(Zehn);
    // Ein abgewiesener Wert wird nicht gemerkt.
    Form.Versuchsfenster->Textfeld("irrtum")->setText(QStringLiteral("5000"));
    emit Form.Versuchsfenster->Textfeld("irrtum")->editingFinished();
  }
  Farbsatz = &Standardfarben;
  EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Kontorspiel/Kontorspiel.ini"))
      << "wo das README die Einstellungen nennt";
  const Aufruf Wieder = neu();
  EXPECT_EQ(Wieder.Farben, &Kontrastfarben);
  EXPECT_EQ(Wieder.Versuch.Tempo, 10);
  EXPECT_EQ(Wieder.Versuch.Irrtum, Standardversuch.Irrtum);
  EXPECT_TRUE(Wieder.Achsen);
  const Aufruf Befohlen = liesAufruf({"--farben", "standard", "--tempo=50"}, liesEinstellungen(Gemerkte));
  EXPECT_EQ(Befohlen.Farben, &Standardfarben);
  EXPECT_EQ(Befohlen.Versuch.Tempo, 50);
  const Aufruf Teils = liesAufruf({"--tempo", "25"}, liesEinstellungen(Gemerkte));
  EXPECT_EQ(Teils.Farben, &Kontrastfarben);
  EXPECT_EQ(Teils.Versuch.Tempo, 25);

  // Von Hand verdorben oder fremd: fällt weg, der Rest gilt.
  const Aufruf Verdorben = liesAufruf({}, {{"tempo", "7"}, {"farben", "kontrast"}, {"seed", "5"}, {"irrtum", "9"}});
  EXPECT_EQ(Verdorben.Versuch.Tempo, Standardversuch.Tempo);
  EXPECT_EQ(Verdorben.Farben, &Kontrastfarben);
  EXPECT_FALSE(Verdorben.Seed.has_value());
  EXPECT_EQ(Verdorben.Versuch.Irrtum, Standardversuch.Irrtum);

  // Zurück zu den Standardfarben gewählt, ist auch das gemerkt.
  {
    Farbsatz = &Kontrastfarben;
    TProgramm P = starteMitFenstern(11);
    TForm1& Form = FensterVon(P);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    QTest::mouseClick(Form.Kontrast, Qt::LeftButton, {}, QPoint(6, Form.Kontrast->height() / 2));
    ASSERT_EQ(Farbsatz, &Standardfarben);
    // Ohne Befehlszeile beginnt das Fenster ohne Lehrsicht: an und wieder aus
    FensterVon(*P.Diagrammfenster).Achsen->click();
    FensterVon(*P.Diagrammfenster).Achsen->click();
    ASSERT_FALSE(P.Diagrammfenster->Achsen);
  }
  EXPECT_EQ(neu().Farben, &Standardfarben);
  EXPECT_FALSE(neu().Achsen);
  EXPECT_TRUE(liesAufruf({"--achsen"}, liesEinstellungen(Gemerkte)).Achsen);
}

// Das Fenster "Versuch" zeigt das Startbild, mit dem das Programm begann, und
// jeden anderen Teil so, wie die Befehlszeile ihn setzte.
TEST(VersuchFensterBeimStart, ZeigtDenAufbauDerBefehlszeile)
{
  const struct {
    const char* Option;
    const char* Wert;
    const char* Eintrag;  // der Text der Auswahl; nullptr: ein Textfeld mit Wert
  } Faelle[] = {
      {"--startbild", "haelften", "Hälften"},
      {"--startbild", "boeser-unter-naiven", "Ein Böser unter Naiven"},
      {"--tempo", "10", "10"},
      {"--anteile", "3:1:1", nullptr},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Option);
    const Aufruf A = liesAufruf({F.Option, F.Wert});
    TProgramm P = starteMitFenstern(5, false, A.Versuch);
    TForm1& Form = FensterVon(P);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    QTest::mouseClick(Form.bVersuch, Qt::LeftButton);
    ASSERT_NE(Form.Versuchsfenster, nullptr);
    const std::string Name = std::string(F.Option).substr(2);
    if (F.Eintrag) {
      ASSERT_NE(Form.Versuchsfenster->Auswahl(Name), nullptr);
      EXPECT_EQ(Form.Versuchsfenster->Auswahl(Name)->currentText().toStdString(), F.Eintrag);
    } else {
      ASSERT_NE(Form.Versuchsfenster->Textfeld(Name), nullptr);
      EXPECT_EQ(Form.Versuchsfenster->Textfeld(Name)->text().toStdString(), F.Wert);
    }
  }
}

// Der Zeitgeber für sich: wann er von vorn anfängt und wann nicht, an der
// Reihenfolge seiner Ticks neben genau geplanten Vergleichsuhren im selben Prozess.
// Ein Bild des Schirms an einer Stelle des Fensters als Farbe
TColor Schirmfarbe(const QImage& Bild, int x, int y) { return alsFarbe(Bild.pixel(x, y)); }

// Das Programm mit einer Welt anderer Größe, wie --groesse und --nachbarschaft es
// starten: das Gitter in seiner Grundteilung mittig unter der Knopfleiste, das
// Fenster so hoch, wie es ist; Pixel für Pixel das Gitterbild einer gleich
// gezogenen Welt, auch größer gezeigt; Klick, Zug der Maus, Tooltip und Zählung
// treffen ihre Partner.
TEST(HauptfensterJederGroesse, GitterMausTooltipUndZaehlung)
{
  const struct {
    const char* Groesse;
    tNachbarschaft N;
    int32_t Teilung;
    int32_t Kleiner;  // die Teilung im Maßstab 0,6: nie so klein, dass vom Quadrat mit Rand nur Schwarz bliebe
  } Faelle[] = {
      {"100x60", tNachbarschaft::Neumann, 5, 4}, {"20x20", tNachbarschaft::Moore, 11, 6},
      {"60x100", tNachbarschaft::Moore, 5, 4},   {"183x183", tNachbarschaft::Neumann, 3, 3},
      {"250x250", tNachbarschaft::Moore, 2, 2},  {"549x549", tNachbarschaft::Neumann, 1, 1},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Groesse);
    tVersuch V;
    liesGroesse(F.Groesse, V);
    V.Nachbarschaft = F.N;
    TProgramm P = starteMitFenstern(8128, false, V);
    TForm1& Form = FensterVon(P);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    const auto Schirm = [&Form] {
      QApplication::processEvents();
      return Form.screen()->grabWindow(Form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_EQ(Welt->Spalten(), V.Spalten);
    const tGitterlage L = Welt->Lage();
    ASSERT_EQ(L.Teilung, F.Teilung);
    EXPECT_EQ(L.Links, (GitterSeite - L.Breite()) / 2);
    EXPECT_EQ(Form.Gitterbereich(), QRect(L.Links, GitterOben, L.Breite(), L.Hoehe()));
    EXPECT_EQ(Form.size(), QSize(FlaecheBreite, Fensterhoehe - GitterSeite + L.Hoehe()));
    EXPECT_EQ(Form.Zaehlung->parentWidget()->y(), GitterOben + L.Hoehe() + 1) << "die Zählung gleich unter dem Gitter";

    QTest::mouseClick(Form.bEinzelschritt, Qt::LeftButton);
    QTest::mouseClick(Form.bEinzelschritt, Qt::LeftButton);
    QImage Bild = Schirm();
    EXPECT_EQ(gitterFehler(
                  *Welt, [&](int x, int y) { return Schirmfarbe(Bild, x, y); }, L),
              "");
    if (L.Links > 0) {
      EXPECT_EQ(Schirmfarbe(Bild, L.Links - 1, GitterOben + 1), clBtnFace);
      EXPECT_EQ(Schirmfarbe(Bild, L.Links + L.Breite(), GitterOben + 1), clBtnFace);
    }
    // Dasselbe wie das Gitterbild einer Welt mit demselben Startwert nach zwei Generationen
    {
      TCanvas OhneBild;
      tWelt Gleich(&OhneBild, V);
      RandSeed = 8128;
      Gleich.Init();
      Gleich.Generation();
      Gleich.Generation();
      TBitmap Soll(1, 1);
      Gleich.Gitterbild(Soll);
      ASSERT_EQ(Soll.Breite(), L.Breite());
      ASSERT_EQ(Soll.Hoehe(), L.Hoehe());
      int Falsch = 0;
      for (int y = 0; y < Soll.Hoehe(); ++y)
        for (int x = 0; x < Soll.Breite(); ++x)
          Falsch += Schirmfarbe(Bild, L.Links + x, L.Oben + y) != Soll.Pixel(x, y);
      EXPECT_EQ(Falsch, 0);
    }

    // Die Zählung nennt alle Partner und passt in ihre Zeile.
    const tZaehlung Z = Welt->Zaehlung();
    EXPECT_EQ(Z.Anzahl[naiv] + Z.Anzahl[boese] + Z.Anzahl[gewitzt], V.Spalten * V.Zeilen);
    EXPECT_EQ(Form.Zaehlung->text().toStdString(), Zaehlungstext(*Welt));
    EXPECT_LE(Form.Zaehlung->fontMetrics().horizontalAdvance(Form.Zaehlung->text()), Form.Zaehlung->width());

    // Klick und Tooltip an Ecken und mitten im Gitter
    const int32_t S = V.Spalten, Zl = V.Zeilen;
    for (const auto& [c, r] : {std::pair{0, 0}, {S - 1, Zl - 1}, {S / 2, Zl / 3}}) {
      const QPoint Stelle(L.QuadratLinks(c) + L.Seite() / 2, L.QuadratOben(r) + L.Seite() / 2);
      const int32_t Vorher = Welt->Feld(c, r).Typ;
      EXPECT_THAT(Form.Quadrattipp(Stelle).toStdString(),
                  ::testing::StartsWith("Spalte " + std::to_string(c + 1) + ", Zeile " + std::to_string(r + 1) + ":"));
      QTest::mouseClick(&Form, Qt::LeftButton, Qt::NoModifier, Stelle);
      EXPECT_EQ(Welt->Feld(c, r).Typ, Vorher % gewitzt + 1) << c << "," << r;
    }
    // Ziehen über sieben Quadrate nach rechts, Pixel für Pixel
    const int32_t Zeile = Zl / 2, Erster = Welt->Feld(1, Zeile).Typ % gewitzt + 1;
    const int ZugY = L.QuadratOben(Zeile) + L.Seite() / 2;
    QTest::mousePress(&Form, Qt::LeftButton, Qt::NoModifier, QPoint(L.QuadratLinks(1), ZugY));
    for (int x = L.QuadratLinks(1) + 1; x <= L.QuadratLinks(7); ++x) {
      QMouseEvent Zug(QEvent::MouseMove, QPointF(x, ZugY), Form.mapToGlobal(QPointF(x, ZugY)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&Form, &Zug);
    }
    QTest::mouseRelease(&Form, Qt::LeftButton, Qt::NoModifier, QPoint(L.QuadratLinks(7), ZugY));
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(Welt->Feld(c, Zeile).Typ, Erster) << c;
    Bild = Schirm();
    EXPECT_EQ(gitterFehler(
                  *Welt, [&](int x, int y) { return Schirmfarbe(Bild, x, y); }, L),
              "");
    EXPECT_EQ(Form.Zaehlung->text().toStdString(), Zaehlungstext(*Welt));

    // Größer gezeigt: die Teilung wächst mit, das Gitter bleibt scharf und mittig,
    // und ein Klick trifft weiter seinen Partner.
    Form.zoome(1.5);
    QApplication::processEvents();
    const int32_t T = Form.Teilung();
    EXPECT_EQ(T, static_cast<int32_t>(std::floor(F.Teilung * 1.5 + 1e-6)));
    const QRect G = Form.Gitterbereich();
    EXPECT_EQ(G.left(), static_cast<int>(std::floor(L.Links * 1.5 + 1e-6)));
    const tGitterlage Gross = lageInTeilung(S, Zl, T, G.left(), G.top());
    Bild = Schirm();
    EXPECT_EQ(gitterFehler(
                  *Welt, [&](int x, int y) { return Schirmfarbe(Bild, x, y); }, Gross),
              "");
    const QPoint Mitte(Gross.QuadratLinks(S - 2) + Gross.Seite() / 2, Gross.QuadratOben(1) + Gross.Seite() / 2);
    EXPECT_EQ(Form.QuadratBei(Mitte), QPoint(S - 2, 1));
    Form.zoome(1.0);
    EXPECT_EQ(Form.size(), QSize(FlaecheBreite, Fensterhoehe - GitterSeite + L.Hoehe()));
    // Kleiner gezeigt, wie auf einem kleinen Schirm
    Form.zoome(0.6);
    QApplication::processEvents();
    EXPECT_EQ(Form.Teilung(), F.Kleiner);
    const QRect K = Form.Gitterbereich();
    Bild = Schirm();
    EXPECT_EQ(gitterFehler(
                  *Welt, [&](int x, int y) { return Schirmfarbe(Bild, x, y); },
                  lageInTeilung(S, Zl, F.Kleiner, K.left(), K.top())),
              "");
  }
}

// Wahl und Takt im Fenster "Versuch" gelten ab der nächsten Generation: das
// Fenster rechnet sie wie eine Welt mit demselben Aufbau, Gitter und Zufall,
// und beide zusammen anders als jede für sich.
TEST_F(Hauptfenster, VersuchWahlUndTaktAbDerNaechstenGeneration)
{
  klicke(Form->bVersuch);
  TVersuchFenster& V = *Form->Versuchsfenster;
  const auto waehle = [&](const char* Teil, const char* Text) {
    QComboBox* const Feld = V.Auswahl(Teil);
    ASSERT_TRUE(Feld);
    EXPECT_EQ(Feld->currentIndex(), 0) << Teil;
    const int k = Feld->findText(QString::fromUtf8(Text));
    ASSERT_GT(k, 0) << Text;
    Feld->setCurrentIndex(k);
    emit Feld->activated(k);
  };
  const auto Nachgerechnet = [&](tWahlregel Wahl, tTakt Takt, uint32_t Zufall) {
    tVersuch A = Form->Aufbau();
    A.Wahl = Wahl;
    A.Takt = Takt;
    A.Startbild = Welt->Bild();
    TCanvas OhneBild;
    tWelt Gleich(&OhneBild, A);
    Gleich.Init();
    RandSeed = Zufall;
    for (int g = 0; g < 3; ++g) Gleich.Generation();
    return Gleich.Bild();
  };
  waehle("wahl", "nach dem Vorsprung (anteilig)");
  waehle("takt", "einer nach dem anderen (asynchron)");
  EXPECT_EQ(Form->Aufbau().Wahl, tWahlregel::Anteilig);
  EXPECT_EQ(Form->Aufbau().Takt, tTakt::Asynchron);
  const uint32_t Zufall = RandSeed;
  const tStartbild Beides = Nachgerechnet(tWahlregel::Anteilig, tTakt::Asynchron, Zufall);
  EXPECT_NE(Beides, Nachgerechnet(tWahlregel::Beste, tTakt::Asynchron, Zufall));
  EXPECT_NE(Beides, Nachgerechnet(tWahlregel::Anteilig, tTakt::Synchron, Zufall));
  RandSeed = Zufall;
  for (int g = 0; g < 3; ++g) klicke(Form->bEinzelschritt);
  EXPECT_EQ(Welt->Bild(), Beides);
  EXPECT_EQ(gitterFehler(
                *Welt, [&, Bild = Schirm()](int x, int y) { return Schirmfarbe(Bild, x, y); }, Welt->Lage()),
            "");
}

// Größe und Nachbarschaft im Fenster "Versuch": eine Größe, die die Fenster nicht
// zeigen, wird abgewiesen; eine andere gilt beim nächsten Neustart, der das Gitter
// neu anordnet; die Nachbarschaft gilt ab der nächsten Generation.
TEST_F(Hauptfenster, VersuchGroesseBeimNeustartNachbarschaftAbDerNaechstenGeneration)
{
  klicke(Form->bVersuch);
  TVersuchFenster& V = *Form->Versuchsfenster;
  QLineEdit* const Groesse = V.Textfeld("groesse");
  QComboBox* const Nachbarschaft = V.Auswahl("nachbarschaft");
  ASSERT_TRUE(Groesse && Nachbarschaft);
  EXPECT_EQ(Groesse->text(), QStringLiteral("50x50"));
  EXPECT_EQ(Nachbarschaft->currentIndex(), 0);
  const auto tippe = [&](const char* Text) {
    Groesse->setText(QString::fromUtf8(Text));
    emit Groesse->editingFinished();
  };

  for (const char* Zuviel : {"550x550", "50x600", "2x50"}) {
    SCOPED_TRACE(Zuviel);
    tippe(Zuviel);
    EXPECT_EQ(Groesse->text(), QStringLiteral("50x50"));
    EXPECT_TRUE(V.Hinweis->text().startsWith(QStringLiteral("Größe: "))) << V.Hinweis->text().toStdString();
    EXPECT_EQ(Form->Aufbau().Spalten, 50);
  }
  EXPECT_THAT(V.Hinweis->text().toStdString(), ::testing::HasSubstr("keine erlaubte Größe"));
  tippe("550x550");
  EXPECT_THAT(V.Hinweis->text().toStdString(), ::testing::HasSubstr("zu groß zum Zeigen: höchstens 549x549"));

  tippe("100x60");
  EXPECT_TRUE(V.Hinweis->text().isEmpty()) << V.Hinweis->text().toStdString();
  EXPECT_EQ(Groesse->text(), QStringLiteral("100x60"));
  klicke(Form->bEinzelschritt);
  EXPECT_EQ(Welt->Spalten(), 50) << "die Größe gilt erst beim Neustart";
  EXPECT_EQ(Form->size(), QSize(FlaecheBreite, Fensterhoehe));
  klicke(Form->bNeustart);
  ASSERT_EQ(Welt->Spalten(), 100);
  ASSERT_EQ(Welt->Zeilen(), 60);
  EXPECT_EQ(Form->Gitterbereich(), QRect(25, GitterOben, 499, 299));
  EXPECT_EQ(Form->size(), QSize(FlaecheBreite, Fensterhoehe - GitterSeite + 299));
  // Ein Bildschirmleser erfährt die neue Größe am Platz des Gitters.
  const auto Gitterfelder = Form->findChildren<QWidget*>();
  const auto Gitterfeld = std::find_if(Gitterfelder.begin(), Gitterfelder.end(), [](const QWidget* W) {
    return W->accessibleName() == QStringLiteral("Gitter der Händler");
  });
  ASSERT_NE(Gitterfeld, Gitterfelder.end());
  EXPECT_EQ((*Gitterfeld)->geometry(), Form->Gitterbereich());
  EXPECT_TRUE((*Gitterfeld)->accessibleDescription().startsWith(QStringLiteral("100 × 60 Händler")));
  const QImage Bild = Schirm();
  EXPECT_EQ(gitterFehler(
                *Welt, [&](int x, int y) { return Schirmfarbe(Bild, x, y); }, Welt->Lage()),
            "");

  // Die Nachbarschaft ab der nächsten Generation: wie eine Welt mit vier Nachbarn
  // aus demselben Gitter und Zufall, und anders als mit acht
  const int Neumann = Nachbarschaft->findText(QStringLiteral("vier Nachbarn (neumann)"));
  ASSERT_GT(Neumann, 0);
  Nachbarschaft->setCurrentIndex(Neumann);
  emit Nachbarschaft->activated(Neumann);
  EXPECT_EQ(Form->Aufbau().Nachbarschaft, tNachbarschaft::Neumann);
  const auto Nachgerechnet = [&](tNachbarschaft N, uint32_t Zufall) {
    tVersuch A = Form->Aufbau();
    A.Nachbarschaft = N;
    A.Startbild = Welt->Bild();
    TCanvas OhneBild;
    tWelt Gleich(&OhneBild, A);
    Gleich.Init();
    RandSeed = Zufall;
    Gleich.Generation();
    return Gleich.Bild();
  };
  const uint32_t Zufall = RandSeed;
  const tStartbild Vier = Nachgerechnet(tNachbarschaft::Neumann, Zufall);
  const tStartbild Acht = Nachgerechnet(tNachbarschaft::Moore, Zufall);
  RandSeed = Zufall;
  klicke(Form->bEinzelschritt);
  EXPECT_EQ(Welt->Bild(), Vier);
  EXPECT_NE(Welt->Bild(), Acht);

  // "Das Gitter, wie es jetzt ist" nimmt auch seine Größe: eine andere, die noch
  // ausstand, passte nicht mehr zu ihm.
  tippe("20x20");
  EXPECT_EQ(Form->Aufbau().Spalten, 20);
  QComboBox* const Startbild = V.Auswahl("startbild");
  const int Jetzt = Startbild->findText(QStringLiteral("das Gitter, wie es jetzt ist"));
  ASSERT_GT(Jetzt, 0);
  Startbild->setCurrentIndex(Jetzt);
  emit Startbild->activated(Jetzt);
  EXPECT_EQ(Groesse->text(), QStringLiteral("100x60"));
  const tStartbild Gitter = Welt->Bild();
  klicke(Form->bNeustart);
  EXPECT_EQ(Welt->Bild(), Gitter);
  // Mit dem festen Startbild gilt keine andere Größe, und keines aus einer Datei anderer Größe.
  tippe("20x20");
  EXPECT_THAT(V.Hinweis->text().toStdString(), ::testing::HasSubstr("das Startbild hat 100x60 Quadrate"));
  EXPECT_EQ(Groesse->text(), QStringLiteral("100x60"));
  QTemporaryDir Ordner;
  const QString Klein = Ordner.path() + "/klein.txt";
  std::ofstream(Klein.toStdString()) << "nbg\n...\ngbn\n";
  EXPECT_THAT(V.ladeStartbildDatei(Klein).toStdString(),
              ::testing::HasSubstr("das Startbild hat 3x3 Quadrate (Spalten x Zeilen), die Welt ist 100x60 groß"));
  EXPECT_EQ(Form->Aufbau().Startbild, Gitter);

  // Zurück zur Vorgabe: das Fenster wie entworfen
  Startbild->setCurrentIndex(0);
  emit Startbild->activated(0);
  tippe("50x50");
  klicke(Form->bNeustart);
  EXPECT_EQ(Form->Gitterbereich(), TForm1::Gitter);
  EXPECT_EQ(Form->size(), QSize(FlaecheBreite, Fensterhoehe));
}

class Zeitgeber : public ::testing::Test {
 protected:
  TTimer Timer;
  QSignalSpy Ticks{&Timer, &TTimer::OnTimer};

  // Startet den Zeitgeber mit 1200 ms; nach 400 ms ruft Aufruf (dann darf er noch
  // nicht getickt haben), und eine Uhr, gleich nach ihm gestartet, meldet sich nach
  // 1300 ms. Gibt zurück, wer zuerst kam. Wer vor den 1300 ms tickt, lief weiter (Frist
  // 1200); wer nach 400 ms von vorn begann, tickt frühestens nach 1400 ms.
  std::string zuerst(const std::function<void()>& Aufruf)
  {
    std::vector<std::string> Folge;
    const QMetaObject::Connection Verbindung =
        QObject::connect(&Timer, &TTimer::OnTimer, [&] { Folge.push_back("Zeitgeber"); });
    Timer.setInterval(1200);
    QTimer Zwischendurch, Vergleich;
    for (QTimer* Uhr : {&Zwischendurch, &Vergleich}) {
      Uhr->setTimerType(Qt::PreciseTimer);
      Uhr->setSingleShot(true);
    }
    QObject::connect(&Zwischendurch, &QTimer::timeout, [&] {
      Folge.push_back(Ticks.isEmpty() ? "Aufruf" : "Aufruf nach einem Tick");
      Aufruf();
    });
    QObject::connect(&Vergleich, &QTimer::timeout, [&] { Folge.push_back("Vergleich"); });
    Zwischendurch.start(400);
    Vergleich.start(1300);
    const bool beide = QTest::qWaitFor(
        [&] { return std::count(Folge.begin(), Folge.end(), "Zeitgeber") > 0 && !Vergleich.isActive(); }, 30000);
    QObject::disconnect(Verbindung);
    if (!beide) return "nicht beide";
    std::string Text;
    for (const std::string& F : Folge) Text += (Text.empty() ? "" : ", ") + F;
    return Text;
  }
};

TEST_F(Zeitgeber, NullTicktNicht)
{
  EXPECT_EQ(Timer.Interval(), 0);
  Timer.setInterval(0);
  warteTakte(20, 3);
  EXPECT_EQ(Ticks.count(), 0);

  Timer.setInterval(20);
  ASSERT_TRUE(Ticks.wait(30000));
  Timer.setInterval(0);
  EXPECT_EQ(Timer.Interval(), 0);
  const int Angehalten = Ticks.count();
  warteTakte(20, 3);
  EXPECT_EQ(Ticks.count(), Angehalten);
}

TEST_F(Zeitgeber, DerselbeWertNochEinmalStartetNichtVonVorn)
{
  // Nicht neu gestartet: der Tick kommt nach den 1200 ms vom Anfang, vor der Vergleichsuhr.
  EXPECT_EQ(zuerst([&] { Timer.setInterval(1200); }), "Aufruf, Zeitgeber, Vergleich");
}

TEST_F(Zeitgeber, EinAndererWertStartetVonVorn)
{
  // Von vorn: der Tick kommt 1000 ms nach dem Aufruf, nicht nach den 800 ms, die noch übrig waren.
  EXPECT_EQ(zuerst([&] { Timer.setInterval(1000); }), "Aufruf, Vergleich, Zeitgeber");
  EXPECT_EQ(Timer.Interval(), 1000);
}

TEST_F(Zeitgeber, NegativeWerteTickenNicht)
{
  Timer.setInterval(-5);
  warteTakte(20, 3);
  EXPECT_EQ(Ticks.count(), 0);
}

}  // namespace

#include "test_hauptfenster.moc"
