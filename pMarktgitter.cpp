#include "platform/QtEinstellungen.h"
#include "platform/QtProgramm.h"
#include "platform/QtSchrift.h"
#include "ui/Aufruf.h"
#include "ui/uDiagrammFenster.h"
#include "ui/uMarktgitterFenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalBlocker>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "KontorVersion.h"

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
  // Die eigenen Optionen vor Qt: eine falsche Eingabe, --hilfe und --version
  // brauchen keine Anzeige und öffnen kein Fenster.
  const std::string Programm = std::filesystem::path(argv[0]).filename().string();
  Aufruf A;
  try {
    A = liesAufruf(std::vector<std::string>(argv + 1, argv + argc), liesEinstellungen(Gemerkte));
  } catch (const Eingabefehler& F) {
    std::fprintf(stderr, "%s: %s\n", Programm.c_str(), F.what());
    return 2;
  }
  if (A.Hilfe) {
    std::fputs(Aufrufhilfe(Programm).c_str(), stdout);
    return 0;
  }
  if (A.Version) {
    std::printf("Kontorspiel %s\n", KontorVersion);
    return 0;
  }

  std::vector<char*> QtArgumente{argv[0]};
  for (std::string& Argument : A.FuerQt) QtArgumente.push_back(Argument.data());
  int QtAnzahl = static_cast<int>(QtArgumente.size());
  QtArgumente.push_back(nullptr);

  QtsBehandlung = qInstallMessageHandler(ohneAnzeige);
  QApplication Application(QtAnzahl, QtArgumente.data());
  qInstallMessageHandler(QtsBehandlung);
  kennzeichneProgramm();
  ladeQtUebersetzung();
  nutzeQtSchrift();

  if (A.Farben) Farbsatz = A.Farben;
  const TProgramm Fenster = starteMitFenstern(A.Seed, true, A.Versuch);
  TForm1& Form = FensterVon(Fenster);
  if (A.Achsen) {
    // Von der Befehlszeile oder schon gemerkt: nichts neu zu merken
    TDiagrammFenster& Diagrammfenster = FensterVon(*Fenster.Diagrammfenster);
    const QSignalBlocker Still(Diagrammfenster.Achsen);
    Diagrammfenster.Achsen->setChecked(true);
    Fenster.Diagrammfenster->setzeAchsen(true);
  }
  Form.show();
  if (A.Vollbild) Form.schalteVollbild();
  // Das Diagramm zeigt und aktiviert sich beim Erzeugen; ein Fenstermanager
  // stellte es sonst über das Hauptfenster und verdeckte dessen Knöpfe. Qt
  // schiebt beide Aktivierungen auf, bis das Fenster zu sehen ist; das
  // Hauptfenster erscheint als zweites und behält so die Oberhand.
  Form.raise();
  Form.activateWindow();
  return Application.exec();
}
