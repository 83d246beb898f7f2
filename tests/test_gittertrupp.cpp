// Eine große Welt, deren Generation sich auf mehrere Threads verteilt, gegen
// dieselbe Welt auf einem: gleich sein muss alles, was ein Leser sieht, und der
// Erzeuger danach. Die Stücke der Orte grenzen an Spalten mitten in einer
// Spalte, Blöcke der Auszahlung und Vektoren jeder Fassung; jeder Aufbau zieht
// anders oft, und jedes Stück muss seinen Anfang im Strom selbst finden.

#include "Aufbauten.h"
#include "Fassungen.h"
#include "Regellauf.h"

#include "model/Rechengitter.h"
#include "model/Versuch.h"
#include "model/uWelt.h"
#include "platform/TCanvas.h"
#include "platform/Zufall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace {

struct Weltfall {
  int32_t Spalten;
  int32_t Zeilen;
  tNachbarschaft N;
  const char* Aufbauname;  // für die Meldung
  tVersuch (*aufbau)();
  int32_t AbPartnern;  // ab so vielen teilt die Welt; klein, damit auch kleine teilen
};

tVersuch VorgabeMitIrrtum() { return Aufbau("2-10,0-0,0-19,0-1", "1:1:1", 10); }
tVersuch VorgabeOhneIrrtum() { return Aufbau("2-10,0-0,0-19,0-1", "1:1:1", 0); }
// Die anteilige Wahl zieht auf einem Thread, nach einem Handel in Stücken
tVersuch EigenerAnteilig()
{
  tVersuch V = Eigener();
  V.Wahl = tWahlregel::Anteilig;
  return V;
}

constexpr tNachbarschaft Moore = tNachbarschaft::Moore, Neumann = tNachbarschaft::Neumann;
constexpr int32_t Vorgabeschwelle = Rechengitter::TeilenAb;

// Größen über der Schwelle, in der Spalten und Zeilen kein Vielfaches einer
// Vektorbreite sind, und kleine, die nur mit kleiner Schwelle teilen; 3 × 3
// und die Vorgabe teilen nie.
const Weltfall Weltfaelle[] = {
    {3, 3, Moore, "eigener", &Eigener, Vorgabeschwelle},
    {3, 3, Neumann, "breit", &Breit, 0},
    {Groesse, Groesse, Moore, "eigener", &Eigener, 0},
    {257, 300, Moore, "eigener", &Eigener, Vorgabeschwelle},
    {257, 300, Neumann, "breit", &Breit, Vorgabeschwelle},
    {300, 257, Moore, "breit", &Breit, Vorgabeschwelle},
    {300, 257, Neumann, "Vorgabe mit Irrtum", &VorgabeMitIrrtum, Vorgabeschwelle},
    {513, 129, Moore, "Vorgabe ohne Irrtum", &VorgabeOhneIrrtum, Vorgabeschwelle},
    {513, 129, Neumann, "eigener", &Eigener, Vorgabeschwelle},
    {40, 40, Moore, "eigener", &Eigener, 0},
    {9, 200, Neumann, "breit", &Breit, 0},
    {300, 257, Moore, "eigener anteilig", &EigenerAnteilig, Vorgabeschwelle},
    {40, 40, Neumann, "eigener anteilig", &EigenerAnteilig, 0},
    {257, 300, Moore, "pawlow", &MitPawlow, Vorgabeschwelle},
    {300, 257, Neumann, "pawlow", &MitPawlow, Vorgabeschwelle},
    {40, 40, Neumann, "pawlow", &MitPawlow, 0},
};

std::string Name(const Weltfall& F, int32_t Threads)
{
  return std::to_string(F.Spalten) + "x" + std::to_string(F.Zeilen) + (F.N == Moore ? " Moore " : " Neumann ") +
         F.Aufbauname + ", " + std::to_string(Threads) + " Threads";
}

// Leer, wenn beide Quellen gleich stehen
std::string vergleicheQuellen(const Zufallszustand& A, const Zufallszustand& B)
{
  if (A.Art != B.Art || A.Kongruenz != B.Kongruenz || A.Pcg.Zustand != B.Pcg.Zustand ||
      A.Pcg.Inkrement != B.Pcg.Inkrement)
    return "Zufallszustand";
  return "";
}

// Eine Welt des Falls mit Threads, ab dem Anfang eines Laufs mit Startwert
// Start; die Zustände der Quelle nach jedem Abschnitt. Zwischen den
// Abschnitten liest, wer vergleicht: danach rechnet das Gitter auf seinem Stand weiter.
class Lauf {
 public:
  Lauf(const Weltfall& F, Zufallsart Art, int32_t Threads) : W(&OhneBild)
  {
    W.Versuch = inWelt(F.aufbau(), F.Spalten, F.Zeilen, F.N);
    W.setzeRechenthreads(Threads, F.AbPartnern);
    const Zufallsbereich Anfang(Art, 2026u);
    W.Init();
    Quelle = Zufallsbereich::jetzt();
  }
  // Generationen am Stück, oder die Phasen einzeln
  void generationen(int32_t n)
  {
    const Zufallsbereich Weiter(Quelle);
    for (int32_t g = 0; g < n; ++g) W.Generation();
    Quelle = Zufallsbereich::jetzt();
  }
  void phasen()
  {
    const Zufallsbereich Weiter(Quelle);
    W.Handel();
    W.Wahl();
    W.Wechsel();
    Quelle = Zufallsbereich::jetzt();
  }

  TCanvas OhneBild;
  tWelt W;
  Zufallszustand Quelle;
};

using Parameter = std::tuple<Fassung, Zufallsart>;

class GitterInStuecken : public ::testing::TestWithParam<Parameter> {
 protected:
  void SetUp() override
  {
    const std::string Fehlt = warumNicht(std::get<0>(GetParam()));
    if (!Fehlt.empty()) GTEST_SKIP() << Fehlt;
    Weg = std::make_unique<InFassung>(std::get<0>(GetParam()));
    ASSERT_TRUE(Weg->gewaehlt());
  }
  Zufallsart Art() const { return std::get<1>(GetParam()); }

 private:
  std::unique_ptr<InFassung> Weg;
};

// Je Fall: ein Thread als Maßstab, festgehalten in Regelläufen nach jedem
// Abschnitt; dann 2, 3 und 7 Threads, verglichen über Zählung, Bild und jeden Partner.
TEST_P(GitterInStuecken, GleichtEinemThread)
{
  for (const Weltfall& F : Weltfaelle) {
    Lauf Einer(F, Art(), 1);
    Regellauf Nach[3];
    Zufallszustand Quelle[3];
    const auto Abschnitt = [](Lauf& L, int32_t i) {
      if (i == 0) L.generationen(5);
      if (i == 1) L.phasen();
      if (i == 2) L.generationen(3);
    };
    for (int32_t i = 0; i < 3; ++i) {
      Abschnitt(Einer, i);
      Nach[i].uebernimm(Einer.W);
      Quelle[i] = Einer.Quelle;
    }
    for (const int32_t Threads : {2, 3, 7}) {
      Lauf Viele(F, Art(), Threads);
      for (int32_t i = 0; i < 3; ++i) {
        Abschnitt(Viele, i);
        const std::string Wo = Name(F, Threads) + ", Abschnitt " + std::to_string(i);
        ASSERT_EQ(vergleicheQuellen(Viele.Quelle, Quelle[i]), "") << Wo;
        ASSERT_EQ(Nach[i].vergleicheLeser(Viele.W), "") << Wo;
        ASSERT_EQ(Nach[i].vergleiche(Viele.W), "") << Wo;
      }
    }
  }
}

// Eine geteilte Welt auch gegen die Regel des Partners selbst, Generation für Generation
TEST_P(GitterInStuecken, GleichtDerRegel)
{
  for (const Weltfall& F : {Weltfaelle[4], Weltfaelle[8]}) {
    Lauf Viele(F, Art(), 3);
    Regellauf L;
    L.uebernimm(Viele.W);
    const Zufallsbereich Weiter(Viele.Quelle);
    for (int32_t g = 0; g < 2; ++g)
      ASSERT_EQ(L.vergleicheGeneration(Viele.W), "") << Name(F, 3) << ", Generation " << g;
  }
}

INSTANTIATE_TEST_SUITE_P(JedeFassung, GitterInStuecken,
                         ::testing::Combine(::testing::ValuesIn(Fassungen),
                                            ::testing::Values(Zufallsart::Kongruenz, Zufallsart::Pcg)),
                         [](const ::testing::TestParamInfo<Parameter>& Info) {
                           return std::string(std::get<0>(Info.param).Name) + Erzeugername(std::get<1>(Info.param));
                         });

}  // namespace
