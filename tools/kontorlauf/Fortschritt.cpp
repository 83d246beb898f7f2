#include "Fortschritt.h"

#include <unistd.h>
#include <algorithm>
#include <string>

Fortschritt::Fortschritt(std::FILE* Strom, uint64_t Laeufe, uint64_t Generationen)
    : Strom(Strom), Terminal(Strom && ::isatty(::fileno(Strom)) == 1), Laeufe(Laeufe), Generationen(Generationen)
{
}

void Fortschritt::zeige(uint64_t fertigeLaeufe, uint64_t fertigeGenerationen)
{
  if (!Terminal) return;
  const auto Jetzt = Uhr::now();
  if (Jetzt - Beginn < std::chrono::seconds(1) || Jetzt - Zuletzt < std::chrono::milliseconds(200)) return;
  Zuletzt = Jetzt;

  // Der Anteil nach Generationen, damit auch ein einzelner langer Lauf vorankommt.
  const long double Gesamt = static_cast<long double>(Laeufe) * static_cast<long double>(Generationen);
  const double Anteil = Gesamt > 0 ? static_cast<double>(fertigeGenerationen / Gesamt)
                                   : static_cast<double>(fertigeLaeufe) / static_cast<double>(Laeufe);
  const double Sekunden = std::chrono::duration<double>(Jetzt - Beginn).count();
  std::string Rest = "?";
  if (Anteil > 0) {
    const auto Noch = static_cast<uint64_t>(Sekunden * (1 - Anteil) / Anteil + 0.5);
    char Text[40];
    if (Noch >= 3600)
      std::snprintf(Text, sizeof Text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(Noch / 3600),
                    static_cast<unsigned long long>(Noch / 60 % 60), static_cast<unsigned long long>(Noch % 60));
    else
      std::snprintf(Text, sizeof Text, "%llu:%02llu", static_cast<unsigned long long>(Noch / 60),
                    static_cast<unsigned long long>(Noch % 60));
    Rest = Text;
  }
  constexpr int Breite = 30;
  const int voll = std::min(static_cast<int>(Anteil * Breite), Breite);
  std::string Balken(static_cast<size_t>(voll), '#');
  Balken.append(static_cast<size_t>(Breite - voll), '-');
  std::fprintf(Strom, "\r[%s] %llu/%llu Läufe, noch %s \033[K", Balken.c_str(),
               static_cast<unsigned long long>(fertigeLaeufe), static_cast<unsigned long long>(Laeufe), Rest.c_str());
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
