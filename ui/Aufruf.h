#pragma once

#include "model/Versuch.h"
#include "platform/Befehlszeile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Die Kommandozeile des Programms, nach den Regeln von Befehlszeile.h. Ohne Qt:
// sie wird gelesen, bevor es eine Anzeige gibt, damit eine falsche Eingabe kein
// Fenster öffnet.

struct Aufruf {
  std::optional<uint32_t> Seed;       // ohne: Startwert aus der Uhr
  const TFarbsatz* Farben = nullptr;  // ohne: die Standardfarben
  bool Vollbild = false;
  bool Achsen = false;  // die Lehrsicht des Diagramms von Anfang an
  tVersuch Versuch;     // die Optionen der Tafel des Aufbaus (Aufbau.h)
  bool Hilfe = false;
  bool Version = false;
  // Qts eigene Optionen (-platform, -display, ...) samt Wert, in ihrer Folge
  std::vector<std::string> FuerQt;
};

// Wirft Eingabefehler bei einer unbekannten Option oder einem falschen Wert.
// Gemerkt (je Wahl vom letzten Lauf der Name ihrer Option ohne Striche und ihr Wert) gilt, wo die Argumente nichts
// anderes sagen; eine gemerkte Wahl, die nicht (mehr) gilt oder nicht zu den Gemerkten gehört, fällt still weg: sie
// stammt nicht aus diesem Aufruf.
Aufruf liesAufruf(const std::vector<std::string>& Argumente,
                  const std::vector<std::pair<std::string, std::string>>& Gemerkt = {});

// Die Hilfe zu --hilfe, aus derselben Tafel wie liesAufruf; Programm: wie es aufgerufen wurde
std::string Aufrufhilfe(const std::string& Programm);
