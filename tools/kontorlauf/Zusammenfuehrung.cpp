#include "Zusammenfuehrung.h"

#include "Abbruch.h"
#include "Lauf.h"
#include "reihe/Raster.h"
#include "reihe/Schreiber.h"
#include "reihe/Texte.h"

#include "model/Aufbau.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

namespace {

// Was an einem Teil nicht stimmt, mit dem Namen seiner Datei vorn
struct Falsch {
  std::string Grund;
};

// Eine Datei eines Teils, Zeile für Zeile
class Teildatei {
 public:
  Teildatei(const std::string& Pfad, std::string Name_) : Name(std::move(Name_)), Summe(QCryptographicHash::Sha256)
  {
    struct stat Info {};
    if (::stat(Pfad.c_str(), &Info) != 0) {
      if (errno == ENOENT) throw Falsch{Name + " fehlt"};
      throw Falsch{Name + " lässt sich nicht lesen: " + std::strerror(errno)};
    }
    if (!S_ISREG(Info.st_mode)) throw Falsch{Name + " ist keine Datei"};
    Datei = std::fopen(Pfad.c_str(), "rb");
    if (!Datei) throw Falsch{Name + " lässt sich nicht lesen: " + std::strerror(errno)};
  }
  ~Teildatei()
  {
    if (Datei) std::fclose(Datei);
    std::free(Puffer);
  }
  Teildatei(const Teildatei&) = delete;
  Teildatei& operator=(const Teildatei&) = delete;

  // Die nächste Zeile ohne Zeilenende; false am Ende der Datei. Vollstaendig:
  // sie hatte ein Zeilenende, kontorlauf schreibt keine ohne.
  bool naechste(std::string_view& Zeile, bool& Vollstaendig)
  {
    // Ein Abbruch soll nicht warten, bis ein großer Teil gelesen ist.
    if (++Gelesen % 4096 == 0 && Abbruchsignal) throw std::runtime_error("abgebrochen");
    const ssize_t n = ::getline(&Puffer, &Groesse, Datei);
    if (n < 0) {
      if (std::ferror(Datei)) throw Falsch{Name + " lässt sich nicht lesen: " + std::strerror(errno)};
      return false;
    }
    Summe.addData(QByteArrayView(Puffer, n));
    Bytes += static_cast<uint64_t>(n);
    Vollstaendig = n > 0 && Puffer[n - 1] == '\n';
    Zeile = std::string_view(Puffer, static_cast<size_t>(n) - (Vollstaendig ? 1 : 0));
    return true;
  }

  // Alles auf einmal, für das Protokoll
  std::string ganz()
  {
    std::string Text;
    char Block[1 << 14];
    for (size_t n; (n = std::fread(Block, 1, sizeof Block, Datei)) > 0;) Text.append(Block, n);
    if (std::ferror(Datei)) throw Falsch{Name + " lässt sich nicht lesen: " + std::strerror(errno)};
    return Text;
  }

  // Was bis hierher gelesen ist, wie das Protokoll die Datei nennt; nach dem
  // letzten naechste() also die ganze Datei
  std::string Sha256() const { return Summe.result().toHex().toStdString(); }

  const std::string Name;
  uint64_t Bytes = 0;  // bisher gelesen

 private:
  std::FILE* Datei = nullptr;
  char* Puffer = nullptr;
  size_t Groesse = 0;
  uint64_t Gelesen = 0;
  QCryptographicHash Summe;
};

// Die Felder einer Zeile an den Kommas; mehr als Hoechstens: Hoechstens + 1
size_t zerlege(std::string_view Zeile, std::string_view* Feld, size_t Hoechstens)
{
  size_t n = 0;
  for (size_t a = 0;; ++n) {
    if (n == Hoechstens) return n + 1;
    const size_t b = Zeile.find(',', a);
    Feld[n] = Zeile.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a);
    if (b == std::string_view::npos) return n + 1;
    a = b + 1;
  }
}

bool nurZiffern(std::string_view F)
{
  return !F.empty() && F.find_first_not_of("0123456789") == std::string_view::npos;
}

template <class T>
bool alsZahl(std::string_view F, T& Wert)
{
  const auto [Ende, Fehler] = std::from_chars(F.data(), F.data() + F.size(), Wert);
  return !F.empty() && Fehler == std::errc() && Ende == F.data() + F.size();
}

bool alsZahl(std::string_view F, std::optional<uint64_t>& Wert)
{
  if (F.empty()) return true;
  uint64_t w = 0;
  if (!alsZahl(F, w)) return false;
  Wert = w;
  return true;
}

// Was für alle Teile gleich ist
struct Pruefung {
  int32_t Strategien;  // wie viele die Spalten zählen
  uint64_t Generationen;
  Endbedingung Bis;
  uint64_t Jede;
  std::string Ergebniskopf, Csvkopf;  // ohne Zeilenende
  std::string Zufall;                 // wie das Protokoll den Erzeuger nennt
};

// Eine gelesene Datei eines Teils, wie sein Protokoll sie nennen muss
struct Gelesen {
  std::string Option, Name, Sha256;
  uint64_t Bytes;
};

// Ein Teil: Teil Nummer rechnet Anzahl Läufe ab Startwert erster mit Bedingung B
struct Teil {
  uint64_t Nummer;
  uint64_t ersterLauf;  // in der Reihe
  uint64_t erster, Anzahl;
  std::string Vorsatz;  // die Felder der Bedingung vor jeder Zeile; leer ohne Spalten
  int64_t Partner;      // in der Welt der Bedingung
};

// Eine Zeile, deren Strategien nicht alle Partner zählen, hat kontorlauf nie geschrieben.
void pruefePartner(const Stand& S, const Teil& T, const std::string& Wo)
{
  const int64_t Summe = int64_t{S.Anzahl[naiv]} + S.Anzahl[boese] + S.Anzahl[gewitzt] + S.Anzahl[pawlow];
  if (Summe != T.Partner)
    throw Falsch{Wo + ": " + std::to_string(Summe) + " Partner statt " + std::to_string(T.Partner)};
}

// Wo in einem Teil, für Meldungen: "ergebnis-3.csv: Zeile 7"
std::string Wo(const Teildatei& D, uint64_t Nummer) { return D.Name + ": Zeile " + std::to_string(Nummer); }

// Zeile für Zeile einer CSV des Teils: Kopf, Zeilenende und Vorsatz geprüft,
// für jede weitere Zeile ohne Vorsatz Pruefe(Nummer, Zeile). Am Ende der Datei
// ihre Zeilenzahl, 0 bei einer leeren.
template <class Zeilenpruefung>
uint64_t gehDurch(Teildatei& D, const std::string& Kopf, const Teil& T, Zeilenpruefung&& Pruefe)
{
  uint64_t Nummer = 0;
  std::string_view Zeile;
  bool Vollstaendig = false;
  while (D.naechste(Zeile, Vollstaendig)) {
    ++Nummer;
    if (Nummer == 1) {
      if (Zeile != Kopf) throw Falsch{D.Name + ": andere Kopfzeile"};
      continue;
    }
    if (!Vollstaendig) throw Falsch{Wo(D, Nummer) + " ist unvollständig (ohne Zeilenende)"};
    if (!T.Vorsatz.empty()) {
      if (Zeile.substr(0, T.Vorsatz.size()) != T.Vorsatz)
        throw Falsch{Wo(D, Nummer) + " gehört zu einer anderen Bedingung"};
      Zeile.remove_prefix(T.Vorsatz.size());
    }
    Pruefe(Nummer, Zeile);
  }
  if (Nummer == 0) throw Falsch{D.Name + ": leer"};
  return Nummer;
}

std::string keineZeile(const Teildatei& D, uint64_t Nummer)
{
  return Wo(D, Nummer) + " ist keine Zeile von kontorlauf";
}

// Die Endstände des Teils aus ergebnis-P.csv, je Startwert einer
std::vector<Stand> liesErgebnis(const std::string& Pfad, const std::string& Name, const Teil& T, const Pruefung& P,
                                std::vector<Gelesen>& Dateien)
{
  Teildatei D(Pfad, Name);
  std::vector<Stand> Staende;
  uint64_t s = T.erster;
  gehDurch(D, P.Ergebniskopf, T, [&](uint64_t Nummer, std::string_view Zeile) {
    // Die Felder: seed, generationen, je Strategie, gesamtgewinn, einheitlich_ab,
    // je Strategie, mit einer Schwelle schwelle_ab
    const int32_t K = P.Strategien;
    const bool mitSchwelle = P.Bis.Art == Endbedingung::Schwelle;
    const size_t n = Ergebnisfelder(K, mitSchwelle);
    std::string_view F[Ergebnisfelder(HoechsteStrategie, true)];
    uint64_t Seed = 0;
    Stand S;
    if (zerlege(Zeile, F, n) != n || !nurZiffern(F[0]) || !nurZiffern(F[1]) || !alsZahl(F[0], Seed) ||
        !alsZahl(F[1], S.Generationen))
      throw Falsch{keineZeile(D, Nummer)};
    if (s >= T.erster + T.Anzahl || Seed != s)
      throw Falsch{Wo(D, Nummer) + ": Startwert " + std::string(F[0]) + "; erwartet " + std::to_string(s)};
    const std::string_view Halt = P.Bis == Endbedingung::einheitlich ? F[3 + K]
                                  : P.Bis == Endbedingung::ohneBoese ? F[3 + K + boese]
                                  : mitSchwelle                      ? F[4 + 2 * K]
                                                                     : std::string_view();
    uint64_t h = 0;
    if (!Halt.empty() && !alsZahl(Halt, h)) throw Falsch{keineZeile(D, Nummer)};
    if (!Halt.empty() && S.Generationen != h)
      throw Falsch{Wo(D, Nummer) + ": " + std::string(F[1]) + " Generationen statt " + std::string(Halt) + " (--bis " +
                   Bisname(P.Bis) + ")"};
    if (Halt.empty() && S.Generationen != P.Generationen)
      throw Falsch{Wo(D, Nummer) + ": " + std::string(F[1]) + " Generationen statt " + std::to_string(P.Generationen)};
    bool gut = alsZahl(F[2 + K], S.Gesamtgewinn) && alsZahl(F[3 + K], S.EinheitlichAb);
    for (int32_t t = naiv; t <= K; ++t)
      gut = gut && alsZahl(F[1 + t], S.Anzahl[t]) && alsZahl(F[3 + K + t], S.AusAb[t]);
    if (mitSchwelle) gut = gut && alsZahl(F[4 + 2 * K], S.SchwelleAb);
    // Nur was kontorlauf genau so schreibt, geht durch: so kommt es auch genau so wieder heraus.
    const std::string Geschrieben = gut ? Ergebniszeile(static_cast<uint32_t>(Seed), S, K, mitSchwelle) : std::string();
    if (!gut || Geschrieben.size() != Zeile.size() + 1 || Geschrieben.compare(0, Zeile.size(), Zeile) != 0)
      throw Falsch{keineZeile(D, Nummer)};
    pruefePartner(S, T, Wo(D, Nummer));
    Staende.push_back(S);
    ++s;
  });
  if (s != T.erster + T.Anzahl)
    throw Falsch{Name + ": endet vor Startwert " + std::to_string(s) + "; erwartet bis " +
                 std::to_string(T.erster + T.Anzahl - 1)};
  Dateien.push_back({"--ergebnis", Name, D.Sha256(), D.Bytes});
  return Staende;
}

// Sammelt, was ein CsvSchreiber schreibt, um es mit der gelesenen Zeile zu vergleichen
class Textsenke final : public Senke {
 public:
  void schreibe(const char* Daten, size_t Laenge) override { Text.append(Daten, Laenge); }
  std::string Text;
};

// Die Zeitreihe des Teils aus teil-P.csv; geht nach Ziel, solange Ziel nicht nullptr ist.
void liesZeitreihe(const std::string& Pfad, const std::string& Name, const Teil& T, const Pruefung& P,
                   const std::vector<Stand>& Enden, Senke* Ziel, std::vector<Gelesen>& Dateien)
{
  Teildatei D(Pfad, Name);
  Textsenke Zeilen;
  const auto Schreiber = std::make_unique<CsvSchreiber>(Zeilen, P.Strategien);
  Schreiber->Vorsatz = T.Vorsatz;
  constexpr size_t Block = 1 << 16;  // in Bytes, so viel sammelt sich vor jedem Schreiben
  uint64_t s = T.erster, g = 0;
  gehDurch(D, P.Csvkopf, T, [&](uint64_t Nummer, std::string_view Zeile) {
    const int32_t K = P.Strategien;
    const size_t n = Csvfelder(K);
    std::string_view F[Csvfelder(HoechsteStrategie)];
    uint64_t Seed = 0, Generation = 0;
    if (zerlege(Zeile, F, n) != n || !nurZiffern(F[0]) || !nurZiffern(F[1]) || !alsZahl(F[0], Seed) ||
        !alsZahl(F[1], Generation))
      throw Falsch{keineZeile(D, Nummer)};
    if (s >= T.erster + T.Anzahl || Seed != s || Generation != g)
      throw Falsch{Wo(D, Nummer) + ": Startwert " + std::string(F[0]) + ", Generation " + std::string(F[1]) +
                   "; erwartet Startwert " + std::to_string(s) + ", Generation " + std::to_string(g)};
    Stand S;
    bool gut = alsZahl(F[2 + K], S.Gesamtgewinn);
    for (int32_t t = naiv; t <= K; ++t) gut = gut && alsZahl(F[1 + t], S.Anzahl[t]);
    const size_t Vorher = Zeilen.Text.size();
    if (gut) {
      Schreiber->zeile(static_cast<uint32_t>(Seed), Generation, S);
      Schreiber->leere();
    }
    const size_t v = T.Vorsatz.size();
    if (!gut || Zeilen.Text.size() != Vorher + v + Zeile.size() + 1 ||
        Zeilen.Text.compare(Vorher + v, Zeile.size(), Zeile) != 0)
      throw Falsch{keineZeile(D, Nummer)};
    pruefePartner(S, T, Wo(D, Nummer));
    const uint64_t letzte = Enden[s - T.erster].Generationen;
    if (Generation == letzte) {
      ++s;
      g = 0;
    } else {
      g = Raster{P.Generationen, P.Jede}.naechste(g, letzte);
    }
    if (Zeilen.Text.size() >= Block) {
      if (Ziel) Ziel->schreibe(Zeilen.Text.data(), Zeilen.Text.size());
      Zeilen.Text.clear();
    }
  });
  if (s != T.erster + T.Anzahl || g != 0)
    throw Falsch{Name + ": endet vor Startwert " + std::to_string(s) + ", Generation " + std::to_string(g) +
                 "; erwartet bis " + std::to_string(T.erster + T.Anzahl - 1)};
  if (Ziel) Ziel->schreibe(Zeilen.Text.data(), Zeilen.Text.size());
  Dateien.push_back({"--csv", Name, D.Sha256(), D.Bytes});
}

// Ob eine Zahl des Protokolls w ist; über 2^53 liest JSON sie nur als double.
bool istZahl(const QJsonValue& v, uint64_t w)
{
  if (!v.isDouble()) return false;
  if (w <= (uint64_t{1} << 53)) return v.toInteger(-1) == static_cast<qint64>(w);
  return v.toDouble() == static_cast<double>(w);
}

std::string Bereich(uint64_t erster, uint64_t Anzahl)
{
  return std::to_string(erster) + " bis " + std::to_string(erster + Anzahl - 1);
}

// Ein Teil des Aufbaus, der aus einer Datei las, und was er jetzt liest, für die Meldung
struct Eingabe {
  std::string Name, Wert;
  size_t Bedingung;
  bool operator<(const Eingabe& a) const { return std::tie(Bedingung, Name) < std::tie(a.Bedingung, a.Name); }
};

// Das Protokoll des Teils, wie kontorlauf es schrieb, gegen den Teil selbst
// geprüft: es nennt genau seine Dateien mit ihrer Prüfsumme, seine Startwerte,
// Generationen, sein Ende, seine Ausdünnung, seinen Erzeuger und seine
// Bedingung. Ein Wert aus einer Datei, der jetzt anders gelesen wird, kommt
// nach Geaendert; der Teil selbst stimmt dann.
std::string liesProtokoll(const std::string& Pfad, const std::string& Name, const Teil& T, const Pruefung& P,
                          const Bedingung& B, const std::vector<Gelesen>& Dateien, std::vector<Eingabe>& Geaendert)
{
  Teildatei D(Pfad, Name);
  std::string Text = D.ganz();
  const QJsonDocument J = QJsonDocument::fromJson(QByteArray::fromStdString(Text));
  if (!J.isObject() || J.object().value("programm").toString() != "kontorlauf")
    throw Falsch{Name + " ist kein Protokoll von kontorlauf"};
  const QJsonObject O = J.object();

  const QJsonArray Genannt = O.value("dateien").toArray();
  for (const Gelesen& G : Dateien) {
    const auto Eintrag = std::find_if(Genannt.begin(), Genannt.end(), [&](const QJsonValue& v) {
      return v.toObject().value("option").toString().toStdString() == G.Option;
    });
    if (Eintrag == Genannt.end()) throw Falsch{Name + " nennt keine Datei für " + G.Option};
    const QJsonObject E = Eintrag->toObject();
    const std::string Datei = QFileInfo(E.value("pfad").toString()).fileName().toStdString();
    if (Datei != G.Name) throw Falsch{Name + " ist das Protokoll eines anderen Teils: es nennt " + inZeichen(Datei)};
    if (!istZahl(E.value("bytes"), G.Bytes) || E.value("sha256").toString().toStdString() != G.Sha256)
      throw Falsch{G.Name + " ist nicht die Datei, die " + Name + " nennt (andere Größe oder SHA-256)"};
  }

  const QJsonObject S = O.value("startwerte").toObject();
  if (!istZahl(S.value("erster"), T.erster) || !istZahl(S.value("letzter"), T.erster + T.Anzahl - 1) ||
      !istZahl(S.value("laeufe_je_bedingung"), T.Anzahl))
    throw Falsch{Name + " nennt nicht die Startwerte " + Bereich(T.erster, T.Anzahl)};
  const std::string Bis = Bisname(P.Bis);
  if (!istZahl(O.value("generationen"), P.Generationen) || !istZahl(O.value("jede"), P.Jede) ||
      (Bis.empty() ? !O.value("bis").isNull() : O.value("bis").toString().toStdString() != Bis) ||
      O.value("zufall").toString().toStdString() != P.Zufall)
    throw Falsch{Name + " nennt andere Generationen, ein anderes --bis, --jede oder --zufall"};

  const QJsonArray Bs = O.value("bedingungen").toArray();
  const QJsonObject Bed = Bs.size() == 1 ? Bs[0].toObject() : QJsonObject();
  if (!istZahl(Bed.value("nummer"), B.Nummer))
    throw Falsch{Name + " nennt nicht die Bedingung " + std::to_string(B.Nummer) + " allein"};
  for (size_t k = 0; k < B.Werte.size(); ++k) {
    const tAufbauteil& Teil = *Modellteile()[k];
    const QString Feld = QString::fromUtf8(Teil.Name().data(), static_cast<qsizetype>(Teil.Name().size()));
    // Was die Reihe nicht nennt, nennt auch keiner ihrer Teile.
    if (!B.nennt(k)) {
      if (Bed.contains(Feld)) throw Falsch{Name + ": mit einem Wert für " + std::string(Teil.Name()) + " gerechnet"};
      continue;
    }
    const QJsonValue Wert = Bed.value(Feld);
    if (B.Werte[k].empty() ? !Wert.isNull() : Wert.toString().toStdString() != B.Werte[k])
      throw Falsch{Name + ": mit einem anderen Wert für " + std::string(Teil.Name()) + " gerechnet"};
    if (!Teil.lade || B.Werte[k].empty()) continue;
    if (Bed.value(Feld + "_sha256").toString().toStdString() != Inhaltssumme(Teil, B.Versuch))
      Geaendert.push_back({std::string(Teil.Name()), B.Werte[k], B.Nummer});
  }
  return Text;
}

}  // namespace

void pruefeZusammenfuehren(const Optionen& Angaben)
{
  if (Angaben.Zusammenfuehren.empty()) {
    if (Angaben.JeTeil && !Angaben.Fortsetzen)
      throw Eingabefehler("--je-teil: nur mit --zusammenfuehren oder --fortsetzen");
    return;
  }
  if (!Angaben.Seed) throw Eingabefehler("--zusammenfuehren: ohne --seed; die Teile haben feste Startwerte");
  for (const auto& [Option, Pfad] : {std::pair{"--gitter", &Angaben.Gitter},
                                     {"--diagramm", &Angaben.Diagramm},
                                     {"--gitterfolge", &Angaben.Gitterfolge}})
    if (!Pfad->empty())
      throw Eingabefehler(std::string(Option) + ": beim Zusammenführen gibt es keine Bilder der Läufe");
  // Die Teile stehen breit da, und so kommen ihre geprüften Zeilen in die Ausgabe.
  if (Angaben.LangeForm) throw Eingabefehler("--form lang: beim Zusammenführen nur breit, wie die Teile");
  struct stat Info {};
  if (::stat(Angaben.Zusammenfuehren.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode))
    throw Eingabefehler("--zusammenfuehren: " + inZeichen(Angaben.Zusammenfuehren) + " ist kein Ordner");
}

std::string Inhaltssumme(const tAufbauteil& Teil, const tVersuch& Versuch)
{
  return QCryptographicHash::hash(QByteArray::fromStdString(Teil.schreibe(Versuch)), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

std::vector<std::string> fuegeZusammen(const Optionen& Angaben, const std::vector<Bedingung>& Bedingungen,
                                       uint32_t ersterStartwert, Senke* Csv, const Laufende& Sammle)
{
  const uint64_t K = Angaben.Laeufe;
  const uint64_t R = std::min(Angaben.JeTeil.value_or(K), K);
  const uint64_t J = (K + R - 1) / R;  // Teile je Bedingung
  const bool Spalten = mitBedingungsspalten(Angaben);
  const std::string Vorsatz = Spalten ? Bedingungskopf(Bedingungen.front()) : "";
  const int32_t Strategien = Bedingungen.front().Strategien;
  std::string Ergebnisspalten = Vorsatz + Ergebniskopf(Strategien, Angaben.Bis.Art == Endbedingung::Schwelle),
              Csvspalten = Vorsatz + Csvkopf(Strategien);
  Ergebnisspalten.pop_back();
  Csvspalten.pop_back();
  const Pruefung P{Strategien,      Angaben.Generationen, Angaben.Bis,         Angaben.Jede,
                   Ergebnisspalten, Csvspalten,           Zufallsname(Angaben)};
  const std::string Ordner = Angaben.Zusammenfuehren + "/";

  std::vector<std::string> Protokolle, Fehler;
  std::map<Eingabe, std::vector<uint64_t>> Geaendert;  // je Eingabe die Teile, die sie anders lasen
  for (size_t b = 0; b < Bedingungen.size(); ++b)
    for (uint64_t c = 0; c < J; ++c) {
      const tVersuch& V = Bedingungen[b].Versuch;
      const Teil T{b * J + c,
                   b * K + c * R,
                   ersterStartwert + c * R,
                   std::min(R, K - c * R),
                   Spalten ? Bedingungsfelder(Bedingungen[b]) : "",
                   int64_t{V.Spalten} * V.Zeilen};
      const std::string n = std::to_string(T.Nummer);
      // Nach dem ersten Fehler wird nur noch geprüft, damit die Meldung alle nennt.
      try {
        std::vector<Gelesen> Dateien;
        const std::vector<Stand> Enden =
            liesErgebnis(Ordner + "ergebnis-" + n + ".csv", "ergebnis-" + n + ".csv", T, P, Dateien);
        if (Csv)
          liesZeitreihe(Ordner + "teil-" + n + ".csv", "teil-" + n + ".csv", T, P, Enden,
                        Fehler.empty() && Geaendert.empty() ? Csv : nullptr, Dateien);
        std::vector<Eingabe> Anders;
        Protokolle.push_back(liesProtokoll(Ordner + "teil-" + n + ".json", "teil-" + n + ".json", T, P, Bedingungen[b],
                                           Dateien, Anders));
        for (const Eingabe& E : Anders) Geaendert[E].push_back(T.Nummer);
        if (Fehler.empty() && Geaendert.empty())
          for (uint64_t k = 0; k < T.Anzahl; ++k) Sammle(T.ersterLauf + k, Enden[k]);
      } catch (const Falsch& f) {
        const std::string Bei = !mitPlan(Angaben) ? "" : "Bedingung " + std::to_string(Bedingungen[b].Nummer) + ", ";
        Fehler.push_back("  Teil " + n + " (" + Bei + "Startwerte " + std::to_string(T.erster) + " bis " +
                         std::to_string(T.erster + T.Anzahl - 1) + "): " + f.Grund);
      }
    }
  // Ein Teil, der mit einem früheren Inhalt einer Eingabe rechnete, ist richtig
  // gerechnet, gehört aber zu einer anderen Reihe: neu rechnen hieße, zwei zu mischen.
  if (!Geaendert.empty()) {
    std::string Text;
    for (const auto& [E, Teile] : Geaendert) {
      std::string Liste;
      for (size_t i = 0; i < Teile.size(); ++i)
        Liste += (i == 0 ? "" : i + 1 == Teile.size() ? " und " : ", ") + std::to_string(Teile[i]);
      Text += std::string(Text.empty() ? "" : "\n") + "--zusammenfuehren: " + E.Name + " " + inZeichen(E.Wert) +
              (!mitPlan(Angaben) ? "" : " (Bedingung " + std::to_string(E.Bedingung) + ")") +
              " hat nicht mehr den Inhalt, mit dem " + (Teile.size() == 1 ? "Teil " : "die Teile ") + Liste +
              " gerechnet " + (Teile.size() == 1 ? "wurde" : "wurden") + "; die Reihe mischte sonst zwei Aufbauten";
    }
    throw Eingabefehler(Text);
  }
  if (!Fehler.empty()) {
    std::string Text = Anzahl(Fehler.size(), "Teil fehlt oder stimmt", "Teile fehlen oder stimmen") +
                       " nicht; keine Ausgabe geschrieben:";
    for (const std::string& f : Fehler) Text += "\n" + f;
    throw Teilfehler(Text);
  }
  return Protokolle;
}
