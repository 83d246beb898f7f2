#include "kontorlauf.h"

#include <QByteArray>
#include <QtGlobal>

#include <csignal>
#include <string>
#include <vector>

namespace {

// Nur das Setzen eines atomaren Merkers ist in einem Signal erlaubt; die Threads
// räumen selbst auf, damit keine halbe Datei bleibt.
extern "C" void brichAb(int) { Abbruchwunsch = true; }

}  // namespace

int main(int argc, char** argv)
{
  // kontorlauf braucht keinen Bildschirm; falls Qt doch eine Plattform lädt, die ohne.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  std::signal(SIGINT, brichAb);
  std::signal(SIGTERM, brichAb);
  return kontorlauf(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
