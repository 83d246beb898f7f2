#include "Optionen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>

namespace {

std::string inZeichen(const std::string& s) { return "„" + s + "“"; }

// Eine ganze Zahl ohne Vorzeichen, nur Ziffern; sonst eine Meldung zur Option.
uint64_t liesZahl(const std::string& Option, const std::string& Wert, uint64_t Hoechstens, const std::string& Bereich)
{
  if (!Wert.empty() && Wert[0] == '-' && Wert.size() > 1 &&
      Wert.find_first_not_of("0123456789", 1) == std::string::npos)
    throw Eingabefehler(Option + ": " + inZeichen(Wert) + " ist negativ; erlaubt ist " + Bereich);
  uint64_t Zahl = 0;
  const char* Ende = Wert.data() + Wert.size();
  const auto [Stelle, Fehler] = std::from_chars(Wert.data(), Ende, Zahl);
  if (Wert.empty() || Stelle != Ende || (Fehler != std::errc() && Fehler != std::errc::result_out_of_range))
    throw Eingabefehler(Option + ": " + inZeichen(Wert) + " ist keine ganze Zahl");
  if (Fehler == std::errc::result_out_of_range || Zahl > Hoechstens)
    throw Eingabefehler(Option + ": " + inZeichen(Wert) + " ist zu groß; erlaubt ist " + Bereich);
  return Zahl;
}

// Die Schrittweite als Dezimalzahl mit Punkt oder Komma ("0,5", "1.0", ".5"),
// verglichen in Zehnteln, damit keine Gleitkommarundung mitentscheidet.
int32_t liesSchrittweite(const std::string& Wert)
{
  const std::string Meldung = "--schrittweite: " + inZeichen(Wert) + " ist keine der Schrittweiten 0.1 0.2 0.5 1 2 5";
  const size_t Punkt = Wert.find_first_of(".,");
  const std::string Ganz = Wert.substr(0, Punkt);
  const std::string Bruch = Punkt == std::string::npos ? "" : Wert.substr(Punkt + 1);
  const bool nurZiffern = Ganz.find_first_not_of("0123456789") == std::string::npos &&
                          Bruch.find_first_not_of("0123456789") == std::string::npos;
  if (!nurZiffern || (Ganz.empty() && Bruch.empty())) throw Eingabefehler(Meldung);
  if (Bruch.size() > 1 && Bruch.find_first_not_of('0', 1) != std::string::npos) throw Eingabefehler(Meldung);
  const size_t ersteZiffer = Ganz.find_first_not_of('0');
  const std::string Kern = ersteZiffer == std::string::npos ? "" : Ganz.substr(ersteZiffer);
  if (Kern.size() > 1) throw Eingabefehler(Meldung);
  const int32_t Zehntel = (Kern.empty() ? 0 : Kern[0] - '0') * 10 + (Bruch.empty() ? 0 : Bruch[0] - '0');
  static constexpr int32_t Erlaubt[6] = {1, 2, 5, 10, 20, 50};
  for (int32_t i = 0; i < 6; ++i)
    if (Zehntel == Erlaubt[i]) return i;
  throw Eingabefehler(Meldung);
}

// Bilder gehen nicht auf die Standardausgabe, und nur in einem verlustfreien
// Format, das die Endung nennt: eine .jpg-Datei mit PNG-Inhalt wäre eine Falle.
void liesBildname(const std::string& Option, const std::string& Wert, std::string& Ziel)
{
  if (Wert == "-") throw Eingabefehler(Option + ": die Standardausgabe geht nur für Text; bitte einen Dateinamen");
  if (!Bildformat(Wert))
    throw Eingabefehler(Option + ": " + inZeichen(Wert) + " hat keine Bildendung; erlaubt sind .png, .bmp und .ppm");
  Ziel = Wert;
}

// Eine Option der Befehlszeile; dieselbe Tafel liest die Argumente und schreibt die Hilfe.
struct Option {
  std::array<std::string_view, 3> Namen;  // der erste gilt, die übrigen sind gleichwertig; leer: keiner
  const char* Wert;                       // Platzhalter in der Hilfe; nullptr: die Option nimmt keinen Wert
  const char* Text;                       // die Hilfe; jede weitere Zeile eingerückt darunter
  void (*setze)(Optionen& O, const std::string& Name, const std::string& Wert);
};

constexpr uint64_t Gross = std::numeric_limits<uint64_t>::max();

const Option Tafel[] = {
    {{"--seed"},
     "S",
     "Startwert 0 bis 4294967295; ohne: aus der Uhr, der benutzte\nWert steht dann auf der Fehlerausgabe",
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       O.Seed = static_cast<uint32_t>(liesZahl(Name, Wert, 4294967295u, "0 bis 4294967295"));
     }},
    {{"--generationen"},
     "N",
     "Generationen je Lauf, 0 oder mehr (Vorgabe 100)",
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       O.Generationen = liesZahl(Name, Wert, Gross, "0 oder mehr");
     }},
    {{"--laeufe"},
     "K",
     "K Läufe mit den Startwerten S, S+1, ..., S+K-1 (Vorgabe 1)",
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // Mehr Läufe als Startwerte gäbe doppelte Läufe.
       O.Laeufe = liesZahl(Name, Wert, 4294967296u, "1 bis 4294967296");
       if (O.Laeufe == 0) throw Eingabefehler(Name + ": 0 Läufe; erlaubt ist 1 bis 4294967296");
     }},
    {{"--threads"},
     "T",
     "Läufe nebeneinander auf T Threads (Vorgabe: alle Kerne);\ndie Ausgabe ist für jedes T dieselbe",
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       O.Threads = static_cast<uint32_t>(liesZahl(Name, Wert, 1024, "1 bis 1024"));
       if (*O.Threads == 0) throw Eingabefehler(Name + ": 0 Threads; erlaubt ist 1 bis 1024");
     }},
    {{"--csv"},
     "DATEI",
     "die Zeitreihe als CSV (Spalten unten), - für die\nStandardausgabe",
     [](Optionen& O, const std::string&, const std::string& Wert) { O.Csv = Wert; }},
    {{"--ergebnis"},
     "DATEI",
     "je Lauf eine CSV-Zeile mit dem Endstand (Spalten unten),\n- für die Standardausgabe",
     [](Optionen& O, const std::string&, const std::string& Wert) { O.Ergebnis = Wert; }},
    {{"--gitter"},
     "DATEI.png",
     "das Gitter nach der letzten Generation, wie im Hauptfenster\n(549 × 549)",
     [](Optionen& O, const std::string& Name, const std::string& Wert) { liesBildname(Name, Wert, O.Gitter); }},
    {{"--diagramm"},
     "DATEI.png",
     "das Diagramm nach der letzten Generation, wie im\nDiagrammfenster (636 × 342)",
     [](Optionen& O, const std::string& Name, const std::string& Wert) { liesBildname(Name, Wert, O.Diagramm); }},
    {{"--legende"},
     "DATEI.png",
     "die Legende des Diagramms (433 × 25), einmal für alle Läufe",
     [](Optionen& O, const std::string& Name, const std::string& Wert) { liesBildname(Name, Wert, O.Legende); }},
    {{"--schrittweite"},
     "W",
     "Schrittweite des Diagramms: 0.1 0.2 0.5 1 2 5 (Vorgabe 1)",
     [](Optionen& O, const std::string&, const std::string& Wert) { O.SchrittweiteIndex = liesSchrittweite(Wert); }},
    {{"--hilfe", "--help", "-h"},
     nullptr,
     "diese Hilfe",
     [](Optionen& O, const std::string&, const std::string&) { O.Hilfe = true; }},
    {{"--version"},
     nullptr,
     "die Version",
     [](Optionen& O, const std::string&, const std::string&) { O.Version = true; }},
};

// Die Option zum Namen, wie er auf der Befehlszeile steht; nullptr: unbekannt
const Option* finde(std::string_view Name)
{
  for (const Option& o : Tafel)
    if (std::find(o.Namen.begin(), o.Namen.end(), Name) != o.Namen.end() && !Name.empty()) return &o;
  return nullptr;
}

}  // namespace

Optionen liesOptionen(const std::vector<std::string>& Argumente)
{
  Optionen O;
  std::vector<const Option*> gesehen;
  for (size_t i = 0; i < Argumente.size(); ++i) {
    const std::string& Argument = Argumente[i];
    // --name WERT oder --name=WERT; ein kurzer Name nur für sich
    const size_t Gleich = Argument.rfind("--", 0) == 0 ? Argument.find('=') : std::string::npos;
    const std::string Name = Argument.substr(0, Gleich);
    const Option* o = finde(Name);
    if (!o) {
      if (Argument.rfind("--", 0) != 0 || Argument.size() == 2)
        throw Eingabefehler("unerwartetes Argument " + inZeichen(Argument) + " (--hilfe zeigt die Optionen)");
      throw Eingabefehler("unbekannte Option " + inZeichen(Name) + " (--hilfe zeigt die Optionen)");
    }
    // Sonst gälte still die letzte Angabe, und ein Tippfehler im Skript fiele nicht auf.
    if (std::find(gesehen.begin(), gesehen.end(), o) != gesehen.end())
      throw Eingabefehler(Name + ": doppelt angegeben; jede Option gilt nur einmal");
    gesehen.push_back(o);

    std::string Wert;
    if (!o->Wert) {
      if (Gleich != std::string::npos) throw Eingabefehler(Name + ": nimmt keinen Wert");
    } else if (Gleich != std::string::npos) {
      Wert = Argument.substr(Gleich + 1);
    } else {
      // Eine folgende Option ist kein Wert: sonst würde aus "--csv --gitter x.png"
      // still eine Datei namens "--gitter".
      if (i + 1 >= Argumente.size() || Argumente[i + 1].rfind("--", 0) == 0) throw Eingabefehler(Name + ": Wert fehlt");
      Wert = Argumente[++i];
    }
    if (o->Wert && Wert.empty()) throw Eingabefehler(Name + ": Wert fehlt");
    o->setze(O, Name, Wert);
  }

  // Über 4294967295 hinaus gibt es keine Startwerte.
  if (O.Seed && O.Laeufe - 1 > 4294967295u - *O.Seed)
    throw Eingabefehler("--laeufe: mit --seed " + std::to_string(*O.Seed) + " reichen die Startwerte nur für " +
                        Anzahl(4294967296u - *O.Seed, "Lauf", "Läufe") + " (bis 4294967295)");
  // Zwei Texte auf der Standardausgabe ließen sich nicht mehr trennen.
  if (O.Csv == "-" && O.Ergebnis == "-")
    throw Eingabefehler("--ergebnis: die Standardausgabe hat schon --csv; bitte einen Dateinamen");
  return O;
}

std::string Hilfetext()
{
  std::string T =
      "Aufruf: kontorlauf [Optionen]\n"
      "\n"
      "Rechnet das Kontorspiel ohne Fenster: dieselbe Welt, dasselbe Diagramm, so viele\n"
      "Läufe wie gewünscht, reproduzierbar über den Startwert der Zufallsquelle. Ein Lauf\n"
      "mit Startwert S ist genau das, was das Programm nach dem Start mit --seed S zeigt:\n"
      "die Welt zurückgesetzt, das Diagramm wie bei „Start“, dann die Generationen.\n"
      "\n";
  constexpr size_t Spalte = 24;  // hier beginnen die Erklärungen
  for (const Option& o : Tafel) {
    std::string Links = "  ";
    for (const std::string_view n : o.Namen)
      if (!n.empty()) Links += std::string(Links.size() > 2 ? ", " : "") + std::string(n);
    if (o.Wert) Links += std::string(" ") + o.Wert;
    Links.resize(std::max(Links.size() + 2, Spalte), ' ');
    T += Links;
    for (const char* z = o.Text; *z; ++z) {
      T += *z;
      if (*z == '\n') T.append(Spalte, ' ');
    }
    T += '\n';
  }
  T += "\n"
       "Das Spiel: jeder der 2500 Partner handelt je Generation einmal mit jedem seiner\n"
       "8 Nachbarn und bekommt aus einem Handel, gleichverteilt: kooperieren beide, 2 bis\n"
       "10; kooperiert nur er, 0; kooperiert nur der andere, 0 bis 19; keiner, 0 oder 1.\n"
       "Ein Partner gewinnt also 0 bis 152 je Generation. Danach übernimmt jeder die\n"
       "Strategie des Nachbarn mit dem höchsten Gewinn, wenn der mehr hatte als er.\n"
       "\n"
       "CSV-Spalten von --csv: seed,generation,naiv,boese,gewitzt,gesamtgewinn\n"
       "  seed                  der Startwert des Laufs\n"
       "  generation            0 nach dem Zurücksetzen, dann je Generation eine Zeile\n"
       "  naiv, boese, gewitzt  so viele Partner folgen danach der Strategie (zusammen\n"
       "                        2500)\n"
       "  gesamtgewinn          die Summe der Gewinne aller Partner in dieser Generation,\n"
       "                        0 bis 380000 (0 in Generation 0)\n"
       "CSV-Spalten von --ergebnis: seed,generationen,naiv,boese,gewitzt,gesamtgewinn,\n"
       "einheitlich_ab: je Lauf der Stand nach der letzten Generation und die erste\n"
       "Generation, nach der eine Strategie alle 2500 Partner hält (leer, wenn keine).\n"
       "Beide stehen nach Startwert geordnet, für jede Zahl von Threads gleich. Geht\n"
       "keine auf die Standardausgabe, steht dort eine Zusammenfassung.\n"
       "\n"
       "Bilder entstehen nach der Endung des Namens als .png, .bmp oder .ppm. Bei\n"
       "mehreren Läufen bekommt jedes Gitter und Diagramm den Startwert vor die Endung\n"
       "(bild-42.png).\n"
       "\n"
       "Exit-Code: 0 fertig, 1 Fehler beim Schreiben, 2 falsche Eingabe, 130 abgebrochen.\n";
  return T;
}

const char* Bildformat(const std::string& Pfad)
{
  const size_t Punkt = Pfad.rfind('.');
  const size_t Strich = Pfad.rfind('/');
  // Ein Punkt ganz vorn im Namen (".png") ist keine Endung.
  if (Punkt == std::string::npos || Punkt == (Strich == std::string::npos ? 0 : Strich + 1) ||
      (Strich != std::string::npos && Punkt < Strich))
    return nullptr;
  std::string Endung = Pfad.substr(Punkt + 1);
  for (char& c : Endung) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (Endung == "png") return "PNG";
  if (Endung == "bmp") return "BMP";
  if (Endung == "ppm") return "PPM";
  return nullptr;
}

std::string Anzahl(uint64_t n, const char* Einzahl, const char* Mehrzahl)
{
  return std::to_string(n) + " " + (n == 1 ? Einzahl : Mehrzahl);
}
