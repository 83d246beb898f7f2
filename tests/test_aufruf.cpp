#include "ui/Aufruf.h"

#include "platform/Farben.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using ::testing::HasSubstr;

// Was das Programm aus seiner Kommandozeile liest
TEST(Aufruf, GueltigeAufrufe)
{
  struct Fall {
    std::vector<std::string> Argumente;
    std::optional<uint32_t> Seed;
    bool Hilfe, Version;
    std::vector<std::string> FuerQt;
  };
  const Fall Faelle[] = {
      {{}, std::nullopt, false, false, {}},
      {{"--seed", "0"}, 0u, false, false, {}},
      {{"--seed", "4294967295"}, 4294967295u, false, false, {}},
      {{"--seed=123456"}, 123456u, false, false, {}},
      {{"--seed", "007"}, 7u, false, false, {}},
      {{"--hilfe"}, std::nullopt, true, false, {}},
      {{"--help"}, std::nullopt, true, false, {}},
      {{"-h"}, std::nullopt, true, false, {}},
      {{"--version"}, std::nullopt, false, true, {}},
      {{"-platform", "offscreen", "--seed", "9"}, 9u, false, false, {"-platform", "offscreen"}},
      {{"-reverse", "--seed", "9"}, 9u, false, false, {"-reverse"}},
      // Qts Optionen samt Wert, in ihrer Folge, auch doppelt: das ist Qts Sache
      {{"-style=fusion", "-display", ":1", "-qmljsdebugger=port:1234", "-style", "windows", "-widgetcount"},
       std::nullopt,
       false,
       false,
       {"-style=fusion", "-display", ":1", "-qmljsdebugger=port:1234", "-style", "windows", "-widgetcount"}},
      {{"-qwindowtitle", "-x", "-geometry", "640x480"},
       std::nullopt,
       false,
       false,
       {"-qwindowtitle", "-x", "-geometry", "640x480"}},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(::testing::PrintToString(F.Argumente));
    const Aufruf A = liesAufruf(F.Argumente);
    EXPECT_EQ(A.Seed, F.Seed);
    EXPECT_EQ(A.Hilfe, F.Hilfe);
    EXPECT_EQ(A.Version, F.Version);
    EXPECT_EQ(A.FuerQt, F.FuerQt);
  }
}

TEST(Aufruf, FarbenNachIhremNamen)
{
  EXPECT_EQ(liesAufruf({}).Farben, nullptr);
  EXPECT_EQ(liesAufruf({"--farben", "kontrast"}).Farben, &Kontrastfarben);
  EXPECT_EQ(liesAufruf({"--farben=standard"}).Farben, &Standardfarben);
}

// Jede falsche Eingabe nennt die Option bzw. das Argument und den Grund.
TEST(Aufruf, FalscheEingabenWerdenGemeldet)
{
  struct Fall {
    std::vector<std::string> Argumente;
    const char* Meldung;
  };
  const Fall Faelle[] = {
      {{"--seed", "-1"}, "--seed: „-1“ ist negativ; erlaubt ist 0 bis 4294967295"},
      {{"--seed", "4294967296"}, "--seed: „4294967296“ ist zu groß; erlaubt ist 0 bis 4294967295"},
      {{"--seed", "99999999999999999999999"}, "ist zu groß"},
      {{"--seed", "12x"}, "„12x“ ist keine ganze Zahl"},
      {{"--seed", " 5"}, "ist keine ganze Zahl"},
      {{"--seed", "+5"}, "ist keine ganze Zahl"},
      {{"--seed", ""}, "--seed: Wert fehlt"},
      {{"--seed="}, "--seed: Wert fehlt"},
      {{"--seed"}, "--seed: Wert fehlt"},
      {{"--seed", "--version"}, "--seed: Wert fehlt"},
      {{"--version=2"}, "--version: nimmt keinen Wert"},
      {{"--startwert", "3"}, "unbekannte Option „--startwert“"},
      {{"gitter"}, "unerwartetes Argument „gitter“"},
      {{"-"}, "unerwartetes Argument „-“"},
      {{"--"}, "unerwartetes Argument „--“"},
      // Mit einem Strich gehen nur Qts eigene Optionen an Qt; andere täten dort still nichts.
      {{"-seed", "5"},
       "unerwartetes Argument „-seed“: die Optionen beginnen mit zwei Strichen, gemeint ist wohl --seed"},
      {{"-version"}, "gemeint ist wohl --version"},
      {{"-s", "5"}, "unerwartetes Argument „-s“ (--hilfe zeigt die Optionen)"},
      {{"-nograb"}, "unerwartetes Argument „-nograb“"},
      {{"-qmljsdebugger"}, "unerwartetes Argument „-qmljsdebugger“"},
      {{"-platform"}, "-platform: Wert fehlt"},
      {{"-display", "--seed", "5"}, "-display: Wert fehlt"},
      {{"--platform", "offscreen"}, "unbekannte Option „--platform“"},
      {{"--hilfe", "-h"}, "-h: doppelt angegeben"},
      {{"--farben", "bunt"}, "--farben: „bunt“ gibt es nicht; erlaubt sind standard und kontrast"},
      {{"--farben", "Kontrast"}, "„Kontrast“ gibt es nicht"},
      // Größer als die Fenster zeigen: das rechnen nur kontorlauf und Python.
      {{"--groesse", "550x550"}, "--groesse: 550x550 ist zu groß zum Zeigen: höchstens 549x549"},
      {{"--groesse", "100x600"}, "--groesse: 100x600 ist zu groß zum Zeigen"},
      {{"--groesse", "2x50"}, "--groesse: „2x50“ ist keine erlaubte Größe"},
      {{"--nachbarschaft", "hex"}, "--nachbarschaft: „hex“ ist keine Nachbarschaft"},
      // Ein Startbild nur aus einer gewöhnlichen Datei: an einem Gerät hinge das Programm vor dem Fenster.
      {{"--startbild", "/dev/zero"}, "--startbild: „/dev/zero“ ist keine gewöhnliche Datei"},
      {{"--irrtum", "5 "}, "--irrtum: „5 “ ist keine ganze Zahl"},
      {{"--tempo", " 25"}, "--tempo: „ 25“ ist keines der Tempi"},
      {{"--farben", "\x1B[0m"}, "--farben: „\\x1B[0m“ gibt es nicht"},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(::testing::PrintToString(F.Argumente));
    EXPECT_THAT([&] { liesAufruf(F.Argumente); }, ::testing::ThrowsMessage<Eingabefehler>(HasSubstr(F.Meldung)));
  }
}

// Die Hilfe kommt aus derselben Tafel: jede Option steht darin.
TEST(Aufruf, HilfeNenntJedeOption)
{
  const std::string Hilfe = Aufrufhilfe("pMarktgitter");
  EXPECT_THAT(Hilfe, HasSubstr("Aufruf: pMarktgitter [Optionen]"));
  for (const char* Option : {"--seed S", "--version", "--hilfe, --help, -h", "-platform"})
    EXPECT_THAT(Hilfe, HasSubstr(Option));
}

// Größe und Nachbarschaft kommen aus der Tafel des Aufbaus in den Versuch; ein
// festes Startbild muss zur Größe passen, auch wenn sie erst nach ihm kommt.
TEST(Aufruf, GroesseUndNachbarschaft)
{
  const Aufruf A = liesAufruf({"--groesse", "549x3", "--nachbarschaft", "neumann"});
  EXPECT_EQ(A.Versuch.Spalten, 549);
  EXPECT_EQ(A.Versuch.Zeilen, 3);
  EXPECT_EQ(A.Versuch.Nachbarschaft, tNachbarschaft::Neumann);
  EXPECT_EQ(A.Versuch.Startbild.Spalten, 549);
  EXPECT_EQ(liesAufruf({"--startbild", "haelften", "--groesse", "7x5"}).Versuch.Startbild.Zeilen, 5);

  const std::string Datei = ::testing::TempDir() + "aufruf_startbild_3x3.txt";
  {
    std::ofstream Aus(Datei);
    Aus << "nbg\n...\ngbn\n";
  }
  EXPECT_EQ(liesAufruf({"--groesse", "3x3", "--startbild", Datei}).Versuch.Startbild.Spalten, 3);
  EXPECT_THAT(
      [&] {
        liesAufruf({"--startbild", Datei, "--groesse", "4x3"});
      },
      ::testing::ThrowsMessage<Eingabefehler>(
          HasSubstr("--startbild: das Startbild hat 3x3 Quadrate (Spalten x Zeilen), die Welt ist 4x3 groß")));
  EXPECT_THAT(
      [&] {
        liesAufruf({"--startbild", Datei});
      },
      ::testing::ThrowsMessage<Eingabefehler>(HasSubstr("die Welt ist 50x50 groß")));
  std::remove(Datei.c_str());
}
