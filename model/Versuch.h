#pragma once

#include "model/uAutomat.h"
#include "platform/Zufall.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// Die kleinste und größte Zahl der Spalten und Zeilen einer Welt: ab drei ist
// jeder der acht Nachbarn eines Partners ein anderer.
constexpr int32_t KleinsteSeite = 3;
constexpr int32_t GroessteSeite = 4096;

// Wen ein Partner als Nachbarn hat: alle acht ringsum, oder nur die vier in
// den Richtungen 1, 3, 5 und 7 (links, oben, rechts, unten)
enum class tNachbarschaft : int8_t { Moore, Neumann };

// Die Richtungen der Nachbarn in der Folge, in der ein Partner mit ihnen handelt und wählt
inline constexpr int32_t RichtungenMoore[8] = {1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr int32_t RichtungenNeumann[4] = {1, 3, 5, 7};
constexpr std::span<const int32_t> Richtungen(tNachbarschaft N)
{
  return N == tNachbarschaft::Neumann ? std::span<const int32_t>(RichtungenNeumann)
                                      : std::span<const int32_t>(RichtungenMoore);
}

// Wie ein Partner wählt: den Typ des Nachbarn mit dem höchsten Gewinn, wenn
// der echt mehr gewann (Beste); oder den eines zufälligen Nachbarn, mit einer
// Wahrscheinlichkeit, die mit dem Vorsprung seines Gewinns wächst (Anteilig).
enum class tWahlregel : int8_t { Beste, Anteilig };
// Wann die Partner wechseln: alle zugleich nach Handel und Wahl aller
// (Synchron); oder einer nach dem anderen, zufällig gezogen, jeder gleich nach
// seiner Wahl (Asynchron).
enum class tTakt : int8_t { Synchron, Asynchron };

// Ein Startbild: [Spalte][Zeile] naiv, boese, gewitzt oder pawlow fest, 0 nach den
// Anteilen. Ohne Angabe 50 × 50 Quadrate, alle nach den Anteilen.
class tStartbild {
 public:
  tStartbild() : tStartbild(Groesse, Groesse) {}
  tStartbild(int32_t Spalten_, int32_t Zeilen_)
      : Spalten(Spalten_), Zeilen(Zeilen_), Feld(static_cast<size_t>(Spalten_) * static_cast<size_t>(Zeilen_))
  {
  }
  // Die Spalte c, Zeile für Zeile: so liest und schreibt man Bild[c][r].
  int8_t* operator[](size_t c) { return Feld.data() + c * static_cast<size_t>(Zeilen); }
  const int8_t* operator[](size_t c) const { return Feld.data() + c * static_cast<size_t>(Zeilen); }
  // Ob kein Quadrat fest ist: dann zieht jeder Partner nach den Anteilen.
  bool frei() const;
  // Ob ein Quadrat diesen Typ fest hat
  bool hat(int32_t Typ) const;
  // Alle Quadrate in Laufreihenfolge
  const std::vector<int8_t>& Quadrate() const { return Feld; }
  bool operator==(const tStartbild&) const = default;

  int32_t Spalten;
  int32_t Zeilen;

 private:
  std::vector<int8_t> Feld;  // in Laufreihenfolge: Spalte 0 Zeilen 0.., dann Spalte 1, ...
};

// Die Auszahlungen des Spiels, [Ausgangsnummer(meine, seine)]: beide kooperieren, nur ich, nur er, keiner
inline constexpr std::array<tBereich, 4> Standardauszahlung = {{{2, 10}, {0, 0}, {0, 19}, {0, 1}}};

struct tVersuch {
  int32_t Spalten = Groesse;  // der Welt; wie Zeilen KleinsteSeite bis GroessteSeite
  int32_t Zeilen = Groesse;
  tNachbarschaft Nachbarschaft = tNachbarschaft::Moore;
  tWahlregel Wahl = tWahlregel::Beste;
  tTakt Takt = tTakt::Synchron;
  // [Ausgangsnummer(meine, seine)]: beide kooperieren, nur ich, nur er, keiner
  std::array<tBereich, 4> Auszahlung = Standardauszahlung;
  // naiv : boese : gewitzt : pawlow, Summe 1 .. 1000; mit drei genannten ist [3] 0
  std::array<int32_t, 4> Anteile = {1, 1, 1, 0};
  int32_t Anteilzahl = 3;     // wie viele genannt sind: 3, oder 4, dann spielt pawlow mit
  int32_t Irrtum = 0;         // in Promille: so oft nimmt ein Partner statt seiner Wahl eine zufällige
  tStartbild Startbild = {};  // so groß wie die Welt, außer ein festes, das pruefeVersuch abweist
  int32_t Tempo = 100;        // Generationen je Sekunde; das Modell liest es nicht
  bool operator==(const tVersuch&) const = default;
};

inline const tVersuch Standardversuch{};

// Ob die Welt die des Spiels ist: 50 × 50 Partner mit acht Nachbarn
inline bool istStandardwelt(const tVersuch& V)
{
  return V.Spalten == Groesse && V.Zeilen == Groesse && V.Nachbarschaft == tNachbarschaft::Moore;
}

// Wie viele Strategien im Spiel sind: drei, oder vier, wenn die Anteile vier
// Zahlen nennen oder das Startbild einen pawlow hat. Daran hängen der Irrtum
// und die Spalten jeder Ausgabe. Liest das Startbild: wer oft fragt, merkt es sich.
inline int32_t Strategienzahl(const tVersuch& V) { return V.Anteilzahl == 4 || V.Startbild.hat(pawlow) ? 4 : 3; }

// Der Irrtum nach der Wahl: mit Irrtum 0 zieht er nichts, sonst ist der neue
// Typ einer der Strategien im Spiel. Eine Stelle für den Partner und das
// Rechengitter, damit beide dieselben Züge in derselben Folge tun. Strategien:
// Strategienzahl(V), wenn bekannt; 0 fragt erst beim Treffer danach.
inline int32_t irre(const tVersuch& V, int32_t Wahl, int32_t Strategien = 0)
{
  if (V.Irrtum > 0 && Random(Promille) < V.Irrtum) return Random(Strategien > 0 ? Strategien : Strategienzahl(V)) + 1;
  return Wahl;
}

// Die Spanne der anteiligen Wahl: so viele Nachbarn, wie ein Partner hat, mal
// die höchste Auszahlung eines Geschäfts, also mehr als jeder Vorsprung eines
// Nachbarn im Gewinn. Ein Vorsprung v führt so mit v / Spanne zum Wechsel.
constexpr int32_t Anteilsspanne(const tVersuch& V)
{
  int32_t Hoechste = 0;
  for (const tBereich& B : V.Auszahlung) Hoechste = B.Max > Hoechste ? B.Max : Hoechste;
  return static_cast<int32_t>(Richtungen(V.Nachbarschaft).size()) * Hoechste;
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
void liesAnteile(std::string_view Text, tVersuch& V);     // "1:1:1" oder "1:1:1:1"
void liesIrrtum(std::string_view Text, tVersuch& V);      // "0" .. "1000"
void liesTempo(std::string_view Text, tVersuch& V);       // einer der Tempi
// "SxZ", etwa "50x50"; ein Startbild, das nach den Anteilen zieht oder eingebaut
// ist, wächst mit, jedes andere bleibt, wie es ist (pruefeVersuch).
void liesGroesse(std::string_view Text, tVersuch& V);
void liesNachbarschaft(std::string_view Text, tVersuch& V);  // "moore" oder "neumann"
void liesWahl(std::string_view Text, tVersuch& V);           // "beste" oder "anteilig"
void liesTakt(std::string_view Text, tVersuch& V);           // "synchron" oder "asynchron"
// Dieselben ohne Ausnahme (die Webseite fängt keine): die Meldung, leer, wenn der
// Text gilt; nur dann ist V geändert.
std::string pruefeAuszahlung(std::string_view Text, tVersuch& V);
std::string pruefeAnteile(std::string_view Text, tVersuch& V);
std::string pruefeIrrtum(std::string_view Text, tVersuch& V);
std::string pruefeTempo(std::string_view Text, tVersuch& V);
std::string pruefeGroesse(std::string_view Text, tVersuch& V);
std::string pruefeNachbarschaft(std::string_view Text, tVersuch& V);
std::string pruefeWahl(std::string_view Text, tVersuch& V);
std::string pruefeTakt(std::string_view Text, tVersuch& V);
std::string schreibeAuszahlung(const tVersuch& V);
std::string schreibeAnteile(const tVersuch& V);
std::string schreibeIrrtum(const tVersuch& V);
std::string schreibeTempo(const tVersuch& V);
std::string schreibeGroesse(const tVersuch& V);
std::string schreibeNachbarschaft(const tVersuch& V);
std::string schreibeWahl(const tVersuch& V);
std::string schreibeTakt(const tVersuch& V);

// Ob die Teile zueinander passen, wenn alle gelesen sind: ein festes Startbild
// muss so groß sein wie die Welt. Die Meldung nennt beide Größen; leer, wenn sie passen.
std::string pruefeVersuch(const tVersuch& V);

// So viele Spalten und Zeilen zeigen die Fenster und die Seite höchstens: bei
// einer Teilung von einem Pixel je Partner füllt die Welt dann den Platz des Gitters.
constexpr int32_t GroessteSichtbareSeite = 549;
// Ob die Fenster und die Seite die Welt von V zeigen können; sonst die Meldung
// (größere Welten rechnen kontorlauf und Python), leer, wenn ja.
std::string pruefeSichtbar(const tVersuch& V);

// Ein Startbild als Text: Zeilen gleich vieler Zeichen, eine Zeile des Gitters
// von oben je Textzeile, ein Zeichen je Spalte; n, b, g, p fest, "." nach den
// Anteilen. Leere Zeilen und solche, die mit # beginnen, zählen nicht. So viele
// Zeilen und Zeichen, so groß ist das Bild.
tStartbild liesStartbild(std::string_view Text);
std::string pruefeStartbild(std::string_view Text, tStartbild& Bild);  // ohne Ausnahme
std::string schreibeStartbild(const tStartbild& Bild);
// Dasselbe kurz für eine Adresse: die Spalten × Zeilen Zeichen ohne Zeilenenden,
// jede Folge gleicher als Zeichen und Anzahl ("n1225b1n1274"; eine Anzahl 1
// fällt weg). Die Größe sagt die Adresse für sich.
std::string schreibeStartbildKurz(const tStartbild& Bild);
tStartbild liesStartbildKurz(std::string_view Kurz, int32_t Spalten = Groesse, int32_t Zeilen = Groesse);
std::string pruefeStartbildKurz(std::string_view Kurz, tStartbild& Bild, int32_t Spalten = Groesse,
                                int32_t Zeilen = Groesse);  // ohne Ausnahme

// Ein eingebautes Startbild: sein Name, wie ihn --startbild und die Adresse
// nennen, sein Titel, wie ihn die Auswahl des Startbilds und die Anleitung
// zeigen, und das Bild in jeder Größe
struct tSzenario {
  const char* Name;
  const char* Titel;
  tStartbild (*Bild)(int32_t Spalten, int32_t Zeilen);
};
extern const tSzenario Szenarien[5];
// Das eingebaute Startbild dieses Namens in dieser Größe; nullopt für einen anderen Namen
std::optional<tStartbild> Szenario(std::string_view Name, int32_t Spalten = Groesse, int32_t Zeilen = Groesse);
// Der Name des eingebauten Startbilds, das Bild ist; nullptr für jedes andere
const char* Szenarioname(const tStartbild& Bild);
// Ihre Namen, durch Kommas getrennt
std::string Szenariennamen();

// Eine Textdatei ganz, ohne eine Bytefolgemarke vorn, höchstens Hoechstens
// Bytes: eine versehentlich genannte große Datei soll nicht den Speicher füllen.
// Nur eine gewöhnliche Datei: ein Gerät wie /dev/zero endet nie, und eine FIFO
// ohne Schreiber hielte schon das Öffnen an. nullopt, wenn sie sich nicht öffnen
// lässt; wirft Eingabefehler, mit Wo vorn.
std::optional<std::string> liesTextdatei(const std::string& Wo, const std::string& Pfad, size_t Hoechstens);

inline constexpr std::string_view Bytefolgemarke = "\xEF\xBB\xBF";  // U+FEFF in UTF-8

// In Bytes: das größte Gitter mit Zeilenenden und Platz für Kommentare
constexpr size_t HoechstesStartbild = size_t{GroessteSeite} * (GroessteSeite + 2) + 64 * 1024;

// Ein Startbild aus einem eingebauten Namen (in der Größe Spalten × Zeilen) oder
// einer Textdatei, für --startbild beider Programme; wirft Eingabefehler, mit Wo vorn.
tStartbild ladeStartbild(const std::string& Wo, const std::string& Wert, int32_t Spalten = Groesse,
                         int32_t Zeilen = Groesse);
