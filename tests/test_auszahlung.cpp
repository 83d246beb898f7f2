#include "JederPartner.h"
#include "model/Rechengitter.h"
#include "model/uWelt.h"

#include "Regellauf.h"

#include "platform/Befehlssatz.h"
#include "platform/TCanvas.h"
#include "platform/Zufall.h"
#include "tests/Regelfaelle.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

// Für die Namen der Fälle: ohne Namensraum, damit GoogleTest sie neben dem Typ findet
static void PrintTo(Auszahlungsweg Weg, std::ostream* Aus)
{
  *Aus << (Weg == Auszahlungsweg::Avx512 ? "Avx512" : Weg == Auszahlungsweg::Avx2 ? "Avx2" : "Allgemein");
}

namespace {

// Jede Fassung der Auszahlung, die dieser Bau hat, gegen die Regel Partner für
// Partner: der Prozessor wählt sonst eine, und die andere bliebe ungeprüft.
class Auszahlung : public ::testing::TestWithParam<Auszahlungsweg> {
 protected:
  TCanvas OhneBild;  // gezeichnet wird hier nicht
  tWelt W{&OhneBild};
  Regellauf L;

  void SetUp() override
  {
    if (!ausfuehrbar(GetParam()))
      GTEST_SKIP() << (prozessorKannAvx2() ? "dieser Bau hat keine AVX2-Fassung (KONTOR_NUR_GRUNDBEFEHLE)"
                                           : "dieser Prozessor kann kein AVX2; die AVX2-Fassung bleibt ungeprüft");
    Vorher = gewaehlteAuszahlung();
    ASSERT_TRUE(waehleAuszahlung(GetParam()));
    gewechselt = true;
  }
  void TearDown() override
  {
    if (gewechselt) waehleAuszahlung(Vorher);
  }
  tPartner& P(int c, int r) { return W.aendereFeld(c, r); }

 private:
  Auszahlungsweg Vorher = Auszahlungsweg::Allgemein;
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
                         ::testing::Values(Auszahlungsweg::Allgemein, Auszahlungsweg::Avx2, Auszahlungsweg::Avx512),
                         [](const ::testing::TestParamInfo<Auszahlungsweg>& Info) {
                           return ::testing::PrintToString(Info.param);
                         });

// Ohne Wahl rechnet die schnellste Fassung, die der Prozessor ausführt.
TEST(AuszahlungBeimStart, DieSchnellsteAusfuehrbare)
{
  EXPECT_EQ(gewaehlteAuszahlung(), ausfuehrbar(Auszahlungsweg::Avx512) ? Auszahlungsweg::Avx512
                                   : ausfuehrbar(Auszahlungsweg::Avx2) ? Auszahlungsweg::Avx2
                                                                       : Auszahlungsweg::Allgemein);
  EXPECT_TRUE(ausfuehrbar(Auszahlungsweg::Allgemein));
}

}  // namespace
