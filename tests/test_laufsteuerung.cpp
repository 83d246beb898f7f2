#include "JederPartner.h"
#include "ui/uMarktgitter.h"

#include "Gitterfarben.h"

#include "model/uWelt.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ein Hauptfenster ohne Fenster: schreibt nur mit, was die Laufsteuerung zeigen lässt.
class Hauptfensterlos : public TMarktgitterAnsicht, public TLaufsteuerung {
 public:
  Hauptfensterlos() : TLaufsteuerung(static_cast<TMarktgitterAnsicht&>(*this)) {}
  void zeigeGitter() override { Ereignisse.push_back("Gitter"); }
  void zeigeGeneration(const std::string& Text) override { Ereignisse.push_back("Zaehler " + Text); }
  void setzeTakt(int32_t Millisekunden) override { Ereignisse.push_back("Takt " + std::to_string(Millisekunden)); }
  void beende() override { Ereignisse.push_back("Ende"); }
  void zeigeZaehlung(const std::string& Text) override { Zaehlung = Text; }
  void zeigeStartwert(const std::string& Text) override { Ereignisse.push_back(Text); }
  std::vector<std::string> Ereignisse;
  std::string Zaehlung;
};

// Ein Diagrammfenster, das nur sagt, ob es zu sehen ist
class Tafel : public TDiagrammAnsicht {
 public:
  void Show() override { Sichtbar = true; }
  void Hide() override { Sichtbar = false; }
  bool Visible() const override { return Sichtbar; }
  TGroesse AnzeigeGroesse() const override { return {AnzeigeStartBreite, AnzeigeStartHoehe}; }
  void zeigeAn(const TBitmap&) override {}
  bool Sichtbar = false;
};

class Laufsteuerung : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Programm = starteProgramm(
        20261224,
        [this] {
          auto F = std::make_unique<Hauptfensterlos>();
          Form = F.get();
          return F;
        },
        [](TDiagramm&) { return std::make_unique<Tafel>(); });
  }
  std::vector<std::string>& Ereignisse() { return Form->Ereignisse; }

  TProgramm Programm;
  Hauptfensterlos* Form = nullptr;
};

TEST_F(Laufsteuerung, StartBautWeltUndDiagrammInDieserFolge)
{
  EXPECT_EQ(Form1, Form);
  EXPECT_EQ(Programm.Startwert, 20261224u);
  ASSERT_NE(Welt, nullptr);
  ASSERT_NE(Diagramm, nullptr);
  EXPECT_TRUE(Diagramm->Visible());
  EXPECT_EQ(Generation, 0);
  EXPECT_THAT(Ereignisse(), ::testing::ElementsAre("Zaehler 0", "Gitter", "Startwert 20261224"));
  EXPECT_EQ(gitterFehler(*Welt, [this](int x, int y) { return Form->Flaeche.Pixel(x, y); }), "");
  // Die Belegung aus genau einem Zurücksetzen; das Diagramm zieht nichts.
  uint32_t Zustand = 20261224;
  for (int i = 0; i < Partnerzahl; ++i) Zustand = Zustand * RandFaktor + 1;
  EXPECT_EQ(RandSeed, Zustand);
}

// Was jeder Handler an Welt, Zähler, Takt und Diagramm ändert, als Folge von Klicks
TEST_F(Laufsteuerung, HandlerAendernZaehlerTaktUndDiagramm)
{
  struct Schritt {
    const char* Name;
    std::function<void(TLaufsteuerung&)> Handler;
    int32_t Generation, Intervall;
    bool DiagrammNeu;                     // Init: der nächste Punkt merkt sich nur die Werte
    std::vector<std::string> Ereignisse;  // was die Ansicht dabei sieht
  };
  const Schritt Folge[] = {
      {"Einzelschritt", [](TLaufsteuerung& F) { F.bEinzelschrittClick(); }, 1, 0, false, {"Zaehler 1", "Gitter"}},
      {"Einzelschritt", [](TLaufsteuerung& F) { F.bEinzelschrittClick(); }, 2, 0, false, {"Zaehler 2", "Gitter"}},
      {"Start", [](TLaufsteuerung& F) { F.bStartClick(); }, 2, Taktdauer, true, {"Takt 10"}},
      {"Tick", [](TLaufsteuerung& F) { F.Timer1Timer(); }, 3, Taktdauer, false, {"Zaehler 3", "Gitter"}},
      // Ein zweites "Start" leert das Diagramm, lässt den Takt aber laufen.
      {"Start im Lauf", [](TLaufsteuerung& F) { F.bStartClick(); }, 3, Taktdauer, true, {}},
      {"Neustart im Lauf", [](TLaufsteuerung& F) { F.bNeustartClick(); }, 0, Taktdauer, true, {"Zaehler 0", "Gitter"}},
      {"Stop", [](TLaufsteuerung& F) { F.bStopClick(); }, 0, 0, false, {"Takt 0"}},
      {"Stop im Halt", [](TLaufsteuerung& F) { F.bStopClick(); }, 0, 0, false, {}},
      {"Einzelschritt", [](TLaufsteuerung& F) { F.bEinzelschrittClick(); }, 1, 0, false, {"Zaehler 1", "Gitter"}},
  };
  for (const Schritt& S : Folge) {
    SCOPED_TRACE(S.Name);
    Ereignisse().clear();
    Diagramm->zeichne();  // danach merkt sich der Plot nichts mehr vor
    S.Handler(*Form);
    EXPECT_EQ(Generation, S.Generation);
    EXPECT_EQ(Form->Interval(), S.Intervall);
    EXPECT_EQ(Diagramm->ersterPunkt, S.DiagrammNeu);
    EXPECT_EQ(Ereignisse(), S.Ereignisse);
    EXPECT_EQ(gitterFehler(*Welt, [this](int x, int y) { return Form->Flaeche.Pixel(x, y); }), "");
    EXPECT_EQ(Form->Zaehlung, Zaehlungstext(*Welt));
  }
}

// Die Zählung in Worten, gegen eine von Hand gesetzte Welt
TEST_F(Laufsteuerung, ZaehlungNenntJedeStrategieMitIhrerZahl)
{
  int i = 0;
  jederPartner(*Welt, [&](tPartner& P) {
    P.Typ = i < 7 ? boese : i < 2000 ? naiv : gewitzt;
    ++i;
  });
  EXPECT_EQ(Zaehlungstext(*Welt), "naiv 1993 · böse 7 · gewitzt 500");
  Form->bNeustartClick();
  int Anzahl[4] = {};
  jederPartner(*Welt, [&](tPartner& P) { ++Anzahl[P.Typ]; });
  EXPECT_EQ(Form->Zaehlung, "naiv " + std::to_string(Anzahl[naiv]) + " · böse " + std::to_string(Anzahl[boese]) +
                                " · gewitzt " + std::to_string(Anzahl[gewitzt]));
}

// Mit vier Anteilen spielt pawlow nach dem Neustart mit: die Zählung nennt ihn,
// ein Klick geht auch durch ihn, und die Legende hat seinen Eintrag; mit drei
// wieder nicht, und die Legende ist wieder die alte.
TEST_F(Laufsteuerung, PawlowInZaehlungKlickUndLegende)
{
  std::vector<TColor> Alt;
  for (int y = 0; y < Diagramm->Image1.Hoehe(); ++y)
    for (int x = 0; x < Diagramm->Image1.Breite(); ++x) Alt.push_back(Diagramm->Image1.Pixel(x, y));
  liesAnteile("1:1:1:1", Form->Aufbau());
  Form->bNeustartClick();
  int Anzahl[5] = {};
  jederPartner(*Welt, [&](tPartner& P) { ++Anzahl[P.Typ]; });
  ASSERT_GT(Anzahl[pawlow], 0);
  EXPECT_EQ(Form->Zaehlung, "naiv " + std::to_string(Anzahl[naiv]) + " · böse " + std::to_string(Anzahl[boese]) +
                                " · gewitzt " + std::to_string(Anzahl[gewitzt]) + " · pawlow " +
                                std::to_string(Anzahl[pawlow]));
  EXPECT_EQ(Diagramm->Strategien, pawlow);
  EXPECT_EQ(Diagramm->Image1.Pixel(262 + 15, 10), clBlue) << "die Marke von pawlow";
  EXPECT_EQ(Diagramm->Image1.Pixel(390, 10), clBlack) << "die Linie des Gesamtgewinns rückt nach rechts";
  Form->maleQuadrat(3, 4, gewitzt);
  EXPECT_EQ(Form->klickeQuadrat(3, 4), pawlow);
  EXPECT_EQ(Form->klickeQuadrat(3, 4), naiv);

  liesAnteile("1:1:1", Form->Aufbau());
  Form->bNeustartClick();
  EXPECT_EQ(Form->Zaehlung.find("pawlow"), std::string::npos);
  Form->maleQuadrat(3, 4, gewitzt);
  EXPECT_EQ(Form->klickeQuadrat(3, 4), naiv);
  size_t i = 0;
  for (int y = 0; y < Diagramm->Image1.Hoehe(); ++y)
    for (int x = 0; x < Diagramm->Image1.Breite(); ++x)
      ASSERT_EQ(Diagramm->Image1.Pixel(x, y), Alt[i++]) << x << "," << y;
}

TEST_F(Laufsteuerung, DiagrammKnopfWechseltDieSichtbarkeitUndEndeHaeltDenTaktAn)
{
  Form->bDiagrammClick();
  EXPECT_FALSE(Diagramm->Visible());
  Form->bDiagrammClick();
  EXPECT_TRUE(Diagramm->Visible());

  // Ohne Diagramm (es ist schon abgebaut) tun die Knöpfe, was ohne es geht.
  TDiagramm* Vorher = Diagramm;
  Diagramm = nullptr;
  Form->bDiagrammClick();
  Form->bStartClick();
  Form->bNeustartClick();
  Form->bEinzelschrittClick();
  EXPECT_EQ(Generation, 1);
  Diagramm = Vorher;

  Ereignisse().clear();
  Form->bEndeClick();
  EXPECT_THAT(Ereignisse(), ::testing::ElementsAre("Takt 0", "Ende"));
  EXPECT_EQ(Form->Interval(), 0);
}

// Von Hand: ein Klick wechselt die Strategie eines Quadrats, Ziehen malt den Typ
// des ersten weiter, nur im Halt; das Gitter als Startbild gibt es beim Neustart wieder.
TEST_F(Laufsteuerung, QuadrateVonHandUndDasGitterAlsStartbild)
{
  tPartner& P = Welt->aendereFeld(3, 4);
  const int32_t Vorher = P.Typ;
  const uint32_t Zufall = RandSeed;
  const int32_t Neu = Form->klickeQuadrat(3, 4);
  EXPECT_EQ(Neu, Vorher % gewitzt + 1);
  EXPECT_EQ(P.Typ, Neu);
  EXPECT_EQ(P.NeuerTyp, Neu);
  EXPECT_EQ(Form->klickeQuadrat(3, 4), Neu % gewitzt + 1);
  EXPECT_EQ(Form->klickeQuadrat(3, 4), (Neu % gewitzt + 1) % gewitzt + 1);
  EXPECT_EQ(P.Typ, Vorher) << "dreimal geklickt ist es wieder, was es war";
  EXPECT_EQ(Form->klickeQuadrat(50, 0), 0);
  for (int c = 10; c < 20; ++c) Form->maleQuadrat(c, 7, boese);
  for (int c = 10; c < 20; ++c) EXPECT_EQ(Welt->Feld(c, 7).Typ, boese);
  EXPECT_EQ(RandSeed, Zufall) << "von Hand wird nicht gewürfelt";
  EXPECT_EQ(Generation, 0);
  EXPECT_EQ(Form->Zaehlung, Zaehlungstext(*Welt));
  EXPECT_EQ(gitterFehler(*Welt, [this](int x, int y) { return Form->Flaeche.Pixel(x, y); }), "");

  // Im Lauf ändert ein Klick nichts.
  Form->bStartClick();
  EXPECT_EQ(Form->klickeQuadrat(3, 4), 0);
  EXPECT_EQ(P.Typ, Vorher);
  Form->bStopClick();

  // Das Gitter als Startbild: der Neustart zeigt es wieder, die übrigen ziehen nichts.
  Form->merkeGitterAlsStartbild();
  const tStartbild Bild = Welt->Bild();
  Form->bEinzelschrittClick();
  Form->bNeustartClick();
  EXPECT_EQ(Welt->Bild(), Bild);
}

TEST_F(Laufsteuerung, TempoBestimmtDenTakt)
{
  const struct {
    int32_t Tempo, Intervall;
  } Faelle[] = {{100, Taktdauer}, {50, 20}, {25, 40}, {10, 100}, {5, 200}, {2, 500}, {1, 1000}};
  for (const auto& F : Faelle) {
    Form->bStopClick();
    EXPECT_EQ(Form->setzeAufbau(*AufbauteilNamens("tempo"), std::to_string(F.Tempo)), "");
    EXPECT_EQ(Form->Interval(), 0) << "im Halt startet das Tempo nichts";
    Form->bStartClick();
    EXPECT_EQ(Form->Interval(), F.Intervall) << F.Tempo;
  }
  // Im Lauf gilt ein neues Tempo sofort.
  EXPECT_EQ(Form->setzeAufbau(*AufbauteilNamens("tempo"), "100"), "");
  EXPECT_EQ(Form->Interval(), Taktdauer);
}

TEST(LaufsteuerungAbbau, DasProgrammRaeumtSeineGlobalenAuf)
{
  {
    TProgramm P = starteProgramm(
        1, [] { return std::make_unique<Hauptfensterlos>(); }, [](TDiagramm&) { return std::make_unique<Tafel>(); });
    EXPECT_NE(Form1, nullptr);
  }
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(Welt, nullptr);
  EXPECT_EQ(Diagramm, nullptr);
}

}  // namespace
