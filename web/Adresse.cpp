// Die Werte aus der Adresse der Seite (?seed=, ?messen=, ?farben=), geprüft nach den
// Regeln der Befehlszeile: ?seed= gilt wie --seed beider Programme und wird mit
// derselben Meldung abgelehnt.

#include "platform/Befehlszeile.h"
#include "platform/Farben.h"
#include "web/Seite.h"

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

// Der Wert im Platz als Teil des Aufbaus: 0 Auszahlung, 1 Anteile, 2 Irrtum,
// 3 Tempo, 4 Startbild (ein eingebautes, das kurze Bild oder leer: zufällig).
// Die Meldung nennt den Parameter der Adresse (?auszahlung) oder, aus einem Feld,
// dessen Namen (Auszahlungen). Gibt 1, wenn er gilt; sonst 0, und der Aufbau
// bleibt, wie er war.
EMSCRIPTEN_KEEPALIVE int32_t kontor_setzeAufbau(int32_t Art, bool ausAdresse)
{
  static std::string (*const Pruefe[4])(std::string_view, tVersuch&) = {pruefeAuszahlung, pruefeAnteile, pruefeIrrtum,
                                                                        pruefeTempo};
  static const char* const Parameter[5] = {"?auszahlung", "?anteile", "?irrtum", "?tempo", "?startbild"};
  static const char* const Felder[5] = {"Auszahlungen", "Anteile", "Irrtum", "Tempo", "Startbild"};
  if (Art < 0 || Art > 4) return 0;
  const std::string Name = (ausAdresse ? Parameter : Felder)[Art];
  tVersuch& V = SeitenAufbau();
  std::string Grund;
  if (Art < 4) {
    Grund = Pruefe[Art](Wert, V);
  } else if (Wert.empty()) {
    V.Startbild = {};
  } else if (const auto B = Szenario(Wert)) {
    V.Startbild = *B;
  } else {
    tStartbild Bild{};
    Grund = pruefeStartbildKurz(Wert, Bild);
    if (Grund.empty()) V.Startbild = Bild;
  }
  if (Grund.empty()) return 1;
  gelesen(0, Name + ": " + Grund);
  return 0;
}

// Ein Teil des Aufbaus als Text, wie die Adresse und die Felder ihn schreiben
EMSCRIPTEN_KEEPALIVE const char* kontor_aufbauText(int32_t Art)
{
  static std::string Text;
  const tVersuch& V = SeitenAufbau();
  static std::string (*const Schreibe[4])(const tVersuch&) = {schreibeAuszahlung, schreibeAnteile, schreibeIrrtum,
                                                              schreibeTempo};
  if (Art >= 0 && Art < 4) {
    Text = Schreibe[Art](V);
    return Text.c_str();
  }
  // Das Startbild: leer für zufällig, sonst sein Name oder kurz
  Text.clear();
  if (V.Startbild == tStartbild{}) return Text.c_str();
  for (const char* Name : Szenarien)
    if (Szenario(Name) == V.Startbild) Text = Name;
  if (Text.empty()) Text = schreibeStartbildKurz(V.Startbild);
  return Text.c_str();
}

// Warum der letzte Wert abgelehnt wurde
EMSCRIPTEN_KEEPALIVE const char* kontor_meldung() { return Meldung.c_str(); }

}  // extern "C"
