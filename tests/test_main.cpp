#include "platform/QtSchrift.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Die Fenster und Schriften brauchen eine Anwendung; ohne Bildschirm genügt offscreen.
int main(int argc, char** argv)
{
  // Was die Fenster sich merken, landet in einem eigenen Ordner, nie in den
  // Einstellungen des Benutzers; jeder Lauf beginnt wie ein erster Start.
  QTemporaryDir Einstellungen;
  qputenv("XDG_CONFIG_HOME", Einstellungen.path().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication App(argc, argv);
  nutzeQtSchrift();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
