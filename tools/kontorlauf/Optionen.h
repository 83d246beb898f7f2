#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Was auf der Befehlszeile steht, geprüft; Pfade erst beim Öffnen.
struct Optionen {
  std::optional<uint32_t> Seed;     // ohne: aus der Uhr
  uint64_t Generationen = 100;      // je Lauf
  uint64_t Laeufe = 1;              // mit den Startwerten Seed .. Seed + Laeufe - 1
  std::optional<uint32_t> Threads;  // ohne: alle Kerne
  std::string Csv;                  // leer: keine Zeitreihe; "-": Standardausgabe
  std::string Ergebnis;             // leer: keine Endstände je Lauf; "-": Standardausgabe
  std::string Gitter;               // leer: kein Bild
  std::string Diagramm;             // leer: kein Bild
  std::string Legende;              // leer: kein Bild
  int32_t SchrittweiteIndex = 3;    // Eintrag des Kombifelds 0..5, 3 ist "1"
  bool Hilfe = false;
  bool Version = false;
};

// Falsche Eingabe: die Meldung nennt die Option und das Problem; Exit-Code 2.
class Eingabefehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Liest die Argumente ohne den Programmnamen; wirft Eingabefehler.
Optionen liesOptionen(const std::vector<std::string>& Argumente);

// Der Hilfetext für --hilfe, aus derselben Tafel wie das Lesen der Optionen
std::string Hilfetext();

// Das Format, in dem Qt ein Bild unter diesem Namen verlustfrei schreibt
// ("PNG", "BMP", "PPM"), nach der Endung; nullptr für jede andere.
const char* Bildformat(const std::string& Pfad);

// Eine Anzahl mit passendem Wort: "1 Lauf", "3 Läufe".
std::string Anzahl(uint64_t n, const char* Einzahl, const char* Mehrzahl);
