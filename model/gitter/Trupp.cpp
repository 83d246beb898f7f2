/*
 * Runs one callback across a fixed set of threads, phase by phase. fuehreAus publishes the
 * callback, bumps Runde and computes index 0 itself, while arbeite notices the new count, runs its
 * own index and decrements Offen. Both sides spin before sleeping. Calls to fuehreAus must not
 * overlap, because they share one callback slot and counter.
 */
#include "model/gitter/Trupp.h"

namespace gitter {
namespace {

// So oft sieht ein wartender Thread nach, bevor er schläft
constexpr int32_t Nachsehen = 1 << 14;

inline void kurzePause()
{
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

Trupp::Trupp(int32_t Anzahl) : Aufgaben(Anzahl < 1 ? 1 : Anzahl)
{
#ifdef __EMSCRIPTEN__
  // Die Seite hat keine Threads; fuehreAus rechnet dort jede Aufgabe selbst.
#else
  Arbeiter.reserve(static_cast<size_t>(Aufgaben - 1));
  // Threads may start at once; Arbeiter is declared last, so the members they read are already
  // initialised.
  for (size_t k = 1; k < static_cast<size_t>(Aufgaben); ++k) Arbeiter.emplace_back([this, k] { arbeite(k); });
#endif
}

Trupp::~Trupp()
{
  {
    const std::lock_guard<std::mutex> Halt(Schloss);
    Schluss.store(true);
  }
  Los.notify_all();
  for (std::thread& t : Arbeiter) t.join();
}

void Trupp::fuehreAus(Rumpf r, void* Daten)
{
  if (Arbeiter.empty()) {
    for (size_t k = 0; k < static_cast<size_t>(Aufgaben); ++k) r(Daten, k);
    return;
  }
  Aktuell = r;
  AktuellDaten = Daten;
  // Must precede the new round, or a quick worker would decrement a stale count; the release on
  // Runde publishes it.
  Offen.store(static_cast<int32_t>(Arbeiter.size()), std::memory_order_relaxed);
  {
    // Unter dem Schloss: wer schlafen geht, sieht die neue Runde vorher oder wird geweckt.
    const std::lock_guard<std::mutex> Halt(Schloss);
    Runde.fetch_add(1, std::memory_order_release);
  }
  Los.notify_all();
  r(Daten, 0);
  for (int32_t i = 0; i < Nachsehen; ++i) {
    if (Offen.load(std::memory_order_acquire) == 0) return;
    kurzePause();
  }
  std::unique_lock<std::mutex> Halt(Schloss);
  Fertig.wait(Halt, [this] { return Offen.load(std::memory_order_acquire) == 0; });
}

void Trupp::arbeite(size_t k)
{
  uint64_t Gesehen = 0;
  for (;;) {
    bool Neu = false;
    for (int32_t i = 0; i < Nachsehen && !Neu; ++i) {
      Neu = Runde.load(std::memory_order_acquire) != Gesehen;
      if (!Neu) kurzePause();
    }
    if (!Neu) {
      std::unique_lock<std::mutex> Halt(Schloss);
      Los.wait(Halt, [&] { return Schluss.load() || Runde.load(std::memory_order_acquire) != Gesehen; });
    }
    if (Schluss.load()) return;
    // No round is skipped, since the next waits for this thread's decrement of Offen.
    Gesehen = Runde.load(std::memory_order_acquire);
    Aktuell(AktuellDaten, k);
    if (Offen.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      // Without the lock, this notify could fall between the caller's check of Offen and its
      // sleep.
      const std::lock_guard<std::mutex> Halt(Schloss);
      Fertig.notify_one();
    }
  }
}

}  // namespace gitter
