// Zwischen den Generationen hält das Rechengitter den Zustand, und die Partner
// werden erst zurückgeschrieben, wenn jemand sie liest. Gleich bleiben muss, was
// jeder Leser sieht: die Partner über Feld, Zählung und Bild ohne Zurückschreiben.

#include "Regellauf.h"

#include "model/Versuch.h"
#include "model/uWelt.h"
#include "platform/TCanvas.h"
#include "platform/Zufall.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace {

// Zählung und Bild von W, ohne die Partner zurückzuschreiben, gegen die Partner
// der Regelwelt; leer, wenn gleich
std::string vergleicheLeser(const tWelt& W, Regellauf& L)
{
  const tZaehlung Z = W.Zaehlung();
  const tStartbild B = W.Bild();
  tZaehlung Soll;
  for (int c = 0; c < Groesse; ++c)
    for (int r = 0; r < Groesse; ++r) {
      const tPartner& R = L.P(c, r);
      ++Soll.Anzahl[R.Typ & 3];
      Soll.Gesamtgewinn += R.Gewinn;
      if (B[static_cast<size_t>(c)][static_cast<size_t>(r)] != R.Typ)
        return "Bild bei " + std::to_string(c) + "," + std::to_string(r);
    }
  for (int t = 0; t < 4; ++t)
    if (Z.Anzahl[t] != Soll.Anzahl[t])
      return "Anzahl von Typ " + std::to_string(t) + ": " + std::to_string(Z.Anzahl[t]) + " statt " +
             std::to_string(Soll.Anzahl[t]);
  if (Z.Gesamtgewinn != Soll.Gesamtgewinn)
    return "Gesamtgewinn " + std::to_string(Z.Gesamtgewinn) + " statt " + std::to_string(Soll.Gesamtgewinn);
  return "";
}

// Ein Aufbau, in dem jeder Ausgang zieht, mit Irrtum und schiefen Anteilen
tVersuch Eigener()
{
  tVersuch V;
  liesAuszahlung("3-12,0-3,1-25,0-2", V);
  liesAnteile("2:1:3", V);
  V.Irrtum = 7;
  return V;
}

struct Fall {
  const char* Name;
  tVersuch Versuch;
  Zufallsart Art;
};

class Zustand : public ::testing::TestWithParam<Fall> {
 protected:
  TCanvas OhneBild;
  tWelt W{&OhneBild};
};

// Tausend Generationen im Gitter, ohne dazwischen zu lesen, gegen tausend
// Partner für Partner ab demselben Zufallszustand; gelesen wird einmal am Ende.
TEST_P(Zustand, TausendGenerationenOhneLesenGleichenDerRegel)
{
  const Fall& F = GetParam();
  for (uint32_t Start : {11u, 4242u, 3000000017u}) {
    Zufallsbereich Erzeuger(F.Art, Start);
    W.Versuch = F.Versuch;
    W.Init();
    auto L = std::make_unique<Regellauf>();
    L->uebernimm(W);
    const uint64_t Anfang = Zufallsstand();
    for (int g = 0; g < 1000; ++g) W.Generation();
    const uint64_t Ende = Zufallsstand();
    setzeZufallsstand(Anfang);
    for (int g = 0; g < 1000; ++g) L->generation();
    ASSERT_EQ(Zufallsstand(), Ende) << "Start " << Start;
    ASSERT_EQ(vergleicheLeser(W, *L), "") << "Start " << Start;
    ASSERT_EQ(L->vergleiche(W), "") << "Start " << Start;
  }
}

// Beliebige Folgen aus Generationen, Lesen über Feld, Zählung und Bild, von
// Hand gesetzten Partnern, Init, neuem Aufbau und den drei Phasen einzeln: nach
// jedem Schritt sieht jeder Leser, was die Regel Partner für Partner ergibt.
TEST_P(Zustand, JederLeserSiehtNachJederFolgeDieRegel)
{
  const Fall& F = GetParam();
  Zufallsbereich Erzeuger(F.Art, 99);
  W.Versuch = F.Versuch;
  W.Init();
  auto L = std::make_unique<Regellauf>();
  L->uebernimm(W);
  std::mt19937 Folge(2026);
  const auto zahl = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(Folge); };
  const tVersuch Aufbauten[] = {F.Versuch, tVersuch{}, Eigener()};
  for (int Zug = 0; Zug < 1500; ++Zug) {
    const int Art = zahl(0, 11);
    std::string Was;
    if (Art <= 4) {
      Was = "Generation";
      const uint64_t Vorher = Zufallsstand();
      W.Generation();
      const uint64_t Nachher = Zufallsstand();
      setzeZufallsstand(Vorher);
      L->generation();
      ASSERT_EQ(Zufallsstand(), Nachher) << "Zug " << Zug;
    } else if (Art == 5) {
      Was = "Feld lesen";
      ASSERT_EQ(L->vergleiche(W), "") << "Zug " << Zug;
    } else if (Art == 6) {
      Was = "von Hand";
      for (int i = zahl(1, 20); i > 0; --i) {
        const int c = zahl(0, Groesse - 1), r = zahl(0, Groesse - 1), t = zahl(naiv, gewitzt);
        const int32_t g = zahl(0, 2) == 0 ? zahl(0, 150) : W.Feld(c, r).Gewinn;
        const bool umdenken = zahl(0, 3) == 0;
        for (tPartner* Q : {&W.aendereFeld(c, r), &L->P(c, r)}) {
          Q->Typ = Q->NeuerTyp = t;
          Q->Gewinn = g;
          if (umdenken) Q->Gedaechtnis[1 + (c + r) % 8] = !Q->Gedaechtnis[1 + (c + r) % 8];
        }
      }
    } else if (Art == 7) {
      Was = "Init";
      const uint64_t Vorher = Zufallsstand();
      W.Init();
      const uint64_t Nachher = Zufallsstand();
      setzeZufallsstand(Vorher);
      L->V.Init();
      ASSERT_EQ(Zufallsstand(), Nachher) << "Zug " << Zug;
    } else if (Art == 8) {
      Was = "Aufbau";
      W.Versuch = L->V.Versuch = Aufbauten[zahl(0, 2)];
    } else if (Art == 9) {
      Was = "Phasen einzeln";
      const uint64_t Vorher = Zufallsstand();
      W.Handel();
      W.Wahl();
      W.Wechsel();
      const uint64_t Nachher = Zufallsstand();
      setzeZufallsstand(Vorher);
      L->generation();
      ASSERT_EQ(Zufallsstand(), Nachher) << "Zug " << Zug;
    } else {
      Was = "Zählung und Bild";
    }
    ASSERT_EQ(vergleicheLeser(W, *L), "") << "Zug " << Zug << " nach " << Was;
  }
  ASSERT_EQ(L->vergleiche(W), "");
}

INSTANTIATE_TEST_SUITE_P(Aufbau, Zustand,
                         ::testing::Values(Fall{"Vorgabe", tVersuch{}, Zufallsart::Kongruenz},
                                           Fall{"VorgabePcg", tVersuch{}, Zufallsart::Pcg},
                                           Fall{"Eigener", Eigener(), Zufallsart::Kongruenz},
                                           Fall{"EigenerPcg", Eigener(), Zufallsart::Pcg}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
