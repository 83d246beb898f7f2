#include "reihe/Optionen.h"
#include "reihe/Ueberlappung.h"

#include "KontorlaufAufruf.h"
#include "Nachrechnung.h"

#include "platform/Zufall.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Paar für Paar: zwei Läufe treffen sich, wenn ihre Startwerte auf dem Zyklus
// in einer der beiden Richtungen weniger als Zuege auseinander liegen.
uint64_t paareEinzeln(uint32_t Erster, uint64_t Laeufe, uint64_t Zuege)
{
  std::vector<uint32_t> Lage;
  for (uint64_t i = 0; i < Laeufe; ++i) Lage.push_back(kongruenzLage(static_cast<uint32_t>(Erster + i)));
  uint64_t Paare = 0;
  for (size_t i = 0; i < Lage.size(); ++i)
    for (size_t j = i + 1; j < Lage.size(); ++j) {
      const uint32_t d = Lage[j] - Lage[i];
      Paare += std::min<uint64_t>(d, uint64_t{1} * static_cast<uint32_t>(-d)) < Zuege;
    }
  return Paare;
}

TEST(KontorlaufZufall, UeberlappungZaehltJedesPaarEinmal)
{
  struct Fall {
    uint32_t Erster;
    uint64_t Laeufe, Zuege;
  };
  const Fall Faelle[] = {
      {1000, 2000, hoechsteZuege(1000, false)},  // 9 Perioden
      {1000, 2000, hoechsteZuege(1000, true)},  {0, 500, 3'000'000},
      {4294967000u, 296, 50'000'000},    // bis zum letzten Startwert
      {7, 40, (uint64_t{1} << 31) - 1},  // knapp unter dem halben Zyklus
      {7, 40, (uint64_t{1} << 31) + 1},  // darüber trifft jeder jeden
      {123, 1, hoechsteZuege(100000, true)},
  };
  for (const Fall& F : Faelle) {
    const uint64_t Erwartet = paareEinzeln(F.Erster, F.Laeufe, F.Zuege);
    EXPECT_EQ(ueberlappendePaare(F.Erster, F.Laeufe, F.Zuege), Erwartet) << F.Erster << " " << F.Laeufe;
  }
  // Als Bits über den ganzen Zyklus wie als Liste
  EXPECT_EQ(ueberlappendePaare(1000, 2000, hoechsteZuege(1000, false), {}, 100), paareEinzeln(1000, 2000, 20'002'500));
  EXPECT_EQ(ueberlappendePaare(7, 40, (uint64_t{1} << 31) + 1), 40u * 39u / 2u);
  EXPECT_EQ(hoechsteZuege(1000, false), 20'002'500u);
  EXPECT_EQ(hoechsteZuege(1000, true), 25'002'500u);
}

// Die Reihe aus 2000 Läufen zu 1000 Generationen nimmt neunmal die Periode: sie
// warnt mit der Zahl der Paare und läuft trotzdem. Gerechnet wird hier nur das
// Zurücksetzen, dessen 2500 Züge schon ein Paar teilt.
TEST(KontorlaufZufall, WarntVorUeberlappendenLaeufen)
{
  const std::string Lang = Ueberlappungswarnung(1000, 2000, 1000, false);
  EXPECT_THAT(Lang, HasSubstr("Warnung: 18535 Paare von Läufen ziehen"));
  EXPECT_THAT(Lang, HasSubstr("höchstens 20002500 Zahlen"));
  EXPECT_THAT(Lang, HasSubstr("--zufall pcg"));
  EXPECT_THAT(Ueberlappungswarnung(1000, 2000, 1000, true), HasSubstr("23179 Paare"));

  const Ausgang A = rufe({"--seed", "1000", "--laeufe", "2000", "--generationen", "0", "--ergebnis", "/dev/null"});
  EXPECT_EQ(A.Code, 0);
  EXPECT_THAT(A.Fehler, HasSubstr("Warnung: 1 Paar von Läufen zieht"));
  EXPECT_THAT(A.Aus, HasSubstr("2000 Läufe"));

  // Kurze Reihen, deren Läufe sich nicht treffen, und PCG32 warnen nicht.
  for (const std::vector<std::string>& Argumente :
       {std::vector<std::string>{"--seed", "1000", "--laeufe", "20", "--generationen", "30"},
        {"--seed", "1000", "--laeufe", "2000", "--generationen", "0", "--zufall", "pcg"}}) {
    const Ausgang B = rufe(Argumente);
    EXPECT_EQ(B.Code, 0);
    EXPECT_THAT(B.Fehler, Not(HasSubstr("Warnung")));
  }
  EXPECT_EQ(Ueberlappungswarnung(1000, 20, 30, false), "");
}

// Die Züge eines Laufs folgen der Welt: einer je Partner beim Zurücksetzen, je
// Generation einer je Geschäft mit jedem Nachbarn und zwei je Partner für den
// Irrtum. Mit einem Plan warnt kontorlauf nach der Bedingung mit den meisten.
TEST(KontorlaufZufall, ZuegeNachGroesseUndNachbarschaft)
{
  tVersuch V;
  liesGroesse("30x20", V);
  liesNachbarschaft("neumann", V);
  EXPECT_EQ(hoechsteZuege(10, V), 600u + 10u * 2400u);
  V.Irrtum = 1;
  EXPECT_EQ(hoechsteZuege(10, V), 600u + 10u * (2400u + 1200u));
  EXPECT_THAT(
      Ueberlappungswarnung(1000, 2000, 10, V),
      HasSubstr("höchstens 36600 Zahlen (600 beim\n  Zurücksetzen, je Generation 2400 und 1200 für den Irrtum)"));
  // Anteilig zieht jede Wahl bis zu zweimal; asynchron zieht jeder Schritt
  // seinen Partner, der mit vier Nachbarn handelt, die je mit vier handeln.
  V.Wahl = tWahlregel::Anteilig;
  EXPECT_EQ(hoechsteZuege(10, V), 600u + 10u * (2400u + 1200u + 1200u));
  V.Takt = tTakt::Asynchron;
  EXPECT_EQ(hoechsteZuege(10, V), 600u + 10u * (600u * (1 + 4 + 16) + 1200u + 1200u));
  V.Wahl = tWahlregel::Beste;
  EXPECT_EQ(hoechsteZuege(10, V), 600u + 10u * (600u * (1 + 4 + 16) + 1200u));
  V.Takt = tTakt::Synchron;
  EXPECT_EQ(hoechsteZuege(1000, Standardversuch), hoechsteZuege(1000, false));
  liesGroesse("4096x4096", V);
  EXPECT_EQ(hoechsteZuege(UINT64_MAX / 2, V), UINT64_MAX);

  QTemporaryDir Ordner;
  const std::string Plan = Ordner.path().toStdString() + "/plan.csv";
  std::ofstream(Plan) << "groesse\n30x20\n100x100\n";
  const uint64_t Paare = ueberlappendePaare(1000, 2000, 10000);
  ASSERT_GT(Paare, 1u);
  for (const std::vector<std::string>& Aufbau :
       {std::vector<std::string>{"--groesse", "100x100"}, {"--versuchsplan", Plan}}) {
    std::vector<std::string> Argumente = {"--seed", "1000",      "--laeufe", "2000",       "--generationen",
                                          "0",      "--threads", "4",        "--ergebnis", "/dev/null"};
    Argumente.insert(Argumente.end(), Aufbau.begin(), Aufbau.end());
    const Ausgang A = rufe(Argumente);
    EXPECT_EQ(A.Code, 0) << A.Fehler;
    EXPECT_THAT(A.Fehler, HasSubstr("Warnung: " + std::to_string(Paare) + " Paare von Läufen ziehen"));
    EXPECT_THAT(A.Fehler, HasSubstr("höchstens 10000 Zahlen (10000 beim\n  Zurücksetzen, je Generation 80000)"));
  }
}

// Mit --zufall pcg rechnet jeder Lauf mit pcg32_srandom(S, S), wie die
// Nachrechnung mit ihrem eigenen PCG32; für 1 und 4 Threads gleich.
TEST(KontorlaufZufall, PcgWieDieNachrechnungUndFuerJedeThreadzahl)
{
  const Ausgang Eins = rufe({"--seed", "4294967290", "--laeufe", "6", "--generationen", "12", "--zufall", "pcg",
                             "--irrtum", "20", "--threads", "1", "--csv", "-"});
  const Ausgang Vier = rufe({"--seed", "4294967290", "--laeufe", "6", "--generationen", "12", "--zufall", "pcg",
                             "--irrtum", "20", "--threads", "4", "--csv", "-"});
  ASSERT_EQ(Eins.Code, 0) << Eins.Fehler;
  ASSERT_EQ(Vier.Code, 0) << Vier.Fehler;
  EXPECT_EQ(Eins.Aus, Vier.Aus);

  const Ausgang A = rufe({"--seed", "77", "--generationen", "15", "--zufall", "pcg", "--csv", "-"});
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  std::string Erwartet = "seed,generation,naiv,boese,gewitzt,gesamtgewinn\n";
  auto N = std::make_unique<Nachrechnung>(77u, tVersuch{}, true);
  for (int g = 0; g <= 15; ++g) {
    if (g > 0) N->generation();
    const auto z = N->stand();
    Erwartet += "77," + std::to_string(g) + "," + std::to_string(z[0]) + "," + std::to_string(z[1]) + "," +
                std::to_string(z[2]) + "," + std::to_string(z[3]) + "\n";
  }
  EXPECT_EQ(A.Aus, Erwartet);
  // Das Protokoll nennt den Erzeuger
  QTemporaryDir Ordner;
  for (const char* Art : {"lcg", "pcg"}) {
    const std::string Pfad = (Ordner.path() + "/p.json").toStdString();
    ASSERT_EQ(rufe({"--seed", "77", "--generationen", "1", "--zufall", Art, "--protokoll", Pfad}).Code, 0);
    QFile Datei(QString::fromStdString(Pfad));
    ASSERT_TRUE(Datei.open(QIODevice::ReadOnly));
    EXPECT_THAT(Datei.readAll().toStdString(), HasSubstr(std::string("\"zufall\": \"") + Art + "\""));
  }
  const Ausgang Lcg = rufe({"--seed", "77", "--generationen", "15", "--csv", "-"});
  EXPECT_NE(Lcg.Aus, A.Aus);
  EXPECT_EQ(rufe({"--seed", "77", "--generationen", "15", "--zufall", "lcg", "--csv", "-"}).Aus, Lcg.Aus);
}

TEST(KontorlaufZufall, ErzeugerInDerHilfeUndFalscheNamen)
{
  const Ausgang Falsch = rufe({"--zufall", "mt"});
  EXPECT_EQ(Falsch.Code, 2);
  EXPECT_THAT(Falsch.Fehler, HasSubstr("--zufall: „mt“ ist keiner der Erzeuger lcg und pcg"));
  const std::string Hilfe = Hilfetext();
  for (const char* Teil : {"--zufall lcg|pcg", "134775813", "2^32", "6364136223846793005", "XSH-RR",
                           "pcg32_srandom(S, S)", "S, S+1", "0xa15c02b7", "überlapp"})
    EXPECT_THAT(Hilfe, HasSubstr(Teil));
}

}  // namespace
