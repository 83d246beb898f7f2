#pragma once

#include "Dateien.h"

#include "model/Versuch.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Der Kopf einer .npy-Datei (Format 1.0) für ein Feld uint8 dieser Form, Zeile
// für Zeile: die Daten folgen direkt dahinter.
std::string Npykopf(const std::vector<uint64_t>& Form);

// Die Codes des Gitters, Zeile für Zeile wie im Startbild: 1 naiv bis 4 pawlow
std::string Gitterwerte(const tStartbild& Bild);

// --gitterfolge: die Gitter aller Läufe als ein Feld Läufe × Bilder × Zeilen ×
// Spalten. Die Form steht vorab fest, also auch jede Stelle: jeder Lauf
// schreibt seine Bilder direkt an ihren Platz, in welcher Folge die Läufe auch
// fertig werden, und der Speicher bleibt bei einem Bild je Thread. Was kein Lauf
// füllt (nach einem Ende mit --bis), bleibt 0. Die Datei erscheint erst mit den
// übrigen Ausgaben, wenn die ganze Reihe gelang.
class Gitterfolge {
 public:
  // Wirft Eingabefehler, wenn das Feld nicht in eine Datei passt, Schreibfehler,
  // wenn sie nicht angelegt werden kann.
  Gitterfolge(const std::string& Pfad, uint64_t Laeufe_, uint64_t Bilder_, int32_t Zeilen, int32_t Spalten);

  // Bild Nummer (ab 0) des Laufs Lauf (ab 0); Werte wie Gitterwerte. Aus jedem Thread.
  void schreibe(uint64_t Lauf, uint64_t Bild, const std::string& Werte);
  // Die fertige Datei, geschlossen, noch nicht unter ihrem Namen
  std::unique_ptr<Zieldatei> fertig();

 private:
  std::unique_ptr<Zieldatei> Datei;
  uint64_t Laeufe, Bilder, Bildgroesse, Anfang;
};
