#include "Abbruch.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stop_token>

std::atomic<int> Abbruchsignal{0};

namespace {

// Weckt wartende Threads; von Haus aus ignoriert, ein verirrtes schadet also nicht.
constexpr int Wecksignal = SIGURG;

// Nur das Setzen eines atomaren Merkers ist in einem Signal erlaubt; die Threads
// räumen selbst auf, damit keine halbe Datei bleibt. Das erste Signal zählt.
extern "C" void merkeAbbruch(int Signal)
{
  int keines = 0;
  Abbruchsignal.compare_exchange_strong(keines, Signal);
}

// Das Signal soll nur den wartenden Aufruf beenden.
extern "C" void unterbrich(int) {}

void fange(int Signal, void (*Behandlung)(int))
{
  struct sigaction Neu {};
  Neu.sa_handler = Behandlung;
  sigemptyset(&Neu.sa_mask);
  Neu.sa_flags = 0;  // ohne SA_RESTART
  ::sigaction(Signal, &Neu, nullptr);
}

}  // namespace

void fangeAbbruchsignaleAb()
{
  for (const int Signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction Alt {};
    if (::sigaction(Signal, nullptr, &Alt) == 0 && Alt.sa_handler == SIG_IGN) continue;
    fange(Signal, merkeAbbruch);
  }
  fange(Wecksignal, unterbrich);
}

void wecke(pthread_t Thread) { ::pthread_kill(Thread, Wecksignal); }

Wecker::Wecker()
    : Thread([Haupt = ::pthread_self()](const std::stop_token& Halt) {
        // Die Abbruchsignale gehen an den Hauptthread, nicht hierher.
        sigset_t Signale;
        sigemptyset(&Signale);
        for (const int Signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&Signale, Signal);
        ::pthread_sigmask(SIG_BLOCK, &Signale, nullptr);
        std::mutex Zugriff;
        std::condition_variable_any Schlaf;
        std::unique_lock Sperre(Zugriff);
        while (!Schlaf.wait_for(Sperre, Halt, std::chrono::milliseconds(100), [] { return false; }) &&
               !Halt.stop_requested())
          if (Abbruchsignal) wecke(Haupt);
      })
{
}

int Abbruchcode(int Signal) { return 128 + Signal; }

std::string Abbruchmeldung(int Signal)
{
  switch (Signal) {
    case SIGINT:
      return "abgebrochen (Strg+C, SIGINT)";
    case SIGTERM:
      return "abgebrochen (SIGTERM)";
    case SIGHUP:
      return "abgebrochen: das Terminal ist weg (SIGHUP)";
    case SIGPIPE:
      return "abgebrochen: niemand liest die Ausgabe mehr (SIGPIPE)";
    default:
      return "abgebrochen (Signal " + std::to_string(Signal) + ")";
  }
}
