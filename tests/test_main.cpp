#include "platform/QtSchrift.h"

#include <QApplication>

#include <gtest/gtest.h>

// Die Fenster und Schriften brauchen eine Anwendung; ohne Bildschirm genügt offscreen.
int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication App(argc, argv);
  nutzeQtSchrift();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
