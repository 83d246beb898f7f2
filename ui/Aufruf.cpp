#include "ui/Aufruf.h"

#include <algorithm>
#include <charconv>

namespace {

// Eine Option je Zeile: die Tafel liest den Aufruf und schreibt die Hilfe.
struct Option {
  const char* Name;
  const char* Zweitname;  // nullptr: keiner
  const char* Wert;       // nullptr: die Option nimmt keinen Wert
  const char* Text;
  void (*setze)(Aufruf& A, const std::string& Wert);
};

uint32_t liesSeed(const std::string& Wert)
{
  const std::string Bereich = "; erlaubt ist eine ganze Zahl von 0 bis 4294967295";
  uint32_t Zahl = 0;
  const char* Ende = Wert.data() + Wert.size();
  // from_chars nähme ein Minus an; ein Startwert hat keins.
  const bool nurZiffern = !Wert.empty() && Wert.find_first_not_of("0123456789") == std::string::npos;
  const auto [Stelle, Fehler] = std::from_chars(Wert.data(), Ende, Zahl);
  if (nurZiffern && Fehler == std::errc::result_out_of_range)
    throw Aufruffehler("--seed: „" + Wert + "“ ist zu groß" + Bereich);
  if (!nurZiffern || Stelle != Ende || Fehler != std::errc())
    throw Aufruffehler("--seed: „" + Wert + "“ ist kein Startwert" + Bereich);
  return Zahl;
}

const Option Optionen[] = {
    {"--seed", nullptr, "S", "Startwert der Zufallsquelle (0 bis 4294967295) statt der Uhr",
     [](Aufruf& A, const std::string& W) { A.Seed = liesSeed(W); }},
    {"--version", nullptr, nullptr, "zeigt die Version", [](Aufruf& A, const std::string&) { A.Version = true; }},
    {"--hilfe", "--help", nullptr, "zeigt diese Hilfe", [](Aufruf& A, const std::string&) { A.Hilfe = true; }},
};

}  // namespace

Aufruf liesAufruf(const std::vector<std::string>& Argumente)
{
  Aufruf A;
  for (size_t i = 0; i < Argumente.size(); ++i) {
    const std::string& Argument = Argumente[i];
    if (Argument == "-h") {
      A.Hilfe = true;
      continue;
    }
    const bool Lang = Argument.rfind("--", 0) == 0 && Argument.size() > 2;
    if (!Lang) {
      if (Argument.size() > 1 && Argument[0] == '-' && Argument[1] != '-') {
        A.FuerQt.push_back(Argument);
        // Qts Optionen mit Wert nehmen das nächste Argument mit.
        if (i + 1 < Argumente.size() && Argumente[i + 1].rfind('-', 0) != 0) A.FuerQt.push_back(Argumente[++i]);
        continue;
      }
      throw Aufruffehler("unerwartetes Argument „" + Argument + "“ (--hilfe zeigt die Optionen)");
    }
    const size_t Gleich = Argument.find('=');
    const std::string Name = Argument.substr(0, Gleich);
    const Option* O = nullptr;
    for (const Option& Kandidat : Optionen)
      if (Name == Kandidat.Name || (Kandidat.Zweitname && Name == Kandidat.Zweitname)) O = &Kandidat;
    if (!O) throw Aufruffehler("unbekannte Option „" + Name + "“ (--hilfe zeigt die Optionen)");
    std::string Wert;
    if (!O->Wert) {
      if (Gleich != std::string::npos) throw Aufruffehler(Name + ": nimmt keinen Wert");
    } else if (Gleich != std::string::npos) {
      Wert = Argument.substr(Gleich + 1);
    } else if (i + 1 < Argumente.size()) {
      Wert = Argumente[++i];
    } else {
      throw Aufruffehler(Name + ": es fehlt der Wert " + O->Wert);
    }
    O->setze(A, Wert);
  }
  return A;
}

std::string Aufrufhilfe(const std::string& Programm)
{
  std::string Text = "Aufruf: " + Programm +
                     " [Optionen]\n"
                     "\n"
                     "Das Kontorspiel: Handel unter Nachbarn auf einem Gitter von 50 × 50 Partnern,\n"
                     "mit dem Diagramm der Strategien und des Gesamtgewinns über die Zeit.\n"
                     "\n";
  for (const Option& O : Optionen) {
    std::string Links = std::string("  ") + O.Name + (O.Zweitname ? std::string(", ") + O.Zweitname : "") +
                        (O.Wert ? std::string(" ") + O.Wert : "");
    Links.resize(std::max<size_t>(Links.size() + 2, 20), ' ');
    Text += Links + O.Text + "\n";
  }
  Text +=
      "\n"
      "Mit --seed S zeigt das Programm nach dem Start dasselbe Gitter wie\n"
      "kontorlauf --seed S --generationen 0 --gitter G.png.\n"
      "Optionen mit einem Strich (-platform, -display, ...) gehen an Qt.\n"
      "Exit-Code: 0 beendet, 1 keine Anzeige, 2 falsche Eingabe.\n";
  return Text;
}
