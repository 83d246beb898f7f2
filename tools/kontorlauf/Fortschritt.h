#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

// Der Fortschrittsbalken auf der Fehlerausgabe: nur an einem Terminal, das
// Steuerzeichen versteht (nicht TERM=dumb), auf dessen Breite gekürzt und erst,
// wenn die Arbeit länger als etwa eine Sekunde dauert; kurze Läufe und
// umgeleitete Ausgaben bleiben still. Ändert das Terminal seine Breite
// (SIGWINCH), passt sich der Balken beim nächsten Zeichnen an. Ein einzelner Lauf zählt Generationen,
// mehrere zählen Läufe.
class Fortschritt {
 public:
  // Strom nullptr: nie ein Balken
  Fortschritt(std::FILE* Strom, uint64_t Laeufe, uint64_t Generationen);
  // Für Tests, damit sie den Weg eines Terminals erreichen: den Strom als
  // Terminal mit so vielen Spalten behandeln (0: als keines), den Balken
  // schon nach Verzug zeigen und im Abstand neu zeichnen, ohne darauf zu warten.
  void setzeTerminal(int32_t Spalten);
  void setzeVerzug(std::chrono::milliseconds Verzug);
  void setzeAbstand(std::chrono::milliseconds Abstand);
  // Zeichnet den Balken neu, höchstens einmal im Abstand.
  void zeige(uint64_t fertigeLaeufe, uint64_t fertigeGenerationen);
  // Nimmt den Balken wieder weg.
  void schliesse();

  // Die Zeile ohne Steuerzeichen, höchstens Spalten − 1 Zeichen breit, damit das
  // Terminal nicht umbricht; Rest: die geschätzte Restzeit als Text.
  std::string Zeile(uint64_t fertigeLaeufe, uint64_t fertigeGenerationen, const std::string& Rest) const;

 private:
  using Uhr = std::chrono::steady_clock;
  double Anteil(uint64_t fertigeLaeufe, uint64_t fertigeGenerationen) const;
  std::FILE* Strom;
  int32_t Spalten;  // 0: kein Terminal, nie ein Balken
  uint64_t Laeufe;
  uint64_t Generationen;  // je Lauf
  Uhr::duration Verzug = std::chrono::seconds(1);
  Uhr::duration Abstand = std::chrono::milliseconds(200);  // zwischen zwei Zeichnungen
  Uhr::time_point Beginn = Uhr::now();
  Uhr::time_point Zuletzt{};
  bool sichtbar = false;
  bool vorgegeben = false;  // Spalten über setzeTerminal, nicht vom Terminal
};
