#include "platform/QtSchrift.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"
#include "ui/uDiagrammFenster.h"
#include "ui/uMarktgitter.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Findet Qt beim Start keine Anzeige, bricht es sonst mit einer englischen
// Meldung und einem Speicherabzug ab.
QtMessageHandler QtsBehandlung = nullptr;
void ohneAnzeige(QtMsgType Art, const QMessageLogContext& Ort, const QString& Text)
{
  if (Art != QtFatalMsg) {
    QtsBehandlung(Art, Ort, Text);
    return;
  }
  std::fputs("Kontorspiel kann nicht starten: keine Anzeige erreichbar (läuft ein X-Server, ist DISPLAY gesetzt?).\n",
             stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
  Randomize();
  QtsBehandlung = qInstallMessageHandler(ohneAnzeige);
  QApplication Application(argc, argv);
  qInstallMessageHandler(QtsBehandlung);
  nutzeQtSchrift();

  Form1 = new TForm1;
  Diagramm = new TDiagramm;
  gibFenster(*Diagramm);
  Diagramm->FormCreate();
  Form1->show();
  return Application.exec();
}
