#pragma once

#include "reihe/Stand.h"
#include "reihe/Versuchsplan.h"

#include <cstdint>
#include <string>
#include <vector>

// Die Endstände aller Läufe: je Strategie Mittel, Minimum, Maximum und wie oft
// sie alle 2.500 Partner hält, dazu der mittlere Gesamtgewinn am Ende. Summen
// ganzzahlig, damit das Ergebnis nicht von der Reihenfolge der Läufe abhängt.
class Zusammenfassung {
 public:
  void nimm(const Stand& S);
  // Bis: der Wert von --bis; leer ohne, dann hat jeder Lauf genau so viele Generationen
  std::string Text(uint32_t ersterSeed, uint64_t Generationen, const std::string& Bis = {}) const;

 private:
  uint64_t Laeufe = 0;
  uint64_t Summe[4] = {};
  int32_t Minimum[4] = {Partnerzahl, Partnerzahl, Partnerzahl, Partnerzahl};
  int32_t Maximum[4] = {};
  uint64_t alle[4] = {};
  uint64_t Gewinnsumme = 0;
};

// Die Zusammenfassung jeder Bedingung, Summen[b] zu Bedingungen[b]; mit Spalten
// steht über jeder die Bedingung mit ihren Werten.
std::string Zusammenfassungen(const std::vector<Zusammenfassung>& Summen, const std::vector<Bedingung>& Bedingungen,
                              bool Spalten, uint32_t ersterSeed, uint64_t Generationen, const std::string& Bis);
