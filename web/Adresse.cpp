// Die Werte aus der Adresse der Seite (?seed=, ?messen=, ?farben=, ?achsen= und die des
// Aufbaus), geprüft nach den Regeln der Befehlszeile: ?seed= gilt wie --seed
// beider Programme und wird mit derselben Meldung abgelehnt.

#include "platform/Befehlszeile.h"
#include "platform/Farben.h"
#include "web/Seite.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Ein Wert der Adresse oder eines Feldes hat höchstens so viele Bytes. Der
// längste, den die Seite selbst schreibt, ist das Startbild der größten Welt,
// die sie zeigt, kurz geschrieben höchstens ein Zeichen je Quadrat; ein längerer
// (ein Einfügen von Millionen Zeichen) kommt gar nicht erst in den Heap,
// sondern wird mit einer Meldung abgelehnt.
constexpr uint32_t Hoechstlaenge = uint32_t{GroessteSichtbareSeite} * GroessteSichtbareSeite;

std::string Wert;     // wie die Seite ihn zuletzt hineinschrieb, UTF-8
bool ZuLang = false;  // der letzte Wert war länger als Hoechstlaenge und steht nicht in Wert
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

// Die Meldung zu einem Wert, der über Hoechstlaenge hinausging, nach dem Namen
// wie in den Meldungen der Regeln (?seed, Auszahlungen)
std::string zuLang(std::string_view Name)
{
  return std::string(Name) + ": der Wert ist länger als " + std::to_string(Hoechstlaenge) + " Bytes";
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

const tAufbauteil* aufbauteil(int32_t Art)
{
  return Art >= 0 && Art < static_cast<int32_t>(Aufbauteile().size()) ? &Aufbauteile()[static_cast<size_t>(Art)]
                                                                      : nullptr;
}

// Die Einträge der Auswahl, die die Seite zeigt: ohne "aus einer Datei", denn sie liest keine Dateien
std::vector<const tAufbauwahl*> Seitenwahlen(int32_t Art)
{
  std::vector<const tAufbauwahl*> W;
  if (const tAufbauteil* Teil = aufbauteil(Art))
    for (const tAufbauwahl& Wahl : Teil->Auswahl)
      if (Wahl.Art != tAufbauwahl::AusDatei) W.push_back(&Wahl);
  return W;
}

// Ein Wert der Adresse in den Aufbau, mit dem es beginnt, wenn die Seite die
// Welt danach zeigen und mit ihrem Startbild bauen kann, wie die Laufsteuerung
// es später für die Felder prüft. Die Meldung mit dem Parameter vorn, leer, wenn er gilt.
std::string setzeAdresswert(const tAufbauteil& Teil, std::string_view Text)
{
  tVersuch Neu = SeitenAufbau();
  if (std::string Grund = pruefeAdresswert(Teil, Text, Neu); !Grund.empty()) return Grund;
  std::string Grund = pruefeSichtbar(Neu);
  if (Grund.empty()) Grund = pruefeVersuch(Neu);
  if (!Grund.empty()) return "?" + std::string(Teil.Name()) + ": " + Grund;
  SeitenAufbau() = std::move(Neu);
  return {};
}

// Ob ein Teil, den die Ausgaben nur nennen, wenn er gesetzt ist, von der Vorgabe abweicht
bool istGesetzt(const tAufbauteil& Teil, const tVersuch& V)
{
  return Teil.nurWennGesetzt && Teil.schreibe(V) != Teil.schreibe(Standardversuch);
}

}  // namespace

extern "C" {

// Platz für einen Wert von Laenge Bytes; die Seite schreibt ihn hinein. Über
// Hoechstlaenge: nullptr, die Seite schreibt nichts, und die Regel, die ihn
// danach liest, lehnt ihn ab.
EMSCRIPTEN_KEEPALIVE char* kontor_wertplatz(uint32_t Laenge)
{
  ZuLang = Laenge > Hoechstlaenge;
  Wert.assign(ZuLang ? 0 : Laenge, '\0');
  return ZuLang ? nullptr : Wert.data();
}

// So viele Zeichen nehmen die Textfelder der Seite an
EMSCRIPTEN_KEEPALIVE uint32_t kontor_wertlaenge() { return Hoechstlaenge; }

// Der Wert im Platz als Startwert, 0 bis 4294967295; −1, wenn er keiner ist
EMSCRIPTEN_KEEPALIVE double kontor_liesStartwert()
{
  uint32_t Startwert = 0;
  std::string Grund = ZuLang ? zuLang("?seed") : pruefeStartwert("?seed", Wert, Startwert);
  return gelesen(Startwert, std::move(Grund));
}

// Der Wert im Platz als Zahl der Messticks, 0 bis 10000; −1, wenn er keine ist.
// Die Messung läuft am Stück, ohne dass die Seite dazwischen zeichnet oder
// Klicks annimmt: 10.000 Ticks sind wenige Sekunden, eine Million wären Minuten.
EMSCRIPTEN_KEEPALIVE double kontor_liesMessticks()
{
  uint64_t Ticks = 0;
  std::string Grund = ZuLang ? zuLang("?messen") : pruefeZahl("?messen", Wert, 10000, "0 bis 10000", Ticks);
  return gelesen(Ticks, std::move(Grund));
}

// Der Wert im Platz als Schalter der Lehrsicht des Diagramms, 0 oder 1, wie
// das Feld "Achsen und Zahlen"; −1 für jeden anderen
EMSCRIPTEN_KEEPALIVE double kontor_liesAchsen()
{
  uint64_t An = 0;
  std::string Grund = ZuLang ? zuLang("?achsen") : pruefeZahl("?achsen", Wert, 1, "0 oder 1", An);
  return gelesen(An, std::move(Grund));
}

// Der Wert im Platz als Name eines Farbsatzes: seine Nummer in Farbsaetze; −1, wenn es ihn nicht gibt
EMSCRIPTEN_KEEPALIVE double kontor_liesFarben()
{
  const TFarbsatz* Satz = nullptr;
  std::string Grund = ZuLang ? zuLang("?farben") : pruefeFarbsatz("?farben", Wert, Satz);
  uint64_t Nummer = 0;
  while (Satz && Farbsaetze[Nummer] != Satz) ++Nummer;
  return gelesen(Nummer, std::move(Grund));
}

// Der Wert im Platz als Teil Art des Aufbaus, nach seiner Nummer in der Tafel.
// Die Meldung nennt den Parameter der Adresse (?auszahlung) oder, aus einem Feld,
// dessen Namen (Auszahlungen). Gibt 1, wenn er gilt; sonst 0, und der Aufbau
// bleibt, wie er war.
EMSCRIPTEN_KEEPALIVE int32_t kontor_setzeAufbau(int32_t Art, bool ausAdresse)
{
  const tAufbauteil* Teil = aufbauteil(Art);
  if (!Teil) return 0;
  const std::string Wo = ausAdresse ? "?" + std::string(Teil->Name()) : std::string(Teil->Feld);
  std::string Grund;
  if (ZuLang)
    Grund = zuLang(Wo);
  else if (ausAdresse)
    Grund = setzeAdresswert(*Teil, Wert);
  else if (Grund = setzeSeitenAufbau(*Teil, Wert); !Grund.empty())
    Grund = Wo + ": " + Grund;
  if (Grund.empty()) return 1;
  gelesen(0, std::move(Grund));
  return 0;
}

// Ein Teil des Aufbaus als Text, wie die Adresse und die Felder ihn schreiben
EMSCRIPTEN_KEEPALIVE const char* kontor_aufbauText(int32_t Art)
{
  static std::string Text;
  const tAufbauteil* Teil = aufbauteil(Art);
  Text = Teil ? Teil->schreibe(SeitenAufbau()) : "";
  return Text.c_str();
}

// Ein Teil des Aufbaus als Text, wie der Link zu diesem Versuch ihn schreibt:
// mit Quadraten von Hand das Startbild des Gitters, wie es ist
EMSCRIPTEN_KEEPALIVE const char* kontor_linkText(int32_t Art)
{
  static std::string Text;
  const tAufbauteil* Teil = aufbauteil(Art);
  Text = Teil ? Teil->schreibe(SeitenLinkaufbau()) : "";
  return Text.c_str();
}

// Ob der Link zu diesem Versuch den Teil Art nennt: jeden, der einen Text hat,
// die nur gesetzt genannten (die Form der Welt) aber nur, wenn einer aus ihrer
// Gruppe gesetzt ist, wie in den Ausgaben von kontorlauf
EMSCRIPTEN_KEEPALIVE int32_t kontor_aufbauImLink(int32_t Art)
{
  const tAufbauteil* Teil = aufbauteil(Art);
  const tVersuch V = SeitenLinkaufbau();
  if (!Teil || Teil->schreibe(V).empty()) return 0;
  if (!Teil->nurWennGesetzt) return 1;
  for (const tAufbauteil& T : Aufbauteile())
    if (T.nurWennGesetzt == Teil->nurWennGesetzt && istGesetzt(T, V)) return 1;
  return 0;
}

// Die Tafel des Aufbaus für die Felder der Seite: je Teil Name, Beschriftung
// (ohne das Kürzel des Fensters), Tooltip, Hinweis nach einer Wahl, Breite des
// Textfeldes und die Einträge seiner Auswahl (keine: ein Textfeld)
// Die Wörter um den Versuch mit je einer Zeile Erklärung, wie im Fenster "Versuch"
EMSCRIPTEN_KEEPALIVE const char* kontor_begriffe()
{
  static const std::string Text = Begriffstext();
  return Text.c_str();
}
EMSCRIPTEN_KEEPALIVE int32_t kontor_aufbauteile() { return static_cast<int32_t>(Aufbauteile().size()); }
EMSCRIPTEN_KEEPALIVE const char* kontor_aufbauName(int32_t Art)
{
  static std::string Name;
  Name = aufbauteil(Art) ? std::string(aufbauteil(Art)->Name()) : "";
  return Name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kontor_aufbauBeschriftung(int32_t Art)
{
  static std::string Text;
  Text = aufbauteil(Art) ? aufbauteil(Art)->Beschriftung : "";
  std::erase(Text, '&');
  return Text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kontor_aufbauHinweis(int32_t Art)
{
  return aufbauteil(Art) ? aufbauteil(Art)->Hinweis : "";
}
EMSCRIPTEN_KEEPALIVE const char* kontor_aufbauGewaehlt(int32_t Art)
{
  return aufbauteil(Art) ? aufbauteil(Art)->Gewaehlt : "";
}
EMSCRIPTEN_KEEPALIVE int32_t kontor_aufbauZeichen(int32_t Art)
{
  return aufbauteil(Art) ? aufbauteil(Art)->Zeichen : 0;
}
EMSCRIPTEN_KEEPALIVE int32_t kontor_aufbauWahlen(int32_t Art) { return static_cast<int32_t>(Seitenwahlen(Art).size()); }
EMSCRIPTEN_KEEPALIVE const char* kontor_aufbauWahltext(int32_t Art, int32_t i)
{
  const auto W = Seitenwahlen(Art);
  return i >= 0 && i < static_cast<int32_t>(W.size()) ? W[static_cast<size_t>(i)]->Text.c_str() : "";
}
EMSCRIPTEN_KEEPALIVE const char* kontor_aufbauWahlwert(int32_t Art, int32_t i)
{
  const auto W = Seitenwahlen(Art);
  return i >= 0 && i < static_cast<int32_t>(W.size()) ? W[static_cast<size_t>(i)]->Wert.c_str() : "";
}
// 1, wenn der Eintrag das Gitter, wie es ist, zum Startbild macht; 0, wenn er einen Wert setzt
EMSCRIPTEN_KEEPALIVE int32_t kontor_aufbauWahlGitter(int32_t Art, int32_t i)
{
  const auto W = Seitenwahlen(Art);
  return i >= 0 && i < static_cast<int32_t>(W.size()) && W[static_cast<size_t>(i)]->Art == tAufbauwahl::GitterJetzt;
}

// Warum der letzte Wert abgelehnt wurde
EMSCRIPTEN_KEEPALIVE const char* kontor_meldung() { return Meldung.c_str(); }

}  // extern "C"
