#pragma once

#include <pthread.h>

#include <atomic>
#include <string>
#include <thread>

// Das Signal, mit dem der Lauf abgebrochen werden soll (SIGINT, SIGTERM, SIGHUP,
// SIGPIPE); 0: keines. Alle Threads hören bald darauf auf, und keine
// Ausgabedatei entsteht.
extern std::atomic<int> Abbruchsignal;

// Fängt SIGINT, SIGTERM, SIGHUP und SIGPIPE ab, ohne unterbrochene Aufrufe neu zu
// starten: ein open() oder write(), das an einer FIFO oder Pipe wartet, kehrt mit
// EINTR zurück. Ein schon beim Start ignoriertes Signal bleibt ignoriert (nohup,
// ein Hintergrundauftrag der Shell). Einmal zu Beginn, vor allen Threads.
void fangeAbbruchsignaleAb();

// Holt einen Thread aus einem wartenden Aufruf (write an einer vollen Pipe); ohne
// fangeAbbruchsignaleAb bleibt es wirkungslos.
void wecke(pthread_t Thread);

// Solange es lebt, weckt es nach einem Abbruchsignal den Thread, der es anlegte,
// alle 100 ms aus einem wartenden Aufruf (open an einer FIFO, write an einer
// vollen Pipe): kam das Signal kurz bevor er zu warten begann, wartete er sonst
// für immer.
class Wecker {
 public:
  Wecker();

 private:
  std::jthread Thread;
};

// Der Exit-Code nach einem Abbruch durch Signal: 128 + seine Nummer
int Abbruchcode(int Signal);

// Die Meldung dazu, ohne "kontorlauf: " und Zeilenende
std::string Abbruchmeldung(int Signal);
