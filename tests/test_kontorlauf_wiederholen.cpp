// kontorlauf --wiederholen: die Reihe eines Protokolls noch einmal, in einem
// neuen Ordner; je Ausgabe die Antwort, ob sie Byte für Byte dieselbe ist.
#include "KontorlaufAufruf.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// These tests run the program through rufe with --protokoll, replay the resulting protocol with
// --wiederholen, and judge the replay by exit code, printed text and files on disk. The expected
// codes are 0 when all outputs match, 1 when one differs and 2 when the call is rejected. The
// helpers write and read the files in between; each test works in a temporary folder of its own,
// so paths are built at run time.
void schreibeDatei(const std::string& Pfad, const std::string& Text)
{
  QFile f(QString::fromStdString(Pfad));
  // ASSERT_TRUE needs a function returning void and leaves only this helper: the failure is
  // recorded, but the calling test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(Text.data(), static_cast<qint64>(Text.size()));
}

// Text that does not parse as a JSON object yields an empty object, so later lookups give empty
// values instead of crashing.
QJsonObject alsJson(const std::string& Pfad)
{
  return QJsonDocument::fromJson(QByteArray::fromStdString(liesDatei(Pfad))).object();
}

// The quotes keep the commas of a payout inside one cell, so each row has two cells. The
// protocol's copy is compared with this exact text, line ends included.
const char* const Plan2 =
    "auszahlung,irrtum\n"
    "\"2-10,0-0,0-19,0-1\",0\n"
    "\"0-1000,0-0,0-19,0-1\",10\n";

// Ein Wert "@/x" liegt im Ordner O
std::vector<std::string> imOrdner(std::vector<std::string> A, const std::string& O)
{
  // rfind at position 0 tests for the prefix only. substr(1) drops the "@" and keeps the slash:
  // with O = "/tmp/a", "@/z.csv" becomes "/tmp/a/z.csv".
  for (std::string& a : A)
    if (a.rfind("@/", 0) == 0) a = O + a.substr(1);
  return A;
}

// Mit Plan und Bildern, mit einem Startwert aus der Uhr und fortgesetzt: jede
// meldet für ihr eigenes Protokoll jede Ausgabe gleich.
TEST(KontorlaufWiederholen, EigenesProtokollGleich)
{
  const struct {
    const char* Name;
    std::vector<std::string> Argumente;
    // Counts --ergebnis too, which the loop adds to each case: the second case names no output
    // itself and expects 1, the third adds --csv and expects 2.
    size_t Ausgaben;  // mit Prüfsumme im Protokoll
  } Faelle[] = {
      {"Plan, Bilder, verdichtet",
       {"--seed", "4", "--laeufe", "2", "--generationen", "15", "--versuchsplan", "@/plan.csv", "--csv", "@/z.csv.gz",
        "--gitter", "@/g.png", "--zusammenfassung", "@/s.txt"},
       7},
      {"Startwert aus der Uhr", {"--laeufe", "3", "--generationen", "10", "--zufall", "pcg"}, 1},
      {"fortgesetzt", {"--seed", "8", "--laeufe", "12", "--generationen", "10", "--csv", "@/z.csv", "--fortsetzen"}, 2},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Name);
    QTemporaryDir D;
    const std::string O = D.path().toStdString();
    schreibeDatei(O + "/plan.csv", Plan2);
    std::vector<std::string> A = imOrdner(F.Argumente, O);
    A.insert(A.end(), {"--ergebnis", O + "/e.csv", "--protokoll", O + "/p.json"});
    const Ausgang Erst = rufe(A);
    ASSERT_EQ(Erst.Code, 0) << Erst.Fehler;
    const QJsonObject P = alsJson(O + "/p.json");
    EXPECT_EQ(P["arbeitsordner"].toString().toStdString(), std::filesystem::current_path().string());
    for (const QJsonValue& v : P["dateien"].toArray())
      EXPECT_TRUE(v.toObject()["absolut"].toString().startsWith(D.path()))
          << v.toObject()["pfad"].toString().toStdString();
    if (std::string(F.Name).starts_with("Plan")) {
      const QJsonObject E = P["eingaben"].toArray()[0].toObject();
      EXPECT_EQ(E["option"].toString(), "--versuchsplan");
      EXPECT_EQ(E["inhalt"].toString().toStdString(), Plan2);
      // SHA-256 has 32 bytes, hence 64 hex digits.
      EXPECT_EQ(E["sha256"].toString().size(), 64);
    }
    if (std::string(F.Name) == "fortgesetzt") {
      // Der Aufruf, mit dem die Reihe begann, nicht der, der ihre Teile zusammenfügte
      QJsonArray Zeile = {"kontorlauf"};
      for (const std::string& a : A) Zeile.append(QString::fromStdString(a));
      EXPECT_EQ(P["befehlszeile"].toArray(), Zeile);
    }

    // Without --ordner the new folder takes its name from the protocol and lies beside it: p.json
    // leads to p-wiederholt.
    const Ausgang W = rufe({"--wiederholen", O + "/p.json"});
    ASSERT_EQ(W.Code, 0) << W.Aus << W.Fehler;
    EXPECT_THAT(W.Aus, HasSubstr("gleich  --ergebnis " + O + "/e.csv\n"));
    EXPECT_THAT(W.Aus, HasSubstr(std::to_string(F.Ausgaben) + " von " + std::to_string(F.Ausgaben) +
                                 " Ausgaben gleich, neu in " + O + "/p-wiederholt\n"));
    // Compares the files directly, so the result does not rest on the program's own report alone.
    EXPECT_EQ(liesDatei(O + "/p-wiederholt/e.csv"), liesDatei(O + "/e.csv"));
  }
}

// Ein Byte einer Ausgabe geändert, nachher oder in der Wiederholung selbst
TEST(KontorlaufWiederholen, GeaendertesByteIstAnders)
{
  QTemporaryDir D;
  const std::string O = D.path().toStdString();
  ASSERT_EQ(rufe({"--seed", "1", "--laeufe", "2", "--generationen", "12", "--csv", O + "/z.csv", "--ergebnis",
                  O + "/e.csv", "--protokoll", O + "/p.json"})
                .Code,
            0);
  std::string Ergebnis = liesDatei(O + "/e.csv");
  // Flipping the lowest bit always changes the byte and keeps the length, for example "4" (0x34)
  // to "5" (0x35).
  Ergebnis[Ergebnis.size() - 2] ^= 1;
  schreibeDatei(O + "/e.csv", Ergebnis);
  const Ausgang W = rufe({"--wiederholen", O + "/p.json", "--ordner", O + "/neu"});
  EXPECT_EQ(W.Code, 1);
  EXPECT_THAT(W.Aus, HasSubstr("gleich  --csv " + O + "/z.csv\n"));
  EXPECT_THAT(W.Aus, HasSubstr("anders  --ergebnis " + O + "/e.csv (wie im Protokoll, aber die Datei von damals"));
  EXPECT_THAT(W.Aus, HasSubstr("1 von 2 Ausgaben gleich"));

  // Das Protokoll mit einer anderen Prüfsumme: die Wiederholung selbst weicht ab.
  std::string P = liesDatei(O + "/p.json");
  // The search text is 11 characters long, so Stelle is the first digit of the first checksum,
  // which the check below expects to belong to --csv.
  const size_t Stelle = P.find("\"sha256\": \"") + 11;
  // Swapping in "0" or "1" keeps a valid hex digit that surely differs from the old one.
  P[Stelle] = P[Stelle] == '0' ? '1' : '0';
  schreibeDatei(O + "/q.json", P);
  const Ausgang Q = rufe({"--wiederholen", O + "/q.json"});
  EXPECT_EQ(Q.Code, 1);
  EXPECT_THAT(Q.Aus, HasSubstr("anders  --csv " + O + "/z.csv (SHA-256 "));
}

TEST(KontorlaufWiederholen, FalscheEingaben)
{
  QTemporaryDir D;
  const std::string O = D.path().toStdString();
  ASSERT_EQ(rufe({"--seed", "1", "--generationen", "3", "--ergebnis", O + "/e.csv", "--protokoll", O + "/p.json"}).Code,
            0);
  // Only this one field is removed, which ties the rejection to it.
  QJsonObject Alt = alsJson(O + "/p.json");
  Alt.remove("arbeitsordner");
  schreibeDatei(O + "/alt.json", QJsonDocument(Alt).toJson().toStdString());
  ASSERT_TRUE(QDir().mkpath(D.path() + "/da"));
  const struct {
    std::vector<std::string> Argumente;
    const char* Meldung;
  } Faelle[] = {
      {{"--wiederholen", O + "/e.csv"}, "ist kein Protokoll von kontorlauf"},
      {{"--wiederholen", O + "/fehlt.json"}, "lässt sich nicht lesen"},
      {{"--wiederholen", O + "/alt.json"}, "nennt keinen arbeitsordner"},
      {{"--wiederholen", O + "/p.json", "--ordner", O + "/da"}, "gibt es schon"},
      {{"--wiederholen", O + "/p.json", "--laeufe", "2"}, "--wiederholen: nur mit --ordner; --laeufe"},
      {{"--ordner", O + "/x"}, "--ordner: nur mit --wiederholen"},
  };
  // Taken after all setup, so it already holds alt.json and da. Comparing names after each call
  // shows whether a rejected call left a file or folder behind, such as x in the last case.
  const QStringList Vorher = QDir(D.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const auto& F : Faelle) {
    const Ausgang A = rufe(F.Argumente);
    EXPECT_EQ(A.Code, 2) << F.Meldung;
    EXPECT_THAT(A.Fehler, HasSubstr(F.Meldung));
    EXPECT_EQ(QDir(D.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), Vorher) << F.Meldung;
  }
}

}  // namespace
