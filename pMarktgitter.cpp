#include "platform/Zufall.h"
#include "ui/uDiagramm.h"
#include "ui/uMarktgitter.h"

#include <QApplication>

int main(int argc, char** argv)
{
  Randomize();
  QApplication Application(argc, argv);

  Form1 = new TForm1;
  Diagramm = new TDiagramm(TDiagramm::mitFenster);
  Diagramm->FormCreate();
  Form1->show();
  return Application.exec();
}
