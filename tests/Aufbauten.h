#pragma once

#include "model/Versuch.h"

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

// Aufbauten, einmal aufgeschrieben: die Tests, die die Welt an die Regel des
// Partners und an die schlichte Nachrechnung halten, gehen dieselben durch.

// Ein Aufbau aus Texten, wie ihn die Optionen lesen
inline tVersuch Aufbau(const char* Auszahlung, const char* Anteile, int32_t Irrtum)
{
  tVersuch V;
  liesAuszahlung(Auszahlung, V);
  liesAnteile(Anteile, V);
  V.Irrtum = Irrtum;
  return V;
}

inline tVersuch mitBild(tVersuch V, const tStartbild& Bild)
{
  V.Startbild = Bild;
  return V;
}

// V in einer Welt aus Spalten × Zeilen Partnern mit den Nachbarn N; ein freies
// Startbild wächst mit.
inline tVersuch inWelt(tVersuch V, int32_t Spalten, int32_t Zeilen, tNachbarschaft N)
{
  liesGroesse(std::to_string(Spalten) + "x" + std::to_string(Zeilen), V);
  V.Nachbarschaft = N;
  return V;
}
// Dasselbe in der Welt von Vorbild
inline tVersuch inWelt(tVersuch V, const tVersuch& Vorbild)
{
  return inWelt(std::move(V), Vorbild.Spalten, Vorbild.Zeilen, Vorbild.Nachbarschaft);
}

// Ein Bild mit allen vier Zeichen, in jeder Zeile und Spalte anders
inline tStartbild Muster()
{
  tStartbild B{};
  for (size_t c = 0; c < Groesse; ++c)
    for (size_t r = 0; r < Groesse; ++r) B[c][r] = static_cast<int8_t>((c * 7 + r * 3 + c * r) % 4);
  return B;
}

// Dasselbe mit allen fünf Zeichen, auch p
inline tStartbild MusterMitPawlow()
{
  tStartbild B{};
  for (size_t c = 0; c < Groesse; ++c)
    for (size_t r = 0; r < Groesse; ++r) B[c][r] = static_cast<int8_t>((c * 7 + r * 3 + c * r) % 5);
  return B;
}

// Ein Aufbau, in dem jeder Ausgang zieht, mit Irrtum und schiefen Anteilen
inline tVersuch Eigener() { return Aufbau("3-12,0-3,1-25,0-2", "2:1:3", 7); }
// Auszahlungen über ein Byte hinaus, mit Irrtum
inline tVersuch Breit() { return Aufbau("100-1000,0-300,0-999,50-60", "1:1:1", 5); }
// Pawlow unter den drei übrigen, mit eigenen Auszahlungen und Irrtum
inline tVersuch MitPawlow() { return Aufbau("3-12,0-3,1-25,0-2", "2:1:3:2", 7); }

struct Versuchsfall {
  const char* Name;
  tVersuch V;
};

inline void PrintTo(const Versuchsfall& F, std::ostream* Aus) { *Aus << F.Name; }

// Jeder Fall deckt einen Weg des Rechengitters ab: die Vorgabe, eigene
// Auszahlungen in Bytes, feste Auszahlungen ohne Zug, Spannen und Sockel über
// ein Byte, der Irrtum von selten bis immer, und pawlow nach vier Anteilen, im
// Startbild bei drei und nur durch den Irrtum.
inline const Versuchsfall Versuchsfaelle[] = {
    {"Vorgabe", tVersuch{}},
    {"Vorgabe mit Irrtum", Aufbau("2-10,0-0,0-19,0-1", "1:1:1", 10)},
    {"Eigener", Eigener()},
    {"andere Auszahlungen in Bytes", Aufbau("1-12,0-3,5-30,0-2", "3:1:2", 0)},
    {"feste Auszahlungen", Aufbau("3-3,0-0,5-5,1-1", "1:1:1", 0)},
    {"feste mit Sockel ueber Null ohne Zug", Aufbau("31-31,31-31,0-0,31-31", "1:2:3", 25)},
    {"groesste Sockel in Bytes", Aufbau("31-286,0-255,30-31,0-1", "1:1:1", 0)},
    {"Spanne ueber ein Byte", Aufbau("0-1000,0-0,0-19,0-1", "1:1:1", 0)},
    {"Sockel ueber ein Byte", Aufbau("2-10,0-0,32-40,0-1", "1:0:1", 0)},
    {"breit", Breit()},
    {"alles gross", Aufbau("700-1000,0-999,1000-1000,3-600", "0:5:2", 50)},
    {"Irrtum immer", Aufbau("2-10,0-0,0-19,0-1", "1:1:1", 1000)},
    {"Irrtum fast immer", Aufbau("2-10,0-0,0-19,0-1", "1:1:1", 999)},
    {"Irrtum ein Promille", Aufbau("2-10,0-0,0-19,0-1", "1:1:1", 1)},
    {"boeser unter naiven", mitBild(tVersuch{}, *Szenario("boeser-unter-naiven"))},
    {"gewitzter unter boesen mit Irrtum",
     mitBild(Aufbau("2-10,0-0,0-19,0-1", "1:1:1", 5), *Szenario("gewitzter-unter-boesen"))},
    {"Muster halb offen", mitBild(Aufbau("0-300,0-0,0-19,1-1", "2:7:1", 3), Muster())},
    {"vier Anteile", Aufbau("2-10,0-0,0-19,0-1", "1:1:1:1", 0)},
    {"vier Anteile mit Irrtum", Aufbau("2-10,0-0,0-19,0-1", "1:2:1:3", 10)},
    {"pawlow mit eigenen Auszahlungen", MitPawlow()},
    {"pawlow breit", Aufbau("100-1000,0-300,0-999,50-60", "1:1:1:2", 5)},
    {"pawlow Irrtum immer", Aufbau("2-10,0-0,0-19,0-1", "1:1:1:1", 1000)},
    {"vierter Anteil null mit Irrtum", Aufbau("2-10,0-0,0-19,0-1", "1:1:1:0", 30)},
    {"pawlow unter boesen", mitBild(tVersuch{}, *Szenario("pawlow-unter-boesen"))},
    {"pawlow im Bild bei drei Anteilen", mitBild(Aufbau("3-12,0-3,1-25,0-2", "1:1:1", 20), MusterMitPawlow())},
};

// Ein Name wie "Vorgabe mit Irrtum" als Teil eines Testnamens: "VorgabeMitIrrtum"
inline std::string alsTestname(const char* Name)
{
  std::string n;
  bool gross = true;
  for (const char* p = Name; *p; ++p) {
    const auto z = static_cast<unsigned char>(*p);
    if (!std::isalnum(z)) {
      gross = true;
      continue;
    }
    n += gross ? static_cast<char>(std::toupper(z)) : *p;
    gross = false;
  }
  return n;
}
