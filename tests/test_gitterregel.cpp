// Das Rechengitter gegen die Regel des Partners, Fall für Fall: jeder Aufbau und
// jede von Hand gebaute Belegung, in Welten jeder Form (Größe, acht oder vier
// Nachbarn), in jeder Fassung der Auszahlung, mit beiden Erzeugern. Die Welt rechnet auf dem Gitter; ein Regellauf
// rechnet dieselbe Welt Partner für Partner in Laufreihenfolge, ab demselben Zufallszustand. Gleich sein muss alles,
// was ein Leser sieht: Typ, NeuerTyp, Gewinn und jedes Gedächtnisbyte jedes Partners, Zählung und Bild, und der
// Erzeuger danach.
//
// Zwischen den Generationen hält das Gitter den Zustand, und die Partner werden
// erst zurückgeschrieben, wenn jemand sie liest: darum lange Läufe ohne Lesen,
// Lesen nach jeder Generation, die Phasen einzeln und beliebige Folgen davon.

#include "Aufbauten.h"
#include "Fassungen.h"
#include "JederPartner.h"
#include "Regelfaelle.h"
#include "Regellauf.h"

#include "model/Versuch.h"
#include "model/uWelt.h"
#include "platform/TCanvas.h"
#include "platform/Zufall.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Ein Aufbau und die Belegungen, von denen aus beide Rechnungen loslaufen
struct Fall {
  std::string Name;
  tVersuch Versuch;
  int32_t Belegungen;
  void (*belege)(tWelt& W, int32_t i);  // Belegung i in W, dessen Versuch schon gilt
  int32_t Generationen;                 // so weit rechnen die langen Läufe
};

void PrintTo(const Fall& F, std::ostream* Aus) { *Aus << F.Name; }

// 0: wie nach Init. 1: was kein Init so hinterließe: Felder ohne Strategie, ein
// NeuerTyp, der nicht der Typ ist, Gewinne mit vielen Gleichständen und jedes
// Gedächtnis und jeder Zug auf beiden Seiten jedes Paars, auch im Byte (Bit) 0,
// das die Regel nie liest und schreibt; das Gitter schreibt es mit und muss es
// lassen, wie es ist. Pawlow nur, wo er mitspielt.
void belegeAufbau(tWelt& W, int32_t i)
{
  if (i == 0) {
    W.Init();
    return;
  }
  const int32_t Typen = Strategienzahl(W.Versuch) + 1;
  jederPartner(W, [Typen](tPartner& Q) {
    Q.Typ = Random(Typen);
    Q.NeuerTyp = Random(Typen);
    for (int d = 0; d <= 8; ++d) Q.Gedaechtnis[d] = Random(2) == 1;
    Q.Zug.Bits = static_cast<uint16_t>(Random(512));
    Q.Gewinn = Random(2) == 0 ? Random(3) : Random(8 * HoechsteAuszahlung + 1);
  });
}

// Jedes Geschäft der Tabelle zwischen (c, r) und seinem rechten Nachbarn unter
// lauter boesen, an Stellen über das ganze Gitter: am Anfang und Ende eines
// Blocks der Auszahlung und mittendrin
constexpr std::pair<int32_t, int32_t> Geschaeftsorte[] = {{0, 0}, {0, 15}, {5, 5}, {7, 33}, {23, 49}, {48, 49}};
constexpr int32_t Ortzahl = static_cast<int32_t>(std::size(Geschaeftsorte));

void belegeGeschaeft(tWelt& W, int32_t i)
{
  const Handelsfall& F = Handelsfaelle[i / Ortzahl];
  const auto [c, r] = Geschaeftsorte[i % Ortzahl];
  alleBoese(W);
  tPartner& Ich = W.aendereFeld(c, r);
  tPartner& Er = W.aendereFeld(c + 1, r);
  Ich.Typ = Ich.NeuerTyp = F.meinTyp;
  Er.Typ = Er.NeuerTyp = F.seinTyp;
  Ich.Gedaechtnis[5] = !F.merkt;  // muss überschrieben werden
  Er.Gedaechtnis[1] = F.seinGedaechtnis;
}

void belegePaar(tWelt& W, int32_t i)
{
  const Paarfall& F = Paarfaelle[i];
  alleBoese(W);
  W.aendereFeld(5, 5).Typ = W.aendereFeld(6, 5).Typ = gewitzt;
  W.aendereFeld(5, 5).Gedaechtnis[5] = F.linksWeiss;
  W.aendereFeld(6, 5).Gedaechtnis[1] = F.rechtsWeiss;
}

// Der Typ hat nur zwei Bits, also wird die gewählte Richtung (0 bis 8) Bit für
// Bit erkannt: in Belegung 4 × Fall + b hat der Nachbar in Richtung d den Typ 1 + Bit b von d.
void belegeWahl(tWelt& W, int32_t i)
{
  const Wahlfall& F = Wahlfaelle[i / 4];
  alleBoese(W);
  tPartner& Mitte = W.aendereFeld(10, 10);
  Mitte.Typ = naiv;
  Mitte.Gewinn = F.eigener;
  for (int d = 1; d <= 8; ++d) {
    Mitte.nachbar(d).Gewinn = F.Gewinne[static_cast<size_t>(d)];
    Mitte.nachbar(d).Typ = 1 + ((d >> (i % 4)) & 1);
  }
}

// Welten anderer Form: Ränder, die sich berühren (drei Zeilen), Spalten, deren
// Länge kein Vielfaches eines Vektors ist, und eine, die es ist
struct Weltform {
  int32_t Spalten, Zeilen;
};
constexpr Weltform Weltformen[] = {{3, 3}, {7, 5}, {51, 50}, {64, 64}, {97, 61}, {256, 3}};
constexpr tNachbarschaft Nachbarschaften[] = {tNachbarschaft::Moore, tNachbarschaft::Neumann};

std::string Nachbarschaftsname(tNachbarschaft N) { return N == tNachbarschaft::Neumann ? "Neumann" : "Moore"; }

// Die Fälle von Hand zeigen, was sie zeigen, in den ersten Generationen;
// danach sind sie eine Welt unter vielen. Mit vier Nachbarn sieht die Wahl die
// schrägen nicht, und das Geschäft nach rechts bleibt eines.
std::vector<Fall> Faelle()
{
  std::vector<Fall> F;
  for (const Versuchsfall& V : Versuchsfaelle) F.push_back({alsTestname(V.Name), V.V, 2, &belegeAufbau, 1000});
  const auto Anzahl = [](const auto& Tafel) { return static_cast<int32_t>(std::size(Tafel)); };
  F.push_back({"JedesGeschaeft", tVersuch{}, Anzahl(Handelsfaelle) * Ortzahl, &belegeGeschaeft, 20});
  F.push_back({"GewitztesPaar", tVersuch{}, Anzahl(Paarfaelle), &belegePaar, 20});
  F.push_back({"Wahl", tVersuch{}, Anzahl(Wahlfaelle) * 4, &belegeWahl, 20});
  const tNachbarschaft Neumann = tNachbarschaft::Neumann;
  for (const Versuchsfall& V : Versuchsfaelle)
    F.push_back({"Neumann" + alsTestname(V.Name), inWelt(V.V, Groesse, Groesse, Neumann), 2, &belegeAufbau, 300});
  F.push_back({"NeumannJedesGeschaeft", inWelt(tVersuch{}, Groesse, Groesse, Neumann), Anzahl(Handelsfaelle) * Ortzahl,
               &belegeGeschaeft, 20});
  F.push_back({"NeumannWahl", inWelt(tVersuch{}, Groesse, Groesse, Neumann), Anzahl(Wahlfaelle) * 4, &belegeWahl, 20});
  const Versuchsfall Aufbauten[] = {
      {"Vorgabe", tVersuch{}}, {"Eigener", Eigener()}, {"Breit", Breit()}, {"Pawlow", MitPawlow()}};
  for (const Weltform& W : Weltformen)
    for (const tNachbarschaft N : Nachbarschaften)
      for (const Versuchsfall& V : Aufbauten)
        F.push_back(
            {"Welt" + std::to_string(W.Spalten) + "x" + std::to_string(W.Zeilen) + Nachbarschaftsname(N) + V.Name,
             inWelt(V.V, W.Spalten, W.Zeilen, N), 2, &belegeAufbau, 60});
  // Die anteilige Wahl auf demselben Weg des Handels: jeder Aufbau, die Wahl
  // von Hand mit ihren Gleichständen, und Welten jeder Form mit jedem der vier
  // Aufbauten, auch pawlow mit vier Anteilen
  const auto anteilig = [](tVersuch V) {
    V.Wahl = tWahlregel::Anteilig;
    return V;
  };
  for (const Versuchsfall& V : Versuchsfaelle)
    F.push_back({"Anteilig" + alsTestname(V.Name), anteilig(V.V), 2, &belegeAufbau, 300});
  F.push_back({"AnteiligWahl", anteilig(tVersuch{}), Anzahl(Wahlfaelle) * 4, &belegeWahl, 20});
  F.push_back({"AnteiligNeumannWahl", anteilig(inWelt(tVersuch{}, Groesse, Groesse, Neumann)), Anzahl(Wahlfaelle) * 4,
               &belegeWahl, 20});
  for (const Weltform& W : Weltformen)
    for (const tNachbarschaft N : Nachbarschaften)
      for (const Versuchsfall& V : Aufbauten)
        F.push_back({"AnteiligWelt" + std::to_string(W.Spalten) + "x" + std::to_string(W.Zeilen) +
                         Nachbarschaftsname(N) + V.Name,
                     anteilig(inWelt(V.V, W.Spalten, W.Zeilen, N)), 2, &belegeAufbau, 60});
  return F;
}

constexpr uint32_t Startwerte[] = {5u, 2026u, 4000000000u};

using Parameter = std::tuple<Fall, Fassung, Zufallsart>;

class GitterGleichtRegel : public ::testing::TestWithParam<Parameter> {
 protected:
  TCanvas OhneBild;  // gezeichnet wird hier nicht
  tWelt W{&OhneBild};
  Regellauf L;

  const Fall& F() const { return std::get<0>(GetParam()); }
  Zufallsart Art() const { return std::get<2>(GetParam()); }
  void SetUp() override
  {
    const std::string Fehlt = warumNicht(std::get<1>(GetParam()));
    if (!Fehlt.empty()) GTEST_SKIP() << Fehlt;
    Weg = std::make_unique<InFassung>(std::get<1>(GetParam()));
    ASSERT_TRUE(Weg->gewaehlt());
  }

  // Belegung i des Falls in der Welt und dieselbe im Regellauf
  void belege(int32_t i)
  {
    W.Versuch = F().Versuch;
    F().belege(W, i);
    L.uebernimm(W);
  }
  // Ein Schritt im Gitter, dann nach der Regel ab demselben Zufallszustand;
  // leer, wenn danach beide gleich stehen, mit dem Erzeuger
  template <class G, class R>
  std::string beide(G imGitter, R nachRegel)
  {
    const uint64_t Vorher = Zufallsstand();
    imGitter();
    const uint64_t Nachher = Zufallsstand();
    setzeZufallsstand(Vorher);
    nachRegel();
    if (Zufallsstand() != Nachher) return "Zufallszustand";
    return L.vergleiche(W);
  }

 private:
  std::unique_ptr<InFassung> Weg;
};

// Viele Generationen im Gitter, ohne dazwischen zu lesen, gegen ebenso viele
// Partner für Partner; gelesen wird erst am Ende, zuerst Zählung und Bild, die
// nicht zurückschreiben. Dann weiter, je ein Zehntel so viele Generationen
// zwischen zwei Lesern: das Gitter rechnet danach auf seinem eigenen Stand weiter.
// Die erste Belegung mit jedem Startwert, jede weitere mit einem.
TEST_P(GitterGleichtRegel, LangeLaeufeOhneLesenUndMitLesenDazwischen)
{
  const int32_t G = F().Generationen;
  for (uint32_t Start : Startwerte)
    for (int32_t i = 0; i < F().Belegungen; ++i) {
      if (i > 0 && Start != Startwerte[i % std::size(Startwerte)]) continue;
      Zufallsbereich Erzeuger(Art(), Start);
      belege(i);
      const std::string Wo = "Start " + std::to_string(Start) + ", Belegung " + std::to_string(i);
      const uint64_t Anfang = Zufallsstand();
      for (int g = 0; g < G; ++g) W.Generation();
      const uint64_t Ende = Zufallsstand();
      setzeZufallsstand(Anfang);
      for (int g = 0; g < G; ++g) L.generation();
      ASSERT_EQ(Zufallsstand(), Ende) << Wo;
      ASSERT_EQ(L.vergleicheLeser(W), "") << Wo;
      ASSERT_EQ(L.vergleiche(W), "") << Wo;
      for (int Block = 1; Block <= 3; ++Block)
        ASSERT_EQ(beide(
                      [&] {
                        for (int g = 0; g < G / 10; ++g) W.Generation();
                      },
                      [&] {
                        for (int g = 0; g < G / 10; ++g) L.generation();
                      }),
                  "")
            << Wo << ", Block " << Block;
    }
}

// Jede Generation, wie Schritt sie nimmt, und danach über Feld gelesen
TEST_P(GitterGleichtRegel, JedeGenerationGelesen)
{
  for (uint32_t Start : Startwerte)
    for (int32_t i = 0; i < F().Belegungen; ++i) {
      Zufallsbereich Erzeuger(Art(), Start);
      belege(i);
      for (int g = 1; g <= 6; ++g)
        ASSERT_EQ(L.vergleicheGeneration(W), "") << "Start " << Start << ", Belegung " << i << ", Generation " << g;
    }
}

// Handel, Wahl und Wechsel einzeln auf den Partnern: zuerst die Wahl auf den
// Gewinnen der Belegung, dann dreimal Handel auf denselben Typen (so folgt ein
// gewitztes Paar dem, was es sich eben merkte), gewählt auf Gewinnen mit vielen
// Gleichständen, dann noch dreimal Handel und gewählt auf dessen Gewinnen.
TEST_P(GitterGleichtRegel, PhasenEinzeln)
{
  for (uint32_t Start : Startwerte)
    for (int32_t i = 0; i < F().Belegungen; ++i) {
      Zufallsbereich Erzeuger(Art(), Start);
      belege(i);
      const std::string Wo = "Start " + std::to_string(Start) + ", Belegung " + std::to_string(i);
      const auto waehleUndWechsle = [&](int32_t Runde) {
        ASSERT_EQ(beide([&] { W.Wahl(); }, [&] { L.waehle(); }), "") << Wo << ", Wahl nach Runde " << Runde;
        ASSERT_EQ(beide([&] { W.Wechsel(); }, [&] { L.wechsle(); }), "") << Wo << ", Wechsel nach Runde " << Runde;
      };
      waehleUndWechsle(0);
      for (int Runde = 1; Runde <= 6; ++Runde) {
        ASSERT_EQ(beide([&] { W.Handel(); }, [&] { L.spiele(Zufallsstand()); }), "") << Wo << ", Runde " << Runde;
        if (Runde == 3) {
          jederPartner(W, [](tPartner& Q) { Q.Gewinn = Random(3); });
          L.uebernimm(W);
        }
        if (Runde % 3 == 0) waehleUndWechsle(Runde);
      }
    }
}

// Beliebige Folgen aus Generationen, Lesen über Feld, Zählung und Bild, von
// Hand gesetzten Partnern, Init, neuer Belegung, neuem Aufbau und den drei
// Phasen einzeln: nach jedem Schritt sieht jeder Leser, was die Regel ergibt.
TEST_P(GitterGleichtRegel, JederLeserSiehtNachJederFolgeDieRegel)
{
  Zufallsbereich Erzeuger(Art(), 99);
  belege(0);
  std::mt19937 Folge(2026);
  const auto zahl = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(Folge); };
  // Die anderen Aufbauten in derselben Welt: wechselte sie mit dem Aufbau,
  // bauten beide erst beim nächsten Init neu.
  const tVersuch Aufbauten[] = {F().Versuch, inWelt(tVersuch{}, F().Versuch), inWelt(Eigener(), F().Versuch),
                                inWelt(MitPawlow(), F().Versuch)};
  for (int Zug = 0; Zug < 1500; ++Zug) {
    const int Was = zahl(0, 11);
    const std::string Wo = "Zug " + std::to_string(Zug) + ", Art " + std::to_string(Was);
    if (Was <= 4) {
      ASSERT_EQ(beide([&] { W.Generation(); }, [&] { L.generation(); }), "") << Wo;
    } else if (Was == 5) {
      ASSERT_EQ(L.vergleiche(W), "") << Wo;
    } else if (Was == 6) {
      // von Hand, in beiden gleich
      for (int i = zahl(1, 20); i > 0; --i) {
        const int c = zahl(0, W.Spalten() - 1), r = zahl(0, W.Zeilen() - 1), t = zahl(naiv, Strategienzahl(W.Versuch));
        const int32_t g = zahl(0, 2) == 0 ? zahl(0, 150) : W.Feld(c, r).Gewinn;
        const bool umdenken = zahl(0, 3) == 0;
        for (tPartner* Q : {&W.aendereFeld(c, r), &L.P(c, r)}) {
          Q->Typ = Q->NeuerTyp = t;
          Q->Gewinn = g;
          if (umdenken) Q->Gedaechtnis[1 + (c + r) % 8] = !Q->Gedaechtnis[1 + (c + r) % 8];
        }
      }
    } else if (Was == 7) {
      ASSERT_EQ(beide([&] { W.Init(); }, [&] { L.V.Init(); }), "") << Wo;
    } else if (Was == 8) {
      W.Versuch = L.V.Versuch = Aufbauten[zahl(0, 3)];
    } else if (Was == 9) {
      ASSERT_EQ(beide(
                    [&] {
                      W.Handel();
                      W.Wahl();
                      W.Wechsel();
                    },
                    [&] { L.generation(); }),
                "")
          << Wo;
    } else if (Was == 10) {
      belege(zahl(0, F().Belegungen - 1));
    }
    // 11: nur Zählung und Bild, wie nach jedem Schritt
    ASSERT_EQ(L.vergleicheLeser(W), "") << Wo;
  }
  ASSERT_EQ(L.vergleiche(W), "");
}

INSTANTIATE_TEST_SUITE_P(JederFall, GitterGleichtRegel,
                         ::testing::Combine(::testing::ValuesIn(Faelle()), ::testing::ValuesIn(Fassungen),
                                            ::testing::Values(Zufallsart::Kongruenz, Zufallsart::Pcg)),
                         [](const ::testing::TestParamInfo<Parameter>& Info) {
                           return std::get<0>(Info.param).Name + "_" + std::get<1>(Info.param).Name + "_" +
                                  Erzeugername(std::get<2>(Info.param));
                         });

// Ohne Wahl rechnet die schnellste Fassung, die dieser Bau hat und der Prozessor ausführt.
TEST(FassungBeimStart, DieSchnellsteAusfuehrbare)
{
  const Fassung* Schnellste = nullptr;
  for (const Fassung& A : Fassungen)
    if (ausfuehrbar(A)) Schnellste = &A;
  EXPECT_TRUE(ausfuehrbar(Fassungen[0])) << "die allgemeine rechnet auf jedem Prozessor";
  ASSERT_NE(Schnellste, nullptr);
  EXPECT_TRUE(gewaehlt(*Schnellste)) << Schnellste->Name;
}

}  // namespace
