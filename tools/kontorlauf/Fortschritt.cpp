#include "Fortschritt.h"

#include "reihe/Texte.h"

#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Gesetzt, wenn das Terminal seine Größe geändert hat (SIGWINCH): der Balken
// misst dann vor dem nächsten Zeichnen neu, statt umbrochen weiterzuwachsen.
std::atomic<bool> GroesseGeaendert{false};

extern "C" void merkeGroesse(int) { GroesseGeaendert = true; }

// Einmal je Prozess; mit SA_RESTART, damit kein write dadurch unterbrochen wird.
void beobachteGroesse()
{
  static const bool eingerichtet = [] {
    struct sigaction Neu {};
    Neu.sa_handler = merkeGroesse;
    sigemptyset(&Neu.sa_mask);
    Neu.sa_flags = SA_RESTART;
    return ::sigaction(SIGWINCH, &Neu, nullptr) == 0;
  }();
  (void)eingerichtet;
}

// Spalten des Terminals hinter Strom; 0, wenn es keins ist oder keine
// Steuerzeichen versteht.
int32_t TerminalSpalten(std::FILE* Strom)
{
  if (!Strom || ::isatty(::fileno(Strom)) != 1) return 0;
  const char* Art = std::getenv("TERM");
  if (Art && std::strcmp(Art, "dumb") == 0) return 0;
  winsize Groesse{};
  if (::ioctl(::fileno(Strom), TIOCGWINSZ, &Groesse) == 0 && Groesse.ws_col > 0) return Groesse.ws_col;
  return 80;
}

// Zeichen eines UTF-8-Texts, nicht Bytes: "Läufe" hat 5.
size_t Zeichen(const std::string& Text)
{
  return static_cast<size_t>(
      std::count_if(Text.begin(), Text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

Fortschritt::Fortschritt(std::FILE* Strom_, uint64_t Laeufe_, uint64_t Generationen_)
    : Strom(Strom_), Spalten(TerminalSpalten(Strom_)), Laeufe(Laeufe_), Generationen(Generationen_)
{
  if (Spalten > 0) beobachteGroesse();
}

void Fortschritt::setzeTerminal(int32_t Spalten_)
{
  Spalten = Strom ? Spalten_ : 0;
  vorgegeben = true;
}

void Fortschritt::setzeVerzug(std::chrono::milliseconds Verzug_) { Verzug = Verzug_; }

void Fortschritt::setzeAbstand(std::chrono::milliseconds Abstand_) { Abstand = Abstand_; }

double Fortschritt::Anteil(uint64_t fertigeLaeufe, uint64_t fertigeGenerationen) const
{
  // Der Anteil nach Generationen, damit auch ein einzelner langer Lauf vorankommt.
  const long double Gesamt = static_cast<long double>(Laeufe) * static_cast<long double>(Generationen);
  return Gesamt > 0 ? static_cast<double>(fertigeGenerationen / Gesamt)
                    : static_cast<double>(fertigeLaeufe) / static_cast<double>(Laeufe);
}

std::string Fortschritt::Zeile(uint64_t fertigeLaeufe, uint64_t fertigeGenerationen, const std::string& Rest) const
{
  const std::string Zaehlung = Laeufe == 1 ? std::to_string(std::min(fertigeGenerationen, Generationen)) + "/" +
                                                 Anzahl(Generationen, "Generation", "Generationen")
                                           : std::to_string(fertigeLaeufe) + "/" + Anzahl(Laeufe, "Lauf", "Läufe");
  const std::string Text = Zaehlung + ", noch " + Rest;
  const size_t Platz = Spalten > 1 ? static_cast<size_t>(Spalten - 1) : 0;
  // Der Balken wird schmaler, bis er ganz wegfällt; dann erst kürzt sich der Text.
  const size_t Balkenbreite = std::min<size_t>(30, Platz > Zeichen(Text) + 3 ? Platz - Zeichen(Text) - 3 : 0);
  if (Balkenbreite < 5) {
    std::string Z;
    size_t n = 0;
    for (const char c : Text) {
      const bool neuesZeichen = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      if (neuesZeichen && n++ == Platz) break;
      Z += c;
    }
    return Z;
  }
  const double a = std::clamp(Anteil(fertigeLaeufe, fertigeGenerationen), 0.0, 1.0);
  const size_t voll = std::min(static_cast<size_t>(a * static_cast<double>(Balkenbreite)), Balkenbreite);
  std::string Z(1, '[');
  Z.append(voll, '#');
  Z.append(Balkenbreite - voll, '-');
  Z += "] ";
  Z += Text;
  return Z;
}

void Fortschritt::zeige(uint64_t fertigeLaeufe, uint64_t fertigeGenerationen)
{
  if (Spalten <= 0) return;
  const auto Jetzt = Uhr::now();
  if (Jetzt - Beginn < Verzug || Jetzt - Zuletzt < Abstand) return;
  Zuletzt = Jetzt;
  if (GroesseGeaendert.exchange(false) && !vorgegeben) {
    Spalten = TerminalSpalten(Strom);
    if (Spalten <= 0) return;
  }

  const double a = Anteil(fertigeLaeufe, fertigeGenerationen);
  const double Sekunden = std::chrono::duration<double>(Jetzt - Beginn).count();
  std::string Rest = "?";
  if (a > 0) {
    const auto Noch = static_cast<uint64_t>(Sekunden * (1 - a) / a + 0.5);
    char Text[40];
    if (Noch >= 3600)
      std::snprintf(Text, sizeof Text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(Noch / 3600),
                    static_cast<unsigned long long>(Noch / 60 % 60), static_cast<unsigned long long>(Noch % 60));
    else
      std::snprintf(Text, sizeof Text, "%llu:%02llu", static_cast<unsigned long long>(Noch / 60),
                    static_cast<unsigned long long>(Noch % 60));
    Rest = Text;
  }
  std::fprintf(Strom, "\r%s\033[K", Zeile(fertigeLaeufe, fertigeGenerationen, Rest).c_str());
  std::fflush(Strom);
  sichtbar = true;
}

void Fortschritt::schliesse()
{
  if (!sichtbar) return;
  std::fputs("\r\033[K", Strom);
  std::fflush(Strom);
  sichtbar = false;
}
