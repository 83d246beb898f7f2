#include "Abbruch.h"

#include <csignal>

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
