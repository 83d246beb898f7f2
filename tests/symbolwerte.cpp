#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

// Schreibt ein Bild so, wie xprop die Eigenschaft _NET_WM_ICON eines Fensters
// zeigt: Breite, Höhe und dann jedes Pixel als ARGB-Zahl, durch ", " getrennt.
// So vergleicht ein Test das Symbol eines echten Fensters mit den Bildern des Pakets.
// Qt hält Symbole vormultipliziert; halb durchsichtige Pixel runden dabei, darum
// geht das Bild denselben Weg hin und zurück.
int main(int argc, char** argv)
{
  QGuiApplication App(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "Aufruf: %s BILD.png\n", argv[0]);
    return 2;
  }
  const QImage Bild = QImage(QString::fromLocal8Bit(argv[1]))
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                          .convertToFormat(QImage::Format_ARGB32);
  if (Bild.isNull()) {
    std::fprintf(stderr, "Bild nicht lesbar: %s\n", argv[1]);
    return 2;
  }
  std::printf("%d, %d", Bild.width(), Bild.height());
  for (int Y = 0; Y < Bild.height(); ++Y)
    for (int X = 0; X < Bild.width(); ++X) std::printf(", %u", static_cast<unsigned>(Bild.pixel(X, Y)));
  std::printf("\n");
  return 0;
}
