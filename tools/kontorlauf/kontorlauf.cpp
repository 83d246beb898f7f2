#include "kontorlauf.h"

#include "Abbruch.h"
#include "Dateien.h"
#include "Fortschritt.h"
#include "Fortsetzung.h"
#include "Gitterfolge.h"
#include "KontorVersion.h"
#include "Lauf.h"
#include "Protokoll.h"
#include "Verdichter.h"
#include "Wiederholung.h"
#include "Zusammenfuehrung.h"
#include "reihe/Ausgabenamen.h"
#include "reihe/Laufschleife.h"
#include "reihe/Optionen.h"
#include "reihe/Schreiber.h"
#include "reihe/Texte.h"
#include "reihe/Ueberlappung.h"
#include "reihe/Versuchsplan.h"
#include "reihe/Zusammenfassung.h"

#include "model/Aufbau.h"
#include "platform/Befehlszeile.h"
#include "platform/QtBild.h"
#include "platform/QtSchrift.h"
#include "platform/Zufall.h"

#include <QByteArray>
#include <QGuiApplication>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>

namespace {

// Daten in eine Zieldatei, fertig geschrieben und geschlossen, aber noch nicht übernommen
std::unique_ptr<Zieldatei> alsDatei(const std::string& Option, const std::string& Pfad, const char* Daten,
                                    size_t Laenge)
{
  auto Datei = std::make_unique<Zieldatei>(Option, Pfad);
  Datei->schreibe(Daten, Laenge);
  Datei->schliesse();
  return Datei;
}

std::unique_ptr<Zieldatei> alsBilddatei(const QImage& Bild, const std::string& Option, const std::string& Pfad)
{
  const QByteArray Daten = Bilddatei(Bild, Bildformat(Pfad));
  if (Daten.isEmpty()) throw Schreibfehler(lesbar(Pfad) + ": das Bild ließ sich nicht erzeugen");
  return alsDatei(Option, Pfad, Daten.constData(), static_cast<size_t>(Daten.size()));
}

// Die Dateien eines Aufrufs, fertig geschrieben, aber noch unter temporärem
// Namen: sie erscheinen erst, wenn die ganze Reihe gelang, alle zusammen mit
// dem Protokoll. Ein Abbruch oder Fehler lässt so jede alte Datei stehen, auch
// die Bilder früher Läufe. Jede hält nur ihre Namen, keinen offenen Deskriptor;
// auf der Platte liegen bis zum Schluss die neuen neben den alten.
class Aufgeschoben {
 public:
  void lege(std::unique_ptr<Zieldatei> Datei)
  {
    std::lock_guard Sperre(Zugriff);
    Stelle.emplace(Datei->Name(), Dateien.size());
    Dateien.push_back(std::move(Datei));
  }
  // Wo der Inhalt der Ausgabe unter Pfad jetzt steht; Pfad selbst, wenn sie nicht hier liegt
  std::string Inhalt(const std::string& Pfad) const
  {
    const auto s = Stelle.find(Pfad);
    return s == Stelle.end() ? Pfad : Dateien[s->second]->Inhalt();
  }
  // In der Reihenfolge des Ablegens, das Protokoll zuletzt
  void uebernimm()
  {
    for (const auto& Datei : Dateien) Datei->uebernimm();
  }

 private:
  std::mutex Zugriff;
  std::vector<std::unique_ptr<Zieldatei>> Dateien;
  std::unordered_map<std::string, size_t> Stelle;  // Name wie angegeben → Platz in Dateien
};

// Die Legende braucht Schriften, also eine Anwendung und Qts Schriftsatz; die
// Läufe brauchen beides nicht, denn der Plot hat keinen Text. Einen Bildschirm
// braucht kontorlauf nie: die Anwendung zeichnet offscreen, was QT_QPA_PLATFORM
// auch sagt (sbatch gibt die Umgebung der Sitzung weiter, samt xcb ohne DISPLAY).
QImage zeichneLegende(int32_t Strategien)
{
  std::unique_ptr<QGuiApplication> Anwendung;
  if (!QCoreApplication::instance()) {
    static int Anzahl = 3;
    static char Name[] = "kontorlauf", Plattform[] = "-platform", Offscreen[] = "offscreen";
    static char* Argumente[] = {Name, Plattform, Offscreen, nullptr};
    Anwendung = std::make_unique<QGuiApplication>(Anzahl, Argumente);
  }
  nutzeQtSchrift();
  return Legendenbild(Strategien);
}

std::string OrdnerFuerZwischendateien()
{
  const char* Ordner = std::getenv("TMPDIR");
  return Ordner && *Ordner ? Ordner : "/tmp";
}

// Geht Text auf die schon offene Standardausgabe? "-", ein Name für sie
// (/dev/stdout) oder die Datei, in die sie schreibt (--csv log.txt >> log.txt):
// dann dorthin, wo sie steht und wie sie schreibt (anhängend nach >>). Die Datei
// dahinter durch eine neue zu ersetzen, verlöre ihren Inhalt.
bool aufStandardausgabe(const std::string& Pfad, std::FILE* Aus)
{
  if (Pfad == "-") return true;
  const int Fd = ::fileno(Aus);
  if (Fd < 0) return false;
  if (genannterDeskriptor(Pfad) == Fd) return true;
  struct stat Datei {};
  struct stat Offen {};
  return ::stat(Pfad.c_str(), &Datei) == 0 && S_ISREG(Datei.st_mode) && ::fstat(Fd, &Offen) == 0 &&
         Datei.st_dev == Offen.st_dev && Datei.st_ino == Offen.st_ino;
}

// Wo eine Ausgabe landet, nach der Regel für Verknüpfungen (Schreibort); wo
// das nicht geht (der Ordner fehlt), der Pfad nur bereinigt: die Prüfung des
// Ziels meldet es dann.
std::filesystem::path aufgeloest(const std::string& Pfad)
{
  int Fehler = 0;
  const std::string Ort = Schreibort(Pfad, Fehler);
  if (!Fehler) return Ort;
  std::error_code Fehlercode;
  const std::filesystem::path p = std::filesystem::absolute(Pfad, Fehlercode);
  return (Fehlercode ? std::filesystem::path(Pfad) : p).lexically_normal();
}

// Die Läufe, die ein Aufruf rechnet, und die Namen ihrer Ausgaben
struct Laufbereich {
  Laufnamen Namen;
  std::vector<size_t> Bedingungen;  // ihre Nummern im Plan
  uint32_t ersterStartwert = 0;
  uint64_t Laeufe = 0;  // je Bedingung
};

// Wohin eine Option schreibt, zum Vergleich mit den übrigen. Eine Reihe schreibt
// je Lauf eine Datei im selben Ordner, unter jedem Namen, den Laufnamen einem
// gerechneten Lauf gibt.
struct Ausgabeort {
  std::string Option, Pfad;   // wie angegeben
  std::filesystem::path Ort;  // aufgelöst; leer: die Standardausgabe; bei einer Reihe ihr Ordner
  bool Reihe = false;
  std::string Name;  // bei einer Reihe: der angegebene ohne Ordner
  // Die Namen der Reihe, die es schon gibt: wohin sie führen → Name
  std::map<std::filesystem::path, std::string> Vorhanden;
};

// Der Lauf, dessen Datei der Reihe Name ist; nullopt, wenn kein gerechneter ihn bekommt.
std::optional<Laufnummer> LaufIm(const std::string& Name, const Ausgabeort& Reihe, const Laufbereich& Bereich)
{
  const auto L = Bereich.Namen.Lauf(Reihe.Name, Name);
  if (!L) return std::nullopt;
  if (Bereich.Namen.mehrereBedingungen &&
      std::find(Bereich.Bedingungen.begin(), Bereich.Bedingungen.end(), L->Bedingung) == Bereich.Bedingungen.end())
    return std::nullopt;
  if (Bereich.Namen.mehrereLaeufe &&
      (L->Startwert < Bereich.ersterStartwert || L->Startwert - Bereich.ersterStartwert >= Bereich.Laeufe))
    return std::nullopt;
  return L;
}

Ausgabeort OrtVon(const std::string& Option, const std::string& Pfad, bool Text, bool Reihe, std::FILE* Aus)
{
  Ausgabeort A{Option, Pfad, {}, false, {}, {}};
  if (Text && aufStandardausgabe(Pfad, Aus)) return A;
  if (!Reihe) {
    A.Ort = aufgeloest(Pfad);
    return A;
  }
  A.Reihe = true;
  A.Ort = aufgeloest(OrdnerVon(Pfad));
  A.Name = Pfad.substr(Pfad.rfind('/') == std::string::npos ? 0 : Pfad.rfind('/') + 1);
  return A;
}

// Zwei Optionen dürfen nicht in dieselbe Datei schreiben: die spätere würde die
// frühere still ersetzen. Das gilt auch für jede Datei einer Reihe, auch wenn
// es sie schon gibt und sie als Verknüpfung auf eine andere Ausgabe zeigt.
// Welche Namen eine Reihe hat, sagt allein Laufnamen::Lauf, die Umkehrung der
// Namen, die die Läufe bekommen.
void pruefeVerschieden(std::vector<Ausgabeort>& Orte, const Laufbereich& Bereich)
{
  for (Ausgabeort& Reihe : Orte) {
    if (!Reihe.Reihe) continue;
    std::error_code Fehler;
    for (const auto& Eintrag : std::filesystem::directory_iterator(Reihe.Ort, Fehler))
      if (LaufIm(Eintrag.path().filename().string(), Reihe, Bereich))
        Reihe.Vorhanden.emplace(aufgeloest(Eintrag.path().string()), Eintrag.path().filename().string());
  }
  const auto Bild = [&](const Ausgabeort& Reihe, const std::string& Name) {
    std::string Text = "das Bild " + inZeichen(Name);
    if (const auto L = LaufIm(Name, Reihe, Bereich)) {
      const std::string Startwert = "Startwert " + std::to_string(L->Startwert);
      const std::string Bedingung = "Bedingung " + std::to_string(L->Bedingung);
      if (Bereich.Namen.mehrereBedingungen && Bereich.Namen.mehrereLaeufe)
        Text += " für " + Bedingung + " und " + Startwert;
      else
        Text += " für " + (Bereich.Namen.mehrereBedingungen ? Bedingung : Startwert);
    }
    return Text;
  };
  // Der Name, unter dem die Reihe an Ort schreibt; leer, wenn sie es nicht tut
  const auto NameIn = [&](const Ausgabeort& Reihe, const std::filesystem::path& Ort) -> std::string {
    if (Ort.parent_path() == Reihe.Ort && LaufIm(Ort.filename().string(), Reihe, Bereich))
      return Ort.filename().string();
    const auto v = Reihe.Vorhanden.find(Ort);
    return v == Reihe.Vorhanden.end() ? std::string() : v->second;
  };
  const auto gleich = [&](const Ausgabeort& Spaeter, const Ausgabeort& Frueher) {
    throw Eingabefehler(Spaeter.Option + ": " + inZeichen(Spaeter.Pfad) + " ist dieselbe Datei wie bei " +
                        Frueher.Option);
  };
  for (size_t j = 0; j < Orte.size(); ++j)
    for (size_t i = 0; i < j; ++i) {
      const Ausgabeort& a = Orte[i];
      const Ausgabeort& b = Orte[j];
      if (!a.Reihe && !b.Reihe) {
        if (a.Ort.empty() && b.Ort.empty())
          throw Eingabefehler(b.Option + ": die Standardausgabe hat schon " + a.Option + "; bitte einen Dateinamen");
        if (a.Ort == b.Ort) gleich(b, a);
      } else if (a.Reihe && b.Reihe) {
        if (a.Ort == b.Ort && a.Name == b.Name) gleich(b, a);
        // Eine vorhandene Datei der einen, die dorthin führt, wo die andere schreibt
        for (const auto& [Ort, Name] : b.Vorhanden)
          if (const std::string Andere = NameIn(a, Ort); !Andere.empty())
            throw Eingabefehler(b.Option + ": " + Bild(b, Name) + " ist dieselbe Datei wie " + Bild(a, Andere) +
                                " bei " + a.Option);
        for (const auto& [Ort, Name] : a.Vorhanden)
          if (const std::string Andere = NameIn(b, Ort); !Andere.empty())
            throw Eingabefehler(b.Option + ": " + Bild(b, Andere) + " ist dieselbe Datei wie " + Bild(a, Name) +
                                " bei " + a.Option);
      } else {
        const Ausgabeort& Reihe = a.Reihe ? a : b;
        const Ausgabeort& Fest = a.Reihe ? b : a;
        if (Fest.Ort.empty()) continue;
        const std::string Name = NameIn(Reihe, Fest.Ort);
        if (Name.empty()) continue;
        if (b.Reihe) throw Eingabefehler(b.Option + ": " + Bild(b, Name) + " ist dieselbe Datei wie bei " + a.Option);
        throw Eingabefehler(b.Option + ": " + inZeichen(b.Pfad) + " ist dieselbe Datei wie " + Bild(a, Name) + " bei " +
                            a.Option);
      }
    }
}

// Die Ausgaben eines Aufrufs, alle vor der Rechnung geöffnet oder geprüft: eine
// falsche Angabe soll nicht erst nach Stunden auffallen.
struct Ziele {
  std::unique_ptr<StromSenke> Standardausgabe;  // für --csv - oder --ergebnis - (auch /dev/stdout)
  std::unique_ptr<Zieldatei> CsvDatei, ErgebnisDatei;
  std::unique_ptr<Verdichter> CsvVerdichter, ErgebnisVerdichter;  // nur für .csv.gz und .csv.zst
  Senke* Csv = nullptr;                                           // nullptr: keine Zeitreihe
  Senke* Ergebnis = nullptr;                                      // nullptr: keine Endstände je Lauf
  std::string Teilordner;                                         // für die Zwischendateien später Läufe
  QImage Legende;                                                 // leer: keine gewünscht

  // Am Ende, wenn alles gut ging: jeder Strom zu Ende geschrieben, die Dateien
  // geschlossen und zu denen gelegt, die zusammen erscheinen.
  void schliesse(const Optionen& Angaben, Aufgeschoben& Spaeter)
  {
    // Erst das Ende jedes verdichteten Stroms, dann ist die Datei fertig.
    if (CsvVerdichter) CsvVerdichter->schliesse();
    if (ErgebnisVerdichter) ErgebnisVerdichter->schliesse();
    if (Standardausgabe) Standardausgabe->leere();
    for (std::unique_ptr<Zieldatei>* Datei : {&CsvDatei, &ErgebnisDatei})
      if (*Datei) {
        (*Datei)->schliesse();
        Spaeter.lege(std::move(*Datei));
      }
    if (!Angaben.Legende.empty()) Spaeter.lege(alsBilddatei(Legende, "--legende", Angaben.Legende));
  }
};

// Vorsatz: der Kopf der Felder der Bedingung vor dem der Zeilen; leer ohne
// Strategien: wie viele die Spalten zählen (Bedingung::Strategien)
Ziele richteZieleEin(const Optionen& Angaben, const Laufbereich& Bereich, const std::string& Vorsatz,
                     int32_t Strategien, std::FILE* Aus)
{
  // Je Option: ob sie auf die Standardausgabe gehen kann, ob sie je Lauf eine Datei schreibt
  const std::tuple<const char*, const std::string*, bool, bool> Dateien[] = {
      {"--csv", &Angaben.Csv, true, false},
      {"--ergebnis", &Angaben.Ergebnis, true, false},
      {"--gitter", &Angaben.Gitter, false, true},
      {"--gitterfolge", &Angaben.Gitterfolge, false, false},
      {"--diagramm", &Angaben.Diagramm, false, true},
      {"--legende", &Angaben.Legende, false, false},
      {"--protokoll", &Angaben.Protokoll, true, false},
      {"--zusammenfassung", &Angaben.Zusammenfassung, true, false}};
  std::vector<Ausgabeort> Orte;
  for (const auto& [Option, Pfad, Text, jeLauf] : Dateien)
    if (!Pfad->empty()) Orte.push_back(OrtVon(Option, *Pfad, Text, jeLauf && Bereich.Namen.Reihe(), Aus));
  pruefeVerschieden(Orte, Bereich);

  Ziele Ausgaben;
  const auto oeffne = [&](const char* Option, const std::string& Pfad, std::unique_ptr<Zieldatei>& Datei,
                          std::unique_ptr<Verdichter>& Verdichtet, const std::string& Kopf) -> Senke* {
    Senke* s = nullptr;
    if (!Pfad.empty() && aufStandardausgabe(Pfad, Aus)) {
      Ausgaben.Standardausgabe = std::make_unique<StromSenke>(Aus, "Standardausgabe");
      s = Ausgaben.Standardausgabe.get();
    } else if (!Pfad.empty()) {
      pruefeZiel(Option, Pfad);
      Datei = std::make_unique<Zieldatei>(Option, Pfad);
      s = Datei.get();
    }
    if (s && VerdichtungVon(Pfad) != Verdichtung::keine) {
      Verdichtet = std::make_unique<Verdichter>(VerdichtungVon(Pfad), *s, Pfad);
      s = Verdichtet.get();
    }
    if (s) s->schreibe(Kopf.data(), Kopf.size());
    return s;
  };
  Ausgaben.Csv = oeffne("--csv", Angaben.Csv, Ausgaben.CsvDatei, Ausgaben.CsvVerdichter,
                        Vorsatz + Csvkopf(Strategien, Angaben.LangeForm));
  Ausgaben.Ergebnis = oeffne("--ergebnis", Angaben.Ergebnis, Ausgaben.ErgebnisDatei, Ausgaben.ErgebnisVerdichter,
                             Vorsatz + Ergebniskopf(Strategien, Angaben.Bis.Art == Endbedingung::Schwelle));
  if (!Angaben.Protokoll.empty()) pruefeZiel("--protokoll", Angaben.Protokoll);
  if (!Angaben.Gitterfolge.empty()) pruefeZiel("--gitterfolge", Angaben.Gitterfolge);
  if (!Angaben.Zusammenfassung.empty() && !aufStandardausgabe(Angaben.Zusammenfassung, Aus))
    pruefeZiel("--zusammenfassung", Angaben.Zusammenfassung);
  // Die letzte Bedingung und der letzte Startwert haben die meisten Ziffern und so den längsten Namen.
  const auto letzter = static_cast<uint32_t>(Bereich.ersterStartwert + Bereich.Laeufe - 1);
  for (const auto& [Option, Pfad] : {std::pair{"--gitter", &Angaben.Gitter}, {"--diagramm", &Angaben.Diagramm}})
    if (!Pfad->empty())
      for (const auto& [Bedingung, Startwert] : {std::pair{Bereich.Bedingungen.front(), Bereich.ersterStartwert},
                                                 std::pair{Bereich.Bedingungen.back(), letzter}})
        pruefeZiel(Option, Bereich.Namen(*Pfad, Bedingung, Startwert));
  if (!Angaben.Legende.empty()) {
    pruefeZiel("--legende", Angaben.Legende);
    Farbsatz = Angaben.Farben;
    Ausgaben.Legende = zeichneLegende(Strategien);
  }
  // Zwischendateien neben die CSV, wo sie schon Platz findet; sonst in den temporären Ordner
  Ausgaben.Teilordner = Ausgaben.CsvDatei && !Ausgaben.CsvDatei->Ordner().empty() ? Ausgaben.CsvDatei->Ordner()
                                                                                  : OrdnerFuerZwischendateien();
  return Ausgaben;
}

// Die Läufe werden in der Reihenfolge der Startwerte vergeben; der früheste
// unfertige schreibt seine Zeilen direkt in die Ausgabe, jeder spätere in eine
// Zwischendatei, die angehängt wird, sobald alle vor ihm fertig sind. So bleibt
// der Speicher flach, und die Ausgabe hängt nicht von der Zahl der Threads ab.
class GeordneteAusgabe {
 public:
  // Für jeden Lauf, sobald er und alle vor ihm in der Ausgabe stehen, in Reihenfolge
  using Abschluss = std::function<void(uint64_t Lauf, const Stand& Ende)>;

  // Ziel nullptr: keine Zeitreihe, nur die Endstände in Reihenfolge. Vorsprung:
  // so viele Läufe darf die Vergabe der Ausgabe voraus sein, denn jeder
  // wartende belegt eine Zwischendatei.
  GeordneteAusgabe(Senke* Ziel_, std::string Teilordner_, uint64_t Laeufe_, uint64_t Vorsprung_, Abschluss Sammle_)
      : Ziel(Ziel_),
        Teilordner(std::move(Teilordner_)),
        Laeufe(Laeufe_),
        Vorsprung(Vorsprung_),
        Sammle(std::move(Sammle_))
  {
  }

  struct Auftrag {
    uint64_t Lauf = 0;        // 0 bis Laeufe − 1
    Senke* Zeilen = nullptr;  // die Ausgabe selbst, Teil oder nullptr ohne Zeitreihe
    std::unique_ptr<Zwischendatei> Teil;
  };

  // Der nächste Lauf; nullopt, wenn alle vergeben sind oder Halt verlangt ist.
  std::optional<Auftrag> vergib(const std::stop_token& Halt)
  {
    Auftrag A;
    bool direkt = false;
    {
      std::unique_lock Sperre(Zugriff);
      if (!Weiter.wait(Sperre, Halt, [&] { return naechster >= Laeufe || naechster < gesammelt + Vorsprung; }) ||
          naechster >= Laeufe)
        return std::nullopt;
      A.Lauf = naechster++;
      direkt = A.Lauf == gesammelt;
    }
    if (Ziel && direkt) A.Zeilen = Ziel;
    if (Ziel && !direkt) {
      A.Teil = std::make_unique<Zwischendatei>(Teilordner);
      A.Zeilen = A.Teil.get();
    }
    return A;
  }

  // Der Lauf ist fertig, seine Zeilen geschrieben: er und jeder fertige nach
  // ihm, dessen Vorgänger alle in der Ausgabe stehen, kommen hinein.
  void gibAb(Auftrag A, const Stand& Ende)
  {
    std::lock_guard Sperre(Zugriff);
    fertig[A.Lauf] = Fertig{std::move(A.Teil), Ende};
    for (auto f = fertig.find(gesammelt); f != fertig.end(); f = fertig.find(gesammelt)) {
      if (f->second.Teil) f->second.Teil->kopiereNach(*Ziel);
      Sammle(gesammelt, f->second.Ende);
      fertig.erase(f);
      ++gesammelt;
    }
    Weiter.notify_all();
  }

  uint64_t Gesammelt()
  {
    std::lock_guard Sperre(Zugriff);
    return gesammelt;
  }

 private:
  struct Fertig {
    std::unique_ptr<Zwischendatei> Teil;  // nullptr: schrieb direkt in die Ausgabe
    Stand Ende;
  };
  Senke* const Ziel;
  const std::string Teilordner;
  const uint64_t Laeufe;
  const uint64_t Vorsprung;
  const Abschluss Sammle;
  std::mutex Zugriff;
  std::condition_variable_any Weiter;
  uint64_t naechster = 0;  // der nächste zu vergebende Lauf
  uint64_t gesammelt = 0;  // so viele Läufe stehen vollständig in der Ausgabe
  std::map<uint64_t, Fertig> fertig;
};

// Was die Threads dem Hauptthread melden
struct Threadlage {
  std::string Fehlertext;                 // der erste Fehler; leer: keiner
  std::atomic<uint64_t> Generationen{0};  // fertig gerechnet, für den Fortschritt
};

// Was jeder Thread über die Läufe wissen muss
struct Laufplan {
  const Optionen& Angaben;
  Laufzuordnung Zuordnung;
  const std::vector<Bedingung>& Bedingungen;
  bool Spalten;  // die Zeilen tragen die Felder der Bedingung
  Laufnamen Namen;
  Laufwunsch Wunsch;
  Aufgeschoben& Spaeter;  // die Bilder je Lauf, bis die Reihe gelang
  Gitterfolge* Folge;     // nullptr: keine --gitterfolge
};

// Ein Thread: Läufe nacheinander, bis keiner mehr da ist oder Halt verlangt ist.
// Was nach der Prüfung der Eingabe scheitert, ist ein Fehler beim Schreiben; er
// hält alle an.
void arbeite(const std::stop_token& Halt, const Laufplan& Plan, GeordneteAusgabe& Ausgabe, Threadlage& Lage)
{
  // Strg+C und Co. gehen an den Hauptthread, der alle anhält; hier weckt ihn nur,
  // wer wartet (SIGPIPE kommt ohnehin zu dem, der in die Pipe schreibt).
  sigset_t Signale;
  sigemptyset(&Signale);
  for (const int Signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&Signale, Signal);
  ::pthread_sigmask(SIG_BLOCK, &Signale, nullptr);
  // Die Farben gibt es je Thread, wie die Welt; sie ändern nur die Bilder.
  Farbsatz = Plan.Angaben.Farben;
  Rechner Rechnung(Plan.Wunsch);
  while (auto Auftrag = Ausgabe.vergib(Halt)) {
    const Bedingung& B = Plan.Bedingungen[Plan.Zuordnung.Bedingung(Auftrag->Lauf)];
    const uint32_t Startwert = Plan.Zuordnung.Startwert(Auftrag->Lauf);
    std::unique_ptr<CsvSchreiber> Zeilen;
    if (Auftrag->Zeilen) Zeilen = std::make_unique<CsvSchreiber>(*Auftrag->Zeilen, B.Strategien);
    if (Zeilen && Plan.Spalten) Zeilen->Vorsatz = Bedingungsfelder(B);
    if (Zeilen) Zeilen->Lang = Plan.Angaben.LangeForm;
    Gitterziel Gitter;
    if (Plan.Folge)
      Gitter = [&, Lauf = Auftrag->Lauf](uint64_t Nummer, const tStartbild& Bild) {
        Plan.Folge->schreibe(Lauf, Nummer, Gitterwerte(Bild));
      };
    const Stand Ende = Rechnung.laufe(Startwert, B.Versuch, Zeilen.get(), Lage.Generationen, Halt, Gitter);
    if (Halt.stop_requested()) break;
    if (Zeilen) Zeilen->leere();
    if (!Plan.Angaben.Gitter.empty()) {
      const std::string Pfad = Plan.Namen(Plan.Angaben.Gitter, B.Nummer, Startwert);
      if (Plan.Wunsch.mitGitter) {
        Plan.Spaeter.lege(alsBilddatei(Rechnung.Gitterbild(), "--gitter", Pfad));
      } else {
        const std::string Text = istNpyname(Pfad) ? Rechnung.Gitternpy() : Rechnung.Gittertext(Startwert);
        Plan.Spaeter.lege(alsDatei("--gitter", Pfad, Text.data(), Text.size()));
      }
    }
    if (Plan.Wunsch.mitDiagramm)
      Plan.Spaeter.lege(
          alsBilddatei(Rechnung.Diagrammbild(), "--diagramm", Plan.Namen(Plan.Angaben.Diagramm, B.Nummer, Startwert)));
    Ausgabe.gibAb(std::move(*Auftrag), Ende);
  }
}

// Startet die Threads und wartet auf sie; zeigt derweil den Fortschritt und hält
// alle an, sobald einer scheitert oder ein Signal den Abbruch verlangt.
void rechneAlle(uint64_t Threads, const Laufplan& Plan, GeordneteAusgabe& Ausgabe, Threadlage& Lage,
                Fortschritt& Balken)
{
  try {
    rechneNebeneinander(
        Threads, [&](const std::stop_token& Halt) { arbeite(Halt, Plan, Ausgabe, Lage); },
        [&] {
          Balken.zeige(Ausgabe.Gesammelt(), Lage.Generationen.load(std::memory_order_relaxed));
          return Abbruchsignal != 0;
        },
        wecke);
  } catch (const std::exception& e) {
    Lage.Fehlertext = e.what();
  }
}

int meldeAbbruch(std::FILE* Fehler)
{
  std::fprintf(Fehler, "kontorlauf: %s\n", Abbruchmeldung(Abbruchsignal).c_str());
  return Abbruchcode(Abbruchsignal);
}

// Offene Deskriptoren unter Grenze: neue bekommen die kleinste freie Nummer
// darunter, geerbte mit höherer Nummer belegen keine.
uint64_t offeneDeskriptoren(uint64_t Grenze)
{
  uint64_t n = 0;
  if (DIR* Liste = ::opendir("/proc/self/fd")) {
    const int eigene = ::dirfd(Liste);
    while (const dirent* Eintrag = ::readdir(Liste)) {
      if (Eintrag->d_name[0] == '.') continue;
      const uint64_t Fd = std::strtoull(Eintrag->d_name, nullptr, 10);
      n += Fd < Grenze && Fd != static_cast<uint64_t>(eigene);
    }
    ::closedir(Liste);
    return n;
  }
  for (uint64_t Fd = 0; Fd < std::min<uint64_t>(Grenze, 65536); ++Fd) n += ::fcntl(static_cast<int>(Fd), F_GETFD) != -1;
  return n;
}

// Wie viele Läufe die Vergabe der Ausgabe voraus sein darf. Jeder davon kann bis
// zum Anhängen eine Zwischendatei offen halten und beim Speichern eines Bildes
// eine temporäre Datei: das Limit offener Dateien (ulimit -n) begrenzt ihn. Mit
// weniger Vorsprung entsteht dieselbe Ausgabe, nur weniger nebeneinander.
uint64_t erlaubterVorsprung(uint64_t Threads, bool mitTeilen, bool mitBildern)
{
  const uint64_t Wunsch = 2 * Threads;
  const uint64_t je = uint64_t{mitTeilen} + uint64_t{mitBildern};
  rlimit Grenze{};
  if (je == 0 || ::getrlimit(RLIMIT_NOFILE, &Grenze) != 0 || Grenze.rlim_cur == RLIM_INFINITY) return Wunsch;
  constexpr uint64_t Reserve = 3;  // für das, was nebenher kurz eine Datei öffnet
  const uint64_t offen = offeneDeskriptoren(Grenze.rlim_cur) + Reserve;
  const uint64_t frei = Grenze.rlim_cur > offen ? Grenze.rlim_cur - offen : 0;
  if (frei < je)
    throw Eingabefehler("zu wenige offene Dateien erlaubt (ulimit -n " + std::to_string(Grenze.rlim_cur) +
                        "): " + std::to_string(offen - Reserve) + " sind schon offen, die Läufe brauchen " +
                        std::to_string(je + Reserve) + " weitere");
  return std::min(Wunsch, frei / je);
}

void schreibeText(std::FILE* Aus, const std::string& Text)
{
  StromSenke Ausgabe(Aus, "Standardausgabe");
  Ausgabe.schreibe(Text.data(), Text.size());
  Ausgabe.leere();
}

// --hilfe oder --version: nur ein Text, keine Rechnung
int zeigeAuskunft(const Optionen& Angaben, std::FILE* Aus)
{
  schreibeText(Aus, Angaben.Hilfe ? Hilfetext() : std::string("kontorlauf (Kontorspiel) ") + KontorVersion + "\n");
  return 0;
}

// Ohne --seed ein Startwert aus der Uhr, und die Fehlerausgabe nennt ihn, damit
// sich der Lauf wiederholen lässt.
uint32_t waehleStartwert(const Optionen& Angaben, std::FILE* Fehler)
{
  if (Angaben.Seed) return *Angaben.Seed;
  Randomize();
  // Alle Startwerte der Läufe sollen unter 2^32 bleiben.
  const auto Startwert = static_cast<uint32_t>(RandSeed % (uint64_t{4294967296u} - Angaben.Laeufe + 1));
  std::fprintf(Fehler, "kontorlauf: Startwert %u (wiederholen mit --seed %u)\n", Startwert, Startwert);
  std::fflush(Fehler);
  return Startwert;
}

// Der Plan und jede Datei, aus der ein Teil des Aufbaus las, je einmal: ein
// Wert, der keine Datei ist, nennt ein eingebautes Startbild.
void sammleEingaben(Protokoll& P, const Optionen& Angaben, const std::vector<Bedingung>& Bedingungen)
{
  if (!Angaben.Versuchsplan.empty()) P.Eingaben.push_back({"--versuchsplan", Angaben.Versuchsplan});
  std::set<std::string> Gesehen;
  for (const Bedingung& B : Bedingungen)
    for (size_t k = 0; k < B.Werte.size(); ++k) {
      const tAufbauteil& Teil = *Modellteile()[k];
      std::error_code Fehler;
      if (B.nennt(k) && Teil.lade && std::filesystem::is_regular_file(B.Werte[k], Fehler) &&
          Gesehen.insert(B.Werte[k]).second)
        P.Eingaben.push_back({"--" + std::string(Teil.Name()), B.Werte[k]});
    }
}

// Zum Schluss, wenn alle Ausgaben fertig geschrieben sind: das Protokoll mit
// jeder Datei, die der Aufruf schrieb, gelesen, wo sie vor dem Übernehmen steht
void schreibeProtokoll(Protokoll& P, const Optionen& Angaben, const std::vector<Bedingung>& Bedingungen,
                       uint32_t ersterStartwert, uint64_t gewuenscht, uint64_t Threads, const Laufnamen& Namen,
                       Aufgeschoben& Spaeter, std::FILE* Aus)
{
  P.Zufall = Zufallsname(Angaben);
  P.ersterStartwert = ersterStartwert;
  P.Laeufe = Angaben.Laeufe;
  P.StartwertAusUhr = !Angaben.Seed;
  P.Generationen = Angaben.Generationen;
  P.Bis = Bisname(Angaben.Bis);
  P.Jede = Angaben.Jede;
  for (const Bedingung& B : Bedingungen) {
    P.Bedingungen.push_back({B.Nummer, {}, {}});
    for (size_t k = 0; k < B.Werte.size(); ++k) {
      if (!B.nennt(k)) continue;
      const tAufbauteil& Teil = *Modellteile()[k];
      P.Bedingungen.back().Werte.emplace_back(Teil.Name(), B.Werte[k]);
      if (Teil.lade && !B.Werte[k].empty())
        P.Bedingungen.back().Inhalte.emplace_back(Teil.Name(), Inhaltssumme(Teil, B.Versuch));
    }
  }
  sammleEingaben(P, Angaben, Bedingungen);
  P.ThreadsGewuenscht = gewuenscht;
  P.Threads = Threads;
  const auto nimm = [&](const char* Option, const std::string& Pfad) {
    P.Dateien.push_back({Option, Pfad, Spaeter.Inhalt(Pfad)});
  };
  for (const auto& [Option, Pfad] : {std::pair{"--csv", &Angaben.Csv},
                                     {"--ergebnis", &Angaben.Ergebnis},
                                     {"--zusammenfassung", &Angaben.Zusammenfassung}})
    if (!Pfad->empty()) nimm(Option, aufStandardausgabe(*Pfad, Aus) ? "-" : *Pfad);
  for (const auto& [Option, Pfad] : {std::pair{"--gitter", &Angaben.Gitter}, {"--diagramm", &Angaben.Diagramm}})
    if (!Pfad->empty())
      for (const Bedingung& B : Bedingungen)
        for (uint64_t k = 0; k < Angaben.Laeufe; ++k)
          nimm(Option, Namen(*Pfad, B.Nummer, static_cast<uint32_t>(ersterStartwert + k)));
  if (!Angaben.Legende.empty()) nimm("--legende", Angaben.Legende);
  if (!Angaben.Gitterfolge.empty()) nimm("--gitterfolge", Angaben.Gitterfolge);
  P.Ende = std::chrono::system_clock::now();
  const std::string Text = P.Text();
  Spaeter.lege(alsDatei("--protokoll", Angaben.Protokoll, Text.data(), Text.size()));
}

// Mit der Kongruenz: ob Läufe einer Bedingung dieselben Zahlen ziehen. Die
// Bedingungen untereinander teilen die Startwerte mit Absicht. Das Zählen
// hört auf ein Abbruchsignal, wie die Läufe danach.
void warneVorUeberlappung(const Optionen& Angaben, const std::vector<Bedingung>& Bedingungen, uint32_t Startwert,
                          std::FILE* Fehler)
{
  if (Angaben.Zufall != Zufallsart::Kongruenz) return;
  // Die Bedingung, deren Läufe die meisten Züge nehmen: ihre Strecken sind die längsten.
  const tVersuch& Meiste =
      std::max_element(Bedingungen.begin(), Bedingungen.end(), [&](const Bedingung& a, const Bedingung& b) {
        return hoechsteZuege(Angaben.Generationen, a.Versuch) < hoechsteZuege(Angaben.Generationen, b.Versuch);
      })->Versuch;
  std::string Warnung;
  rechneNebeneinander(
      1,
      [&](const std::stop_token& Halt) {
        Warnung = Ueberlappungswarnung(Startwert, Angaben.Laeufe, Angaben.Generationen, Meiste,
                                       Schreibweise::Befehlszeile, Halt);
      },
      [] { return Abbruchsignal != 0; });
  if (Warnung.empty()) return;
  std::fputs(Warnung.c_str(), Fehler);
  std::fflush(Fehler);
}

// --gitterfolge, wenn gewünscht: ein Feld für alle Läufe, also eine Größe für alle Bedingungen
std::unique_ptr<Gitterfolge> oeffneGitterfolge(const Optionen& Angaben, const std::vector<Bedingung>& Bedingungen,
                                               uint64_t Laeufe)
{
  if (Angaben.Gitterfolge.empty()) return nullptr;
  const tVersuch& Erste = Bedingungen.front().Versuch;
  for (const Bedingung& B : Bedingungen)
    if (B.Versuch.Zeilen != Erste.Zeilen || B.Versuch.Spalten != Erste.Spalten)
      throw Eingabefehler("--gitterfolge: Bedingung " + std::to_string(B.Nummer) + " hat " +
                          std::to_string(B.Versuch.Spalten) + "x" + std::to_string(B.Versuch.Zeilen) + " Partner, " +
                          "Bedingung " + std::to_string(Bedingungen.front().Nummer) + " " +
                          std::to_string(Erste.Spalten) + "x" + std::to_string(Erste.Zeilen) +
                          "; ein Feld braucht eine Größe für alle");
  return std::make_unique<Gitterfolge>(Angaben.Gitterfolge, Laeufe, Raster{Angaben.Generationen, Angaben.Jede}.Zeilen(),
                                       Erste.Zeilen, Erste.Spalten);
}

// Die Läufe ab ersterStartwert je Bedingung, mit allen Ausgaben; gibt den Exit-Code zurück.
// mehrereBedingungen: der Plan hat mehr als eine, auch wenn --bedingung nur eine wählte.
int rechne(const Optionen& Angaben, const std::vector<Bedingung>& Bedingungen, bool mehrereBedingungen,
           uint32_t ersterStartwert, Protokoll* Bericht, std::FILE* Aus, std::FILE* Fehler)
{
  const uint64_t K = Angaben.Laeufe;
  // Jede Bedingung mit denselben Startwerten, eine nach der anderen
  const uint64_t Laeufe = Bedingungen.size() * K;
  const bool Spalten = mitBedingungsspalten(Angaben);
  const Laufnamen Namen{K > 1, mehrereBedingungen};
  Laufbereich Bereich{Namen, {}, ersterStartwert, K};
  for (const Bedingung& B : Bedingungen) Bereich.Bedingungen.push_back(B.Nummer);
  Aufgeschoben Spaeter;
  const int32_t Strategien = Bedingungen.front().Strategien;
  Ziele Ausgaben =
      richteZieleEin(Angaben, Bereich, Spalten ? Bedingungskopf(Bedingungen.front()) : "", Strategien, Aus);
  // Vor dem Zählen der offenen Dateien: auch sie bleibt bis zum Schluss offen.
  const std::unique_ptr<Gitterfolge> Folge = oeffneGitterfolge(Angaben, Bedingungen, Laeufe);
  // Zusammengeführt wird auf einem Thread.
  const bool Zusammen = !Angaben.Zusammenfuehren.empty();
  const uint64_t Erlaubt = Angaben.Threads ? *Angaben.Threads : alleKerne();
  const uint64_t gewuenscht = Zusammen ? 1 : std::min<uint64_t>(Erlaubt, Laeufe);
  const uint64_t Vorsprung =
      erlaubterVorsprung(gewuenscht, Ausgaben.Csv != nullptr, !Angaben.Gitter.empty() || !Angaben.Diagramm.empty());
  // Mehr Threads als Läufe im Vorsprung warteten nur.
  const uint64_t Threads = std::min(gewuenscht, Vorsprung);

  const Laufzuordnung Zuordnung{ersterStartwert, K};
  Laufplan Plan{Angaben, Zuordnung, Bedingungen, Spalten, Namen, {}, Spaeter, Folge.get()};
  Plan.Wunsch.Generationen = Angaben.Generationen;
  Plan.Wunsch.SchrittweiteIndex = Angaben.SchrittweiteIndex;
  Plan.Wunsch.mitGitter = !Angaben.Gitter.empty() && !istStartbildname(Angaben.Gitter) && !istNpyname(Angaben.Gitter);
  Plan.Wunsch.mitDiagramm = !Angaben.Diagramm.empty();
  Plan.Wunsch.mitEinheitlich = Ausgaben.Ergebnis != nullptr;
  Plan.Wunsch.Bis = Angaben.Bis;
  Plan.Wunsch.Jede = Angaben.Jede;
  Plan.Wunsch.Zufall = Angaben.Zufall;
  Plan.Wunsch.Rechenthreads = Zusammen ? 1 : RechenthreadsJeWelt(Erlaubt, Laeufe);

  std::vector<Zusammenfassung> Summen = leereZusammenfassungen(Bedingungen);
  const auto Sammle = [&](uint64_t Lauf, const Stand& Ende) {
    const size_t b = Zuordnung.Bedingung(Lauf);
    Summen[b].nimm(Ende);
    if (!Ausgaben.Ergebnis) return;
    std::string Zeile =
        Ergebniszeile(Zuordnung.Startwert(Lauf), Ende, Strategien, Angaben.Bis.Art == Endbedingung::Schwelle);
    if (Spalten) Zeile = Bedingungsfelder(Bedingungen[b]) + Zeile;
    Ausgaben.Ergebnis->schreibe(Zeile.data(), Zeile.size());
  };
  GeordneteAusgabe Ausgabe(Ausgaben.Csv, Ausgaben.Teilordner, Laeufe, Vorsprung, Sammle);
  Threadlage Lage;
  // Geht eine Zeitreihe selbst auf das Terminal, würde der Balken sie zerreißen.
  const bool TextAufTerminal = Ausgaben.Standardausgabe && ::isatty(::fileno(Aus)) == 1;
  Fortschritt Balken(TextAufTerminal ? nullptr : Fehler, Laeufe, Angaben.Generationen);

  if (!Zusammen) {
    rechneAlle(Threads, Plan, Ausgabe, Lage, Balken);
  } else {
    std::vector<std::string> Teile = fuegeZusammen(Angaben, Bedingungen, ersterStartwert, Ausgaben.Csv, Sammle);
    if (Bericht) Bericht->Teile = std::move(Teile);
  }
  Balken.schliesse();

  // Was der Abbruch an Fehlern auslöst (ein unterbrochenes write), ist keiner.
  if (Abbruchsignal) return meldeAbbruch(Fehler);
  if (!Lage.Fehlertext.empty()) {
    std::fprintf(Fehler, "kontorlauf: %s\n", Lage.Fehlertext.c_str());
    return 1;
  }
  const std::string Text =
      Zusammenfassungen(Summen, Bedingungen, Spalten, ersterStartwert, Angaben.Generationen, Bisname(Angaben.Bis));
  // Alles erst fertig geschrieben, dann alles zusammen übernommen: scheitert
  // eine Datei, auch das Protokoll, erscheint keine, und die alten bleiben.
  const bool SummeInDatei = !Angaben.Zusammenfassung.empty() && !aufStandardausgabe(Angaben.Zusammenfassung, Aus);
  if (SummeInDatei) Spaeter.lege(alsDatei("--zusammenfassung", Angaben.Zusammenfassung, Text.data(), Text.size()));
  Ausgaben.schliesse(Angaben, Spaeter);
  if (Folge) Spaeter.lege(Folge->fertig());
  if (Bericht)
    schreibeProtokoll(*Bericht, Angaben, Bedingungen, ersterStartwert, gewuenscht, Threads, Namen, Spaeter, Aus);
  Spaeter.uebernimm();
  if (!SummeInDatei && (!Ausgaben.Standardausgabe || !Angaben.Zusammenfassung.empty())) schreibeText(Aus, Text);
  return 0;
}

}  // namespace

int kontorlauf(const std::vector<std::string>& Argumente, std::FILE* Aus, std::FILE* Fehler)
{
  return kontorlauf(Argumente, Aus, Fehler, Argumente);
}

int kontorlauf(const std::vector<std::string>& Argumente, std::FILE* Aus, std::FILE* Fehler,
               const std::vector<std::string>& Befehlszeile)
{
  const auto Beginn = std::chrono::system_clock::now();
  try {
    const Optionen Angaben = liesOptionen(Argumente);
    if (Angaben.Hilfe || Angaben.Version) return zeigeAuskunft(Angaben, Aus);
    if (!Angaben.Ordner.empty() && Angaben.Wiederholen.empty()) throw Eingabefehler("--ordner: nur mit --wiederholen");
    if (!Angaben.Wiederholen.empty()) return wiederhole(Argumente, Angaben, Aus, Fehler);
    pruefeZusammenfuehren(Angaben);
    RechteNeuerDateien();
    if (Angaben.Fortsetzen) return setzeFort(Argumente, Angaben, Aus, Fehler);
    // Plan und Startbilder vor allem anderen: eine falsche Angabe soll keinen Startwert melden.
    std::vector<Bedingung> Bedingungen = liesBedingungen(Angaben);
    const bool mehrereBedingungen = Bedingungen.size() > 1;
    if (Angaben.Bedingung) {
      // Ohne Plan gibt es nur die eine Bedingung der Optionen; eine Nummer dazu
      // wählte nichts und sähe doch aus, als täte sie es.
      if (!mitPlan(Angaben))
        throw Eingabefehler(
            "--bedingung: nur mit --versuchsplan oder --variiere; ohne Plan gibt es nur die eine Bedingung");
      if (*Angaben.Bedingung > Bedingungen.size())
        throw Eingabefehler("--bedingung: " + std::to_string(*Angaben.Bedingung) + ", der Plan hat nur " +
                            Anzahl(Bedingungen.size(), "Bedingung", "Bedingungen"));
      Bedingungen = {Bedingungen[*Angaben.Bedingung - 1]};
    }
    const Wecker Wachhalter;
    const uint32_t Startwert = waehleStartwert(Angaben, Fehler);
    // Die Teile warnten schon, als sie gerechnet wurden.
    if (Angaben.Zusammenfuehren.empty()) warneVorUeberlappung(Angaben, Bedingungen, Startwert, Fehler);
    // Kam der Abbruch beim Zählen, beginnen die Läufe gar nicht erst.
    if (Abbruchsignal) return meldeAbbruch(Fehler);
    std::optional<Protokoll> Bericht;
    if (!Angaben.Protokoll.empty()) {
      Bericht.emplace();
      Bericht->Beginn = Beginn;
      Bericht->Befehlszeile.push_back("kontorlauf");
      Bericht->Befehlszeile.insert(Bericht->Befehlszeile.end(), Befehlszeile.begin(), Befehlszeile.end());
      std::error_code Fehlercode;
      Bericht->Arbeitsordner = std::filesystem::current_path(Fehlercode).string();
    }
    return rechne(Angaben, Bedingungen, mehrereBedingungen, Startwert, Bericht ? &*Bericht : nullptr, Aus, Fehler);
  } catch (const Eingabefehler& e) {
    std::fprintf(Fehler, "kontorlauf: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    // Ein open an einer FIFO, die niemand liest, endet erst mit dem Abbruch.
    if (Abbruchsignal) return meldeAbbruch(Fehler);
    // Schreibfehler und was sonst nach der Prüfung scheitert (kein Speicher mehr)
    std::fprintf(Fehler, "kontorlauf: %s\n", e.what());
    return 1;
  }
}
