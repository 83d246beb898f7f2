#include "kontorlauf.h"
#include "reihe/Optionen.h"
#include "reihe/Versuchsplan.h"

#include "KontorlaufAufruf.h"
#include "Nachrechnung.h"

#include "model/Versuch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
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
  };
  for (const auto& F : Faelle) {
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    const auto einsetzen = [&](std::string s) {
      for (size_t p; (p = s.find('@')) != std::string::npos;) s.replace(p, 1, O);
      return s;
    };
    schreibeDatei(Ordner.path() + "/kurz.txt", "nbg\n");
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
