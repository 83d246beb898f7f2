#include "model/Rechengitter.h"
#include "model/Versuch.h"
#include "model/uWelt.h"
#include "platform/QtBild.h"
#include "platform/QtSchrift.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Der Maßstab einer Generation: so viele Züge, wie sie Geschäfte hat, jeder am
// vorigen hängend, wie ein Lauf Geschäft für Geschäft sie ziehen müsste.
void BM_Zufall20000(benchmark::State& state)
{
  RandSeed = 1;
  for (auto _ : state) {
    int32_t Summe = 0;
    for (int i = 0; i < 20000; ++i) Summe += Random(20);
    benchmark::DoNotOptimize(Summe);
  }
}
BENCHMARK(BM_Zufall20000);

// Eine Welt auf dem Bild, das das Hauptfenster hätte, eine größere ohne Bild;
// nach einigen Generationen, damit nicht nur die Startbelegung gemessen wird.
struct Aufbau {
  TBitmap Flaeche{FlaecheBreite, FlaecheHoehe, clBtnFace};
  TCanvas OhneBild;
  tWelt W;
  explicit Aufbau(const tVersuch& V = tVersuch{}, Zufallsart Art = Zufallsart::Kongruenz)
      : W(V.Spalten == Groesse && V.Zeilen == Groesse ? &Flaeche.Canvas : &OhneBild, V)
  {
    Welt = &W;
    W.Versuch = V;
    Zufallsstart(Art, 4711);
    W.Init();
  }
  ~Aufbau()
  {
    Welt = nullptr;
    Zufallsstart(Zufallsart::Kongruenz, 4711);
  }
};

// Nach je 500 Generationen eine neue Welt, außerhalb der Messung: sonst liefe
// sie in eine einheitliche, in der sich nichts mehr ändert.
void alle500Neu(benchmark::State& state, Aufbau& A, int64_t& n)
{
  if (++n % 500 != 0) return;
  state.PauseTiming();
  A.W.Init();
  state.ResumeTiming();
}

// Generationen ohne Zeichnen und Diagramm; einzeln: Handel, Wahl und Wechsel
// als drei Aufrufe, wie Tests sie aufrufen, sonst in dem einen Gang, den
// Schritt nimmt.
// Je Partner und Generation ein Stück: so zeigt die Messung die
// Partnergenerationen je Sekunde, vergleichbar über die Größen.
void generationen(benchmark::State& state, bool einzeln, const tVersuch& V = tVersuch{},
                  Zufallsart Art = Zufallsart::Kongruenz, int32_t Threads = 1)
{
  Aufbau A(V, Art);
  A.W.setzeRechenthreads(Threads);
  int64_t n = 0;
  for (auto _ : state) {
    if (einzeln) {
      A.W.Handel();
      A.W.Wahl();
      A.W.Wechsel();
    } else {
      A.W.Generation();
    }
    alle500Neu(state, A, n);
  }
  state.SetItemsProcessed(state.iterations() * A.W.Partnerzahl());
}

// V in einer Welt aus Spalten × Zeilen Partnern mit den Nachbarn N
tVersuch inWelt(int32_t Spalten, int32_t Zeilen, tNachbarschaft N = tNachbarschaft::Moore)
{
  tVersuch V;
  liesGroesse(std::to_string(Spalten) + "x" + std::to_string(Zeilen), V);
  V.Nachbarschaft = N;
  return V;
}

void BM_Generation(benchmark::State& state) { generationen(state, false); }
BENCHMARK(BM_Generation);

// Dieselben Generationen mit pawlow als vierter Strategie, zu gleichen Anteilen:
// seine Züge sehen auf die eigenen letzten.
void BM_GenerationPawlow(benchmark::State& state)
{
  tVersuch V;
  liesAnteile("1:1:1:1", V);
  generationen(state, false, V);
}
BENCHMARK(BM_GenerationPawlow);

// Dieselben Generationen mit PCG32 statt der Kongruenz
void BM_GenerationPcg(benchmark::State& state) { generationen(state, false, tVersuch{}, Zufallsart::Pcg); }
BENCHMARK(BM_GenerationPcg);

void BM_GenerationEinzeln(benchmark::State& state) { generationen(state, true); }
BENCHMARK(BM_GenerationEinzeln);

// Dieselben Generationen mit der anteiligen Wahl: sie zieht Feld für Feld
void BM_GenerationAnteilig(benchmark::State& state)
{
  tVersuch V;
  V.Wahl = tWahlregel::Anteilig;
  generationen(state, false, V);
}
BENCHMARK(BM_GenerationAnteilig);

// Dieselben Generationen im asynchronen Takt, Partner für Partner nach der
// Regel: jeder Schritt handelt neunmal so oft wie ein Partner synchron.
void BM_GenerationAsynchron(benchmark::State& state)
{
  tVersuch V;
  V.Takt = tTakt::Asynchron;
  generationen(state, false, V);
}
BENCHMARK(BM_GenerationAsynchron);

// Dieselben Generationen mit vier Nachbarn statt acht
void BM_GenerationNeumann(benchmark::State& state)
{
  generationen(state, false, inWelt(Groesse, Groesse, tNachbarschaft::Neumann));
}
BENCHMARK(BM_GenerationNeumann);

// Große quadratische Welten, Seite × Seite Partner, wie kontorlauf und Python sie rechnen
void BM_GenerationGross(benchmark::State& state)
{
  const int32_t Seite = static_cast<int32_t>(state.range(0));
  generationen(state, false, inWelt(Seite, Seite));
}
BENCHMARK(BM_GenerationGross)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// Dieselben Welten auf Threads verteilt, Seite und Threads; in Echtzeit, denn
// die Zeit des rufenden Threads allein verschwiege die der anderen.
void BM_GenerationGrossThreads(benchmark::State& state)
{
  const int32_t Seite = static_cast<int32_t>(state.range(0));
  generationen(state, false, inWelt(Seite, Seite), Zufallsart::Kongruenz, static_cast<int32_t>(state.range(1)));
}
BENCHMARK(BM_GenerationGrossThreads)
    ->ArgsProduct({{256, 1024, 4096}, {1, 2, 4, 8, 15}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Ein eigener Aufbau: jeder Ausgang zieht, und ein Partner von hundert irrt.
void BM_GenerationVersuch(benchmark::State& state)
{
  tVersuch V;
  liesAuszahlung("3-12,0-3,1-25,0-2", V);
  V.Irrtum = 10;
  generationen(state, false, V);
}
BENCHMARK(BM_GenerationVersuch);

// Auszahlungen über ein Byte hinaus, in 16 Bit gerechnet
void BM_GenerationBreit(benchmark::State& state)
{
  tVersuch V;
  liesAuszahlung("100-1000,0-300,0-999,50-60", V);
  V.Irrtum = 10;
  generationen(state, false, V);
}
BENCHMARK(BM_GenerationBreit);

// Ganze Schritte (ohne Diagramm) in einer sich entwickelnden Welt; voll: vor
// jedem zeichnet etwas anderes auf die Fläche, so zeichnet die Welt alle Quadrate
// neu wie nach Init, sonst nur die, deren Strategie sich änderte.
void schritte(benchmark::State& state, bool voll)
{
  Aufbau A;
  int64_t n = 0;
  for (auto _ : state) {
    if (voll) A.Flaeche.Bild.veraendert();
    A.W.Schritt();
    alle500Neu(state, A, n);
  }
}

void BM_Schritt(benchmark::State& state) { schritte(state, false); }
BENCHMARK(BM_Schritt);

void BM_SchrittVoll(benchmark::State& state) { schritte(state, true); }
BENCHMARK(BM_SchrittVoll);

// Die Zählung nach einer Generation, wie kontorlauf und Python sie je Zeile
// brauchen: aus dem Gitter, ohne die Partner zurückzuschreiben
void BM_Zaehlung(benchmark::State& state)
{
  Aufbau A;
  A.W.Generation();
  for (auto _ : state) benchmark::DoNotOptimize(A.W.Zaehlung());
}
BENCHMARK(BM_Zaehlung);

// Ein Aufruf von zeichne über die 2.500 Partner, auf dem Bild ohne Fenster
void BM_Zeichne(benchmark::State& state)
{
  Aufbau A;
  TDiagramm D;
  D.Init();
  A.W.Schritt();
  D.zeichne();
  for (auto _ : state) D.zeichne();
}
BENCHMARK(BM_Zeichne);

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  nutzeQtSchrift();
  benchmark::Initialize(&argc, argv);
  // --weg=allgemein|avx2|avx512: jede Rechnung in dieser Fassung, etwa um zu
  // messen, was ein Prozessor ohne AVX-512 hätte
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (!a.starts_with("--weg=")) {
      std::fprintf(stderr, "kontor_bench: unbekannte Option %s\n", argv[i]);
      return 2;
    }
    const std::string_view w = a.substr(6);
    const Rechenweg Weg = w == "allgemein" ? Rechenweg::Allgemein : w == "avx2" ? Rechenweg::Avx2 : Rechenweg::Avx512;
    if ((w != "allgemein" && w != "avx2" && w != "avx512") || !waehleRechenweg(Weg)) {
      std::fprintf(stderr, "kontor_bench: die Fassung %s hat dieser Bau oder Prozessor nicht\n", argv[i] + 6);
      return 2;
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
