#pragma once

#include "model/Versuch.h"
#include "platform/Befehlszeile.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Die Tafel des Aufbaus: je Teil des Versuchs eine Zeile mit allem, was die
// Optionen beider Programme, die Spalten des Versuchsplans, die Adresse und die
// Felder der Seite, das Fenster "Versuch" und Python über ihn wissen. Sie alle
// lesen diese Zeilen; ein neuer Teil ist eine neue Zeile.

// Ein Eintrag einer Auswahl im Fenster "Versuch" und auf der Seite
struct tAufbauwahl {
  enum tArt {
    Wertwahl,     // setzt den Teil auf Wert
    GitterJetzt,  // das Gitter, wie es ist, wird das Startbild
    AusDatei,     // ein Startbild aus einer Datei; nur im Fenster, die Seite liest keine Dateien
  };
  std::string Wert;  // in der Schreibweise der Optionen, bei Wertwahl
  std::string Text;  // wie die Auswahl ihn zeigt
  tArt Art = Wertwahl;
};

struct tAufbauteil {
  std::string Option;        // "--auszahlung"; ohne die Striche der Name der Spalte, des Parameters und des Arguments
  const char* Platzhalter;   // für den Wert in --hilfe
  std::string Hilfe;         // in --hilfe beider Programme; jede Zeile nach der ersten eingerückt
  const char* Beschriftung;  // im Fenster "Versuch" mit & vor dem Kürzel, auf der Seite ohne
  const char* Feld;          // vor der Meldung zu einem abgewiesenen Wert des Fensters und der Seite
  const char* Hinweis;       // Tooltip des Feldes; leer: keiner
  const char* Gewaehlt;      // Hinweis nach einer Wahl aus der Auswahl; leer: keiner
  std::vector<tAufbauwahl> Auswahl;  // leer: ein Textfeld
  int32_t Zeichen;                   // Breite des Textfeldes der Seite, in Zeichen
  // Ob das Modell es liest: nur dann kennen kontorlauf, der Plan und Python den
  // Teil (das Tempo ist nur der Takt der Fenster).
  bool Modell;
  const char* Leer;  // was ein leerer Wert im Plan bedeutet, in der Zusammenfassung; nullptr: es gibt keinen
  // Text → Aufbau in der Schreibweise der Adresse und der Felder; die Meldung,
  // leer, wenn der Text gilt, und nur dann ist V geändert.
  std::string (*pruefe)(std::string_view Text, tVersuch& V);
  std::string (*schreibe)(const tVersuch& V);
  // Auf der Befehlszeile und im Plan statt pruefe, wo der Wert eine Datei sein
  // kann, relativ zum Ordner Basis (leer: dem aktuellen); wirft Eingabefehler mit Wo vorn.
  void (*lade)(const std::string& Wo, const std::string& Wert, tVersuch& V, const std::string& Basis);
  // Ob die Ausgaben ihn nur nennen, wenn ein Lauf ihn von der Vorgabe abweichend
  // setzt: 0 immer, sonst seine Gruppe, 1 bis 31. Ist ein Teil einer Gruppe
  // gesetzt, nennen sie alle Teile der Gruppe (die Form der Welt: Größe und
  // Nachbarschaft), und nur dann.
  int8_t nurWennGesetzt = 0;

  std::string_view Name() const { return std::string_view(Option).substr(2); }
};

// Alle Teile, in der Folge der Hilfe und der Spalten
std::span<const tAufbauteil> Aufbauteile();
// Die Teile, die das Modell liest, in derselben Folge: die Spalten des Plans und der Ausgaben von kontorlauf
const std::vector<const tAufbauteil*>& Modellteile();
// Die Namen der Modellteile, durch Trenner getrennt, vor dem letzten Letzter,
// jeder mit Vorsatz davor: "auszahlung, anteile, irrtum und startbild"
std::string Modellnamen(std::string_view Trenner, std::string_view Letzter, std::string_view Vorsatz = {});
// Der Teil zu einem Namen ohne Striche; nullptr, wenn es keinen gibt
const tAufbauteil* AufbauteilNamens(std::string_view Name);

// Ein Wert auf der Befehlszeile oder im Plan, nach lade oder pruefe; wirft
// Eingabefehler mit Wo vorn und lässt V dann unverändert.
void liesAufbauteil(const tAufbauteil& Teil, const std::string& Wo, const std::string& Wert, tVersuch& V,
                    const std::string& Basis = "");

// Ein Wert aus der Adresse der Seite (?auszahlung=...) nach pruefe: die Meldung
// mit dem Parameter vorn, leer, wenn er gilt; nur dann ist V geändert.
std::string pruefeAdresswert(const tAufbauteil& Teil, std::string_view Wert, tVersuch& V);

// Die Wörter um den Versuch, die ein Schüler nicht kennen muss, je mit einer
// Zeile Erklärung: das Fenster "Versuch", die Tafel der Seite und die Anleitung
// erklären sie mit denselben Worten.
struct tBegriff {
  const char* Wort;
  const char* Erklaerung;
};
std::span<const tBegriff> Begriffe();
// Alle, je Zeile "Wort: Erklärung"
std::string Begriffstext();

// Die Zeilen der Tafel als Optionen einer Befehlszeile (Befehlszeile.h), zwischen
// den eigenen des Programms; setze bekommt den Namen der Option und findet so
// seinen Teil (AufbauteilNamens(Name.substr(2))).
template <class Ziel>
std::vector<Option<Ziel>> mitAufbau(std::span<const Option<Ziel>> Vorn, bool nurModell,
                                    void (*setze)(Ziel&, const std::string&, const std::string&),
                                    std::span<const Option<Ziel>> Hinten)
{
  std::vector<Option<Ziel>> Tafel(Vorn.begin(), Vorn.end());
  for (const tAufbauteil& T : Aufbauteile())
    if (T.Modell || !nurModell) Tafel.push_back({{{T.Option}, T.Platzhalter, T.Hilfe}, setze});
  Tafel.insert(Tafel.end(), Hinten.begin(), Hinten.end());
  return Tafel;
}
