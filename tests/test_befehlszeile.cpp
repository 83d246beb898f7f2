#include "reihe/Optionen.h"

#include "platform/Befehlszeile.h"
#include "ui/Aufruf.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Beide Programme lesen ihre Befehlszeile nach denselben Regeln: jeder Fall
// hier gibt im Programm und in kontorlauf dieselbe Antwort, Wort für Wort.
struct Fall {
  std::vector<std::string> Argumente;
  std::optional<uint32_t> Seed;  // wenn der Aufruf gilt
  const char* Meldung;           // nullptr: der Aufruf gilt
};

const Fall Faelle[] = {
    {{}, std::nullopt, nullptr},
    {{"--seed", "0"}, 0u, nullptr},
    {{"--seed", "4294967295"}, 4294967295u, nullptr},
    {{"--seed", "5"}, 5u, nullptr},
    {{"--seed=5"}, 5u, nullptr},
    {{"--seed", "007"}, 7u, nullptr},
    {{"--seed", "-1"}, std::nullopt, "--seed: „-1“ ist negativ; erlaubt ist 0 bis 4294967295"},
    {{"--seed", "4294967296"}, std::nullopt, "--seed: „4294967296“ ist zu groß; erlaubt ist 0 bis 4294967295"},
    {{"--seed=99999999999999999999999"},
     std::nullopt,
     "--seed: „99999999999999999999999“ ist zu groß; erlaubt ist 0 bis 4294967295"},
    {{"--seed", "abc"}, std::nullopt, "--seed: „abc“ ist keine ganze Zahl; erlaubt ist 0 bis 4294967295"},
    {{"--seed", "1.5"}, std::nullopt, "--seed: „1.5“ ist keine ganze Zahl; erlaubt ist 0 bis 4294967295"},
    {{"--seed", "+5"}, std::nullopt, "--seed: „+5“ ist keine ganze Zahl; erlaubt ist 0 bis 4294967295"},
    {{"--seed", " 5"}, std::nullopt, "--seed: „ 5“ ist keine ganze Zahl; erlaubt ist 0 bis 4294967295"},
    {{"--seed", "1", "--seed", "2"}, std::nullopt, "--seed: doppelt angegeben; jede Option gilt nur einmal"},
    {{"--seed=3", "--seed", "3"}, std::nullopt, "--seed: doppelt angegeben; jede Option gilt nur einmal"},
    {{"-seed", "5"},
     std::nullopt,
     "unerwartetes Argument „-seed“: die Optionen beginnen mit zwei Strichen, gemeint ist wohl --seed"},
    {{"-seed=5"},
     std::nullopt,
     "unerwartetes Argument „-seed=5“: die Optionen beginnen mit zwei Strichen, gemeint ist wohl --seed"},
    {{"-s", "5"}, std::nullopt, "unerwartetes Argument „-s“ (--hilfe zeigt die Optionen)"},
    {{"--seed="}, std::nullopt, "--seed: Wert fehlt"},
    {{"--seed", ""}, std::nullopt, "--seed: Wert fehlt"},
    {{"--seed"}, std::nullopt, "--seed: Wert fehlt"},
    {{"--startwert", "3"}, std::nullopt, "unbekannte Option „--startwert“ (--hilfe zeigt die Optionen)"},
    {{"5"}, std::nullopt, "unerwartetes Argument „5“ (--hilfe zeigt die Optionen)"},
    {{"--version=1"}, std::nullopt, "--version: nimmt keinen Wert"},
};

// Ein Programm: wie es seine Befehlszeile liest und wie es als Programm heißt und gestartet wird
struct Programm {
  const char* Name;
  std::optional<uint32_t> (*liesSeed)(const std::vector<std::string>& Argumente);
  const char* Pfad;
};

const Programm Desktop{"pMarktgitter", [](const std::vector<std::string>& A) { return liesAufruf(A).Seed; },
                       PMARKTGITTER_PFAD};
const Programm Kontorlauf{"kontorlauf", [](const std::vector<std::string>& A) { return liesOptionen(A).Seed; },
                          KONTORLAUF_PFAD};

void PrintTo(const Programm* P, std::ostream* Aus) { *Aus << P->Name; }

class Befehlszeile : public ::testing::TestWithParam<const Programm*> {};

TEST_P(Befehlszeile, StartwertUndFalscheEingabenWieImAnderenProgramm)
{
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(::testing::PrintToString(F.Argumente));
    if (!F.Meldung) {
      EXPECT_EQ(GetParam()->liesSeed(F.Argumente), F.Seed);
      continue;
    }
    EXPECT_THAT([&] { GetParam()->liesSeed(F.Argumente); },
                ::testing::ThrowsMessage<Eingabefehler>(::testing::StrEq(F.Meldung)));
  }
}

// Am gebauten Programm: die Meldung auf der Fehlerausgabe und Exit-Code 2,
// bevor es eine Anzeige sucht (ohne DISPLAY endete ein Fensterversuch mit 1).
TEST_P(Befehlszeile, FalscheEingabeEndetMitZweiUndDerMeldung)
{
  QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
  Umgebung.remove("DISPLAY");
  Umgebung.remove("WAYLAND_DISPLAY");
  Umgebung.insert("QT_QPA_PLATFORM", "xcb");
  for (const Fall& F : Faelle) {
    if (!F.Meldung) continue;
    SCOPED_TRACE(::testing::PrintToString(F.Argumente));
    QStringList Argumente;
    for (const std::string& a : F.Argumente) Argumente << QString::fromStdString(a);
    QProcess P;
    P.setProcessEnvironment(Umgebung);
    P.start(GetParam()->Pfad, Argumente);
    ASSERT_TRUE(P.waitForFinished(20000));
    EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(P.exitCode(), 2);
    EXPECT_EQ(P.readAllStandardError().toStdString(), std::string(GetParam()->Name) + ": " + F.Meldung + "\n");
    EXPECT_EQ(P.readAllStandardOutput().toStdString(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(BeideProgramme, Befehlszeile, ::testing::Values(&Desktop, &Kontorlauf),
                         [](const ::testing::TestParamInfo<const Programm*>& Info) {
                           return std::string(Info.param->Name);
                         });

// Die Regel für Zahlen an ihren Grenzen, auch mit anderem Bereich
TEST(Befehlszeile, ZahlenNurAusZiffernImBereich)
{
  EXPECT_EQ(liesZahl("--n", "0", 0, "0"), 0u);
  EXPECT_EQ(liesZahl("--n", "18446744073709551615", UINT64_MAX, "0 oder mehr"), UINT64_MAX);
  EXPECT_EQ(liesZahl("--n", "0000000000000000000000000000042", 42, "0 bis 42"), 42u);
  EXPECT_THAT([] { liesZahl("--n", "43", 42, "0 bis 42"); },
              ::testing::ThrowsMessage<Eingabefehler>(::testing::StrEq("--n: „43“ ist zu groß; erlaubt ist 0 bis 42")));
  EXPECT_THAT([] { liesZahl("--n", "18446744073709551616", UINT64_MAX, "0 oder mehr"); },
              ::testing::ThrowsMessage<Eingabefehler>(::testing::HasSubstr("ist zu groß; erlaubt ist 0 oder mehr")));
  EXPECT_THAT([] { liesZahl("?messen", "", 9, "0 bis 9"); },
              ::testing::ThrowsMessage<Eingabefehler>(::testing::StrEq("?messen: Wert fehlt; erlaubt ist 0 bis 9")));
  for (const char* Falsch : {"-", "--1", "-1x", "1-", "1e3", "٣", "0x1"})
    EXPECT_THAT([&] { liesZahl("--n", Falsch, 100, "0 bis 100"); },
                ::testing::ThrowsMessage<Eingabefehler>(::testing::HasSubstr("ist keine ganze Zahl")))
        << Falsch;
  EXPECT_EQ(inZeichen("a b"), "„a b“");
}

// Jede Zahl jeder Option nach derselben Regel: Leerzeichen davor oder dahinter
// machen sie ungültig, in kontorlauf wie im Programm, beim Aufbau wie sonst.
TEST(Befehlszeile, LeerzeichenUmEineZahlGeltenNirgends)
{
  const struct {
    const char* Option;
    const char* Zahl;  // gilt für sich
  } Zahlen[] = {
      {"--seed", "5"},        {"--generationen", "5"},
      {"--laeufe", "5"},      {"--threads", "5"},
      {"--bedingung", "1"},   {"--jede", "5"},
      {"--je-teil", "5"},     {"--irrtum", "5"},
      {"--anteile", "1:1:1"}, {"--auszahlung", "2-10,0-0,0-19,0-1"},
  };
  const auto kontorlaufLiest = [](const std::string& Option, const std::string& Wert) {
    try {
      liesOptionen({Option, Wert});
      return std::string();
    } catch (const Eingabefehler& e) {
      return std::string(e.what());
    }
  };
  for (const auto& F : Zahlen) {
    SCOPED_TRACE(F.Option);
    EXPECT_EQ(kontorlaufLiest(F.Option, F.Zahl), "");
    for (const std::string& Falsch : {" " + std::string(F.Zahl), std::string(F.Zahl) + " ", "\t" + std::string(F.Zahl)})
      EXPECT_THAT(kontorlaufLiest(F.Option, Falsch),
                  ::testing::AllOf(::testing::StartsWith(std::string(F.Option) + ": "),
                                   ::testing::HasSubstr(" ist keine ganze Zahl")))
          << Falsch;
  }
  for (const char* Option : {"--irrtum", "--tempo", "--seed"})
    EXPECT_THAT([&] { liesAufruf({Option, " 5"}); }, ::testing::Throws<Eingabefehler>()) << Option;
}

// Was ein Benutzer eingab, zeigt jede Meldung so, dass das Terminal es nicht
// als Steuerfolge nimmt und nichts abgeschnitten wird; gültiges UTF-8 bleibt.
TEST(Befehlszeile, EingabenInMeldungenMaskiert)
{
  const struct {
    std::string Eingabe, Gezeigt;
  } Eingaben[] = {
      {"plan.csv", "plan.csv"},
      {"Straße ä € 𝄞", "Straße ä € 𝄞"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1B[31mrot", "\\x1B[31mrot"},
      {"Tab\tZeile\nEnde\r\x7F", "Tab\\x09Zeile\\x0AEnde\\x0D\\x7F"},
      {"\xFF\xFE", "\\xFF\\xFE"},
      {"\xC3", "\\xC3"},                             // abgeschnittenes ä
      {"\xC3(", "\\xC3("},                           // kein Folgebyte
      {"\xC0\xAF", "\\xC0\\xAF"},                    // überlang
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // Surrogat
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // über U+10FFFF
      {"\xC2\x9B", "\\xC2\\x9B"},                    // C1-Steuerzeichen CSI
      {"\xC2\xA0", "\xC2\xA0"},                      // geschütztes Leerzeichen bleibt
      {"C:\\x41", "C:\\\\x41"},                      // der Schrägstrich selbst, sonst wäre es mehrdeutig
  };
  for (const auto& F : Eingaben) {
    EXPECT_EQ(lesbar(F.Eingabe), F.Gezeigt) << F.Gezeigt;
    EXPECT_EQ(inZeichen(F.Eingabe), "„" + F.Gezeigt + "“");
  }
  EXPECT_EQ(Zeichenzahl("nä\xFF€𝄞"), 5u);
  // Die Meldung des Aufrufs, nicht nur die Hilfsfunktion
  EXPECT_THAT(
      [] {
        liesOptionen({"--zufall", "x\x1B]0;\x07\xFF"});
      },
      ::testing::ThrowsMessage<Eingabefehler>(
          ::testing::StrEq("--zufall: „x\\x1B]0;\\x07\\xFF“ ist keiner der Erzeuger lcg und pcg")));
  EXPECT_THAT([] { liesAufruf({"--bild\x1B"}); },
              ::testing::ThrowsMessage<Eingabefehler>(::testing::HasSubstr("„--bild\\x1B“")));
}

// Die Webseite fängt keine Ausnahmen und prüft ?seed= darum ohne: dieselbe Regel, dieselbe Meldung.
TEST(Befehlszeile, StartwertOhneAusnahmeWieMit)
{
  for (const char* Wert : {"0", "007", "4294967295", "4294967296", "-1", "abc", "", " 5"}) {
    SCOPED_TRACE(Wert);
    uint32_t Startwert = 12345;
    const std::string Meldung = pruefeStartwert("?seed", Wert, Startwert);
    std::string Geworfen;
    uint32_t Gelesen = 12345;
    try {
      Gelesen = liesStartwert("?seed", Wert);
    } catch (const Eingabefehler& F) {
      Geworfen = F.what();
    }
    EXPECT_EQ(Meldung, Geworfen);
    EXPECT_EQ(Startwert, Gelesen);
    EXPECT_EQ(Meldung.empty(),
              std::string(Wert) == "0" || std::string(Wert) == "007" || std::string(Wert) == "4294967295");
  }
}

}  // namespace
