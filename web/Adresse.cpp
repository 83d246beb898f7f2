// Die Werte aus der Adresse der Seite (?seed=, ?messen=, ?farben=), geprüft nach den
// Regeln der Befehlszeile: ?seed= gilt wie --seed beider Programme und wird mit
// derselben Meldung abgelehnt.

#include "platform/Befehlszeile.h"
#include "platform/Farben.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

std::string Wert;     // wie die Seite ihn zuletzt hineinschrieb, UTF-8
std::string Meldung;  // zum zuletzt abgelehnten Wert

// So gezeigt, dass ein langer Wert die Seite nicht sprengt und ein Nullbyte die
// Meldung nicht abschneidet: höchstens 40 Bytes, an einer Zeichengrenze gekürzt.
std::string zumZeigen(const std::string& Text)
{
  constexpr size_t Hoechstens = 40;
  std::string Kurz;
  for (const char z : Text) Kurz += z == '\0' ? std::string("\uFFFD") : std::string(1, z);
  if (Kurz.size() <= Hoechstens) return Kurz;
  size_t Ende = Hoechstens;
  while (Ende > 0 && (static_cast<unsigned char>(Kurz[Ende]) & 0xC0) == 0x80) --Ende;
  return Kurz.substr(0, Ende) + "…";
}

// Die Zahl, wenn die Regel den Wert annimmt; sonst −1 und ihre Meldung, mit dem
// Wert so, wie die Seite ihn zeigt
double gelesen(uint64_t Zahl, std::string Grund)
{
  if (Grund.empty()) return static_cast<double>(Zahl);
  const std::string Ganz = inZeichen(Wert);
  const size_t Stelle = Wert.empty() ? std::string::npos : Grund.find(Ganz);
  if (Stelle != std::string::npos) Grund.replace(Stelle, Ganz.size(), inZeichen(zumZeigen(Wert)));
  Meldung = std::move(Grund);
  return -1;
}

}  // namespace

extern "C" {

// Platz für einen Wert von Laenge Bytes; die Seite schreibt ihn hinein.
EMSCRIPTEN_KEEPALIVE char* kontor_wertplatz(uint32_t Laenge)
{
  Wert.assign(Laenge, '\0');
  return Wert.data();
}

// Der Wert im Platz als Startwert, 0 bis 4294967295; −1, wenn er keiner ist
EMSCRIPTEN_KEEPALIVE double kontor_liesStartwert()
{
  uint32_t Startwert = 0;
  std::string Grund = pruefeStartwert("?seed", Wert, Startwert);
  return gelesen(Startwert, std::move(Grund));
}

// Der Wert im Platz als Zahl der Messticks, 0 bis 1000000; −1, wenn er keine ist
EMSCRIPTEN_KEEPALIVE double kontor_liesMessticks()
{
  uint64_t Ticks = 0;
  std::string Grund = pruefeZahl("?messen", Wert, 1000000, "0 bis 1000000", Ticks);
  return gelesen(Ticks, std::move(Grund));
}

// Der Wert im Platz als Name eines Farbsatzes: seine Nummer in Farbsaetze; −1, wenn es ihn nicht gibt
EMSCRIPTEN_KEEPALIVE double kontor_liesFarben()
{
  const TFarbsatz* Satz = nullptr;
  std::string Grund = pruefeFarbsatz("?farben", Wert, Satz);
  uint64_t Nummer = 0;
  while (Satz && Farbsaetze[Nummer] != Satz) ++Nummer;
  return gelesen(Nummer, std::move(Grund));
}

// Warum der letzte Wert abgelehnt wurde
EMSCRIPTEN_KEEPALIVE const char* kontor_meldung() { return Meldung.c_str(); }

}  // extern "C"
