#include "reihe/Laufschleife.h"

#include <sched.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

void beginneLauf(tWelt& W, uint32_t Seed, const tVersuch& Versuch, Zufallsart Zufall)
{
  Zufallsstart(Zufall, Seed);
  Welt = &W;
  W.Versuch = Versuch;
  W.Init();
}

Stand rechneLauf(tWelt& W, const Laufvorgabe& V, Zeilenziel* Zeilen, std::atomic<uint64_t>& Fortschritt,
                 const std::stop_token& Abbruch)
{
  // Gezählt wird nur, wo jemand die Zahlen braucht: für eine Zeile der
  // Zeitreihe, für --bis und für die ersten Generationen in --ergebnis, solange
  // eine noch offen ist. Hält eine Strategie alle Partner und gibt es keinen
  // Irrtum, bleibt es so: keine der Generationen kann sich danach noch ändern.
  std::optional<uint64_t> EinheitlichAb;
  std::optional<uint64_t> AusAb[HoechsteStrategie + 1];
  std::optional<uint64_t> SchwelleAb;
  const bool mitSchwelle = V.Bis.Art == Endbedingung::Schwelle;
  const auto offen = [&] {
    if (!V.mitEinheitlich || (EinheitlichAb && W.Versuch.Irrtum == 0)) return false;
    // Ohne pawlow im Spiel zählt er nach Generation 0 schon als aus.
    return !EinheitlichAb || !AusAb[naiv] || !AusAb[boese] || !AusAb[gewitzt] || !AusAb[pawlow];
  };
  // Zählt nach Generation g, wo nötig; true, wenn der Lauf hier endet
  const Raster Plaetze = V.Zeilenraster();
  const auto halteFest = [&](uint64_t g) {
    const bool mitZeile = Zeilen && Plaetze.hatPlatz(g);
    if (!mitZeile && V.Bis == Endbedingung::keine && !offen()) return false;
    const Stand S = zaehle(W);
    if (!EinheitlichAb && S.einheitlich()) EinheitlichAb = g;
    for (int32_t t = naiv; t <= HoechsteStrategie; ++t)
      if (!AusAb[t] && S.Anzahl[t] == 0) AusAb[t] = g;
    if (mitSchwelle && !SchwelleAb && V.Bis.erreicht(S.Anzahl[V.Bis.Strategie], W.Partnerzahl())) SchwelleAb = g;
    const bool Schluss = (V.Bis == Endbedingung::einheitlich && EinheitlichAb) ||
                         (V.Bis == Endbedingung::ohneBoese && AusAb[boese]) || SchwelleAb.has_value();
    // Die letzte Zeile eines Laufs steht immer da, auch zwischen den ausgedünnten.
    if (Zeilen && (mitZeile || Schluss)) Zeilen->zeile(g, S);
    return Schluss;
  };
  uint64_t g = 0;
  bool Schluss = halteFest(0);
  uint64_t ungezaehlt = 0;
  // Seltener als jede Generation: ein gemeinsamer Zähler kostet zwischen Kernen.
  // Gebündelt nach Partnern (256 Generationen der Welt des Spiels), denn eine
  // große Welt braucht für eine Generation so lange wie eine kleine für viele;
  // so kommt auch ihr Fortschritt voran, und der Abbruch wirkt bald.
  constexpr uint64_t BuendelInPartnern = 256 * uint64_t{Partnerzahl};
  const uint64_t Buendel = std::max<uint64_t>(1, BuendelInPartnern / static_cast<uint64_t>(W.Partnerzahl()));
  while (!Schluss && g < V.Generationen) {
    W.Schritt();
    Schluss = halteFest(++g);
    if (++ungezaehlt == Buendel) {
      Fortschritt.fetch_add(ungezaehlt, std::memory_order_relaxed);
      ungezaehlt = 0;
      if (Abbruch.stop_requested()) break;
    }
  }
  // Was ein früher Schluss nicht mehr rechnet, ist für den Fortschritt erledigt.
  if (Schluss) ungezaehlt += V.Generationen - g;
  Fortschritt.fetch_add(ungezaehlt, std::memory_order_relaxed);
  Stand Ende = zaehle(W);
  Ende.EinheitlichAb = EinheitlichAb;
  for (int32_t t = naiv; t <= HoechsteStrategie; ++t) Ende.AusAb[t] = AusAb[t];
  Ende.SchwelleAb = SchwelleAb;
  Ende.Generationen = g;
  return Ende;
}

int32_t RechenthreadsJeWelt(uint64_t Threads, uint64_t Laeufe)
{
  // Mehr Stücke, als eine Welt Blöcke hat, teilt das Gitter ohnehin nicht.
  constexpr uint64_t Hoechstens = 1024;
  if (Laeufe == 0 || Threads <= Laeufe) return 1;
  return static_cast<int32_t>(std::min(Threads / Laeufe, Hoechstens));
}

uint64_t alleKerne()
{
  cpu_set_t Kerne;
  if (::sched_getaffinity(0, sizeof Kerne, &Kerne) == 0) return std::max(1, CPU_COUNT(&Kerne));
  return std::max(1u, std::thread::hardware_concurrency());
}

void rechneNebeneinander(uint64_t Threads, const std::function<void(const std::stop_token&)>& Arbeit,
                         const std::function<bool()>& Blick,
                         const std::function<void(std::thread::native_handle_type)>& Wecke)
{
  std::mutex Zugriff;
  std::condition_variable Weiter;
  uint64_t laufend = 0;       // Threads, die noch arbeiten
  std::exception_ptr Fehler;  // der erste
  const auto endet = [&](std::exception_ptr F) {
    std::lock_guard Sperre(Zugriff);
    if (F && !Fehler) Fehler = F;
    --laufend;
    Weiter.notify_all();
  };
  {
    // Was auch immer hier fliegt: die Threads werden beim Verlassen angehalten
    // und eingesammelt, bevor das, was sie teilen, vergeht.
    std::vector<std::jthread> Arbeiter;
    for (uint64_t t = 0; t < Threads; ++t) {
      {
        std::lock_guard Sperre(Zugriff);
        ++laufend;
      }
      try {
        Arbeiter.emplace_back([&](std::stop_token Halt) {
          std::exception_ptr F;
          try {
            Arbeit(Halt);
          } catch (...) {
            F = std::current_exception();
          }
          endet(F);
        });
      } catch (const std::system_error& e) {
        endet(t == 0 ? std::make_exception_ptr(std::runtime_error(std::string("kein Thread zu starten: ") + e.what()))
                     : nullptr);
        break;
      }
    }

    std::unique_lock Sperre(Zugriff);
    while (laufend > 0) {
      Weiter.wait_for(Sperre, std::chrono::milliseconds(100));
      const bool mitFehler = Fehler != nullptr;
      Sperre.unlock();
      const bool abbrechen = Blick();
      if (abbrechen || mitFehler)
        for (std::jthread& t : Arbeiter) t.request_stop();
      // Wer an einer vollen Pipe wartet, sieht den Halt erst, wenn sein write
      // zurückkehrt; ein Signal kann ihn kurz vor dem Warten verfehlen, also jedes Mal.
      if (abbrechen && Wecke)
        for (std::jthread& t : Arbeiter) Wecke(t.native_handle());
      Sperre.lock();
    }
  }
  if (Fehler) std::rethrow_exception(Fehler);
}
