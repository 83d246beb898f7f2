#include "model/uWelt.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"
#include "ui/uDiagrammFenster.h"
#include "ui/uMarktgitter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Ein Tick des Zeitgebers, wie der Benutzer ihn sieht: Timer1Timer (die
// Generation mit ihren zwei Plotaufrufen, der Zähler), dann das Neuzeichnen des
// Gitters im Hauptfenster und des Plots im sichtbaren Diagramm. Der Tick kommt
// alle 10 ms; was er davon braucht, fehlt der Oberfläche.
void BM_Tick(benchmark::State& state)
{
  RandSeed = 4711;
  TForm1 Form;
  TDiagramm D;
  gibFenster(D);
  Diagramm = &D;
  D.FormCreate();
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
  Diagramm = nullptr;
}
BENCHMARK(BM_Tick);

}  // namespace
