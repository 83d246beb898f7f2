#include "ui/Aufruf.h"

#include "model/Aufbau.h"
#include "ui/uMarktgitter.h"

#include <utility>

namespace {

// Die Optionen vor denen des Aufbaus und danach
const Option<Aufruf> Vorn[] = {
    {{{"--seed"}, "S", "Startwert der Zufallsquelle (0 bis 4294967295)\nstatt der Uhr"},
     [](Aufruf& A, const std::string& Name, const std::string& Wert) { A.Seed = liesStartwert(Name, Wert); }},
    {{{"--farben"}, "NAME", FarbenHilfe},
     [](Aufruf& A, const std::string& Name, const std::string& Wert) { A.Farben = &liesFarbsatz(Name, Wert); }},
};

const Option<Aufruf> Hinten[] = {
    {{{"--achsen"},
      nullptr,
      "das Diagramm mit Achsen, Titeln und Zahlen, der ganze Lauf im\nBild (das Feld \"Achsen und Zahlen\")"},
     // Gemerkt steht sie als 1 oder 0; auf der Befehlszeile hat sie keinen Wert.
     [](Aufruf& A, const std::string&, const std::string& Wert) { A.Achsen = Wert != "0"; }},
    {{{"--vollbild"},
      nullptr,
      "füllt den Schirm mit beiden Fenstern, Gitter und Plot so groß\nes passt (F11 schaltet um, Esc zurück)"},
     [](Aufruf& A, const std::string&, const std::string&) { A.Vollbild = true; }},
    {{{"--version"}, nullptr, "zeigt die Version"},
     [](Aufruf& A, const std::string&, const std::string&) { A.Version = true; }},
    {{{"--hilfe", "--help", "-h"}, nullptr, "zeigt diese Hilfe"},
     [](Aufruf& A, const std::string&, const std::string&) { A.Hilfe = true; }},
};

const std::vector<Option<Aufruf>> Tafel = mitAufbau<Aufruf>(
    Vorn, false,
    [](Aufruf& A, const std::string& Name, const std::string& Wert) {
      liesAufbauteil(*AufbauteilNamens(std::string_view(Name).substr(2)), Name, Wert, A.Versuch);
    },
    Hinten);

// Was QGuiApplication und QApplication selbst lesen, dazu die Optionen der
// X11-Plattform. Nur diese gehen an Qt; jede andere Option mit einem Strich ist
// ein Fehler, denn Qt ließe sie still liegen.
constexpr FremdeOption QtOptionen[] = {
    {"-platform", FremdeOption::MitWert},        {"-platformpluginpath", FremdeOption::MitWert},
    {"-platformtheme", FremdeOption::MitWert},   {"-plugin", FremdeOption::MitWert},
    {"-qmljsdebugger", FremdeOption::NurGleich}, {"-qwindowgeometry", FremdeOption::MitWert},
    {"-qwindowicon", FremdeOption::MitWert},     {"-qwindowtitle", FremdeOption::MitWert},
    {"-reverse", FremdeOption::Schalter},        {"-session", FremdeOption::MitWert},
    {"-display", FremdeOption::MitWert},         {"-geometry", FremdeOption::MitWert},
    {"-style", FremdeOption::MitWertOderGleich}, {"-stylesheet", FremdeOption::MitWertOderGleich},
    {"-widgetcount", FremdeOption::Schalter},
};

// Die Optionen der Gemerkten: "--farben, --tempo"
std::string GemerkteOptionen()
{
  std::string T;
  for (const std::string_view Name : Gemerkte) T.append(T.empty() ? "--" : ", --").append(Name);
  return T;
}

}  // namespace

Aufruf liesAufruf(const std::vector<std::string>& Argumente,
                  const std::vector<std::pair<std::string, std::string>>& Gemerkt)
{
  Aufruf A;
  std::vector<bool> Angegeben(Tafel.size(), false);
  std::vector<std::string> FuerQt;
  zerlegeAufruf(
      Beschreibungen(Tafel), Argumente,
      [&](size_t Nummer, const std::string& Name, const std::string& Wert) {
        Angegeben[Nummer] = true;
        Tafel[Nummer].setze(A, Name, Wert);
      },
      QtOptionen, &FuerQt);
  // Das Gemerkte nur, wo die Befehlszeile die Option nicht nennt; an einer
  // Abschrift, denn eine Wahl, die nicht mehr gilt, soll nichts ändern.
  for (const auto& [Name, Wert] : Gemerkt) {
    if (!istGemerkt(Name)) continue;
    for (size_t k = 0; k < Tafel.size(); ++k) {
      if (Angegeben[k] || Tafel[k].Namen[0] != "--" + Name) continue;
      Aufruf Mit = A;
      try {
        Tafel[k].setze(Mit, std::string(Tafel[k].Namen[0]), Wert);
      } catch (const Eingabefehler&) {
        break;
      }
      A = std::move(Mit);
    }
  }
  A.FuerQt = std::move(FuerQt);
  // Erst wenn alles gelesen ist: die Fenster zeigen nicht jede Größe, und ein
  // festes Startbild passt nur zu seiner (auch wenn --groesse erst nach ihm kam).
  if (const std::string Grund = pruefeSichtbar(A.Versuch); !Grund.empty()) throw Eingabefehler("--groesse: " + Grund);
  if (const std::string Grund = pruefeVersuch(A.Versuch); !Grund.empty()) throw Eingabefehler("--startbild: " + Grund);
  return A;
}

std::string Aufrufhilfe(const std::string& Programm)
{
  return "Aufruf: " + Programm +
         " [Optionen]\n"
         "\n"
         "Das Kontorspiel: Handel unter Nachbarn auf einem Gitter von 50 × 50 Partnern\n"
         "(mit --groesse bis 549 × 549), mit dem Diagramm der Strategien und des\n"
         "Gesamtgewinns über die Zeit.\n"
         "\n" +
         Optionshilfe(Tafel) +
         "\n"
         "Mit --seed S zeigt das Programm nach dem Start dasselbe Gitter wie\n"
         "kontorlauf --seed S --generationen 0 --gitter G.png.\n"
         "Was zuletzt im Fenster gewählt war (" +
         GemerkteOptionen() +
         "), gilt wieder,\n"
         "wo die Befehlszeile es nicht nennt; gemerkt in $XDG_CONFIG_HOME/Kontorspiel.\n"
         "Qts eigene Optionen mit einem Strich (-platform, -display, -geometry, -style, ...)\n"
         "gehen an Qt; jede andere mit einem Strich ist ein Fehler.\n"
         "Exit-Code: 0 beendet, 1 keine Anzeige, 2 falsche Eingabe.\n";
}
