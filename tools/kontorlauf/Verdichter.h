#pragma once

#include "Dateien.h"

#include <memory>
#include <string>
#include <vector>

// Wie eine CSV-Ausgabe auf die Platte kommt, nach dem Ende ihres Namens
enum class Verdichtung { keine, gzip, zstd };
// .csv.gz: gzip über zlib; .csv.zst: zstd über libzstd; sonst keine
Verdichtung VerdichtungVon(const std::string& Pfad);

// Verdichtet, was hineingeschrieben wird, als einen einzigen Strom in Ziel.
// Die Eingabe geht in Blöcken fester Länge an die Bibliothek: so hängt das
// Ergebnis nur von den Bytes ab, nicht davon, in welchen Stücken sie kamen
// (direkt oder aus Zwischendateien, mit wie vielen Threads auch immer).
// schliesse() schreibt den Rest und das Ende des Stroms; ohne das bleibt er
// unvollständig, und die Zieldatei darf nicht übernommen werden.
class Verdichter : public Senke {
 public:
  Verdichter(Verdichtung Art, Senke& Ziel, std::string Name);
  ~Verdichter() override;
  Verdichter(const Verdichter&) = delete;
  Verdichter& operator=(const Verdichter&) = delete;

  void schreibe(const char* Daten, size_t Laenge) override;
  void schliesse();

  struct Zustand;  // der der Bibliothek

 private:
  void verdichte(const char* Daten, size_t Laenge, bool Ende);
  Verdichtung Art;
  Senke& Ziel;
  std::string Name;  // für Meldungen
  std::unique_ptr<Zustand> Z;
  static constexpr size_t Blocklaenge = 1 << 17;  // in Bytes
  std::vector<char> Block;
  std::vector<char> Aus;
  bool geschlossen = false;
};
