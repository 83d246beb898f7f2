#include "kontorlauf.h"
#include "reihe/Optionen.h"
#include "reihe/Versuchsplan.h"

#include "KontorlaufAufruf.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

void schreibeDatei(const QString& Pfad, const std::string& Text)
{
  QFile f(Pfad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Text.data(), static_cast<qint64>(Text.size()));
}

// Die Argumente einer kleinen Reihe, dazu die eigenen des Falls
std::vector<std::string> Reihe(std::vector<std::string> Eigene)
{
  std::vector<std::string> A = {"--seed", "7", "--laeufe", "2", "--generationen", "4", "--threads", "2"};
  A.insert(A.end(), Eigene.begin(), Eigene.end());
  return A;
}

// Ein Produkt ist dieselbe Reihe wie ein Plan, der seine Bedingungen als Liste
// schreibt, Byte für Byte in Zeitreihe, Ergebnis und Zusammenfassung, auch für
// eine einzelne Bedingung daraus; die erste Variation ändert sich am
// langsamsten, die Teile gelten in der Folge der Tafel (die Größe vor dem
// Startbild), und ein Bereich a..b:s ist die ausgeschriebene Liste.
TEST(KontorlaufPlan, ProduktGleichtDerListe)
{
  const struct {
    std::vector<std::string> Variiere;
    std::string Liste;
  } Faelle[] = {
      {{"irrtum=0;25", "anteile=1:2:1;3:1:1;1:1:1:1"},
       "irrtum,anteile\n0,1:2:1\n0,3:1:1\n0,1:1:1:1\n25,1:2:1\n25,3:1:1\n25,1:1:1:1\n"},
      {{"auszahlung=2-10,0-0,0-19,0-1;3-3,0-0,5-5,1-1", "irrtum=0..20:10"},
       "auszahlung,irrtum\n\"2-10,0-0,0-19,0-1\",0\n\"2-10,0-0,0-19,0-1\",10\n\"2-10,0-0,0-19,0-1\",20\n"
       "\"3-3,0-0,5-5,1-1\",0\n\"3-3,0-0,5-5,1-1\",10\n\"3-3,0-0,5-5,1-1\",20\n"},
      {{"startbild=haelften", "groesse=10x10;20x12", "nachbarschaft=neumann;moore"},
       "startbild,groesse,nachbarschaft\nhaelften,10x10,neumann\nhaelften,10x10,moore\n"
       "haelften,20x12,neumann\nhaelften,20x12,moore\n"},
      {{"wahl=beste;anteilig", "takt=asynchron", "irrtum=3..4"},
       "wahl,takt,irrtum\nbeste,asynchron,3\nbeste,asynchron,4\nanteilig,asynchron,3\nanteilig,asynchron,4\n"},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Liste);
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    schreibeDatei(Ordner.path() + "/plan.csv", F.Liste);
    std::vector<std::string> Produkt;
    for (const std::string& V : F.Variiere) {
      Produkt.push_back("--variiere");
      Produkt.push_back(V);
    }
    for (const std::string Bedingung : {"", "3"}) {
      std::vector<std::string> Nur;
      if (!Bedingung.empty()) Nur = {"--bedingung", Bedingung};
      const auto Ausgaben = [&](const std::string& Name, std::vector<std::string> Plan) {
        Plan.insert(Plan.end(), Nur.begin(), Nur.end());
        for (const std::string Art : {"--csv", "--ergebnis", "--zusammenfassung"}) {
          Plan.push_back(Art);
          Plan.push_back(O + "/" + Name + Art.substr(2));
        }
        const Ausgang A = rufe(Reihe(Plan));
        EXPECT_EQ(A.Code, 0) << A.Fehler;
        std::vector<std::string> Texte;
        for (const std::string Art : {"csv", "ergebnis", "zusammenfassung"})
          Texte.push_back(liesDatei(O + "/" + Name + Art));
        return Texte;
      };
      const std::vector<std::string> Erwartet = Ausgaben("liste.", {"--versuchsplan", O + "/plan.csv"});
      EXPECT_EQ(Ausgaben("produkt.", Produkt), Erwartet) << Bedingung;
      EXPECT_THAT(Erwartet[0], HasSubstr("\n" + (Bedingung.empty() ? std::string("4") : Bedingung) + ","));
    }
  }
}

// Jeder benannte Bereich setzt nur seinen Bereich der Auszahlung, die übrigen
// kommen aus --auszahlung; er hat eine eigene Spalte nach denen der
// Bedingung, und die Zahlen sind die der ganzen Auszahlung als Liste.
TEST(KontorlaufPlan, BereicheDerAuszahlungEinzeln)
{
  const struct {
    const char* Name;
    const char* Auszahlungen[2];  // mit 7-9 und 0-30 an seiner Stelle
  } Faelle[] = {
      {"belohnung", {"7-9,0-0,5-5,1-1", "0-30,0-0,5-5,1-1"}},
      {"ausbeutung", {"3-3,7-9,5-5,1-1", "3-3,0-30,5-5,1-1"}},
      {"versuchung", {"3-3,0-0,7-9,1-1", "3-3,0-0,0-30,1-1"}},
      {"strafe", {"3-3,0-0,5-5,7-9", "3-3,0-0,5-5,0-30"}},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Name);
    const Ausgang Produkt = rufe(Reihe({"--auszahlung", "3-3,0-0,5-5,1-1", "--variiere", "irrtum=0;10", "--variiere",
                                        std::string(F.Name) + "=7-9;0-30", "--ergebnis", "-"}));
    ASSERT_EQ(Produkt.Code, 0) << Produkt.Fehler;
    QTemporaryDir Ordner;
    std::string Plan = "irrtum,auszahlung\n";
    for (const char* Irrtum : {"0", "10"})
      for (const char* A : F.Auszahlungen) Plan += std::string(Irrtum) + ",\"" + A + "\"\n";
    schreibeDatei(Ordner.path() + "/plan.csv", Plan);
    const Ausgang Liste = rufe(Reihe({"--versuchsplan", Ordner.path().toStdString() + "/plan.csv", "--ergebnis", "-"}));
    ASSERT_EQ(Liste.Code, 0) << Liste.Fehler;
    // Die Liste mit der Spalte des Bereichs hinter startbild (leer, also ",,")
    std::string Erwartet;
    for (size_t a = 0, e, z = 0; a < Liste.Aus.size(); a = e + 1, ++z) {
      e = Liste.Aus.find('\n', a);
      std::string Zeile = Liste.Aus.substr(a, e - a + 1);
      const size_t Stelle = z == 0 ? Zeile.find("startbild,") + 10 : Zeile.find(",,") + 2;
      Zeile.insert(Stelle, z == 0 ? std::string(F.Name) + "," : std::string((z - 1) / 2 % 2 ? "0-30," : "7-9,"));
      Erwartet += Zeile;
    }
    EXPECT_EQ(Produkt.Aus, Erwartet);
  }
}

// Ein falscher Plan endet mit 2, nennt, was falsch ist, und schreibt nichts.
TEST(KontorlaufPlan, FalscherPlanEndetMitZweiOhneDatei)
{
  std::string Hundert;  // 100 Werte einer Belohnung, mit 1001 Irrtümern über der Grenze der Bedingungen
  for (int k = 0; k < 100; ++k) Hundert += (k ? ";0-" : "0-") + std::to_string(k);
  const struct {
    std::vector<std::string> Argumente;
    std::vector<std::string> Meldung;
  } Faelle[] = {
      {{"--variiere", "farbe=rot"}, {"--variiere: unbekannter Parameter „farbe“; erlaubt sind groesse", "strafe"}},
      {{"--variiere", "irrtum"}, {"„irrtum“ hat kein =; erwartet ist NAME=WERTE"}},
      {{"--variiere", "irrtum="}, {"--variiere irrtum: die Liste der Werte ist leer"}},
      {{"--variiere", "irrtum=0;;5"}, {"--variiere irrtum: Wert 2 ist leer"}},
      {{"--variiere", "irrtum=0..10:0"}, {"der Bereich „0..10:0“ hat die Schrittweite 0"}},
      {{"--variiere", "irrtum=10..0"}, {"der Bereich „10..0“ fällt"}},
      {{"--variiere", "irrtum=0..2000000"}, {"der Bereich „0..2000000“ hat mehr als 100000 Werte"}},
      {{"--variiere", "irrtum=0;1001"}, {"--variiere irrtum=1001: „1001“ ist zu groß"}},
      {{"--variiere", "irrtum=0..5", "--variiere", "irrtum=7"}, {"irrtum steht zweimal"}},
      {{"--variiere", "irrtum=0;5", "--irrtum", "3"}, {"--variiere irrtum und --irrtum widersprechen sich"}},
      {{"--variiere", "irrtum=0;5", "--versuchsplan", "plan.csv"},
       {"--variiere: und --versuchsplan widersprechen sich"}},
      {{"--variiere", "auszahlung=1-1,0-0,0-0,0-0", "--variiere", "strafe=0-0"},
       {"auszahlung und ein Bereich von ihr widersprechen sich"}},
      // Wer die Liste mit Kommas trennt, bekäme sonst still einen Bereich zu viel.
      {{"--variiere", "versuchung=0-19,0-30"}, {"„0-19,0-30“ ist ein Bereich min-max wie 0-19, ohne Komma"}},
      {{"--variiere", "versuchung=5"}, {"--variiere versuchung=5: Bereich 3", "min-max"}},
      {{"--variiere", "groesse=10x10;2x2"}, {"--variiere groesse=2x2: „2x2“ ist keine erlaubte Größe"}},
      {{"--variiere", "startbild=fehlt.txt"}, {"--variiere startbild=fehlt.txt", "fehlt.txt"}},
      {{"--variiere", "startbild=haelften", "--variiere", "groesse=10x10;1x1"}, {"„1x1“ ist keine erlaubte Größe"}},
      {{"--variiere", "irrtum=0..1000", "--variiere", "anteile=1:1:1;2:1:1", "--laeufe", "500000"},
       {"--variiere: 2002 Bedingungen zu je 500000 Läufen sind mehr als 10^9 Läufe"}},
      {{"--variiere", "irrtum=0..1000", "--variiere", "belohnung=" + Hundert},
       {"--variiere: 100100 Bedingungen, mehr als 100000"}},
      {{"--variiere", "irrtum=0;5", "--bedingung", "3"}, {"--bedingung: 3, der Plan hat nur 2 Bedingungen"}},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Argumente[1]);
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    std::vector<std::string> Argumente = {"--seed", "1",          "--generationen", "2",
                                          "--csv",  O + "/a.csv", "--ergebnis",     O + "/e.csv"};
    Argumente.insert(Argumente.end(), F.Argumente.begin(), F.Argumente.end());
    const Ausgang A = rufe(Argumente);
    EXPECT_EQ(A.Code, 2);
    for (const std::string& Teil : F.Meldung) EXPECT_THAT(A.Fehler, HasSubstr(Teil));
    EXPECT_FALSE(QFile::exists(Ordner.path() + "/a.csv"));
    EXPECT_FALSE(QFile::exists(Ordner.path() + "/e.csv"));
  }
}

// Die Hilfe erklärt die Schreibweise und die Namen der Bereiche mit einem Beispiel, das so geht.
TEST(KontorlaufPlan, HilfeErklaertDasProdukt)
{
  // Als ein Absatz: wo der Umbruch fällt, zählt hier nicht.
  std::string Hilfe = Hilfetext();
  std::replace(Hilfe.begin(), Hilfe.end(), '\n', ' ');
  for (const char* Teil : {"--variiere NAME=WERTE", "Semikolon", "a..b:schritt", "belohnung (beide kooperieren)",
                           "ausbeutung (nur ich kooperiere)", "versuchung (ich verweigere, er", "strafe (keiner"})
    EXPECT_THAT(Hilfe, HasSubstr(Teil));
  const Optionen O = liesOptionen({"--variiere", "irrtum=0;5;10", "--variiere", "versuchung=0-19;0-30"});
  ASSERT_EQ(O.Variationen.size(), 2u);
  EXPECT_EQ(O.Variationen[0].Werte, (std::vector<std::string>{"0", "5", "10"}));
  EXPECT_EQ(liesBedingungen(O).size(), 6u);
}

}  // namespace
