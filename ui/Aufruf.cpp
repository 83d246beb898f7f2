#include "ui/Aufruf.h"

#include <utility>

namespace {

const Option<Aufruf> Tafel[] = {
    {{{"--seed"}, "S", "Startwert der Zufallsquelle (0 bis 4294967295)\nstatt der Uhr"},
     [](Aufruf& A, const std::string& Name, const std::string& Wert) { A.Seed = liesStartwert(Name, Wert); }},
    {{{"--farben"}, "NAME", FarbenHilfe},
     [](Aufruf& A, const std::string& Name, const std::string& Wert) { A.Farben = &liesFarbsatz(Name, Wert); }},
    {{{"--auszahlung"}, "A", "die vier Auszahlungen min-max wie bei kontorlauf (Vorgabe\n2-10,0-0,0-19,0-1)"},
     [](Aufruf& A, const std::string& Name, const std::string& Wert) {
       liesFuerOption(Name, Wert, liesAuszahlung, A.Versuch);
     }},
    {{{"--anteile"}, "a:b:c", "Anteile naiv:böse:gewitzt beim Zurücksetzen (Vorgabe 1:1:1)"},
     [](Aufruf& A, const std::string& Name, const std::string& Wert) {
       liesFuerOption(Name, Wert, liesAnteile, A.Versuch);
     }},
    {{{"--irrtum"}, "E", "Promille der Partner mit zufälliger Strategie nach der Wahl\n(Vorgabe 0)"},
     [](Aufruf& A, const std::string& Name, const std::string& Wert) {
       liesFuerOption(Name, Wert, liesIrrtum, A.Versuch);
     }},
    {{{"--startbild"}, "DATEI|NAME", "das Gitter beim Zurücksetzen: eine Textdatei oder ein\neingebautes Startbild"},
     [](Aufruf& A, const std::string& Name, const std::string& Wert) {
       A.Versuch.Startbild = ladeStartbild(Name, Wert);
     }},
    {{{"--tempo"}, "G", "Generationen je Sekunde nach „Start“: 1 2 5 10 25 50 100\n(Vorgabe 100)"},
     [](Aufruf& A, const std::string& Name, const std::string& Wert) {
       liesFuerOption(Name, Wert, liesTempo, A.Versuch);
     }},
    {{{"--vollbild"},
      nullptr,
      "füllt den Schirm mit beiden Fenstern, Gitter und Plot so groß\nes passt (F11 schaltet um, Esc zurück)"},
     [](Aufruf& A, const std::string&, const std::string&) { A.Vollbild = true; }},
    {{{"--version"}, nullptr, "zeigt die Version"},
     [](Aufruf& A, const std::string&, const std::string&) { A.Version = true; }},
    {{{"--hilfe", "--help", "-h"}, nullptr, "zeigt diese Hilfe"},
     [](Aufruf& A, const std::string&, const std::string&) { A.Hilfe = true; }},
};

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
  return A;
}

std::string Aufrufhilfe(const std::string& Programm)
{
  return "Aufruf: " + Programm +
         " [Optionen]\n"
         "\n"
         "Das Kontorspiel: Handel unter Nachbarn auf einem Gitter von 50 × 50 Partnern,\n"
         "mit dem Diagramm der Strategien und des Gesamtgewinns über die Zeit.\n"
         "\n" +
         Optionshilfe(Tafel) +
         "\n"
         "Mit --seed S zeigt das Programm nach dem Start dasselbe Gitter wie\n"
         "kontorlauf --seed S --generationen 0 --gitter G.png.\n"
         "Qts eigene Optionen mit einem Strich (-platform, -display, -geometry, -style, ...)\n"
         "gehen an Qt; jede andere mit einem Strich ist ein Fehler.\n"
         "Exit-Code: 0 beendet, 1 keine Anzeige, 2 falsche Eingabe.\n";
}
