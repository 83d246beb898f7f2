#include "ui/Aufruf.h"

#include "model/Aufbau.h"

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
     [](Aufruf& A, const std::string&, const std::string&) { A.Achsen = true; }},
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

}  // namespace

Aufruf liesAufruf(const std::vector<std::string>& Argumente)
{
  std::vector<std::string> FuerQt;
  Aufruf A = liesBefehlszeile(Tafel, Argumente, QtOptionen, &FuerQt);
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
         "Qts eigene Optionen mit einem Strich (-platform, -display, -geometry, -style, ...)\n"
         "gehen an Qt; jede andere mit einem Strich ist ein Fehler.\n"
         "Exit-Code: 0 beendet, 1 keine Anzeige, 2 falsche Eingabe.\n";
}
