#include "model/uWelt.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"
#include "ui/uDiagrammFenster.h"
#include "ui/uMarktgitterFenster.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Ein Tick des Zeitgebers, wie der Benutzer ihn sieht: Timer1Timer (die
// Generation mit ihren zwei Plotaufrufen, der Zähler), dann das Neuzeichnen des
// Gitters im Hauptfenster und des Plots im sichtbaren Diagramm. Der Tick kommt
// alle 10 ms; was er davon braucht, fehlt der Oberfläche.
void BM_Tick(benchmark::State& state)
{
  const TProgramm Programm = starteMitFenstern(4711);
  TForm1& Form = FensterVon(Programm);
  Form.show();
  QApplication::processEvents();

  for (auto _ : state) {
    Form.Timer1Timer();
    Form.repaint(TForm1::Gitter);
    QApplication::processEvents();
    if (Generation % 500 == 0) {
      state.PauseTiming();
      Form.bNeustartClick();  // nicht in eine einheitliche Welt laufen
      QApplication::processEvents();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Tick);

}  // namespace
