#include "Gitterfarben.h"
#include "JederPartner.h"
#include "model/uWelt.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"
#include "ui/uDiagrammFenster.h"
#include "ui/uMarktgitterFenster.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Abweichungen des Gitters im Bild von der Welt; leer, wenn jedes Pixel stimmt.
std::string gitterFehler(const QImage& Bild)
{
  return gitterFehler(*Welt, [&Bild](int x, int y) { return alsFarbe(Bild.pixel(x, y)); });
}

// Tausende zufällige Ereignisse in zufälliger Folge auf beiden Fenstern, mit
// eigenem, festem Startwert (nicht der Zufallsquelle des Modells). Nach jedem
// Ereignis müssen die Invarianten gelten. "Ende" ist ausgenommen: es beendet
// das Programm und wird im Rauchtest geprüft.
TEST(Zufallsereignisse, BeideFensterBleibenStimmig)
{
  const uint32_t Startwert = 20261222;
  const char* Vorgabe = std::getenv("KONTOR_EREIGNISSE");
  const int Anzahl = Vorgabe ? std::atoi(Vorgabe) : 3000;
  std::cout << "Zufallsereignisse: Startwert " << Startwert << ", " << Anzahl << " Ereignisse" << std::endl;
  std::mt19937 Wuerfel(Startwert);
  auto wuerfle = [&](int n) { return static_cast<int>(Wuerfel() % static_cast<uint32_t>(n)); };

  TProgramm Programm = starteMitFenstern(7);
  TForm1* Form = &FensterVon(Programm);
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
  TDiagrammFenster& DF = FensterVon(*Diagramm);

  bool getippt = false;  // der Nutzer hat in den Zähler getippt, seit das Programm ihn schrieb
  // Generationen seit dem letzten "Neustart": Ticks (echte und ausgelöste) und Einzelschritte,
  // gezählt von Verbindungen hinter denen des Fensters
  int Generationen = 0;
  QObject::connect(Form->Timer1, &TTimer::OnTimer, [&] {
    ++Generationen;
    getippt = false;
  });
  QObject::connect(Form->bEinzelschritt, &QPushButton::clicked, [&] {
    ++Generationen;
    getippt = false;
  });
  QObject::connect(Form->bNeustart, &QPushButton::clicked, [&] {
    Generationen = 0;
    getippt = false;
  });
  const QStringList Texte = {"0.1", "0.2", "0.5", "1", "2", "5", "7", "", "x", "0,5", "-1", "1e9", "  5 "};

  struct Ereignis {
    const char* Name;
    std::function<void()> tue;
  };
  const std::vector<Ereignis> Ereignisse = {
      {"Start", [&] { QTest::mouseClick(Form->bStart, Qt::LeftButton); }},
      {"Stop", [&] { QTest::mouseClick(Form->bStop, Qt::LeftButton); }},
      {"Einzelschritt", [&] { QTest::mouseClick(Form->bEinzelschritt, Qt::LeftButton); }},
      {"Neustart", [&] { QTest::mouseClick(Form->bNeustart, Qt::LeftButton); }},
      {"Diagramm", [&] { QTest::mouseClick(Form->bDiagramm, Qt::LeftButton); }},
      {"Tick", [&] { emit Form->Timer1->OnTimer(); }},
      {"Warten", [&] { QTest::qWait(12); }},  // echte Ticks, wenn der Zeitgeber läuft
      {"Schrittweite gewählt", [&] { emit DF.ComboBox1->activated(wuerfle(6)); }},
      {"Schrittweite getippt",
       [&] {
         DF.ComboBox1->lineEdit()->clear();
         QTest::keyClicks(DF.ComboBox1->lineEdit(), Texte[wuerfle(Texte.size())]);
       }},
      {"Zähler getippt",
       [&] {
         QTest::keyClicks(Form->gAnzeige, Texte[wuerfle(Texte.size())]);
         getippt = true;
       }},
      {"Hauptfenster versteckt und gezeigt",
       [&] {
         Form->hide();
         QApplication::processEvents();
         Form->show();
       }},
      {"Diagramm versteckt", [&] { Diagramm->Hide(); }},
      {"Diagramm gezeigt", [&] { Diagramm->Show(); }},
      {"Hauptfenster aufgedeckt", [&] { Form->repaint(); }},
      {"Diagramm aufgedeckt", [&] { DF.repaint(); }},
      {"Hauptfenster in neuer Größe", [&] { Form->resize(200 + wuerfle(700), 100 + wuerfle(700)); }},
      {"Diagramm in neuer Größe", [&] { DF.resize(100 + wuerfle(900), 60 + wuerfle(600)); }},
  };

  std::vector<int> Zahl(Ereignisse.size());
  for (int i = 0; i < Anzahl; ++i) {
    const size_t e = static_cast<size_t>(wuerfle(static_cast<int>(Ereignisse.size())));
    Ereignisse[e].tue();
    ++Zahl[e];
    QApplication::processEvents();
    const std::string Wo =
        QStringLiteral("Ereignis %1 (%2)").arg(i).arg(QString::fromUtf8(Ereignisse[e].Name)).toStdString();

    int Summe = 0;
    jederPartner(*Welt, [&](tPartner& P) {
      ASSERT_TRUE(P.Typ >= naiv && P.Typ <= gewitzt) << Wo;
      ++Summe;
    });
    ASSERT_EQ(Summe, 2500) << Wo;
    ASSERT_EQ(Generation, Generationen) << Wo;
    if (!getippt) {
      ASSERT_EQ(Form->gAnzeige->text(), QString::number(Generation)) << Wo;
    }
    ASSERT_GE(Diagramm->XPos, 12.0f) << Wo;
    ASSERT_LE(Diagramm->XPos, static_cast<float>(Diagramm->Breite - 30) + 5.0f) << Wo;
    ASSERT_EQ(gitterFehler(alsQImage(Form->Flaeche)), "") << Wo << ": die Zeichenfläche";
    // Was wirklich auf dem Schirm steht, seltener: das Abgreifen ist teuer.
    if (i % 50 == 0 && Form->isVisible() && Form->width() >= FlaecheBreite && Form->height() >= FlaecheHoehe) {
      // Ein Tick während processEvents kann sein Neuzeichnen erst angemeldet haben;
      // das ausstehende Neuzeichnen noch liefern, ohne weitere Ticks zuzulassen.
      QCoreApplication::sendPostedEvents();
      const QImage Schirm = Form->screen()->grabWindow(Form->winId()).toImage();
      ASSERT_EQ(gitterFehler(Schirm), "") << Wo << ": der Schirm";
    }
  }
  for (size_t e = 0; e < Ereignisse.size(); ++e) std::cout << "  " << Ereignisse[e].Name << ": " << Zahl[e] << "\n";
}

}  // namespace
