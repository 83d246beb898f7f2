#include "kontorlauf.h"

#include "Abbruch.h"

#include <QString>
#include <QtGlobal>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Ist 0, 1 oder 2 beim Start geschlossen, bekäme die erste geöffnete Datei diese
// Nummer, und Meldungen oder die Zusammenfassung landeten in der CSV.
void belegeStandarddeskriptoren()
{
  for (int Fd = 0; Fd <= 2; ++Fd)
    if (::fcntl(Fd, F_GETFD) == -1 && errno == EBADF) ::open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
}

// Qts Hinweise (etwa zu XDG_RUNTIME_DIR) betreffen kontorlauf nicht; nur was Qt
// als Fehler meldet, erscheint.
void meldeQt(QtMsgType Art, const QMessageLogContext&, const QString& Text)
{
  if (Art == QtCriticalMsg || Art == QtFatalMsg) std::fprintf(stderr, "kontorlauf: Qt: %s\n", qPrintable(Text));
}

}  // namespace

int main(int argc, char** argv)
{
  belegeStandarddeskriptoren();
  qInstallMessageHandler(meldeQt);
  fangeAbbruchsignaleAb();
  const int Code = kontorlauf(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
  // Nach einem Abbruch kann die Standardausgabe eine volle Pipe sein, die niemand
  // mehr liest: ihren Rest zu schreiben, hielte das Programm fest.
  if (Abbruchsignal && Code != 0) std::_Exit(Code);
  return Code;
}
