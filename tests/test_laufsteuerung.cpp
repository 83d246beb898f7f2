#include "JederPartner.h"
#include "ui/uMarktgitter.h"

#include "Gitterfarben.h"

#include "model/Aufbau.h"
#include "model/uWelt.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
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
  void merke(std::string_view Name, const std::string& Wert) override
  {
    Gemerkt.push_back(std::string(Name) + "=" + Wert);
  }
  bool frage(const std::string& Text) override
  {
    Ereignisse.push_back("Frage " + Text);
    return Antwort;
  }
  bool Antwort = false;  // was frage antwortet
  std::vector<std::string> Ereignisse;
  std::vector<std::string> Gemerkt;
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

// Der Link gibt das Gitter weiter, sobald ein Quadrat von Hand gesetzt ist, in
// der Größe der Welt, auch wenn der Aufbau schon eine andere für den nächsten
// Neustart hat; nach dem Neustart wieder den Aufbau, wie er gilt.
TEST_F(Laufsteuerung, DerLinkGibtQuadrateVonHandWeiter)
{
  const tAufbauteil& Startbild = *AufbauteilNamens("startbild");
  EXPECT_FALSE(Form->GitterVonHand);
  EXPECT_EQ(Startbild.schreibe(Form->Linkaufbau()), "");
  ASSERT_EQ(Form->setzeAufbau(*AufbauteilNamens("groesse"), "30x20"), "");
  Form->bEinzelschrittClick();
  EXPECT_EQ(Startbild.schreibe(Form->Linkaufbau()), "") << "ein Schritt setzt nichts von Hand";
  const int32_t Typ = Welt->Feld(0, 0).Typ;
  Form->maleQuadrat(0, 0, Typ);
  EXPECT_FALSE(Form->GitterVonHand) << "derselbe Typ ändert nichts";
  Form->klickeQuadrat(0, 0);
  ASSERT_TRUE(Form->GitterVonHand);
  const tVersuch L = Form->Linkaufbau();
  EXPECT_EQ(L.Startbild, Welt->Bild());
  EXPECT_EQ(schreibeGroesse(L), "50x50");
  EXPECT_EQ(liesStartbildKurz(Startbild.schreibe(L)), Welt->Bild());
  EXPECT_EQ(schreibeGroesse(Form->Aufbau()), "30x20") << "der Aufbau selbst bleibt";
  EXPECT_TRUE(Form->Aufbau().Startbild.frei());
  Form->bNeustartClick();
  EXPECT_FALSE(Form->GitterVonHand);
  EXPECT_EQ(Startbild.schreibe(Form->Linkaufbau()), "");
  EXPECT_EQ(schreibeGroesse(Form->Linkaufbau()), "30x20");
}

// Was ein Neustart behält, meldet die Laufsteuerung der Ansicht, sobald es
// gewählt ist, und nur das: Farben und Tempo, kein abgewiesener Wert, kein anderer Teil.
TEST_F(Laufsteuerung, GemerkteWahlenGehenAnDieAnsicht)
{
  const TFarbsatz* const Vorher = Farbsatz;
  Form->setzeFarben(Kontrastfarben);
  EXPECT_EQ(Form->setzeAufbau(*AufbauteilNamens("tempo"), "25"), "");
  EXPECT_NE(Form->setzeAufbau(*AufbauteilNamens("tempo"), "7"), "");
  EXPECT_EQ(Form->setzeAufbau(*AufbauteilNamens("irrtum"), "4"), "");
  Form->setzeFarben(Standardfarben);
  EXPECT_THAT(Form->Gemerkt, ::testing::ElementsAre("farben=kontrast", "tempo=25", "farben=standard"));
  for (const std::string_view Name : Gemerkte) EXPECT_FALSE(Form->Wahl(Name).empty()) << Name;
  Farbsatz = Vorher;
}

// "Ende" fragt nur, solange Quadrate von Hand weder gesichert noch zurückgesetzt
// sind; auf "Nein" läuft alles weiter wie vorher.
TEST_F(Laufsteuerung, EndeFragtNurNachQuadratenVonHand)
{
  const struct Fall {
    const char* Name;
    std::function<void(TLaufsteuerung&)> Vorher;
    bool Fragt;
  } Faelle[] = {
      {"gleich nach dem Start", [](TLaufsteuerung&) {}, false},
      {"nach Schritten und Lauf", [](TLaufsteuerung& F) { F.bEinzelschrittClick(), F.bStartClick(), F.bStopClick(); },
       false},
      {"nach einem Klick", [](TLaufsteuerung& F) { F.klickeQuadrat(3, 4); }, true},
      {"nach Ziehen", [](TLaufsteuerung& F) { F.maleQuadrat(5, 5, Welt->Feld(5, 5).Typ % gewitzt + 1); }, true},
      {"von Hand, dann Schritte", [](TLaufsteuerung& F) { F.klickeQuadrat(3, 4), F.bEinzelschrittClick(); }, true},
      {"von Hand, dann Start", [](TLaufsteuerung& F) { F.klickeQuadrat(3, 4), F.bStartClick(); }, true},
      {"von Hand, dann Neustart", [](TLaufsteuerung& F) { F.klickeQuadrat(3, 4), F.bNeustartClick(); }, false},
      {"von Hand, dann gesichert", [](TLaufsteuerung& F) { F.klickeQuadrat(3, 4), F.merkeGesichert(); }, false},
      {"gesichert, dann wieder von Hand",
       [](TLaufsteuerung& F) { F.klickeQuadrat(3, 4), F.merkeGesichert(), F.klickeQuadrat(3, 4); }, true},
      {"im Lauf geklickt (wirkungslos)", [](TLaufsteuerung& F) { F.bStartClick(), F.klickeQuadrat(3, 4); }, false},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(F.Name);
    Form->bNeustartClick();
    Form->bStopClick();
    // Dasselbe Quadrat auf denselben Typ gemalt ändert nichts und zählt nicht.
    Form->maleQuadrat(5, 5, Welt->Feld(5, 5).Typ);
    F.Vorher(*Form);
    EXPECT_EQ(Form->VonHand(), F.Fragt);
    const int32_t Takt = Form->Interval();
    Ereignisse().clear();
    Form->Antwort = false;
    Form->bEndeClick();
    if (F.Fragt) {
      EXPECT_THAT(Ereignisse(), ::testing::ElementsAre(std::string("Frage ") + Endefrage));
      EXPECT_EQ(Form->Interval(), Takt) << "auf Nein läuft es weiter";
      Ereignisse().clear();
      Form->Antwort = true;
      Form->bEndeClick();
      std::vector<std::string> Soll = {std::string("Frage ") + Endefrage, "Takt 0", "Ende"};
      if (Takt == 0) Soll.erase(Soll.begin() + 1);
      EXPECT_EQ(Ereignisse(), Soll);
      EXPECT_EQ(Form->Interval(), 0);
    } else {
      EXPECT_THAT(Ereignisse(), ::testing::Not(::testing::Contains(::testing::StartsWith("Frage"))));
      EXPECT_EQ(Ereignisse().back(), "Ende");
    }
  }
}

// Der Zeiger der Tastatur: ein Quadrat je Pfeil, am Rand bleibt er, im Lauf
// rührt er sich nicht; Leertaste oder Enter wirken wie ein Klick auf sein Quadrat.
TEST_F(Laufsteuerung, ZeigerDerTastaturWandertUndSetztQuadrate)
{
  EXPECT_EQ(Form->ZeigerSpalte(), 0);
  EXPECT_EQ(Form->ZeigerZeile(), 0);
  const struct {
    int32_t dSpalte, dZeile;
    bool Bewegt;
    int32_t Spalte, Zeile;
  } Zuege[] = {{-1, 0, false, 0, 0}, {0, -1, false, 0, 0}, {1, 0, true, 1, 0},   {0, 1, true, 1, 1},
               {1, 1, true, 2, 2},   {-1, 0, true, 1, 2},  {48, 0, true, 49, 2}, {1, 0, false, 49, 2}};
  for (const auto& Z : Zuege) {
    EXPECT_EQ(Form->bewegeZeiger(Z.dSpalte, Z.dZeile), Z.Bewegt) << Z.dSpalte << "," << Z.dZeile;
    EXPECT_EQ(Form->ZeigerSpalte(), Z.Spalte);
    EXPECT_EQ(Form->ZeigerZeile(), Z.Zeile);
  }
  const int32_t Vorher = Welt->Feld(49, 2).Typ;
  EXPECT_EQ(Form->klickeZeiger(), Vorher % gewitzt + 1);
  EXPECT_EQ(Welt->Feld(49, 2).Typ, Vorher % gewitzt + 1);
  EXPECT_EQ(Form->Zaehlung, Zaehlungstext(*Welt));
  EXPECT_TRUE(Form->VonHand());

  Form->bStartClick();
  EXPECT_FALSE(Form->bewegeZeiger(-1, 0));
  EXPECT_EQ(Form->klickeZeiger(), 0);
  EXPECT_EQ(Form->ZeigerSpalte(), 49);
  Form->bStopClick();

  // Nach einem Neustart in einer kleineren Welt steht er in ihr.
  EXPECT_EQ(Form->setzeAufbau(*AufbauteilNamens("groesse"), "20x10"), "");
  Form->bNeustartClick();
  EXPECT_EQ(Form->klickeZeiger(), Welt->Feld(19, 2).Typ);
  EXPECT_EQ(Form->ZeigerSpalte(), 19);
  EXPECT_EQ(Form->ZeigerZeile(), 2);
}

// F5 oder B: im Lauf "Stop", sonst "Start" (das auch das Diagramm leert)
TEST_F(Laufsteuerung, LaufSchaltenWechseltZwischenStartUndStop)
{
  Diagramm->zeichne();
  Form->schalteLauf();
  EXPECT_EQ(Form->Interval(), Taktdauer);
  EXPECT_TRUE(Diagramm->ersterPunkt);
  Diagramm->zeichne();
  Form->schalteLauf();
  EXPECT_EQ(Form->Interval(), 0);
  EXPECT_FALSE(Diagramm->ersterPunkt) << "Stop leert nichts";
  Form->schalteLauf();
  EXPECT_EQ(Form->Interval(), Taktdauer);
}

// Beim Vorführen bleibt die Schrift auf kleinen Schirmen, wo das Gitter jedes Pixel
// braucht; auf 1080 Pixeln Höhe sind Knöpfe (13 Pixel im Entwurf) mindestens 20
// und die Legende (11) mindestens 16 Pixel groß (gerundet, wie skaliere rundet),
// auf höheren Schirmen noch größer.
TEST(Vorfuehren, SchriftWaechstAbEinerHoeheMitDemSchirm)
{
  const struct {
    int32_t Hoehe;
    double Mindestens, Hoechstens;
  } Faelle[] = {{600, 1.0, 1.0},        {768, 1.0, 1.0},  {800, 1.0, 1.0}, {1040, 19.5 / 13, 1.6},
                {1080, 20.0 / 13, 1.7}, {1440, 2.0, 2.2}, {2160, 3.0, 3.3}};
  double Vorher = 0;
  for (const auto& F : Faelle) {
    const double M = Vorfuehrschrift(F.Hoehe);
    EXPECT_GE(M, F.Mindestens) << F.Hoehe;
    EXPECT_LE(M, F.Hoechstens) << F.Hoehe;
    EXPECT_GE(M, Vorher) << F.Hoehe;
    Vorher = M;
  }
  EXPECT_GE(std::lround(11 * Vorfuehrschrift(1080)), 16);
  EXPECT_GE(std::lround(13 * Vorfuehrschrift(1040)), 20);
}

// Was Bildschirmleser über die Farben hören, folgt dem Farbsatz.
TEST(Farbnamen, GitterUndLegendeNennenDieFarbenIhresSatzes)
{
  EXPECT_EQ(Gitterfarbtext(Standardfarben), "grün naiv, rot böse, gelb gewitzt");
  EXPECT_EQ(Legendentext(Standardfarben), "naiv grün, böse rot, gewitzt orange, Gesamtgewinn schwarz");
  EXPECT_EQ(Gitterfarbtext(Kontrastfarben), "himmelblau naiv, rostrot böse, hellgelb gewitzt");
  EXPECT_EQ(Legendentext(Kontrastfarben), "naiv blau, böse dunkelbraun, gewitzt ocker, Gesamtgewinn schwarz");
  for (const std::string& Text : {Gitterfarbtext(Kontrastfarben), Legendentext(Kontrastfarben)}) {
    std::istringstream Woerter(Text);
    for (std::string Wort; Woerter >> Wort;) {
      if (Wort.back() == ',') Wort.pop_back();
      EXPECT_THAT(Wort, ::testing::Not(::testing::AnyOf("grün", "rot", "gelb", "orange"))) << Text;
    }
  }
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

// Der Verlauf: Generation 0 nach dem Start, je Schritt eine mehr, über Stop und
// Start hinweg (in der Lehrsicht auch im Bild), neu nach "Neustart"; ein Quadrat
// von Hand zählt die jetzige Generation neu.
TEST_F(Laufsteuerung, VerlaufFolgtDenGenerationen)
{
  const auto Gezaehlt = [] {
    const tZaehlung Z = Welt->Zaehlung();
    return std::vector<int64_t>{Z.Anzahl[naiv], Z.Anzahl[boese], Z.Anzahl[gewitzt], Z.Gesamtgewinn};
  };
  const auto Letzter = [] {
    const tZaehlung& Z = Diagramm->Verlauf.back();
    return std::vector<int64_t>{Z.Anzahl[naiv], Z.Anzahl[boese], Z.Anzahl[gewitzt], Z.Gesamtgewinn};
  };
  ASSERT_EQ(Diagramm->Verlauf.size(), 1u);
  EXPECT_EQ(Letzter(), Gezaehlt());
  Diagramm->setzeAchsen(true);
  Form->bStartClick();
  for (int i = 0; i < 3; ++i) Form->Timer1Timer();
  Form->bStopClick();
  Form->bStartClick();
  Form->Timer1Timer();
  Form->bStopClick();
  ASSERT_EQ(Diagramm->Verlauf.size(), 5u);
  EXPECT_EQ(Letzter(), Gezaehlt());
  const TColor Farbe = Lehrfarbe(naiv);
  int32_t Punkte = 0;
  for (int32_t y = 0; y < Diagramm->Anzeige.Hoehe(); ++y)
    for (int32_t x = 0; x < Diagramm->Anzeige.Breite(); ++x) Punkte += Diagramm->Anzeige.Pixel(x, y) == Farbe;
  EXPECT_GT(Punkte, 0) << "der Verlauf steht nach Stop und Start nicht mehr im Bild";

  const int32_t Vorher = Welt->Feld(4, 5).Typ;
  ASSERT_NE(Form->klickeQuadrat(4, 5), 0);
  EXPECT_NE(Welt->Feld(4, 5).Typ, Vorher);
  ASSERT_EQ(Diagramm->Verlauf.size(), 5u);
  EXPECT_EQ(Letzter(), Gezaehlt());

  Form->bNeustartClick();
  ASSERT_EQ(Diagramm->Verlauf.size(), 1u);
  EXPECT_EQ(Letzter(), Gezaehlt());
}

// Was "Zurück" wiederherstellen muss: alles, woraus die nächste Generation folgt
struct tLaufstand {
  std::vector<int32_t> Partner;  // je Partner Typ, neuer Typ, Gewinn und Gedächtnis
  Zufallszustand Zufall;
  int32_t Generation;
  size_t Verlaufslaenge;
  bool operator==(const tLaufstand& B) const
  {
    return Partner == B.Partner && Zufall.Art == B.Zufall.Art && Zufall.Kongruenz == B.Zufall.Kongruenz &&
           Zufall.Pcg.Zustand == B.Zufall.Pcg.Zustand && Zufall.Pcg.Inkrement == B.Zufall.Pcg.Inkrement &&
           Generation == B.Generation && Verlaufslaenge == B.Verlaufslaenge;
  }
};

tLaufstand jetzt()
{
  tLaufstand S{{}, Zufallsbereich::jetzt(), Generation, Diagramm->Verlauf.size()};
  for (int32_t c = 0; c < Welt->Spalten(); ++c)
    for (int32_t r = 0; r < Welt->Zeilen(); ++r) {
      const tPartner& P = Welt->Feld(c, r);
      S.Partner.insert(S.Partner.end(), {P.Typ, P.NeuerTyp, P.Gewinn});
      for (int32_t d = 1; d <= 8; ++d) S.Partner.push_back(P.Gedaechtnis[d]);
    }
  return S;
}

struct tZurueckfall {
  const char* Name;
  Zufallsart Art;
  const char* Irrtum;
};

class LaufsteuerungZurueck : public Laufsteuerung, public ::testing::WithParamInterface<tZurueckfall> {};

// Zurück und wieder vor gibt dieselben Generationen, mit beiden Erzeugern und
// mit Irrtum, der in jeder Generation zusätzlich zieht; zurück geht es auch vor
// einen Klick auf ein Quadrat, aber nicht im Lauf und nicht vor den Neustart.
TEST_P(LaufsteuerungZurueck, ZurueckUndWiederVorGibtDieselbenGenerationen)
{
  const tZurueckfall& F = GetParam();
  Zufallsbereich Quelle(F.Art, 4711);
  ASSERT_EQ(Form->setzeAufbau(*AufbauteilNamens("irrtum"), F.Irrtum), "");
  Form->bNeustartClick();
  EXPECT_FALSE(Form->bZurueckClick()) << "vor dem Neustart";
  std::vector<tLaufstand> Staende = {jetzt()};
  for (int i = 0; i < 6; ++i) {
    Form->bEinzelschrittClick();
    Staende.push_back(jetzt());
  }
  for (int i = 5; i >= 2; --i) {
    ASSERT_TRUE(Form->bZurueckClick());
    ASSERT_TRUE(jetzt() == Staende[i]) << "zurück auf Generation " << i;
    EXPECT_EQ(Form->Zaehlung, Zaehlungstext(*Welt));
  }
  for (int i = 3; i <= 6; ++i) {
    Form->bEinzelschrittClick();
    ASSERT_TRUE(jetzt() == Staende[i]) << "wieder vor auf Generation " << i;
  }

  ASSERT_NE(Form->klickeQuadrat(0, 0), 0);
  ASSERT_FALSE(jetzt() == Staende[6]);
  ASSERT_TRUE(Form->bZurueckClick());
  EXPECT_TRUE(jetzt() == Staende[6]) << "vor den Klick";

  Form->bStartClick();
  EXPECT_FALSE(Form->bZurueckClick()) << "im Lauf";
  EXPECT_TRUE(jetzt() == Staende[6]);
}

INSTANTIATE_TEST_SUITE_P(Erzeuger, LaufsteuerungZurueck,
                         ::testing::Values(tZurueckfall{"Kongruenz", Zufallsart::Kongruenz, "0"},
                                           tZurueckfall{"KongruenzMitIrrtum", Zufallsart::Kongruenz, "30"},
                                           tZurueckfall{"Pcg", Zufallsart::Pcg, "0"},
                                           tZurueckfall{"PcgMitIrrtum", Zufallsart::Pcg, "30"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Höchstens so viele Schritte zurück, wie der Weg hält; die ältesten fallen heraus.
TEST_F(Laufsteuerung, ZurueckHoechstensHundertSchritte)
{
  for (size_t i = 0; i < RueckschritteHoechstens + 5; ++i) Form->bEinzelschrittClick();
  EXPECT_EQ(Form->Rueckschritte(), RueckschritteHoechstens);
  size_t Zurueck = 0;
  while (Form->bZurueckClick()) ++Zurueck;
  EXPECT_EQ(Zurueck, RueckschritteHoechstens);
  EXPECT_EQ(Generation, 5);
  EXPECT_EQ(Diagramm->Verlauf.size(), 6u);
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
