#include "JederPartner.h"
#include "model/Rechengitter.h"
#include "model/uWelt.h"

#include "Regellauf.h"

#include "platform/Befehlssatz.h"
#include "platform/TCanvas.h"
#include "platform/Zufall.h"
#include "tests/Regelfaelle.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Für die Namen der Fälle: ohne Namensraum, damit GoogleTest sie neben dem Typ findet
static void PrintTo(Rechenweg Weg, std::ostream* Aus)
{
  *Aus << (Weg == Rechenweg::Avx512 ? "Avx512" : Weg == Rechenweg::Avx2 ? "Avx2" : "Allgemein");
}

namespace {

// Warum eine Fassung hier nicht rechnet, für die Meldung eines übersprungenen Tests
std::string warumNicht(Rechenweg Weg)
{
  const bool kann = Weg == Rechenweg::Avx512 ? prozessorKannAvx512() : prozessorKannAvx2();
  const char* Name = Weg == Rechenweg::Avx512 ? "AVX-512" : "AVX2";
  return kann ? std::string("dieser Bau hat keine ") + Name + "-Fassung (KONTOR_NUR_GRUNDBEFEHLE)"
              : std::string("dieser Prozessor kann kein ") + Name + "; die Fassung bleibt ungeprüft";
}

// Jede Fassung der Auszahlung, die dieser Bau hat, gegen die Regel Partner für
// Partner: der Prozessor wählt sonst eine, und die andere bliebe ungeprüft.
class Auszahlung : public ::testing::TestWithParam<Rechenweg> {
 protected:
  TCanvas OhneBild;  // gezeichnet wird hier nicht
  tWelt W{&OhneBild};
  Regellauf L;

  void SetUp() override
  {
    if (!ausfuehrbar(GetParam())) GTEST_SKIP() << warumNicht(GetParam());
    Vorher = gewaehlterRechenweg();
    ASSERT_TRUE(waehleRechenweg(GetParam()));
    gewechselt = true;
  }
  void TearDown() override
  {
    if (gewechselt) waehleRechenweg(Vorher);
  }
  tPartner& P(int c, int r) { return W.aendereFeld(c, r); }

 private:
  Rechenweg Vorher = Rechenweg::Allgemein;
  bool gewechselt = false;
};

// Beliebige Belegungen, auch Felder ohne Strategie und jedes Gedächtnis: jede
// Spanne, jeder Sockel und jede Zahl von Zügen vor einem Feld kommt vor.
TEST_P(Auszahlung, GenerationGleichtDemLaufPartnerFuerPartner)
{
  for (Zufallsart Art : {Zufallsart::Kongruenz, Zufallsart::Pcg})
    for (uint32_t Start : {5u, 2026u, 4000000000u}) {
      MitErzeuger Erzeuger(Art, Start);
      jederPartner(W, [&](tPartner& Q) {
        Q.Typ = Q.NeuerTyp = Random(4);
        for (int d = 0; d <= 8; ++d) Q.Gedaechtnis[d] = Random(2) == 1;
      });
      L.uebernimm(W);
      for (int g = 1; g <= 6; ++g) ASSERT_EQ(L.vergleicheGeneration(W), "") << "Start " << Start << " Generation " << g;
    }
}

// Jedes Geschäft der Tabelle an Stellen über das ganze Gitter verteilt, unter
// lauter boesen: am Anfang und Ende eines Blocks der Auszahlung und mittendrin.
TEST_P(Auszahlung, JedesGeschaeftZahltUeberallWieDieRegel)
{
  for (const Handelsfall& F : Handelsfaelle)
    for (const auto& [c, r] : {std::pair{0, 0}, {0, 15}, {7, 33}, {23, 49}, {48, 49}}) {
      jederPartner(W, [&](tPartner& Q) {
        Q.Typ = Q.NeuerTyp = boese;
        Q.Gewinn = 0;
        for (int d = 1; d <= 8; ++d) Q.Gedaechtnis[d] = false;
      });
      P(c, r).Typ = P(c, r).NeuerTyp = F.meinTyp;
      P(c + 1, r).Typ = P(c + 1, r).NeuerTyp = F.seinTyp;
      P(c, r).Gedaechtnis[5] = !F.merkt;
      P(c + 1, r).Gedaechtnis[1] = F.seinGedaechtnis;
      L.uebernimm(W);
      for (Zufallsart Art : {Zufallsart::Kongruenz, Zufallsart::Pcg}) {
        MitErzeuger Erzeuger(Art, 99u + static_cast<uint32_t>(c * Groesse + r));
        ASSERT_EQ(L.vergleicheGeneration(W), "") << F.Name << " bei " << c << "," << r;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(JedeFassung, Auszahlung,
                         ::testing::Values(Rechenweg::Allgemein, Rechenweg::Avx2, Rechenweg::Avx512),
                         [](const ::testing::TestParamInfo<Rechenweg>& Info) {
                           return ::testing::PrintToString(Info.param);
                         });

// Die Fassungen gegeneinander: dieselbe Welt, Generation für Generation in jeder
// Fassung, die dieser Bau und der Prozessor haben, steht danach gleich da, auch
// über Hunderte Generationen, in denen der Zustand im Gitter bleibt.
TEST(AuszahlungUntereinander, JedeFassungRechnetWieDieAllgemeine)
{
  std::vector<Rechenweg> Wege;
  std::string Fehlt;
  for (Rechenweg Weg : {Rechenweg::Allgemein, Rechenweg::Avx2, Rechenweg::Avx512})
    if (ausfuehrbar(Weg))
      Wege.push_back(Weg);
    else
      Fehlt += warumNicht(Weg) + "; ";
  if (Wege.size() < 2) GTEST_SKIP() << "nur eine Fassung: " << Fehlt;
  if (!Fehlt.empty()) std::cout << "ohne " << Fehlt << "\n";
  const Rechenweg Vorher = gewaehlterRechenweg();
  tVersuch Eigener, Breit;
  liesAuszahlung("3-12,0-3,1-25,0-2", Eigener);
  Eigener.Irrtum = 5;
  liesAuszahlung("100-1000,0-300,0-999,50-60", Breit);
  Breit.Irrtum = 5;
  for (const tVersuch& V : {tVersuch{}, Eigener, Breit})
    for (Zufallsart Art : {Zufallsart::Kongruenz, Zufallsart::Pcg}) {
      // Je Welt der Zustand beider Erzeuger, zwischen den Generationen gemerkt
      std::vector<std::unique_ptr<tWelt>> Welten;
      std::vector<std::pair<uint32_t, tPcg32>> Zufall;
      TCanvas OhneBild;
      MitErzeuger Erzeuger(Art, 31337);
      const std::pair<uint32_t, tPcg32> Anfang{RandSeed, RandPcg};
      for (size_t w = 0; w < Wege.size(); ++w) {
        std::tie(RandSeed, RandPcg) = Anfang;
        Welten.push_back(std::make_unique<tWelt>(&OhneBild));
        Welten.back()->Versuch = V;
        Welten.back()->Init();
        Zufall.emplace_back(RandSeed, RandPcg);
      }
      for (int g = 1; g <= 300; ++g)
        for (size_t w = 0; w < Wege.size(); ++w) {
          std::tie(RandSeed, RandPcg) = Zufall[w];
          ASSERT_TRUE(waehleRechenweg(Wege[w]));
          Welten[w]->Generation();
          Zufall[w] = {RandSeed, RandPcg};
          waehleRechenweg(Vorher);
          if (w == 0 || g % 100 != 0) continue;
          const std::string Wo = ::testing::PrintToString(Wege[w]) + " Generation " + std::to_string(g);
          ASSERT_EQ(Zufall[w].first, Zufall[0].first) << Wo;
          ASSERT_EQ(Zufall[w].second.Zustand, Zufall[0].second.Zustand) << Wo;
          for (int c = 0; c < Groesse; ++c)
            for (int r = 0; r < Groesse; ++r) {
              const tPartner& A = Welten[0]->Feld(c, r);
              const tPartner& B = Welten[w]->Feld(c, r);
              ASSERT_EQ(B.Typ, A.Typ) << Wo;
              ASSERT_EQ(B.NeuerTyp, A.NeuerTyp) << Wo;
              ASSERT_EQ(B.Gewinn, A.Gewinn) << Wo;
              for (int d = 1; d <= 8; ++d) ASSERT_EQ(B.Gedaechtnis[d], A.Gedaechtnis[d]) << Wo;
            }
        }
    }
}

// Ohne Wahl rechnet die schnellste Fassung, die der Prozessor ausführt.
TEST(AuszahlungBeimStart, DieSchnellsteAusfuehrbare)
{
  EXPECT_EQ(gewaehlterRechenweg(), ausfuehrbar(Rechenweg::Avx512) ? Rechenweg::Avx512
                                   : ausfuehrbar(Rechenweg::Avx2) ? Rechenweg::Avx2
                                                                  : Rechenweg::Allgemein);
  EXPECT_TRUE(ausfuehrbar(Rechenweg::Allgemein));
}

}  // namespace
