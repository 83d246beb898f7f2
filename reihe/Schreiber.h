#pragma once

#include "reihe/Senke.h"
#include "reihe/Stand.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Die Zeile eines Laufs für --ergebnis, mit Zeilenende; die Generationen aus
// dem Stand. mitSchwelle: --bis nennt eine Schwelle, dann folgt schwelle_ab.
std::string Ergebniszeile(uint32_t Seed, const Stand& Ende, bool mitSchwelle = false);
// Der Kopf von --ergebnis, mit Zeilenende, mit schwelle_ab nur bei einer Schwelle
std::string Ergebniskopf(bool mitSchwelle);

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
  explicit CsvSchreiber(Senke& Ziel_) : Ziel(Ziel_) {}
  static constexpr const char* Kopf = "seed,generation,naiv,boese,gewitzt,gesamtgewinn\n";
  static constexpr const char* Ergebniskopf =
      "seed,generationen,naiv,boese,gewitzt,gesamtgewinn,einheitlich_ab,naiv_aus_ab,boese_aus_ab,gewitzt_aus_ab\n";
  void zeile(uint32_t Seed, uint64_t Generation, const Stand& S);
  void leere();
  // Vor jeder Zeile: die Felder der Bedingung; leer ohne
  std::string Vorsatz;

 private:
  Senke& Ziel;
  static constexpr size_t Pufferlaenge = 1 << 16;  // in Bytes
  char Puffer[Pufferlaenge];
  size_t Belegt = 0;
};
