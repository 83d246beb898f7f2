#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Die Kommandozeile des Programms. Ohne Qt: sie wird gelesen, bevor es eine
// Anzeige gibt, damit eine falsche Eingabe kein Fenster öffnet.

// Eine falsche Eingabe; der Text nennt die Option und ist für den Benutzer.
class Aufruffehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Aufruf {
  std::optional<uint32_t> Seed;  // ohne: Startwert aus der Uhr
  bool Hilfe = false;
  bool Version = false;
  // Was nicht dem Programm gehört (mit einem Strich: -platform, -display ...), geht an Qt.
  std::vector<std::string> FuerQt;
};

// Wirft Aufruffehler bei einer unbekannten Option oder einem falschen Wert.
Aufruf liesAufruf(const std::vector<std::string>& Argumente);

// Die Hilfe zu --hilfe, aus derselben Tafel wie liesAufruf; Programm: wie es aufgerufen wurde
std::string Aufrufhilfe(const std::string& Programm);
