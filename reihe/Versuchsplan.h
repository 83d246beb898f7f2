#pragma once

#include "reihe/Optionen.h"

#include "model/Versuch.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Eine Bedingung eines Aufrufs: der Aufbau der Welt und seine Werte, wie sie in
// den Spalten von --csv und --ergebnis stehen.
struct Bedingung {
  size_t Nummer = 1;  // die Zeile im Plan, ab 1
  tVersuch Versuch;
  // Je Teil der Modellteile() sein Wert in der Schreibweise der Optionen; was
  // eine Datei sein kann (das Startbild), wie angegeben, leer ohne Angabe.
  std::vector<std::string> Werte;
  // Welche Gruppen der Teile mit nurWennGesetzt die Ausgaben der Reihe nennen,
  // Bit g für Gruppe g (Bit 1 die Form der Welt): die, von denen eine ihrer
  // Bedingungen einen Teil anders als die Vorgabe setzt. In allen Bedingungen
  // einer Reihe gleich, auch in der einen, die --bedingung wählt: so gleicht
  // jeder Teil der Reihe dem ganzen Aufruf.
  uint32_t mitGruppen = 0;
  // Wie viele Strategien die Ausgaben der Reihe zählen: 4, wenn pawlow in einer
  // ihrer Bedingungen mitspielt (Strategienzahl), sonst 3; gleich wie mitGruppen.
  int32_t Strategien = 3;
  // Die Bereiche der Auszahlung, die --variiere mit Namen durchläuft, je Name
  // und Wert (min-max): Spalten nach denen der Teile, in allen Bedingungen
  // einer Reihe dieselben.
  std::vector<std::pair<std::string, std::string>> Auszahlungsteile;

  // Ob die Ausgaben Teil k der Modellteile() nennen
  bool nennt(size_t k) const;
};

// Die Läufe eines Aufrufs: jede Bedingung mit denselben K Startwerten, eine
// nach der anderen. Lauf L rechnet Bedingung L / K mit Startwert
// ersterStartwert + L % K; so kommt jeder Treiber auf dieselbe Reihenfolge.
struct Laufzuordnung {
  uint32_t ersterStartwert = 0;
  uint64_t K = 1;  // Läufe je Bedingung, 1 oder mehr

  // Die Stelle der Bedingung von Lauf L in der Liste der Bedingungen, ab 0
  size_t Bedingung(uint64_t Lauf) const { return static_cast<size_t>(Lauf / K); }
  uint32_t Startwert(uint64_t Lauf) const { return static_cast<uint32_t>(ersterStartwert + Lauf % K); }
};

// Ob die Ausgabe die Spalten der Bedingung bekommt: mit einem Versuchsplan oder
// einer Option des Aufbaus. Ohne beides bleibt sie, wie sie immer war.
bool mitBedingungsspalten(const Optionen& O);

// Ob die Bedingungen aus einem Plan kommen: aus --versuchsplan oder aus --variiere
bool mitPlan(const Optionen& O);

// Ein benannter Bereich der Auszahlung, den --variiere für sich durchläuft
struct Auszahlungsteil {
  const char* Name;
  size_t Bereich;  // in tVersuch::Auszahlung, ab 0
  const char* Bedeutung;
};
inline constexpr Auszahlungsteil Auszahlungsteile[] = {
    {"belohnung", 0, "beide kooperieren"},
    {"ausbeutung", 1, "nur ich kooperiere"},
    {"versuchung", 2, "ich verweigere, er kooperiert"},
    {"strafe", 3, "keiner kooperiert"},
};

// Liest NAME=WERTE von --variiere in O.Variationen: WERTE durch ; getrennt,
// eine ganze Zahl auch als Bereich a..b oder a..b:schritt; prüft jeden Wert
// wie die Option des Teils. Wirft Eingabefehler.
void liesVariation(Optionen& O, const std::string& Wert);

// Prüft die Variationen zusammen mit den übrigen Optionen, bevor etwas
// geschrieben wird: kein Teil zugleich als Option, kein Plan daneben, nicht
// mehr als HoechsteLaeufeImProdukt Läufe. Wirft Eingabefehler.
void pruefeVariationen(const Optionen& O);

// So viele Läufe höchstens in einem Produkt aus --variiere: mehr sind ein
// Tippfehler in einem Bereich, kein Versuch, und sollen nicht erst nach Tagen auffallen.
inline constexpr uint64_t HoechsteLaeufeImProdukt = 1000000000;

// Die eine Bedingung eines Aufbaus, wie ihn das Programm hält, mit den Werten
// in der Schreibweise der Optionen; das Startbild unter seinem Namen, wenn es
// eines der Szenarien ist, sonst leer. nullopt für die Vorgabe: ohne Option des
// Aufbaus hat die Ausgabe keine Spalten der Bedingung.
std::optional<Bedingung> BedingungAus(const tVersuch& V);

// Die Bedingungen des Aufrufs: ohne Versuchsplan eine aus den Optionen, sonst
// eine je Zeile des Plans, und was er nicht nennt, aus den Optionen. Die Teile
// einer Zeile gelten in der Folge der Tafel, die Größe also vor dem Startbild,
// wie auf der Befehlszeile. Liest Plan und Startbilder und prüft jede Bedingung
// für sich (pruefeVersuch); wirft Eingabefehler. --bedingung wählt danach.
std::vector<Bedingung> liesBedingungen(const Optionen& O);

// Die Bedingungen eines Plans höchstens: jede kostet beim Lesen und Rechnen knapp
// 4 KB (ihr Aufbau samt Startbild, ihre Werte, ihre Zusammenfassung und ihr
// Eintrag im Protokoll), so viele also etwa 400 MB. Ein Plan in der Größe, die das
// Lesen erlaubt (16 MiB), hätte sonst bis zu 8 Millionen und bräuchte an die
// 28 GB, bevor er am Speicher scheitert.
inline constexpr size_t HoechsteBedingungen = 100000;

// Die Zeilen einer CSV-Datei als Felder, mit Anführungszeichen um Felder, die
// Kommas, Anführungszeichen oder Zeilenenden enthalten; Zeilennummer je Zeile.
// Nach Hoechstens nicht leeren Zeilen liest sie nur noch eine: kommen Hoechstens
// + 1 zurück, hat der Text mehr, und der Speicher wuchs nicht mit dem Rest.
struct CsvZeile {
  size_t Nummer;  // der Textzeile, an der sie beginnt, ab 1
  std::vector<std::string> Felder;
};
std::vector<CsvZeile> liesCsv(const std::string& Wo, const std::string& Text, size_t Hoechstens = SIZE_MAX);

// Ein Feld für CSV, in Anführungszeichen, wo es nötig ist
std::string CsvFeld(const std::string& Wert);

// Der Kopf der Spalten einer Bedingung und ihre Felder in einer Zeile, beide mit
// dem Komma dahinter; der Kopf der Reihe, zu der B gehört
std::string Bedingungskopf(const Bedingung& B);
std::string Bedingungsfelder(const Bedingung& B);
