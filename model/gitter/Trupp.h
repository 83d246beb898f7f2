#pragma once

// Ein kleiner Trupp von Threads, der ein Gitter lang lebt: jede Phase einer
// Generation verteilt er als Aufgaben 0 bis Anzahl-1, der rufende Thread
// rechnet Aufgabe 0 selbst, und jede Phase endet erst, wenn alle fertig sind.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace gitter {

class Trupp {
 public:
  // Anzahl Aufgaben je Phase, Anzahl-1 Threads neben dem rufenden; ohne
  // Threads (Anzahl 1, oder ein Bau ohne Threads) rechnet der rufende alle.
  explicit Trupp(int32_t Anzahl);
  ~Trupp();
  Trupp(const Trupp&) = delete;
  Trupp& operator=(const Trupp&) = delete;

  int32_t Anzahl() const { return Aufgaben; }

  // f(k) für jede Aufgabe k; kehrt zurück, wenn alle fertig sind.
  template <class F>
  void jede(F& f)
  {
    fuehreAus([](void* Daten, size_t k) { (*static_cast<F*>(Daten))(k); }, &f);
  }

 private:
  using Rumpf = void (*)(void*, size_t);
  void fuehreAus(Rumpf r, void* Daten);
  void arbeite(size_t k);

  const int32_t Aufgaben;
  // Eine Phase dauert in einer Welt an der Schwelle Mikrosekunden: so lange
  // warten die Threads erst tätig auf die nächste, bevor sie schlafen, denn
  // das Wecken allein kostete mehr.
  std::mutex Schloss;
  std::condition_variable Los, Fertig;
  std::atomic<uint64_t> Runde{0};  // zählt die Phasen, damit jeder Thread jede genau einmal rechnet
  std::atomic<int32_t> Offen{0};   // Threads, die in dieser Runde noch rechnen
  std::atomic<bool> Schluss{false};
  Rumpf Aktuell = nullptr;  // gesetzt vor dem Zählen der Runde, gelesen danach
  void* AktuellDaten = nullptr;
  std::vector<std::thread> Arbeiter;
};

}  // namespace gitter
