#include "kontorlauf.h"

#include "Dateien.h"
#include "Fortschritt.h"
#include "Lauf.h"
#include "Optionen.h"
#include "Zusammenfassung.h"

#include "platform/Zufall.h"

#include <QBuffer>
#include <QByteArray>

#include <sched.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

std::atomic<bool> Abbruchwunsch{false};

namespace {

uint64_t alleKerne()
{
  cpu_set_t Kerne;
  if (::sched_getaffinity(0, sizeof Kerne, &Kerne) == 0) return std::max(1, CPU_COUNT(&Kerne));
  return std::max(1u, std::thread::hardware_concurrency());
}

void speichere(const QImage& Bild, const std::string& Option, const std::string& Pfad)
{
  QByteArray Daten;
  QBuffer Puffer(&Daten);
  Puffer.open(QIODevice::WriteOnly);
  if (!Bild.save(&Puffer, "PNG")) throw Schreibfehler(Pfad + ": das PNG ließ sich nicht erzeugen");
  Zieldatei Datei(Option, Pfad);
  Datei.schreibe(Daten.constData(), static_cast<size_t>(Daten.size()));
  Datei.uebernimm();
}

std::string OrdnerFuerZwischendateien()
{
  const char* Ordner = std::getenv("TMPDIR");
  return Ordner && *Ordner ? Ordner : "/tmp";
}

// Zwei Optionen dürfen nicht in dieselbe Datei schreiben: die spätere würde die
// frühere still ersetzen.
void pruefeVerschieden(const std::vector<std::pair<std::string, std::string>>& Ziele)
{
  std::vector<std::filesystem::path> Pfade;
  for (const auto& [Option, Pfad] : Ziele) {
    std::error_code Fehler;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(Pfad, Fehler), Fehler);
    if (Fehler) p = std::filesystem::path(Pfad).lexically_normal();
    for (size_t i = 0; i < Pfade.size(); ++i)
      if (Pfade[i] == p) throw Eingabefehler(Option + ": „" + Pfad + "“ ist dieselbe Datei wie bei " + Ziele[i].first);
    Pfade.push_back(p);
  }
}

// Ein fertiger Lauf, der auf seine Vorgänger wartet
struct Fertig {
  std::unique_ptr<Zwischendatei> Teil;  // nullptr: schrieb direkt in die Ausgabe
  Stand Ende;
};

// Was die Threads teilen. Die Läufe werden in der Reihenfolge der Startwerte
// vergeben; der früheste unfertige schreibt seine Zeilen direkt in die Ausgabe,
// jeder spätere in eine Zwischendatei, die angehängt wird, sobald alle vor ihm
// fertig sind. So bleibt der Speicher flach, und die Ausgabe hängt nicht von
// der Zahl der Threads ab.
struct Gemeinsam {
  std::mutex M;
  std::condition_variable Weiter;
  uint64_t naechster = 0;  // der nächste zu vergebende Lauf
  uint64_t gesammelt = 0;  // so viele Läufe stehen vollständig in der Ausgabe
  uint64_t laufend = 0;    // Threads, die noch arbeiten
  std::map<uint64_t, Fertig> fertig;
  Zusammenfassung Summen;
  int Fehlercode = 0;
  std::string Fehlertext;
  std::atomic<bool> Stopp{false};
  std::atomic<uint64_t> Generationen{0};  // fertig gerechnet, für den Fortschritt
};

}  // namespace

int kontorlauf(const std::vector<std::string>& Argumente, std::FILE* Aus, std::FILE* Fehler)
{
  try {
    const Optionen O = liesOptionen(Argumente);
    if (O.Hilfe) {
      StromSenke Ausgabe(Aus, "Standardausgabe");
      const std::string Text = Hilfetext();
      Ausgabe.schreibe(Text.data(), Text.size());
      Ausgabe.leere();
      return 0;
    }
    RechteNeuerDateien();

    const uint64_t K = O.Laeufe;
    uint32_t S = 0;
    if (O.Seed) {
      S = *O.Seed;
    } else {
      Randomize();
      // Alle K Startwerte sollen unter 2^32 bleiben.
      S = static_cast<uint32_t>(RandSeed % (uint64_t{4294967296u} - K + 1));
      std::fprintf(Fehler, "kontorlauf: Startwert %u (wiederholen mit --seed %u)\n", S, S);
      std::fflush(Fehler);
    }
    const bool mehrere = K > 1;
    const uint64_t T = std::min<uint64_t>(O.Threads ? *O.Threads : alleKerne(), K);

    std::vector<std::pair<std::string, std::string>> Ziele;
    if (!O.Csv.empty() && O.Csv != "-") Ziele.emplace_back("--csv", O.Csv);
    if (!O.Gitter.empty()) Ziele.emplace_back("--gitter", O.Gitter);
    if (!O.Diagramm.empty()) Ziele.emplace_back("--diagramm", O.Diagramm);
    pruefeVerschieden(Ziele);

    // Alle Ziele vor der Rechnung prüfen: eine falsche Angabe soll nicht erst
    // nach Stunden auffallen.
    std::unique_ptr<Zieldatei> CsvDatei;
    std::unique_ptr<StromSenke> CsvStrom;
    Senke* Csv = nullptr;
    if (O.Csv == "-") {
      CsvStrom = std::make_unique<StromSenke>(Aus, "Standardausgabe");
      Csv = CsvStrom.get();
    } else if (!O.Csv.empty()) {
      CsvDatei = std::make_unique<Zieldatei>("--csv", O.Csv);
      Csv = CsvDatei.get();
    }
    if (!O.Gitter.empty()) pruefeZiel("--gitter", mitStartwert(O.Gitter, S, mehrere));
    if (!O.Diagramm.empty()) pruefeZiel("--diagramm", mitStartwert(O.Diagramm, S, mehrere));
    // Zwischendateien neben die CSV, wo sie schon Platz findet; sonst in den temporären Ordner
    const std::string Teilordner =
        CsvDatei && !CsvDatei->Ordner().empty() ? CsvDatei->Ordner() : OrdnerFuerZwischendateien();
    if (Csv) Csv->schreibe(CsvSchreiber::Kopf, std::strlen(CsvSchreiber::Kopf));

    Laufwunsch Wunsch;
    Wunsch.Generationen = O.Generationen;
    Wunsch.SchrittweiteIndex = O.SchrittweiteIndex;
    Wunsch.mitGitter = !O.Gitter.empty();
    Wunsch.mitDiagramm = !O.Diagramm.empty();

    Gemeinsam G;
    auto Arbeit = [&] {
      try {
        Rechner R(Wunsch);
        for (;;) {
          uint64_t i = 0;
          bool direkt = false;
          {
            // Nicht beliebig weit vorauslaufen: jeder wartende Lauf belegt eine Zwischendatei.
            std::unique_lock L(G.M);
            G.Weiter.wait(L, [&] { return G.Stopp || G.naechster >= K || G.naechster < G.gesammelt + 2 * T; });
            if (G.Stopp || G.naechster >= K) break;
            i = G.naechster++;
            direkt = i == G.gesammelt;
          }
          const uint32_t Seed = static_cast<uint32_t>(S + i);
          std::unique_ptr<Zwischendatei> Teil;
          std::unique_ptr<CsvSchreiber> Zeilen;
          if (Csv) {
            if (!direkt) Teil = std::make_unique<Zwischendatei>(Teilordner);
            Zeilen = std::make_unique<CsvSchreiber>(direkt ? *Csv : *Teil);
          }
          const Stand Ende = R.laufe(Seed, Zeilen.get(), G.Generationen, G.Stopp);
          if (G.Stopp) break;
          if (Zeilen) Zeilen->leere();
          if (Wunsch.mitGitter) speichere(R.Gitterbild(), "--gitter", mitStartwert(O.Gitter, Seed, mehrere));
          if (Wunsch.mitDiagramm) speichere(R.Diagrammbild(), "--diagramm", mitStartwert(O.Diagramm, Seed, mehrere));

          std::lock_guard L(G.M);
          G.fertig[i] = Fertig{std::move(Teil), Ende};
          for (auto f = G.fertig.find(G.gesammelt); f != G.fertig.end(); f = G.fertig.find(G.gesammelt)) {
            if (f->second.Teil) f->second.Teil->kopiereNach(*Csv);
            G.Summen.nimm(f->second.Ende);
            G.fertig.erase(f);
            ++G.gesammelt;
          }
          G.Weiter.notify_all();
        }
      } catch (const std::exception& e) {
        std::lock_guard L(G.M);
        if (G.Fehlercode == 0) {
          G.Fehlercode = dynamic_cast<const Eingabefehler*>(&e) ? 2 : 1;
          G.Fehlertext = e.what();
        }
        G.Stopp = true;
      }
      std::lock_guard L(G.M);
      --G.laufend;
      G.Weiter.notify_all();
    };

    std::vector<std::thread> Threads;
    G.laufend = T;
    for (uint64_t t = 0; t < T; ++t) {
      try {
        Threads.emplace_back(Arbeit);
      } catch (const std::system_error& e) {
        // Mit weniger Threads gibt es dieselbe Ausgabe, nur später.
        std::lock_guard L(G.M);
        G.laufend -= T - t;
        if (t == 0) {
          G.Fehlercode = 1;
          G.Fehlertext = std::string("kein Thread zu starten: ") + e.what();
        }
        break;
      }
    }

    // Geht die Zeitreihe selbst auf das Terminal, würde der Balken sie zerreißen.
    const bool CsvAufTerminal = O.Csv == "-" && ::isatty(::fileno(Aus)) == 1;
    Fortschritt Balken(CsvAufTerminal ? nullptr : Fehler, K, O.Generationen);
    {
      std::unique_lock L(G.M);
      while (G.laufend > 0) {
        G.Weiter.wait_for(L, std::chrono::milliseconds(100));
        if (Abbruchwunsch) {
          G.Stopp = true;
          G.Weiter.notify_all();
        }
        const uint64_t Laeufe = G.gesammelt;
        L.unlock();
        Balken.zeige(Laeufe, G.Generationen.load(std::memory_order_relaxed));
        L.lock();
      }
    }
    for (std::thread& t : Threads) t.join();
    Balken.schliesse();

    if (G.Fehlercode != 0) {
      std::fprintf(Fehler, "kontorlauf: %s\n", G.Fehlertext.c_str());
      return G.Fehlercode;
    }
    if (G.Stopp) {
      std::fputs("kontorlauf: abgebrochen\n", Fehler);
      return 130;
    }
    if (CsvStrom) CsvStrom->leere();
    if (CsvDatei) CsvDatei->uebernimm();
    if (O.Csv != "-") {
      StromSenke Ausgabe(Aus, "Standardausgabe");
      const std::string Text = G.Summen.Text(S, O.Generationen);
      Ausgabe.schreibe(Text.data(), Text.size());
      Ausgabe.leere();
    }
    return 0;
  } catch (const Eingabefehler& e) {
    std::fprintf(Fehler, "kontorlauf: %s\n", e.what());
    return 2;
  } catch (const Schreibfehler& e) {
    std::fprintf(Fehler, "kontorlauf: %s\n", e.what());
    return 1;
  }
}
