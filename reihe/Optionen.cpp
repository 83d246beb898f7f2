/*
 * Turns the command line of kontorlauf into an Optionen value and builds the help text from the
 * same table. Each row of Tafel couples the names of an option, its placeholder and its help with
 * a lambda that takes one value, checks it where needed and stores it in O. liesOptionen hands the
 * table to liesBefehlszeile and afterwards checks what concerns several options together, since a
 * single lambda cannot judge that. Angabenliste and Hilfetext read the same table, so a new row
 * reaches parsing, listing and help at once. Refusals throw Eingabefehler with the option's name
 * in front of the reason.
 */
#include "reihe/Optionen.h"

#include "reihe/Ausgabenamen.h"
#include "reihe/Texte.h"
#include "reihe/Versuchsplan.h"

#include "model/Aufbau.h"

#include <algorithm>
#include <limits>

namespace {

// Eine Schrittweite in Zehnteln, als Dezimalzahl mit Punkt oder Komma ("0,5",
// "1.0", ".5"), damit keine Gleitkommarundung mitentscheidet; -1, wenn es keine
// solche Zahl mit höchstens einer Stelle vor und einer geltenden nach dem Punkt ist.
int32_t Zehntel(const std::string& Wert)
{
  // Splits at the first point or comma; a second one stays in Bruch and fails the digit test, so
  // "1.2.3" gives -1. Without a separator Punkt is npos, and substr then takes the whole text as
  // Ganz.
  const size_t Punkt = Wert.find_first_of(".,");
  const std::string Ganz = Wert.substr(0, Punkt);
  const std::string Bruch = Punkt == std::string::npos ? "" : Wert.substr(Punkt + 1);
  const bool nurZiffern = Ganz.find_first_not_of("0123456789") == std::string::npos &&
                          Bruch.find_first_not_of("0123456789") == std::string::npos;
  // One side may be empty, but not both: ".5" gives 5 and "1." gives 10, while "" and "." give -1.
  if (!nurZiffern || (Ganz.empty() && Bruch.empty())) return -1;
  // Further decimals are allowed as long as they are zeros: "0.50" counts as 5 tenths, "0.25" is
  // refused instead of being cut to 2.
  if (Bruch.size() > 1 && Bruch.find_first_not_of('0', 1) != std::string::npos) return -1;
  // Leading zeros do not count towards the one digit allowed before the point: "005" leaves the
  // Kern "5", "0" leaves an empty one, and "12" is refused below because two digits remain.
  const size_t ersteZiffer = Ganz.find_first_not_of('0');
  const std::string Kern = ersteZiffer == std::string::npos ? "" : Ganz.substr(ersteZiffer);
  if (Kern.size() > 1) return -1;
  // Kern and the part of Bruch that counts are at most one digit each here, so the result lies
  // between 0 and 99. "0,5" gives 0 * 10 + 5 = 5, and "2" gives 2 * 10 + 0 = 20.
  return (Kern.empty() ? 0 : Kern[0] - '0') * 10 + (Bruch.empty() ? 0 : Bruch[0] - '0');
}

// Die Schrittweiten des Kombifelds, wie sie dort stehen: "0.1 0.2 0.5 1 2 5"
std::string SchrittweitenListe()
{
  // Built from SchrittweitenTexte, the same array liesSchrittweite searches, so help, error
  // message and accepted values cannot drift apart.
  std::string Liste;
  for (const char* Text : SchrittweitenTexte) Liste += std::string(Liste.empty() ? "" : " ") + Text;
  return Liste;
}

// Der Eintrag des Kombifelds mit dieser Schrittweite
int32_t liesSchrittweite(const std::string& Name, const std::string& Wert)
{
  // Both sides are compared in tenths, so the spelling does not matter: "0,5", ".5" and "0.50" all
  // become 5 and find the entry "0.5". The result is the position in SchrittweitenTexte, not the
  // step width itself. The test z >= 0 keeps an unreadable input, which is -1, from matching a
  // table text that Zehntel could not read either.
  const int32_t z = Zehntel(Wert);
  for (int32_t i = 0; i < SchrittweitenAnzahl; ++i)
    if (z >= 0 && z == Zehntel(SchrittweitenTexte[i])) return i;
  throw Eingabefehler(Name + ": " + inZeichen(Wert) + " ist keine der Schrittweiten " + SchrittweitenListe());
}

// Bilder gehen nicht auf die Standardausgabe, und nur in einem verlustfreien
// Format, das die Endung nennt: eine .jpg-Datei mit PNG-Inhalt wäre eine Falle.
void liesBildname(const std::string& Option, const std::string& Wert, std::string& Ziel)
{
  // Must come before the test of the ending: "-" has none and would otherwise get the message
  // about picture endings, which does not help here.
  if (Wert == "-") throw Eingabefehler(Option + ": die Standardausgabe geht nur für Text; bitte einen Dateinamen");
  if (!Bildformat(Wert))
    throw Eingabefehler(Option + ": " + inZeichen(Wert) + " hat keine Bildendung; erlaubt sind .png, .bmp und .ppm");
  // Ziel is set after both checks, so a refused name leaves the option as it was.
  Ziel = Wert;
}

// Ein Wert des Aufbaus, geprüft wie im Modell; die Meldung bekommt den Namen der
// Option. Was eine Datei sein kann, liest erst liesBedingungen.
void liesAufbau(Optionen& O, const std::string& Option, const std::string& Wert)
{
  // substr(2) drops the leading "--", which leaves the name of the part. The result is
  // dereferenced at once, so Option has to be the long name of an existing part, as in the rows
  // that mitAufbau adds to the table.
  const tAufbauteil& Teil = *AufbauteilNamens(std::string_view(Option).substr(2));
  // A scratch value: liesAufbauteil needs somewhere to write, but what counts here is whether it
  // throws. V is discarded, and O keeps the text as it was typed.
  tVersuch V;
  // Parts with lade set are stored unchecked at this point; the others report a wrong value
  // already while the command line is read.
  if (!Teil.lade) liesAufbauteil(Teil, Option, Wert, V);
  O.Aufbau[std::string(Teil.Name())] = Wert;
}

// The upper bound given to liesZahl by options without a narrower limit of their own:
// --generationen, --bedingung and --jede.
constexpr uint64_t Gross = std::numeric_limits<uint64_t>::max();

// Die Bereiche der Auszahlung mit ihrer Bedeutung: "belohnung (beide kooperieren), ... und strafe (...)"
std::string Auszahlungsteilnamen()
{
  // The separator is chosen before each name: nothing before the first, " und " before the last, a
  // comma otherwise. Four names thus become "a, b, c und d"; the test for k == 0 comes first, so a
  // single name would stand alone without " und ".
  std::string T;
  for (size_t k = 0; k < std::size(Auszahlungsteile); ++k)
    T.append(k == 0                                 ? ""
             : k + 1 == std::size(Auszahlungsteile) ? " und "
                                                    : ", ")
        .append(Auszahlungsteile[k].Name)
        .append(" (")
        .append(Auszahlungsteile[k].Bedeutung)
        .append(")");
  return T;
}

// Die Namen der Teile, die die Ausgaben nur nennen, wenn eine Bedingung sie setzt: "groesse und nachbarschaft"
std::string Formnamen()
{
  // The names are collected first because " und " belongs before the last one that passes the
  // filter, and which one that is shows only after the whole list has been walked.
  std::vector<std::string_view> Namen;
  for (const tAufbauteil* Teil : Modellteile())
    if (Teil->nurWennGesetzt) Namen.push_back(Teil->Name());
  std::string T;
  for (size_t k = 0; k < Namen.size(); ++k)
    T.append(k == 0 ? "" : k + 1 == Namen.size() ? " und " : ", ").append(Namen[k]);
  return T;
}

// Die Optionen vor denen des Aufbaus und danach
const Option<Optionen> Vorn[] = {
    {{{"--seed"},
      "S",
      "Startwert 0 bis 4294967295; ohne: aus der Uhr, der benutzte\nWert steht dann auf der Fehlerausgabe"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) { O.Seed = liesStartwert(Name, Wert); }},
    {{{"--generationen"}, "N", "Generationen je Lauf, 0 oder mehr (Vorgabe 100)"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // 0 is a valid length: rechneLauf then skips its loop and returns the count taken right
       // after the reset.
       O.Generationen = liesZahl(Name, Wert, Gross, "0 oder mehr");
     }},
    {{{"--zufall"},
      "lcg|pcg",
      "der Erzeuger der Zufallszahlen: lcg die Kongruenz des\nProgramms (Vorgabe), pcg PCG32 mit eigenem Strom "
      "je\nStartwert (unten)"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // The words must match exactly, so "PCG" is refused. Zufallsname gives back the same two
       // words; a further generator needs a branch in both places.
       if (Wert == "lcg")
         O.Zufall = Zufallsart::Kongruenz;
       else if (Wert == "pcg")
         O.Zufall = Zufallsart::Pcg;
       else
         throw Eingabefehler(Name + ": " + inZeichen(Wert) + " ist keiner der Erzeuger lcg und pcg");
     }},
    {{{"--laeufe"}, "K", "K Läufe mit den Startwerten S, S+1, ..., S+K-1 (Vorgabe 1)"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // Mehr Läufe als Startwerte gäbe doppelte Läufe.
       O.Laeufe = liesZahl(Name, Wert, uint64_t{GroessterStartwert} + 1, "1 bis 4294967296");
       // liesZahl gets only an upper bound, so 0 has to be refused separately. liesOptionen relies
       // on it: it computes O.Laeufe - 1 without a sign, and for 0 that would wrap round to the
       // largest 64-bit number.
       if (O.Laeufe == 0) throw Eingabefehler(Name + ": 0 Läufe; erlaubt ist 1 bis 4294967296");
     }},
    {{{"--threads"},
      "T",
      "Läufe nebeneinander auf T Threads (Vorgabe: alle Kerne);\ndie Ausgabe ist für jedes T dieselbe"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // The bound of 1024 passed to liesZahl keeps the narrowing to 32 bits free of loss.
       // O.Threads is an optional, so leaving the option out stays distinct from any given number.
       O.Threads = static_cast<uint32_t>(liesZahl(Name, Wert, 1024, "1 bis 1024"));
       if (*O.Threads == 0) throw Eingabefehler(Name + ": 0 Threads; erlaubt ist 1 bis 1024");
     }},
    {{{"--csv"}, "DATEI", "die Zeitreihe als CSV (Spalten unten), - für die\nStandardausgabe"},
     [](Optionen& O, const std::string&, const std::string& Wert) { O.Csv = Wert; }},
    {{{"--ergebnis"}, "DATEI", "je Lauf eine CSV-Zeile mit dem Endstand (Spalten unten),\n- für die Standardausgabe"},
     [](Optionen& O, const std::string&, const std::string& Wert) { O.Ergebnis = Wert; }},
    {{{"--gitter"},
      "DATEI.png",
      "das Gitter nach der letzten Generation, wie im Hauptfenster\n(549 × 549 bei 50x50); als DATEI.txt im Format "
      "von\n--startbild, als DATEI.npy für numpy.load (Zeilen × Spalten\nuint8, 1 naiv, 2 böse, 3 gewitzt, Zeile für "
      "Zeile)"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // Text and numpy names have to be let through first, because Bildformat knows neither
       // ending and the checks below would refuse them.
       if (istStartbildname(Wert) || istNpyname(Wert)) {
         O.Gitter = Wert;
         return;
       }
       // "-" is left out on purpose so that liesBildname can refuse it with its message about the
       // standard output. For a name like "x.jpg" the message comes from here, because for the
       // grid it must also offer .txt and .npy, which liesBildname does not mention.
       if (Wert != "-" && !Bildformat(Wert))
         throw Eingabefehler(Name + ": " + inZeichen(Wert) +
                             " hat keine Bildendung; erlaubt sind .png, .bmp und .ppm, für das Gitter als Text .txt, "
                             "als Feld für numpy .npy");
       // What arrives here is either "-", which throws, or a name with a known picture ending,
       // which is stored.
       liesBildname(Name, Wert, O.Gitter);
     }},
    {{{"--gitterfolge"},
      "DATEI.npy",
      "die Gitter jeder Zeile von --csv (Generation 0, K, 2K, ...\nund die letzte, mit --jede K) aller Läufe als ein "
      "Feld\n"
      "für numpy.load: Läufe × Bilder × Zeilen × Spalten uint8\n(unten)"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // Tested before the ending, so that "-" is told about the standard output and not about a
       // missing .npy.
       if (Wert == "-") throw Eingabefehler(Name + ": die Standardausgabe geht nicht; bitte einen Dateinamen");
       // Case does not matter, so "A.NPY" passes. A bare ".npy", with or without a folder in
       // front, is refused, because a point at the very start of the name begins no ending.
       if (!istNpyname(Wert)) throw Eingabefehler(Name + ": " + inZeichen(Wert) + " endet nicht auf .npy");
       O.Gitterfolge = Wert;
     }},
    {{{"--diagramm"}, "DATEI.png", "das Diagramm nach der letzten Generation, wie im\nDiagrammfenster (636 × 342)"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) { liesBildname(Name, Wert, O.Diagramm); }},
    {{{"--legende"}, "DATEI.png", "die Legende des Diagramms (433 × 25), einmal für alle Läufe"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) { liesBildname(Name, Wert, O.Legende); }},
    {{{"--schrittweite"},
      "W",
      "Schrittweite des Diagramms: " + SchrittweitenListe() + " (Vorgabe " + SchrittweitenTexte[SchrittweiteVorgabe] +
          ")"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // Keeps the index into SchrittweitenTexte, the same kind of value as SchrittweiteVorgabe.
       O.SchrittweiteIndex = liesSchrittweite(Name, Wert);
     }},
    {{{"--farben"}, "NAME", std::string(FarbenHilfe) + "; die Zahlen bleiben dieselben"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) { O.Farben = &liesFarbsatz(Name, Wert); }},
};

// The rows that follow those of the Aufbau. Where nullptr stands in place of a placeholder, the
// option is a plain switch: its lambda ignores Wert and sets a flag.
const Option<Optionen> Hinten[] = {
    {{{"--versuchsplan"},
      "DATEI.csv",
      umbrochen("eine Bedingung je Zeile, Spalten aus " + Modellnamen(", ", ", ") +
                "; jede mit denselben Startwerten; höchstens " + std::to_string(HoechsteBedingungen) + " Bedingungen")},
     [](Optionen& O, const std::string&, const std::string& Wert) { O.Versuchsplan = Wert; }},
    {{{"--variiere"},
      "NAME=WERTE",
      "die Bedingungen als Produkt: je --variiere ein Teil des\nAufbaus oder ein Bereich der Auszahlung (belohnung,\n"
      "ausbeutung, versuchung, strafe) mit Werten durch ; getrennt,\neine ganze Zahl auch als Bereich a..b[:schritt]; "
      "etwa\n--variiere 'irrtum=0..20:10' --variiere 'versuchung=0-19;0-30'",
      true},
     [](Optionen& O, const std::string&, const std::string& Wert) { liesVariation(O, Wert); }},
    {{{"--bedingung"},
      "B",
      "nur Bedingung B des Versuchsplans (ab 1), mit ihrer Nummer;\nso verteilt kontorlauf-slurm einen Plan; "
      "ohne\n--versuchsplan oder --variiere ein Fehler"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // Whether the plan really has this many conditions cannot be judged here, since this lambda
       // sees one value and no plan. Only the lower end is checked, because counting starts at 1.
       O.Bedingung = liesZahl(Name, Wert, Gross, "1 oder mehr");
       if (*O.Bedingung == 0) throw Eingabefehler(Name + ": 0; die Bedingungen zählen ab 1");
     }},
    {{{"--bis"},
      "BEDINGUNG",
      "jeder Lauf endet in der ersten Generation, in der das gilt:\neinheitlich (eine Strategie hält alle Partner), "
      "\nohne-boese (kein böser Partner mehr) oder ANTEIL:STRATEGIE\n(die Strategie hält mindestens diesen Anteil "
      "aller Partner,\netwa 0.9:gewitzt); höchstens nach N Generationen"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // The two fixed words are compared first; after that a colon alone decides that a threshold
       // is meant. So "0.9:rot" goes to liesSchwelle and is told which strategies exist, while
       // "fertig", without a colon, gets the general message below.
       if (Wert == "einheitlich")
         O.Bis = Endbedingung::einheitlich;
       else if (Wert == "ohne-boese")
         O.Bis = Endbedingung::ohneBoese;
       else if (Wert.find(':') != std::string::npos)
         O.Bis = liesSchwelle(Name, Wert);
       else
         throw Eingabefehler(Name + ": " + inZeichen(Wert) +
                             " gibt es nicht; erlaubt sind einheitlich, ohne-boese und ANTEIL:STRATEGIE wie "
                             "0.9:gewitzt");
     }},
    {{{"--jede"},
      "K",
      "in --csv und --gitterfolge nur die Generationen 0, K, 2K, ...\nund die letzte jedes Laufs (Vorgabe 1)"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // A K greater than the number of generations is allowed: the series then consists of
       // generation 0 and the last one.
       O.Jede = liesZahl(Name, Wert, Gross, "1 oder mehr");
       // 0 is refused because it is no step: the sequence 0, K, 2K, ... would never leave
       // generation 0.
       if (O.Jede == 0) throw Eingabefehler(Name + ": 0; erlaubt ist 1 oder mehr");
     }},
    {{{"--form"},
      "breit|lang",
      "die Zeitreihe in --csv: breit eine Zeile je Generation\n(Vorgabe), lang eine je Generation und Strategie "
      "(unten)"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // Checked before the flag is set, because the comparison below would quietly turn any
       // misspelt word into the broad form.
       if (Wert != "breit" && Wert != "lang")
         throw Eingabefehler(Name + ": " + inZeichen(Wert) + " ist keine der Formen breit und lang");
       O.LangeForm = Wert == "lang";
     }},
    {{{"--protokoll"},
      "DATEI.json",
      "wie die Dateien entstanden: Version, Quellstand, Befehlszeile,\nZufallsquelle, Startwerte, Bedingungen, "
      "Threads, Rechner,\nBeginn und Ende (UTC), jede Ausgabedatei mit Größe und SHA-256"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // "-" is the one name refused here; unlike --gitterfolge, no particular ending is required.
       if (Wert == "-") throw Eingabefehler(Name + ": die Standardausgabe geht nicht; bitte einen Dateinamen");
       O.Protokoll = Wert;
     }},
    {{{"--zusammenfassung"},
      "DATEI",
      "die Zusammenfassung in DATEI statt auf die Standardausgabe,\nauch wenn --csv oder --ergebnis dorthin gehen"},
     [](Optionen& O, const std::string&, const std::string& Wert) { O.Zusammenfassung = Wert; }},
    {{{"--zusammenfuehren"},
      "ORDNER",
      "nichts rechnen, sondern die Teile einer Reihe aus ORDNER\nprüfen und zusammenfügen (unten); so endet "
      "kontorlauf-slurm"},
     [](Optionen& O, const std::string&, const std::string& Wert) { O.Zusammenfuehren = Wert; }},
    {{{"--fortsetzen"},
      nullptr,
      "die Reihe in Teilen rechnen, die neben der ersten Ausgabe in\nDATEI.teile liegen; derselbe Aufruf setzt "
      "nach einem Abbruch\ndort fort (unten)"},
     [](Optionen& O, const std::string&, const std::string&) { O.Fortsetzen = true; }},
    {{{"--je-teil"}, "R", "beim Zusammenführen und Fortsetzen: R Läufe je Teil\n(Vorgabe: K, beim Fortsetzen ⌈K/10⌉)"},
     [](Optionen& O, const std::string& Name, const std::string& Wert) {
       // Shares its upper bound with --laeufe, as a part never needs more runs than the longest
       // possible series. Left out, the optional stays empty, and the default depends on the mode:
       // with K = 25, --fortsetzen takes ⌈25/10⌉ = 3 runs per part according to the help.
       O.JeTeil = liesZahl(Name, Wert, uint64_t{GroessterStartwert} + 1, "1 bis 4294967296");
       // R is the divisor in the number of parts per condition, J = ⌈K/R⌉, so 0 must not get
       // through.
       if (*O.JeTeil == 0) throw Eingabefehler(Name + ": 0 Läufe; erlaubt ist 1 bis 4294967296");
     }},
    {{{"--wiederholen"},
      "DATEI.json",
      "die Reihe des Protokolls noch einmal rechnen, in einen neuen\nOrdner, und je Ausgabe melden, ob ihre SHA-256 "
      "gleich ist\n(unten)"},
     [](Optionen& O, const std::string&, const std::string& Wert) { O.Wiederholen = Wert; }},
    {{{"--ordner"}, "ORDNER", "mit --wiederholen: der neue Ordner (Vorgabe: neben dem\nProtokoll, NAME-wiederholt)"},
     [](Optionen& O, const std::string&, const std::string& Wert) { O.Ordner = Wert; }},
    {{{"--hilfe", "--help", "-h"}, nullptr, "diese Hilfe"},
     [](Optionen& O, const std::string&, const std::string&) { O.Hilfe = true; }},
    {{{"--version"}, nullptr, "die Version"},
     [](Optionen& O, const std::string&, const std::string&) { O.Version = true; }},
};

// Has to stand below Vorn and Hinten, since objects in one source file are initialised from top to
// bottom and this one reads both. A row's position matters too: Angabenliste uses it as an index.
const std::vector<Option<Optionen>> Tafel = mitAufbau<Optionen>(Vorn, true, liesAufbau, Hinten);

}  // namespace

// First every value on its own through its lambda, then the combinations. The second step has to
// wait for the complete command line, because options may come in any order and a lambda sees only
// what was set before it. Any violation throws, so the caller never receives a half-checked
// result.
Optionen liesOptionen(const std::vector<std::string>& Argumente)
{
  // The check after this line is written with subtractions so that no sum can exceed the range.
  // With seed 4294967290 and 7 runs, 6 > 5 holds and the message names 4294967296 - 4294967290 = 6
  // possible runs; with 6 runs, 5 > 5 is false and the last run uses 4294967295. Without --seed
  // nothing is compared here.
  const Optionen O = liesBefehlszeile(Tafel, Argumente);
  // Über 4294967295 hinaus gibt es keine Startwerte.
  if (O.Seed && O.Laeufe - 1 > GroessterStartwert - *O.Seed)
    throw Eingabefehler("--laeufe: mit --seed " + std::to_string(*O.Seed) + " reichen die Startwerte nur für " +
                        Anzahl(uint64_t{GroessterStartwert} + 1 - *O.Seed, "Lauf", "Läufe") + " (bis 4294967295)");
  // Gets the finished options, not one value, and runs before the test of the standard output, so
  // its error is the one reported if both would fail.
  pruefeVariationen(O);
  // Zwei Texte auf der Standardausgabe ließen sich nicht mehr trennen.
  if (O.Csv == "-" && O.Ergebnis == "-")
    throw Eingabefehler("--ergebnis: die Standardausgabe hat schon --csv; bitte einen Dateinamen");
  return O;
}

// Walks the arguments again without running the lambdas: the result holds the texts as given,
// neither checked nor converted, and no Optionen value arises.
std::vector<std::pair<std::string, std::string>> Angabenliste(const std::vector<std::string>& Argumente)
{
  std::vector<std::pair<std::string, std::string>> Liste;
  // Nummer is a position in the list from Beschreibungen and is used below to index Tafel, so both
  // must have the same order and length.
  zerlegeAufruf(Beschreibungen(Tafel), Argumente, [&](size_t Nummer, const std::string&, const std::string& Wert) {
    // Takes the first name of the row, whichever alias was typed: "-h" and "--help" are both
    // listed as "--hilfe". Callers can thus compare entries by name.
    Liste.emplace_back(std::string(Tafel[Nummer].Namen[0]), Wert);
  });
  return Liste;
}

// The counterpart of --zufall: it returns a word that the option accepts again.
std::string Zufallsname(const Optionen& O) { return O.Zufall == Zufallsart::Pcg ? "pcg" : "lcg"; }

// Reads ANTEIL:STRATEGIE into a fraction of whole numbers plus a strategy: "0.9:gewitzt" becomes
// Zaehler 9, Nenner 10 and Strategie gewitzt. The strategy is checked before the share, so if both
// are wrong the strategy is reported.
Endbedingung liesSchwelle(const std::string& Name, const std::string& Wert)
{
  // The --bis lambda calls this only with a colon present. Without one the text would still be
  // refused: npos + 1 is 0, so both halves are the whole text, and "naiv" passes as a strategy but
  // fails as a share.
  const size_t Doppelpunkt = Wert.find(':');
  const std::string Anteil = Wert.substr(0, Doppelpunkt), Strategie = Wert.substr(Doppelpunkt + 1);
  Endbedingung B = Endbedingung::von(Endbedingung::Schwelle);
  // Kept as typed, because Bisname returns this text; "0.90:naiv" does not turn into "0.9:naiv".
  B.Text = Wert;
  // Ordered like the strategy codes, which start at 1, hence the index t - 1 below. A new strategy
  // needs its name here at the matching place, or the loop up to HoechsteStrategie reads past the
  // end.
  static constexpr const char* Namen[] = {"naiv", "boese", "gewitzt", "pawlow"};
  for (int32_t t = naiv; t <= HoechsteStrategie; ++t)
    if (Strategie == Namen[t - 1]) B.Strategie = t;
  // 0 is no strategy code and therefore means that no name matched.
  if (B.Strategie == 0)
    throw Eingabefehler(Name + ": " + inZeichen(Strategie) +
                        " ist keine Strategie; erlaubt sind naiv, boese, gewitzt und pawlow, etwa 0.9:gewitzt");
  // Dezimal, höchstens neun Stellen nach dem Punkt: so bleibt der Vergleich in ganzen Zahlen exakt.
  const size_t Punkt = Anteil.find('.');
  // Only a point separates here, unlike in Zehntel: "0,9" stays whole in Ganz and fails the digit
  // test because of its comma.
  const std::string Ganz = Anteil.substr(0, Punkt), Bruch = Punkt == std::string::npos ? "" : Anteil.substr(Punkt + 1);
  // True for an empty text as well, which is why the condition below asks about missing digits
  // separately.
  const auto nurZiffern = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char z) { return z >= '0' && z <= '9'; });
  };
  const std::string Erwartet = "; erwartet ist ein Anteil über 0 bis 1 wie 0.9, vor dem Doppelpunkt";
  // ".5" passes, while "", "." and "1." do not. The limit of nine digits on each side also
  // protects the arithmetic below: the numerator stays under 10^18 and fits into a long long, and
  // std::stoll cannot run out of range.
  if (Ganz.size() + Bruch.size() == 0 || Ganz.size() > 9 || Bruch.size() > 9 || !nurZiffern(Ganz) ||
      !nurZiffern(Bruch) || (Punkt != std::string::npos && Bruch.empty()))
    throw Eingabefehler(Name + ": " + inZeichen(Anteil) + " ist kein Anteil" + Erwartet);
  B.Nenner = 1;
  // One factor of ten per decimal place: "1" keeps the denominator 1, "0.25" gets 100.
  for (size_t k = 0; k < Bruch.size(); ++k) B.Nenner *= 10;
  // std::stoll throws on an empty text, so a missing side is replaced by 0. "0.25" gives 0 * 100 +
  // 25 = 25; "0.050" gives 50 over 1000, as stoll reads in base ten despite the leading zero. The
  // fraction is not reduced.
  B.Zaehler = (Ganz.empty() ? 0 : std::stoll(Ganz)) * B.Nenner + (Bruch.empty() ? 0 : std::stoll(Bruch));
  // Compared as whole numbers: "1.0" is 10 over 10 and allowed, "1.1" is 11 over 10 and refused. A
  // share of 0 would be met at once by any count, and one above 1 could never be met.
  if (B.Zaehler == 0 || B.Zaehler > B.Nenner)
    throw Eingabefehler(Name + ": " + inZeichen(Anteil) + " ist kein erlaubter Anteil" + Erwartet);
  return B;
}

// The way back from --bis to its text: what it returns for a set condition is a value that --bis
// accepts again.
std::string Bisname(const Endbedingung& Bis)
{
  // There is no default branch; a kind without a case of its own would end in the empty text
  // below, just like Keine.
  switch (Bis.Art) {
    case Endbedingung::Einheitlich:
      return "einheitlich";
    case Endbedingung::OhneBoese:
      return "ohne-boese";
    case Endbedingung::Schwelle:
      return Bis.Text;
    case Endbedingung::Keine:
      break;
  }
  // Empty means that no end condition is set, so callers can tell it from every accepted value of
  // --bis.
  return {};
}

// Puts the text together from three sources: the option list from Tafel, paragraphs wrapped at run
// time around names from the model, and fixed prose. The first two follow changes to the tables by
// themselves; the fixed prose has to be adapted by hand when behaviour, columns or exit codes
// change.
std::string Hilfetext()
{
  std::string T =
      "Aufruf: kontorlauf [Optionen]\n"
      "\n"
      "Rechnet das Kontorspiel ohne Fenster: dieselbe Welt, dasselbe Diagramm, so viele\n"
      "Läufe wie gewünscht, reproduzierbar über den Startwert der Zufallsquelle. Ein Lauf\n"
      "mit Startwert S ist genau das, was das Programm nach dem Start mit --seed S zeigt:\n"
      "die Welt zurückgesetzt, das Diagramm wie bei „Start“, dann die Generationen.\n"
      "\n" +
      Optionshilfe(Tafel);
  // The figures are literals for the default game, not computed: 8 neighbours times at most 19 per
  // deal give the 152. If the default payoffs or the size change, this paragraph has to change
  // too.
  T += "\n"
       "Das Spiel: jeder der 2500 Partner handelt je Generation einmal mit jedem seiner\n"
       "8 Nachbarn und bekommt aus einem Handel, gleichverteilt: kooperieren beide, 2 bis\n"
       "10; kooperiert nur er, 0; kooperiert nur der andere, 0 bis 19; keiner, 0 oder 1.\n"
       "Ein Partner gewinnt also 0 bis 152 je Generation. Danach übernimmt jeder die\n"
       "Strategie des Nachbarn mit dem höchsten Gewinn, wenn der mehr hatte als er.\n";
  // Die Teile des Aufbaus aus ihrer Tafel, umbrochen wie der Text um sie herum
  constexpr size_t Breite = 80;
  // These paragraphs contain lists whose length depends on the tables, so umbrochen sets their
  // line breaks, while the literals between them carry their own. The paragraph about the product
  // plan also takes its limit from HoechsteBedingungen, so that number follows the constant.
  T += umbrochen(Modellnamen(", ", " und ", "--") + " ändern das Spiel; die Zahlen oben gelten dann nicht mehr.", {},
                 Breite) +
       "\n\n" +
       umbrochen("Ein Versuchsplan ist eine CSV-Datei mit einer Kopfzeile aus einigen der Spalten " +
                     Modellnamen(", ", ", ") +
                     " und einer Bedingung je weiterer Zeile, etwa: auszahlung,irrtum / \"2-10,0-0,0-19,0-1\",0 / "
                     "\"3-3,0-0,5-5,1-1\",10.",
                 {}, Breite) +
       "\n"
       "Was der Plan nicht nennt, kommt aus den Optionen; ein Startbild mit relativem\n"
       "Pfad liegt neben dem Plan. Jede Bedingung rechnet K Läufe mit S bis S+K-1.\n" +
       "\n" +
       umbrochen(
           "Ein Plan als Produkt: --variiere 'irrtum=0;5;10' --variiere 'versuchung=0-19;0-30' rechnet "
           "3 × 2 = 6 Bedingungen; die erste Variation ändert sich am langsamsten, die letzte am schnellsten. "
           "Die Werte trennt ein Semikolon, weil Kommas schon in auszahlung stehen und Bindestriche in jedem "
           "Bereich min-max; in der Shell also in Anführungszeichen. a..b oder a..b:schritt schreibt ganze "
           "Zahlen aus: irrtum=0..100:25 ist 0;25;50;75;100. Ein Wert ist so geschrieben wie bei seiner Option. " +
               Auszahlungsteilnamen() +
               " sind die vier Bereiche von auszahlung, jeder für sich; "
               "der Rest der Auszahlung kommt aus --auszahlung. Jeder variierte Bereich bekommt in --csv und "
               "--ergebnis eine eigene Spalte nach denen der Bedingung. Höchstens " +
               std::to_string(HoechsteBedingungen) + " Bedingungen und 10^9 Läufe.",
           {}, Breite) +
       "\n\n" +
       umbrochen(
           "Mit einem Plan oder einer Option des Aufbaus beginnt jede Zeile von --csv und --ergebnis mit "
           "bedingung," +
               Modellnamen(",", ",") + ": der Nummer der Bedingung ab 1 und ihren Werten; " + Formnamen() +
               " stehen nur da, wenn eine Bedingung sie anders als die Vorgabe setzt. Die Zusammenfassung steht je "
               "Bedingung.",
           {}, Breite);
  // Fixed text from here on, broken by hand to the same width. Its figures for 50x50 depend on
  // each other: 2500 draws for the reset, 2500 * 8 = 20000 for the deals, 2500 * 2 = 5000 for the
  // errors, and 2500 * 152 = 380000 as the highest total gain. Changing one of the basic numbers
  // means recalculating all of them.
  T += "\n"
       "\n"
       "Die Zufallszahlen: --zufall lcg (Vorgabe) ist die Quelle des Programms und der\n"
       "Seite, eine lineare Kongruenz auf 32 Bit: Zustand = Zustand · 134775813 + 1\n"
       "(mod 2^32), die Ausgabe ist der neue Zustand; Periode 2^32, etwa 4,3 · 10^9 Züge.\n"
       "Die Läufe einer Reihe haben die Startwerte S, S+1, ..., S+K-1, und der Startwert\n"
       "ist der Anfangszustand. Alle liegen auf demselben Zyklus: beginnt ein Lauf\n"
       "weniger Züge hinter einem anderen, als dieser zieht, wiederholt er dessen Zahlen,\n"
       "nur versetzt, und die beiden überlappen. kontorlauf zählt vor der Reihe solche\n"
       "Paare, mit höchstens einem Zug je Partner beim Zurücksetzen und je Generation\n"
       "einem je Geschäft und zwei je Partner für den Irrtum (bei 50x50 2500, 20000 und\n"
       "5000), warnt mit ihrer Zahl und rechnet trotzdem.\n"
       "--zufall pcg ist PCG32: ein Zustand z von 64 Bit, z = z · 6364136223846793005 +\n"
       "Inkrement (mod 2^64); die Ausgabe aus z vor dem Schritt als XSH-RR: x = ((z >> 18)\n"
       "xor z) >> 27, auf 32 Bit gekürzt, um z >> 59 Bit nach rechts rotiert. Ein Lauf\n"
       "mit Startwert S beginnt mit pcg32_srandom(S, S): Inkrement = 2S + 1, z = 0, ein\n"
       "Schritt, z = z + S, ein Schritt. So hat jeder Startwert einen eigenen Strom mit\n"
       "Periode 2^64. Zu pcg32_srandom(42, 54) sind die ersten Ausgaben 0xa15c02b7,\n"
       "0x7b47f409, 0xba1d3330. Beide ziehen Random(n) als die oberen 32 Bit des\n"
       "64-Bit-Produkts aus Ausgabe und n, in derselben Folge: beim Zurücksetzen je\n"
       "offenes Feld einmal, im Handel je Geschäft mit Spanne über 0 einmal, mit Irrtum\n"
       "je Partner Random(1000) und, wenn das unter dem Irrtum liegt, Random(3), mit\n"
       "pawlow im Spiel Random(4).\n"
       "\n"
       "CSV-Spalten von --csv: seed,generation,naiv,boese,gewitzt,gesamtgewinn\n"
       "  seed                  der Startwert des Laufs\n"
       "  generation            0 nach dem Zurücksetzen, dann je Generation eine Zeile\n"
       "  naiv, boese, gewitzt  so viele Partner folgen danach der Strategie (zusammen\n"
       "                        alle, 2500 bei 50x50)\n"
       "  gesamtgewinn          die Summe der Gewinne aller Partner in dieser Generation,\n"
       "                        bei 50x50 0 bis 380000 (0 in Generation 0)\n"
       "CSV-Spalten von --ergebnis: seed,generationen,naiv,boese,gewitzt,gesamtgewinn,\n"
       "einheitlich_ab,naiv_aus_ab,boese_aus_ab,gewitzt_aus_ab: je Lauf die Zahl seiner\n"
       "Generationen und der Stand nach der letzten; einheitlich_ab ist die erste\n"
       "Generation, nach der eine Strategie alle Partner hält, naiv_aus_ab bis\n"
       "gewitzt_aus_ab die erste ohne einen Partner dieser Strategie (0, wenn sie schon\n"
       "beim Zurücksetzen fehlt); leer, wenn es im Lauf nie so kommt.\n"
       "Spielt pawlow mit (vier Anteile, oder ein p im Startbild, in einer Bedingung),\n"
       "steht in beiden pawlow nach gewitzt, in --ergebnis auch pawlow_aus_ab nach\n"
       "gewitzt_aus_ab.\n"
       "Mit --form lang hat --csv die Spalten seed,generation,strategie,anzahl: je\n"
       "Generation eine Zeile je Strategie (naiv, boese, gewitzt, mit pawlow pawlow) mit\n"
       "ihrer Zahl von Partnern, ohne gesamtgewinn; die Spalten einer Bedingung davor.\n"
       "So wollen es Werkzeuge zum Zeichnen (seaborn, ggplot2), ohne melt.\n"
       "Beide stehen nach Startwert geordnet (mit einem Plan erst nach Bedingung), für\n"
       "jede Zahl von Threads gleich. Geht keine auf die Standardausgabe, steht dort\n"
       "eine Zusammenfassung.\n"
       "\n"
       "Mit --bis endet jeder Lauf in der ersten Generation, in der die Bedingung gilt\n"
       "(auch schon in Generation 0), sonst nach N; seine Zeilen in --csv enden dort, und\n"
       "generationen in --ergebnis sagt, wo. --jede K schreibt in --csv nur die\n"
       "Generationen 0, K, 2K, ... und immer die letzte jedes Laufs.\n"
       "\n"
       "Endet der Name von --csv oder --ergebnis auf .csv.gz, entsteht die Datei mit\n"
       "gzip verdichtet (zlib), auf .csv.zst mit zstd (libzstd, Stufe 3); entpackt\n"
       "(gzip -dc, zstd -dc) gleicht sie Byte für Byte der unverdichteten, für jede Zahl\n"
       "von Threads.\n"
       "\n"
       "Bilder entstehen nach der Endung des Namens als .png, .bmp oder .ppm, das Gitter\n"
       "mit .txt als Text für --startbild, mit .npy als Feld für numpy.load (Format 1.0:\n"
       "Zeilen × Spalten Werte uint8, 1 naiv, 2 böse, 3 gewitzt). Bei mehreren Läufen\n"
       "bekommt jedes Gitter und Diagramm den Startwert vor die Endung (bild-42.png), bei\n"
       "mehreren Bedingungen davor deren Nummer (bild-b2-42.png).\n"
       "\n"
       "--gitterfolge DATEI.npy schreibt ein Feld Läufe × Bilder × Zeilen × Spalten\n"
       "uint8 (Format 1.0, Codes wie bei --gitter, 4 pawlow): Lauf r ist der r-te Lauf\n"
       "in der Reihenfolge von --csv (nach Bedingung, dann Startwert), Bild i das Gitter\n"
       "nach der Generation der i-ten Zeile dieses Laufs in --csv: 0, K, 2K, ... und die\n"
       "letzte. Bilder sind es so viele, wie ein Lauf über alle Generationen Zeilen hat;\n"
       "endet einer mit --bis früher, steht sein letztes Gitter auf dem Platz nach dem\n"
       "letzten davor, und die Plätze danach sind 0 (kein Partner hat den Code 0). Die\n"
       "Datei wächst nicht im Speicher, geht für jede Größe und lädt mit\n"
       "numpy.load(DATEI, mmap_mode='r'); alle Bedingungen brauchen dieselbe Größe.\n"
       "\n"
       "--protokoll schreibt zum Schluss ein JSON-Objekt: programm, version, quellstand\n"
       "(der Commit, aus dem gebaut wurde, oder unbekannt), befehlszeile, arbeitsordner\n"
       "(wo sie galt), eingaben (der Plan und jedes Startbild aus einer Datei mit option,\n"
       "pfad, absolut, bytes, sha256 und bis 64 KiB dem inhalt), zufall (die\n"
       "Zufallsquelle: lcg), startwerte, generationen, bis, jede, bedingungen, threads,\n"
       "rechner, beginn und ende (UTC, ISO 8601) und dateien: jede Ausgabe mit option,\n"
       "pfad, bytes und sha256 (null für die Standardausgabe, Geräte und Pipes) und dem\n"
       "absoluten Pfad.\n"
       "\n"
       "--zusammenfuehren ORDNER rechnet nichts, sondern fügt eine Reihe aus Teilen\n"
       "zusammen, die kontorlauf mit --bedingung, --seed und --laeufe gerechnet hat (so\n"
       "verteilt kontorlauf-slurm sie auf ein Job-Array). Die Reihe steht in denselben\n"
       "Optionen wie bei einem Aufruf, der sie rechnet (--seed, --laeufe, --generationen,\n"
       "Aufbau oder Plan, --bis, --jede, --zufall), dazu die Ausgaben. Teil P in ORDNER\n"
       "ist ergebnis-P.csv (sein --ergebnis), mit --csv auch teil-P.csv (sein --csv), und\n"
       "teil-P.json (sein --protokoll). Mit --je-teil R und J = ⌈K/R⌉ Teilen je Bedingung\n"
       "rechnet Teil P die Bedingung P/J (ab 0) mit den Startwerten S + (P mod J)·R bis\n"
       "höchstens S+K-1. Jeder Teil wird gegen genau diese Startwerte geprüft: Kopfzeile,\n"
       "Felder der Bedingung, jede Zeile so, wie kontorlauf sie schreibt, je Lauf N\n"
       "Generationen oder mit --bis die, die seine Spalte nennt, in der Zeitreihe die\n"
       "Generationen, die --jede nennt, und das Ende jedes Laufs. Stimmt jeder, gleichen\n"
       "die Ausgaben Byte für Byte denen des Aufrufs, der die Reihe rechnet, und das\n"
       "Protokoll nennt unter teile die der Teile. Sonst endet kontorlauf mit 1, nennt\n"
       "jeden falschen Teil in einer Zeile „  Teil P (Startwerte …): Grund“ und schreibt\n"
       "nichts.\n"
       "\n"
       "--fortsetzen rechnet dieselbe Reihe in Teilen wie oben, einen nach dem anderen, in\n"
       "einen Arbeitsordner neben der ersten Ausgabe in eine Datei (--ergebnis, --csv,\n"
       "--zusammenfassung, --protokoll): zu ergebnis.csv ist es ergebnis.csv.teile. Jeder\n"
       "Teil erscheint dort ganz oder gar nicht. Bricht die Reihe ab (ein Signal, ein\n"
       "Fehler, ein verlorener Rechner), rechnet derselbe Aufruf nur die fehlenden Teile\n"
       "und fügt dann alle zusammen, geprüft wie bei --zusammenfuehren; ein Teil, der nicht\n"
       "stimmt, wird einmal neu gerechnet. Die Ausgaben gleichen Byte für Byte denen ohne\n"
       "Abbruch; danach ist der Arbeitsordner fort. Weichen die Optionen von denen ab, mit\n"
       "denen die Reihe begann (außer --threads), nennt kontorlauf jede und rechnet nichts.\n"
       "Nur mit --seed und ohne --gitter und --diagramm.\n"
       "\n"
       "--wiederholen PROTOKOLL.json rechnet die Reihe, die das Protokoll nennt, noch\n"
       "einmal: mit seiner befehlszeile im arbeitsordner, in dem sie lief (so gelten ihre\n"
       "relativen Pfade zum Plan und zu Startbildern), nur jede Ausgabe unter ihrem Namen\n"
       "im neuen Ordner (--ordner; ohne: neben dem Protokoll, zu p.json p-wiederholt). Den\n"
       "Ordner darf es noch nicht geben. Danach eine Zeile je Ausgabe mit SHA-256 im\n"
       "Protokoll: gleich, anders (auch wenn die Datei von damals sich seitdem änderte)\n"
       "oder fehlt. Exit-Code 0, wenn alle gleich sind, sonst 1.\n"
       "Hat eine Eingabe nicht mehr den Inhalt von damals, sagt es das vorher.\n"
       "\n"
       "Exit-Code: 0 fertig, 1 Fehler beim Schreiben oder ein Teil fehlt oder stimmt nicht,\n"
       "2 falsche Eingabe; nach einem Abbruch 128 + Signal: 129 SIGHUP, 130 SIGINT\n"
       "(Strg+C), 141 SIGPIPE, 143 SIGTERM.\n";
  return T;
}
