#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

// Der Fortschrittsbalken auf der Fehlerausgabe: nur an einem Terminal und erst,
// wenn die Arbeit länger als etwa eine Sekunde dauert; kurze Läufe und
// umgeleitete Ausgaben bleiben still.
class Fortschritt {
 public:
  // Strom nullptr: nie ein Balken
  Fortschritt(std::FILE* Strom, uint64_t Laeufe, uint64_t Generationen);
  // Zeichnet den Balken neu, höchstens alle 200 ms.
  void zeige(uint64_t fertigeLaeufe, uint64_t fertigeGenerationen);
  // Nimmt den Balken wieder weg.
  void schliesse();

 private:
  using Uhr = std::chrono::steady_clock;
  std::FILE* Strom;
  bool Terminal;
  uint64_t Laeufe;
  uint64_t Generationen;  // je Lauf
  Uhr::time_point Beginn = Uhr::now();
  Uhr::time_point Zuletzt{};
  bool sichtbar = false;
};
