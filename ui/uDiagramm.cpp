#include "ui/uDiagramm.h"

#include "model/uWelt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

thread_local constinit TDiagramm* Diagramm = nullptr;

namespace {

// Zur nächsten ganzen Zahl, bei genau halb zur geraden (Rundungsmodus der FPU).
int32_t runde(float v) { return static_cast<int32_t>(std::lrint(v)); }
int32_t runde(long double v) { return static_cast<int32_t>(std::lrint(v)); }

// Die Marke einer Strategiekurve bei x, y in ihrer Farbe, schwarz umrandet: ein
// Quadrat von 6 × 6 Pixeln, im Farbsatz mit Formen für böse eine Raute und für
// gewitzt ein Dreieck, je 9 bzw. 7 Pixel breit, damit man sie auch ohne Farben trennt.
// Dichte: so viele Pixel des Bildes je Pixel des Entwurfs (eine Legende für einen
// Schirm hoher Dichte); 1 ist das Bild des Programms.
void zeichneMarke(TCanvas& C, int32_t Typ, int32_t x, int32_t y, double Dichte = 1.0)
{
  const TColor Farbe = Farbsatz->Kurve[Typ];
  if (!Farbsatz->Formen || Typ == naiv) {
    const auto h = static_cast<int32_t>(std::lround(3 * Dichte));
    C.Pen.Color = clBlack;
    C.Brush.Color = Farbe;
    C.Rectangle(x - h, y - h, x + h, y + h);
    return;
  }
  const auto R = static_cast<int32_t>(std::lround(4 * Dichte));
  // Zeile für Zeile: die Mitte in der Farbe, die beiden Enden schwarz
  const auto zeile = [&C, Farbe](int32_t Links, int32_t Rechts, int32_t Y, bool Rand) {
    C.Pen.Color = Rand ? clBlack : Farbe;
    C.MoveTo(Links, Y);
    C.LineTo(Rechts + 1, Y);
    C.Pen.Color = clBlack;
    C.MoveTo(Links, Y);
    C.LineTo(Links + 1, Y);
    C.MoveTo(Rechts, Y);
    C.LineTo(Rechts + 1, Y);
  };
  if (Typ == boese)
    for (int32_t dy = -R; dy <= R; ++dy) {
      const int32_t h = R - (dy < 0 ? -dy : dy);
      zeile(x - h, x + h, y + dy, h == 0);
    }
  else
    for (int32_t dy = -R; dy < R; ++dy) {
      // pawlow: dasselbe Dreieck, auf die Spitze gestellt
      const int32_t h = Typ == pawlow ? (R - 1 - dy) / 2 : (dy + R) / 2;
      zeile(x - h, x + h, y + dy, dy == -R || dy == R - 1);
    }
  C.Brush.Color = Farbe;
}

// Die Ränder des Plots, in Pixeln
constexpr int32_t Achsenrand = 10;  // beide Achsen so weit innen vom linken und unteren Rand
constexpr int32_t VollFrei = 15;    // so weit unter dem oberen Rand liegt eine volle Zählung
constexpr int32_t RechtsFrei = 30;  // weiter rechts beginnen die Kurven wieder links
// Ein Gesamtgewinn von so viel je Partner reicht so hoch wie alle Partner, in jeder Größe der Welt.
constexpr int32_t GewinnJeHoehe = 50;

}  // namespace

TDiagramm::TDiagramm() : Image1(LegendeBreite, LegendeHoehe), Anzeige(AnzeigeStartBreite, AnzeigeStartHoehe) {}

void TDiagramm::zeigeAn(const TBitmap& Bild)
{
  if (Fenster) Fenster->zeigeAn(Bild);
}

void TDiagramm::FormCreate()
{
  Init();
  Show();

  zeichneLegende();
}

void TDiagramm::zeichneLegende()
{
  zeichneLegende(Image1.Canvas, 1.0);
  ++Legendenstand;
  zeigeAn(Image1);
}

void TDiagramm::zeichneLegende(TCanvas& C, double Dichte)
{
  // Die Legende: je Strategie Text, ein Stück Kurve und eine Marke darauf, wie
  // im Plot; der weiße Pinsel danach gibt dem nächsten Text seinen Grund. Auf
  // einem Schirm hoher Dichte dieselbe Legende in dessen Pixeln, der Text in
  // seiner Schrift so groß, statt Pixel zu verdoppeln.
  const auto p = [Dichte](int32_t v) { return static_cast<int32_t>(std::lround(v * Dichte)); };
  C.Font.Groesse = p(TFont{}.Groesse);
  const auto Eintrag = [&C, &p, Dichte](int32_t TextX, int32_t Typ, int32_t LinieX) {
    C.TextOut(p(TextX), p(2), std::string(Strategiename[Typ]) + ": ");
    C.Pen.Color = Farbsatz->Kurve[Typ];
    const int32_t Y = p(10) + (p(1) - 1) / 2;
    for (int32_t Strich = 0; Strich < p(1); ++Strich) {
      C.MoveTo(p(LinieX), p(10) + Strich);
      C.LineTo(p(LinieX + 30), p(10) + Strich);
    }
    zeichneMarke(C, Typ, p(LinieX + 15), Y, Dichte);
    C.Brush.Color = clWhite;
  };
  C.Pen.Width = 1;
  C.Pen.Color = clBlack;
  Eintrag(5, naiv, 30);
  Eintrag(72, boese, 100);
  Eintrag(142, gewitzt, 180);
  // Mit pawlow rückt der Gesamtgewinn um dessen Eintrag nach rechts; ohne bleibt die Legende, wie sie war.
  const int32_t Gesamt = Strategien == pawlow ? 302 : 220;
  if (Strategien == pawlow) Eintrag(220, pawlow, 262);
  C.TextOut(p(Gesamt), p(2), "Gesamtgewinn: ");
  C.Pen.Color = clBlack;
  C.Pen.Width = p(3);
  // Größer gesetzt wird ein Text nicht genau im Maßstab breiter: die Linie dann hinter ihm
  int32_t Linie = p(Gesamt + 75);
  if (Dichte != 1.0 && Schriftsatz)
    Linie = std::max(Linie, p(Gesamt) + Schriftsatz->miss(C.Font, "Gesamtgewinn: ").Breite);
  C.MoveTo(Linie, p(10));
  C.LineTo(Linie + p(30), p(10));
}

const TBitmap& TDiagramm::Legende(double Dichte)
{
  if (Dichte == 1.0) return Image1;
  if (FeineDichte != Dichte || FeinerStand != Legendenstand) {
    const auto p = [Dichte](int32_t v) { return static_cast<int32_t>(std::lround(v * Dichte)); };
    Feine.neu(p(LegendeBreite), p(LegendeHoehe));
    zeichneLegende(Feine.Canvas, Dichte);
    FeineDichte = Dichte;
    FeinerStand = Legendenstand;
  }
  return Feine;
}

void TDiagramm::Init()
{
  // Spielt pawlow erst jetzt mit oder nicht mehr, kommt im Fenster die Legende
  // neu; ohne Fenster (kontorlauf) hat der Plot keinen Text und braucht keine Schrift.
  if (Welt && Strategienzahl(Welt->Versuch) != Strategien) {
    Strategien = Strategienzahl(Welt->Versuch);
    if (Fenster) {
      Image1.neu(Image1.Breite(), Image1.Hoehe());
      zeichneLegende();
    }
  }
  // Das Bild nimmt die Größe an, die die Anzeige jetzt hat: nach einer
  // Vergrößerung lägen die Achsen sonst außerhalb des Bildes.
  const TGroesse Jetzt = Fenster ? Fenster->AnzeigeGroesse() : TGroesse{Anzeige.Breite(), Anzeige.Hoehe()};
  if (Jetzt.Breite != Anzeige.Breite() || Jetzt.Hoehe != Anzeige.Hoehe()) Anzeige.neu(Jetzt.Breite, Jetzt.Hoehe);
  Hoehe = Jetzt.Hoehe;
  Breite = Jetzt.Breite;

  // Die Stiftbreite bleibt, wie die Kurven sie hinterlassen haben.
  TCanvas& C = Anzeige.Canvas;
  C.Pen.Color = clBlack;
  C.Brush.Color = clWhite;
  C.Brush.Style = bsSolid;
  C.Rectangle(0, 0, Breite, Hoehe);
  C.MoveTo(Achsenrand, Hoehe - Achsenrand);
  C.LineTo(Achsenrand, Achsenrand);
  C.LineTo(8, 15);
  C.LineTo(12, 15);
  C.LineTo(Achsenrand, Achsenrand);
  C.MoveTo(Achsenrand, Hoehe - Achsenrand);
  C.LineTo(Breite - 20, Hoehe - Achsenrand);
  C.LineTo(Breite - 25, Hoehe - 12);
  C.LineTo(Breite - 25, Hoehe - 8);
  C.LineTo(Breite - 20, Hoehe - Achsenrand);

  XPos = 12.0f;
  ersterPunkt = true;
  zeigeAn(Anzeige);
}

void TDiagramm::zeichne()
{
  if (!Welt) return;
  const int32_t x = runde(XPos);

  const tZaehlung Z = Welt->Zaehlung();
  const int32_t(&z)[HoechsteStrategie + 1] = Z.Anzahl;
  const int64_t G = Z.Gesamtgewinn;

  // Alle Partner der Welt reichen bis oben, und ein Gewinn von GewinnJeHoehe je Partner.
  const double s = static_cast<double>(Hoehe - Achsenrand - VollFrei) / Welt->Partnerzahl();
  const int32_t Basis = Hoehe - Achsenrand;
  // In erweiterter Genauigkeit gerundet: in double fiele ein Punkt bei
  // Beinahe-Gleichstand um ein Pixel anders.
  const long double se = s;
  const int32_t y1 = Basis - runde(z[naiv] * se);
  const int32_t y2 = Basis - runde(z[boese] * se);
  const int32_t y3 = Basis - runde(z[gewitzt] * se);
  const int32_t y4 = Basis - runde(z[pawlow] * se);
  const int32_t yT = Basis - runde(G * se / GewinnJeHoehe);

  if (ersterPunkt) {
    yNaiv = y1;
    yBoese = y2;
    yGewitzt = y3;
    yPawlow = y4;
    yGesamt = yT;
    ersterPunkt = false;
    return;
  }

  // Eine Strategiekurve ein Pixel weiter, alle 30 Pixel mit einer Marke; die
  // Phase versetzt die Marken der drei Kurven gegeneinander.
  TCanvas& C = Anzeige.Canvas;
  C.Pen.Width = 1;
  const auto Kurve = [&C, x](int32_t Typ, int32_t Phase, int32_t& yEnde, int32_t y, int32_t& Marke) {
    C.Pen.Color = Farbsatz->Kurve[Typ];
    C.MoveTo(x, yEnde);
    C.LineTo(x + 1, y);
    yEnde = y;
    if ((x + Phase) % 30 == 0 && x != Marke) {
      zeichneMarke(C, Typ, x, y);
      Marke = x;
    }
  };
  Kurve(naiv, 0, yNaiv, y1, markeNaiv);
  Kurve(boese, 10, yBoese, y2, markeBoese);
  Kurve(gewitzt, 20, yGewitzt, y3, markeGewitzt);
  // Die Marken von pawlow zwischen denen von naiv und gewitzt, auch in keiner Spalte der anderen
  if (Strategien == pawlow) Kurve(pawlow, 25, yPawlow, y4, markePawlow);
  C.Pen.Color = clBlack;
  C.Pen.Width = 3;
  C.MoveTo(x, yGesamt);
  C.LineTo(x + 1, yT);
  yGesamt = yT;

  XPos = XPos + Schrittweite;
  zeigeAn(Anzeige);
  if (XPos > Breite - RechtsFrei) Init();
}

void TDiagramm::ComboBox1Change(int32_t ItemIndex)
{
  if (ItemIndex >= 0 && ItemIndex < SchrittweitenAnzahl) Schrittweite = Schrittweiten[ItemIndex];
}

void TDiagramm::Show()
{
  if (Fenster) Fenster->Show();
}

void TDiagramm::Hide()
{
  if (Fenster) Fenster->Hide();
}

bool TDiagramm::Visible() const { return Fenster && Fenster->Visible(); }
