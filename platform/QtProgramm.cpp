#include "platform/QtProgramm.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QString>

void kennzeichneProgramm()
{
  // Das Symbol steckt in jeder Größe des Pakets im Programm, damit die Fenster
  // es auch im Bauordner tragen; der Fenstermanager wählt die passende.
  QIcon Symbol;
  QDirIterator Groessen(QStringLiteral(":/kontorspiel/symbol"));
  while (Groessen.hasNext()) Symbol.addFile(Groessen.next());
  QGuiApplication::setWindowIcon(Symbol);
  QGuiApplication::setDesktopFileName(QStringLiteral(KONTOR_ID));
}
