#include "Optionen.h"

#include <charconv>
#include <limits>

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

}  // namespace

Optionen liesOptionen(const std::vector<std::string>& Argumente)
{
  Optionen O;
  for (size_t i = 0; i < Argumente.size(); ++i) {
    const std::string& Argument = Argumente[i];
    if (Argument == "--hilfe" || Argument == "--help" || Argument == "-h") {
      O.Hilfe = true;
      continue;
    }
    if (Argument.rfind("--", 0) != 0 || Argument.size() == 2)
      throw Eingabefehler("unerwartetes Argument " + inZeichen(Argument) + " (--hilfe zeigt die Optionen)");

    // --name WERT oder --name=WERT
    const size_t Gleich = Argument.find('=');
    const std::string Option = Argument.substr(0, Gleich);
    static const std::vector<std::string> MitWert = {"--seed", "--generationen", "--laeufe",   "--threads",
                                                     "--csv",  "--gitter",       "--diagramm", "--schrittweite"};
    bool bekannt = false;
    for (const std::string& Name : MitWert) bekannt = bekannt || Name == Option;
    if (!bekannt) {
      if (Option == "--hilfe" || Option == "--help") throw Eingabefehler(Option + ": nimmt keinen Wert");
      throw Eingabefehler("unbekannte Option " + inZeichen(Option) + " (--hilfe zeigt die Optionen)");
    }
    std::string Wert;
    if (Gleich != std::string::npos) {
      Wert = Argument.substr(Gleich + 1);
    } else {
      // Eine folgende Option ist kein Wert: sonst würde aus "--csv --gitter x.png"
      // still eine Datei namens "--gitter".
      if (i + 1 >= Argumente.size() || Argumente[i + 1].rfind("--", 0) == 0)
        throw Eingabefehler(Option + ": Wert fehlt");
      Wert = Argumente[++i];
    }
    if (Wert.empty()) throw Eingabefehler(Option + ": Wert fehlt");

    constexpr uint64_t Gross = std::numeric_limits<uint64_t>::max();
    if (Option == "--seed") {
      O.Seed = static_cast<uint32_t>(liesZahl(Option, Wert, 4294967295u, "0 bis 4294967295"));
    } else if (Option == "--generationen") {
      O.Generationen = liesZahl(Option, Wert, Gross, "0 oder mehr");
    } else if (Option == "--laeufe") {
      // Mehr Läufe als Startwerte gäbe doppelte Läufe.
      O.Laeufe = liesZahl(Option, Wert, 4294967296u, "1 bis 4294967296");
      if (O.Laeufe == 0) throw Eingabefehler("--laeufe: 0 Läufe; erlaubt ist 1 bis 4294967296");
    } else if (Option == "--threads") {
      O.Threads = static_cast<uint32_t>(liesZahl(Option, Wert, 1024, "1 bis 1024"));
      if (*O.Threads == 0) throw Eingabefehler("--threads: 0 Threads; erlaubt ist 1 bis 1024");
    } else if (Option == "--schrittweite") {
      O.SchrittweiteIndex = liesSchrittweite(Wert);
    } else {
      // Ein Bild lässt sich nicht sinnvoll zwischen die Textausgabe schreiben.
      if (Option != "--csv" && Wert == "-")
        throw Eingabefehler(Option + ": die Standardausgabe geht nur für --csv; bitte einen Dateinamen");
      (Option == "--csv" ? O.Csv : Option == "--gitter" ? O.Gitter : O.Diagramm) = Wert;
    }
  }

  // Über 4294967295 hinaus gibt es keine Startwerte.
  if (O.Seed && O.Laeufe - 1 > 4294967295u - *O.Seed)
    throw Eingabefehler("--laeufe: mit --seed " + std::to_string(*O.Seed) + " reichen die Startwerte nur für " +
                        std::to_string(4294967296u - *O.Seed) + " Läufe (bis 4294967295)");
  return O;
}

std::string Hilfetext()
{
  return "Aufruf: kontorlauf [Optionen]\n"
         "\n"
         "Rechnet das Kontorspiel ohne Fenster: dieselbe Welt, dasselbe Diagramm, so viele\n"
         "Läufe wie gewünscht, reproduzierbar über den Startwert der Zufallsquelle.\n"
         "\n"
         "  --seed S              Startwert 0 bis 4294967295; ohne: aus der Uhr, der benutzte\n"
         "                        Wert steht dann auf der Fehlerausgabe\n"
         "  --generationen N      Generationen je Lauf, 0 oder mehr (Vorgabe 100)\n"
         "  --laeufe K            K Läufe mit den Startwerten S, S+1, ..., S+K-1 (Vorgabe 1)\n"
         "  --threads T           Läufe nebeneinander auf T Threads (Vorgabe: alle Kerne);\n"
         "                        die Ausgabe ist für jedes T dieselbe\n"
         "  --csv DATEI           die Zeitreihe als CSV, - für die Standardausgabe\n"
         "  --gitter DATEI.png    das Gitter nach der letzten Generation, wie im Hauptfenster\n"
         "  --diagramm DATEI.png  das Diagramm nach der letzten Generation, wie im Diagrammfenster\n"
         "  --schrittweite W      Schrittweite des Diagramms: 0.1 0.2 0.5 1 2 5 (Vorgabe 1)\n"
         "  --hilfe, --help       diese Hilfe\n"
         "\n"
         "CSV-Spalten: seed,generation,naiv,boese,gewitzt,gesamtgewinn; eine Zeile nach dem\n"
         "Zurücksetzen (Generation 0) und eine nach jeder Generation, die Läufe nach Startwert.\n"
         "Geht die CSV nicht auf die Standardausgabe, steht dort eine Zusammenfassung.\n"
         "Bei mehreren Läufen bekommt jedes Bild den Startwert vor die Endung (bild-42.png).\n"
         "\n"
         "Exit-Code: 0 fertig, 1 Fehler beim Schreiben, 2 falsche Eingabe, 130 abgebrochen.\n";
}
