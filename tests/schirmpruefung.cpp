#include "model/uWelt.h"
#include "platform/Farben.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include <cstdio>

// Nimmt im echten X-Server das Fenster mit der angegebenen Kennung auf,
// speichert das Bild und prüft, dass das Gitter ganz zu sehen ist: jedes der
// 2.500 Quadrate mit schwarzem Rand und einer der drei Farben, und jede Farbe
// kommt vor. Mit --laufend genügt eine Farbe: in einer laufenden Welt kann eine
// Strategie schon nach wenigen Dutzend Generationen ausgestorben sein.
int main(int argc, char** argv)
{
  QGuiApplication App(argc, argv);
  const bool laufend = argc == 4 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("--laufend");
  if (argc != 3 && !laufend) {
    std::fprintf(stderr, "Aufruf: %s FENSTERKENNUNG BILD.png [--laufend]\n", argv[0]);
    return 2;
  }
  bool gelesen = false;
  const WId Kennung = QString::fromLocal8Bit(argv[1]).toULongLong(&gelesen, 0);
  if (!gelesen) {
    std::fprintf(stderr, "Keine Fensterkennung: %s\n", argv[1]);
    return 2;
  }
  const QImage Bild = App.primaryScreen()->grabWindow(Kennung).toImage().convertToFormat(QImage::Format_RGB32);
  constexpr int32_t GitterUnten = GitterOben + GitterSeite;
  if (Bild.width() < GitterSeite || Bild.height() < GitterUnten) {
    std::fprintf(stderr, "Das Fenster ist %d × %d groß, das Gitter braucht %d × %d.\n", Bild.width(), Bild.height(),
                 GitterSeite, GitterUnten);
    return 1;
  }
  if (!Bild.save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "Kann das Bild nicht schreiben: %s\n", argv[2]);
    return 2;
  }

  int gruen = 0, rot = 0, gelb = 0, fremd = 0;
  for (int c = 0; c < Groesse; ++c)
    for (int r = 0; r < Groesse; ++r) {
      const int x = Rasterweite * c, y = GitterOben + Rasterweite * r;
      const TColor Mitte = alsFarbe(Bild.pixel(x + 5, y + 5));
      const bool Rand = alsFarbe(Bild.pixel(x, y)) == clBlack && alsFarbe(Bild.pixel(x + 9, y + 9)) == clBlack;
      if (Rand && Mitte == clGreen)
        ++gruen;
      else if (Rand && Mitte == clRed)
        ++rot;
      else if (Rand && Mitte == clYellow)
        ++gelb;
      else
        ++fremd;
    }
  std::printf("Quadrate: grün %d, rot %d, gelb %d, unkenntlich %d\n", gruen, rot, gelb, fremd);
  const bool alleFarben = gruen > 0 && rot > 0 && gelb > 0;
  return fremd == 0 && (laufend || alleFarben) ? 0 : 1;
}
