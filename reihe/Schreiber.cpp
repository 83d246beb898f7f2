/*
 * Turns the state of runs into CSV text, both the rows of a time series and the closing row of a
 * run. CsvSchreiber formats its rows straight into a fixed buffer and hands that to the Senke once
 * the next row might not fit. The class has no destructor that writes the rest, so its user must
 * end with leere(). Heads and rows are built separately and agree only when both get the same
 * number of strategies and the same switches.
 */
#include "reihe/Schreiber.h"

#include "reihe/Versuchsplan.h"

#include <charconv>
#include <cstring>
#include <memory>

char* CsvSchreiber::beginneZeile()
{
  // Eine Zeile hat höchstens 10 + 20 + 4 × 4 + 20 Ziffern und 7 Trennzeichen,
  // dazu den Vorsatz; ein Vorsatz, der nicht in den Puffer passt, geht direkt.
  if (Pufferlaenge - Belegt < 80 + Vorsatz.size()) leere();
  // With a buffer of 65536 bytes this takes prefixes longer than 65456. The test above has then
  // already called leere(), so the prefix lands behind the earlier rows.
  if (Vorsatz.size() + 80 > Pufferlaenge)
    Ziel.schreibe(Vorsatz.data(), Vorsatz.size());
  else if (!Vorsatz.empty()) {
    std::memcpy(Puffer + Belegt, Vorsatz.data(), Vorsatz.size());
    Belegt += Vorsatz.size();
  }
  // Belegt counts the prefix but not what the caller writes from here on; zeile has to move it on
  // after the line end.
  return Puffer + Belegt;
}

namespace {
constexpr const char* Spaltenname[HoechsteStrategie + 1] = {"", "naiv", "boese", "gewitzt", "pawlow"};
}  // namespace

void CsvSchreiber::zeile(uint32_t Seed, uint64_t Generation, const Stand& S)
{
  char* const Ende = Puffer + Pufferlaenge;
  // Lang: dieselben Zahlen, je Strategie eine Zeile, wie Werkzeuge zum Zeichnen sie wollen
  for (int32_t t = naiv; Lang && t <= Strategien; ++t) {
    // Starting anew for each strategy repeats the prefix: seed 7, generation 100 and 1200 naiv
    // give "7,100,naiv,1200".
    char* p = beginneZeile();
    p = std::to_chars(p, Ende, Seed).ptr;
    *p++ = ',';
    p = std::to_chars(p, Ende, Generation).ptr;
    *p++ = ',';
    for (const char* n = Spaltenname[t]; *n;) *p++ = *n++;
    *p++ = ',';
    p = std::to_chars(p, Ende, S.Anzahl[t]).ptr;
    *p++ = '\n';
    Belegt = static_cast<size_t>(p - Puffer);
  }
  if (Lang) return;
  char* p = beginneZeile();
  p = std::to_chars(p, Ende, Seed).ptr;
  *p++ = ',';
  p = std::to_chars(p, Ende, Generation).ptr;
  for (int32_t t = naiv; t <= Strategien; ++t) {
    *p++ = ',';
    p = std::to_chars(p, Ende, S.Anzahl[t]).ptr;
  }
  *p++ = ',';
  p = std::to_chars(p, Ende, S.Gesamtgewinn).ptr;
  *p++ = '\n';
  Belegt = static_cast<size_t>(p - Puffer);
}

std::string Csvkopf(int32_t Strategien, bool lang)
{
  if (lang) return "seed,generation,strategie,anzahl\n";
  std::string K = "seed,generation";
  for (int32_t t = naiv; t <= Strategien; ++t) K += std::string(",") + Spaltenname[t];
  return K + ",gesamtgewinn\n";
}

std::string Ergebniskopf(int32_t Strategien, bool mitSchwelle)
{
  std::string K = "seed,generationen";
  for (int32_t t = naiv; t <= Strategien; ++t) K += std::string(",") + Spaltenname[t];
  K += ",gesamtgewinn,einheitlich_ab";
  for (int32_t t = naiv; t <= Strategien; ++t) K += std::string(",") + Spaltenname[t] + "_aus_ab";
  if (mitSchwelle) K += ",schwelle_ab";
  return K + "\n";
}

std::string Ergebniszeile(uint32_t Seed, const Stand& Ende, int32_t Strategien, bool mitSchwelle)
{
  std::string Z = std::to_string(Seed);
  Z += ',';
  Z += std::to_string(Ende.Generationen);
  for (int32_t t = naiv; t <= Strategien; ++t) {
    Z += ',';
    Z += std::to_string(Ende.Anzahl[t]);
  }
  Z += ',';
  Z += std::to_string(Ende.Gesamtgewinn);
  Z += ',';
  // A missing value leaves an empty field between its commas, so the number of columns stays that
  // of Ergebniskopf.
  if (Ende.EinheitlichAb) Z += std::to_string(*Ende.EinheitlichAb);
  for (int32_t t = naiv; t <= Strategien; ++t) {
    Z += ',';
    if (Ende.AusAb[t]) Z += std::to_string(*Ende.AusAb[t]);
  }
  if (mitSchwelle) {
    Z += ',';
    if (Ende.SchwelleAb) Z += std::to_string(*Ende.SchwelleAb);
  }
  Z += '\n';
  return Z;
}

void CsvSchreiber::leere()
{
  if (Belegt == 0) return;
  Ziel.schreibe(Puffer, Belegt);
  Belegt = 0;
}

namespace {
class Textsenke final : public Senke {
 public:
  void schreibe(const char* Daten, size_t Laenge) override { Text.append(Daten, Laenge); }
  std::string Text;
};
}  // namespace

std::string Verlaufsdaten(uint32_t Seed, const std::vector<tZaehlung>& Verlauf, const tVersuch& Aufbau)
{
  const std::optional<Bedingung> B = BedingungAus(Aufbau);
  Textsenke Ziel;
  const int32_t Strategien = Strategienzahl(Aufbau);
  Ziel.Text = (B ? Bedingungskopf(*B) : std::string()) + Csvkopf(Strategien);
  // Der Schreiber hält seinen Puffer in sich: auf den Stapel passt er nicht überall.
  const auto Csv = std::make_unique<CsvSchreiber>(Ziel, Strategien);
  if (B) Csv->Vorsatz = Bedingungsfelder(*B);
  for (size_t g = 0; g < Verlauf.size(); ++g) {
    Stand S;
    for (int32_t t = 0; t <= HoechsteStrategie; ++t) S.Anzahl[t] = Verlauf[g].Anzahl[t];
    S.Gesamtgewinn = Verlauf[g].Gesamtgewinn;
    Csv->zeile(Seed, g, S);
  }
  // Without this the rows still in the buffer would be missing from the text.
  Csv->leere();
  return std::move(Ziel.Text);
}
