#include "model/Versuch.h"

#include "platform/Befehlszeile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

std::vector<std::string_view> teile(std::string_view Text, char Trenner)
{
  std::vector<std::string_view> Teile;
  for (size_t Anfang = 0;;) {
    const size_t Stelle = Text.find(Trenner, Anfang);
    Teile.push_back(Text.substr(Anfang, Stelle == std::string_view::npos ? std::string_view::npos : Stelle - Anfang));
    if (Stelle == std::string_view::npos) return Teile;
    Anfang = Stelle + 1;
  }
}

// Leerzeichen und Tabulatoren gelten nur neben einem Trennzeichen: wer
// "2-10, 0-0" oder "1 : 2 : 1" tippt, meint dasselbe. Am Anfang und Ende des
// Werts bleiben sie stehen, und die Zahl dort gilt nicht, wie jede Zahl mit
// Leerzeichen (Zahlgrund).
constexpr std::string_view Leer = " \t";
std::string_view ohneLinks(std::string_view s) { return s.substr(std::min(s.find_first_not_of(Leer), s.size())); }
std::string_view ohneRechts(std::string_view s) { return s.substr(0, s.find_last_not_of(Leer) + 1); }

// Die Teile einer Liste, jeder ohne die Leerzeichen neben den Trennzeichen
std::vector<std::string_view> Listenteile(std::string_view Text, char Trenner)
{
  std::vector<std::string_view> Teile = teile(Text, Trenner);
  for (size_t k = 0; k < Teile.size(); ++k) {
    if (k > 0) Teile[k] = ohneLinks(Teile[k]);
    if (k + 1 < Teile.size()) Teile[k] = ohneRechts(Teile[k]);
  }
  return Teile;
}

bool istLeer(std::string_view s) { return s.find_first_not_of(Leer) == std::string_view::npos; }

// Eine ganze Zahl 0 .. Hoechstens nach Zahlgrund, nach Ergebnis; Wofuer leitet die
// Meldung ein, wenn nicht leer. Gibt die Meldung, leer, wenn sie gilt.
std::string pruefeZahl(std::string_view Wofuer, std::string_view Zahl, int32_t Hoechstens, int32_t& Ergebnis)
{
  const std::string Bereich = "erlaubt ist 0 bis " + std::to_string(Hoechstens);
  const std::string Wo = Wofuer.empty() ? std::string() : std::string(Wofuer) + ": ";
  if (istLeer(Zahl)) return Wo + "die Zahl fehlt; " + Bereich;
  uint64_t Wert = 0;
  if (const std::string Grund = Zahlgrund(Zahl, static_cast<uint64_t>(Hoechstens), Wert); !Grund.empty())
    return Wo + inZeichen(Zahl) + " " + Grund + "; " + Bereich;
  Ergebnis = static_cast<int32_t>(Wert);
  return {};
}

constexpr char Zeichen[HoechsteStrategie + 1] = {'.', 'n', 'b', 'g', 'p'};  // je Typ, 0: nach den Anteilen
constexpr int32_t Zeichenarten = HoechsteStrategie + 1;

}  // namespace

std::string pruefeAuszahlung(std::string_view Text, tVersuch& V)
{
  static constexpr const char* Ausgaenge[4] = {"beide kooperieren", "nur ich kooperiere", "nur er kooperiert",
                                               "keiner kooperiert"};
  const std::vector<std::string_view> Teile = Listenteile(Text, ',');
  if (Teile.size() != 4)
    return (inZeichen(Text) + " hat " + std::to_string(Teile.size()) + (Teile.size() == 1 ? " Bereich" : " Bereiche") +
            "; erwartet sind 4 der Form min-max, durch Kommas getrennt (beide kooperieren, nur ich, "
            "nur er, keiner), etwa 2-10,0-0,0-19,0-1");
  std::array<tBereich, 4> Neu{};
  for (size_t k = 0; k < 4; ++k) {
    const std::string Wofuer = "Bereich " + std::to_string(k + 1) + " (" + Ausgaenge[k] + ")";
    const std::string_view Teil = Teile[k];
    const size_t Strich = Teil.find('-', 1);
    if (istLeer(Teil) || Strich == std::string_view::npos)
      return (Wofuer + ": " + inZeichen(Teil) + " ist nicht von der Form min-max, etwa 0-19");
    int32_t Min = 0, Max = 0;
    if (std::string F = pruefeZahl(Wofuer, ohneRechts(Teil.substr(0, Strich)), HoechsteAuszahlung, Min); !F.empty())
      return F;
    if (std::string F = pruefeZahl(Wofuer, ohneLinks(Teil.substr(Strich + 1)), HoechsteAuszahlung, Max); !F.empty())
      return F;
    if (Min > Max)
      return (Wofuer + ": " + inZeichen(Teil) + " hat min " + std::to_string(Min) + " größer als max " +
              std::to_string(Max));
    Neu[k] = {Min, Max};
  }
  V.Auszahlung = Neu;
  return {};
}

std::string pruefeAnteile(std::string_view Text, tVersuch& V)
{
  const std::vector<std::string_view> Teile = Listenteile(Text, ':');
  if (Teile.size() != 3 && Teile.size() != 4)
    return (inZeichen(Text) +
            " sind weder drei Anteile a:b:c (naiv:böse:gewitzt) noch vier a:b:c:d (dazu pawlow), etwa 1:1:1");
  static constexpr const char* Namen[4] = {"naiv", "böse", "gewitzt", "pawlow"};
  std::array<int32_t, 4> Neu{};
  for (size_t k = 0; k < Teile.size(); ++k)
    if (std::string F = pruefeZahl(std::string("Anteil ") + Namen[k], Teile[k], HoechsteAnteilsumme, Neu[k]);
        !F.empty())
      return F;
  const int32_t Summe = Neu[0] + Neu[1] + Neu[2] + Neu[3];
  if (Summe == 0) return (inZeichen(Text) + ": alle Anteile sind 0; die Summe muss 1 bis 1000 sein");
  if (Summe > HoechsteAnteilsumme)
    return (inZeichen(Text) + ": die Summe " + std::to_string(Summe) + " ist zu groß; sie muss 1 bis 1000 sein");
  V.Anteile = Neu;
  V.Anteilzahl = static_cast<int32_t>(Teile.size());
  return {};
}

std::string pruefeIrrtum(std::string_view Text, tVersuch& V)
{
  int32_t Wert = 0;
  std::string F = pruefeZahl("", Text, Promille, Wert);
  if (F.empty()) V.Irrtum = Wert;
  return F;
}

std::string Tempoliste()
{
  std::string T;
  for (const int32_t Tempo : Tempi) {
    if (!T.empty()) T += ' ';
    T += std::to_string(Tempo);
  }
  return T;
}

std::string pruefeTempo(std::string_view Text, tVersuch& V)
{
  const std::string Meldung = inZeichen(Text) + " ist keines der Tempi " + Tempoliste() + " (Generationen je Sekunde)";
  uint64_t Wert = 0;
  // Die Liste entscheidet, nicht der Bereich: jede größere Zahl ist nur keines der Tempi.
  if (!Zahlgrund(Text, UINT64_MAX, Wert).empty()) return (Meldung);
  for (int32_t T : Tempi)
    if (static_cast<uint64_t>(T) == Wert) {
      V.Tempo = T;
      return {};
    }
  return (Meldung);
}

bool tStartbild::frei() const
{
  return std::all_of(Feld.begin(), Feld.end(), [](int8_t t) { return t == 0; });
}

bool tStartbild::hat(int32_t Typ) const
{
  // memchr, denn der Irrtum fragt in jeder Generation, und ein großes Bild hat Millionen Quadrate.
  return !Feld.empty() && std::memchr(Feld.data(), Typ, Feld.size()) != nullptr;
}

std::string pruefeGroesse(std::string_view Text, tVersuch& V)
{
  const std::string Bereich = "erwartet ist Spalten x Zeilen, jede " + std::to_string(KleinsteSeite) + " bis " +
                              std::to_string(GroessteSeite) + ", etwa 50x50";
  const size_t Mal = Text.find('x');
  if (Mal == std::string_view::npos) return inZeichen(Text) + " ist keine Größe; " + Bereich;
  int32_t Seite[2] = {};
  const std::string_view Teile[2] = {Text.substr(0, Mal), Text.substr(Mal + 1)};
  for (int k = 0; k < 2; ++k) {
    uint64_t Wert = 0;
    if (!Zahlgrund(Teile[k], GroessteSeite, Wert).empty() || Wert < KleinsteSeite)
      return inZeichen(Text) + " ist keine erlaubte Größe; " + Bereich;
    Seite[k] = static_cast<int32_t>(Wert);
  }
  // Ein eingebautes Startbild und eines ohne feste Quadrate gelten in jeder Größe.
  if (V.Startbild.frei()) {
    V.Startbild = tStartbild(Seite[0], Seite[1]);
  } else if (const char* Name = Szenarioname(V.Startbild)) {
    V.Startbild = *Szenario(Name, Seite[0], Seite[1]);
  }
  V.Spalten = Seite[0];
  V.Zeilen = Seite[1];
  return {};
}

std::string pruefeNachbarschaft(std::string_view Text, tVersuch& V)
{
  if (Text == "moore") {
    V.Nachbarschaft = tNachbarschaft::Moore;
  } else if (Text == "neumann") {
    V.Nachbarschaft = tNachbarschaft::Neumann;
  } else {
    return inZeichen(Text) + " ist keine Nachbarschaft; erlaubt sind moore (acht Nachbarn) und neumann (vier)";
  }
  return {};
}

std::string pruefeWahl(std::string_view Text, tVersuch& V)
{
  if (Text == "beste") {
    V.Wahl = tWahlregel::Beste;
  } else if (Text == "anteilig") {
    V.Wahl = tWahlregel::Anteilig;
  } else {
    return inZeichen(Text) +
           " ist keine Wahl; erlaubt sind beste (der beste Nachbar) und anteilig (ein zufälliger, nach dem Vorsprung)";
  }
  return {};
}

std::string pruefeTakt(std::string_view Text, tVersuch& V)
{
  if (Text == "synchron") {
    V.Takt = tTakt::Synchron;
  } else if (Text == "asynchron") {
    V.Takt = tTakt::Asynchron;
  } else {
    return inZeichen(Text) +
           " ist kein Takt; erlaubt sind synchron (alle zugleich) und asynchron (einer nach dem anderen)";
  }
  return {};
}

std::string schreibeWahl(const tVersuch& V) { return V.Wahl == tWahlregel::Anteilig ? "anteilig" : "beste"; }

std::string schreibeTakt(const tVersuch& V) { return V.Takt == tTakt::Asynchron ? "asynchron" : "synchron"; }

std::string schreibeGroesse(const tVersuch& V) { return std::to_string(V.Spalten) + "x" + std::to_string(V.Zeilen); }

std::string schreibeNachbarschaft(const tVersuch& V)
{
  return V.Nachbarschaft == tNachbarschaft::Neumann ? "neumann" : "moore";
}

std::string pruefeVersuch(const tVersuch& V)
{
  if (V.Startbild.Spalten == V.Spalten && V.Startbild.Zeilen == V.Zeilen) return {};
  return "das Startbild hat " + std::to_string(V.Startbild.Spalten) + "x" + std::to_string(V.Startbild.Zeilen) +
         " Quadrate (Spalten x Zeilen), die Welt ist " + schreibeGroesse(V) + " groß";
}

std::string pruefeSichtbar(const tVersuch& V)
{
  if (V.Spalten <= GroessteSichtbareSeite && V.Zeilen <= GroessteSichtbareSeite) return {};
  const std::string Hoechstens = std::to_string(GroessteSichtbareSeite);
  return schreibeGroesse(V) + " ist zu groß zum Zeigen: höchstens " + Hoechstens + "x" + Hoechstens +
         "; größere Welten rechnen kontorlauf und Python";
}

namespace {
void wirf(const std::string& Fehler)
{
  if (!Fehler.empty()) throw Versuchsfehler(Fehler);
}
}  // namespace

void liesAuszahlung(std::string_view Text, tVersuch& V) { wirf(pruefeAuszahlung(Text, V)); }
void liesAnteile(std::string_view Text, tVersuch& V) { wirf(pruefeAnteile(Text, V)); }
void liesIrrtum(std::string_view Text, tVersuch& V) { wirf(pruefeIrrtum(Text, V)); }
void liesTempo(std::string_view Text, tVersuch& V) { wirf(pruefeTempo(Text, V)); }
void liesGroesse(std::string_view Text, tVersuch& V) { wirf(pruefeGroesse(Text, V)); }
void liesNachbarschaft(std::string_view Text, tVersuch& V) { wirf(pruefeNachbarschaft(Text, V)); }
void liesWahl(std::string_view Text, tVersuch& V) { wirf(pruefeWahl(Text, V)); }
void liesTakt(std::string_view Text, tVersuch& V) { wirf(pruefeTakt(Text, V)); }

std::string schreibeAuszahlung(const tVersuch& V)
{
  std::string T;
  for (const tBereich& B : V.Auszahlung) {
    if (!T.empty()) T += ',';
    T += std::to_string(B.Min) + '-' + std::to_string(B.Max);
  }
  return T;
}

std::string schreibeAnteile(const tVersuch& V)
{
  std::string T =
      std::to_string(V.Anteile[0]) + ':' + std::to_string(V.Anteile[1]) + ':' + std::to_string(V.Anteile[2]);
  if (V.Anteilzahl == 4) T += ':' + std::to_string(V.Anteile[3]);
  return T;
}

std::string schreibeIrrtum(const tVersuch& V) { return std::to_string(V.Irrtum); }

std::string schreibeTempo(const tVersuch& V) { return std::to_string(V.Tempo); }

std::string pruefeStartbild(std::string_view Text, tStartbild& Ergebnis)
{
  // Erst die Zeilen des Gitters: die erste gibt die Zahl der Spalten vor.
  std::vector<std::pair<size_t, std::string_view>> Zeilen;  // Nummer der Textzeile, Text
  size_t Nummer = 0;
  for (std::string_view Z : teile(Text, '\n')) {
    ++Nummer;
    if (!Z.empty() && Z.back() == '\r') Z.remove_suffix(1);  // Zeilenenden von Windows
    if (istLeer(Z) || Z[0] == '#') continue;
    if (Zeilen.size() == GroessteSeite)
      return ("Startbild, Zeile " + std::to_string(Nummer) + ": mehr als " + std::to_string(GroessteSeite) +
              " Zeilen des Gitters");
    Zeilen.emplace_back(Nummer, Z);
  }
  if (Zeilen.size() < KleinsteSeite)
    return ("Startbild: " + std::to_string(Zeilen.size()) + " Zeilen des Gitters; erlaubt sind " +
            std::to_string(KleinsteSeite) + " bis " + std::to_string(GroessteSeite));
  // Zeichen, nicht Bytes: ein ä ist eines, und die Meldung zeigt es ganz.
  const size_t Breite = Zeichenzahl(Zeilen.front().second);
  const std::string Erste = "Startbild, Zeile " + std::to_string(Zeilen.front().first);
  if (Breite < KleinsteSeite || Breite > GroessteSeite)
    return (Erste + ": " + std::to_string(Breite) + " Zeichen; erlaubt sind " + std::to_string(KleinsteSeite) +
            " bis " + std::to_string(GroessteSeite));
  tStartbild Bild(static_cast<int32_t>(Breite), static_cast<int32_t>(Zeilen.size()));
  for (size_t Zeile = 0; Zeile < Zeilen.size(); ++Zeile) {
    const auto [Nr, Z] = Zeilen[Zeile];
    const std::string Wo = "Startbild, Zeile " + std::to_string(Nr);
    if (const size_t Anzahl = Zeichenzahl(Z); Anzahl != Breite)
      return (Wo + ": " + std::to_string(Anzahl) + " Zeichen statt " + std::to_string(Breite) + " wie in Zeile " +
              std::to_string(Zeilen.front().first));
    size_t Stelle = 0;
    for (size_t Spalte = 0; Spalte < Breite; ++Spalte) {
      const size_t Laenge = Zeichenlaenge(Z, Stelle);
      int32_t Typ = 0;
      while (Typ < Zeichenarten && (Laenge != 1 || Zeichen[Typ] != Z[Stelle])) ++Typ;
      if (Typ == Zeichenarten)
        return (Wo + ", Zeichen " + std::to_string(Spalte + 1) + ": " + inZeichen(Z.substr(Stelle, Laenge)) +
                " ist keines von n, b, g, p und .");
      Bild[Spalte][Zeile] = static_cast<int8_t>(Typ);
      Stelle += Laenge;
    }
  }
  Ergebnis = std::move(Bild);
  return {};
}

tStartbild liesStartbild(std::string_view Text)
{
  tStartbild Bild{};
  wirf(pruefeStartbild(Text, Bild));
  return Bild;
}

std::string schreibeStartbild(const tStartbild& Bild)
{
  std::string T;
  T.reserve(static_cast<size_t>(Bild.Spalten + 1) * static_cast<size_t>(Bild.Zeilen));
  for (int32_t Zeile = 0; Zeile < Bild.Zeilen; ++Zeile) {
    for (int32_t Spalte = 0; Spalte < Bild.Spalten; ++Spalte) {
      const int32_t Typ = Bild[static_cast<size_t>(Spalte)][static_cast<size_t>(Zeile)];
      T += Typ >= 0 && Typ < Zeichenarten ? Zeichen[Typ] : '.';
    }
    T += '\n';
  }
  return T;
}

std::string schreibeStartbildKurz(const tStartbild& Bild)
{
  // Die Zeichen des Textes ohne Zeilenenden, jede Folge gleicher als Zeichen und Anzahl
  std::string Text = schreibeStartbild(Bild), Kurz;
  std::erase(Text, '\n');
  for (size_t i = 0; i < Text.size();) {
    size_t j = i;
    while (j < Text.size() && Text[j] == Text[i]) ++j;
    Kurz += Text[i];
    if (j - i > 1) Kurz += std::to_string(j - i);
    i = j;
  }
  return Kurz;
}

std::string pruefeStartbildKurz(std::string_view Kurz, tStartbild& Ergebnis, int32_t Spalten, int32_t Zeilen)
{
  const size_t Quadrate = static_cast<size_t>(Spalten) * static_cast<size_t>(Zeilen);
  std::string Text;
  for (size_t i = 0; i < Kurz.size();) {
    const char z = Kurz[i];
    if (std::find(std::begin(Zeichen), std::end(Zeichen), z) == std::end(Zeichen))
      return ("Startbild: " + inZeichen(Kurz.substr(i, Zeichenlaenge(Kurz, i))) + " ist keines von n, b, g, p und .");
    ++i;
    size_t Anzahl = 0, Ziffern = 0;
    while (i < Kurz.size() && Kurz[i] >= '0' && Kurz[i] <= '9' && Ziffern < 9)
      Anzahl = Anzahl * 10 + static_cast<size_t>(Kurz[i++] - '0'), ++Ziffern;
    if (Ziffern == 0) Anzahl = 1;
    if (Text.size() + Anzahl > Quadrate) return ("Startbild: mehr als " + std::to_string(Quadrate) + " Quadrate");
    Text.append(Anzahl, z);
  }
  if (Text.size() != Quadrate)
    return ("Startbild: " + std::to_string(Text.size()) + " Quadrate statt " + std::to_string(Quadrate));
  std::string Zeilentext;
  Zeilentext.reserve(Quadrate + static_cast<size_t>(Zeilen));
  for (size_t Zeile = 0; Zeile < static_cast<size_t>(Zeilen); ++Zeile)
    Zeilentext.append(Text, Zeile * static_cast<size_t>(Spalten), static_cast<size_t>(Spalten)).push_back('\n');
  return pruefeStartbild(Zeilentext, Ergebnis);
}

tStartbild liesStartbildKurz(std::string_view Kurz, int32_t Spalten, int32_t Zeilen)
{
  tStartbild Bild{};
  wirf(pruefeStartbildKurz(Kurz, Bild, Spalten, Zeilen));
  return Bild;
}

namespace {

tStartbild alle(int32_t Spalten, int32_t Zeilen, int8_t Typ)
{
  tStartbild Bild(Spalten, Zeilen);
  for (int32_t c = 0; c < Spalten; ++c) std::fill_n(Bild[static_cast<size_t>(c)], Zeilen, Typ);
  return Bild;
}

// Ein Partner anders als alle übrigen, in der Mitte: Spalte Spalten div 2, Zeile Zeilen div 2
tStartbild einerUnter(int32_t Spalten, int32_t Zeilen, int8_t Einer, int8_t Uebrige)
{
  tStartbild Bild = alle(Spalten, Zeilen, Uebrige);
  Bild[static_cast<size_t>(Spalten / 2)][Zeilen / 2] = Einer;
  return Bild;
}

}  // namespace

const tSzenario Szenarien[5] = {
    {"boeser-unter-naiven", "Ein Böser unter Naiven",
     [](int32_t S, int32_t Z) { return einerUnter(S, Z, boese, naiv); }},
    {"naiver-unter-boesen", "Ein Naiver unter Bösen",
     [](int32_t S, int32_t Z) { return einerUnter(S, Z, naiv, boese); }},
    {"gewitzter-unter-boesen", "Ein Gewitzter unter Bösen",
     [](int32_t S, int32_t Z) { return einerUnter(S, Z, gewitzt, boese); }},
    {"haelften", "Hälften",
     [](int32_t S, int32_t Z) {
       // Die Spalten 0 bis S div 2 − 1 naiv, die übrigen böse
       tStartbild Bild = alle(S, Z, naiv);
       for (int32_t Spalte = S / 2; Spalte < S; ++Spalte) std::fill_n(Bild[static_cast<size_t>(Spalte)], Z, boese);
       return Bild;
     }},
    {"pawlow-unter-boesen", "Ein Pawlow unter Bösen",
     [](int32_t S, int32_t Z) { return einerUnter(S, Z, pawlow, boese); }},
};

std::optional<tStartbild> Szenario(std::string_view Name, int32_t Spalten, int32_t Zeilen)
{
  for (const tSzenario& S : Szenarien)
    if (Name == S.Name) return S.Bild(Spalten, Zeilen);
  return std::nullopt;
}

const char* Szenarioname(const tStartbild& Bild)
{
  for (const tSzenario& S : Szenarien)
    if (S.Bild(Bild.Spalten, Bild.Zeilen) == Bild) return S.Name;
  return nullptr;
}

std::optional<std::string> liesTextdatei(const std::string& Wo, const std::string& Pfad, size_t Hoechstens)
{
  // O_NONBLOCK: eine FIFO ohne Schreiber hielte open sonst für immer an, und ein
  // Gerät hat kein Ende; beide weist fstat danach ab, bevor gelesen wird.
  const int Fd = ::open(Pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) {
    if (errno == EISDIR) throw Eingabefehler(Wo + ": " + inZeichen(Pfad) + " ist ein Ordner");
    return std::nullopt;
  }
  struct Schliesser {
    int Fd;
    ~Schliesser() { ::close(Fd); }
  } Zu{Fd};
  struct stat Info {};
  if (::fstat(Fd, &Info) != 0) throw Eingabefehler(Wo + ": " + inZeichen(Pfad) + " lässt sich nicht lesen");
  if (S_ISDIR(Info.st_mode)) throw Eingabefehler(Wo + ": " + inZeichen(Pfad) + " ist ein Ordner");
  if (!S_ISREG(Info.st_mode))
    throw Eingabefehler(Wo + ": " + inZeichen(Pfad) +
                        " ist keine gewöhnliche Datei (ein Gerät, eine FIFO oder ein Socket)");
  // Eine gewöhnliche Datei liest ohnehin nie "später"; blockierend liest sie ganz.
  ::fcntl(Fd, F_SETFL, ::fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
  std::string Text(Hoechstens + 1, '\0');
  size_t Gelesen = 0;
  while (Gelesen < Text.size()) {
    const ssize_t n = ::read(Fd, Text.data() + Gelesen, Text.size() - Gelesen);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Eingabefehler(Wo + ": " + inZeichen(Pfad) + " lässt sich nicht lesen");
    if (n == 0) break;
    Gelesen += static_cast<size_t>(n);
  }
  Text.resize(Gelesen);
  if (Text.size() > Hoechstens)
    throw Eingabefehler(Wo + ": " + inZeichen(Pfad) + " ist größer als " + std::to_string(Hoechstens / 1024) + " KiB");
  // Excel ("CSV UTF-8") und der Editor von Windows schreiben eine Bytefolgemarke
  // vorn; sie ist kein Zeichen des Textes.
  if (Text.starts_with(Bytefolgemarke)) Text.erase(0, Bytefolgemarke.size());
  return Text;
}

std::string Szenariennamen()
{
  std::string T;
  for (const tSzenario& S : Szenarien) T += std::string(T.empty() ? "" : ", ") + S.Name;
  return T;
}

tStartbild ladeStartbild(const std::string& Wo, const std::string& Wert, int32_t Spalten, int32_t Zeilen)
{
  if (std::optional<tStartbild> B = Szenario(Wert, Spalten, Zeilen)) return std::move(*B);
  const std::optional<std::string> Text = liesTextdatei(Wo, Wert, HoechstesStartbild);
  if (!Text)
    throw Eingabefehler(Wo + ": " + inZeichen(Wert) + " ist weder ein eingebautes Startbild (" + Szenariennamen() +
                        ") noch eine lesbare Datei");
  try {
    return liesStartbild(*Text);
  } catch (const Versuchsfehler& e) {
    throw Eingabefehler(Wo + ": " + lesbar(Wert) + ": " + e.what());
  }
}
