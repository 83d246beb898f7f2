// Was das Programm sichert, gegen kontorlauf: der Verlauf als CSV und das
// Gitterbild, für denselben Startwert, Aufbau und so viele Generationen.
#include "KontorlaufAufruf.h"

#include "model/Aufbau.h"
#include "model/uWelt.h"
#include "platform/Zufall.h"
#include "reihe/Schreiber.h"
#include "ui/uDiagramm.h"
#include "ui/uDiagrammFenster.h"
#include "ui/uMarktgitterFenster.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Lauffall {
  const char* Name;
  uint32_t Seed;
  int32_t Generationen;
  std::vector<std::string> Aufbau;  // Optionen, wie beide Programme sie lesen
};

const Lauffall Lauffaelle[] = {
    {"Vorgabe", 7, 120, {}},
    {"IrrtumUndAuszahlung", 3141592653u, 60, {"--irrtum", "25", "--auszahlung", "3-9,0-1,0-15,0-2"}},
    {"AndereGroesseVierNachbarn", 20270103u, 40, {"--groesse", "30x20", "--nachbarschaft", "neumann"}},
    {"Szenario", 11, 30, {"--startbild", "haelften", "--irrtum", "5"}},
};

tVersuch VersuchAus(const std::vector<std::string>& Optionen)
{
  tVersuch V = Standardversuch;
  for (size_t i = 0; i + 1 < Optionen.size(); i += 2)
    liesAufbauteil(*AufbauteilNamens(std::string_view(Optionen[i]).substr(2)), Optionen[i], Optionen[i + 1], V);
  return V;
}

class VerlaufWieKontorlauf : public ::testing::TestWithParam<Lauffall> {};

// Daten sichern gibt Byte für Byte die Zeitreihe von kontorlauf --csv, Bild
// sichern dessen --gitter; der Plot liegt daneben, so groß wie die Anzeige.
TEST_P(VerlaufWieKontorlauf, DatenUndGitterbildGleichen)
{
  const Lauffall& F = GetParam();
  QTemporaryDir Ordner;
  ASSERT_TRUE(Ordner.isValid());
  const QString Erwartet = Ordner.filePath("kontorlauf.png");
  std::vector<std::string> Argumente = {
      "--seed",   std::to_string(F.Seed), "--generationen", std::to_string(F.Generationen), "--csv", "-",
      "--gitter", Erwartet.toStdString()};
  Argumente.insert(Argumente.end(), F.Aufbau.begin(), F.Aufbau.end());
  const Ausgang K = rufe(Argumente);
  ASSERT_EQ(K.Code, 0) << K.Fehler;

  Zufallsbereich Quelle(Zufallsart::Kongruenz, F.Seed);
  const TProgramm P = starteMitFenstern(F.Seed, false, VersuchAus(F.Aufbau));
  TForm1& Form = FensterVon(P);
  for (int32_t g = 0; g < F.Generationen; ++g) Form.bEinzelschritt->click();
  ASSERT_EQ(P.Diagrammfenster->Verlauf.size(), static_cast<size_t>(F.Generationen) + 1);

  TDiagrammFenster& D = FensterVon(*P.Diagrammfenster);
  const QString Csv = Ordner.filePath("lauf.csv");
  ASSERT_EQ(D.sichereDaten(Csv), QString());
  EXPECT_EQ(liesDatei(Csv), K.Aus);

  const QString Bild = Ordner.filePath("gitter.png");
  ASSERT_EQ(D.sichereBild(Bild), QString());
  EXPECT_EQ(liesDatei(Bild), liesDatei(Erwartet));
  const QImage Plot(Ordner.filePath("gitter-diagramm.png"));
  EXPECT_EQ(Plot, alsQImage(P.Diagrammfenster->Anzeige).convertToFormat(Plot.format()));
}

INSTANTIATE_TEST_SUITE_P(Laeufe, VerlaufWieKontorlauf, ::testing::ValuesIn(Lauffaelle),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Wohin nicht geschrieben werden kann, kommt eine deutsche Meldung und keine halbe Datei.
TEST(VerlaufSichern, ScheiternMeldetDenGrundUndLaesstNichtsLiegen)
{
  Zufallsbereich Quelle(Zufallsart::Kongruenz, 1);
  const TProgramm P = starteMitFenstern(1u);
  TDiagrammFenster& D = FensterVon(*P.Diagrammfenster);
  QTemporaryDir Ordner;
  const QString Fehlt = Ordner.filePath("fehlt/lauf.csv");
  EXPECT_FALSE(D.sichereDaten(Fehlt).isEmpty());
  EXPECT_FALSE(D.sichereBild(Ordner.filePath("fehlt/bild.png")).isEmpty());
  EXPECT_TRUE(QDir(Ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  EXPECT_EQ(Diagrammpfad("a/b.png"), "a/b-diagramm.png");
  EXPECT_EQ(Diagrammpfad("a/b"), "a/b-diagramm.png");
}

// Ohne Generation: nur der Kopf und Generation 0, wie kontorlauf --generationen 0
TEST(VerlaufSichern, VerlaufAlsCsvBeginntMitDemKopf)
{
  tZaehlung Z;
  Z.Anzahl[naiv] = 1;
  Z.Anzahl[boese] = 2;
  Z.Anzahl[gewitzt] = 3;
  Z.Gesamtgewinn = 40;
  EXPECT_EQ(Verlaufsdaten(9, {Z}), Csvkopf() + "9,0,1,2,3,40\n");
  EXPECT_EQ(Verlaufsdaten(9, {}), Csvkopf());
}

}  // namespace
