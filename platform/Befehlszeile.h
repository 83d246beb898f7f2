#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Die Befehlszeile des Programms und von kontorlauf: je eine Tafel von Optionen
// liest den Aufruf, prüft ihn und schreibt die Hilfe, nach denselben Regeln und
// mit denselben Meldungen. Ohne Qt: das Programm liest seine Optionen, bevor es
// eine Anzeige gibt, damit eine falsche Eingabe kein Fenster öffnet.
//
// Die Regeln: eigene Optionen haben zwei Striche (--seed 5 oder --seed=5; ein
// kurzer Name wie -h steht für sich), jede gilt nur einmal, ein Wert ist nie
// leer, und ein Argument, das keine Option ist, ist ein Fehler.

// Eine falsche Eingabe; die Meldung nennt die Option und das Problem und ist für
// den Benutzer. Beide Programme enden damit mit Exit-Code 2.
class Eingabefehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Ein Wert in einer Meldung, in deutschen Anführungszeichen: „Wert“, nach lesbar
std::string inZeichen(std::string_view Text);
// Eine Eingabe, wie jede Meldung sie zeigt: ein Steuerzeichen (auch NUL und ESC,
// die eine Meldung abschnitten oder das Terminal steuerten), ein Byte, das kein
// UTF-8 ist, und der umgekehrte Schrägstrich selbst als \xNN und \\; alles
// übrige, auch ä, wie es ist. Was herauskommt, ist gültiges UTF-8.
std::string lesbar(std::string_view Text);
// Die Bytes des Zeichens in UTF-8, das bei Stelle beginnt: 1 bis 4, 1 für ein
// Byte, das kein UTF-8 beginnt; so zählen Meldungen Zeichen, nicht Bytes.
size_t Zeichenlaenge(std::string_view Text, size_t Stelle);
size_t Zeichenzahl(std::string_view Text);

// Die eine Regel jeder Zahl beider Programme, des Plans und der Seite: nur
// Ziffern, ohne Vorzeichen und ohne Leerzeichen davor oder dahinter. Gibt, was
// an einem nicht leeren Text falsch ist, als Satzende nach dem Wert ("ist
// negativ", "ist keine ganze Zahl", "ist zu groß"); leer, wenn er eine Zahl 0
// bis Hoechstens ist, und nur dann steht sie in Zahl.
std::string Zahlgrund(std::string_view Text, uint64_t Hoechstens, uint64_t& Zahl);

// Eine ganze Zahl aus Ziffern, 0 bis Hoechstens; Bereich sagt in der Meldung,
// was erlaubt ist ("0 bis 4294967295"). Wirft Eingabefehler zur Option Name.
uint64_t liesZahl(std::string_view Name, std::string_view Wert, uint64_t Hoechstens, std::string_view Bereich);
// Dieselbe Regel ohne Ausnahme (die Webseite fängt keine): die Meldung, leer,
// wenn der Wert gilt; dann steht er in Zahl.
std::string pruefeZahl(std::string_view Name, std::string_view Wert, uint64_t Hoechstens, std::string_view Bereich,
                       uint64_t& Zahl);

// Die Startwerte der Zufallsquelle: 0 bis 4294967295
inline constexpr uint32_t GroessterStartwert = 4294967295u;
// Ein Startwert, für --seed beider Programme und ?seed= der Webseite
uint32_t liesStartwert(std::string_view Name, std::string_view Wert);
// Ebenso ohne Ausnahme, wie pruefeZahl
std::string pruefeStartwert(std::string_view Name, std::string_view Wert, uint32_t& Startwert);

struct TFarbsatz;
// Ein Farbsatz nach seinem Namen, für --farben beider Programme
const TFarbsatz& liesFarbsatz(std::string_view Name, std::string_view Wert);
// Ebenso ohne Ausnahme, wie pruefeZahl
std::string pruefeFarbsatz(std::string_view Name, std::string_view Wert, const TFarbsatz*& Satz);
inline constexpr const char* FarbenHilfe =
    "die Farben: standard (Vorgabe) oder kontrast, auch bei\nFarbsehschwäche und im Schwarzweißdruck zu unterscheiden";

// Eine Option mit einem Strich, die nicht dem Programm gehört, sondern an ein
// anderes durchgereicht wird (die Qts an QApplication).
struct FremdeOption {
  enum tForm {
    Schalter,           // -reverse
    MitWert,            // -platform offscreen
    MitWertOderGleich,  // -style fusion oder -style=fusion
    NurGleich,          // -qmljsdebugger=port:1234
  };
  std::string_view Name;  // samt Strich
  tForm Form;
};

// Was die Hilfe und das Lesen über eine Option wissen
struct Optionsbeschreibung {
  std::array<std::string_view, 3> Namen;  // der erste gilt, die übrigen sind gleichwertig; leer: keiner
  const char* Wert;                       // Platzhalter in der Hilfe; nullptr: die Option nimmt keinen Wert
  std::string Text;                       // die Hilfe; jede weitere Zeile eingerückt darunter
  bool mehrfach = false;                  // ob sie mehrmals stehen darf; setze bekommt dann jeden Wert
};

// Eine Zeile der Tafel eines Programms; Ziel ist, was der Aufruf füllt.
template <class Ziel>
struct Option : Optionsbeschreibung {
  // Name wie angegeben, für Meldungen; Wert nie leer, "" bei einem Schalter
  void (*setze)(Ziel& Z, const std::string& Name, const std::string& Wert);
};

using Tafelansicht = std::span<const Optionsbeschreibung* const>;
// Eine Option, wie sie auf der Befehlszeile stand: Nummer in der Tafel, Name wie angegeben, Wert
using Angabe = std::function<void(size_t Nummer, const std::string& Name, const std::string& Wert)>;

// Geht die Argumente (ohne den Programmnamen) der Reihe nach durch und meldet
// jede Option der Tafel an nimm. Fremde Optionen kommen samt Wert in dieser
// Folge nach Durchgereicht. Wirft Eingabefehler beim ersten Fehler.
void zerlegeAufruf(Tafelansicht Tafel, const std::vector<std::string>& Argumente, const Angabe& nimm,
                   std::span<const FremdeOption> Fremde = {}, std::vector<std::string>* Durchgereicht = nullptr);

// Die Zeilen der Hilfe zu den Optionen: Namen und Platzhalter, die Erklärung ab einer Spalte
std::string Optionshilfe(Tafelansicht Tafel);
// Ein Text der Hilfe, an Leerzeichen in Zeilen zu höchstens Breite Zeichen
// umbrochen (59: die Erklärung einer Option); Davor: was in seiner ersten Zeile
// schon vor ihm steht.
std::string umbrochen(std::string_view Text, std::string_view Davor = {}, size_t Breite = 59);

template <class Ziel>
std::vector<const Optionsbeschreibung*> Beschreibungen(const std::vector<Option<Ziel>>& Tafel)
{
  std::vector<const Optionsbeschreibung*> B;
  for (const Option<Ziel>& O : Tafel) B.push_back(&O);
  return B;
}

// Liest den Aufruf nach der Tafel in ein Ziel, das mit seinen Vorgaben beginnt.
template <class Ziel>
Ziel liesBefehlszeile(const std::vector<Option<Ziel>>& Tafel, const std::vector<std::string>& Argumente,
                      std::span<const FremdeOption> Fremde = {}, std::vector<std::string>* Durchgereicht = nullptr)
{
  Ziel Z{};
  zerlegeAufruf(
      Beschreibungen(Tafel), Argumente,
      [&](size_t Nummer, const std::string& Name, const std::string& Wert) { Tafel[Nummer].setze(Z, Name, Wert); },
      Fremde, Durchgereicht);
  return Z;
}

template <class Ziel>
std::string Optionshilfe(const std::vector<Option<Ziel>>& Tafel)
{
  return Optionshilfe(Beschreibungen(Tafel));
}
