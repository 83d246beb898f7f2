#pragma once

#include "platform/Befehlszeile.h"
#include "platform/Farben.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Wann ein Lauf vor seiner letzten Generation endet: nie, wenn eine Strategie
// alle Partner hält, wenn keiner mehr böse ist, oder wenn eine Strategie
// mindestens einen Anteil aller Partner hält (die Schwelle).
struct Endbedingung {
  enum tArt : uint8_t { Keine, Einheitlich, OhneBoese, Schwelle };
  tArt Art = Keine;
  // Bei Schwelle: die Strategie und ihr Anteil Zaehler / Nenner, 0 < Anteil <= 1,
  // genau so, wie er dezimal geschrieben wurde; Text: "0.9:gewitzt"
  int32_t Strategie = 0;
  int64_t Zaehler = 0;
  int64_t Nenner = 1;
  std::string Text;

  // Ob Anzahl von Partnern die Schwelle erreichen, exakt in ganzen Zahlen
  bool erreicht(int64_t Anzahl, int64_t Partner) const { return Anzahl * Nenner >= Zaehler * Partner; }
  bool operator==(const Endbedingung&) const = default;

  static Endbedingung von(tArt A)
  {
    Endbedingung B;
    B.Art = A;
    return B;
  }
  static const Endbedingung keine;
  static const Endbedingung einheitlich;
  static const Endbedingung ohneBoese;
};
inline const Endbedingung Endbedingung::keine{};
inline const Endbedingung Endbedingung::einheitlich = Endbedingung::von(Endbedingung::Einheitlich);
inline const Endbedingung Endbedingung::ohneBoese = Endbedingung::von(Endbedingung::OhneBoese);

// Eine Schwelle ANTEIL:STRATEGIE, etwa "0.9:gewitzt"; wirft Eingabefehler mit Name vorn.
Endbedingung liesSchwelle(const std::string& Name, const std::string& Wert);

// Was auf der Befehlszeile steht, geprüft; Pfade erst beim Öffnen.
struct Optionen {
  std::optional<uint32_t> Seed;                     // ohne: aus der Uhr
  uint64_t Generationen = 100;                      // je Lauf
  uint64_t Laeufe = 1;                              // mit den Startwerten Seed .. Seed + Laeufe - 1
  std::optional<uint32_t> Threads;                  // ohne: alle Kerne
  std::string Csv;                                  // leer: keine Zeitreihe; "-": Standardausgabe
  std::string Ergebnis;                             // leer: keine Endstände je Lauf; "-": Standardausgabe
  std::string Gitter;                               // leer: kein Bild
  std::string Gitterfolge;                          // leer: keine; sonst eine .npy-Datei
  std::string Diagramm;                             // leer: kein Bild
  std::string Legende;                              // leer: kein Bild
  const TFarbsatz* Farben = &Standardfarben;        // der Bilder
  int32_t SchrittweiteIndex = SchrittweiteVorgabe;  // Eintrag des Kombifelds, 0 bis SchrittweitenAnzahl − 1
  // Der Aufbau der Welt je Name seines Teils (auszahlung, ...), wie angegeben und
  // geprüft; ohne: die Vorgabe. Ein Startbild (ein Name oder eine Datei) wird erst
  // beim Lesen der Bedingungen geladen.
  std::map<std::string, std::string, std::less<>> Aufbau;
  std::string Versuchsplan;  // leer: keiner
  // Was --variiere durchläuft, in der Folge der Befehlszeile: die Bedingungen
  // sind das Produkt ihrer Werte, die erste ändert sich am langsamsten.
  struct Variation {
    std::string Name;                // ein Teil des Aufbaus oder ein benannter Bereich der Auszahlung
    std::vector<std::string> Werte;  // ausgeschrieben, jeder für sich geprüft
  };
  std::vector<Variation> Variationen;
  std::optional<uint64_t> Bedingung;  // nur diese Zeile des Plans, ab 1; ohne: alle
  Endbedingung Bis = Endbedingung::keine;
  uint64_t Jede = 1;       // die Zeitreihe jede so vielte Generation, dazu die letzte je Lauf
  bool LangeForm = false;  // --form lang: die Zeitreihe mit einer Zeile je Strategie
  Zufallsart Zufall = Zufallsart::Kongruenz;
  bool Hilfe = false;
  bool Version = false;
  std::string Protokoll;           // leer: keins
  std::string Zusammenfassung;     // leer: auf die Standardausgabe, wenn dort keine CSV steht
  std::string Zusammenfuehren;     // leer: rechnen; sonst der Ordner der Teile, die zusammenkommen
  std::optional<uint64_t> JeTeil;  // Läufe je Teil beim Zusammenführen; ohne: --laeufe
  bool Fortsetzen = false;         // in Teilen rechnen, die einen Abbruch überstehen
  std::string Wiederholen;         // leer: rechnen; sonst das Protokoll, dessen Reihe noch einmal läuft
  std::string Ordner;              // wohin die Wiederholung schreibt; leer: neben das Protokoll
};

// Liest die Argumente ohne den Programmnamen; wirft Eingabefehler.
Optionen liesOptionen(const std::vector<std::string>& Argumente);
// Die Optionen des Aufrufs in ihrer Folge, je mit ihrem ersten Namen und ihrem
// Wert ("" bei einem Schalter), gleich wie sie geschrieben waren (--seed=5 oder
// --seed 5); wirft Eingabefehler wie liesOptionen.
std::vector<std::pair<std::string, std::string>> Angabenliste(const std::vector<std::string>& Argumente);

// Der Wert von --bis, wie er angegeben wird; leer ohne
std::string Bisname(const Endbedingung& Bis);

// Der Name der Zufallsquelle der Läufe, wie ihn das Protokoll nennt
std::string Zufallsname(const Optionen& O);

// Der Hilfetext für --hilfe, aus derselben Tafel wie das Lesen der Optionen
std::string Hilfetext();
