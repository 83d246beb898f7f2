#pragma once

#include "reihe/Senke.h"
#include "reihe/Stand.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Die Spalten hängen an der Zahl der Strategien im Spiel (Strategienzahl):
// mit vier steht pawlow nach gewitzt, mit drei bleibt alles, wie es war.
// mitSchwelle: --bis nennt eine Schwelle, dann folgt am Ende schwelle_ab.

// Die Zeile eines Laufs für --ergebnis, mit Zeilenende; die Generationen aus dem Stand
std::string Ergebniszeile(uint32_t Seed, const Stand& Ende, int32_t Strategien = 3, bool mitSchwelle = false);
// Die Kopfzeilen von --csv und --ergebnis, mit Zeilenende; lang: --form lang,
// eine Zeile je Strategie (seed,generation,strategie,anzahl)
std::string Csvkopf(int32_t Strategien = 3, bool lang = false);
std::string Ergebniskopf(int32_t Strategien = 3, bool mitSchwelle = false);
// So viele Felder hat eine Zeile ohne die der Bedingung
constexpr size_t Csvfelder(int32_t Strategien) { return static_cast<size_t>(3 + Strategien); }
constexpr size_t Ergebnisfelder(int32_t Strategien, bool mitSchwelle = false)
{
  return static_cast<size_t>(4 + 2 * Strategien + (mitSchwelle ? 1 : 0));
}

// Ein Verlauf, wie ihn das Diagramm des Programms führt ([g]: Generation g),
// als CSV mit Kopf: für einen Lauf ohne Quadrate von Hand Byte für Byte, was
// kontorlauf --csv mit demselben Startwert, Aufbau und so vielen Generationen
// schreibt, mit den Spalten der Bedingung, wenn der Aufbau nicht die Vorgabe ist
std::string Verlaufsdaten(uint32_t Seed, const std::vector<tZaehlung>& Verlauf,
                          const tVersuch& Aufbau = Standardversuch);

// Die Zeitreihe als CSV-Zeilen, gesammelt in einem festen Puffer: der Speicher
// bleibt gleich, wie lang der Lauf auch ist.
class CsvSchreiber {
 public:
  explicit CsvSchreiber(Senke& Ziel_, int32_t Strategien_ = 3) : Ziel(Ziel_), Strategien(Strategien_) {}
  void zeile(uint32_t Seed, uint64_t Generation, const Stand& S);
  void leere();
  // Vor jeder Zeile: die Felder der Bedingung; leer ohne
  std::string Vorsatz;
  // --form lang: je Generation eine Zeile je Strategie, ohne gesamtgewinn
  bool Lang = false;

 private:
  // Der Vorsatz in den Puffer, mit Platz für den Rest der Zeile dahinter
  char* beginneZeile();
  Senke& Ziel;
  int32_t Strategien;                              // 3 oder 4
  static constexpr size_t Pufferlaenge = 1 << 16;  // in Bytes
  char Puffer[Pufferlaenge];
  size_t Belegt = 0;
};
