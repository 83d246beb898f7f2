// Die Rechnung des Python-Moduls kontorspiel: eine Welt zum Schritt für
// Schritt Ansehen und ganze Reihen auf mehreren Threads, über demselben Kern
// wie das Programm und kontorlauf. Die Oberfläche für Python (Namen der
// Argumente, Schreibweisen, DataFrames) steht in kontorspiel/__init__.py.
//
// Zufallsquelle, Welt, Diagramm und Farbsatz gibt es je Thread (thread_local).
// Jeder Aufruf setzt sie für seine Dauer auf die eigenen und danach zurück;
// so stören sich mehrere Welten und Python-Threads nicht, und ein Programm, das
// das Modul in einem Thread mit eigener Welt lädt, findet seine danach wieder.

#include "KontorVersion.h"
#include "reihe/Gitterwerte.h"
#include "reihe/Laufschleife.h"
#include "reihe/Optionen.h"
#include "reihe/Schreiber.h"
#include "reihe/Stand.h"
#include "reihe/Ueberlappung.h"
#include "reihe/Versuchsplan.h"

#include "model/Aufbau.h"
#include "model/uWelt.h"
#include "platform/Farben.h"
#include "platform/TBitmap.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <type_traits>
#include <vector>

namespace py = pybind11;

namespace {

// Die Argumente in der Schreibweise von kontorlauf, nach dessen Regeln gelesen:
// eine falsche Angabe wird ValueError mit der Meldung, die kontorlauf druckte.
Optionen lies(const std::vector<std::string>& Argumente)
{
  try {
    return liesOptionen(Argumente);
  } catch (const Eingabefehler& e) {
    throw py::value_error(e.what());
  }
}

// Die Spalte des Startbilds unter den Modellteilen: Python gibt ein Bild auch selbst an.
size_t Startbildspalte()
{
  const auto& Teile = Modellteile();
  return static_cast<size_t>(std::find(Teile.begin(), Teile.end(), AufbauteilNamens("startbild")) - Teile.begin());
}

// Die Argumente samt Aufbau der Welt (Auszahlung, Anteile, Irrtum, Startbild),
// wie kontorlauf sie zu einer Bedingung liest; Startbildtext, wo Python ein Bild
// selbst angibt statt eines Namens oder einer Datei.
struct Aufbau {
  Optionen O;
  Bedingung B;
};
Aufbau liesAufbau(const std::vector<std::string>& Argumente, const std::optional<std::string>& Startbildtext)
{
  Aufbau A{lies(Argumente), {}};
  try {
    A.B = liesBedingungen(A.O).front();
  } catch (const Eingabefehler& e) {
    throw py::value_error(e.what());
  }
  if (Startbildtext) {
    try {
      // Wie aus einer Datei: eine Bytefolgemarke vorn zählt nicht.
      std::string_view Text = *Startbildtext;
      if (Text.starts_with(Bytefolgemarke)) Text.remove_prefix(Bytefolgemarke.size());
      A.B.Versuch.Startbild = liesStartbild(Text);
    } catch (const Versuchsfehler& e) {
      throw py::value_error(std::string("startbild: ") + e.what());
    }
    A.B.Werte[Startbildspalte()] = "(eigenes)";
  }
  // Schon hier, nicht erst beim Bau der Welt: ein Bild, das nicht zur Größe
  // passt, soll weder Speicher belegen noch einen Thread starten.
  if (const std::string Grund = pruefeVersuch(A.B.Versuch); !Grund.empty())
    throw py::value_error("startbild: " + Grund);
  return A;
}

// Der Aufbau in der Schreibweise der Spalten von kontorlauf, mit denselben
// Spalten: die Form der Welt (Größe, Nachbarschaft) nur, wo die Bedingung sie setzt
py::dict alsDict(const Bedingung& B)
{
  py::dict D;
  for (size_t k = 0; k < B.Werte.size(); ++k)
    if (B.nennt(k)) D[py::str(std::string(Modellteile()[k]->Name()))] = B.Werte[k];
  return D;
}

// Für die Dauer eines Aufrufs die eigene Zufallsquelle, Welt und Farben des
// Threads; danach wieder, was vorher galt, und die Quelle der Welt steht, wo
// der Aufruf sie ließ. Diagramm nullptr: geplottet wird nicht, und das Plotten
// zöge ohnehin keine Zufallszahl.
class Threadzustand {
 public:
  Threadzustand(Zufallszustand& Zufall, tWelt* W)
      : eigenerZufall(Zufall), Bereich(Zufall), alteWelt(Welt), altesDiagramm(Diagramm), alteFarben(Farbsatz)
  {
    Welt = W;
    Diagramm = nullptr;
    Farbsatz = &Standardfarben;
  }
  Threadzustand(const Threadzustand&) = delete;
  Threadzustand& operator=(const Threadzustand&) = delete;
  ~Threadzustand()
  {
    eigenerZufall = Zufallsbereich::jetzt();
    Welt = alteWelt;
    Diagramm = altesDiagramm;
    Farbsatz = alteFarben;
  }

 private:
  Zufallszustand& eigenerZufall;
  const Zufallsbereich Bereich;
  tWelt* const alteWelt;
  TDiagramm* const altesDiagramm;
  const TFarbsatz* const alteFarben;
};

// Wird als MemoryError mit dieser Meldung übersetzt: gesetzt statt über
// error_already_set geholt, so kann kein anstehendes Strg+C sie verdrängen.
struct Speichermangel : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Endet Python (atexit), während ein Thread ohne GIL rechnet oder auf eine Welt
// wartet, hält er an und kehrt zurück, bevor Python abbaut: holte er den GIL
// erst danach, beendete Python ihn mitten in C++, und das Programm bräche ab.
// Ohne GIL zählen die Aufrufe sich hier; atexit wartet, bis keiner mehr da ist.
struct Ohnegil {
  std::mutex M;
  std::condition_variable Leer;
  uint64_t laufend = 0;
  std::atomic<bool> Schluss{false};
};
Ohnegil& ohneGil()
{
  static Ohnegil* O = new Ohnegil;  // nie abgebaut: Threads können es bis zuletzt sehen
  return *O;
}

// Ein Aufruf, der den GIL abgeben wird: angelegt und abgebaut mit GIL, so dass
// atexit erst weitermacht, wenn der Thread den GIL zurück hat.
class Ohnegilaufruf {
 public:
  Ohnegilaufruf()
  {
    Ohnegil& O = ohneGil();
    if (O.Schluss) throw std::runtime_error("kontorspiel: Python endet, es wird nicht mehr gerechnet");
    std::lock_guard L(O.M);
    ++O.laufend;
  }
  Ohnegilaufruf(const Ohnegilaufruf&) = delete;
  Ohnegilaufruf& operator=(const Ohnegilaufruf&) = delete;
  ~Ohnegilaufruf()
  {
    Ohnegil& O = ohneGil();
    std::lock_guard L(O.M);
    if (--O.laufend == 0) O.Leer.notify_all();
  }
};

void beimEnde()
{
  Ohnegil& O = ohneGil();
  O.Schluss = true;
  py::gil_scoped_release ohneGIL;
  std::unique_lock L(O.M);
  O.Leer.wait(L, [&] { return O.laufend == 0; });
}

// Strg+C in Python, während ohne GIL gerechnet wird: der rufende Thread sieht
// alle Zehntelsekunde nach und hält die Rechnung dann an; ebenso, wenn Python endet.
bool unterbrochen()
{
  if (ohneGil().Schluss) return true;
  py::gil_scoped_acquire GIL;
  return PyErr_CheckSignals() != 0;
}

// Nach unterbrochen(), mit GIL: KeyboardInterrupt (oder was der Signalhandler
// warf), sonst endet Python.
[[noreturn]] void wirfUnterbrechung()
{
  if (PyErr_Occurred()) throw py::error_already_set();
  throw std::runtime_error("kontorspiel: Python endet, die Rechnung ist abgebrochen");
}

// Eine ganze Zahl aus Python, mit ihrem Text für Meldungen; was nicht in 64 Bit
// passt, wird zur Grenze, die jede Prüfung dann abweist.
struct Ganzzahl {
  int64_t Wert;
  std::string Text;
};
Ganzzahl ganz(const py::int_& Zahl)
{
  int Ueberlauf = 0;
  int64_t Wert = PyLong_AsLongLongAndOverflow(Zahl.ptr(), &Ueberlauf);
  if (Ueberlauf) Wert = Ueberlauf > 0 ? INT64_MAX : INT64_MIN;
  return {Wert, py::str(static_cast<const py::handle&>(Zahl)).cast<std::string>()};
}

// Eine Zahl aus der ersten Zeile einer Datei (memory.max, limit_in_bytes);
// nullopt, wo es die Datei nicht gibt oder sie "max" sagt
std::optional<uint64_t> Dateizahl(const std::string& Pfad)
{
  std::ifstream D(Pfad);
  uint64_t Zahl = 0;
  if (!(D >> Zahl)) return std::nullopt;
  return Zahl;
}

// Der Wert zu Schluessel in einer Datei aus Zeilen "Schluessel Wert" (memory.stat, meminfo)
std::optional<uint64_t> Eintrag(const std::string& Pfad, const std::string& Schluessel)
{
  std::ifstream D(Pfad);
  std::string Name;
  uint64_t Wert = 0;
  while (D >> Name >> Wert) {
    if (Name == Schluessel) return Wert;
    D.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return std::nullopt;
}

// Was eine Gruppe und jede darüber noch zulässt: Grenze weniger Belegtes, wobei
// der Seitencache, den der Kern freigeben kann, nicht als belegt zählt.
uint64_t Gruppenrest(std::string Ordner, const std::string& Wurzel, bool v2)
{
  uint64_t Rest = UINT64_MAX;
  for (;;) {
    const std::optional<uint64_t> Grenze = Dateizahl(Ordner + (v2 ? "/memory.max" : "/memory.limit_in_bytes"));
    const std::optional<uint64_t> Belegt = Dateizahl(Ordner + (v2 ? "/memory.current" : "/memory.usage_in_bytes"));
    if (Grenze && Belegt) {
      const uint64_t Cache = Eintrag(Ordner + "/memory.stat", v2 ? "inactive_file" : "total_inactive_file").value_or(0);
      const uint64_t Genutzt = *Belegt - std::min(*Belegt, Cache);
      Rest = std::min(Rest, *Grenze - std::min(*Grenze, Genutzt));
    }
    if (Ordner.size() <= Wurzel.size()) return Rest;
    Ordner.erase(Ordner.rfind('/'));
  }
}

// Wie viel Speicher diesem Prozess noch zusteht: MemAvailable, die Grenzen
// seiner cgroups (v2 und v1, die darüber eingeschlossen) und RLIMIT_AS. Ein zu
// großes Array legte numpy sonst an (der Kern gibt Adressen großzügig), und
// beim Füllen beendete der OOM-Killer den Prozess statt eines MemoryError.
uint64_t freierSpeicher()
{
  uint64_t Frei = UINT64_MAX;
  if (const std::optional<uint64_t> kB = Eintrag("/proc/meminfo", "MemAvailable:")) Frei = *kB * 1024;
  // Die Einhängungen der cgroups: Feld 4 die Wurzel, 5 der Ort, nach " - " Art, Quelle und Schalter
  struct Einhaengung {
    std::string Wurzel, Ort;
    bool v2;
  };
  std::vector<Einhaengung> Einhaengungen;
  std::ifstream Mounts("/proc/self/mountinfo");
  for (std::string Zeile; std::getline(Mounts, Zeile);) {
    std::istringstream Felder(Zeile);
    std::string Nummer, Eltern, Geraet, Wurzel, Ort, Feld;
    Felder >> Nummer >> Eltern >> Geraet >> Wurzel >> Ort;
    while (Felder >> Feld && Feld != "-") {
    }
    std::string Art, Quelle, Schalter;
    Felder >> Art >> Quelle >> Schalter;
    if (Art == "cgroup2") Einhaengungen.push_back({Wurzel, Ort, true});
    if (Art == "cgroup" && ("," + Schalter + ",").find(",memory,") != std::string::npos)
      Einhaengungen.push_back({Wurzel, Ort, false});
  }
  // Die eigenen Gruppen: "0::/pfad" für v2, "N:…memory…:/pfad" für v1
  std::ifstream Gruppen("/proc/self/cgroup");
  for (std::string Zeile; std::getline(Gruppen, Zeile);) {
    const size_t a = Zeile.find(':'), b = Zeile.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const std::string Regler = Zeile.substr(a + 1, b - a - 1), Pfad = Zeile.substr(b + 1);
    const bool v2 = Regler.empty();
    if (!v2 && ("," + Regler + ",").find(",memory,") == std::string::npos) continue;
    for (const Einhaengung& E : Einhaengungen) {
      if (E.v2 != v2 || Pfad.compare(0, E.Wurzel.size(), E.Wurzel) != 0) continue;
      std::string Ordner = E.Ort + (E.Wurzel == "/" ? Pfad : Pfad.substr(E.Wurzel.size()));
      while (Ordner.size() > 1 && Ordner.back() == '/') Ordner.pop_back();
      Frei = std::min(Frei, Gruppenrest(Ordner, E.Ort, v2));
    }
  }
  rlimit Grenze{};
  const std::optional<uint64_t> Seiten = Dateizahl("/proc/self/statm");
  if (::getrlimit(RLIMIT_AS, &Grenze) == 0 && Grenze.rlim_cur != RLIM_INFINITY && Seiten) {
    const uint64_t Adressen = *Seiten * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    Frei = std::min<uint64_t>(Frei, Grenze.rlim_cur - std::min<uint64_t>(Grenze.rlim_cur, Adressen));
  }
  return Frei;
}

std::string MiB(uint64_t Bytes) { return std::to_string((Bytes + (1 << 20) - 1) >> 20) + " MiB"; }

// Was mehr braucht, als frei ist, wird MemoryError, bevor es angelegt ist:
// "Was brauchen N MiB Wofuer; frei sind F MiB (...)Rat", Frei nach freierSpeicher.
void pruefeFrei(const std::string& Was, uint64_t Bytes, uint64_t Frei, const std::string& Wofuer = "",
                const std::string& Rat = "")
{
  if (Bytes > Frei)
    throw Speichermangel(Was + " brauchen " + MiB(Bytes) + Wofuer + "; frei sind " + MiB(Frei) +
                         " (mit den Grenzen der cgroup und von ulimit -v)" + Rat);
}

// Die Bytes einer Welt in der Größe von V: je Partner er selbst und bis zu 64
// Bytes, die die Welt sonst über ihn hält (sein Typ, das Gezeichnete mit Typ,
// Füllung und Nummer, die Ebenen des Rechengitters mit gut 50 Bytes je Feld),
// dazu, was jede Welt fest hat. Eher zu viel: zu wenig gezählt, beendete der
// OOM-Killer den Prozess, wo sonst MemoryError käme.
uint64_t Weltbytes(const tVersuch& V)
{
  constexpr uint64_t jePartner = sizeof(tPartner) + 64;
  constexpr uint64_t fest = 1 << 20;
  return static_cast<uint64_t>(V.Spalten) * static_cast<uint64_t>(V.Zeilen) * jePartner + fest;
}

// So viele Partner rechnet schritt zwischen zwei Blicken auf die Uhr (und, ist
// eine Zehntelsekunde um, auf Strg+C): bei der Welt des Spiels alle 256
// Generationen, bei einer großen nach jeder.
constexpr uint64_t Pruefabstand = 256 * Partnerzahl;

// Eine Welt für Python: Zustand zwischen den Aufrufen, Zugriff nur unter Sperre.
class Einzelwelt {
  // f unter der Sperre der Welt und ohne GIL: wer die Sperre hält, kann so
  // den GIL holen (nach Strg+C sehen), ohne auf einen zu warten, der mit GIL
  // auf die Sperre wartet. Die Arrays hält der Aufrufer am Leben.
  // Das Warten auf die Sperre sieht alle Zehntelsekunde nach Strg+C: rechnet
  // ein anderer Thread lange schritt, kommt KeyboardInterrupt trotzdem gleich.
  template <class F>
  std::invoke_result_t<F> gesperrt(F f)
  {
    const Ohnegilaufruf Aufruf;
    {
      py::gil_scoped_release ohneGIL;
      std::unique_lock L(M, std::defer_lock);
      while (!L.try_lock_for(std::chrono::milliseconds(100)))
        if (unterbrochen()) break;
      if (L) return f();
    }
    wirfUnterbrechung();
  }

 public:
  Einzelwelt(const std::vector<std::string>& Argumente, const std::optional<std::string>& Startbildtext)
      : Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace), W(&Flaeche.Canvas)
  {
    const Aufbau A = liesAufbau(Argumente, Startbildtext);
    Startwert = A.O.Seed.value_or(0);
    Zufall.Art = A.O.Zufall;
    Aufbauwerte = A.B;
    pruefeFrei("Welt: " + schreibeGroesse(A.B.Versuch) + " Partner", Weltbytes(A.B.Versuch), freierSpeicher());
    W.Versuch = A.B.Versuch;
    Flaeche.Canvas.Bild = nullptr;  // die Welt zeichnet nicht; bild() zeichnet das Gitterbild
    // Ohne GIL: eine große Welt baut sich Sekunden lang, und andere Threads rechnen weiter.
    gesperrt([&] { neu(Startwert); });
  }

  py::dict aufbau() const { return alsDict(Aufbauwerte); }

  uint32_t seed() const { return Startwert; }

  std::string zufall() const { return Zufall.Art == Zufallsart::Pcg ? "pcg" : "lcg"; }

  uint64_t generation()
  {
    return gesperrt([&] { return Generation; });
  }

  // Hält bei Strg+C nach der laufenden Generation an; die Welt steht dann dort.
  // Die Generation zählt in 64 Bit wie --generationen: mehr, als dort noch
  // Platz ist, kann nie enden und ist ValueError.
  void schritt(const py::int_& Anzahl)
  {
    const std::string Text = py::str(static_cast<const py::handle&>(Anzahl)).cast<std::string>();
    const uint64_t n = PyLong_AsUnsignedLongLong(Anzahl.ptr());
    if (PyErr_Occurred()) {
      PyErr_Clear();
      if (Anzahl < py::int_(0)) throw py::value_error("schritt: n ist " + Text + "; erlaubt ist 0 oder mehr");
      throw py::value_error("schritt: n ist " + Text + "; erlaubt ist 0 bis " +
                            std::to_string(std::numeric_limits<uint64_t>::max()));
    }
    const bool abgebrochen = gesperrt([&] {
      if (n > std::numeric_limits<uint64_t>::max() - Generation)
        throw py::value_error("schritt: n ist " + Text + "; die Welt steht bei Generation " +
                              std::to_string(Generation) + ", und sie zählt höchstens bis " +
                              std::to_string(std::numeric_limits<uint64_t>::max()));
      Threadzustand T(Zufall, &W);
      auto Blick = std::chrono::steady_clock::now();
      const uint64_t Abstand = std::max<uint64_t>(1, Pruefabstand / static_cast<uint64_t>(W.Partnerzahl()));
      for (uint64_t i = 0; i < n; ++i) {
        W.Schritt();
        ++Generation;
        if ((i + 1) % Abstand == 0 && std::chrono::steady_clock::now() - Blick > std::chrono::milliseconds(100)) {
          Blick = std::chrono::steady_clock::now();
          if (unterbrochen()) return true;
        }
      }
      return false;
    });
    if (abgebrochen) wirfUnterbrechung();
  }

  // Wie "Neustart" im Programm: die Welt aus dem weiterlaufenden Zufall neu
  // belegt, oder mit einem Startwert, als wäre sie mit ihm entstanden.
  void neustart(const std::optional<std::vector<std::string>>& Argumente)
  {
    std::optional<uint32_t> Seed;
    if (Argumente) Seed = lies(*Argumente).Seed;
    gesperrt([&] {
      if (Seed) Startwert = *Seed;
      neu(Seed);
    });
  }

  // Zeilen × Spalten, [Zeile][Spalte] wie die Zeilen eines Startbilds; aus
  // den Typen, ohne die Partner zurückzuschreiben
  py::array_t<uint8_t> typen()
  {
    py::array_t<uint8_t> A(Form());
    uint8_t* Ziel = A.mutable_data();
    gesperrt([&] {
      const tStartbild B = W.Bild();
      const size_t S = static_cast<size_t>(B.Spalten), Z = static_cast<size_t>(B.Zeilen);
      for (size_t s = 0; s < S; ++s)
        for (size_t z = 0; z < Z; ++z) Ziel[z * S + s] = static_cast<uint8_t>(B[s][z]);
    });
    return A;
  }

  py::array_t<int32_t> gewinn()
  {
    py::array_t<int32_t> A(Form());
    int32_t* Ziel = A.mutable_data();
    gesperrt([&] {
      const int32_t S = W.Spalten(), Z = W.Zeilen();
      for (int32_t s = 0; s < S; ++s)
        for (int32_t z = 0; z < Z; ++z)
          Ziel[static_cast<size_t>(z) * static_cast<size_t>(S) + static_cast<size_t>(s)] = W.Feld(s, z).Gewinn;
    });
    return A;
  }

  // (Spalten, Zeilen), wie groesse sie angibt
  py::tuple groesse() const { return py::make_tuple(W.Spalten(), W.Zeilen()); }

  Stand stand()
  {
    return gesperrt([&] { return zaehle(W); });
  }
  // Wie viele Strategien im Spiel sind (Strategienzahl)
  int32_t strategien()
  {
    return gesperrt([&] { return Strategienzahl(W.Versuch); });
  }

  // Wie ein Klick auf das Quadrat: nur die Strategie, Gedächtnis und Gewinn bleiben.
  void setze(const py::int_& SpalteZahl, const py::int_& ZeileZahl, const py::int_& TypZahl)
  {
    const auto pruefe = [](const char* Name, const Ganzzahl& Z, int64_t Hoechstens) {
      if (Z.Wert < 0 || Z.Wert > Hoechstens)
        throw py::value_error(std::string("setze: ") + Name + " ist " + Z.Text + "; erlaubt ist 0 bis " +
                              std::to_string(Hoechstens));
      return Z.Wert;
    };
    const int64_t Spalte = pruefe("spalte", ganz(SpalteZahl), W.Spalten() - 1);
    const int64_t Zeile = pruefe("zeile", ganz(ZeileZahl), W.Zeilen() - 1);
    const Ganzzahl T = ganz(TypZahl);
    const int64_t Typ = T.Wert;
    // pawlow nur, wo er mitspielt: sonst zählte ihn keine Spalte.
    const bool mitPawlow = Strategienzahl(W.Versuch) == pawlow;
    if (Typ < naiv || Typ > (mitPawlow ? pawlow : gewitzt))
      throw py::value_error("setze: typ ist " + T.Text + "; erlaubt ist 1 (naiv), 2 (boese), 3 (gewitzt)" +
                            (mitPawlow ? ", 4 (pawlow)" : "") + " oder ihr Name");
    gesperrt([&] {
      tPartner& P = W.aendereFeld(static_cast<int32_t>(Spalte), static_cast<int32_t>(Zeile));
      P.Typ = static_cast<int32_t>(Typ);
      P.NeuerTyp = P.Typ;
    });
  }

  // Das Gitter, wie kontorlauf --gitter es schreibt: Höhe × Breite × 3, RGB, in
  // der Grundteilung der Größe; Farben wie dort --farben, ein Name in dessen Schreibweise
  py::array_t<uint8_t> bild(const std::string& Farben)
  {
    const TFarbsatz* Satz = lies({"--farben=" + Farben}).Farben;
    const tGitterlage Lage = W.Bildlage();
    const int32_t Breite = Lage.Breite(), Hoehe = Lage.Hoehe();
    // Je Pixel das Bild, das Gezeichnete davon und das Array; je Partner, was
    // das Gezeichnete über ihn hält
    const uint64_t Pixel = static_cast<uint64_t>(Breite) * static_cast<uint64_t>(Hoehe);
    pruefeFrei("bild: " + std::to_string(Breite) + " × " + std::to_string(Hoehe) + " Pixel",
               Pixel * (2 * sizeof(uint32_t) + 3) + static_cast<uint64_t>(W.Partnerzahl()) * 9, freierSpeicher());
    py::array_t<uint8_t> A(std::vector<py::ssize_t>{Hoehe, Breite, 3});
    uint8_t* Ziel = A.mutable_data();
    gesperrt([&] {
      Threadzustand T(Zufall, &W);
      Farbsatz = Satz;
      TBitmap Bild(1, 1);
      W.Gitterbild(Bild);
      for (int32_t y = 0; y < Hoehe; ++y) {
        const uint32_t* Zeile = Bild.Bild.Zeile(y);
        for (int32_t x = 0; x < Breite; ++x) {
          const uint32_t p = Zeile[x];
          *Ziel++ = static_cast<uint8_t>(p >> 16);
          *Ziel++ = static_cast<uint8_t>(p >> 8);
          *Ziel++ = static_cast<uint8_t>(p);
        }
      }
    });
    return A;
  }

 private:
  // Generation 0: mit Startwert wie ein neuer Lauf mit dem Erzeuger der Welt,
  // ohne aus dem laufenden Zufall
  void neu(std::optional<uint32_t> Seed)
  {
    Threadzustand T(Zufall, &W);
    if (Seed) Zufallsstart(Zufall.Art, *Seed);
    W.Init();
    Generation = 0;
  }

  std::vector<py::ssize_t> Form() const { return {W.Zeilen(), W.Spalten()}; }

  std::timed_mutex M;
  TBitmap Flaeche;  // die Fläche der Welt, ohne Bild
  tWelt W;
  Zufallszustand Zufall;  // zwischen den Aufrufen
  uint32_t Startwert = 0;
  uint64_t Generation = 0;
  Bedingung Aufbauwerte;  // der Aufbau, wie angegeben
};

// Eine ganze Reihe: Läufe mit den Startwerten S .. S+K−1, jeder Thread mit
// eigener Welt, die Läufe in der Reihenfolge der Startwerte vergeben wie in
// kontorlauf, jeder mit dessen Schleife. Jeder Lauf schreibt seine Zeilen an
// seinen Platz in den Arrays; so hängt nichts von der Zahl der Threads ab.
// Die Gitterfolge ist die von kontorlauf --gitterfolge: Bild i gehört zur
// i-ten Zeile, die kontorlauf für den Lauf schreibt, auch zu der seines Endes.
// Die Spalten von --ergebnis ohne seed: 9, mit pawlow im Spiel 11; mit einer
// Schwelle in bis dazu schwelle_ab
int32_t Endspalten(int32_t Strategien, const Endbedingung& Bis)
{
  return static_cast<int32_t>(Ergebnisfelder(Strategien, Bis.Art == Endbedingung::Schwelle)) - 1;
}

struct Reihenauftrag {
  Laufzuordnung Zuordnung;      // eine Bedingung, Zuordnung.K Läufe
  uint64_t Zeilen = 0;          // je Lauf die Plätze des Rasters
  int32_t Strategien = 3;       // wie viele die Arrays zählen (Strategienzahl)
  int32_t* Zaehlung = nullptr;  // [K][Zeilen][Strategien]
  int64_t* Gewinne = nullptr;   // [K][Zeilen]
  int64_t* Ende = nullptr;      // [K][Endspalten(Strategien, Vorgabe.Bis)], −1: leer wie in --ergebnis
  Stand* Endstaende = nullptr;  // [K], wo der Plan die Zeilen von --ergebnis selbst schreibt; nullptr: keine
  uint8_t* Gitter = nullptr;    // [K][Zeilen][Zeilen der Welt][Spalten], 0 vorbelegt; nullptr: keine Gitterfolge
  tVersuch Versuch;
  Laufvorgabe Vorgabe;

  std::atomic<uint64_t> naechster{0};
  std::atomic<uint64_t> Fortschritt{0};
};

// Die Zeilen eines Laufs an ihren Platz im gemeinsamen Raster der
// Generationen; wo der Lauf früher endete, bleibt −1. Die Zeile, mit der --bis
// zwischen zwei Rasterpunkten endet, steht im Ergebnis des Laufs.
class Arrayzeilen final : public Zeilenziel {
 public:
  Arrayzeilen(int32_t* Z_, int64_t* G_, const Raster& Plaetze_, int32_t Strategien_, uint8_t* Gitter_, const tWelt& W_)
      : Z(Z_),
        G(G_),
        Plaetze(Plaetze_),
        Zeilen(Plaetze_.Zeilen()),
        n(static_cast<uint64_t>(Strategien_)),
        Gitter(Gitter_),
        W(W_)
  {
  }
  void zeile(uint64_t Generation, const Stand& S) override
  {
    if (Gitter) {
      const tStartbild B = W.Bild();
      schreibeGitterwerte(B, Gitter + Bilder * B.Quadrate().size());
      ++Bilder;
    }
    const std::optional<uint64_t> Platz = Plaetze.Platz(Generation);
    if (!Platz) return;
    const uint64_t i = *Platz;
    for (uint64_t t = 0; t < n; ++t) Z[i * n + t] = S.Anzahl[t + 1];
    G[i] = S.Gesamtgewinn;
    belegt = i + 1;
  }
  void leereRest()
  {
    std::fill(Z + belegt * n, Z + Zeilen * n, -1);
    std::fill(G + belegt, G + Zeilen, -1);
  }

 private:
  int32_t* const Z;
  int64_t* const G;
  const Raster Plaetze;
  const uint64_t Zeilen;
  const uint64_t n;  // Strategien je Zeile
  uint64_t belegt = 0;
  uint8_t* const Gitter;  // die Bilder dieses Laufs; nullptr: keine
  const tWelt& W;
  uint64_t Bilder = 0;  // so viele stehen schon da
};

// Ein Thread der Reihe: Läufe, bis keiner mehr da ist oder Halt verlangt ist
void rechneLaeufe(Reihenauftrag& A, const std::stop_token& Halt)
{
  TCanvas ohneBild;  // ohne Feld: die Welt zeichnet nichts
  tWelt W(&ohneBild, A.Versuch);
  W.setzeRechenthreads(A.Vorgabe.Rechenthreads);
  Zufallszustand Zufall;
  Threadzustand T(Zufall, &W);
  for (uint64_t k = A.naechster.fetch_add(1); k < A.Zuordnung.K && !Halt.stop_requested();
       k = A.naechster.fetch_add(1)) {
    beginneLauf(W, A.Zuordnung.Startwert(k), A.Versuch, A.Vorgabe.Zufall);
    const auto n = static_cast<uint64_t>(A.Strategien);
    uint8_t* const Gitter =
        A.Gitter ? A.Gitter + k * A.Zeilen * static_cast<uint64_t>(A.Versuch.Spalten * A.Versuch.Zeilen) : nullptr;
    // Ohne Arrays (im Plan) keine Zeitreihe: die Endstände brauchen keine.
    std::optional<Arrayzeilen> Zeilen;
    if (A.Zaehlung)
      Zeilen.emplace(A.Zaehlung + k * A.Zeilen * n, A.Gewinne + k * A.Zeilen, A.Vorgabe.Zeilenraster(), A.Strategien,
                     Gitter, W);
    const Stand S = rechneLauf(W, A.Vorgabe, Zeilen ? &*Zeilen : nullptr, A.Fortschritt, Halt);
    if (Zeilen) Zeilen->leereRest();
    if (A.Endstaende) A.Endstaende[k] = S;
    if (!A.Ende) continue;
    const auto Wert = [](const std::optional<uint64_t>& G) { return G ? static_cast<int64_t>(*G) : -1; };
    // Wie die Spalten von --ergebnis nach seed
    const int32_t K = A.Strategien;
    int64_t* E = A.Ende + k * static_cast<uint64_t>(Endspalten(K, A.Vorgabe.Bis));
    E[0] = static_cast<int64_t>(S.Generationen);
    for (int32_t t = naiv; t <= K; ++t) E[t] = S.Anzahl[t];
    E[K + 1] = S.Gesamtgewinn;
    E[K + 2] = Wert(S.EinheitlichAb);
    for (int32_t t = naiv; t <= K; ++t) E[K + 2 + t] = Wert(S.AusAb[t]);
    if (A.Vorgabe.Bis.Art == Endbedingung::Schwelle) E[2 * K + 3] = Wert(S.SchwelleAb);
  }
}

// Die Läufe von A auf T Threads und nach der Regel von kontorlauf, ohne GIL;
// alle Zehntelsekunde ein Blick auf Strg+C
void rechneAuftrag(Reihenauftrag& A, uint64_t T)
{
  bool abgebrochen = false;
  std::exception_ptr Fehler;
  {
    py::gil_scoped_release ohneGIL;
    try {
      rechneNebeneinander(
          T, [&](const std::stop_token& Halt) { rechneLaeufe(A, Halt); },
          [&] { return abgebrochen = abgebrochen || unterbrochen(); });
    } catch (...) {
      Fehler = std::current_exception();
    }
  }
  if (abgebrochen) wirfUnterbrechung();
  if (Fehler) std::rethrow_exception(Fehler);
}

// Die Bytes einer Reihe, bevor etwas angelegt oder gezählt wird: die Arrays
// hier, dazu, was die Hülle in Python je Lauf anlegt (seed und die Spalten des
// Ergebnisses als Kopie), und die Welten, je Thread eine in der Größe von V.
// Was in keinen Adressraum passt (mehr als numpy anlegt), kann nie gehen und
// ist ValueError; was nur hier nicht frei ist, MemoryError.
void pruefeSpeicher(uint64_t K, uint64_t Zeilen, const tVersuch& V, uint64_t Welten, int32_t Spalten, bool mitGitter)
{
  const auto S = static_cast<uint64_t>(Strategienzahl(V));
  // zaehlung, gesamtgewinn, mit der Gitterfolge ein Byte je Partner
  const uint64_t jeZeile = S * sizeof(int32_t) + sizeof(int64_t) +
                           (mitGitter ? static_cast<uint64_t>(V.Spalten) * static_cast<uint64_t>(V.Zeilen) : 0);
  const uint64_t jeLauf = (2 * static_cast<uint64_t>(Spalten) + 2) * sizeof(int64_t);  // Ende, Hülle
  constexpr uint64_t Hoechstens = static_cast<uint64_t>(PTRDIFF_MAX);
  const std::string Reihe = "reihe: " + std::to_string(K) + " Läufe × " + std::to_string(Zeilen) + " Zeilen";
  if (Zeilen > (Hoechstens - jeLauf) / jeZeile || K > Hoechstens / (Zeilen * jeZeile + jeLauf))
    throw py::value_error(Reihe +
                          " brauchten mehr Bytes, als ein Rechner mit 64 Bit ansprechen kann; "
                          "weniger Läufe oder Generationen, oder jede=K für eine Zeile je K Generationen");
  const uint64_t Bytes = K * (Zeilen * jeZeile + jeLauf) + Zeilen * sizeof(int64_t);
  const uint64_t Frei = freierSpeicher();
  pruefeFrei(Reihe, Bytes, Frei, " für die Arrays");
  // Höchstens 1024 Threads zu höchstens 4096 × 4096 Partnern: das Produkt bleibt in 64 Bit.
  const uint64_t Welt = Weltbytes(V);
  const std::string Rat =
      Frei - Bytes >= Welt ? "; mit threads=" + std::to_string((Frei - Bytes) / Welt) + " reicht es" : "";
  pruefeFrei("reihe: " + std::to_string(Welten) + (Welten == 1 ? " Welt" : " Welten") + " zu " + schreibeGroesse(V) +
                 " Partnern, eine je Thread, und die Arrays",
             Bytes + Welten * Welt, Frei, "", Welten > 1 ? Rat : "");
}

// Ein Array der Reihe; wird der Speicher seit pruefeSpeicher knapp, dieselbe Art Meldung
template <class T>
py::array_t<T> Array(const std::vector<py::ssize_t>& Form)
{
  try {
    return py::array_t<T>(Form);
  } catch (const py::error_already_set& e) {
    if (!e.matches(PyExc_MemoryError)) throw;
  }
  throw Speichermangel("reihe: die Arrays passen nicht mehr in den freien Speicher");
}

// Rechnet die Reihe ohne GIL; gibt Startwert, Zählung, Gesamtgewinne, die
// Spalten von --ergebnis ohne seed je Lauf, den Aufbau und die Generation je
// Zeile zurück.
py::tuple reihe(const std::vector<std::string>& Argumente, const std::optional<std::string>& Startbildtext,
                uint64_t Threads, bool mitGitter)
{
  const Aufbau Auf = liesAufbau(Argumente, Startbildtext);
  const Optionen& O = Auf.O;
  const uint64_t K = O.Laeufe;
  const uint64_t N = O.Generationen;
  const Raster Plaetze{N, O.Jede};
  const uint64_t Zeilen = Plaetze.Zeilen();
  const uint64_t T = std::min<uint64_t>(Threads ? Threads : alleKerne(), K);
  pruefeSpeicher(K, Zeilen, Auf.B.Versuch, T, Endspalten(Strategienzahl(Auf.B.Versuch), O.Bis), mitGitter);
  const Ohnegilaufruf Aufruf;
  // Wie kontorlauf: ziehen Läufe der Kongruenz zum Teil dieselben Zahlen, eine
  // Warnung an der Stelle des Aufrufs (Stufe 2: über der Hülle in Python). Vor
  // den Arrays: das Zählen braucht bei über 2^24 Läufen kurz 512 MB.
  // Das Zählen dauert bei fast 2^32 Läufen Sekunden; Strg+C hält es an wie die Läufe.
  if (O.Zufall == Zufallsart::Kongruenz) {
    std::string Warnung;
    bool abgebrochen = false;
    {
      py::gil_scoped_release ohneGIL;
      rechneNebeneinander(
          1,
          [&](const std::stop_token& Halt) {
            Warnung = Ueberlappungswarnung(O.Seed.value_or(0), K, N, Auf.B.Versuch, Schreibweise::Python, Halt);
          },
          [&] { return abgebrochen = abgebrochen || unterbrochen(); });
    }
    if (abgebrochen) wirfUnterbrechung();
    if (!Warnung.empty() && PyErr_WarnEx(PyExc_RuntimeWarning, Warnung.c_str(), 2) < 0) throw py::error_already_set();
  }

  const auto k = static_cast<py::ssize_t>(K), z = static_cast<py::ssize_t>(Zeilen);
  const int32_t Strategien = Strategienzahl(Auf.B.Versuch);
  auto Zaehlung = Array<int32_t>({k, z, Strategien});
  auto Gewinne = Array<int64_t>({k, z});
  auto Ende = Array<int64_t>({k, Endspalten(Strategien, O.Bis)});
  auto Generation = Array<int64_t>({z});
  for (uint64_t i = 0; i < Zeilen; ++i) Generation.mutable_data()[i] = static_cast<int64_t>(Plaetze.Generation(i));
  // Was kein Lauf füllt (nach einem Ende mit bis), bleibt 0 wie in der Datei von kontorlauf.
  std::optional<py::array_t<uint8_t>> Gitterfolge;
  if (mitGitter) {
    Gitterfolge = Array<uint8_t>({k, z, Auf.B.Versuch.Zeilen, Auf.B.Versuch.Spalten});
    std::fill(Gitterfolge->mutable_data(), Gitterfolge->mutable_data() + Gitterfolge->size(), uint8_t{0});
  }

  Reihenauftrag A;
  A.Zuordnung = {O.Seed.value_or(0), K};
  A.Zeilen = Zeilen;
  A.Versuch = Auf.B.Versuch;
  A.Vorgabe.Generationen = N;
  A.Vorgabe.mitEinheitlich = true;
  A.Vorgabe.Bis = O.Bis;
  A.Vorgabe.Jede = O.Jede;
  A.Vorgabe.Zufall = O.Zufall;
  A.Vorgabe.Rechenthreads = RechenthreadsJeWelt(Threads ? Threads : alleKerne(), K);
  A.Strategien = Strategien;
  A.Zaehlung = Zaehlung.mutable_data();
  A.Gewinne = Gewinne.mutable_data();
  A.Ende = Ende.mutable_data();
  if (Gitterfolge) A.Gitter = Gitterfolge->mutable_data();
  rechneAuftrag(A, T);
  return py::make_tuple(A.Zuordnung.ersterStartwert, Zaehlung, Gewinne, Ende, alsDict(Auf.B), Generation,
                        Gitterfolge ? py::object(*Gitterfolge) : py::object(py::none()));
}

// Rechnet einen Plan wie kontorlauf: jede Bedingung mit denselben Startwerten,
// eine nach der anderen. Gibt den Text zurück, den kontorlauf --ergebnis
// schreibt, aus denselben Zeilen; so gleicht der Rahmen in Python, den
// pandas daraus liest, dem aus dessen Datei. Fortschritt (fertige Läufe, alle)
// vorher und nach jeder Bedingung, mit GIL; None: keiner.
std::string plan(const std::vector<std::string>& Argumente, uint64_t Threads, const py::object& Fortschritt)
{
  const Optionen O = lies(Argumente);
  std::vector<Bedingung> Bedingungen;
  try {
    Bedingungen = liesBedingungen(O);
  } catch (const Eingabefehler& e) {
    throw py::value_error(e.what());
  }
  const uint64_t K = O.Laeufe;
  const bool mitSchwelle = O.Bis.Art == Endbedingung::Schwelle;
  const bool Spalten = mitBedingungsspalten(O);
  std::string Text =
      (Spalten ? Bedingungskopf(Bedingungen.front()) : "") + Ergebniskopf(Bedingungen.front().Strategien, mitSchwelle);
  const uint64_t Alle = K * Bedingungen.size();
  const auto melde = [&](uint64_t Fertig) {
    if (!Fortschritt.is_none()) Fortschritt(Fertig, Alle);
  };
  melde(0);
  const uint64_t T = std::min<uint64_t>(Threads ? Threads : alleKerne(), K);
  std::vector<Stand> Endstaende(K);
  for (size_t b = 0; b < Bedingungen.size(); ++b) {
    const Bedingung& B = Bedingungen[b];
    pruefeSpeicher(K, 0, B.Versuch, T, Endspalten(B.Strategien, O.Bis), false);
    Reihenauftrag A;
    A.Zuordnung = {O.Seed.value_or(0), K};
    A.Versuch = B.Versuch;
    A.Vorgabe.Generationen = O.Generationen;
    A.Vorgabe.mitEinheitlich = true;
    A.Vorgabe.Bis = O.Bis;
    A.Vorgabe.Zufall = O.Zufall;
    A.Vorgabe.Rechenthreads = RechenthreadsJeWelt(Threads ? Threads : alleKerne(), K);
    A.Strategien = B.Strategien;
    A.Endstaende = Endstaende.data();
    {
      const Ohnegilaufruf Aufruf;
      rechneAuftrag(A, T);
    }
    const std::string Vorsatz = Spalten ? Bedingungsfelder(B) : "";
    for (uint64_t k = 0; k < K; ++k)
      Text += Vorsatz + Ergebniszeile(A.Zuordnung.Startwert(k), Endstaende[k], B.Strategien, mitSchwelle);
    melde((b + 1) * K);
  }
  return Text;
}

}  // namespace

PYBIND11_MODULE(_kern, m)
{
  m.doc() = "Die Rechnung von kontorspiel in C++; benutzt wird sie über das Paket kontorspiel.";
  m.attr("version") = KontorVersion;
  m.attr("groesse") = Groesse;
  m.attr("partnerzahl") = Partnerzahl;
  m.attr("gitterseite") = GitterSeite;
  // Die Argumente des Aufbaus: die Teile, die das Modell liest, in der Folge der
  // Spalten, je mit den Werten seiner Auswahl (leer: ein freier Text)
  py::dict Teile;
  for (const tAufbauteil* Teil : Modellteile()) {
    py::list Werte;
    for (const tAufbauwahl& W : Teil->Auswahl)
      if (W.Art == tAufbauwahl::Wertwahl) Werte.append(W.Wert);
    Teile[py::str(std::string(Teil->Name()))] = py::tuple(Werte);
  }
  m.attr("aufbauteile") = Teile;
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const Speichermangel& e) {
      PyErr_SetString(PyExc_MemoryError, e.what());
    }
  });
  py::module_::import("atexit").attr("register")(py::cpp_function(&beimEnde));
  m.def("pruefe", [](const std::vector<std::string>& Argumente) {
    const Optionen O = lies(Argumente);
    return py::make_tuple(O.Seed.value_or(0), O.Laeufe, O.Generationen, O.Threads.value_or(0), O.Jede);
  });
  m.def("alle_kerne", &alleKerne);
  m.def("reihe", &reihe, py::arg("argumente"), py::arg("startbildtext"), py::arg("threads"),
        py::arg("gitterfolge") = false);
  m.def("plan", &plan, py::arg("argumente"), py::arg("threads"), py::arg("fortschritt"));

  py::class_<Einzelwelt>(m, "Welt")
      .def(py::init<const std::vector<std::string>&, const std::optional<std::string>&>(), py::arg("argumente"),
           py::arg("startbildtext"))
      .def_property_readonly("aufbau", &Einzelwelt::aufbau)
      .def_property_readonly("seed", &Einzelwelt::seed)
      .def_property_readonly("zufall", &Einzelwelt::zufall)
      .def_property_readonly("generation", &Einzelwelt::generation)
      .def("schritt", &Einzelwelt::schritt, py::arg("n"))
      .def("neustart", &Einzelwelt::neustart, py::arg("argumente"))
      .def_property_readonly("typen", &Einzelwelt::typen)
      .def_property_readonly("gewinn", &Einzelwelt::gewinn)
      .def_property_readonly("groesse", &Einzelwelt::groesse)
      .def("stand",
           [](Einzelwelt& E) {
             // Mit pawlow im Spiel auch seine Zahl, nach gewitzt
             const Stand S = E.stand();
             if (E.strategien() == pawlow)
               return py::make_tuple(S.Anzahl[naiv], S.Anzahl[boese], S.Anzahl[gewitzt], S.Anzahl[pawlow],
                                     S.Gesamtgewinn);
             return py::make_tuple(S.Anzahl[naiv], S.Anzahl[boese], S.Anzahl[gewitzt], S.Gesamtgewinn);
           })
      .def("setze", &Einzelwelt::setze, py::arg("spalte"), py::arg("zeile"), py::arg("typ"))
      .def("bild", &Einzelwelt::bild, py::arg("farben"));
}
