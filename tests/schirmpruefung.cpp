#include "model/uWelt.h"
#include "platform/Farben.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <cstdio>

// Nimmt im echten X-Server das Fenster mit der angegebenen Kennung auf,
// speichert das Bild und prüft, dass das Gitter ganz zu sehen ist: jedes der
// 2.500 Quadrate mit schwarzem Rand und einer der drei Farben, und jede Farbe
// kommt vor. Mit --laufend genügt eine Farbe: in einer laufenden Welt kann eine
// Strategie schon nach wenigen Dutzend Generationen ausgestorben sein.
// Mit --scharf darf das Gitter in jeder Größe stehen: gesucht wird es an seinen
// Farben, und jedes Quadrat muss gleich groß auf ganzen Pixeln liegen, mit
// schwarzem Rand, einer Farbe innen und gleichen Lücken, ohne andere Farben.
// Mit --groesse SxZ (vor --laufend und --scharf) ist die Welt so groß: ihre
// Quadrate liegen, wo das Hauptfenster sie in ihrer Grundteilung zeigt (mit
// --scharf irgendwo in jeder Teilung), mit Rand oder, wo ihre Grundteilung keinen
// hat, ganz in ihrer Farbe. --aufnahme speichert nur das Bild des Fensters.
namespace {

// Die Teilung eines Gitterbildes aus Spalten × Zeilen Quadraten, das Breite × Hoehe Pixel groß ist
int teilungZu(int32_t Spalten, int32_t Zeilen, int Breite, int Hoehe)
{
  for (int T = 1; T <= 200; ++T) {
    const tGitterlage L = Bildlage(Spalten, Zeilen, T);
    if (L.Breite() == Breite && L.Hoehe() == Hoehe) return T;
  }
  return 0;
}

int pruefeScharf(const QImage& Bild, int32_t Spalten, int32_t Zeilen)
{
  const auto Strategie = [](TColor F) { return F == clGreen || F == clRed || F == clYellow; };
  // Das Gitter ist die Folge von Spalten mit Farben ab der ersten, in der zwischen
  // zwei Quadraten nur Rand und Lücke liegen; was weiter rechts in denselben
  // Farben steht (die große Zählung beim Vorführen), gehört nicht dazu.
  constexpr int HoechstensOhneFarbe = 6;  // Spalten, in Pixeln
  const auto hatFarbe = [&](int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      if (Strategie(alsFarbe(Bild.pixel(x, y)))) return true;
    return false;
  };
  int L = 0;
  while (L < Bild.width() && !hatFarbe(L, 0, Bild.height() - 1)) ++L;
  if (L == Bild.width()) {
    std::fprintf(stderr, "Kein Gitter im Bild.\n");
    return 1;
  }
  int R = L;
  for (int x = L + 1; x < Bild.width() && x - R <= HoechstensOhneFarbe; ++x)
    if (hatFarbe(x, 0, Bild.height() - 1)) R = x;
  int O = Bild.height(), U = -1;
  for (int y = 0; y < Bild.height(); ++y)
    for (int x = L; x <= R; ++x)
      if (Strategie(alsFarbe(Bild.pixel(x, y)))) {
        O = std::min(O, y), U = std::max(U, y);
        break;
      }
  // Um die Farben liegt der schwarze Rand, wo die Quadrate einen haben.
  const bool mitRand = Bildlage(Spalten, Zeilen).Rand;
  if (mitRand) --L, --O, ++R, ++U;
  const int Breite = R - L + 1, Hoehe = U - O + 1, T = teilungZu(Spalten, Zeilen, Breite, Hoehe);
  if (T == 0) {
    std::fprintf(stderr, "Das Gitter ist %d × %d Pixel groß: keine Teilung in ganzen Pixeln.\n", Breite, Hoehe);
    return 1;
  }
  const tGitterlage Lage = lageInTeilung(Spalten, Zeilen, T, L, O);
  const int Seite = Lage.Seite();
  int falsch = 0;
  for (int c = 0; c < Spalten; ++c)
    for (int r = 0; r < Zeilen; ++r) {
      const int x = Lage.QuadratLinks(c), y = Lage.QuadratOben(r);
      const TColor Innen = alsFarbe(Bild.pixel(x + Seite / 2, y + Seite / 2));
      bool gut = Strategie(Innen);
      for (int dy = 0; dy < Seite && gut; ++dy)
        for (int dx = 0; dx < Seite && gut; ++dx) {
          const bool Rand = mitRand && (dx == 0 || dy == 0 || dx == Seite - 1 || dy == Seite - 1);
          gut = alsFarbe(Bild.pixel(x + dx, y + dy)) == (Rand ? clBlack : Innen);
        }
      if (c + 1 < Spalten && Lage.Luecke > 0) gut = gut && alsFarbe(Bild.pixel(x + Seite, y + Seite / 2)) == clBtnFace;
      falsch += !gut;
    }
  std::printf("Gitter %d × %d Pixel, Teilung %d, Quadrat %d; %d Quadrate nicht scharf\n", Breite, Hoehe, T, Seite,
              falsch);
  return falsch == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
  QGuiApplication App(argc, argv);
  int32_t Spalten = Groesse, Zeilen = Groesse;
  int Weiter = 3;
  if (argc >= 5 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("--groesse")) {
    tVersuch V;
    if (!pruefeGroesse(argv[4], V).empty()) {
      std::fprintf(stderr, "Keine Größe: %s\n", argv[4]);
      return 2;
    }
    Spalten = V.Spalten, Zeilen = V.Zeilen;
    Weiter = 5;
  }
  const QString Art = argc == Weiter + 1 ? QString::fromLocal8Bit(argv[Weiter]) : QString();
  const bool laufend = Art == QStringLiteral("--laufend"), scharf = Art == QStringLiteral("--scharf");
  const bool Aufnahme = Art == QStringLiteral("--aufnahme");
  if (argc != Weiter && !laufend && !scharf && !(Aufnahme && Weiter == 3)) {
    std::fprintf(stderr, "Aufruf: %s FENSTERKENNUNG BILD.png [--groesse SxZ] [--laufend | --scharf] | --aufnahme\n",
                 argv[0]);
    return 2;
  }
  bool gelesen = false;
  const WId Kennung = QString::fromLocal8Bit(argv[1]).toULongLong(&gelesen, 0);
  if (!gelesen) {
    std::fprintf(stderr, "Keine Fensterkennung: %s\n", argv[1]);
    return 2;
  }
  const QImage Bild = App.primaryScreen()->grabWindow(Kennung).toImage().convertToFormat(QImage::Format_RGB32);
  if (scharf) {
    Bild.save(QString::fromLocal8Bit(argv[2]));
    return pruefeScharf(Bild, Spalten, Zeilen);
  }
  if (Aufnahme) return Bild.save(QString::fromLocal8Bit(argv[2])) ? 0 : 2;
  const tGitterlage Lage = Flaechenlage(Spalten, Zeilen);
  const int32_t GitterRechts = Lage.Links + Lage.Breite(), GitterUnten = Lage.Oben + Lage.Hoehe();
  if (Bild.width() < GitterRechts || Bild.height() < GitterUnten) {
    std::fprintf(stderr, "Das Fenster ist %d × %d groß, das Gitter braucht %d × %d.\n", Bild.width(), Bild.height(),
                 GitterRechts, GitterUnten);
    return 1;
  }
  if (!Bild.save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "Kann das Bild nicht schreiben: %s\n", argv[2]);
    return 2;
  }

  int gruen = 0, rot = 0, gelb = 0, fremd = 0;
  for (int c = 0; c < Spalten; ++c)
    for (int r = 0; r < Zeilen; ++r) {
      const int x = Lage.QuadratLinks(c), y = Lage.QuadratOben(r), Seite = Lage.Seite();
      const TColor Mitte = alsFarbe(Bild.pixel(x + Seite / 2, y + Seite / 2));
      // Ohne Rand ist das Quadrat bis in die Ecken in seiner Farbe.
      const TColor Ecke = Lage.Rand ? clBlack : Mitte;
      const bool Rand =
          alsFarbe(Bild.pixel(x, y)) == Ecke && alsFarbe(Bild.pixel(x + Seite - 1, y + Seite - 1)) == Ecke;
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
