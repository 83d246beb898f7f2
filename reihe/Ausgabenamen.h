#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Wie die Namen der Ausgaben entstehen, die es je Lauf und je Bedingung gibt,
// und was die Endung eines Namens über seinen Inhalt sagt.

// Bildname eines Laufs: mit mehreren Läufen der Startwert vor der Endung
// ("bild.png", 42 → "bild-42.png"), sonst der Name selbst.
std::string mitStartwert(const std::string& Pfad, uint32_t Seed, bool mehrereLaeufe);
// Ebenso mit mehreren Bedingungen deren Nummer ("bild.png", 2 → "bild-b2.png");
// mit beidem erst die Bedingung, dann der Startwert ("bild-b2-42.png").
std::string mitBedingung(const std::string& Pfad, size_t Nummer, bool mehrereBedingungen);

// Welchen Lauf ein Name einer Reihe trägt
struct Laufnummer {
  size_t Bedingung = 0;    // ohne mehrere Bedingungen 0
  uint64_t Startwert = 0;  // ohne mehrere Läufe 0
};

// Der Name der Ausgabe eines Laufs: mit mehreren Bedingungen deren Nummer, mit
// mehreren Läufen je Bedingung der Startwert. Die Umkehrung liest dieselben
// Teile in derselben Reihenfolge: was immer ein Lauf für einen Namen bekommt,
// erkennt sie, und die Prüfung, dass keine zwei Ausgaben in dieselbe Datei
// schreiben, hängt an keiner Liste von Fällen.
struct Laufnamen {
  bool mehrereLaeufe;       // je Bedingung
  bool mehrereBedingungen;  // im Versuchsplan, auch wenn --bedingung nur eine rechnet
  std::string operator()(const std::string& Pfad, size_t Bedingung, uint32_t Startwert) const;
  // Ob ein Lauf zu Pfad den Namen Name bekommt (beide ohne Ordner), und welcher;
  // Zahlen wie von std::to_string, ohne führende Nullen.
  std::optional<Laufnummer> Lauf(const std::string& Pfad, const std::string& Name) const;
  // Eine Option mit diesen Namen schreibt je Lauf eine eigene Datei.
  bool Reihe() const { return mehrereLaeufe || mehrereBedingungen; }
};

// Das Format, in dem ein Bild unter diesem Namen verlustfrei geschrieben wird
// ("PNG", "BMP", "PPM"), nach der Endung; nullptr für jede andere.
const char* Bildformat(const std::string& Pfad);

// Ob der Name auf .txt endet: dann schreibt --gitter das Gitter als Startbild.
bool istStartbildname(const std::string& Pfad);
// Ob der Name auf .npy endet: dann schreibt --gitter das Gitter als Feld für numpy.
bool istNpyname(const std::string& Pfad);
