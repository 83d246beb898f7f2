#include "JederPartner.h"
#include "model/Versuch.h"

#include "Aufbauten.h"
#include "Fassungen.h"
#include "Nachrechnung.h"
#include "Regellauf.h"
#include "Zufallsschritt.h"

#include "model/Aufbau.h"
#include "model/uWelt.h"
#include "platform/Befehlszeile.h"
#include "platform/TCanvas.h"
#include "platform/Zufall.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace {

using ::testing::HasSubstr;

// --- Schreibweisen ---------------------------------------------------------

TEST(Versuch, VorgabeInDenSchreibweisenDerOptionen)
{
  const tVersuch V;
  EXPECT_EQ(schreibeAuszahlung(V), "2-10,0-0,0-19,0-1");
  EXPECT_EQ(schreibeAnteile(V), "1:1:1");
  EXPECT_EQ(schreibeIrrtum(V), "0");
  EXPECT_EQ(schreibeTempo(V), "100");
  EXPECT_TRUE(V.Startbild.frei());
  EXPECT_EQ(V.Startbild.Spalten, 50);
  EXPECT_EQ(V.Startbild.Zeilen, 50);
  EXPECT_EQ(V, Standardversuch);
}

// Ein gültiger Text und wie er danach geschrieben wird
struct Lesefall {
  void (*lies)(std::string_view, tVersuch&);
  std::string (*schreibe)(const tVersuch&);
  const char* Text;
  const char* Geschrieben;
};

TEST(Versuch, GueltigeTexteWerdenGelesenUndGleichGeschrieben)
{
  const Lesefall Faelle[] = {
      {liesAuszahlung, schreibeAuszahlung, "2-10,0-0,0-19,0-1", "2-10,0-0,0-19,0-1"},
      {liesAuszahlung, schreibeAuszahlung, "3-3, 0-5 ,7-1000,\t1000 - 1000", "3-3,0-5,7-1000,1000-1000"},
      {liesAuszahlung, schreibeAuszahlung, "007-08,0-0,0-0,0-0", "7-8,0-0,0-0,0-0"},
      {liesAnteile, schreibeAnteile, "1:1:1", "1:1:1"},
      {liesAnteile, schreibeAnteile, "0:0:1", "0:0:1"},
      {liesAnteile, schreibeAnteile, "998:1:1", "998:1:1"},
      {liesAnteile, schreibeAnteile, "1 : 2 :3", "1:2:3"},
      {liesIrrtum, schreibeIrrtum, "0", "0"},
      {liesIrrtum, schreibeIrrtum, "1000", "1000"},
      {liesTempo, schreibeTempo, "1", "1"},
      {liesTempo, schreibeTempo, "25", "25"},
  };
  for (const Lesefall& F : Faelle) {
    tVersuch V;
    F.lies(F.Text, V);
    EXPECT_EQ(F.schreibe(V), F.Geschrieben) << F.Text;
  }
  for (int32_t T : Tempi) {
    tVersuch V;
    liesTempo(std::to_string(T), V);
    EXPECT_EQ(V.Tempo, T);
  }
}

TEST(Versuch, AuszahlungInDerReihenfolgeDerAusgaenge)
{
  tVersuch V;
  liesAuszahlung("1-2,3-4,5-6,7-8", V);
  EXPECT_EQ(V.Auszahlung[static_cast<size_t>(Ausgangsnummer(true, true))], (tBereich{1, 2}));
  EXPECT_EQ(V.Auszahlung[static_cast<size_t>(Ausgangsnummer(true, false))], (tBereich{3, 4}));
  EXPECT_EQ(V.Auszahlung[static_cast<size_t>(Ausgangsnummer(false, true))], (tBereich{5, 6}));
  EXPECT_EQ(V.Auszahlung[static_cast<size_t>(Ausgangsnummer(false, false))], (tBereich{7, 8}));
}

// Ein falscher Text, was die Meldung nennen muss; der Aufbau bleibt, wie er war.
struct Fehlerfall {
  void (*lies)(std::string_view, tVersuch&);
  const char* Text;
  const char* Meldung;
};

TEST(Versuch, FalscheTexteGebenEineDeutscheMeldungUndAendernNichts)
{
  const Fehlerfall Faelle[] = {
      {liesAuszahlung, "2-10,0-0,0-19", "3 Bereiche; erwartet sind 4"},
      {liesAuszahlung, "2-10,0-0,0-19,0-1,0-1", "5 Bereiche"},
      {liesAuszahlung, "", "1 Bereich;"},
      {liesAuszahlung, "2-10,0-0,19-0,0-1", "Bereich 3 (nur er kooperiert): „19-0“ hat min 19 größer als max 0"},
      {liesAuszahlung, "2-10,0-0,0-1001,0-1",
       "Bereich 3 (nur er kooperiert): „1001“ ist zu groß; erlaubt ist 0 bis 1000"},
      {liesAuszahlung, "2-10,0-0,0-99999999999999999999,0-1", "ist zu groß"},
      {liesAuszahlung, "2-10,0,0-19,0-1", "Bereich 2 (nur ich kooperiere): „0“ ist nicht von der Form min-max"},
      {liesAuszahlung, "2-10,0-0,0-19,-1-1", "Bereich 4 (keiner kooperiert): „-1“ ist negativ"},
      {liesAuszahlung, "a-10,0-0,0-19,0-1", "Bereich 1 (beide kooperieren): „a“ ist keine ganze Zahl"},
      {liesAuszahlung, "2-,0-0,0-19,0-1", "Bereich 1 (beide kooperieren): die Zahl fehlt"},
      {liesAuszahlung, "2.5-10,0-0,0-19,0-1", "„2.5“ ist keine ganze Zahl"},
      {liesAnteile, "1:1", "„1:1“ sind weder drei Anteile a:b:c (naiv:böse:gewitzt) noch vier a:b:c:d"},
      {liesAnteile, "1:1:1:1:1", "„1:1:1:1:1“ sind weder drei Anteile"},
      {liesAnteile, "1:1:1:x", "Anteil pawlow: „x“ ist keine ganze Zahl"},
      {liesAnteile, "0:0:0:0", "alle Anteile sind 0"},
      {liesAnteile, "500:0:0:501", "die Summe 1001 ist zu groß"},
      {liesAnteile, "0:0:0", "alle Anteile sind 0"},
      {liesAnteile, "500:500:1", "die Summe 1001 ist zu groß"},
      {liesAnteile, "1:x:1", "Anteil böse: „x“ ist keine ganze Zahl"},
      {liesAnteile, "1:1:-1", "Anteil gewitzt: „-1“ ist negativ"},
      {liesAnteile, "1:1:1001", "Anteil gewitzt: „1001“ ist zu groß"},
      {liesIrrtum, "1001", "„1001“ ist zu groß; erlaubt ist 0 bis 1000"},
      {liesIrrtum, "-5", "„-5“ ist negativ"},
      {liesIrrtum, "1,5", "„1,5“ ist keine ganze Zahl"},
      {liesIrrtum, "", "die Zahl fehlt"},
      // Leerzeichen nur neben Trennzeichen, wie bei jeder Zahl der Befehlszeile
      {liesIrrtum, " 15", "„ 15“ ist keine ganze Zahl"},
      {liesIrrtum, "15\t", "ist keine ganze Zahl"},
      {liesIrrtum, " ", "die Zahl fehlt"},
      {liesAuszahlung, " 3-3,0-5,7-1000,1000-1000", "Bereich 1 (beide kooperieren): „ 3“ ist keine ganze Zahl"},
      {liesAuszahlung, "3-3,0-5,7-1000,1000-1000 ", "Bereich 4 (keiner kooperiert): „1000 “ ist keine ganze Zahl"},
      {liesAuszahlung, "3-3,0-5,7-1 0,0-0", "„1 0“ ist keine ganze Zahl"},
      {liesAnteile, "1:1:1 ", "Anteil gewitzt: „1 “ ist keine ganze Zahl"},
      {liesAnteile, "+1:1:1", "Anteil naiv: „+1“ ist keine ganze Zahl"},
      {liesTempo, " 10", "„ 10“ ist keines der Tempi"},
      {liesTempo, "-10", "keines der Tempi"},
      {liesTempo, "3", "„3“ ist keines der Tempi 1 2 5 10 25 50 100"},
      {liesTempo, "0", "keines der Tempi"},
      {liesTempo, "100x", "keines der Tempi"},
      {liesTempo, "", "keines der Tempi"},
  };
  for (const Fehlerfall& F : Faelle) {
    tVersuch V;
    V.Tempo = 5;
    V.Irrtum = 7;
    const tVersuch Vorher = V;
    try {
      F.lies(F.Text, V);
      ADD_FAILURE() << "„" << F.Text << "“ wurde angenommen";
    } catch (const Versuchsfehler& e) {
      EXPECT_THAT(e.what(), HasSubstr(F.Meldung)) << F.Text;
    }
    EXPECT_EQ(V, Vorher) << F.Text;
  }
}

// --- Startbilder -----------------------------------------------------------

TEST(Startbild, TextZeileFuerZeileVonObenZeichenFuerSpalte)
{
  tStartbild B{};
  B[0][0] = naiv;
  B[49][0] = boese;
  B[3][1] = gewitzt;
  const std::string T = schreibeStartbild(B);
  ASSERT_EQ(T.size(), 50u * 51u);
  EXPECT_EQ(T.substr(0, 51), "n" + std::string(48, '.') + "b\n");
  EXPECT_EQ(T.substr(51, 51), "...g" + std::string(46, '.') + "\n");
  EXPECT_EQ(liesStartbild(T), B);
  EXPECT_EQ(liesStartbild(schreibeStartbild(Muster())), Muster());
}

TEST(Startbild, LeereZeilenKommentareUndWindowsZeilenendenZaehlenNicht)
{
  std::string T = "# ein Kommentar\n\n   \n";
  const std::string Zeilen = schreibeStartbild(Muster());
  for (size_t z = 0; z < 50; ++z) {
    T += Zeilen.substr(z * 51, 50) + "\r\n";
    if (z == 20) T += "#gitter geht weiter\n\t\n";
  }
  T += "\n# Ende";
  EXPECT_EQ(liesStartbild(T), Muster());
}

TEST(Startbild, FalscheBilderNennenZeileUndZeichen)
{
  const std::string Gut = schreibeStartbild(Muster());
  std::string Falsch = Gut;
  Falsch[3 * 51 + 6] = 'x';
  std::string Kurz = Gut;
  Kurz.erase(2 * 51 + 10, 1);
  const struct {
    std::string Text;
    const char* Meldung;
  } Faelle[] = {
      {"# Kopf\n" + Falsch, "Startbild, Zeile 5, Zeichen 7: „x“ ist keines von n, b, g, p und ."},
      {Kurz, "Startbild, Zeile 3: 49 Zeichen statt 50 wie in Zeile 1"},
      {"", "0 Zeilen des Gitters; erlaubt sind 3 bis 4096"},
      {"nn\nnn\nnn\n", "Startbild, Zeile 1: 2 Zeichen; erlaubt sind 3 bis 4096"},
      {"nnn\nnnn\n", "Startbild: 2 Zeilen des Gitters; erlaubt sind 3 bis 4096"},
      {std::string(4097, 'n') + "\n" + std::string(4097, 'n') + "\n" + std::string(4097, 'n') + "\n",
       "Startbild, Zeile 1: 4097 Zeichen; erlaubt sind 3 bis 4096"},
      {" " + Gut, "Zeile 1, Zeichen 1: „ “ ist keines"},
      {std::string(" ") + Gut.substr(1), "Zeile 1, Zeichen 1: „ “ ist keines"},
      // Zeichen, nicht Bytes, und jedes ganz gezeigt oder maskiert
      {"ä" + Gut.substr(1), "Startbild, Zeile 1, Zeichen 1: „ä“ ist keines von n, b, g, p und ."},
      {Gut.substr(0, 10) + "€" + Gut.substr(11), "Startbild, Zeile 1, Zeichen 11: „€“ ist keines"},
      {"n" + Gut, "Startbild, Zeile 2: 50 Zeichen statt 51 wie in Zeile 1"},
      {"\xFF" + Gut.substr(1), "Startbild, Zeile 1, Zeichen 1: „\\xFF“ ist keines"},
      {"\x1B" + Gut.substr(1), "Startbild, Zeile 1, Zeichen 1: „\\x1B“ ist keines"},
      {std::string(1, '\0') + Gut.substr(1), "Startbild, Zeile 1, Zeichen 1: „\\x00“ ist keines"},
      // Die Bytefolgemarke nimmt nur das Lesen der Datei weg, nicht der Text.
      {"\xEF\xBB\xBF" + Gut, "Startbild, Zeile 1, Zeichen 1: "},
  };
  for (const auto& F : Faelle) {
    try {
      liesStartbild(F.Text);
      ADD_FAILURE() << F.Meldung << ": angenommen";
    } catch (const Versuchsfehler& e) {
      EXPECT_THAT(e.what(), HasSubstr(F.Meldung));
    }
  }
}

// So viele Zeilen und Zeichen, so groß ist das Bild; ob es zur Welt passt, sagt
// erst pruefeVersuch, mit beiden Größen.
TEST(Startbild, DieGroesseKommtAusDemText)
{
  const std::string Gut = schreibeStartbild(Muster());
  const tStartbild Weniger = liesStartbild(Gut.substr(0, 49 * 51));
  EXPECT_EQ(Weniger.Spalten, 50);
  EXPECT_EQ(Weniger.Zeilen, 49);
  tVersuch V;
  V.Startbild = Weniger;
  EXPECT_EQ(pruefeVersuch(V), "das Startbild hat 50x49 Quadrate (Spalten x Zeilen), die Welt ist 50x50 groß");
  liesGroesse("50x49", V);
  EXPECT_EQ(pruefeVersuch(V), "");
  EXPECT_EQ(schreibeStartbild(liesStartbild("nbg.\n....\ngggg\n")), "nbg.\n....\ngggg\n");
}

// Die eine Stelle, an der Plan und Startbild (beider Programme, des Fensters
// "Versuch" und von Python) ihre Datei lesen: nur eine gewöhnliche Datei, ohne
// Bytefolgemarke, höchstens so groß wie erlaubt.
TEST(Textdatei, NurGewoehnlicheDateienOhneBytefolgemarke)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  const auto lege = [&](const std::string& Name, const std::string& Inhalt) {
    std::ofstream(O + "/" + Name, std::ios::binary) << Inhalt;
    return O + "/" + Name;
  };
  const std::string Marke = "\xEF\xBB\xBF";
  const struct {
    std::string Pfad;
    std::optional<std::string> Text;  // nullopt: lässt sich nicht öffnen
    std::string Meldung;              // leer: gilt
  } Faelle[] = {
      {lege("schlicht.txt", "a\nb"), "a\nb", ""},
      {lege("marke.txt", Marke + "a,b\n"), "a,b\n", ""},
      {lege("nur-marke.txt", Marke), "", ""},
      // Nur eine vorn, und nur die ganze
      {lege("zwei.txt", Marke + Marke + "x"), Marke + "x", ""},
      {lege("halb.txt", "\xEF\xBBx"), "\xEF\xBBx", ""},
      {lege("mitten.txt", "x" + Marke), "x" + Marke, ""},
      {lege("leer.txt", ""), "", ""},
      {lege("genau.txt", std::string(100, 'n')), std::string(100, 'n'), ""},
      {lege("gross.txt", std::string(101, 'n')), std::nullopt, "T: „" + O + "/gross.txt“ ist größer als 0 KiB"},
      {O + "/fehlt.txt", std::nullopt, ""},
      {O, std::nullopt, "T: „" + O + "“ ist ein Ordner"},
      {"/dev/zero", std::nullopt, "T: „/dev/zero“ ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket)"},
      {"/dev/null", std::nullopt, "T: „/dev/null“ ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket)"},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Pfad);
    try {
      EXPECT_EQ(liesTextdatei("T", F.Pfad, 100), F.Text);
      EXPECT_EQ(F.Meldung, "");
    } catch (const Eingabefehler& e) {
      EXPECT_EQ(e.what(), F.Meldung);
    }
  }
}

// Eine FIFO ohne Schreiber hielte open für immer an, im Fenster "Versuch" samt
// Fenster; sie wird abgewiesen, bevor gelesen wird. Hinge das Lesen doch, gibt
// ihm ein Schreiber, der gleich wieder geht, ein Ende, und der Test scheitert.
TEST(Textdatei, FifoWirdAbgewiesenOhneZuWarten)
{
  QTemporaryDir Ordner;
  const std::string Fifo = Ordner.path().toStdString() + "/rohr";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  const tAufbauteil* Startbild = AufbauteilNamens("startbild");
  ASSERT_NE(Startbild, nullptr);
  for (const bool alsStartbild : {false, true}) {
    std::future<std::string> Meldung = std::async(std::launch::async, [&] {
      try {
        if (alsStartbild) {
          tVersuch V;
          liesAufbauteil(*Startbild, "--startbild", Fifo, V);
        } else {
          liesTextdatei("--versuchsplan", Fifo, 100);
        }
        return std::string("angenommen");
      } catch (const Eingabefehler& e) {
        return std::string(e.what());
      }
    });
    while (Meldung.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      const int Fd = ::open(Fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (Fd >= 0) ::close(Fd);
    }
    EXPECT_EQ(Meldung.get(), std::string(alsStartbild ? "--startbild" : "--versuchsplan") + ": " + inZeichen(Fifo) +
                                 " ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket)");
  }
}

TEST(Startbild, DieVierSzenarien)
{
  const auto zaehle = [](const tStartbild& B, int8_t Typ) {
    return std::count(B.Quadrate().begin(), B.Quadrate().end(), Typ);
  };
  const struct {
    const char* Name;
    int8_t Rest, Mitte;
  } Einer[] = {{"boeser-unter-naiven", naiv, boese},
               {"naiver-unter-boesen", boese, naiv},
               {"gewitzter-unter-boesen", boese, gewitzt}};
  for (const auto& F : Einer) {
    const std::optional<tStartbild> B = Szenario(F.Name);
    ASSERT_TRUE(B) << F.Name;
    EXPECT_EQ((*B)[25][25], F.Mitte) << F.Name;
    EXPECT_EQ(zaehle(*B, F.Rest), 2499) << F.Name;
  }
  const std::optional<tStartbild> H = Szenario("haelften");
  ASSERT_TRUE(H);
  for (size_t c = 0; c < 50; ++c)
    for (size_t r = 0; r < 50; ++r) ASSERT_EQ((*H)[c][r], c < 25 ? naiv : boese) << c << "," << r;
  for (const tSzenario& S : Szenarien) EXPECT_EQ(Szenario(S.Name), S.Bild(50, 50)) << S.Name;
  EXPECT_FALSE(Szenario("zufall"));
  EXPECT_FALSE(Szenario("Haelften"));
  EXPECT_FALSE(Szenario(""));
}

// Jedes eingebaute Startbild hat einen deutschen Titel, wie man ihn liest, und
// die Auswahl des Fensters und der Seite zeigt ihn, mit dem Namen als Wert.
TEST(Startbild, JedesSzenarioHatEinenDeutschenTitel)
{
  const tAufbauteil* Teil = AufbauteilNamens("startbild");
  ASSERT_NE(Teil, nullptr);
  std::set<std::string> Titel;
  for (const tSzenario& S : Szenarien) {
    SCOPED_TRACE(S.Name);
    ASSERT_NE(S.Titel, nullptr);
    const std::string T = S.Titel;
    ASSERT_FALSE(T.empty());
    EXPECT_NE(T, S.Name);
    EXPECT_TRUE((T[0] >= 'A' && T[0] <= 'Z') || T.starts_with("Ä") || T.starts_with("Ö") || T.starts_with("Ü"))
        << "groß geschrieben wie ein Titel: " << T;
    EXPECT_EQ(T.find_first_of("-_"), std::string::npos) << "kein Bezeichner: " << T;
    EXPECT_TRUE(Titel.insert(T).second) << "zweimal derselbe Titel: " << T;
    EXPECT_FALSE(Szenario(T)) << "der Titel ist kein Wert der Option";
    const auto W = std::find_if(Teil->Auswahl.begin(), Teil->Auswahl.end(),
                                [&](const tAufbauwahl& A) { return A.Wert == S.Name; });
    ASSERT_NE(W, Teil->Auswahl.end());
    EXPECT_EQ(W->Text, T);
  }
  EXPECT_EQ(std::string(Szenarien[3].Titel), "Hälften");
  EXPECT_EQ(std::string(Szenarien[4].Titel), "Ein Pawlow unter Bösen");
}

// --- Die Regel mit einem Aufbau --------------------------------------------

// Jeder Aufbau in jeder Fassung der Auszahlung, die dieser Bau hat und der Prozessor ausführt
class MitAufbau : public ::testing::TestWithParam<std::tuple<Versuchsfall, Fassung>> {
 protected:
  TCanvas OhneBild;  // gezeichnet wird hier nicht
  tWelt W{&OhneBild};
  const tVersuch& Aufbau() const { return std::get<0>(GetParam()).V; }
  void SetUp() override
  {
    W.Versuch = Aufbau();
    const std::string Fehlt = warumNicht(std::get<1>(GetParam()));
    if (!Fehlt.empty()) GTEST_SKIP() << Fehlt;
    Weg = std::make_unique<InFassung>(std::get<1>(GetParam()));
    ASSERT_TRUE(Weg->gewaehlt());
  }

 private:
  std::unique_ptr<InFassung> Weg;
};

// Die Welt, wie Schritt sie rechnet, gegen die schlichte Nachrechnung mit
// demselben Aufbau: Typen, Gewinne, Gedächtnis und jeder Zug der Zufallsquelle.
TEST_P(MitAufbau, GenerationenGleichenDerNachrechnung)
{
  for (uint32_t Start : {0u, 31337u, 4294967295u}) {
    RandSeed = Start;
    W.Init();
    auto R = std::make_unique<Nachrechnung>(Start, Aufbau());
    ASSERT_EQ(RandSeed, R->Zustand) << "Init, Start " << Start;
    for (int g = 1; g <= 25; ++g) {
      W.Schritt();
      R->generation();
      ASSERT_EQ(RandSeed, R->Zustand) << "Start " << Start << " Generation " << g;
      for (int c = 0; c < 50; ++c)
        for (int r = 0; r < 50; ++r) {
          const tPartner& P = W.Feld(c, r);
          ASSERT_EQ(P.Typ, R->Typ[c][r]) << c << "," << r << " Generation " << g;
          ASSERT_EQ(P.Gewinn, R->Gewinn[c][r]) << c << "," << r << " Generation " << g;
          for (int d = 1; d <= 8; ++d) ASSERT_EQ(P.Gedaechtnis[d], R->Ged[c][r][d]);
        }
    }
  }
}

// Dasselbe mit PCG32: jeder Startwert ein eigener Strom, nachgerechnet ohne
// den Erzeuger des Programms
TEST_P(MitAufbau, GenerationenMitPcgGleichenDerNachrechnung)
{
  for (uint32_t Start : {0u, 31337u, 4294967295u}) {
    Zufallsbereich Pcg(Zufallsart::Pcg, Start);
    W.Init();
    auto R = std::make_unique<Nachrechnung>(Start, Aufbau(), true);
    ASSERT_EQ(RandPcg.Zustand, R->Pcg->Zustand) << "Init, Start " << Start;
    for (int g = 1; g <= 25; ++g) {
      W.Schritt();
      R->generation();
      ASSERT_EQ(RandPcg.Zustand, R->Pcg->Zustand) << "Start " << Start << " Generation " << g;
      for (int c = 0; c < 50; ++c)
        for (int r = 0; r < 50; ++r) {
          const tPartner& P = W.Feld(c, r);
          ASSERT_EQ(P.Typ, R->Typ[c][r]) << c << "," << r << " Generation " << g;
          ASSERT_EQ(P.Gewinn, R->Gewinn[c][r]) << c << "," << r << " Generation " << g;
          for (int d = 1; d <= 8; ++d) ASSERT_EQ(P.Gedaechtnis[d], R->Ged[c][r][d]);
        }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Aufbauten, MitAufbau,
                         ::testing::Combine(::testing::ValuesIn(Versuchsfaelle), ::testing::ValuesIn(Fassungen)),
                         [](const ::testing::TestParamInfo<std::tuple<Versuchsfall, Fassung>>& Info) {
                           return alsTestname(std::get<0>(Info.param).Name) + "_" + std::get<1>(Info.param).Name;
                         });

// Ein Geschäft zahlt min + Random(max − min + 1), bei min = max ohne Zug; jeder
// Ausgang, auch mit gewitzt, über den Partner allein.
TEST(Versuch, GeschaeftZahltNachDemBereichSeinesAusgangs)
{
  const struct {
    int32_t meinTyp, seinTyp;
    bool seinGedaechtnis;
    size_t Ausgang;
  } Faelle[] = {{naiv, naiv, false, 0},    {naiv, boese, true, 1},     {boese, naiv, false, 2},
                {boese, boese, true, 3},   {gewitzt, boese, true, 3},  {boese, gewitzt, true, 2},
                {naiv, gewitzt, false, 1}, {gewitzt, gewitzt, true, 0}};
  const tBereich Bereiche[] = {{0, 0}, {5, 5}, {1000, 1000}, {0, 1}, {3, 9}, {0, 1000}, {999, 1000}};
  for (const auto& F : Faelle)
    for (const tBereich& B : Bereiche)
      for (uint32_t Start : {1u, 4000000000u}) {
        tVersuch V;
        V.Auszahlung.fill({1, 2});
        V.Auszahlung[F.Ausgang] = B;
        tPartner Ich(nullptr, 5, 5), Er(nullptr, 6, 5);
        Ich.Versuch = Er.Versuch = &V;
        Ich.Typ = F.meinTyp;
        Er.Typ = F.seinTyp;
        Er.Gedaechtnis[1] = F.seinGedaechtnis;
        uint32_t Zustand = Start;
        const int32_t Erwartet =
            B.Max == B.Min ? B.Min : B.Min + ziehe(Zustand, static_cast<uint32_t>(B.Max - B.Min + 1));
        RandSeed = Start;
        EXPECT_EQ(Ich.Geschaeft(Er, 5), Erwartet) << F.meinTyp << F.seinTyp << " " << B.Min << "-" << B.Max;
        EXPECT_EQ(RandSeed, Zustand) << "Zahl der Züge";
      }
}

// Ohne Welt rechnet ein Partner nach der Vorgabe.
TEST(Versuch, PartnerOhneWeltRechnetNachDerVorgabe)
{
  const tPartner P(nullptr, 1, 2);
  EXPECT_EQ(P.Versuch, &Standardversuch);
}

// Die Anteile: je offener Partner in Laufreihenfolge ein Zug Random(a + b + c),
// naiv unter a, boese unter a + b, sonst gewitzt; 1:1:1 ist Random(3) + 1. Mit
// vier Anteilen Random(a + b + c + d), pawlow ab a + b + c; ein vierter Anteil 0
// zieht wie drei, aber aus derselben Summe.
TEST(Versuch, InitZiehtNachAnteilenUndLaesstFesteOhneZug)
{
  TCanvas OhneBild;
  tWelt W(&OhneBild);
  const struct {
    const char* Anteile;
    bool mitBild;
  } Faelle[] = {{"1:1:1", false},   {"5:0:3", false},  {"0:0:1", false},   {"3:990:7", true}, {"1:1:1", true},
                {"1:1:1:1", false}, {"2:0:1:3", true}, {"1:1:1:0", false}, {"0:0:0:4", false}};
  for (const auto& F : Faelle) {
    W.Versuch = tVersuch{};
    liesAnteile(F.Anteile, W.Versuch);
    if (F.mitBild) W.Versuch.Startbild = Muster();
    RandSeed = 99;
    W.Init();
    uint32_t Zustand = 99;
    const auto [a, b, g, p] = W.Versuch.Anteile;
    for (int c = 0; c < Groesse; ++c)
      for (int r = 0; r < Groesse; ++r) {
        const tPartner& P = W.Feld(c, r);
        int32_t t = W.Versuch.Startbild[static_cast<size_t>(c)][static_cast<size_t>(r)];
        if (t == 0) {
          const int32_t z = ziehe(Zustand, static_cast<uint32_t>(a + b + g + p));
          t = z < a ? naiv : z < a + b ? boese : z < a + b + g ? gewitzt : pawlow;
          if (a == 1 && b == 1 && g == 1 && p == 0) {
            ASSERT_EQ(t, z + 1);
          }
        }
        ASSERT_EQ(P.Typ, t) << F.Anteile << " " << c << "," << r;
        ASSERT_EQ(P.NeuerTyp, t);
        ASSERT_EQ(P.Gewinn, 0);
        for (int d = 1; d <= 8; ++d) {
          ASSERT_TRUE(P.Gedaechtnis[d]);
          ASSERT_TRUE(P.Zug[d]);
        }
      }
    EXPECT_EQ(RandSeed, Zustand) << F.Anteile;
  }
}

// Ein Szenario legt jeden Partner fest: Init zieht nichts.
TEST(Versuch, SzenarioSetztZurueckOhneZug)
{
  TCanvas OhneBild;
  tWelt W(&OhneBild);
  W.Versuch.Startbild = *Szenario("boeser-unter-naiven");
  RandSeed = 123;
  W.Init();
  EXPECT_EQ(RandSeed, 123u);
  EXPECT_EQ(W.Bild(), W.Versuch.Startbild);
  EXPECT_EQ(W.Feld(25, 25).Typ, boese);
  EXPECT_EQ(W.Feld(24, 25).Typ, naiv);
}

// Das Gitter einer Welt als Startbild geschrieben und wieder gelesen: ein
// Init damit zieht nichts und gibt jedem Partner seinen Typ zurück.
TEST(Versuch, GitterAlsStartbildHinUndZurueck)
{
  TCanvas OhneBild;
  tWelt W(&OhneBild);
  W.Versuch = Aufbau("1-12,0-3,5-30,0-2", "1:2:1", 20);
  RandSeed = 777;
  W.Init();
  for (int g = 0; g < 10; ++g) W.Schritt();
  const tStartbild Ende = W.Bild();
  const std::string Text = "# nach 10 Generationen\n" + schreibeStartbild(Ende);

  tWelt Neu(&OhneBild);
  Neu.Versuch.Startbild = liesStartbild(Text);
  const uint32_t Vorher = RandSeed;
  Neu.Init();
  EXPECT_EQ(RandSeed, Vorher);
  for (int c = 0; c < Groesse; ++c)
    for (int r = 0; r < Groesse; ++r) ASSERT_EQ(Neu.Feld(c, r).Typ, W.Feld(c, r).Typ) << c << "," << r;
  EXPECT_EQ(Neu.Bild(), Ende);
}

// Auszahlung und Irrtum gelten ab der nächsten Generation, ohne Init dazwischen.
TEST(Versuch, AenderungenGeltenAbDerNaechstenGeneration)
{
  TCanvas OhneBild;
  tWelt W(&OhneBild);
  RandSeed = 4711;
  W.Init();
  auto R = std::make_unique<Nachrechnung>(4711u);
  const tVersuch Danach[] = {Aufbau("0-1000,0-0,0-19,0-1", "1:1:1", 30), Aufbau("3-3,1-2,4-4,0-1", "1:1:1", 0),
                             tVersuch{}};
  for (const tVersuch& V : Danach) {
    for (int g = 0; g < 4; ++g) {
      W.Schritt();
      R->generation();
    }
    W.Versuch.Auszahlung = R->V.Auszahlung = V.Auszahlung;
    W.Versuch.Irrtum = R->V.Irrtum = V.Irrtum;
  }
  ASSERT_EQ(RandSeed, R->Zustand);
  for (int c = 0; c < 50; ++c)
    for (int r = 0; r < 50; ++r) {
      ASSERT_EQ(W.Feld(c, r).Typ, R->Typ[c][r]);
      ASSERT_EQ(W.Feld(c, r).Gewinn, R->Gewinn[c][r]);
    }
}

// Der Irrtum zieht nach allen Geschäften, je Partner einmal Random(1000) und
// nur darunter den neuen Typ; mit 1000 Promille nimmt jeder einen zufälligen.
TEST(Versuch, IrrtumZiehtNachDerWahlInLaufreihenfolge)
{
  TCanvas OhneBild;
  tWelt W(&OhneBild);
  W.Versuch.Irrtum = 1000;
  W.Versuch.Startbild = *Szenario("haelften");
  W.Init();
  RandSeed = 31;
  W.Handel();
  uint32_t Zustand = RandSeed;
  W.Wahl();
  jederPartner(W, [&](tPartner& P) {
    ASSERT_LT(ziehe(Zustand, 1000), 1000);
    ASSERT_EQ(P.NeuerTyp, ziehe(Zustand, 3) + 1);
  });
  EXPECT_EQ(RandSeed, Zustand);
}

}  // namespace

// Das Startbild kurz, für eine Adresse: hin und zurück dasselbe, kurz für Szenarien, Fehler benannt
TEST(StartbildKurz, HinUndZurueckUndFehler)
{
  for (const tSzenario& S : Szenarien) {
    const tStartbild B = S.Bild(50, 50);
    const std::string K = schreibeStartbildKurz(B);
    EXPECT_LE(K.size(), 300u) << S.Name << ": " << K;
    EXPECT_EQ(liesStartbildKurz(K), B) << S.Name;
  }
  EXPECT_EQ(schreibeStartbildKurz(*Szenario("boeser-unter-naiven")), "n1275bn1224");
  tStartbild Gemischt{};
  for (int c = 0; c < Groesse; ++c)
    for (int r = 0; r < Groesse; ++r) Gemischt[c][r] = static_cast<int8_t>((c * 7 + r * 3) % 4);
  EXPECT_EQ(liesStartbildKurz(schreibeStartbildKurz(Gemischt)), Gemischt);
  const struct {
    const char* Kurz;
    const char* Meldung;
  } Falsch[] = {{"n2499", "2499 Quadrate statt 2500"},
                {"n2501", "mehr als 2500"},
                {"x2500", "„x“ ist keines"},
                {"n10ä2490", "Startbild: „ä“ ist keines"},
                {"n10\x1B[2J", "Startbild: „\\x1B“ ist keines"},
                {"", "0 Quadrate"}};
  for (const auto& F : Falsch)
    EXPECT_THAT([&] { liesStartbildKurz(F.Kurz); },
                ::testing::ThrowsMessage<Versuchsfehler>(::testing::HasSubstr(F.Meldung)))
        << F.Kurz;
}

// Die Größe SxZ, jede Seite 3 bis 4096; alles andere mit dem erlaubten Bereich abgewiesen
TEST(Groesse, LesenSchreibenUndAbweisen)
{
  tVersuch V;
  for (const char* Gut : {"50x50", "3x3", "4096x4096", "7x5", "256x3"}) {
    tVersuch W;
    EXPECT_EQ(pruefeGroesse(Gut, W), "") << Gut;
    EXPECT_EQ(schreibeGroesse(W), Gut);
    EXPECT_EQ(W.Startbild.Spalten, W.Spalten) << Gut;
    EXPECT_EQ(W.Startbild.Zeilen, W.Zeilen) << Gut;
  }
  for (const char* Falsch :
       {"2x50", "4097x10", "50x", "0x0", "1e3x5", "x50", "50", "50X50", " 50x50", "50x50x50", "-3x5", "50x2", ""}) {
    tVersuch W;
    const std::string Grund = pruefeGroesse(Falsch, W);
    EXPECT_THAT(Grund, HasSubstr("jede 3 bis 4096")) << Falsch;
    EXPECT_EQ(W, Standardversuch) << Falsch;
  }
  for (const auto& [G, zeigbar] : {std::pair{"549x549", true}, {"550x3", false}, {"3x4096", false}}) {
    tVersuch W;
    liesGroesse(G, W);
    EXPECT_EQ(pruefeSichtbar(W).empty(), zeigbar) << G;
  }
  EXPECT_EQ(pruefeNachbarschaft("neumann", V), "");
  EXPECT_EQ(schreibeNachbarschaft(V), "neumann");
  EXPECT_THAT(pruefeNachbarschaft("von-neumann", V), HasSubstr("moore (acht Nachbarn) und neumann (vier)"));
  EXPECT_EQ(V.Nachbarschaft, tNachbarschaft::Neumann);
}

// Ein eingebautes Startbild wächst mit der Größe mit, vor oder nach ihr
// angegeben; ein festes bleibt und passt dann nicht mehr.
TEST(Groesse, EingebauteStartbilderInJederGroesse)
{
  const auto Bild = [](const char* Startbild, const char* Groesse_, bool Vorher) {
    tVersuch V;
    if (!Vorher) {
      EXPECT_EQ(pruefeGroesse(Groesse_, V), "");
    }
    EXPECT_EQ(AufbauteilNamens("startbild")->pruefe(Startbild, V), "");
    if (Vorher) {
      EXPECT_EQ(pruefeGroesse(Groesse_, V), "");
    }
    EXPECT_EQ(pruefeVersuch(V), "");
    return V.Startbild;
  };
  for (bool Vorher : {false, true}) {
    const tStartbild B = Bild("boeser-unter-naiven", "7x4", Vorher);
    EXPECT_EQ(std::count(B.Quadrate().begin(), B.Quadrate().end(), naiv), 27);
    EXPECT_EQ(B[3][2], boese);
    const tStartbild H = Bild("haelften", "5x3", Vorher);
    for (size_t c = 0; c < 5; ++c)
      for (size_t r = 0; r < 3; ++r) EXPECT_EQ(H[c][r], c < 2 ? naiv : boese) << c << "," << r;
    EXPECT_EQ(Szenarioname(H), std::string("haelften"));
  }
  tVersuch V;
  V.Startbild = liesStartbild("nnn\nbbb\nggg\n");
  EXPECT_EQ(pruefeVersuch(V), "das Startbild hat 3x3 Quadrate (Spalten x Zeilen), die Welt ist 50x50 groß");
  EXPECT_EQ(pruefeGroesse("4x4", V), "");
  EXPECT_THAT(pruefeVersuch(V), HasSubstr("3x3 Quadrate"));
  EXPECT_THAT(pruefeVersuch(V), HasSubstr("4x4 groß"));
  EXPECT_EQ(pruefeGroesse("3x3", V), "");
  EXPECT_EQ(pruefeVersuch(V), "");
  // In Kurzform nach der Größe der Welt
  EXPECT_EQ(AufbauteilNamens("startbild")->schreibe(V), "n3b3g3");
  tVersuch K;
  EXPECT_EQ(pruefeGroesse("3x3", K), "");
  EXPECT_EQ(AufbauteilNamens("startbild")->pruefe("n3b3g3", K), "");
  EXPECT_EQ(K.Startbild, V.Startbild);
}
