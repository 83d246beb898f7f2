// Was eine Versuchsreihe über die Endstände hinaus braucht: die Generationen,
// in denen Strategien aussterben, Läufe, die früher enden, ausgedünnte
// Zeitreihen, verdichtete CSV, das Gitter zum Wiederladen und das Protokoll.
#include "Dateien.h"
#include "KontorlaufAufruf.h"
#include "Protokoll.h"
#include "Verdichter.h"
#include "kontorlauf.h"

#include "model/uAutomat.h"
#include "platform/Zufall.h"
#include "reihe/Ausgabenamen.h"
#include "reihe/Raster.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;

// Ein Werkzeug des Systems; seine Standardausgabe, Exit-Code 0 verlangt
// Eingabe: eine Datei als Standardeingabe; leer: keine
std::string Werkzeug(const QString& Programm, const QStringList& Argumente, const std::string& Eingabe = {})
{
  QProcess P;
  if (!Eingabe.empty()) P.setStandardInputFile(QString::fromStdString(Eingabe));
  P.start(Programm, Argumente);
  if (!P.waitForFinished(60000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0) {
    ADD_FAILURE() << Programm.toStdString() << ": " << P.readAllStandardError().toStdString();
    return {};
  }
  return P.readAllStandardOutput().toStdString();
}

std::vector<std::string> Zeilen(const std::string& Text)
{
  std::vector<std::string> Z;
  std::istringstream S(Text);
  for (std::string z; std::getline(S, z);) Z.push_back(z);
  return Z;
}

std::vector<std::string> Felder(const std::string& Zeile)
{
  std::vector<std::string> F;
  size_t a = 0;
  for (size_t b; (b = Zeile.find(',', a)) != std::string::npos; a = b + 1) F.push_back(Zeile.substr(a, b - a));
  F.push_back(Zeile.substr(a));
  return F;
}

// Die Felder von --ergebnis ohne die der Bedingung (die letzten zehn)
std::vector<std::string> Ergebnisfelder(const std::string& Zeile)
{
  std::vector<std::string> F = Felder(Zeile);
  return std::vector<std::string>(F.end() - 10, F.end());
}

// Die ersten Generationen ohne eine Strategie, aus den Zeilen der vollen Zeitreihe
// eines Laufs nachgezählt; die Zeitreihe selbst prüfen andere Tests gegen die Regel.
std::vector<std::string> AusAbNachZeitreihe(const std::string& Csv)
{
  std::vector<std::string> Ab(3);
  const std::vector<std::string> Z = Zeilen(Csv);
  for (size_t i = 1; i < Z.size(); ++i) {
    const std::vector<std::string> F = Felder(Z[i]);
    const size_t o = F.size() - 6;  // ohne Felder der Bedingung: seed, generation, naiv, boese, gewitzt, gewinn
    for (size_t t = 0; t < 3; ++t)
      if (Ab[t].empty() && F[o + 2 + t] == "0") Ab[t] = F[o + 1];
  }
  return Ab;
}

// Je Fall ein Lauf, in dem es so kommt: nie, vom Start an, mitten im Lauf.
TEST(KontorlaufAussterben, ErsteGenerationOhneStrategie)
{
  struct Fall {
    const char* Name;
    std::vector<std::string> Argumente;
    std::vector<std::string> Erwartet;  // naiv_aus_ab, boese_aus_ab, gewitzt_aus_ab
  };
  const Fall Faelle[] = {
      {"keine stirbt aus", {"--seed", "26", "--generationen", "100"}, {"", "", ""}},
      {"naiv und gewitzt sterben aus, böse hält alle", {"--seed", "28", "--generationen", "100"}, {"84", "", "47"}},
      {"böse stirbt aus, naiv und gewitzt bleiben",
       {"--seed", "3", "--generationen", "200", "--anteile", "10:1:10"},
       {"", "178", ""}},
      {"böse fehlt schon beim Zurücksetzen",
       {"--seed", "5", "--generationen", "20", "--anteile", "1:0:1"},
       {"", "0", ""}},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(F.Name);
    std::vector<std::string> Arg = F.Argumente;
    Arg.insert(Arg.end(), {"--ergebnis", "-"});
    const Ausgang E = rufe(Arg);
    ASSERT_EQ(E.Code, 0) << E.Fehler;
    const std::vector<std::string> Z = Zeilen(E.Aus);
    ASSERT_EQ(Z.size(), 2u);
    const std::vector<std::string> Ende = Ergebnisfelder(Z[1]);
    EXPECT_EQ(std::vector<std::string>(Ende.begin() + 7, Ende.end()), F.Erwartet);
    std::vector<std::string> Mit = F.Argumente;
    Mit.insert(Mit.end(), {"--csv", "-"});
    const Ausgang C = rufe(Mit);
    ASSERT_EQ(C.Code, 0) << C.Fehler;
    EXPECT_EQ(AusAbNachZeitreihe(C.Aus), F.Erwartet);
  }
}

// Das Raster, das --csv schreibt und Python als Arrays anlegt: Plätze und
// Generationen in beide Richtungen dieselben, die letzte Generation immer
// dabei, auch zwischen zwei Vielfachen; zu viele Zeilen bleiben die größte Zahl.
TEST(KontorlaufReihe, RasterDerZeitreihe)
{
  struct Fall {
    uint64_t Generationen, Jede;
    std::vector<uint64_t> Erwartet;
  };
  const Fall Faelle[] = {
      {0, 1, {0}},    {0, 5, {0}}, {4, 1, {0, 1, 2, 3, 4}}, {9, 3, {0, 3, 6, 9}}, {10, 3, {0, 3, 6, 9, 10}},
      {2, 7, {0, 2}},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(std::to_string(F.Generationen) + " jede " + std::to_string(F.Jede));
    const Raster R{F.Generationen, F.Jede};
    ASSERT_EQ(R.Zeilen(), F.Erwartet.size());
    std::vector<uint64_t> Mit;
    for (uint64_t g = 0; g <= F.Generationen; ++g) {
      EXPECT_EQ(R.hatPlatz(g), R.Platz(g).has_value()) << g;
      if (!R.Platz(g)) continue;
      EXPECT_EQ(*R.Platz(g), Mit.size()) << g;
      EXPECT_EQ(R.Generation(*R.Platz(g)), g);
      Mit.push_back(g);
    }
    EXPECT_EQ(Mit, F.Erwartet);
    // Von Zeile zu Zeile gegangen, wie das Zusammenführen die Teile liest
    std::vector<uint64_t> Gegangen{0};
    while (Gegangen.back() < F.Generationen) Gegangen.push_back(R.naechste(Gegangen.back(), F.Generationen));
    EXPECT_EQ(Gegangen, F.Erwartet);
  }
  // Ein Lauf, der mit --bis zwischen zwei Plätzen endet, endet mit der Zeile seines Endes.
  EXPECT_EQ((Raster{10, 3}.naechste(6, 7)), 7u);
  EXPECT_EQ((Raster{10, 3}.naechste(3, 5)), 5u);
  EXPECT_EQ((Raster{10, 3}.naechste(3, 6)), 6u);
  constexpr uint64_t Groesste = ~uint64_t{0};
  EXPECT_EQ((Raster{Groesste, 1}.Zeilen()), Groesste);
  EXPECT_EQ((Raster{Groesste, 2}.Zeilen()), Groesste / 2 + 2);
  EXPECT_EQ((Raster{Groesste, 2}.Platz(Groesste)), Groesste / 2 + 1);
  EXPECT_EQ((Raster{Groesste, 2}.naechste(Groesste - 1, Groesste)), Groesste);
}

// --bis und --jede gegen die volle Zeitreihe derselben Läufe: jede Zeile, die
// bleibt, steht dort genauso; es bleiben 0, K, 2K, ... bis zum Ende des Laufs
// und das Ende selbst, und das Ende ist die erste Generation, in der die
// Bedingung gilt, wie die Spalten der vollen Läufe sie nennen.
TEST(KontorlaufReihe, BisUndJedeGegenDieVolleZeitreihe)
{
  struct Fall {
    std::vector<std::string> Aufbau;  // die Läufe
    std::string Bis;                  // leer: ohne
    uint64_t Jede;
    size_t Zeilen;                // so viele der Zeitreihe, ohne Kopf
    std::vector<uint64_t> Enden;  // generationen je Lauf
  };
  const std::vector<std::string> Vier = {"--seed", "26", "--laeufe", "4", "--generationen", "100"};
  const std::vector<std::string> Boese = {"--seed",         "2",   "--laeufe",  "2",
                                          "--generationen", "200", "--anteile", "10:1:10"};
  const Fall Faelle[] = {
      {Vier, "", 1, 4 * 101, {100, 100, 100, 100}},
      {Vier, "", 7, 4 * 16, {100, 100, 100, 100}},  // 0, 7, ..., 98 und 100
      {Vier, "", 100, 4 * 2, {100, 100, 100, 100}},
      {Vier, "", 1000, 4 * 2, {100, 100, 100, 100}},
      {Vier, "einheitlich", 1, 101 + 101 + 85 + 99, {100, 100, 84, 98}},
      {Vier, "einheitlich", 10, 11 + 11 + 10 + 11, {100, 100, 84, 98}},  // 84 und 98 nach 80 und 90
      {Boese, "ohne-boese", 1, 201 + 179, {200, 178}},
      {Boese, "ohne-boese", 50, 5 + 5, {200, 178}},
      {Vier, "ohne-boese", 1, 4 * 101, {100, 100, 100, 100}},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE("--bis " + F.Bis + " --jede " + std::to_string(F.Jede) + " ab --seed " + F.Aufbau[1]);
    std::vector<std::string> Voll = F.Aufbau;
    Voll.insert(Voll.end(), {"--csv", "-"});
    const Ausgang V = rufe(Voll);
    std::vector<std::string> Ende = F.Aufbau;
    Ende.insert(Ende.end(), {"--ergebnis", "-"});
    const Ausgang E = rufe(Ende);
    ASSERT_EQ(V.Code, 0);
    ASSERT_EQ(E.Code, 0);
    // Das Ende je Startwert aus den Spalten der vollen Läufe
    std::map<std::string, uint64_t> Bis;
    const std::vector<std::string> Endzeilen = Zeilen(E.Aus);
    for (size_t i = 1; i < Endzeilen.size(); ++i) {
      const std::vector<std::string> f = Ergebnisfelder(Endzeilen[i]);
      const std::string& Spalte = F.Bis == "einheitlich" ? f[6] : F.Bis == "ohne-boese" ? f[8] : std::string();
      Bis[f[0]] = Spalte.empty() ? std::stoull(f[1]) : std::stoull(Spalte);
    }
    std::string Erwartet;
    for (const std::string& z : Zeilen(V.Aus)) {
      const std::vector<std::string> f = Felder(z);
      if (f[0] == "seed" || f[0] == "bedingung") {
        Erwartet += z + "\n";
        continue;
      }
      const size_t o = f.size() - 6;
      const uint64_t g = std::stoull(f[o + 1]);
      const uint64_t Schluss = Bis.at(f[o]);
      if (g <= Schluss && (g % F.Jede == 0 || g == Schluss)) Erwartet += z + "\n";
    }
    EXPECT_EQ(Zeilen(Erwartet).size(), F.Zeilen + 1);
    std::vector<std::string> Zusatz = {"--jede", std::to_string(F.Jede)};
    if (!F.Bis.empty()) Zusatz.insert(Zusatz.end(), {"--bis", F.Bis});
    for (const char* Threads : {"1", "3"}) {
      SCOPED_TRACE(std::string("Threads ") + Threads);
      std::vector<std::string> Arg = F.Aufbau;
      Arg.insert(Arg.end(), Zusatz.begin(), Zusatz.end());
      Arg.insert(Arg.end(), {"--threads", Threads});
      std::vector<std::string> MitCsv = Arg;
      MitCsv.insert(MitCsv.end(), {"--csv", "-"});
      const Ausgang C = rufe(MitCsv);
      ASSERT_EQ(C.Code, 0) << C.Fehler;
      EXPECT_EQ(C.Aus, Erwartet);
      Arg.insert(Arg.end(), {"--ergebnis", "-"});
      const Ausgang R = rufe(Arg);
      ASSERT_EQ(R.Code, 0) << R.Fehler;
      std::vector<uint64_t> Enden;
      const std::vector<std::string> Z = Zeilen(R.Aus);
      for (size_t i = 1; i < Z.size(); ++i) Enden.push_back(std::stoull(Ergebnisfelder(Z[i])[1]));
      EXPECT_EQ(Enden, F.Enden);
    }
  }
}

// Gilt die Bedingung schon beim Zurücksetzen, bleibt nur Generation 0.
TEST(KontorlaufReihe, BisGiltSchonInGenerationNull)
{
  const Ausgang A =
      rufe({"--seed", "5", "--generationen", "50", "--anteile", "1:0:1", "--bis", "ohne-boese", "--csv", "-"});
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  ASSERT_EQ(Zeilen(A.Aus).size(), 2u);
  EXPECT_EQ(Felder(Zeilen(A.Aus)[1])[6], "0");
  const Ausgang Z = rufe({"--seed", "5", "--generationen", "50", "--anteile", "1:0:1", "--bis", "ohne-boese"});
  EXPECT_THAT(Z.Aus, HasSubstr("höchstens 50 Generationen (bis ohne-boese)"));
}

// Eine Schwelle ANTEIL:STRATEGIE endet nach der ersten Generation, in der die
// Strategie mindestens diesen Anteil aller Partner hält, wie die volle
// Zeitreihe ihn zeigt; --ergebnis nennt sie in schwelle_ab, leer, wenn sie nie
// erreicht wurde. Auch mit der anteiligen Wahl, Irrtum und im asynchronen Takt.
TEST(KontorlaufReihe, SchwelleEndetWoDieVolleZeitreiheSieErreicht)
{
  struct Fall {
    std::vector<std::string> Aufbau;
    std::string Bis;
    size_t Spalte;  // der Strategie in --csv
    int64_t Zaehler, Nenner;
  };
  const std::vector<std::string> Vier = {"--seed", "26", "--laeufe", "4", "--generationen", "100"};
  const std::vector<std::string> Anteilig = {"--seed", "26",     "--laeufe", "2",        "--generationen",
                                             "30",     "--wahl", "anteilig", "--irrtum", "5"};
  const std::vector<std::string> Asynchron = {"--seed",         "26", "--laeufe", "2",
                                              "--generationen", "12", "--takt",   "asynchron"};
  const Fall Faelle[] = {
      {Vier, "0.8:boese", 3, 8, 10},          {Vier, "0.3:naiv", 2, 3, 10},       {Vier, "1:gewitzt", 4, 1, 1},
      {Anteilig, "0.36:gewitzt", 4, 36, 100}, {Asynchron, "0.6:boese", 3, 6, 10}, {Asynchron, ".9:boese", 3, 9, 10},
  };
  size_t Erreicht = 0, Nie = 0, Spaeter = 0;
  for (const Fall& F : Faelle) {
    SCOPED_TRACE("--bis " + F.Bis);
    std::vector<std::string> Voll = F.Aufbau;
    Voll.insert(Voll.end(), {"--csv", "-"});
    const Ausgang V = rufe(Voll);
    ASSERT_EQ(V.Code, 0) << V.Fehler;
    const uint64_t N = std::stoull(F.Aufbau[5]);
    std::map<std::string, std::optional<uint64_t>> Ab;
    for (const std::string& z : Zeilen(V.Aus)) {
      const std::vector<std::string> f = Felder(z);
      if (f[0] == "seed" || f[0] == "bedingung") continue;
      const size_t o = f.size() - 6;
      auto& Erste = Ab[f[o]];
      if (!Erste && std::stoll(f[o + F.Spalte]) * F.Nenner >= F.Zaehler * Partnerzahl) Erste = std::stoull(f[o + 1]);
    }
    std::vector<std::string> MitBis = F.Aufbau;
    MitBis.insert(MitBis.end(), {"--bis", F.Bis, "--ergebnis", "-"});
    const Ausgang E = rufe(MitBis);
    ASSERT_EQ(E.Code, 0) << E.Fehler;
    const std::vector<std::string> Z = Zeilen(E.Aus);
    EXPECT_TRUE(Z.front().ends_with(",gewitzt_aus_ab,schwelle_ab")) << Z.front();
    ASSERT_EQ(Z.size(), Ab.size() + 1);
    for (size_t i = 1; i < Z.size(); ++i) {
      const std::vector<std::string> f = Felder(Z[i]);
      const size_t o = f.size() - 11;
      const std::optional<uint64_t> Soll = Ab.at(f[o]);
      EXPECT_EQ(f.back(), Soll ? std::to_string(*Soll) : "") << Z[i];
      EXPECT_EQ(std::stoull(f[o + 1]), Soll.value_or(N)) << Z[i];
      (Soll ? Erreicht : Nie) += 1;
      if (Soll && *Soll > 1) ++Spaeter;
    }
  }
  // Die Fälle zeigen alles: erreicht in Generation 0, später, und nie.
  EXPECT_GT(Erreicht, 0u);
  EXPECT_GT(Spaeter, 0u);
  EXPECT_GT(Nie, 0u);
}

TEST(KontorlaufReihe, HilfeNenntSpaltenVerdichtungGitterUndProtokoll)
{
  const Ausgang A = rufe({"--hilfe"});
  for (const char* Teil : {"einheitlich_ab,naiv_aus_ab,boese_aus_ab,gewitzt_aus_ab", "--bis BEDINGUNG", "ohne-boese",
                           "--jede K", "0, K, 2K", ".csv.gz", ".csv.zst", "zstd -dc", "numpy.load", "--protokoll",
                           "sha256", "quellstand", "UTC", "--gitterfolge DATEI.npy", "mmap_mode='r'"})
    EXPECT_THAT(A.Aus, HasSubstr(Teil));
}

TEST(KontorlaufReihe, FalscheWerteVonBisUndJede)
{
  for (const auto& [Argumente, Meldung] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--bis", "immer"},
            "--bis: „immer“ gibt es nicht; erlaubt sind einheitlich, ohne-boese und ANTEIL:STRATEGIE"},
           {{"--bis", "1.5:gewitzt"}, "--bis: „1.5“ ist kein erlaubter Anteil; erwartet ist ein Anteil über 0 bis 1"},
           {{"--bis", "0.5:rot"}, "--bis: „rot“ ist keine Strategie; erlaubt sind naiv, boese, gewitzt und pawlow"},
           {{"--bis", "0:gewitzt"}, "--bis: „0“ ist kein erlaubter Anteil"},
           {{"--bis", "0.1234567891:naiv"}, "--bis: „0.1234567891“ ist kein Anteil"},
           {{"--bis", "1.:naiv"}, "--bis: „1.“ ist kein Anteil"},
           {{"--bis", "-0.5:naiv"}, "--bis: „-0.5“ ist kein Anteil"},
           {{"--bis", ":naiv"}, "--bis: „“ ist kein Anteil"},
           {{"--jede", "0"}, "--jede: 0; erlaubt ist 1 oder mehr"},
           {{"--jede", "-3"}, "--jede: „-3“ ist negativ"},
           {{"--protokoll", "-"}, "--protokoll: die Standardausgabe geht nicht"},
           {{"--gitter", "g.npz"}, "für das Gitter als Text .txt, als Feld für numpy .npy"},
           {{"--form", "quer"}, "--form: „quer“ ist keine der Formen breit und lang"},
           {{"--form", "lang", "--seed", "1", "--zusammenfuehren", "."},
            "--form lang: beim Zusammenführen nur breit, wie die Teile"}}) {
    const Ausgang A = rufe(Argumente);
    EXPECT_EQ(A.Code, 2);
    EXPECT_THAT(A.Fehler, HasSubstr(Meldung));
  }
}

// Die lange Form hat je Zeile der breiten eine je Strategie, in der Folge der
// Spalten, mit denselben Feldern davor und denselben Zahlen; verdichtet und für
// jede Zahl von Threads dieselbe. Die breite bleibt mit --form breit, was sie ohne ist.
TEST(KontorlaufReihe, LangeFormHatJeStrategieEineZeile)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  {
    QFile Plan(QString::fromStdString(O + "/plan.csv"));
    ASSERT_TRUE(Plan.open(QIODevice::WriteOnly));
    Plan.write("irrtum,anteile\n0,1:1:1:1\n30,1:1:1:1\n");
  }
  const struct {
    const char* Name;
    std::vector<std::string> Angaben;
    std::vector<std::string> Strategien;
  } Faelle[] = {
      {"vorgabe", {"--generationen", "30"}, {"naiv", "boese", "gewitzt"}},
      {"bis und jede", {"--generationen", "300", "--bis", "einheitlich", "--jede", "7"}, {"naiv", "boese", "gewitzt"}},
      {"plan mit pawlow",
       {"--generationen", "20", "--versuchsplan", O + "/plan.csv"},
       {"naiv", "boese", "gewitzt", "pawlow"}},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Name);
    std::vector<std::string> Reihe = {"--seed", "12", "--laeufe", "4"};
    Reihe.insert(Reihe.end(), F.Angaben.begin(), F.Angaben.end());
    const auto mit = [&](const std::vector<std::string>& Dazu) {
      std::vector<std::string> A = Reihe;
      A.insert(A.end(), Dazu.begin(), Dazu.end());
      return A;
    };
    ASSERT_EQ(rufe(mit({"--threads", "1", "--csv", O + "/breit.csv"})).Code, 0);
    ASSERT_EQ(rufe(mit({"--threads", "1", "--form", "breit", "--csv", O + "/breit2.csv"})).Code, 0);
    EXPECT_EQ(liesDatei(O + "/breit2.csv"), liesDatei(O + "/breit.csv"));
    ASSERT_EQ(rufe(mit({"--threads", "3", "--form", "lang", "--csv", O + "/lang.csv"})).Code, 0);
    ASSERT_EQ(rufe(mit({"--threads", "1", "--form", "lang", "--csv", O + "/lang.csv.gz"})).Code, 0);
    EXPECT_EQ(Werkzeug("gzip", {"-dc", QString::fromStdString(O + "/lang.csv.gz")}), liesDatei(O + "/lang.csv"));

    const std::vector<std::string> Breit = Zeilen(liesDatei(O + "/breit.csv"));
    const std::vector<std::string> Lang = Zeilen(liesDatei(O + "/lang.csv"));
    const size_t n = F.Strategien.size();
    ASSERT_GT(Breit.size(), 1u);
    ASSERT_EQ(Lang.size(), 1 + (Breit.size() - 1) * n);
    // Die Spalten der Bedingung stehen vor seed, in beiden gleich
    const std::vector<std::string> Kopf = Felder(Breit[0]);
    const size_t vorn = static_cast<size_t>(std::find(Kopf.begin(), Kopf.end(), "seed") - Kopf.begin());
    std::string LangerKopf;
    for (size_t k = 0; k < vorn; ++k) LangerKopf += Kopf[k] + ",";
    EXPECT_EQ(Lang[0], LangerKopf + "seed,generation,strategie,anzahl");
    for (size_t i = 1; i < Breit.size(); ++i) {
      // Die Auszahlung steht in Anführungszeichen mit Kommas: gezählt wird von hinten.
      const std::vector<std::string> b = Felder(Breit[i]);
      ASSERT_GE(b.size(), vorn + 3 + n) << Breit[i];
      const size_t v = b.size() - 3 - n;
      for (size_t t = 0; t < n; ++t) {
        std::vector<std::string> Erwartet(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(v + 2));
        Erwartet.push_back(F.Strategien[t]);
        Erwartet.push_back(b[v + 2 + t]);
        EXPECT_EQ(Felder(Lang[1 + (i - 1) * n + t]), Erwartet) << Breit[i];
      }
    }
  }
}

// Verdichtet entsteht dieselbe CSV: entpackt mit den Werkzeugen des Systems Byte
// für Byte die unverdichtete, und verdichtet für jede Zahl von Threads dieselbe Datei.
TEST(KontorlaufVerdichtung, EntpacktGleichDerUnverdichtetenFuerJedeZahlVonThreads)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  // Genug Läufe und Zeilen, dass Zwischendateien angehängt werden und mehrere Blöcke entstehen
  const std::vector<std::string> Reihe = {"--seed", "40", "--laeufe", "12", "--generationen", "1200"};
  std::vector<std::string> Klar = Reihe;
  Klar.insert(Klar.end(), {"--threads", "1", "--csv", O + "/klar.csv", "--ergebnis", O + "/klar-e.csv"});
  ASSERT_EQ(rufe(Klar).Code, 0);
  const std::string KlarCsv = liesDatei(O + "/klar.csv");
  ASSERT_GT(KlarCsv.size(), 300000u);
  struct Art {
    const char* Endung;
    QString Programm;
    QStringList Entpacken;
  };
  for (const Art& A : {Art{".csv.gz", "gzip", {"-dc"}}, Art{".csv.zst", "zstd", {"-dc", "-q"}}}) {
    SCOPED_TRACE(A.Endung);
    std::string Verdichtet;
    for (const char* Threads : {"1", "4", "7"}) {
      SCOPED_TRACE(std::string("Threads ") + Threads);
      const std::string Csv = O + "/t" + Threads + A.Endung;
      const std::string Erg = O + "/e" + Threads + A.Endung;
      std::vector<std::string> Arg = Reihe;
      Arg.insert(Arg.end(), {"--threads", Threads, "--csv", Csv, "--ergebnis", Erg});
      const Ausgang R = rufe(Arg);
      ASSERT_EQ(R.Code, 0) << R.Fehler;
      EXPECT_EQ(Werkzeug(A.Programm, A.Entpacken + QStringList{QString::fromStdString(Csv)}), KlarCsv);
      EXPECT_EQ(Werkzeug(A.Programm, A.Entpacken + QStringList{QString::fromStdString(Erg)}),
                liesDatei(O + "/klar-e.csv"));
      EXPECT_LT(liesDatei(Csv).size(), KlarCsv.size() / 2);
      if (Verdichtet.empty())
        Verdichtet = liesDatei(Csv);
      else
        EXPECT_TRUE(liesDatei(Csv) == Verdichtet);
    }
  }
  // Auch die Standardausgabe unter einem verdichteten Namen bekommt den Strom, und leere Zeitreihen gehen.
  std::vector<std::string> Leer = {"--seed", "1", "--generationen", "0", "--csv", O + "/leer.csv.gz"};
  ASSERT_EQ(rufe(Leer).Code, 0);
  EXPECT_EQ(Werkzeug("gzip", {"-dc", Ordner.path() + "/leer.csv.gz"}),
            "seed,generation,naiv,boese,gewitzt,gesamtgewinn\n" +
                Zeilen(rufe({"--seed", "1", "--generationen", "0", "--csv", "-"}).Aus)[1] + "\n");
}

// Eine Senke, die nach so vielen Bytes scheitert
class VolleSenke : public Senke {
 public:
  explicit VolleSenke(size_t Platz_) : Platz(Platz_) {}
  void schreibe(const char*, size_t Laenge) override
  {
    if (Laenge > Platz) throw Schreibfehler("voll");
    Platz -= Laenge;
  }

 private:
  size_t Platz;
};

// Scheitert das Schreiben des verdichteten Stroms, kommt der Fehler an.
TEST(KontorlaufVerdichtung, FehlerDesZielsKommtAn)
{
  for (const Verdichtung Art : {Verdichtung::gzip, Verdichtung::zstd}) {
    VolleSenke Ziel(100);
    Verdichter V(Art, Ziel, "x");
    std::string Zufall(1 << 20, '\0');
    uint32_t z = 1;
    for (char& c : Zufall) c = static_cast<char>((z = z * 134775813u + 1) >> 24);
    EXPECT_THROW(
        {
          V.schreibe(Zufall.data(), Zufall.size());
          V.schliesse();
        },
        Schreibfehler);
  }
  EXPECT_EQ(VerdichtungVon("a/b.CSV.GZ"), Verdichtung::gzip);
  EXPECT_EQ(VerdichtungVon("b.csv.zst"), Verdichtung::zstd);
  EXPECT_EQ(VerdichtungVon("b.gz"), Verdichtung::keine);
  EXPECT_EQ(VerdichtungVon(".csv.gz"), Verdichtung::keine);
}

// Scheitert das Schreiben mitten in der Rechnung, bleibt von einer verdichteten
// CSV nichts liegen: keine halbe Datei, keine Zwischendatei. Das Bild des
// zweiten Laufs trifft auf einen Ordner seines Namens; bis dahin hat der erste
// seine Zeilen in die CSV geschrieben, die späteren in Zwischendateien.
TEST(KontorlaufVerdichtung, NichtsBleibtNachEinemSchreibfehler)
{
  for (const char* Endung : {".csv.gz", ".csv.zst"}) {
    SCOPED_TRACE(Endung);
    QTemporaryDir Ordner;
    const QString O = Ordner.path();
    ASSERT_TRUE(QDir(O).mkpath("csv"));
    ASSERT_TRUE(QDir(O).mkpath("bilder/g-6.png"));
    const Ausgang A = rufe({"--seed", "5", "--generationen", "20000", "--laeufe", "8", "--threads", "4", "--csv",
                            (O + "/csv/z" + Endung).toStdString(), "--ergebnis", (O + "/csv/e" + Endung).toStdString(),
                            "--gitter", (O + "/bilder/g.png").toStdString()});
    EXPECT_EQ(A.Code, 1);
    EXPECT_THAT(A.Fehler, testing::HasSubstr("g-6.png“ kann nicht geschrieben werden"));
    EXPECT_TRUE(QDir(O + "/csv").entryList(QDir::Files | QDir::Hidden).isEmpty());
  }
}

// Ein voller Datenträger unter einer Zwischendatei nennt ihren Ordner: sie selbst
// hat keinen Namen, den man sonst fände. Das Limit der Dateigröße (ulimit -f)
// lässt write hier scheitern wie eine volle Platte.
TEST(KontorlaufDateien, ZwischendateiNenntIhrenOrdner)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  Zwischendatei Teil(O);
  rlimit Vorher{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Vorher), 0);
  const auto Signal = ::signal(SIGXFSZ, SIG_IGN);
  const rlimit Klein{16, Vorher.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Klein), 0);
  const std::string Zeilen(64, 'x');
  std::string Meldung;
  try {
    Teil.schreibe(Zeilen.data(), Zeilen.size());
  } catch (const Schreibfehler& e) {
    Meldung = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &Vorher);
  ::signal(SIGXFSZ, Signal);
  EXPECT_THAT(Meldung, testing::StartsWith("Zwischendatei in „" + O + "“: "));
}

// Scheitert das Schreiben, nennt die Meldung die Datei so, dass sie das Terminal
// nicht steuert: hier ein Name mit ESC, der auf /dev/full zeigt.
TEST(KontorlaufDateien, SchreibfehlerZeigtDenNamenLesbar)
{
  QTemporaryDir Ordner;
  const std::string Name = Ordner.path().toStdString() + "/x\x1b[31m.csv";
  ASSERT_EQ(::symlink("/dev/full", Name.c_str()), 0);
  const Ausgang A = rufe({"--seed", "1", "--generationen", "3", "--csv", Name});
  EXPECT_EQ(A.Code, 1) << A.Fehler;
  EXPECT_EQ(A.Fehler.find('\x1b'), std::string::npos) << A.Fehler;
  EXPECT_THAT(A.Fehler, HasSubstr("/x\\x1B[31m.csv: ")) << A.Fehler;
}

// Die Namen je Lauf und je Bedingung und ihre Umkehrung: jeder Name, den ein Lauf
// bekommt, wird erkannt, mit seinen Nummern, und nichts sonst.
TEST(KontorlaufNamen, UmkehrungErkenntGenauDieNamenDerLaeufe)
{
  struct Fall {
    Laufnamen Namen;
    std::string Pfad;
  };
  const Fall Faelle[] = {
      {{true, false}, "o/g.png"}, {{false, true}, "o/g.png"},    {{true, true}, "o/g.png"},  {{true, true}, "o.d/g"},
      {{true, true}, "o/.png"},   {{true, true}, "o/g.tar.npy"}, {{true, true}, "g-b1.png"}, {{true, false}, "g-1.txt"},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(F.Pfad + (F.Namen.mehrereLaeufe ? " Läufe" : "") + (F.Namen.mehrereBedingungen ? " Bedingungen" : ""));
    for (const size_t Bedingung : {size_t{1}, size_t{2}, size_t{10}, size_t{123456}})
      for (const uint32_t Startwert : {0u, 7u, 10u, 4294967295u}) {
        const std::string Name = F.Namen(F.Pfad, Bedingung, Startwert);
        const auto L = F.Namen.Lauf(F.Pfad, Name.substr(Name.rfind('/') + 1));
        ASSERT_TRUE(L) << Name;
        EXPECT_EQ(L->Bedingung, F.Namen.mehrereBedingungen ? Bedingung : 0u) << Name;
        EXPECT_EQ(L->Startwert, F.Namen.mehrereLaeufe ? Startwert : 0u) << Name;
      }
  }
  const Laufnamen Beides{true, true}, Laeufe{true, false};
  EXPECT_EQ(Beides("o/g.png", 2, 42), "o/g-b2-42.png");
  for (const char* Fremd : {"g.png", "g-b2.png", "g-42.png", "g-b02-42.png", "g-b2-042.png", "g-b2-4294967296.png",
                            "g-b2-42.PNG", "g-b2-42.png.png", "h-b2-42.png", "g-b-42.png", "g-b2-.png", "g-b2-4x.png"})
    EXPECT_FALSE(Beides.Lauf("o/g.png", Fremd)) << Fremd;
  EXPECT_FALSE(Laeufe.Lauf("g.png", "g-b2.png"));
  EXPECT_FALSE((Laufnamen{false, false}.Lauf("g.png", "g.png")));
}

// Das Gitter als .npy lädt numpy (Debians, nicht eines anderen Pythons) als 50 × 50
// uint8, Zeile für Zeile wie das Startbild derselben Rechnung.
// In jeder Größe: das Feld hat die Form (Zeilen, Spalten), der Text Zeilen Zeilen zu Spalten Zeichen.
TEST(KontorlaufGitter, NpyLaedtMitNumpyWieDasStartbild)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  const struct {
    const char* Seed;
    std::vector<std::string> Aufbau;
    const char* Form;
  } Faelle[] = {{"3", {}, "(50, 50)"},
                {"28", {}, "(50, 50)"},
                {"5", {"--groesse", "7x5", "--nachbarschaft", "neumann"}, "(5, 7)"},
                {"6", {"--groesse", "3x130"}, "(130, 3)"}};
  for (const auto& F : Faelle) {
    const std::string Seed = F.Seed;
    SCOPED_TRACE(Seed);
    for (const char* Endung : {".npy", ".txt"}) {
      std::vector<std::string> Argumente = {"--seed", Seed,       "--generationen",
                                            "60",     "--gitter", O + "/g" + Seed + Endung};
      Argumente.insert(Argumente.end(), F.Aufbau.begin(), F.Aufbau.end());
      ASSERT_EQ(rufe(Argumente).Code, 0);
    }
    const std::string Geladen = Werkzeug("/usr/bin/python3", {"-c",
                                                              "import sys, numpy\n"
                                                              "a = numpy.load(sys.argv[1])\n"
                                                              "print(a.dtype, a.shape, a.flags['C_CONTIGUOUS'])\n"
                                                              "for z in a: print(''.join('.nbg'[v] for v in z))\n",
                                                              QString::fromStdString(O + "/g" + Seed + ".npy")});
    std::string Text = liesDatei(O + "/g" + Seed + ".txt");
    Text = Text.substr(Text.find('\n') + 1);  // ohne die Kommentarzeile
    EXPECT_EQ(Geladen, std::string("uint8 ") + F.Form + " True\n" + Text);
  }
}

// Das Gitter als .txt ist ein Startbild. Mit ihm und dem Zustand der
// Zufallsquelle, den das Zurücksetzen hinterließ, geht derselbe Lauf weiter:
// das Startbild legt jeden Partner fest und zieht nichts.
TEST(KontorlaufGitter, TextLaedtAlsStartbildUndWiederholtDenLauf)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  const uint32_t Seed = 11;
  ASSERT_EQ(rufe({"--seed", std::to_string(Seed), "--generationen", "0", "--gitter", O + "/start.txt"}).Code, 0);
  // Nach dem Zurücksetzen hat jeder der 2500 Partner einmal gezogen.
  std::string Weiter;
  {
    const Zufallsbereich Zufall(Zufallsart::Kongruenz, Seed);
    for (int i = 0; i < Partnerzahl; ++i) Random(3);
    Weiter = std::to_string(Zufallsbereich::jetzt().Kongruenz);
  }
  const Ausgang Original = rufe({"--seed", std::to_string(Seed), "--generationen", "80", "--csv", "-"});
  const Ausgang Geladen =
      rufe({"--seed", Weiter, "--generationen", "80", "--startbild", O + "/start.txt", "--csv", "-"});
  ASSERT_EQ(Original.Code, 0);
  ASSERT_EQ(Geladen.Code, 0) << Geladen.Fehler;
  const std::vector<std::string> A = Zeilen(Original.Aus), B = Zeilen(Geladen.Aus);
  ASSERT_EQ(A.size(), 82u);
  ASSERT_EQ(B.size(), A.size());
  for (size_t i = 1; i < A.size(); ++i) {
    // Ohne Startwert und Felder der Bedingung: Generation, Zahlen und Gewinn
    const std::vector<std::string> a = Felder(A[i]), b = Felder(B[i]);
    EXPECT_EQ(std::vector<std::string>(a.begin() + 1, a.end()), std::vector<std::string>(b.end() - 5, b.end()))
        << "Zeile " << i;
  }
}

TEST(KontorlaufProtokoll, JsonTextMaskiert)
{
  const std::pair<std::string, std::string> Faelle[] = {
      {"einfach", "\"einfach\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"Zeile\nTab\t\x01", "\"Zeile\\u000aTab\\u0009\\u0001\""},
      {"böse „x“", "\"böse „x“\""},
      {"kaputt\xff\xc3", "\"kaputt\\udcff\\udcc3\""},
      {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},  // ein UTF-16-Ersatzzeichen ist kein UTF-8
  };
  for (const auto& [Text, Json] : Faelle) EXPECT_EQ(JsonText(Text), Json) << Text;
  EXPECT_EQ(UtcZeit(std::chrono::system_clock::time_point{} + std::chrono::seconds(1798113600)),
            "2026-12-24T12:00:00Z");
}

// Das Protokoll nennt jede Datei, die der Aufruf schrieb, mit Größe und
// Prüfsumme, wie sha256sum sie ausrechnet, und ist gültiges JSON, auch mit
// Namen voller Zeichen, die maskiert werden müssen.
TEST(KontorlaufProtokoll, PruefsummenStimmenMitDenDateien)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString() + "/a\"b\\c";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(O)));
  const std::vector<std::string> Argumente = {"--seed",         "7",
                                              "--laeufe",       "3",
                                              "--generationen", "40",
                                              "--threads",      "2",
                                              "--csv",          O + "/z.csv.zst",
                                              "--ergebnis",     O + "/e.csv",
                                              "--gitter",       O + "/g.png",
                                              "--diagramm",     O + "/d.npy.png",
                                              "--legende",      O + "/l.png",
                                              "--jede",         "5",
                                              "--bis",          "einheitlich",
                                              "--protokoll",    O + "/p.json"};
  const Ausgang A = rufe(Argumente);
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  QJsonParseError Fehler{};
  const QJsonDocument D = QJsonDocument::fromJson(QByteArray::fromStdString(liesDatei(O + "/p.json")), &Fehler);
  ASSERT_EQ(Fehler.error, QJsonParseError::NoError) << Fehler.errorString().toStdString();
  const QJsonObject P = D.object();
  EXPECT_EQ(P["programm"].toString(), "kontorlauf");
  EXPECT_FALSE(P["version"].toString().isEmpty());
  EXPECT_TRUE(QRegularExpression("^([0-9a-f]{40}|unbekannt)$").match(P["quellstand"].toString()).hasMatch());
  QStringList Zeile;
  for (const QJsonValue& v : P["befehlszeile"].toArray()) Zeile << v.toString();
  QStringList Erwartet{"kontorlauf"};
  for (const std::string& a : Argumente) Erwartet << QString::fromStdString(a);
  EXPECT_EQ(Zeile, Erwartet);
  EXPECT_EQ(P["zufall"].toString(), "lcg");
  EXPECT_EQ(P["startwerte"].toObject()["erster"].toInt(), 7);
  EXPECT_EQ(P["startwerte"].toObject()["letzter"].toInt(), 9);
  EXPECT_EQ(P["bis"].toString(), "einheitlich");
  EXPECT_EQ(P["jede"].toInt(), 5);
  EXPECT_EQ(P["threads"].toObject()["benutzt"].toInt(), 2);
  EXPECT_EQ(P["bedingungen"].toArray().size(), 1);
  EXPECT_EQ(P["bedingungen"].toArray()[0].toObject()["auszahlung"].toString(), "2-10,0-0,0-19,0-1");
  EXPECT_FALSE(P["rechner"].toString().isEmpty());
  const QRegularExpression Iso("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$");
  EXPECT_TRUE(Iso.match(P["beginn"].toString()).hasMatch());
  EXPECT_TRUE(Iso.match(P["ende"].toString()).hasMatch());
  EXPECT_LE(P["beginn"].toString(), P["ende"].toString());

  // Jede Datei im Ordner außer dem Protokoll steht darin, mit Größe und Prüfsumme
  std::set<std::string> Genannt;
  for (const QJsonValue& v : P["dateien"].toArray()) {
    const QJsonObject Datei = v.toObject();
    const std::string Pfad = Datei["pfad"].toString().toStdString();
    SCOPED_TRACE(Pfad);
    Genannt.insert(Pfad);
    // Über die Standardeingabe: den Namen mit \\ und " gäbe sha256sum maskiert wieder.
    const std::string Summe = Werkzeug("sha256sum", {}, Pfad);
    EXPECT_EQ(Datei["sha256"].toString().toStdString(), Summe.substr(0, 64));
    EXPECT_EQ(static_cast<size_t>(Datei["bytes"].toDouble()), liesDatei(Pfad).size());
  }
  std::set<std::string> Vorhanden;
  for (const QString& n : QDir(QString::fromStdString(O)).entryList(QDir::Files | QDir::Hidden))
    if (n != "p.json") Vorhanden.insert(O + "/" + n.toStdString());
  EXPECT_EQ(Genannt, Vorhanden);
  EXPECT_EQ(Vorhanden.size(), 3u + 3u + 3u);  // z, e, l; je drei Gitter und Diagramme
}

// Ein Name, der kein UTF-8 ist, steht im Protokoll mit jedem Byte erkennbar und
// mit der Prüfsumme der Datei, die er nennt.
TEST(KontorlaufProtokoll, NameOhneUtf8BehaeltSeinePruefsumme)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  const std::string Csv = O +
                          "/n\xff"
                          "e.csv";
  const Ausgang A = rufe({"--seed", "1", "--generationen", "3", "--csv", Csv, "--protokoll", O + "/p.json"});
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  std::ifstream Datei(Csv, std::ios::binary);
  const std::string Inhalt((std::istreambuf_iterator<char>(Datei)), std::istreambuf_iterator<char>());
  ASSERT_THAT(Inhalt, testing::StartsWith("seed,generation,"));
  const std::string Summe =
      QCryptographicHash::hash(QByteArray::fromStdString(Inhalt), QCryptographicHash::Sha256).toHex().toStdString();
  EXPECT_THAT(liesDatei(O + "/p.json"),
              testing::HasSubstr("\"pfad\": " + JsonText(O).substr(0, JsonText(O).size() - 1) +
                                 "/n\\udcffe.csv\", \"bytes\": " + std::to_string(Inhalt.size()) + ", \"sha256\": \"" +
                                 Summe + "\""));
  // QTemporaryDir fände den Namen nicht, den QString nicht fasst.
  EXPECT_EQ(::unlink(Csv.c_str()), 0);
}

// Geht eine Ausgabe auf die Standardausgabe, hat sie im Protokoll keine Prüfsumme.
TEST(KontorlaufProtokoll, StandardausgabeOhnePruefsumme)
{
  QTemporaryDir Ordner;
  const std::string P = Ordner.path().toStdString() + "/p.json";
  const Ausgang A = rufe({"--seed", "1", "--generationen", "3", "--csv", "-", "--protokoll", P});
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  const QJsonArray Dateien = QJsonDocument::fromJson(QByteArray::fromStdString(liesDatei(P)))["dateien"].toArray();
  ASSERT_EQ(Dateien.size(), 1);
  EXPECT_EQ(Dateien[0].toObject()["pfad"].toString(), "-");
  EXPECT_TRUE(Dateien[0].toObject()["sha256"].isNull());
  // Das Protokoll ist eine Ausgabe wie die anderen: nicht dieselbe Datei wie eine von ihnen
  const std::string E = Ordner.path().toStdString() + "/e.csv";
  const Ausgang Gleich = rufe({"--seed", "1", "--generationen", "3", "--ergebnis", E, "--protokoll", E});
  EXPECT_EQ(Gleich.Code, 2);
  EXPECT_THAT(Gleich.Fehler, HasSubstr("--protokoll: „" + E + "“ ist dieselbe Datei wie bei --ergebnis"));
}

}  // namespace
