/*
 * Condenses the final states of many runs into one text table per condition.
 * leereZusammenfassungen creates one accumulator for each condition in list order, nimm adds one
 * run at a time, and Zusammenfassungen prints them by pairing both lists by index. Only integer
 * totals and extremes are kept, so no single run can be recovered later. Averages are formed only
 * while printing, which needs at least one run taken in.
 */
#include "reihe/Zusammenfassung.h"

#include "reihe/Texte.h"

#include "model/Aufbau.h"

#include <algorithm>
#include <cstdio>

namespace {

// Mittelwert mit zwei Nachkommastellen und Dezimalkomma, exakt aus dem
// ganzzahligen Bruch gerundet (ab der Hälfte auf). Erst das Ganze, dann der
// Rest in Hundertsteln: so läuft nichts über. Ein Mittel bleibt unter 2^40
// (ein Gewinn unter 4096 · 4096 · 8 · 1000), hundertfach also unter 2^64.
std::string Mittel(Summenzahl Summe, uint64_t Anzahl)
{
  // Anzahl must not be 0, since both parts divide by it. For Summe 5 and Anzahl 3, the whole part
  // gives 100 and the rest (2 * 200 + 3) / 6 = 67, so 167 is printed as "1,67".
  const auto Hundertstel = static_cast<uint64_t>(Summe / Anzahl * 100 + (Summe % Anzahl * 200 + Anzahl) / (2 * Anzahl));
  char Text[32];
  std::snprintf(Text, sizeof Text, "%llu,%02llu", static_cast<unsigned long long>(Hundertstel / 100),
                static_cast<unsigned long long>(Hundertstel % 100));
  return Text;
}

// Die Bedingung über ihrer Zusammenfassung
std::string Bedingungszeile(const Bedingung& B)
{
  std::string T = "Bedingung " + std::to_string(B.Nummer) + ": ";
  const char* Trenner = "";
  for (size_t k = 0; k < B.Werte.size(); ++k) {
    if (!B.nennt(k)) continue;
    const tAufbauteil& Teil = *Modellteile()[k];
    T += Trenner + std::string(Teil.Name()) + " " + (B.Werte[k].empty() && Teil.Leer ? Teil.Leer : B.Werte[k]);
    // Set only after a printed part, so skipped parts leave no stray comma.
    Trenner = ", ";
  }
  return T;
}

}  // namespace

// Minimum starts at the partner count, the largest a strategy can reach, so the first run already
// replaces or equals it.
Zusammenfassung::Zusammenfassung(int32_t Partner_, int32_t Strategien_)
    : Partner(Partner_), Strategien(Strategien_), Minimum{Partner_, Partner_, Partner_, Partner_, Partner_}
{
}

void Zusammenfassung::nimm(const Stand& S)
{
  ++Laeufe;
  // Counts every strategy, even those beyond Strategien, which limits only the printed rows.
  for (int32_t t = naiv; t <= HoechsteStrategie; ++t) {
    Summe[t] += static_cast<uint64_t>(S.Anzahl[t]);
    Minimum[t] = std::min(Minimum[t], S.Anzahl[t]);
    Maximum[t] = std::max(Maximum[t], S.Anzahl[t]);
    if (S.Anzahl[t] == Partner) ++alle[t];
  }
  Gewinnsumme += static_cast<Summenzahl>(S.Gesamtgewinn);
}

std::string Zusammenfassung::Text(uint32_t ersterSeed, uint64_t Generationen, const std::string& Bis) const
{
  std::string T;
  char Zeile[160];
  // Laeufe makes this a 64-bit sum: first seed 5 with 3 runs ends at 7.
  const uint64_t letzter = ersterSeed + Laeufe - 1;
  std::string Dauer = Anzahl(Generationen, "Generation", "Generationen");
  if (!Bis.empty()) Dauer = "höchstens " + Dauer + " (bis " + Bis + ")";
  if (Laeufe == 1)
    T += "1 Lauf mit Startwert " + std::to_string(ersterSeed) + ", " + Dauer + "\n\n";
  else
    T += Anzahl(Laeufe, "Lauf", "Läufe") + " mit den Startwerten " + std::to_string(ersterSeed) + " bis " +
         std::to_string(letzter) + ", je " + Dauer + "\n\n";
  // Die letzte Spalte so breit wie ihr Kopf, in Zeichen: "Läufe mit allen " und die Zahl
  const std::string Alle = std::to_string(Partner);
  // 16 is counted by hand because size() would count the two UTF-8 bytes of the umlaut; 400
  // partners give a width of 19.
  const int Breite = static_cast<int>(16 + Alle.size());
  T += "Strategie      Mittel  Minimum  Maximum  Läufe mit allen " + Alle + "\n";
  static constexpr const char* Name[HoechsteStrategie + 1] = {"", "naiv", "boese", "gewitzt", "pawlow"};
  for (int32_t t = naiv; t <= Strategien; ++t) {
    std::snprintf(Zeile, sizeof Zeile, "%-9s %11s  %7d  %7d  %*llu\n", Name[t], Mittel(Summe[t], Laeufe).c_str(),
                  Minimum[t], Maximum[t], Breite, static_cast<unsigned long long>(alle[t]));
    T += Zeile;
  }
  T += "\nGesamtgewinn am Ende, Mittel: " + Mittel(Gewinnsumme, Laeufe) + "\n";
  return T;
}

std::vector<Zusammenfassung> leereZusammenfassungen(const std::vector<Bedingung>& Bedingungen)
{
  std::vector<Zusammenfassung> Summen;
  Summen.reserve(Bedingungen.size());
  for (const Bedingung& B : Bedingungen) Summen.emplace_back(B.Versuch.Spalten * B.Versuch.Zeilen, B.Strategien);
  return Summen;
}

std::string Zusammenfassungen(const std::vector<Zusammenfassung>& Summen, const std::vector<Bedingung>& Bedingungen,
                              bool Spalten, uint32_t ersterSeed, uint64_t Generationen, const std::string& Bis)
{
  std::string Text;
  for (size_t b = 0; b < Bedingungen.size(); ++b) {
    // The blank line separates conditions, so the first gets none.
    if (Spalten) Text += std::string(b ? "\n" : "") + Bedingungszeile(Bedingungen[b]) + "\n";
    Text += Summen[b].Text(ersterSeed, Generationen, Bis);
  }
  return Text;
}
