#pragma once

#include "reihe/Optionen.h"
#include "reihe/Raster.h"
#include "reihe/Stand.h"

#include "model/uWelt.h"
#include "platform/Zufall.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <thread>

// Die Schleife eines Laufs und die Threads einer Reihe ohne Qt: was
// kontorlauf und das Python-Modul gleich rechnen, zählen, beenden und
// verteilen, damit ihre Zahlen gleich sind. Wohin die Zeilen gehen (CSV,
// Arrays) und welcher Lauf als nächster kommt, entscheidet der Aufrufer.

// Was ein Lauf rechnet und zählt
struct Laufvorgabe {
  uint64_t Generationen = 0;
  bool mitEinheitlich = false;                // Stand::EinheitlichAb und Stand::AusAb bestimmen
  Endbedingung Bis = Endbedingung::keine;     // in der ersten Generation, in der das gilt, endet der Lauf
  uint64_t Jede = 1;                          // die Zeitreihe nur jede so vielte Generation, dazu die letzte
  Zufallsart Zufall = Zufallsart::Kongruenz;  // der Erzeuger jedes Laufs
  int32_t Rechenthreads = 1;                  // Threads je Welt (tWelt::setzeRechenthreads)

  Raster Zeilenraster() const { return {Generationen, Jede}; }
};

// Nimmt die Zeilen der Zeitreihe eines Laufs: die Plätze des Rasters und die
// Generation, in der --bis den Lauf beendet.
class Zeilenziel {
 public:
  virtual void zeile(uint64_t Generation, const Stand& S) = 0;

 protected:
  Zeilenziel() = default;
  Zeilenziel(const Zeilenziel&) = default;
  Zeilenziel& operator=(const Zeilenziel&) = default;
  ~Zeilenziel() = default;
};

// Der Anfang eines Laufs mit Startwert Seed: der Erzeuger des Threads auf
// Anfang, W die Welt des Threads, zurückgesetzt mit dem Aufbau Versuch.
void beginneLauf(tWelt& W, uint32_t Seed, const tVersuch& Versuch, Zufallsart Zufall);

// Nach beginneLauf: die Generationen bis zum Ende oder bis V.Bis gilt. Zeilen
// nullptr: keine Zeitreihe. Zählt die Generationen in Fortschritt; hört auf,
// sobald Abbruch verlangt ist (das Ergebnis ist dann unvollständig).
Stand rechneLauf(tWelt& W, const Laufvorgabe& V, Zeilenziel* Zeilen, std::atomic<uint64_t>& Fortschritt,
                 const std::stop_token& Abbruch);

// Threads je Welt, wenn eine Reihe aus Laeufe Läufen Threads nutzen darf: sind
// es weniger Läufe als Threads, rechnen alle nebeneinander, und jede Welt
// teilt sich die übrigen; sonst rechnet jede auf einem. Das Ergebnis hängt
// von keinem ab.
int32_t RechenthreadsJeWelt(uint64_t Threads, uint64_t Laeufe);

// Die Kerne, die dieser Prozess nutzen darf (sched_getaffinity), mindestens 1
uint64_t alleKerne();

// Rechnet Arbeit auf bis zu Threads Threads nebeneinander; jede holt sich
// Läufe, bis keiner mehr da ist oder ihr Token Halt verlangt. Startet ein
// Thread nicht, rechnen die übrigen: dieselben Zahlen, nur später; startet
// keiner, wirft es std::runtime_error. Bis alle enden, ruft es im rufenden
// Thread Blick, alle Zehntelsekunde und sobald einer endet: true hält alle an
// und weckt jeden mit Wecke (falls gegeben), der an einem Aufruf wartet. Wirft
// eine Arbeit, halten alle an, und die erste Ausnahme kommt nach dem
// Einsammeln heraus.
void rechneNebeneinander(uint64_t Threads, const std::function<void(const std::stop_token&)>& Arbeit,
                         const std::function<bool()>& Blick,
                         const std::function<void(std::thread::native_handle_type)>& Wecke = {});
