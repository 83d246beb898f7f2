#include "platform/QtProgramm.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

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

QTranslator* ladeQtUebersetzung()
{
  auto* Uebersetzung = new QTranslator(QCoreApplication::instance());
  if (!Uebersetzung->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete Uebersetzung;
    return nullptr;
  }
  QCoreApplication::installTranslator(Uebersetzung);
  return Uebersetzung;
}
