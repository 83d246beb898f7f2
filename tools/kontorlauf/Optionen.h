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
  std::string Gitter;               // leer: kein Bild
  std::string Diagramm;             // leer: kein Bild
  int32_t SchrittweiteIndex = 3;    // Eintrag des Kombifelds 0..5, 3 ist "1"
  bool Hilfe = false;
};

// Schrittweiten in der Reihenfolge des Kombifelds, als Text wie dort
inline const char* const SchrittweitenText[6] = {"0.1", "0.2", "0.5", "1", "2", "5"};

// Falsche Eingabe: die Meldung nennt die Option und das Problem; Exit-Code 2.
class Eingabefehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Liest die Argumente ohne den Programmnamen; wirft Eingabefehler.
Optionen liesOptionen(const std::vector<std::string>& Argumente);

// Der Hilfetext für --hilfe
std::string Hilfetext();
