#pragma once

#include <cstddef>

// Wohin Text geht: eine Datei, die Standardausgabe, eine Zwischendatei, ein
// verdichteter Strom. Die Reihe schreibt nur hierhin; wie eine Datei entsteht,
// entscheidet der Treiber.
class Senke {
 public:
  virtual ~Senke() = default;
  virtual void schreibe(const char* Daten, size_t Laenge) = 0;
};
