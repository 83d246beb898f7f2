#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include <cstdio>

// Nimmt im echten X-Server das Fenster mit der angegebenen Kennung auf und
// vergleicht den Ausschnitt ab (X, Y) in der Größe der Vorlage Pixel für Pixel
// mit ihr, etwa das Gitter oder den Plot mit den Bildern von kontorlauf.
// Den Ausschnitt speichert es, damit man eine Abweichung ansehen kann.
int main(int argc, char** argv)
{
  QGuiApplication App(argc, argv);
  if (argc != 6) {
    std::fprintf(stderr, "Aufruf: %s FENSTERKENNUNG X Y VORLAGE.png AUSSCHNITT.png\n", argv[0]);
    return 2;
  }
  bool gelesen[3] = {};
  const WId Kennung = QString::fromLocal8Bit(argv[1]).toULongLong(&gelesen[0], 0);
  const int X = QString::fromLocal8Bit(argv[2]).toInt(&gelesen[1]);
  const int Y = QString::fromLocal8Bit(argv[3]).toInt(&gelesen[2]);
  const QImage Vorlage = QImage(QString::fromLocal8Bit(argv[4])).convertToFormat(QImage::Format_RGB32);
  if (!gelesen[0] || !gelesen[1] || !gelesen[2] || Vorlage.isNull()) {
    std::fprintf(stderr, "Falscher Aufruf oder Vorlage nicht lesbar: %s %s %s %s\n", argv[1], argv[2], argv[3],
                 argv[4]);
    return 2;
  }
  const QImage Ausschnitt = App.primaryScreen()
                                ->grabWindow(Kennung, X, Y, Vorlage.width(), Vorlage.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
  Ausschnitt.save(QString::fromLocal8Bit(argv[5]));
  if (Ausschnitt.size() != Vorlage.size()) {
    std::fprintf(stderr, "Der Ausschnitt ist %d × %d groß, die Vorlage %d × %d.\n", Ausschnitt.width(),
                 Ausschnitt.height(), Vorlage.width(), Vorlage.height());
    return 1;
  }
  int Abweichend = 0;
  for (int y = 0; y < Vorlage.height(); ++y)
    for (int x = 0; x < Vorlage.width(); ++x) Abweichend += Ausschnitt.pixel(x, y) != Vorlage.pixel(x, y);
  if (Abweichend) {
    std::fprintf(stderr, "%d Pixel weichen von %s ab.\n", Abweichend, argv[4]);
    return 1;
  }
  return 0;
}
