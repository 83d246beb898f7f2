#pragma once

#include "model/uAutomat.h"
#include "platform/Zufall.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Der Aufbau eines Versuchs: was ein Lauf außer dem Startwert festlegt. Die
// Regel des Partners, das Rechengitter, die Fenster, die Seite und kontorlauf
// lesen dieselbe Struktur; die Vorgabe ist das Spiel, wie es ohne jede Angabe läuft.

// Eine Auszahlung: gleichverteilt von Min bis Max; bei Min = Max ohne Zug
struct tBereich {
  int32_t Min;
  int32_t Max;
  bool operator==(const tBereich&) const = default;
};

constexpr int32_t HoechsteAuszahlung = 1000;  // je Geschäft
constexpr int32_t HoechsteAnteilsumme = 1000;
constexpr int32_t Promille = 1000;

// Die Ausgänge eines Geschäfts, in der Reihenfolge der Auszahlungen im Text
constexpr int32_t Ausgangsnummer(bool meine, bool seine) { return meine ? (seine ? 0 : 1) : (seine ? 2 : 3); }

// Die erlaubten Tempi in Generationen je Sekunde
inline constexpr int32_t Tempi[] = {1, 2, 5, 10, 25, 50, 100};
// Dieselben als Text, durch Leerzeichen getrennt: "1 2 5 10 25 50 100"
std::string Tempoliste();

// Ein Startbild: [Spalte][Zeile] naiv, boese oder gewitzt fest, 0 nach den Anteilen
using tStartbild = std::array<std::array<int8_t, Groesse>, Groesse>;

struct tVersuch {
  // [Ausgangsnummer(meine, seine)]: beide kooperieren, nur ich, nur er, keiner
  std::array<tBereich, 4> Auszahlung = {{{2, 10}, {0, 0}, {0, 19}, {0, 1}}};
  std::array<int32_t, 3> Anteile = {1, 1, 1};  // naiv : boese : gewitzt, Summe 1 .. 1000
  int32_t Irrtum = 0;  // in Promille: so oft nimmt ein Partner statt seiner Wahl eine zufällige
  tStartbild Startbild = {};
  int32_t Tempo = 100;  // Generationen je Sekunde; das Modell liest es nicht
  bool operator==(const tVersuch&) const = default;
};

inline constexpr tVersuch Standardversuch{};

// Der Irrtum nach der Wahl: mit Irrtum 0 zieht er nichts. Eine Stelle für den
// Partner und das Rechengitter, damit beide dieselben Züge in derselben Folge tun.
inline int32_t irre(const tVersuch& V, int32_t Wahl)
{
  if (V.Irrtum > 0 && Random(Promille) < V.Irrtum) return Random(3) + 1;
  return Wahl;
}

// Eine Auszahlung als Zug: Random(Spanne) + Sockel; Spanne 0 zieht nicht.
struct tAuszahlung {
  int32_t Spanne;
  int32_t Sockel;
};
constexpr tAuszahlung alsZug(const tBereich& B) { return {B.Max > B.Min ? B.Max - B.Min + 1 : 0, B.Min}; }

// Ein Text, der keinen gültigen Wert beschreibt; die Meldung ist für den Benutzer,
// ohne den Namen des Feldes oder der Option, den der Aufrufer voranstellt.
class Versuchsfehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lesen und Schreiben in der Schreibweise der Optionen und der Seite; jedes
// lies... wirft Versuchsfehler und lässt V dann unverändert.
void liesAuszahlung(std::string_view Text, tVersuch& V);  // "2-10,0-0,0-19,0-1"
void liesAnteile(std::string_view Text, tVersuch& V);     // "1:1:1"
void liesIrrtum(std::string_view Text, tVersuch& V);      // "0" .. "1000"
void liesTempo(std::string_view Text, tVersuch& V);       // einer der Tempi
// Dieselben ohne Ausnahme (die Webseite fängt keine): die Meldung, leer, wenn der
// Text gilt; nur dann ist V geändert.
std::string pruefeAuszahlung(std::string_view Text, tVersuch& V);
std::string pruefeAnteile(std::string_view Text, tVersuch& V);
std::string pruefeIrrtum(std::string_view Text, tVersuch& V);
std::string pruefeTempo(std::string_view Text, tVersuch& V);
std::string schreibeAuszahlung(const tVersuch& V);
std::string schreibeAnteile(const tVersuch& V);
std::string schreibeIrrtum(const tVersuch& V);
std::string schreibeTempo(const tVersuch& V);

// Ein Startbild als Text: 50 Zeilen zu 50 Zeichen, Zeile für Zeile des Gitters
// von oben, Zeichen für Spalte; n, b, g fest, "." nach den Anteilen. Leere
// Zeilen und solche, die mit # beginnen, zählen nicht.
tStartbild liesStartbild(std::string_view Text);
std::string pruefeStartbild(std::string_view Text, tStartbild& Bild);  // ohne Ausnahme
std::string schreibeStartbild(const tStartbild& Bild);
// Dasselbe kurz für eine Adresse: die 2500 Zeichen ohne Zeilenenden, jede Folge
// gleicher als Zeichen und Anzahl ("n1225b1n1274"; eine Anzahl 1 fällt weg)
std::string schreibeStartbildKurz(const tStartbild& Bild);
tStartbild liesStartbildKurz(std::string_view Kurz);
std::string pruefeStartbildKurz(std::string_view Kurz, tStartbild& Bild);  // ohne Ausnahme

// Ein eingebautes Startbild: sein Name, wie ihn --startbild, die Adresse und die
// Auswahl des Startbilds nennen, und das Bild
struct tSzenario {
  const char* Name;
  tStartbild (*Bild)();
};
extern const tSzenario Szenarien[4];
// Das eingebaute Startbild dieses Namens; nullopt für einen anderen
std::optional<tStartbild> Szenario(std::string_view Name);
// Ihre Namen, durch Kommas getrennt
std::string Szenariennamen();

// Eine Textdatei ganz, ohne eine Bytefolgemarke vorn, höchstens Hoechstens
// Bytes: eine versehentlich genannte große Datei soll nicht den Speicher füllen.
// Nur eine gewöhnliche Datei: ein Gerät wie /dev/zero endet nie, und eine FIFO
// ohne Schreiber hielte schon das Öffnen an. nullopt, wenn sie sich nicht öffnen
// lässt; wirft Eingabefehler, mit Wo vorn.
std::optional<std::string> liesTextdatei(const std::string& Wo, const std::string& Pfad, size_t Hoechstens);

inline constexpr std::string_view Bytefolgemarke = "\xEF\xBB\xBF";  // U+FEFF in UTF-8

constexpr size_t HoechstesStartbild = 64 * 1024;  // in Bytes; 50 Zeilen zu 50 Zeichen und Kommentare

// Ein Startbild aus einem eingebauten Namen oder einer Textdatei, für --startbild
// beider Programme; wirft Eingabefehler, mit Wo vorn.
tStartbild ladeStartbild(const std::string& Wo, const std::string& Wert);
