// Eine Reihe in Teilen, wie kontorlauf-slurm sie rechnen lässt: je Teil ein
// Aufruf mit --bedingung, --seed und --laeufe. Zusammengefügt gleicht sie Byte
// für Byte dem einen Aufruf; ein Teil, der fehlt oder nicht stimmt, wird mit
// seinem Grund genannt, und keine Ausgabe entsteht oder ändert sich.
#include "Abbruch.h"
#include "KontorlaufAufruf.h"
#include "kontorlauf.h"

#include "model/Versuch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// The gtest ASSERT macros need a function that returns void, and a failed one leaves just this
// helper; the calling test runs on with the failure recorded.
void schreibeDatei(const std::string& Pfad, const std::string& Text)
{
  // Without QIODevice::Text the bytes go out unchanged, which the comparisons byte for byte and
  // the checksums rely on; the destructor flushes and closes the file before a caller reads it.
  QFile f(QString::fromStdString(Pfad));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(Text.data(), static_cast<qint64>(Text.size()));
}

// Die Zeilen einer Datei ändern und sie mit Zeilenenden wieder schreiben
void aendereZeilen(const std::string& Pfad, const std::function<void(std::vector<std::string>&)>& Aenderung)
{
  // Z[0] is the header, so Z[i] is what the messages of kontorlauf call line i + 1. The file gets
  // a line end after each line even if the last one had none, so a line cut off in the middle has
  // to be made with schreibeDatei instead.
  std::vector<std::string> Z;
  std::istringstream S(liesDatei(Pfad));
  for (std::string z; std::getline(S, z);) Z.push_back(z);
  Aenderung(Z);
  std::string Text;
  for (const std::string& z : Z) Text += z + "\n";
  schreibeDatei(Pfad, Text);
}

std::vector<std::string> mit(std::vector<std::string> a, const std::vector<std::string>& b)
{
  // a is a copy, so the caller's list stays as it is. New options go to the end, which keeps the
  // positions of the earlier arguments fixed for tests that change them by index.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Eine Reihe und wie sie in Teile zerfällt
struct Reihe {
  // These arguments come first in each call built from the row, so A[1] is the number of
  // generations wherever the list starts with --generationen.
  std::vector<std::string> Aufbau;  // ohne --seed und --laeufe; ein Wert "@/x" liegt im Ordner des Tests
  uint32_t Seed;
  // Laeufe counts the runs of one condition, not of the whole row; JeTeil is the upper limit for a
  // part, and the last part of a condition takes the remainder.
  uint64_t Laeufe, JeTeil;
  size_t Bedingungen;  // im Versuchsplan; 0: ohne Plan
  std::string Csv;     // der Name der Zeitreihe; leer: keine
};

std::vector<std::string> AufbauIn(const Reihe& R, const std::string& O)
{
  // The row itself is shared by several calls with different folders, so the placeholder is
  // replaced in a copy. substr(1) drops the @ and keeps the slash: "@/plan.csv" with O = "/tmp/x"
  // becomes "/tmp/x/plan.csv".
  std::vector<std::string> A = R.Aufbau;
  for (std::string& a : A)
    if (a.rfind("@/", 0) == 0) a = O + a.substr(1);
  return A;
}

// Der Aufruf, mit dem die Aufgabe Teil P rechnet: Bedingung b (ab 1), Anzahl Läufe ab erster
std::vector<std::string> Teilaufruf(const Reihe& R, const std::string& O, size_t P, size_t b, uint64_t erster,
                                    uint64_t Anzahl)
{
  // The part number ties the files together: part 4 writes ergebnis-4.csv, teil-4.json and, if the
  // row has a time series, teil-4.csv. A second call with the same P replaces them, which the
  // tests use to plant a part that was computed differently.
  const std::string n = std::to_string(P), Teile = O + "/teile/";
  std::vector<std::string> A = mit(
      AufbauIn(R, O), {"--seed", std::to_string(erster), "--laeufe", std::to_string(Anzahl), "--threads", "2",
                       "--ergebnis", Teile + "ergebnis-" + n + ".csv", "--protokoll", Teile + "teil-" + n + ".json"});
  // Without a plan b has no effect on the call, so callers may pass 1.
  if (R.Bedingungen) A = mit(A, {"--bedingung", std::to_string(b)});
  if (!R.Csv.empty()) A = mit(A, {"--csv", Teile + "teil-" + n + ".csv"});
  return A;
}

// Alle Teile nach O/teile, wie das Array sie rechnet
void rechneTeile(const Reihe& R, const std::string& O)
{
  // The folder has to exist before the first part is computed, because its outputs are written
  // there.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(O + "/teile")));
  // P runs on across the conditions and is not reset. With 2 conditions of 5 runs in parts of 2,
  // condition 1 gets the parts 0 to 2 and condition 2 the parts 3 to 5.
  size_t P = 0;
  // A row without a plan has Bedingungen 0 but still needs one pass.
  for (size_t b = 1; b <= std::max<size_t>(R.Bedingungen, 1); ++b)
    for (uint64_t c = 0; c * R.JeTeil < R.Laeufe; ++c, ++P) {
      // JeTeil is 64 bits wide, so the sum does not wrap at 32 bits. For seed 26 and 5 runs in
      // parts of 2 the calls are 26 with 2 runs, 28 with 2 and 30 with min(2, 5 - 4) = 1.
      const Ausgang A =
          rufe(Teilaufruf(R, O, P, b, R.Seed + c * R.JeTeil, std::min(R.JeTeil, R.Laeufe - c * R.JeTeil)));
      ASSERT_EQ(A.Code, 0) << A.Fehler;
    }
}

// Die Reihe selbst, mit den Ausgaben in Ziel
std::vector<std::string> Reihenaufruf(const Reihe& R, const std::string& O, const std::string& Ziel)
{
  // The direct calculation and the merge both start from this list, so they can differ just in
  // what is appended to it. The folder Ziel must exist beforehand; the tests create it.
  std::vector<std::string> A =
      mit(AufbauIn(R, O),
          {"--seed", std::to_string(R.Seed), "--laeufe", std::to_string(R.Laeufe), "--ergebnis", Ziel + "/ergebnis.csv",
           "--zusammenfassung", Ziel + "/zusammenfassung.txt", "--protokoll", Ziel + "/protokoll.json"});
  if (!R.Csv.empty()) A = mit(A, {"--csv", Ziel + "/" + R.Csv});
  return A;
}

std::vector<std::string> Zusammenfuehren(const Reihe& R, const std::string& O, const std::string& Ziel)
{
  // The merge is told the same --je-teil the parts were computed with, since the bounds of each
  // part follow from it together with --seed and --laeufe.
  return mit(Reihenaufruf(R, O, Ziel), {"--zusammenfuehren", O + "/teile", "--je-teil", std::to_string(R.JeTeil)});
}

QJsonObject alsJson(const std::string& Pfad)
{
  // Text that is not a JSON object gives an empty object here, not an error.
  return QJsonDocument::fromJson(QByteArray::fromStdString(liesDatei(Pfad))).object();
}

// Das Protokoll ohne das, was vom Anlass abhängt: Befehlszeile, Threads, Rechner,
// Zeiten, die Teile, und von den Dateien der Ordner und der absolute Pfad
QJsonObject ohneAnlass(QJsonObject P)
{
  // P is passed by value, so removing fields leaves the caller's object untouched.
  for (const char* Feld : {"befehlszeile", "threads", "rechner", "beginn", "ende", "teile"}) P.remove(Feld);
  QJsonArray Dateien;
  // The values of the array are copies, so the changed entries are collected in a new array that
  // then replaces the old one. What else an entry holds stays in and is compared.
  for (const QJsonValue& v : P["dateien"].toArray()) {
    QJsonObject D = v.toObject();
    // The two protocols name files in lokal and in zusammen; reduced to the file name, both
    // entries read ergebnis.csv, for example.
    D["pfad"] = QFileInfo(D["pfad"].toString()).fileName();
    D.remove("absolut");
    Dateien.append(D);
  }
  P["dateien"] = Dateien;
  return P;
}

// The payoffs contain commas themselves and therefore stand in quotes. The empty last field in the
// first and third condition means that they name no startbild.
const char* const Plan3 =
    "auszahlung,irrtum,startbild\n"
    "\"2-10,0-0,0-19,0-1\",0,\n"
    "\"0-1000,0-0,0-19,0-1\",10,haelften\n"
    "\"3-3,0-0,5-5,1-1\",3,\n";

// Teile, wie das Array sie rechnet, zusammengefügt: Zeitreihe (auch verdichtet),
// Endstände, Zusammenfassung und Protokoll wie bei einem Aufruf für dieselbe
// Reihe, mit Plan, --bis, --jede, PCG32, einem Rest im letzten Teil und einem
// einzigen Teil; die Zusammenfassung ohne --zusammenfassung auf der Standardausgabe.
TEST(KontorlaufZusammen, TeileGleichenDemEinenAufruf)
{
  // Each entry gives the arguments, first seed, runs, runs per part, conditions and name of the
  // time series. The first one reaches the end of the 32-bit range: 4294967290 with 6 runs in
  // parts of 4 gives a part from 4294967290 and one from 4294967294, whose last seed is
  // 4294967295. Where JeTeil exceeds the runs, as with 3 and 10, a single part of 3 runs results.
  const Reihe Faelle[] = {
      {{"--generationen", "30"}, 4294967290u, 6, 4, 0, "alle.csv"},
      {{"--generationen", "20", "--anteile", "2:1:1", "--versuchsplan", "@/plan.csv"},
       4294967280u,
       5,
       2,
       3,
       "alle.csv"},
      {{"--generationen", "120", "--bis", "einheitlich", "--jede", "7"}, 26, 10, 3, 0, "alle.csv.gz"},
      {{"--generationen", "40", "--bis", "ohne-boese", "--jede", "3", "--zufall", "pcg", "--irrtum", "5"},
       7,
       5,
       1,
       0,
       "alle.csv.zst"},
      {{"--generationen", "60", "--bis", "einheitlich", "--jede", "4", "--versuchsplan", "@/plan.csv"},
       26,
       4,
       3,
       3,
       "alle.csv"},
      // Eine Schwelle mit der anteiligen Wahl und im asynchronen Takt: schwelle_ab kommt durch
      {{"--generationen", "12", "--bis", "0.6:boese", "--wahl", "anteilig", "--takt", "asynchron", "--irrtum", "5"},
       26,
       4,
       3,
       0,
       "alle.csv"},
      {{"--generationen", "15", "--irrtum", "3"}, 100, 7, 3, 0, ""},
      {{"--generationen", "10"}, 0, 3, 10, 0, "alle.csv"},
      // Eine Welt anderer Form, und ein Plan, der sie ändert: auch die Teile der
      // Bedingung mit der Vorgabe tragen die Spalten groesse und nachbarschaft.
      {{"--generationen", "25", "--groesse", "30x20", "--nachbarschaft", "neumann", "--bis", "einheitlich"},
       5,
       5,
       2,
       0,
       "alle.csv"},
      {{"--generationen", "12", "--jede", "5", "--versuchsplan", "@/form.csv"}, 90, 3, 2, 3, "alle.csv"},
      // Mit pawlow eine Spalte mehr, in jeder Bedingung, sobald er in einer mitspielt
      {{"--generationen", "30", "--anteile", "1:2:1:3", "--irrtum", "10", "--bis", "ohne-boese"},
       40,
       5,
       2,
       0,
       "alle.csv"},
      {{"--generationen", "20", "--bis", "einheitlich", "--startbild", "pawlow-unter-boesen"}, 3, 4, 3, 0, "alle.csv"},
      {{"--generationen", "15", "--versuchsplan", "@/pawlow.csv"}, 60, 3, 2, 2, "alle.csv"},
  };
  for (const Reihe& R : Faelle) {
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    // The trace names the row, since a failure would otherwise give just the line inside the loop.
    SCOPED_TRACE(::testing::PrintToString(R.Aufbau) + " ab " + std::to_string(R.Seed) + ", je Teil " +
                 std::to_string(R.JeTeil));
    // All three plans are written for each row; a row picks one by its "@/" argument or none at
    // all.
    schreibeDatei(O + "/plan.csv", Plan3);
    schreibeDatei(O + "/pawlow.csv", "anteile,irrtum\n1:1:1,4\n1:1:1:1,4\n");
    schreibeDatei(O + "/form.csv",
                  "groesse,nachbarschaft,startbild\n7x5,neumann,haelften\n50x50,moore,\n4x60,moore,\n");
    rechneTeile(R, O);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(O + "/lokal")) &&
                QDir().mkpath(QString::fromStdString(O + "/zusammen")));
    // Three threads here against two in the parts: the outputs must not depend on the number of
    // threads. The field threads is taken out of the protocols before they are compared for the
    // same reason.
    const Ausgang L = rufe(mit(Reihenaufruf(R, O, O + "/lokal"), {"--threads", "3"}));
    ASSERT_EQ(L.Code, 0) << L.Fehler;
    const Ausgang Z = rufe(Zusammenfuehren(R, O, O + "/zusammen"));
    ASSERT_EQ(Z.Code, 0) << Z.Fehler;
    // The summary went to its file, so nothing may be left for the standard output.
    EXPECT_EQ(Z.Aus, "");
    std::vector<std::string> Namen = {"ergebnis.csv", "zusammenfassung.txt"};
    if (!R.Csv.empty()) Namen.push_back(R.Csv);
    for (const std::string& n : Namen) {
      // The minimum size keeps two empty files from passing as equal.
      EXPECT_GT(liesDatei(O + "/lokal/" + n).size(), 50u) << n;
      // The comparison is done inside EXPECT_TRUE so that a mismatch prints the file name and not
      // the contents of both files, which may be compressed.
      EXPECT_TRUE(liesDatei(O + "/lokal/" + n) == liesDatei(O + "/zusammen/" + n)) << n;
    }
    // The remaining fields must agree, so a merged protocol describes the row as a whole and not
    // its last part.
    EXPECT_EQ(ohneAnlass(alsJson(O + "/zusammen/protokoll.json")), ohneAnlass(alsJson(O + "/lokal/protokoll.json")));
    // Die Teile stehen im Protokoll, wie sie sie schrieben, in ihrer Reihenfolge.
    const QJsonArray Teile = alsJson(O + "/zusammen/protokoll.json")["teile"].toArray();
    // The division rounds up: 5 runs in parts of 2 give (5 + 2 - 1) / 2 = 3 parts per condition,
    // with 3 conditions 9 in all.
    ASSERT_EQ(static_cast<size_t>(Teile.size()),
              std::max<size_t>(R.Bedingungen, 1) * ((R.Laeufe + R.JeTeil - 1) / R.JeTeil));
    // The index in the array is the part number in the file name, so this checks order and content
    // together.
    for (qsizetype P = 0; P < Teile.size(); ++P)
      EXPECT_EQ(Teile[P].toObject(), alsJson(O + "/teile/teil-" + std::to_string(P) + ".json")) << "Teil " << P;
    // Ohne --zusammenfassung steht sie auf der Standardausgabe.
    std::vector<std::string> Aufruf = Zusammenfuehren(R, O, O + "/zusammen");
    const auto Option = std::find(Aufruf.begin(), Aufruf.end(), "--zusammenfassung");
    // The option goes together with its value; a path left behind would be an argument of its own.
    // The search finds it because Reihenaufruf puts it into each call.
    Aufruf.erase(Option, Option + 2);
    const Ausgang S = rufe(Aufruf);
    ASSERT_EQ(S.Code, 0) << S.Fehler;
    EXPECT_EQ(S.Aus, liesDatei(O + "/lokal/zusammenfassung.txt"));
  }
}

// Die Reihe, an deren Teilen die Fehler unten gemacht werden: zwei Bedingungen
// zu 5 Läufen in Teilen zu 2, also 6 Teile (0 bis 2 Bedingung 1, 3 bis 5
// Bedingung 2); Startwert 28 endet in Bedingung 1 mit --bis in Generation 84.
const Reihe Grundreihe{{"--generationen", "120", "--bis", "einheitlich", "--jede", "7", "--versuchsplan", "@/plan.csv"},
                       26,
                       5,
                       2,
                       2,
                       "alle.csv"};
// Two conditions that differ in the payoffs alone. Both cover the same seeds 26 to 30, so the
// seeds do not tell a part of one from the matching part of the other.
const char* const Plan2 =
    "auszahlung,irrtum\n"
    "\"2-10,0-0,0-19,0-1\",0\n"
    "\"3-3,0-0,5-5,1-1\",0\n";

// Ein Teil, neu gerechnet mit geänderten Argumenten
void rechneNeu(const std::string& O, size_t P, size_t b, uint64_t erster, uint64_t Anzahl,
               const std::function<void(std::vector<std::string>&)>& Aenderung = {})
{
  // The call writes the end states, the time series and the protocol of part P anew, so the three
  // agree with each other and the deviation shows up against the row alone.
  std::vector<std::string> A = Teilaufruf(Grundreihe, O, P, b, erster, Anzahl);
  // An empty std::function counts as false; the call then differs just by the seeds and runs
  // passed in.
  if (Aenderung) Aenderung(A);
  const Ausgang R = rufe(A);
  ASSERT_EQ(R.Code, 0) << R.Fehler;
}

void ohneOption(std::vector<std::string>& A, const std::string& Option)
{
  // Option must occur in A and be followed by its value, because both are erased without a check.
  const auto o = std::find(A.begin(), A.end(), Option);
  A.erase(o, o + 2);
}

// Jeder Fehler an den Teilen: Exit-Code 1, die Meldung nennt genau die falschen
// Teile mit ihrem Grund, und die Ausgaben einer früheren Reihe bleiben, wie sie
// waren, ohne dass etwas daneben liegen bleibt.
TEST(KontorlaufZusammen, FalscheTeileNenntEsUndSchreibtNichts)
{
  // The correct parts are computed once here and copied for each case, so a case can damage its
  // copy without touching the next one.
  QTemporaryDir Vorlage;
  const std::string V = Vorlage.path().toStdString();
  schreibeDatei(V + "/plan.csv", Plan2);
  rechneTeile(Grundreihe, V);
  // The text ends with "Teil ", so that a case continues with the number. It fits cases with
  // exactly one wrong part; the case with two wrong parts spells out its own heading.
  const std::string Kopf = "kontorlauf: 1 Teil fehlt oder stimmt nicht; keine Ausgabe geschrieben:\n  Teil ";
  struct Fall {
    const char* Name;
    // Teile is passed with a slash at the end, ready for a file name; O is the folder above it,
    // which rechneNeu needs to resolve the plan and the part files.
    std::function<void(const std::string& Teile, const std::string& O)> Fehler;
    std::string Meldung;
  };
  // The expected ranges follow from the row: part 4 is the second part of condition 2, so it
  // starts at 26 + 2 = 28 and ends at 29; part 5 holds the remaining run 30.
  const Fall Faelle[] = {
      {"Endstände fehlen",
       [](const std::string& T, const std::string&) { QFile::remove(QString::fromStdString(T + "ergebnis-1.csv")); },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): ergebnis-1.csv fehlt\n"},
      {"Zeitreihe fehlt",
       [](const std::string& T, const std::string&) { QFile::remove(QString::fromStdString(T + "teil-4.csv")); },
       Kopf + "4 (Bedingung 2, Startwerte 28 bis 29): teil-4.csv fehlt\n"},
      {"Protokoll fehlt: die Aufgabe lief nicht zu Ende",
       [](const std::string& T, const std::string&) { QFile::remove(QString::fromStdString(T + "teil-5.json")); },
       Kopf + "5 (Bedingung 2, Startwerte 30 bis 30): teil-5.json fehlt\n"},
      {"Protokoll kaputt",
       [](const std::string& T, const std::string&) { schreibeDatei(T + "teil-2.json", "{\"programm\": "); },
       Kopf + "2 (Bedingung 1, Startwerte 30 bis 30): teil-2.json ist kein Protokoll von kontorlauf\n"},
      {"ein Ordner statt der Datei",
       [](const std::string& T, const std::string&) {
         // The name still exists afterwards but belongs to a folder, so the message must differ
         // from the one for a missing file.
         QFile::remove(QString::fromStdString(T + "ergebnis-5.csv"));
         QDir().mkpath(QString::fromStdString(T + "ergebnis-5.csv"));
       },
       Kopf + "5 (Bedingung 2, Startwerte 30 bis 30): ergebnis-5.csv ist keine Datei\n"},
      {"leer", [](const std::string& T, const std::string&) { schreibeDatei(T + "ergebnis-2.csv", ""); },
       Kopf + "2 (Bedingung 1, Startwerte 30 bis 30): ergebnis-2.csv: leer\n"},
      {"andere Kopfzeile",
       [](const std::string& T, const std::string&) {
         // What stands before seed in the header are the columns of the condition; without them
         // the header is that of a row without a plan.
         aendereZeilen(T + "teil-1.csv", [](std::vector<std::string>& Z) { Z[0] = Z[0].substr(Z[0].find("seed")); });
       },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): teil-1.csv: andere Kopfzeile\n"},
      {"der letzte Endstand fehlt",
       [](const std::string& T, const std::string&) {
         // The file still ends with a complete line, so nothing but the missing seed 29 gives the
         // gap away.
         aendereZeilen(T + "ergebnis-1.csv", [](std::vector<std::string>& Z) { Z.pop_back(); });
       },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): ergebnis-1.csv: endet vor Startwert 29; erwartet bis 29\n"},
      {"mitten in der letzten Zeile abgeschnitten",
       [](const std::string& T, const std::string&) {
         const std::string Text = liesDatei(T + "teil-3.csv");
         schreibeDatei(T + "teil-3.csv", Text.substr(0, Text.size() - 4));
       },
       Kopf + "3 (Bedingung 2, Startwerte 26 bis 27): teil-3.csv: Zeile 39 ist unvollständig (ohne Zeilenende)\n"},
      {"ein Feld zu wenig",
       [](const std::string& T, const std::string&) {
         // Z[1] is the row of the first run; cutting from its last comma removes exactly one
         // field.
         aendereZeilen(T + "ergebnis-1.csv", [](std::vector<std::string>& Z) { Z[1].erase(Z[1].rfind(',')); });
       },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): ergebnis-1.csv: Zeile 2 ist keine Zeile von kontorlauf\n"},
      {"eine Zahl, wie kontorlauf sie nicht schreibt",
       [](const std::string& T, const std::string&) {
         // A leading zero leaves the value of the number unchanged; the line is rejected because
         // of its form.
         aendereZeilen(T + "teil-1.csv", [](std::vector<std::string>& Z) { Z[4].insert(Z[4].rfind(',') + 1, "0"); });
       },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): teil-1.csv: Zeile 5 ist keine Zeile von kontorlauf\n"},
      {"überlappt den Teil davor", [](const std::string&, const std::string& O) { rechneNeu(O, 1, 1, 27, 2); },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): ergebnis-1.csv: Zeile 2: Startwert 27; erwartet 28\n"},
      {"Läufe vertauscht",
       [](const std::string& T, const std::string&) {
         // Both runs are present, so the order of the seeds is what fails here.
         aendereZeilen(T + "ergebnis-4.csv", [](std::vector<std::string>& Z) { std::swap(Z[1], Z[2]); });
       },
       Kopf + "4 (Bedingung 2, Startwerte 28 bis 29): ergebnis-4.csv: Zeile 2: Startwert 29; erwartet 28\n"},
      {"ein Lauf zu viel",
       [](const std::string& T, const std::string&) {
         // The expected seed simply counts on, hence 31 in the message although the part ends at
         // 30.
         aendereZeilen(T + "ergebnis-2.csv", [](std::vector<std::string>& Z) { Z.push_back(Z.back()); });
       },
       Kopf + "2 (Bedingung 1, Startwerte 30 bis 30): ergebnis-2.csv: Zeile 3: Startwert 30; erwartet 31\n"},
      {"andere Generationen",
       [](const std::string&, const std::string& O) {
         // A[1] is the value of --generationen. The part is consistent in itself and is recognised
         // by the length of its run.
         rechneNeu(O, 2, 1, 30, 1, [](std::vector<std::string>& A) { A[1] = "100"; });
       },
       Kopf + "2 (Bedingung 1, Startwerte 30 bis 30): ergebnis-2.csv: Zeile 2: 100 Generationen statt 120\n"},
      {"ohne --bis gerechnet",
       [](const std::string&, const std::string& O) {
         // With --bis the run with seed 28 ends at generation 84; without it, it goes on to the
         // full 120.
         rechneNeu(O, 1, 1, 28, 2, [](std::vector<std::string>& A) { ohneOption(A, "--bis"); });
       },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): ergebnis-1.csv: Zeile 2: 120 Generationen statt 84 (--bis "
              "einheitlich)\n"},
      {"eine ausgedünnte Zeile fehlt",
       [](const std::string& T, const std::string&) {
         aendereZeilen(T + "teil-1.csv", [](std::vector<std::string>& Z) { Z.erase(Z.begin() + 3); });
       },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): teil-1.csv: Zeile 4: Startwert 28, Generation 21; erwartet "
              "Startwert 28, Generation 14\n"},
      {"ohne --jede gerechnet",
       [](const std::string&, const std::string& O) {
         rechneNeu(O, 0, 1, 26, 2, [](std::vector<std::string>& A) { ohneOption(A, "--jede"); });
       },
       Kopf + "0 (Bedingung 1, Startwerte 26 bis 27): teil-0.csv: Zeile 3: Startwert 26, Generation 1; erwartet "
              "Startwert 26, Generation 7\n"},
      {"die Zeitreihe endet vor dem letzten Lauf",
       [](const std::string& T, const std::string&) {
         // The row removed is the final one of run 30, generation 120, which is written although
         // 120 is no multiple of 7.
         aendereZeilen(T + "teil-2.csv", [](std::vector<std::string>& Z) { Z.pop_back(); });
       },
       Kopf + "2 (Bedingung 1, Startwerte 30 bis 30): teil-2.csv: endet vor Startwert 30, Generation 120; erwartet "
              "bis 30\n"},
      {"der Teil einer anderen Bedingung",
       [](const std::string& T, const std::string&) {
         // Part 3 covers the seeds 26 and 27 like part 0, so seeds and line counts fit and the
         // fields of the condition give it away.
         for (const char* Art : {"ergebnis-%.csv", "teil-%.csv", "teil-%.json"}) {
           const QString Von = QString::fromStdString(T + Art).replace('%', '3');
           const QString Nach = QString::fromStdString(T + Art).replace('%', '0');
           // QFile::copy does not overwrite an existing file, so the target has to go first.
           QFile::remove(Nach);
           QFile::copy(Von, Nach);
         }
       },
       Kopf + "0 (Bedingung 1, Startwerte 26 bis 27): ergebnis-0.csv: Zeile 2 gehört zu einer anderen Bedingung\n"},
      // Jede geänderte Zeile, die kontorlauf so geschrieben haben könnte, fällt an der Prüfsumme auf.
      {"ein anderer Gesamtgewinn",
       [](const std::string& T, const std::string&) {
         // Exchanging one digit keeps the size and the form of the line, so of the two things the
         // message mentions it is the SHA-256 that differs. The choice between 1 and 2 makes sure
         // the digit really changes.
         aendereZeilen(T + "teil-1.csv",
                       [](std::vector<std::string>& Z) { Z[4].back() = Z[4].back() == '1' ? '2' : '1'; });
       },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): teil-1.csv ist nicht die Datei, die teil-1.json nennt (andere "
              "Größe oder SHA-256)\n"},
      {"mehr Partner, als das Gitter hat",
       [](const std::string& T, const std::string&) {
         aendereZeilen(T + "ergebnis-4.csv", [](std::vector<std::string>& Z) {
           // seed,generationen,naiv,...: naiv steht hinter dem zweiten Komma nach den Feldern der Bedingung
           size_t i = Z[1].size();
           // Counted from the right, the eighth comma stands directly before naiv. This way it
           // does not matter how many commas the fields of the condition in front contain. i - 1
           // steps over the comma found last.
           for (int k = 0; k < 8; ++k) i = Z[1].rfind(',', i - 1);
           const size_t Ende = Z[1].find(',', i + 1);
           // One more in a single column raises the sum over the row from 2500 to 2501, while the
           // line keeps its form.
           Z[1].replace(i + 1, Ende - i - 1, std::to_string(std::stoi(Z[1].substr(i + 1, Ende - i - 1)) + 1));
         });
       },
       Kopf + "4 (Bedingung 2, Startwerte 28 bis 29): ergebnis-4.csv: Zeile 2: 2501 Partner statt 2500\n"},
      {"um 3 Bytes gekürzt",
       [](const std::string& T, const std::string&) {
         const std::string Text = liesDatei(T + "ergebnis-1.csv");
         schreibeDatei(T + "ergebnis-1.csv", Text.substr(0, Text.size() - 3));
       },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): ergebnis-1.csv: Zeile 3 ist unvollständig (ohne Zeilenende)\n"},
      {"ein leeres Protokoll", [](const std::string& T, const std::string&) { schreibeDatei(T + "teil-0.json", ""); },
       Kopf + "0 (Bedingung 1, Startwerte 26 bis 27): teil-0.json ist kein Protokoll von kontorlauf\n"},
      {"das Protokoll eines anderen Teils",
       [](const std::string& T, const std::string&) {
         // The copied protocol is valid in itself, so it has to be recognised by the file names it
         // lists.
         QFile::remove(QString::fromStdString(T + "teil-1.json"));
         QFile::copy(QString::fromStdString(T + "teil-0.json"), QString::fromStdString(T + "teil-1.json"));
       },
       Kopf + "1 (Bedingung 1, Startwerte 28 bis 29): teil-1.json ist das Protokoll eines anderen Teils: es nennt "
              "„ergebnis-0.csv“\n"},
      {"ein Protokoll mit anderen Startwerten",
       [](const std::string& T, const std::string&) {
         aendereZeilen(T + "teil-2.json", [](std::vector<std::string>& Z) {
           // The first 30 in the line with the seeds becomes 31. Part 2 consists of run 30 alone,
           // so the range no longer fits.
           for (std::string& z : Z)
             if (z.find("\"startwerte\"") != std::string::npos) z.replace(z.find("30"), 2, "31");
         });
       },
       Kopf + "2 (Bedingung 1, Startwerte 30 bis 30): teil-2.json nennt nicht die Startwerte 30 bis 30\n"},
      {"zwei falsche Teile, der dazwischen stimmt",
       [](const std::string& T, const std::string&) {
         // Part 2 lies between the two and must not be named; the messages come in the order of
         // the part numbers.
         QFile::remove(QString::fromStdString(T + "ergebnis-1.csv"));
         QFile::remove(QString::fromStdString(T + "teil-3.json"));
       },
       "kontorlauf: 2 Teile fehlen oder stimmen nicht; keine Ausgabe geschrieben:\n"
       "  Teil 1 (Bedingung 1, Startwerte 28 bis 29): ergebnis-1.csv fehlt\n"
       "  Teil 3 (Bedingung 2, Startwerte 26 bis 27): teil-3.json fehlt\n"},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(F.Name);
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(O + "/teile")) &&
                QDir().mkpath(QString::fromStdString(O + "/ziel")));
    QFile::copy(QString::fromStdString(V + "/plan.csv"), QString::fromStdString(O + "/plan.csv"));
    for (const QString& n : QDir(QString::fromStdString(V + "/teile")).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(QString::fromStdString(V + "/teile/") + n, QString::fromStdString(O + "/teile/") + n));
    // The change comes after the copying, so it works on files that were correct up to here.
    F.Fehler(O + "/teile/", O);
    const std::vector<std::string> Alt = {"alle.csv", "ergebnis.csv", "zusammenfassung.txt", "protokoll.json"};
    // Each old output gets a text of its own, so that a replaced, emptied or exchanged file would
    // be noticed below.
    for (const std::string& n : Alt) schreibeDatei(O + "/ziel/" + n, "alt " + n + "\n");
    const Ausgang A = rufe(Zusammenfuehren(Grundreihe, O, O + "/ziel"));
    EXPECT_EQ(A.Code, 1);
    // The whole text is compared, not a piece of it, so a further part named by mistake fails as
    // well.
    EXPECT_EQ(A.Fehler, F.Meldung);
    EXPECT_EQ(A.Aus, "");
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also
    // count.
    const QStringList Da = QDir(QString::fromStdString(O + "/ziel")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(Da.size(), 4) << Da.join(" ").toStdString();
    for (const std::string& n : Alt) EXPECT_EQ(liesDatei(O + "/ziel/" + n), "alt " + n + "\n");
  }
  // Unverändert gehen dieselben Teile durch: die Fehler oben kamen von den Änderungen.
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  // Plan and parts come from the template folder, the outputs go to a fresh one.
  const Ausgang A = rufe(Zusammenfuehren(Grundreihe, V, O));
  EXPECT_EQ(A.Code, 0) << A.Fehler;
}

// In einer Welt anderer Form zählt jede Zeile ihre Partner, und ein Teil, der
// in einer anderen Welt rechnete, gehört nicht zur Reihe.
TEST(KontorlaufZusammen, TeileEinerWeltAndererForm)
{
  // 7 times 5 makes 35 partners per generation. The order of the arguments matters below:
  // positions 2 to 5 hold --groesse and --nachbarschaft with their values.
  const Reihe Form{{"--generationen", "6", "--groesse", "7x5", "--nachbarschaft", "neumann"}, 10, 4, 2, 0, "alle.csv"};
  const Reihe Vorgabe{{"--generationen", "6", "--irrtum", "0"}, 10, 4, 2, 0, "alle.csv"};
  const std::string Kopf = "kontorlauf: 1 Teil fehlt oder stimmt nicht; keine Ausgabe geschrieben:\n  Teil ";
  // Ändert die Bedingung im Protokoll eines Teils
  const auto Protokoll = [](const std::string& Pfad, const std::string& Alt, const std::string& Neu) {
    // The first match in each line is replaced. If Alt does not occur, the content stays the same
    // and the case would fail because the merge succeeds.
    aendereZeilen(Pfad, [&](std::vector<std::string>& Z) {
      for (std::string& z : Z)
        if (const size_t p = z.find(Alt); p != std::string::npos) z.replace(p, Alt.size(), Neu);
    });
  };
  const struct {
    const char* Name;
    // A reference, so Form and Vorgabe must outlive the table; both are declared before it in the
    // same test.
    const Reihe& R;
    std::function<void(const std::string& O)> Fehler;
    std::string Meldung;
  } Faelle[] = {
      {"ein Partner mehr", Form,
       [](const std::string& O) {
         aendereZeilen(O + "/teile/ergebnis-1.csv", [](std::vector<std::string>& Z) {
           size_t i = Z[1].size();
           // As in the test above, the eighth comma from the right leads to naiv; the sum rises
           // from 35 to 36.
           for (int k = 0; k < 8; ++k) i = Z[1].rfind(',', i - 1);
           const size_t Ende = Z[1].find(',', i + 1);
           Z[1].replace(i + 1, Ende - i - 1, std::to_string(std::stoi(Z[1].substr(i + 1, Ende - i - 1)) + 1));
         });
       },
       Kopf + "1 (Startwerte 12 bis 13): ergebnis-1.csv: Zeile 2: 36 Partner statt 35\n"},
      {"in der Welt des Spiels gerechnet", Form,
       [&](const std::string& O) {
         std::vector<std::string> A = Teilaufruf(Form, O, 0, 1, 10, 2);
         // Erases the four arguments of size and neighbourhood. The part is then computed in the
         // default world, and its header lacks their two columns.
         A.erase(A.begin() + 2, A.begin() + 6);
         ASSERT_EQ(rufe(A).Code, 0);
       },
       Kopf + "0 (Startwerte 10 bis 11): ergebnis-0.csv: andere Kopfzeile\n"},
      {"mit acht Nachbarn gerechnet", Form,
       [&](const std::string& O) {
         std::vector<std::string> A = Teilaufruf(Form, O, 1, 1, 12, 2);
         // Position 5 is the value of --nachbarschaft. The columns stay the same, so the header
         // passes and the first row is the one rejected.
         A[5] = "moore";
         ASSERT_EQ(rufe(A).Code, 0);
       },
       Kopf + "1 (Startwerte 12 bis 13): ergebnis-1.csv: Zeile 2 gehört zu einer anderen Bedingung\n"},
      {"das Protokoll ohne die Größe", Form,
       [&](const std::string& O) { Protokoll(O + "/teile/teil-1.json", "\"groesse\": \"7x5\", ", ""); },
       Kopf + "1 (Startwerte 12 bis 13): teil-1.json: mit einem anderen Wert für groesse gerechnet\n"},
      {"das Protokoll mit einer Größe, die die Reihe nicht nennt", Vorgabe,
       [&](const std::string& O) {
         // The row itself names no size and its CSV files are left alone, so the deviation can be
         // seen in the protocol alone.
         Protokoll(O + "/teile/teil-0.json", "{\"nummer\": 1, ", "{\"nummer\": 1, \"groesse\": \"7x5\", ");
       },
       Kopf + "0 (Startwerte 10 bis 11): teil-0.json: mit einem Wert für groesse gerechnet\n"},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Name);
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    // The parts are computed anew for each case, because the cases use different rows and change
    // the files.
    rechneTeile(F.R, O);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(O + "/ziel")));
    ASSERT_EQ(rufe(Zusammenfuehren(F.R, O, O + "/ziel")).Code, 0) << "die Teile stimmen, bevor sie sich ändern";
    // The successful merge left its outputs here; they have to go, or the check for an empty
    // folder at the end would fail.
    QDir(QString::fromStdString(O + "/ziel")).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(O + "/ziel")));
    F.Fehler(O);
    const Ausgang A = rufe(Zusammenfuehren(F.R, O, O + "/ziel"));
    EXPECT_EQ(A.Code, 1);
    EXPECT_EQ(A.Fehler, F.Meldung);
    EXPECT_TRUE(QDir(QString::fromStdString(O + "/ziel")).isEmpty());
  }
}

// Ändert sich ein Startbild, nachdem Teile mit ihm gerechnet wurden, wird
// nicht zusammengeführt: Exit-Code 2, die Meldung nennt das Startbild und die
// Teile, die es anders lasen, und nichts entsteht; ohne und mit Plan.
TEST(KontorlaufZusammen, GeaendertesStartbildMischtNicht)
{
  struct Fall {
    Reihe R;
    size_t Neu;  // dieser Teil und die nach ihm wurden mit dem neuen Bild gerechnet
    std::string Meldung;
  };
  // The first row has 3 parts without a plan: 0 and 1 use the old picture, 2 the new one. The
  // second has 2 parts per condition; the parts 0 and 1 belong to haelften and do not read the
  // file, so of the parts 2 and 3 just part 2 used the old picture.
  const Fall Faelle[] = {
      {{{"--generationen", "6", "--startbild", "@/bild.txt"}, 0, 6, 2, 0, "alle.csv"},
       2,
       " hat nicht mehr den Inhalt, mit dem die Teile 0 und 1 gerechnet wurden; die Reihe mischte sonst zwei "
       "Aufbauten\n"},
      {{{"--generationen", "6", "--versuchsplan", "@/plan.csv"}, 0, 4, 2, 2, ""},
       3,
       " (Bedingung 2) hat nicht mehr den Inhalt, mit dem Teil 2 gerechnet wurde; die Reihe mischte sonst zwei "
       "Aufbauten\n"},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(::testing::PrintToString(F.R.Aufbau));
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    tStartbild Bild = *Szenario("haelften");
    schreibeDatei(O + "/bild.txt", schreibeStartbild(Bild));
    // The plan names the picture without a folder; it lies next to the plan.
    schreibeDatei(O + "/plan.csv", "irrtum,startbild\n0,haelften\n0,bild.txt\n");
    rechneTeile(F.R, O);
    // Ein n und ein b getauscht: dieselben Anteile, ein anderes Bild
    std::swap(Bild[0][0], Bild[Groesse - 1][Groesse - 1]);
    // If both corners held the same strategy, the swap would change nothing and the test would
    // prove nothing.
    ASSERT_NE(Bild[0][0], Bild[Groesse - 1][Groesse - 1]);
    schreibeDatei(O + "/bild.txt", schreibeStartbild(Bild));
    // Die späteren Teile rechnete --fortsetzen schon mit dem neuen Bild.
    const std::string Teile = O + "/teile/";
    // rechneTeile has already written a protocol for each part, so the first missing one marks the
    // end of the row.
    for (size_t P = F.Neu; QFile::exists(QString::fromStdString(Teile + "teil-" + std::to_string(P) + ".json")); ++P) {
      // J is the number of parts per condition and c the position within one. In the second row J
      // = (4 + 2 - 1) / 2 = 2, so part 3 has c = 1, condition 3 / 2 + 1 = 2 and first seed 0 + 1 *
      // 2 = 2.
      const uint64_t J = (F.R.Laeufe + F.R.JeTeil - 1) / F.R.JeTeil, c = P % J;
      const Ausgang A = rufe(Teilaufruf(F.R, O, P, P / J + 1, F.R.Seed + c * F.R.JeTeil,
                                        std::min(F.R.JeTeil, F.R.Laeufe - c * F.R.JeTeil)));
      ASSERT_EQ(A.Code, 0) << A.Fehler;
    }
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(O + "/ziel")));
    const Ausgang A = rufe(Zusammenfuehren(F.R, O, O + "/ziel"));
    EXPECT_EQ(A.Code, 2);
    // The message repeats the name as it was given: the full path from the command line, or the
    // bare name from the plan.
    const std::string Name = F.R.Bedingungen ? "bild.txt" : O + "/bild.txt";
    EXPECT_EQ(A.Fehler, "kontorlauf: --zusammenfuehren: startbild „" + Name + "“" + F.Meldung);
    EXPECT_EQ(QDir(QString::fromStdString(O + "/ziel")).entryList(QDir::Files | QDir::Hidden), QStringList{});
  }
}

// Ein Abbruch mitten im Lesen: Exit-Code wie bei einer Rechnung, keine Ausgabe.
TEST(KontorlaufZusammen, AbbruchSchreibtNichts)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  // Mehr Zeilen, als zwischen zwei Blicken auf das Signal gelesen werden
  const Reihe R{{"--generationen", "5000"}, 1, 2, 1, 0, "alle.csv"};
  // The parts must be finished before the signal is set, otherwise their own calculation would see
  // it.
  rechneTeile(R, O);
  // The variable is set directly and no signal is raised, so the merge finds the request at its
  // first look.
  Abbruchsignal = SIGTERM;
  const Ausgang A = rufe(Zusammenfuehren(R, O, O));
  // The variable outlives the test; left set, it would also abort the calls of later tests in this
  // process.
  Abbruchsignal = 0;
  EXPECT_EQ(A.Code, 128 + SIGTERM);
  EXPECT_THAT(A.Fehler, HasSubstr("abgebrochen (SIGTERM)"));
  // The outputs were to go directly into O. Folders are not listed, so teile with its files does
  // not count.
  EXPECT_EQ(QDir(QString::fromStdString(O)).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// Was zum Zusammenführen nicht passt, ist eine falsche Eingabe: Exit-Code 2.
TEST(KontorlaufZusammen, FalscheEingaben)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  const std::string Datei = O + "/datei";
  // An existing path that is not a folder, for the case that must be told apart from a missing
  // one.
  schreibeDatei(Datei, "");
  // The folder O holds no parts. Missing parts would mean exit code 1, so the 2 expected here
  // shows that the arguments are rejected first.
  const std::pair<std::vector<std::string>, std::string> Faelle[] = {
      {{"--seed", "1", "--je-teil", "2"}, "--je-teil: nur mit --zusammenfuehren"},
      {{"--zusammenfuehren", O}, "--zusammenfuehren: ohne --seed; die Teile haben feste Startwerte"},
      {{"--seed", "1", "--zusammenfuehren", O + "/fehlt"}, "--zusammenfuehren: „" + O + "/fehlt“ ist kein Ordner"},
      {{"--seed", "1", "--zusammenfuehren", Datei}, "ist kein Ordner"},
      {{"--seed", "1", "--zusammenfuehren", O, "--gitter", O + "/g.png"},
       "--gitter: beim Zusammenführen gibt es keine Bilder der Läufe"},
      {{"--seed", "1", "--zusammenfuehren", O, "--diagramm", O + "/d.png"}, "--diagramm: beim Zusammenführen"},
      {{"--seed", "1", "--zusammenfuehren", O, "--je-teil", "0"}, "--je-teil: 0 Läufe; erlaubt ist 1 bis 4294967296"},
      {{"--seed", "1", "--csv", "-", "--zusammenfassung", "-"},
       "--zusammenfassung: die Standardausgabe hat schon --csv"},
  };
  for (const auto& [Argumente, Meldung] : Faelle) {
    SCOPED_TRACE(::testing::PrintToString(Argumente));
    const Ausgang A = rufe(Argumente);
    EXPECT_EQ(A.Code, 2);
    // A piece of the message is enough here, so the entries can leave out what stands before and
    // after it.
    EXPECT_THAT(A.Fehler, HasSubstr(Meldung));
  }
}

// --zusammenfassung auch bei einer Rechnung: in die Datei, auch wenn die
// Zeitreihe auf der Standardausgabe steht; dasselbe wie ohne auf ihr.
TEST(KontorlaufZusammen, ZusammenfassungInEineDatei)
{
  QTemporaryDir Ordner;
  const std::string S = Ordner.path().toStdString() + "/s.txt";
  const std::vector<std::string> Reihe = {"--seed", "3", "--laeufe", "2", "--generationen", "5"};
  // Without either option the summary goes to the standard output; this is the text the file has
  // to match.
  const Ausgang Ohne = rufe(Reihe);
  const Ausgang A = rufe(mit(Reihe, {"--csv", "-", "--zusammenfassung", S}));
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  EXPECT_EQ(liesDatei(S), Ohne.Aus);
  // A further call without --zusammenfassung shows that the option leaves the time series on the
  // standard output unchanged and adds nothing to it.
  EXPECT_EQ(A.Aus, rufe(mit(Reihe, {"--csv", "-"})).Aus);
}

}  // namespace
