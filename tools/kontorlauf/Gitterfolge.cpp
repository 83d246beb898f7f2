#include "Gitterfolge.h"

#include "platform/Befehlszeile.h"
#include "reihe/Gitterwerte.h"

#include <limits>
#include <memory>

std::string Npykopf(const std::vector<uint64_t>& Form)
{
  // Kennung, Version, Länge des Kopfs (little-endian), der Kopf als
  // Python-Literal, mit Leerzeichen und Zeilenende auf ein Vielfaches von 64 Bytes gefüllt.
  std::string Tupel;
  for (const uint64_t n : Form) Tupel += std::to_string(n) + ", ";
  // Ein Tupel aus mehr als einem Wert endet ohne Komma, wie numpy es schreibt.
  if (Form.size() > 1) Tupel.resize(Tupel.size() - 2);
  std::string Kopf = "{'descr': '|u1', 'fortran_order': False, 'shape': (" + Tupel + "), }";
  constexpr size_t Vorspann = 10;  // Kennung (6), Version (2), Länge (2)
  Kopf.append(63 - (Vorspann + Kopf.size()) % 64, ' ');
  Kopf += '\n';
  std::string Daten = "\x93NUMPY";
  Daten += '\x01';
  Daten += '\x00';
  Daten += static_cast<char>(Kopf.size() & 0xFF);
  Daten += static_cast<char>(Kopf.size() >> 8);
  return Daten + Kopf;
}

std::string Gitterwerte(const tStartbild& B)
{
  std::string Werte(B.Quadrate().size(), '\0');
  schreibeGitterwerte(B, reinterpret_cast<uint8_t*>(Werte.data()));
  return Werte;
}

Gitterfolge::Gitterfolge(const std::string& Pfad, uint64_t Laeufe_, uint64_t Bilder_, int32_t Zeilen, int32_t Spalten)
    : Laeufe(Laeufe_), Bilder(Bilder_), Bildgroesse(static_cast<uint64_t>(Zeilen) * static_cast<uint64_t>(Spalten))
{
  // Über 2^62 Bytes trägt kein Dateisystem; so bleibt auch jede Stelle in 64 Bit.
  constexpr uint64_t Grenze = uint64_t{1} << 62;
  if (Bilder > Grenze / Bildgroesse || Laeufe > Grenze / (Bilder * Bildgroesse))
    throw Eingabefehler("--gitterfolge: " + std::to_string(Laeufe) + " Läufe × " + std::to_string(Bilder) +
                        " Bilder × " + std::to_string(Zeilen) + " × " + std::to_string(Spalten) +
                        " Werte passen in keine Datei; bitte ein größeres --jede oder weniger Läufe");
  const std::string Kopf = Npykopf({Laeufe, Bilder, static_cast<uint64_t>(Zeilen), static_cast<uint64_t>(Spalten)});
  Anfang = Kopf.size();
  Datei = std::make_unique<Zieldatei>("--gitterfolge", Pfad);
  Datei->schreibe(Kopf.data(), Kopf.size());
  Datei->setzeLaenge(Anfang + Laeufe * Bilder * Bildgroesse);
}

void Gitterfolge::schreibe(uint64_t Lauf, uint64_t Bild, const std::string& Werte)
{
  Datei->schreibeBei(Anfang + (Lauf * Bilder + Bild) * Bildgroesse, Werte.data(), Werte.size());
}

std::unique_ptr<Zieldatei> Gitterfolge::fertig()
{
  Datei->schliesse();
  return std::move(Datei);
}
