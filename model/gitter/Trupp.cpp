#include "model/gitter/Trupp.h"

namespace gitter {

Trupp::Trupp(int32_t Anzahl) : Aufgaben(Anzahl < 1 ? 1 : Anzahl)
{
#ifdef __EMSCRIPTEN__
  // Die Seite hat keine Threads; fuehreAus rechnet dort jede Aufgabe selbst.
#else
  Arbeiter.reserve(static_cast<size_t>(Aufgaben - 1));
  for (size_t k = 1; k < static_cast<size_t>(Aufgaben); ++k) Arbeiter.emplace_back([this, k] { arbeite(k); });
#endif
}

Trupp::~Trupp()
{
  {
    const std::lock_guard<std::mutex> Halt(Schloss);
    Schluss = true;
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
  {
    const std::lock_guard<std::mutex> Halt(Schloss);
    Aktuell = r;
    AktuellDaten = Daten;
    Offen = static_cast<int32_t>(Arbeiter.size());
    ++Runde;
  }
  Los.notify_all();
  r(Daten, 0);
  std::unique_lock<std::mutex> Halt(Schloss);
  Fertig.wait(Halt, [this] { return Offen == 0; });
}

void Trupp::arbeite(size_t k)
{
  uint64_t Gesehen = 0;
  for (;;) {
    Rumpf r;
    void* Daten;
    {
      std::unique_lock<std::mutex> Halt(Schloss);
      Los.wait(Halt, [&] { return Schluss || Runde != Gesehen; });
      if (Schluss) return;
      Gesehen = Runde;
      r = Aktuell;
      Daten = AktuellDaten;
    }
    r(Daten, k);
    bool Letzter;
    {
      const std::lock_guard<std::mutex> Halt(Schloss);
      Letzter = --Offen == 0;
    }
    if (Letzter) Fertig.notify_one();
  }
}

}  // namespace gitter
