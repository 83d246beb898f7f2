#pragma once

#include "reihe/Stand.h"
#include "reihe/Versuchsplan.h"

#include <cstdint>
#include <string>
#include <vector>

// Summen über bis zu 2^32 Läufe: der Gewinn eines Laufs einer großen Welt
// reicht an 2^37, zusammen also über 2^64 hinaus.
using Summenzahl = unsigned __int128;

// Die Endstände aller Läufe einer Bedingung: je Strategie Mittel, Minimum,
// Maximum und wie oft sie alle Partner hält, dazu der mittlere Gesamtgewinn am
// Ende. Summen ganzzahlig, damit das Ergebnis nicht von der Reihenfolge der
// Läufe abhängt.
class Zusammenfassung {
 public:
  // Partner: so viele hat die Welt der Bedingung; Strategien: so viele Zeilen (Bedingung::Strategien)
  explicit Zusammenfassung(int32_t Partner_ = Partnerzahl, int32_t Strategien_ = 3);
  void nimm(const Stand& S);
  // Bis: der Wert von --bis; leer ohne, dann hat jeder Lauf genau so viele Generationen
  std::string Text(uint32_t ersterSeed, uint64_t Generationen, const std::string& Bis = {}) const;

 private:
  int32_t Partner;
  int32_t Strategien;
  uint64_t Laeufe = 0;
  uint64_t Summe[HoechsteStrategie + 1] = {};
  int32_t Minimum[HoechsteStrategie + 1];
  int32_t Maximum[HoechsteStrategie + 1] = {};
  uint64_t alle[HoechsteStrategie + 1] = {};
  Summenzahl Gewinnsumme = 0;
};

// Zu jeder Bedingung eine leere Zusammenfassung mit der Zahl ihrer Partner
std::vector<Zusammenfassung> leereZusammenfassungen(const std::vector<Bedingung>& Bedingungen);

// Die Zusammenfassung jeder Bedingung, Summen[b] zu Bedingungen[b]; mit Spalten
// steht über jeder die Bedingung mit ihren Werten.
std::string Zusammenfassungen(const std::vector<Zusammenfassung>& Summen, const std::vector<Bedingung>& Bedingungen,
                              bool Spalten, uint32_t ersterSeed, uint64_t Generationen, const std::string& Bis);
