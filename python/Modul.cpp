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
#include "reihe/Laufschleife.h"
#include "reihe/Optionen.h"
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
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
      A.B.Versuch.Startbild = liesStartbild(*Startbildtext);
    } catch (const Versuchsfehler& e) {
      throw py::value_error(std::string("startbild: ") + e.what());
    }
    A.B.Werte[Startbildspalte()] = "(eigenes)";
  }
  return A;
}

// Der Aufbau in der Schreibweise der Spalten von kontorlauf
py::dict alsDict(const Bedingung& B)
{
  py::dict D;
  for (size_t k = 0; k < B.Werte.size(); ++k) D[py::str(std::string(Modellteile()[k]->Name()))] = B.Werte[k];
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

// Strg+C in Python, während ohne GIL gerechnet wird: der rufende Thread sieht
// alle Zehntelsekunde nach und hält die Rechnung dann an.
bool unterbrochen()
{
  py::gil_scoped_acquire GIL;
  return PyErr_CheckSignals() != 0;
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

constexpr uint64_t Pruefabstand = 256;  // Generationen zwischen zwei Blicken auf Halt

// Eine Welt für Python: Zustand zwischen den Aufrufen, Zugriff nur unter Sperre.
class Einzelwelt {
  // f unter der Sperre der Welt und ohne GIL: wer die Sperre hält, kann so
  // den GIL holen (nach Strg+C sehen), ohne auf einen zu warten, der mit GIL
  // auf die Sperre wartet. Die Arrays hält der Aufrufer am Leben.
  template <class F>
  std::invoke_result_t<F> gesperrt(F f)
  {
    py::gil_scoped_release ohneGIL;
    std::lock_guard L(M);
    return f();
  }

 public:
  Einzelwelt(const std::vector<std::string>& Argumente, const std::optional<std::string>& Startbildtext)
      : Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace), W(&Flaeche.Canvas)
  {
    const Aufbau A = liesAufbau(Argumente, Startbildtext);
    Startwert = A.O.Seed.value_or(0);
    Zufall.Art = A.O.Zufall;
    Aufbauwerte = A.B;
    W.Versuch = A.B.Versuch;
    Flaeche.Canvas.Bild = nullptr;  // die Welt zeichnet nicht; bild() zeichnet das Gitterbild
    neu(Startwert);
  }

  py::dict aufbau() const { return alsDict(Aufbauwerte); }

  uint32_t seed() const { return Startwert; }

  std::string zufall() const { return Zufall.Art == Zufallsart::Pcg ? "pcg" : "lcg"; }

  uint64_t generation()
  {
    return gesperrt([&] { return Generation; });
  }

  // Hält bei Strg+C nach der laufenden Generation an; die Welt steht dann dort.
  void schritt(const py::int_& Anzahl)
  {
    const Ganzzahl Zahl = ganz(Anzahl);
    const int64_t n = Zahl.Wert;
    if (n < 0) throw py::value_error("schritt: n ist " + Zahl.Text + "; erlaubt ist 0 oder mehr");
    const bool abgebrochen = gesperrt([&] {
      Threadzustand T(Zufall, &W);
      auto Blick = std::chrono::steady_clock::now();
      for (int64_t i = 0; i < n; ++i) {
        W.Schritt();
        ++Generation;
        if ((i + 1) % Pruefabstand == 0 && std::chrono::steady_clock::now() - Blick > std::chrono::milliseconds(100)) {
          Blick = std::chrono::steady_clock::now();
          if (unterbrochen()) return true;
        }
      }
      return false;
    });
    if (abgebrochen) throw py::error_already_set();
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

  // [Zeile][Spalte], wie Zeilen eines Startbilds; aus den Typen, ohne die Partner zurückzuschreiben
  py::array_t<uint8_t> typen()
  {
    py::array_t<uint8_t> A(std::vector<py::ssize_t>{Groesse, Groesse});
    uint8_t* Ziel = A.mutable_data();
    gesperrt([&] {
      const tStartbild B = W.Bild();
      for (int32_t s = 0; s < Groesse; ++s)
        for (int32_t z = 0; z < Groesse; ++z)
          Ziel[z * Groesse + s] = static_cast<uint8_t>(B[static_cast<size_t>(s)][static_cast<size_t>(z)]);
    });
    return A;
  }

  py::array_t<int32_t> gewinn()
  {
    py::array_t<int32_t> A(std::vector<py::ssize_t>{Groesse, Groesse});
    int32_t* Ziel = A.mutable_data();
    gesperrt([&] {
      for (int32_t s = 0; s < Groesse; ++s)
        for (int32_t z = 0; z < Groesse; ++z) Ziel[z * Groesse + s] = W.Feld(s, z).Gewinn;
    });
    return A;
  }

  Stand stand()
  {
    return gesperrt([&] { return zaehle(W); });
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
    const int64_t Spalte = pruefe("spalte", ganz(SpalteZahl), Groesse - 1);
    const int64_t Zeile = pruefe("zeile", ganz(ZeileZahl), Groesse - 1);
    const Ganzzahl T = ganz(TypZahl);
    const int64_t Typ = T.Wert;
    if (Typ < naiv || Typ > gewitzt)
      throw py::value_error("setze: typ ist " + T.Text +
                            "; erlaubt ist 1 (naiv), 2 (boese), 3 (gewitzt) oder ihr Name");
    gesperrt([&] {
      tPartner& P = W.aendereFeld(static_cast<int32_t>(Spalte), static_cast<int32_t>(Zeile));
      P.Typ = static_cast<int32_t>(Typ);
      P.NeuerTyp = P.Typ;
    });
  }

  // Das Gitter, wie kontorlauf --gitter es schreibt: 549 × 549, RGB; Farben
  // wie dort --farben, ein Name in dessen Schreibweise
  py::array_t<uint8_t> bild(const std::string& Farben)
  {
    const TFarbsatz* Satz = lies({"--farben=" + Farben}).Farben;
    py::array_t<uint8_t> A(std::vector<py::ssize_t>{GitterSeite, GitterSeite, 3});
    uint8_t* Ziel = A.mutable_data();
    gesperrt([&] {
      Threadzustand T(Zufall, &W);
      Farbsatz = Satz;
      TBitmap Bild(1, 1);
      W.Gitterbild(Bild);
      for (int32_t y = 0; y < GitterSeite; ++y) {
        const uint32_t* Zeile = Bild.Bild.Zeile(y);
        for (int32_t x = 0; x < GitterSeite; ++x) {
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

  std::mutex M;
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
constexpr int32_t Endspalten = 9;  // die Spalten von --ergebnis ohne seed

struct Reihenauftrag {
  Laufzuordnung Zuordnung;      // eine Bedingung, Zuordnung.K Läufe
  uint64_t Zeilen = 0;          // je Lauf die Plätze des Rasters
  int32_t* Zaehlung = nullptr;  // [K][Zeilen][3]
  int64_t* Gewinne = nullptr;   // [K][Zeilen]
  int64_t* Ende = nullptr;      // [K][Endspalten], −1: leer wie in --ergebnis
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
  Arrayzeilen(int32_t* Z_, int64_t* G_, const Raster& Plaetze_)
      : Z(Z_), G(G_), Plaetze(Plaetze_), Zeilen(Plaetze_.Zeilen())
  {
  }
  void zeile(uint64_t Generation, const Stand& S) override
  {
    const std::optional<uint64_t> Platz = Plaetze.Platz(Generation);
    if (!Platz) return;
    const uint64_t i = *Platz;
    Z[i * 3 + 0] = S.Anzahl[naiv];
    Z[i * 3 + 1] = S.Anzahl[boese];
    Z[i * 3 + 2] = S.Anzahl[gewitzt];
    G[i] = S.Gesamtgewinn;
    belegt = i + 1;
  }
  void leereRest()
  {
    std::fill(Z + belegt * 3, Z + Zeilen * 3, -1);
    std::fill(G + belegt, G + Zeilen, -1);
  }

 private:
  int32_t* const Z;
  int64_t* const G;
  const Raster Plaetze;
  const uint64_t Zeilen;
  uint64_t belegt = 0;
};

// Ein Thread der Reihe: Läufe, bis keiner mehr da ist oder Halt verlangt ist
void rechneLaeufe(Reihenauftrag& A, const std::stop_token& Halt)
{
  TCanvas ohneBild;  // ohne Feld: die Welt zeichnet nichts
  tWelt W(&ohneBild);
  Zufallszustand Zufall;
  Threadzustand T(Zufall, &W);
  for (uint64_t k = A.naechster.fetch_add(1); k < A.Zuordnung.K && !Halt.stop_requested();
       k = A.naechster.fetch_add(1)) {
    beginneLauf(W, A.Zuordnung.Startwert(k), A.Versuch, A.Vorgabe.Zufall);
    Arrayzeilen Zeilen(A.Zaehlung + k * A.Zeilen * 3, A.Gewinne + k * A.Zeilen, A.Vorgabe.Zeilenraster());
    const Stand S = rechneLauf(W, A.Vorgabe, &Zeilen, A.Fortschritt, Halt);
    Zeilen.leereRest();
    const auto Wert = [](const std::optional<uint64_t>& G) { return G ? static_cast<int64_t>(*G) : -1; };
    int64_t* E = A.Ende + k * Endspalten;
    E[0] = static_cast<int64_t>(S.Generationen);
    E[1] = S.Anzahl[naiv];
    E[2] = S.Anzahl[boese];
    E[3] = S.Anzahl[gewitzt];
    E[4] = S.Gesamtgewinn;
    E[5] = Wert(S.EinheitlichAb);
    for (int32_t t = naiv; t <= gewitzt; ++t) E[5 + t] = Wert(S.AusAb[t]);
  }
}

// Rechnet die Reihe ohne GIL; gibt Startwert, Zählung, Gesamtgewinne, die
// Spalten von --ergebnis ohne seed je Lauf, den Aufbau und die Generation je
// Zeile zurück.
py::tuple reihe(const std::vector<std::string>& Argumente, const std::optional<std::string>& Startbildtext,
                uint64_t Threads)
{
  const Aufbau Auf = liesAufbau(Argumente, Startbildtext);
  const Optionen& O = Auf.O;
  const uint64_t K = O.Laeufe;
  const uint64_t N = O.Generationen;
  const Raster Plaetze{N, O.Jede};
  const uint64_t Zeilen = Plaetze.Zeilen();
  // Mit GIL angelegt; zu große Reihen scheitern hier mit MemoryError, bevor gerechnet wird.
  constexpr uint64_t Hoechstens = static_cast<uint64_t>(PTRDIFF_MAX) / 24;  // 24 Bytes je Zeile
  if (Zeilen >= Hoechstens || K > Hoechstens / Zeilen) {
    PyErr_SetString(PyExc_MemoryError, ("reihe: " + std::to_string(K) + " Läufe × " + std::to_string(N) +
                                        " Generationen passen in keinen Speicher")
                                           .c_str());
    throw py::error_already_set();
  }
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
            Warnung =
                Ueberlappungswarnung(O.Seed.value_or(0), K, N, Auf.B.Versuch.Irrtum > 0, Schreibweise::Python, Halt);
          },
          [&] { return abgebrochen = abgebrochen || unterbrochen(); });
    }
    if (abgebrochen) throw py::error_already_set();
    if (!Warnung.empty() && PyErr_WarnEx(PyExc_RuntimeWarning, Warnung.c_str(), 2) < 0) throw py::error_already_set();
  }

  py::array_t<int32_t> Zaehlung({static_cast<py::ssize_t>(K), static_cast<py::ssize_t>(Zeilen), py::ssize_t{3}});
  py::array_t<int64_t> Gewinne({static_cast<py::ssize_t>(K), static_cast<py::ssize_t>(Zeilen)});
  py::array_t<int64_t> Ende({static_cast<py::ssize_t>(K), py::ssize_t{Endspalten}});
  py::array_t<int64_t> Generation(static_cast<py::ssize_t>(Zeilen));
  for (uint64_t i = 0; i < Zeilen; ++i) Generation.mutable_data()[i] = static_cast<int64_t>(Plaetze.Generation(i));

  Reihenauftrag A;
  A.Zuordnung = {O.Seed.value_or(0), K};
  A.Zeilen = Zeilen;
  A.Versuch = Auf.B.Versuch;
  A.Vorgabe.Generationen = N;
  A.Vorgabe.mitEinheitlich = true;
  A.Vorgabe.Bis = O.Bis;
  A.Vorgabe.Jede = O.Jede;
  A.Vorgabe.Zufall = O.Zufall;
  A.Zaehlung = Zaehlung.mutable_data();
  A.Gewinne = Gewinne.mutable_data();
  A.Ende = Ende.mutable_data();
  const uint64_t T = std::min<uint64_t>(Threads ? Threads : alleKerne(), K);
  // Auf den Threads und nach der Regel von kontorlauf; alle Zehntelsekunde ein Blick auf Strg+C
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
  if (abgebrochen) throw py::error_already_set();
  if (Fehler) std::rethrow_exception(Fehler);
  return py::make_tuple(A.Zuordnung.ersterStartwert, Zaehlung, Gewinne, Ende, alsDict(Auf.B), Generation);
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
  m.def("pruefe", [](const std::vector<std::string>& Argumente) {
    const Optionen O = lies(Argumente);
    return py::make_tuple(O.Seed.value_or(0), O.Laeufe, O.Generationen, O.Threads.value_or(0), O.Jede);
  });
  m.def("alle_kerne", &alleKerne);
  m.def("zeilen", [](uint64_t Generationen, uint64_t Jede) { return Raster{Generationen, Jede}.Zeilen(); });
  m.def("reihe", &reihe, py::arg("argumente"), py::arg("startbildtext"), py::arg("threads"));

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
      .def("stand",
           [](Einzelwelt& E) {
             const Stand S = E.stand();
             return py::make_tuple(S.Anzahl[naiv], S.Anzahl[boese], S.Anzahl[gewitzt], S.Gesamtgewinn);
           })
      .def("setze", &Einzelwelt::setze, py::arg("spalte"), py::arg("zeile"), py::arg("typ"))
      .def("bild", &Einzelwelt::bild, py::arg("farben"));
}
