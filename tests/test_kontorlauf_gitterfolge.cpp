// Die Gitter über die Zeit: ein Feld aller Läufe, dessen Bilder die Gitter
// derselben Generationen sind, wie --gitter sie einzeln schreibt.
#include "KontorlaufAufruf.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Die Werte einer .npy-Datei hinter ihrem Kopf (Format 1.0: Länge des Kopfs in Byte 8 und 9)
std::string Npywerte(const std::string& Datei)
{
  if (Datei.size() < 10 || Datei.compare(0, 6, "\x93NUMPY") != 0) return "<kein npy>";
  const size_t Kopf = static_cast<unsigned char>(Datei[8]) + 256u * static_cast<unsigned char>(Datei[9]);
  return Datei.substr(10 + Kopf);
}

std::vector<std::string> mit(std::vector<std::string> A, const std::vector<std::string>& B)
{
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

// Bild i jedes Laufs ist das Gitter nach der Generation seiner i-ten Zeile in
// --csv, Byte für Byte das, was --gitter für einen Lauf mit so vielen
// Generationen schreibt; endet ein Lauf mit --bis, sind die Plätze nach seinem
// letzten Bild 0. Die Zeitreihe bleibt dieselbe wie ohne, für jede Zahl von Threads.
TEST(KontorlaufGitterfolge, BilderSindDieGitterDerZeilenDerZeitreihe)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  const struct {
    const char* Name;
    std::vector<std::string> Aufbau;  // dazu --seed 3 und --laeufe 3
    uint64_t Generationen, Jede;
    std::vector<std::vector<uint64_t>> Zeilen;  // je Lauf die Generationen seiner Zeilen
    size_t Werte;                               // je Gitter
  } Faelle[] = {
      {"jede", {}, 25, 10, {{0, 10, 20, 25}, {0, 10, 20, 25}, {0, 10, 20, 25}}, 2500},
      {"klein",
       {"--groesse", "7x5", "--nachbarschaft", "neumann", "--irrtum", "20"},
       6,
       1,
       {{0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}},
       35},
      // Startwert 3 erreicht die Schwelle in Generation 181, 4 und 5 nie
      {"bis",
       {"--bis", "0.6:gewitzt"},
       200,
       50,
       {{0, 50, 100, 150, 181}, {0, 50, 100, 150, 200}, {0, 50, 100, 150, 200}},
       2500},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Name);
    const std::string N = std::to_string(F.Generationen), K = std::to_string(F.Jede);
    const std::vector<std::string> Reihe =
        mit({"--seed", "3", "--laeufe", "3", "--generationen", N, "--jede", K}, F.Aufbau);
    ASSERT_EQ(rufe(mit(Reihe, {"--threads", "1", "--csv", O + "/ohne.csv"})).Code, 0);
    for (const char* Threads : {"1", "3"}) {
      SCOPED_TRACE(Threads);
      const std::string Folge = O + "/folge-" + Threads + ".npy";
      const Ausgang A = rufe(mit(Reihe, {"--threads", Threads, "--csv", O + "/mit.csv", "--gitterfolge", Folge}));
      ASSERT_EQ(A.Code, 0) << A.Fehler;
      EXPECT_EQ(liesDatei(O + "/mit.csv"), liesDatei(O + "/ohne.csv"));
      const std::string Werte = Npywerte(liesDatei(Folge));
      const size_t Bilder = F.Zeilen.back().size();
      ASSERT_EQ(Werte.size(), 3 * Bilder * F.Werte);
      for (size_t r = 0; r < 3; ++r)
        for (size_t i = 0; i < Bilder; ++i) {
          SCOPED_TRACE("Lauf " + std::to_string(r) + ", Bild " + std::to_string(i));
          const std::string Bild = Werte.substr((r * Bilder + i) * F.Werte, F.Werte);
          if (i >= F.Zeilen[r].size()) {
            EXPECT_EQ(Bild, std::string(F.Werte, '\0'));
            continue;
          }
          const std::string Gitter = O + "/g.npy";
          ASSERT_EQ(rufe(mit({"--seed", std::to_string(3 + r), "--generationen", std::to_string(F.Zeilen[r][i]),
                              "--gitter", Gitter},
                             F.Aufbau))
                        .Code,
                    0);
          EXPECT_EQ(Bild, Npywerte(liesDatei(Gitter)));
        }
    }
    EXPECT_EQ(liesDatei(O + "/folge-1.npy"), liesDatei(O + "/folge-3.npy"));
  }
}

// numpy (Debians) liest das Feld ohne es zu laden, in der Form Läufe × Bilder ×
// Zeilen × Spalten, die Bedingungen eines Plans nacheinander.
TEST(KontorlaufGitterfolge, NumpyLiestDasFeldAlsSpeicherabbild)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  {
    QFile Plan(QString::fromStdString(O + "/plan.csv"));
    ASSERT_TRUE(Plan.open(QIODevice::WriteOnly));
    Plan.write("irrtum\n0\n50\n");
  }
  ASSERT_EQ(rufe({"--seed", "8", "--laeufe", "2", "--generationen", "9", "--jede", "4", "--groesse", "6x4",
                  "--versuchsplan", O + "/plan.csv", "--gitterfolge", O + "/f.npy", "--gitter", O + "/g.npy"})
                .Code,
            0);
  QProcess P;
  P.start("/usr/bin/python3", {"-c",
                               "import sys, numpy\n"
                               "a = numpy.load(sys.argv[1], mmap_mode='r')\n"
                               "print(type(a).__name__, a.dtype, a.shape)\n"
                               "for r, n in enumerate(sys.argv[2:]):\n"
                               "    print(bool((a[r, -1] == numpy.load(n)).all()))\n",
                               QString::fromStdString(O + "/f.npy"), QString::fromStdString(O + "/g-b1-8.npy"),
                               QString::fromStdString(O + "/g-b1-9.npy"), QString::fromStdString(O + "/g-b2-8.npy"),
                               QString::fromStdString(O + "/g-b2-9.npy")});
  ASSERT_TRUE(P.waitForFinished(60000));
  EXPECT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
  EXPECT_EQ(P.readAllStandardOutput().toStdString(), "memmap uint8 (4, 4, 4, 6)\nTrue\nTrue\nTrue\nTrue\n");
}

// Falsche Angaben enden mit 2, bevor etwas geschrieben wird.
TEST(KontorlaufGitterfolge, FalscheAngabenSchreibenNichts)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  {
    QFile Plan(QString::fromStdString(O + "/plan.csv"));
    ASSERT_TRUE(Plan.open(QIODevice::WriteOnly));
    Plan.write("groesse\n7x5\n9x9\n");
  }
  for (const auto& [Argumente, Meldung] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--gitterfolge", "-"}, "--gitterfolge: die Standardausgabe geht nicht"},
           {{"--gitterfolge", O + "/f.png"}, "f.png“ endet nicht auf .npy"},
           {{"--gitterfolge", O + "/fehlt/f.npy"}, "--gitterfolge: "},
           {{"--versuchsplan", O + "/plan.csv"}, "--gitterfolge: Bedingung 2 hat 9x9 Partner, Bedingung 1 7x5"},
           {{"--generationen", "18446744073709551615", "--laeufe", "100"}, "passen in keine Datei"},
           {{"--zusammenfuehren", O}, "--gitterfolge: beim Zusammenführen gibt es keine Bilder der Läufe"}}) {
    SCOPED_TRACE(Meldung);
    std::vector<std::string> A = {"--seed", "1", "--csv", O + "/c.csv"};
    A = mit(A, Argumente);
    if (Argumente.front() != "--gitterfolge") A = mit(A, {"--gitterfolge", O + "/f.npy"});
    const Ausgang Aus = rufe(A);
    EXPECT_EQ(Aus.Code, 2);
    EXPECT_THAT(Aus.Fehler, HasSubstr(Meldung));
    std::vector<std::string> Liegt;
    for (const auto& Eintrag : std::filesystem::directory_iterator(O))
      if (Eintrag.path().filename() != "plan.csv") Liegt.push_back(Eintrag.path().filename().string());
    EXPECT_EQ(Liegt, std::vector<std::string>{});
  }
}

}  // namespace
