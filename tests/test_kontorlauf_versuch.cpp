#include "kontorlauf.h"
#include "reihe/Optionen.h"
#include "reihe/Versuchsplan.h"

#include "KontorlaufAufruf.h"
#include "Nachrechnung.h"

#include "model/Versuch.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

void schreibeDatei(const QString& Pfad, const std::string& Text)
{
  QFile f(Pfad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Text.data(), static_cast<qint64>(Text.size()));
}

// Die Zeitreihe der Nachrechnung mit einem Aufbau, wie kontorlauf sie ohne Spalten der Bedingung schriebe
std::string Zeitreihe(uint32_t Seed, const tVersuch& V, int Generationen)
{
  Nachrechnung N(Seed, V);
  std::string T;
  for (int g = 0; g <= Generationen; ++g) {
    if (g > 0) N.generation();
    const auto z = N.stand();
    T += std::to_string(Seed) + "," + std::to_string(g) + "," + std::to_string(z[0]) + "," + std::to_string(z[1]) +
         "," + std::to_string(z[2]) + "," + std::to_string(z[3]) + "\n";
  }
  return T;
}

// Jede Zeile mit dem Vorsatz davor
std::string mitVorsatz(const std::string& Zeilen, const std::string& Vorsatz)
{
  std::string T;
  for (size_t a = 0, e; a < Zeilen.size(); a = e + 1) {
    e = Zeilen.find('\n', a);
    T += Vorsatz + Zeilen.substr(a, e - a + 1);
  }
  return T;
}

constexpr const char* Kopf =
    "bedingung,auszahlung,anteile,irrtum,startbild,seed,generation,naiv,boese,gewitzt,"
    "gesamtgewinn\n";

TEST(KontorlaufVersuch, OptionenDesAufbausWerdenGeprueftUndNennenSich)
{
  const Optionen O = liesOptionen({"--auszahlung", "3-3,0-0,5-5,1-1", "--anteile=1:2:3", "--irrtum", "10",
                                   "--startbild", "haelften", "--versuchsplan", "p.csv", "--gitter", "g.TXT"});
  EXPECT_EQ(O.Aufbau,
            (std::map<std::string, std::string, std::less<>>{
                {"auszahlung", "3-3,0-0,5-5,1-1"}, {"anteile", "1:2:3"}, {"irrtum", "10"}, {"startbild", "haelften"}}));
  EXPECT_EQ(O.Versuchsplan, "p.csv");
  EXPECT_EQ(O.Gitter, "g.TXT");
  EXPECT_FALSE(mitBedingungsspalten(liesOptionen({"--seed", "3"})));
  EXPECT_TRUE(mitBedingungsspalten(liesOptionen({"--irrtum", "0"})));

  const struct {
    std::vector<std::string> Argumente;
    std::vector<const char*> Meldung;
  } Falsch[] = {
      {{"--auszahlung", "1-2"}, {"--auszahlung: „1-2“ hat 1 Bereich"}},
      {{"--auszahlung", "2-1,0-0,0-0,0-0"}, {"--auszahlung: Bereich 1", "größer als max"}},
      {{"--anteile", "0:0:0"}, {"--anteile:", "alle Anteile sind 0"}},
      {{"--irrtum", "1001"}, {"--irrtum:", "zu groß"}},
      {{"--irrtum", "-1"}, {"--irrtum:", "negativ"}},
      {{"--irrtum", "1", "--irrtum", "1"}, {"--irrtum:", "doppelt"}},
      {{"--startbild"}, {"--startbild: Wert fehlt"}},
      {{"--gitter", "g.jpg"}, {"--gitter:", ".txt"}},
  };
  for (const auto& F : Falsch) {
    try {
      liesOptionen(F.Argumente);
      ADD_FAILURE() << F.Argumente[0] << " angenommen";
    } catch (const Eingabefehler& e) {
      for (const char* Teil : F.Meldung) EXPECT_THAT(e.what(), HasSubstr(Teil));
    }
  }
}

// Mit der Vorgabe als Option: dieselben Zahlen wie ohne, nur mit den Spalten der Bedingung davor.
TEST(KontorlaufVersuch, VorgabeAlsOptionGibtDieselbenZeilenMitSpalten)
{
  const Ausgang Ohne = rufe({"--seed", "42", "--generationen", "20", "--csv", "-"});
  const Ausgang Mit = rufe({"--seed", "42", "--generationen", "20", "--csv", "-", "--auszahlung", "2-10,0-0,0-19,0-1"});
  ASSERT_EQ(Ohne.Code, 0) << Ohne.Fehler;
  ASSERT_EQ(Mit.Code, 0) << Mit.Fehler;
  ASSERT_THAT(Ohne.Aus, StartsWith("seed,generation,"));
  const std::string Zeilen = Ohne.Aus.substr(Ohne.Aus.find('\n') + 1);
  EXPECT_EQ(Mit.Aus, Kopf + mitVorsatz(Zeilen, "1,\"2-10,0-0,0-19,0-1\",1:1:1,0,,"));
}

// Jeder Wert des Aufbaus geändert, das Startbild aus einer Datei: die Zeitreihe
// gleicht der Nachrechnung mit demselben Aufbau.
TEST(KontorlaufVersuch, AndererAufbauGleichtDerNachrechnung)
{
  QTemporaryDir Ordner;
  tVersuch V;
  liesAuszahlung("1-12,0-3,5-300,0-2", V);
  liesAnteile("3:1:2", V);
  V.Irrtum = 15;
  for (size_t c = 0; c < Groesse; ++c)
    for (size_t r = 0; r < Groesse; ++r) V.Startbild[c][r] = static_cast<int8_t>((c / 5 + r / 7) % 4);
  const QString Bild = Ordner.path() + "/start,bild.txt";
  schreibeDatei(Bild, "# ein Muster\n" + schreibeStartbild(V.Startbild));
  for (const char* Threads : {"1", "3"}) {
    const Ausgang A = rufe({"--seed", "7", "--laeufe", "2", "--generationen", "15", "--threads", Threads, "--csv", "-",
                            "--auszahlung", "1-12,0-3,5-300,0-2", "--anteile", "3:1:2", "--irrtum", "15", "--startbild",
                            Bild.toStdString()});
    ASSERT_EQ(A.Code, 0) << A.Fehler;
    const std::string Vorsatz = "1,\"1-12,0-3,5-300,0-2\",3:1:2,15,\"" + Bild.toStdString() + "\",";
    EXPECT_EQ(A.Aus, Kopf + mitVorsatz(Zeitreihe(7, V, 15) + Zeitreihe(8, V, 15), Vorsatz)) << Threads;
  }
}

TEST(KontorlaufVersuch, SzenarienAlsStartbild)
{
  const struct {
    const char* Name;
    const char* Zeile;
  } Faelle[] = {{"boeser-unter-naiven", "2499,1,0,0"},
                {"naiver-unter-boesen", "1,2499,0,0"},
                {"gewitzter-unter-boesen", "0,2499,1,0"},
                {"haelften", "1250,1250,0,0"}};
  for (const auto& F : Faelle) {
    const Ausgang A = rufe({"--seed", "1", "--generationen", "0", "--csv", "-", "--startbild", F.Name});
    ASSERT_EQ(A.Code, 0) << A.Fehler;
    EXPECT_EQ(A.Aus, std::string(Kopf) + "1,\"2-10,0-0,0-19,0-1\",1:1:1,0," + F.Name + ",1,0," + F.Zeile + "\n");
  }
}

// Ein Plan mit drei Bedingungen: jede mit denselben Startwerten, in Reihenfolge
// der Zeilen, und jede gleich einem Aufruf mit denselben Werten als Optionen.
TEST(KontorlaufVersuch, VersuchsplanMitGemeinsamenStartwerten)
{
  QTemporaryDir Ordner;
  const QString Plan = Ordner.path() + "/plan.csv";
  schreibeDatei(Ordner.path() + "/bild.txt", schreibeStartbild(*Szenario("haelften")));
  schreibeDatei(Plan,
                "irrtum,auszahlung,startbild\r\n"
                "0,\"2-10,0-0,0-19,0-1\",\r\n"
                "\r\n"
                "25,\"3-3,0-0,5-5,1-1\",boeser-unter-naiven\r\n"
                "5,\"0-1000, 0-0, 0-19, 0-1\",bild.txt\r\n");
  const Ausgang A = rufe({"--seed", "100", "--laeufe", "2", "--generationen", "6", "--threads", "4", "--csv", "-",
                          "--anteile", "1:2:1", "--versuchsplan", Plan.toStdString()});
  ASSERT_EQ(A.Code, 0) << A.Fehler;

  const struct {
    const char* Irrtum;
    const char* Auszahlung;
    std::string Startbild;
    const char* Spalte;
  } Bedingungen[] = {{"0", "2-10,0-0,0-19,0-1", "", ""},
                     {"25", "3-3,0-0,5-5,1-1", "boeser-unter-naiven", "boeser-unter-naiven"},
                     {"5", "0-1000,0-0,0-19,0-1", (Ordner.path() + "/bild.txt").toStdString(), "bild.txt"}};
  std::string Erwartet = Kopf;
  int b = 0;
  for (const auto& B : Bedingungen) {
    std::vector<std::string> Einzeln = {"--seed",       "100",       "--laeufe",  "2",     "--generationen", "6",
                                        "--csv",        "-",         "--anteile", "1:2:1", "--irrtum",       B.Irrtum,
                                        "--auszahlung", B.Auszahlung};
    if (!B.Startbild.empty()) {
      Einzeln.push_back("--startbild");
      Einzeln.push_back(B.Startbild);
    }
    const Ausgang E = rufe(Einzeln);
    ASSERT_EQ(E.Code, 0) << E.Fehler;
    // Die Zeilen des Einzelaufrufs, mit der Nummer und dem Startbild, wie der Plan sie schreibt
    const std::string Einzelvorsatz =
        std::string("1,\"") + B.Auszahlung + "\",1:2:1," + B.Irrtum + "," + CsvFeld(B.Startbild) + ",";
    const std::string Planvorsatz =
        std::to_string(++b) + ",\"" + B.Auszahlung + "\",1:2:1," + B.Irrtum + "," + B.Spalte + ",";
    const std::string Zeilen = E.Aus.substr(E.Aus.find('\n') + 1);
    for (size_t a = 0, e; a < Zeilen.size(); a = e + 1) {
      e = Zeilen.find('\n', a);
      const std::string Z = Zeilen.substr(a, e - a + 1);
      ASSERT_THAT(Z, StartsWith(Einzelvorsatz));
      Erwartet += Planvorsatz + Z.substr(Einzelvorsatz.size());
    }
  }
  EXPECT_EQ(A.Aus, Erwartet);

  // Eine Bedingung für sich, mit ihrer Nummer: ihre Zeilen aus dem ganzen Plan
  const Ausgang Zwei = rufe({"--seed", "100", "--laeufe", "2", "--generationen", "6", "--csv", "-", "--anteile",
                             "1:2:1", "--versuchsplan", Plan.toStdString(), "--bedingung", "2"});
  ASSERT_EQ(Zwei.Code, 0) << Zwei.Fehler;
  std::string Nur = Kopf;
  for (size_t a = Erwartet.find('\n') + 1, e; a < Erwartet.size(); a = e + 1) {
    e = Erwartet.find('\n', a);
    if (Erwartet.compare(a, 2, "2,") == 0) Nur += Erwartet.substr(a, e - a + 1);
  }
  EXPECT_EQ(Zwei.Aus, Nur);
  EXPECT_EQ(rufe({"--versuchsplan", Plan.toStdString(), "--bedingung", "4"}).Code, 2);
}

// --gitter DATEI.txt schreibt das Gitter als Startbild; ein Lauf von dort ohne
// Generation zählt, was der erste am Ende zählte. Mit mehreren Bedingungen und
// Läufen bekommt jede Datei Bedingung und Startwert in den Namen.
TEST(KontorlaufVersuch, GitterAlsTextUndZurueckAlsStartbild)
{
  QTemporaryDir Ordner;
  const std::string Pfad = (Ordner.path() + "/ende.txt").toStdString();
  const Ausgang A = rufe({"--seed", "9", "--generationen", "30", "--irrtum", "3", "--gitter", Pfad, "--ergebnis", "-"});
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  const std::string Text = liesDatei(QString::fromStdString(Pfad));
  EXPECT_THAT(Text, StartsWith("# kontorlauf: das Gitter nach 30 Generationen, Startwert 9\n"));
  tVersuch V;
  V.Irrtum = 3;
  Nachrechnung N(9, V);
  for (int g = 0; g < 30; ++g) N.generation();
  const tStartbild Bild = liesStartbild(Text);
  for (size_t c = 0; c < Groesse; ++c)
    for (size_t r = 0; r < Groesse; ++r) ASSERT_EQ(Bild[c][r], N.Typ[c][r]) << c << "," << r;

  const Ausgang B = rufe({"--seed", "1", "--generationen", "0", "--csv", "-", "--startbild", Pfad});
  ASSERT_EQ(B.Code, 0) << B.Fehler;
  const auto z = N.stand();
  EXPECT_THAT(B.Aus, HasSubstr(",1,0," + std::to_string(z[0]) + "," + std::to_string(z[1]) + "," +
                               std::to_string(z[2]) + ",0\n"));

  const QString Plan = Ordner.path() + "/p.csv";
  schreibeDatei(Plan, "anteile\n1:0:0\n0:1:0\n");
  const Ausgang C = rufe({"--seed", "5", "--laeufe", "2", "--generationen", "0", "--versuchsplan", Plan.toStdString(),
                          "--gitter", (Ordner.path() + "/g.txt").toStdString()});
  ASSERT_EQ(C.Code, 0) << C.Fehler;
  const auto alle = [](int8_t Typ) {
    tStartbild Voll;
    for (int c = 0; c < Groesse; ++c) std::fill_n(Voll[static_cast<size_t>(c)], Groesse, Typ);
    return Voll;
  };
  for (const char* Name : {"g-b1-5.txt", "g-b1-6.txt"})
    EXPECT_EQ(liesStartbild(liesDatei(Ordner.path() + "/" + Name)), alle(naiv)) << Name;
  for (const char* Name : {"g-b2-5.txt", "g-b2-6.txt"})
    EXPECT_EQ(liesStartbild(liesDatei(Ordner.path() + "/" + Name)), alle(boese)) << Name;
  EXPECT_THAT(C.Aus, HasSubstr("Bedingung 2: auszahlung 2-10,0-0,0-19,0-1, anteile 0:1:0, irrtum 0, startbild "
                               "zufällig\n2 Läufe mit den Startwerten 5 bis 6"));
}

// Falsche Pläne und Startbilder: Exit-Code 2, eine Meldung mit Datei, Zeile
// und Spalte, und keine Ausgabedatei.
TEST(KontorlaufVersuch, FalscheEingabeEndetMitZweiOhneDatei)
{
  std::string ZuViele = "irrtum\n";
  for (size_t b = 0; b <= HoechsteBedingungen; ++b) ZuViele += "1\n";
  const struct {
    std::string Plan;  // leer: kein Plan
    std::vector<std::string> Argumente;
    std::vector<std::string> Meldung;
  } Faelle[] = {
      {"farbe\nrot\n", {}, {"--versuchsplan: ", "Zeile 1: unbekannte Spalte „farbe“"}},
      {"irrtum,irrtum\n1,2\n", {}, {"Spalte irrtum steht zweimal"}},
      {"irrtum\n", {}, {"nur die Kopfzeile"}},
      {"", {"--versuchsplan", "@/leer.csv"}, {"die Datei ist leer"}},
      {"irrtum,anteile\n1,1:1:1\n2\n", {}, {"Zeile 3: 1 Felder statt 2"}},
      {"auszahlung\n\"2-10,0-0\n", {}, {"Zeile 2: das Anführungszeichen schließt nicht"}},
      {"auszahlung\n\"2-10\"x\n", {}, {"Zeile 2: nach dem schließenden Anführungszeichen"}},
      {"irrtum\n1\n2000\n", {}, {"Zeile 3, Spalte irrtum: „2000“ ist zu groß"}},
      {"", {"--anteile", "1:1:1:1:1"}, {"--anteile: „1:1:1:1:1“ sind weder drei Anteile"}},
      {"anteile\n1:1:1:1\n1:1:1:1:1\n", {}, {"Zeile 3, Spalte anteile: „1:1:1:1:1“ sind weder drei"}},
      {"startbild\nfehlt.txt\n", {}, {"Spalte startbild: „@/fehlt.txt“ ist weder ein eingebautes Startbild"}},
      {"startbild\nkurz.txt\n", {}, {"kurz.txt: Startbild: 1 Zeilen des Gitters; erlaubt sind 3 bis 4096"}},
      {"irrtum\n1\n", {"--irrtum", "2"}, {"die Spalte irrtum und --irrtum widersprechen sich"}},
      {"", {"--versuchsplan", "@/nichtda.csv"}, {"--versuchsplan: „@/nichtda.csv“ lässt sich nicht lesen"}},
      {"",
       {"--startbild", "@/kurz.txt"},
       {"--startbild: @/kurz.txt: Startbild: 1 Zeilen des Gitters; erlaubt sind 3 bis 4096"}},
      {"", {"--startbild", "@"}, {"--startbild: „@“ ist ein Ordner"}},
      {"", {"--startbild", "@/gross.txt"}, {"--startbild: „@/gross.txt“ ist größer als 16456 KiB"}},
      // Nur gewöhnliche Dateien: ein Gerät endet nie, eine FIFO ohne Schreiber hielte open an.
      {"", {"--startbild", "/dev/zero"}, {"--startbild: „/dev/zero“ ist keine gewöhnliche Datei"}},
      {"", {"--startbild", "@/rohr"}, {"--startbild: „@/rohr“ ist keine gewöhnliche Datei"}},
      {"", {"--versuchsplan", "@/rohr"}, {"--versuchsplan: „@/rohr“ ist keine gewöhnliche Datei"}},
      {"startbild\nrohr\n", {}, {"Zeile 2, Spalte startbild: „@/rohr“ ist keine gewöhnliche Datei"}},
      // Die Bytefolgemarke gehört nicht zur ersten Spalte, Eingaben stehen maskiert in der Meldung.
      {"\xEF\xBB\xBF"
       "farbe\nrot\n",
       {},
       {"Zeile 1: unbekannte Spalte „farbe“; erlaubt sind"}},
      {"irr\x1B[2Jtum\n1\n", {}, {"Zeile 1: unbekannte Spalte „irr\\x1B[2Jtum“; erlaubt sind"}},
      {std::string("a\0b\xFF\n1\n", 7), {}, {"Zeile 1: unbekannte Spalte „a\\x00b\\xFF“; erlaubt sind"}},
      {"", {"--versuchsplan", "@/\x1B]0;x\x07.csv"}, {"--versuchsplan: „@/\\x1B]0;x\\x07.csv“ lässt sich nicht lesen"}},
      {"",
       {"--startbild", "@/kurz\x1B.txt"},
       {"--startbild: @/kurz\\x1B.txt: Startbild: 1 Zeilen des Gitters; erlaubt sind 3 bis 4096"}},
      {"irrtum\n1\n", {"--irrtum", " 2"}, {"--irrtum: „ 2“ ist keine ganze Zahl"}},
      // Ein Plan zu vieler Bedingungen endet an der ersten zu viel, bevor der Speicher wächst.
      {ZuViele,
       {},
       {"Zeile " + std::to_string(HoechsteBedingungen + 2) + ": mehr als " + std::to_string(HoechsteBedingungen) +
        " Bedingungen"}},
      // Ohne Plan wählte --bedingung nichts.
      {"", {"--bedingung", "1"}, {"--bedingung: nur mit --versuchsplan"}},
      {"", {"--bedingung", "2"}, {"--bedingung: nur mit --versuchsplan"}},
      // Größe und Nachbarschaft nennen, was erlaubt ist.
      {"",
       {"--groesse", "2x50"},
       {"--groesse: „2x50“ ist keine erlaubte Größe; erwartet ist Spalten x Zeilen, jede 3 bis 4096"}},
      {"", {"--groesse", "4097x10"}, {"--groesse: „4097x10“ ist keine erlaubte Größe", "3 bis 4096"}},
      {"", {"--groesse", "50x"}, {"--groesse: „50x“ ist keine erlaubte Größe", "3 bis 4096"}},
      {"", {"--groesse", "0x0"}, {"--groesse: „0x0“ ist keine erlaubte Größe", "3 bis 4096"}},
      {"", {"--groesse", "1e3x5"}, {"--groesse: „1e3x5“ ist keine erlaubte Größe", "3 bis 4096"}},
      {"", {"--groesse", "50"}, {"--groesse: „50“ ist keine Größe", "3 bis 4096"}},
      {"",
       {"--nachbarschaft", "Moore"},
       {"--nachbarschaft: „Moore“ ist keine Nachbarschaft; erlaubt sind moore (acht Nachbarn) und neumann (vier)"}},
      {"", {"--nachbarschaft", "4"}, {"--nachbarschaft: „4“ ist keine Nachbarschaft", "moore", "neumann"}},
      // Wahl und Takt ebenso
      {"",
       {"--wahl", "beliebig"},
       {"--wahl: „beliebig“ ist keine Wahl; erlaubt sind beste (der beste Nachbar) und anteilig"}},
      {"", {"--takt", "2"}, {"--takt: „2“ ist kein Takt; erlaubt sind synchron", "asynchron"}},
      {"wahl,takt\nanteilig,asynchron\nbeste,zugleich\n", {}, {"Zeile 3, Spalte takt: „zugleich“ ist kein Takt"}},
      {"", {"--bis", "1.5:gewitzt"}, {"--bis: „1.5“ ist kein erlaubter Anteil"}},
      {"", {"--bis", "0.5:rot"}, {"--bis: „rot“ ist keine Strategie"}},
      {"groesse\n30x20\n2x50\n", {}, {"Zeile 3, Spalte groesse: „2x50“ ist keine erlaubte Größe", "3 bis 4096"}},
      {"nachbarschaft\nneumann\nhex\n", {}, {"Zeile 3, Spalte nachbarschaft: „hex“ ist keine Nachbarschaft"}},
      // Ein Startbild anderer Größe als die Welt, nach allen Optionen und je Bedingung geprüft
      {"",
       {"--startbild", "@/neun.txt"},
       {"--startbild: das Startbild hat 9x4 Quadrate (Spalten x Zeilen), die Welt ist 50x50 groß"}},
      {"",
       {"--startbild", "@/neun.txt", "--groesse", "4x9"},
       {"--startbild: das Startbild hat 9x4 Quadrate", "die Welt ist 4x9 groß"}},
      {"groesse\n9x4\n30x20\n",
       {"--startbild", "@/neun.txt"},
       {"plan.csv, Zeile 3: das Startbild hat 9x4 Quadrate (Spalten x Zeilen), die Welt ist 30x20 groß"}},
      {"startbild,groesse\nneun.txt,9x4\nneun.txt,8x4\n",
       {},
       {"plan.csv, Zeile 3: das Startbild hat 9x4 Quadrate", "die Welt ist 8x4 groß"}},
      {"startbild\nneun.txt\n",
       {"--groesse", "9x5"},
       {"plan.csv, Zeile 2: das Startbild hat 9x4 Quadrate", "die Welt ist 9x5 groß"}},
  };
  for (const auto& F : Faelle) {
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    const auto einsetzen = [&](std::string s) {
      for (size_t p; (p = s.find('@')) != std::string::npos;) s.replace(p, 1, O);
      return s;
    };
    schreibeDatei(Ordner.path() + "/kurz.txt", "nbg\n");
    schreibeDatei(Ordner.path() + "/neun.txt", "nbgnbgnbg\n.........\nbbbbbbbbb\nggggggggg\n");
    schreibeDatei(QString::fromStdString(O + "/kurz\x1B.txt"), "nbg\n");
    schreibeDatei(Ordner.path() + "/gross.txt", std::string(HoechstesStartbild + 1, '.'));
    schreibeDatei(Ordner.path() + "/leer.csv", "");
    ASSERT_EQ(::mkfifo((O + "/rohr").c_str(), 0600), 0);
    std::vector<std::string> Argumente = {"--seed", "1",          "--generationen", "2",
                                          "--csv",  O + "/a.csv", "--ergebnis",     O + "/e.csv"};
    if (!F.Plan.empty()) {
      schreibeDatei(Ordner.path() + "/plan.csv", F.Plan);
      Argumente.push_back("--versuchsplan");
      Argumente.push_back(O + "/plan.csv");
    }
    for (const std::string& a : F.Argumente) Argumente.push_back(einsetzen(a));
    const Ausgang A = rufe(Argumente);
    EXPECT_EQ(A.Code, 2) << F.Plan;
    for (const std::string& Teil : F.Meldung) EXPECT_THAT(A.Fehler, HasSubstr(einsetzen(Teil))) << F.Plan;
    EXPECT_FALSE(QFile::exists(Ordner.path() + "/a.csv")) << F.Plan;
    EXPECT_FALSE(QFile::exists(Ordner.path() + "/e.csv")) << F.Plan;
  }
}

// Excel ("CSV UTF-8") und der Editor von Windows schreiben eine Bytefolgemarke
// vor den Text: Plan und Startbild rechnen damit wie ohne.
TEST(KontorlaufVersuch, BytefolgemarkeVorPlanUndStartbildZaehltNicht)
{
  QTemporaryDir Ordner;
  const std::string Marke = "\xEF\xBB\xBF";
  const std::string Bild = "# aus dem Editor\n" + schreibeStartbild(*Szenario("haelften"));
  std::string BildCrlf;
  for (const char z : Bild) BildCrlf += z == '\n' ? std::string("\r\n") : std::string(1, z);
  const std::string Plan = "irrtum,startbild\r\n5,bild.txt\r\n7,haelften\r\n";
  for (const char* Name : {"ohne", "mit"}) {
    QDir(Ordner.path()).mkdir(Name);
    schreibeDatei(Ordner.path() + "/" + Name + "/bild.txt", (std::string(Name) == "mit" ? Marke : "") + BildCrlf);
    schreibeDatei(Ordner.path() + "/" + Name + "/plan.csv", (std::string(Name) == "mit" ? Marke : "") + Plan);
  }
  const auto rechne = [&](const char* Name) {
    const std::string O = Ordner.path().toStdString();
    const Ausgang MitPlan =
        rufe({"--seed", "3", "--generationen", "4", "--csv", "-", "--versuchsplan", O + "/" + Name + "/plan.csv"});
    EXPECT_EQ(MitPlan.Code, 0) << MitPlan.Fehler;
    const Ausgang Allein =
        rufe({"--seed", "3", "--generationen", "4", "--ergebnis", "-", "--startbild", O + "/" + Name + "/bild.txt"});
    EXPECT_EQ(Allein.Code, 0) << Allein.Fehler;
    // Die Spalte startbild nennt den Pfad wie angegeben, also auch den Ordner.
    std::string Zeilen = Allein.Aus;
    if (const size_t p = Zeilen.find("/mit/bild.txt"); p != std::string::npos) Zeilen.replace(p, 4, "/ohne");
    return std::make_pair(MitPlan.Aus, Zeilen);
  };
  const auto Ohne = rechne("ohne"), Mit = rechne("mit");
  EXPECT_EQ(Mit.first, Ohne.first);
  EXPECT_THAT(Mit.first, HasSubstr("\n1,\"2-10,0-0,0-19,0-1\",1:1:1,5,bild.txt,3,0,1250,1250,0,0\n"));
  EXPECT_EQ(Mit.second, Ohne.second);
}

// Der Kopf einer Reihe, deren Welt eine andere Form hat
constexpr const char* Formkopf =
    "bedingung,groesse,nachbarschaft,auszahlung,anteile,irrtum,startbild,seed,generation,naiv,boese,gewitzt,"
    "gesamtgewinn\n";

// Ein Aufbau aus Größe und Nachbarschaft in der Schreibweise der Optionen
tVersuch Form(const std::string& Groesse, const std::string& Nachbarschaft)
{
  tVersuch V;
  liesGroesse(Groesse, V);
  liesNachbarschaft(Nachbarschaft, V);
  return V;
}

// Eine Zeile ohne die Felder der Bedingung: ihre letzten Anzahl Felder
std::string ohneBedingung(const std::string& Zeile, int Anzahl)
{
  size_t p = Zeile.size();
  for (int k = 0; k < Anzahl; ++k) p = Zeile.rfind(',', p - 1);
  return Zeile.substr(p + 1);
}

// Die Zeilen nach der Kopfzeile, jede ohne die Felder der Bedingung und mit Vorsatz
std::string umgeschrieben(const std::string& Csv, const std::string& Vorsatz, int Felder)
{
  std::string T;
  for (size_t a = Csv.find('\n') + 1, e; a < Csv.size(); a = e + 1) {
    e = Csv.find('\n', a);
    T += Vorsatz + ohneBedingung(Csv.substr(a, e - a), Felder) + "\n";
  }
  return T;
}

// In jeder Größe und Nachbarschaft gleicht die Zeitreihe der Nachrechnung in
// derselben Welt, für jede Zahl von Threads, auch mit Irrtum.
TEST(KontorlaufForm, ZeitreiheWieDieNachrechnung)
{
  const struct {
    const char* Groesse;
    const char* Nachbarschaft;
    int32_t Irrtum;
    int Generationen;
  } Faelle[] = {{"7x5", "neumann", 0, 12}, {"30x20", "neumann", 0, 10}, {"30x20", "moore", 0, 10},
                {"3x9", "moore", 30, 15},  {"64x3", "neumann", 0, 8},   {"51x50", "moore", 0, 5},
                {"50x50", "neumann", 5, 6}};
  for (const auto& F : Faelle) {
    tVersuch V = Form(F.Groesse, F.Nachbarschaft);
    V.Irrtum = F.Irrtum;
    const std::string G = std::to_string(F.Generationen);
    const std::string Vorsatz = std::string("1,") + F.Groesse + "," + F.Nachbarschaft +
                                ",\"2-10,0-0,0-19,0-1\",1:1:1," + std::to_string(F.Irrtum) + ",,";
    const std::string Soll =
        Formkopf + mitVorsatz(Zeitreihe(40, V, F.Generationen) + Zeitreihe(41, V, F.Generationen), Vorsatz);
    for (const char* Threads : {"1", "3"}) {
      SCOPED_TRACE(std::string(F.Groesse) + " " + F.Nachbarschaft + ", " + Threads + " Threads");
      const Ausgang A =
          rufe({"--seed", "40", "--laeufe", "2", "--generationen", G, "--threads", Threads, "--csv", "-", "--groesse",
                F.Groesse, "--nachbarschaft", F.Nachbarschaft, "--irrtum", std::to_string(F.Irrtum)});
      ASSERT_EQ(A.Code, 0) << A.Fehler;
      EXPECT_EQ(A.Aus, Soll);
    }
  }
}

// Die ersten Generationen in --ergebnis, --bis einheitlich und die
// Zusammenfassung zählen die Partner der Welt, nicht die des Spiels.
TEST(KontorlaufForm, EinheitlichNachDerZahlDerPartner)
{
  const tVersuch V = Form("5x3", "neumann");
  constexpr int Generationen = 40, Laeufe = 12;
  std::string Ergebnis, Gekuerzt;
  int alleNaiv = 0, alleBoese = 0;
  for (uint32_t Seed = 1; Seed <= Laeufe; ++Seed) {
    Nachrechnung N(Seed, V);
    std::optional<int> Einheitlich, Aus[3];
    std::array<int64_t, 4> z = N.stand(), Ende{};
    for (int g = 0;; ++g) {
      if (g > 0) {
        N.generation();
        z = N.stand();
      }
      if (!Einheitlich && (z[0] == 15 || z[1] == 15 || z[2] == 15)) {
        Einheitlich = g;
        Ende = z;
        // So weit rechnet der Lauf mit --bis einheitlich.
        Gekuerzt += std::to_string(Seed) + "," + std::to_string(g) + ",";
      }
      for (int t = 0; t < 3; ++t)
        if (!Aus[t] && z[static_cast<size_t>(t)] == 0) Aus[t] = g;
      if (g == Generationen) break;
    }
    if (!Einheitlich) Gekuerzt += std::to_string(Seed) + "," + std::to_string(Generationen) + ",";
    const auto Feld = [](const std::optional<int>& g) { return g ? std::to_string(*g) : std::string(); };
    const auto Zahlen = [&](const std::array<int64_t, 4>& s) {
      return std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]) + "," +
             std::to_string(s[3]) + "," + Feld(Einheitlich) + "," + Feld(Aus[0]) + "," + Feld(Aus[1]) + "," +
             Feld(Aus[2]) + "\n";
    };
    Ergebnis += std::to_string(Seed) + "," + std::to_string(Generationen) + "," + Zahlen(z);
    // Hält eine Strategie alle, bleibt es so: die ersten Generationen stehen dann schon fest.
    Gekuerzt += Zahlen(Einheitlich ? Ende : z);
    alleNaiv += z[0] == 15;
    alleBoese += z[1] == 15;
  }
  ASSERT_GT(alleNaiv + alleBoese, 0) << "kein Lauf wurde einheitlich; der Test prüfte so nichts";
  const std::vector<std::string> Aufruf = {"--seed",          "1",
                                           "--laeufe",        std::to_string(Laeufe),
                                           "--generationen",  std::to_string(Generationen),
                                           "--groesse",       "5x3",
                                           "--nachbarschaft", "neumann",
                                           "--threads",       "3",
                                           "--ergebnis",      "-"};
  const Ausgang A = rufe(Aufruf);
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  EXPECT_EQ(umgeschrieben(A.Aus, "", 10), Ergebnis);
  std::vector<std::string> Bis = Aufruf;
  Bis.insert(Bis.end(), {"--bis", "einheitlich"});
  const Ausgang B = rufe(Bis);
  ASSERT_EQ(B.Code, 0) << B.Fehler;
  EXPECT_EQ(umgeschrieben(B.Aus, "", 10), Gekuerzt);

  std::vector<std::string> Summe = Aufruf;
  Summe.resize(Summe.size() - 2);
  const Ausgang S = rufe(Summe);
  ASSERT_EQ(S.Code, 0) << S.Fehler;
  EXPECT_THAT(S.Aus, HasSubstr("Strategie      Mittel  Minimum  Maximum  Läufe mit allen 15\n"));
  for (const auto& [Name, Anzahl] : {std::pair{"naiv ", alleNaiv}, {"boese ", alleBoese}}) {
    const size_t p = S.Aus.find("\n" + std::string(Name));
    ASSERT_NE(p, std::string::npos) << Name;
    const std::string Zeile = S.Aus.substr(p + 1, S.Aus.find('\n', p + 1) - p - 1);
    EXPECT_EQ(Zeile.substr(Zeile.rfind(' ') + 1), std::to_string(Anzahl)) << Zeile;
    // Die Zahl steht rechtsbündig unter ihrem Kopf.
    EXPECT_EQ(Zeile.size() + 1, std::string("Strategie      Mittel  Minimum  Maximum  Läufe mit allen 15").size());
  }
}

// Ein Plan, der Größe und Nachbarschaft ändert: jede Bedingung gleicht der
// Nachrechnung in ihrer Welt, ein eingebautes Startbild folgt der Größe seiner
// Zeile, eines aus einer Datei hat sie, in welcher Folge die Kopfzeile die
// Spalten auch nennt. Die Bedingung mit der Vorgabe trägt die Spalten wie die
// übrigen, auch für sich allein gerechnet.
TEST(KontorlaufForm, PlanMitGroesseUndNachbarschaft)
{
  QTemporaryDir Ordner;
  const QString Plan = Ordner.path() + "/plan.csv";
  const std::string Bild = "nnnnbbbbb\n.........\nggggg....\nbnbnbnbnb\n";
  schreibeDatei(Ordner.path() + "/neun.txt", Bild);
  schreibeDatei(Plan,
                "startbild,nachbarschaft,groesse\n"
                "haelften,neumann,7x5\n"
                ",moore,50x50\n"
                "neun.txt,moore,9x4\n"
                ",neumann,30x20\n");
  const Ausgang A = rufe({"--seed", "60", "--laeufe", "2", "--generationen", "9", "--threads", "4", "--csv", "-",
                          "--versuchsplan", Plan.toStdString()});
  ASSERT_EQ(A.Code, 0) << A.Fehler;

  const struct {
    const char* Groesse;
    const char* Nachbarschaft;
    std::optional<tStartbild> Startbild;
    const char* Spalte;
  } Bedingungen[] = {{"7x5", "neumann", Szenario("haelften", 7, 5), "haelften"},
                     {"50x50", "moore", std::nullopt, ""},
                     {"9x4", "moore", liesStartbild(Bild), "neun.txt"},
                     {"30x20", "neumann", std::nullopt, ""}};
  std::string Soll = Formkopf;
  for (size_t b = 0; b < std::size(Bedingungen); ++b) {
    const auto& B = Bedingungen[b];
    tVersuch V = Form(B.Groesse, B.Nachbarschaft);
    if (B.Startbild) V.Startbild = *B.Startbild;
    Soll += mitVorsatz(Zeitreihe(60, V, 9) + Zeitreihe(61, V, 9),
                       std::to_string(b + 1) + "," + B.Groesse + "," + B.Nachbarschaft +
                           ",\"2-10,0-0,0-19,0-1\",1:1:1,0," + B.Spalte + ",");
  }
  EXPECT_EQ(A.Aus, Soll);

  const Ausgang Zwei = rufe({"--seed", "60", "--laeufe", "2", "--generationen", "9", "--csv", "-", "--versuchsplan",
                             Plan.toStdString(), "--bedingung", "2"});
  ASSERT_EQ(Zwei.Code, 0) << Zwei.Fehler;
  std::string Nur = Formkopf;
  for (size_t a = Soll.find('\n') + 1, e; a < Soll.size(); a = e + 1) {
    e = Soll.find('\n', a);
    if (Soll.compare(a, 2, "2,") == 0) Nur += Soll.substr(a, e - a + 1);
  }
  EXPECT_EQ(Zwei.Aus, Nur);
}

// groesse und nachbarschaft stehen in --csv, --ergebnis, der Zusammenfassung
// und dem Protokoll nur, wenn eine Bedingung der Reihe eine von beiden anders
// als die Vorgabe setzt, auch wenn --bedingung eine andere wählt; die Vorgabe
// ausdrücklich angegeben ist wie keine Angabe.
TEST(KontorlaufForm, SpaltenNurWennEineBedingungSieSetzt)
{
  const struct {
    std::vector<std::string> Argumente;
    std::string Plan;  // leer: keiner
    bool mitSpalten, mitForm;
  } Faelle[] = {
      {{}, "", false, false},
      {{"--irrtum", "0"}, "", true, false},
      {{"--groesse", "50x50", "--nachbarschaft", "moore"}, "", true, false},
      {{"--groesse", "050x0050"}, "", true, false},
      {{"--nachbarschaft", "neumann"}, "", true, true},
      {{"--groesse", "50x49"}, "", true, true},
      {{}, "groesse,irrtum\n50x50,0\n50x50,1\n", true, false},
      {{}, "nachbarschaft\nmoore\nneumann\n", true, true},
      {{"--bedingung", "1"}, "nachbarschaft\nmoore\nneumann\n", true, true},
      {{"--bedingung", "2"}, "groesse\n9x9\n50x50\n", true, true},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(::testing::PrintToString(F.Argumente) + " " + F.Plan);
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    std::vector<std::string> Argumente = {"--seed",      "5",           "--generationen",    "2",
                                          "--csv",       O + "/a.csv",  "--ergebnis",        O + "/e.csv",
                                          "--protokoll", O + "/p.json", "--zusammenfassung", O + "/z.txt"};
    Argumente.insert(Argumente.end(), F.Argumente.begin(), F.Argumente.end());
    if (!F.Plan.empty()) {
      schreibeDatei(Ordner.path() + "/plan.csv", F.Plan);
      Argumente.insert(Argumente.end(), {"--versuchsplan", O + "/plan.csv"});
    }
    const Ausgang A = rufe(Argumente);
    ASSERT_EQ(A.Code, 0) << A.Fehler;
    for (const char* Datei : {"/a.csv", "/e.csv"}) {
      const std::string Text = liesDatei(O + Datei), Erste = Text.substr(0, Text.find('\n'));
      EXPECT_EQ(Erste.starts_with("bedingung,"), F.mitSpalten) << Erste;
      EXPECT_EQ(Erste.starts_with("bedingung,groesse,nachbarschaft,auszahlung,"), F.mitForm) << Erste;
      EXPECT_EQ(Erste.find("groesse") != std::string::npos, F.mitForm) << Erste;
    }
    const std::string Summe = liesDatei(O + "/z.txt");
    EXPECT_EQ(Summe.find("Bedingung ") != std::string::npos, F.mitSpalten) << Summe;
    EXPECT_EQ(Summe.find(": groesse ") != std::string::npos, F.mitForm) << Summe;
    EXPECT_EQ(Summe.find(", nachbarschaft ") != std::string::npos, F.mitForm) << Summe;
    const QJsonObject B =
        QJsonDocument::fromJson(QByteArray::fromStdString(liesDatei(O + "/p.json")))["bedingungen"][0].toObject();
    EXPECT_TRUE(B.contains("auszahlung"));
    EXPECT_EQ(B.contains("groesse"), F.mitForm);
    EXPECT_EQ(B.contains("nachbarschaft"), F.mitForm);
  }
}

// --startbild und --groesse in jeder Folge: das eingebaute Bild folgt der Größe,
// das aus einer Datei muss sie haben.
TEST(KontorlaufForm, StartbildUndGroesseInJederFolge)
{
  QTemporaryDir Ordner;
  const std::string Bild = Ordner.path().toStdString() + "/neun.txt";
  schreibeDatei(QString::fromStdString(Bild), "nnnnbbbbb\n.........\nggggg....\nbnbnbnbnb\n");
  const struct {
    std::vector<std::string> Argumente;
    const char* Zeile;
  } Faelle[] = {{{"--startbild", "haelften", "--groesse", "30x20"}, "300,300,0,0"},
                {{"--groesse", "30x20", "--startbild", "haelften"}, "300,300,0,0"},
                {{"--startbild", "naiver-unter-boesen", "--groesse", "7x5"}, "1,34,0,0"},
                {{"--startbild", Bild, "--groesse", "9x4"}, nullptr},
                {{"--groesse", "9x4", "--startbild", Bild}, nullptr}};
  std::string MitDatei;
  for (const auto& F : Faelle) {
    std::vector<std::string> Argumente = {"--seed", "3", "--generationen", "0", "--ergebnis", "-"};
    Argumente.insert(Argumente.end(), F.Argumente.begin(), F.Argumente.end());
    const Ausgang A = rufe(Argumente);
    ASSERT_EQ(A.Code, 0) << A.Fehler;
    const std::string Zeile = ohneBedingung(A.Aus.substr(0, A.Aus.size() - 1), 8);
    if (F.Zeile) {
      EXPECT_THAT(Zeile, StartsWith(F.Zeile));
    } else {
      // Die Datei legt 27 Quadrate fest, die übrigen 9 ziehen nach den Anteilen.
      EXPECT_EQ(MitDatei.empty() ? (MitDatei = Zeile) : MitDatei, Zeile);
    }
  }
}

TEST(KontorlaufVersuch, CsvMitAnfuehrungszeichenUndLeerenZeilen)
{
  const std::vector<CsvZeile> Z =
      liesCsv("t", "a,b\r\n\"x,y\",\"er sagte \"\"ja\"\"\"\n\n\"zwei\nZeilen\",\nletzte,ohne Ende");
  ASSERT_EQ(Z.size(), 4u);
  EXPECT_EQ(Z[0].Felder, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Z[1].Felder, (std::vector<std::string>{"x,y", "er sagte \"ja\""}));
  EXPECT_EQ(Z[2].Nummer, 4u);
  EXPECT_EQ(Z[2].Felder, (std::vector<std::string>{"zwei\nZeilen", ""}));
  EXPECT_EQ(Z[3].Nummer, 6u);
  EXPECT_EQ(Z[3].Felder, (std::vector<std::string>{"letzte", "ohne Ende"}));
  for (const std::string& Wert :
       {std::string("schlicht"), std::string("a,b"), std::string("\"x\""), std::string("zwei\nZeilen")})
    EXPECT_EQ(liesCsv("t", CsvFeld(Wert) + "\n")[0].Felder, std::vector<std::string>{Wert});
  // Nach Hoechstens Zeilen nur noch eine, leere zählen nicht; was danach kommt, auch ein Fehler, bleibt ungelesen.
  const std::vector<CsvZeile> Drei = liesCsv("t", "a\n\nb\nc\nd\n\"offen", 2);
  ASSERT_EQ(Drei.size(), 3u);
  EXPECT_EQ(Drei[2].Nummer, 4u);
  EXPECT_EQ(liesCsv("t", "a\nb\n", 2).size(), 2u);
}

}  // namespace
