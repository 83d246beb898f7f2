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
void zeichneMarke(TCanvas& C, int32_t Typ, TColor Farbe, int32_t x, int32_t y, double Dichte = 1.0)
{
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

std::string Legendentext(const TFarbsatz& Satz)
{
  std::string Text;
  for (int32_t t = naiv; t <= gewitzt; ++t) Text += std::string(Strategiename[t]) + " " + Satz.Kurvenname[t] + ", ";
  return Text + "Gesamtgewinn " + Satz.Kurvenname[0];
}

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
  const auto Eintrag = [this, &C, &p, Dichte](int32_t TextX, int32_t Typ, int32_t LinieX) {
    C.TextOut(p(TextX), p(2), std::string(Strategiename[Typ]) + ": ");
    C.Pen.Color = Kurvenfarbe(Typ);
    const int32_t Y = p(10) + (p(1) - 1) / 2;
    for (int32_t Strich = 0; Strich < p(1); ++Strich) {
      C.MoveTo(p(LinieX), p(10) + Strich);
      C.LineTo(p(LinieX + 30), p(10) + Strich);
    }
    zeichneMarke(C, Typ, Kurvenfarbe(Typ), p(LinieX + 15), Y, Dichte);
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
  if (Achsen) {
    zeichneVerlauf();
    return;
  }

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
  // In der Lehrsicht zeichnet erst der neue Punkt des Verlaufs, ganz.
  if (!Welt || Achsen) return;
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
      zeichneMarke(C, Typ, Farbsatz->Kurve[Typ], x, y);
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
  if (ItemIndex < 0 || ItemIndex >= SchrittweitenAnzahl) return;
  Schrittweite = Schrittweiten[ItemIndex];
  // Die Lehrsicht zeigt den ganzen Verlauf: in der neuen Weite gleich ganz neu.
  if (Achsen) zeichneVerlauf();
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

namespace {

// Ein Kanal von 0 bis 255 linear, nach sRGB
double linear(uint32_t Kanal)
{
  const double c = Kanal / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Leuchtdichte(TColor F)
{
  return 0.2126 * linear(F & 0xFFu) + 0.7152 * linear((F >> 8) & 0xFFu) + 0.0722 * linear((F >> 16) & 0xFFu);
}

// Jeder Kanal mal Teil (0 bis 1), gerundet
TColor abgedunkelt(TColor F, double Teil)
{
  TColor Neu = 0;
  for (int32_t Kanal = 0; Kanal < 24; Kanal += 8)
    Neu |= static_cast<TColor>(std::lround(((F >> Kanal) & 0xFFu) * Teil)) << Kanal;
  return Neu;
}

// Der kleinste Schritt 1, 2 oder 5 mal eine Zehnerpotenz, mit dem höchstens
// Hoechstens Schritte bis Bis reichen
int64_t Teilschritt(int64_t Bis, int64_t Hoechstens)
{
  for (int64_t Zehner = 1;; Zehner *= 10)
    for (const int64_t Faktor : {1, 2, 5})
      if (Bis <= Faktor * Zehner * std::max<int64_t>(1, Hoechstens)) return Faktor * Zehner;
}

int32_t Textbreite(const TFont& Schrift, const std::string& Text)
{
  if (Schriftsatz) return Schriftsatz->miss(Schrift, Text).Breite;
  return static_cast<int32_t>(Text.size()) * Schrift.Groesse * 6 / 10;
}

// Die Lehrsicht, in Pixeln
constexpr int32_t LehrSchrift = 12;         // Größe der Zahlen und Titel
constexpr int32_t LehrSchriftVortrag = 18;  // beim Vorführen
constexpr int32_t Strichlaenge = 4;         // der Teilstriche an den Achsen
constexpr int32_t Markenabstand = 30;       // zwischen den Marken einer Kurve
constexpr TColor Gitterlinie = 0xDDDDDD;    // hell genug, dass die Kurven vorn bleiben

}  // namespace

double Kontrastverhaeltnis(TColor A, TColor B)
{
  const double a = Leuchtdichte(A), b = Leuchtdichte(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TColor Lehrfarbe(int32_t Typ)
{
  const TColor Farbe = Farbsatz->Kurve[Typ];
  TColor F = Farbe;
  for (int32_t Prozent = 95; Prozent > 0 && Kontrastverhaeltnis(F, clWhite) < 3.0; Prozent -= 5)
    F = abgedunkelt(Farbe, Prozent / 100.0);
  return F;
}

TColor TDiagramm::Kurvenfarbe(int32_t Typ) const { return Achsen ? Lehrfarbe(Typ) : Farbsatz->Kurve[Typ]; }

void TDiagramm::beginneVerlauf(const tZaehlung& Z)
{
  Verlauf.clear();
  merke(Z);
}

void TDiagramm::merke(const tZaehlung& Z)
{
  Verlauf.push_back(Z);
  if (Achsen) zeichneVerlauf();
}

void TDiagramm::ersetzeLetzten(const tZaehlung& Z)
{
  if (Verlauf.empty()) {
    merke(Z);
    return;
  }
  Verlauf.back() = Z;
  if (Achsen) zeichneVerlauf();
}

void TDiagramm::kuerzeVerlauf(size_t Laenge, const tZaehlung& Z)
{
  Verlauf.resize(std::max<size_t>(1, Laenge));
  ersetzeLetzten(Z);
}

void TDiagramm::setzeAchsen(bool an)
{
  if (an == Achsen) return;
  Achsen = an;
  zeichneLegende();
  // Zurück im Plot des Programms: der beginnt leer, wie nach "Start".
  Init();
}

void TDiagramm::setzeVortrag(bool an)
{
  if (an == Vortrag) return;
  Vortrag = an;
  if (Achsen) zeichneVerlauf();
}

void TDiagramm::zeichneVerlauf()
{
  TCanvas& C = Anzeige.Canvas;
  const int32_t B = Anzeige.Breite(), H = Anzeige.Hoehe();
  C.Brush.Style = bsSolid;
  C.Brush.Color = clWhite;
  C.Pen.Width = 1;
  C.Pen.Color = clWhite;
  C.Rectangle(0, 0, B, H);

  TFont Schrift;
  Schrift.Groesse = Vortrag ? LehrSchriftVortrag : LehrSchrift;
  Schrift.Color = clBlack;
  C.Font = Schrift;
  const int32_t Zeile = Schrift.Groesse + Schrift.Groesse / 3;  // Höhe einer Textzeile

  // Die Maßstäbe: links alle Händler, rechts der größte Gewinn je Händler im
  // Verlauf, aufgerundet auf einen Teilschritt
  const tZaehlung Leer{};
  const tZaehlung& Erster = Verlauf.empty() ? Leer : Verlauf.front();
  int64_t Haendler = 0;
  for (const int32_t n : Erster.Anzahl) Haendler += n;
  Haendler = std::max<int64_t>(1, Haendler);
  int64_t GroessterGewinn = 1;
  for (const tZaehlung& Z : Verlauf) {
    int64_t n = 0;
    for (const int32_t a : Z.Anzahl) n += a;
    if (n > 0) GroessterGewinn = std::max(GroessterGewinn, (Z.Gesamtgewinn + n - 1) / n);
  }
  const int64_t LinksSchritt = Teilschritt(Haendler, 5);
  const int64_t RechtsSchritt = Teilschritt(GroessterGewinn, 5);
  const int64_t RechtsBis = (GroessterGewinn + RechtsSchritt - 1) / RechtsSchritt * RechtsSchritt;

  const int32_t Links = Textbreite(Schrift, std::to_string(Haendler)) + Strichlaenge + 8;
  const int32_t Rechts = Textbreite(Schrift, std::to_string(RechtsBis)) + Strichlaenge + 8;
  const int32_t Oben = Zeile + 8;
  const int32_t Unten = 2 * Zeile + 6;
  const int32_t x0 = Links, x1 = std::max(x0 + 1, B - Rechts);
  const int32_t yOben = Oben, yUnten = std::max(yOben + 1, H - Unten);
  const int32_t Flaeche = yUnten - yOben;
  const auto yVon = [&](double Wert, int64_t Bis) {
    return yUnten - static_cast<int32_t>(std::lround(Wert * Flaeche / static_cast<double>(Bis)));
  };

  // Die x-Achse: zwei Punkte je Generation in der Schrittweite, wie im Plot des
  // Programms; reicht der Platz nicht, halb so weit, bis der Verlauf hineinpasst.
  const int64_t Generationen = static_cast<int64_t>(Verlauf.size()) - 1;
  double jeGeneration = 2.0 * Schrittweite;  // in Pixeln
  while (Generationen > 0 && Generationen * jeGeneration > x1 - x0) jeGeneration /= 2;
  const auto xVon = [&](int64_t g) { return x0 + static_cast<int32_t>(std::lround(g * jeGeneration)); };
  const auto GenerationenSichtbar = static_cast<int64_t>((x1 - x0) / jeGeneration);

  // Gitterlinien, Teilstriche und Zahlen
  const auto schreibe = [&C](int32_t X, int32_t Y, const std::string& Text) {
    C.Brush.Color = clWhite;
    C.TextOut(X, Y, Text);
  };
  C.Pen.Width = 1;
  for (int64_t n = 0; n <= Haendler; n += LinksSchritt) {
    const int32_t y = yVon(static_cast<double>(n), Haendler);
    if (n > 0) {
      C.Pen.Color = Gitterlinie;
      C.MoveTo(x0 + 1, y);
      C.LineTo(x1, y);
    }
    C.Pen.Color = clBlack;
    C.MoveTo(x0 - Strichlaenge, y);
    C.LineTo(x0, y);
    const std::string T = std::to_string(n);
    schreibe(x0 - Strichlaenge - 2 - Textbreite(Schrift, T), y - Zeile / 2, T);
  }
  for (int64_t n = 0; n <= RechtsBis; n += RechtsSchritt) {
    const int32_t y = yVon(static_cast<double>(n), RechtsBis);
    C.Pen.Color = clBlack;
    C.MoveTo(x1, y);
    C.LineTo(x1 + Strichlaenge, y);
    schreibe(x1 + Strichlaenge + 2, y - Zeile / 2, std::to_string(n));
  }
  const int64_t UntenSchritt = Teilschritt(std::max<int64_t>(1, GenerationenSichtbar), std::max(2, (x1 - x0) / 70));
  for (int64_t g = 0; g <= GenerationenSichtbar; g += UntenSchritt) {
    const int32_t x = xVon(g);
    C.Pen.Color = clBlack;
    C.MoveTo(x, yUnten);
    C.LineTo(x, yUnten + Strichlaenge);
    const std::string T = std::to_string(g);
    schreibe(x - Textbreite(Schrift, T) / 2, yUnten + Strichlaenge + 1, T);
  }
  // Die Achsen und ihre Titel
  C.Pen.Color = clBlack;
  C.MoveTo(x0, yOben);
  C.LineTo(x0, yUnten);
  C.LineTo(x1, yUnten);
  C.LineTo(x1, yOben - 1);
  schreibe(2, 2, "Händler");
  const std::string Gewinntitel = "Gewinn je Händler";
  schreibe(B - 2 - Textbreite(Schrift, Gewinntitel), 2, Gewinntitel);
  const std::string Generationstitel = "Generation";
  schreibe((x0 + x1 - Textbreite(Schrift, Generationstitel)) / 2, H - Zeile - 2, Generationstitel);

  // Die Kurven: je Strategie ihr Anteil der Händler, schwarz der Gewinn je
  // Händler; liegen mehrere Generationen auf einem Pixel, zählt jede so vielte.
  if (Verlauf.empty()) {
    zeigeAn(Anzeige);
    return;
  }
  const int64_t Jede = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(1.0 / jeGeneration)));
  const int32_t Breit = Vortrag ? 3 : 2;
  const auto Kurve = [&](const auto& Wert, int64_t Bis, TColor Farbe, int32_t Stift) {
    C.Pen.Color = Farbe;
    C.Pen.Width = Stift;
    C.MoveTo(xVon(0), yVon(Wert(Verlauf[0]), Bis));
    if (Generationen == 0) C.LineTo(xVon(0) + 1, yVon(Wert(Verlauf[0]), Bis));
    for (int64_t g = Jede; g < Generationen + Jede; g += Jede) {
      const int64_t h = std::min(g, Generationen);
      C.LineTo(xVon(h), yVon(Wert(Verlauf[static_cast<size_t>(h)]), Bis));
    }
  };
  const auto Gewinn = [](const tZaehlung& Z) {
    int64_t n = 0;
    for (const int32_t a : Z.Anzahl) n += a;
    return n > 0 ? static_cast<double>(Z.Gesamtgewinn) / static_cast<double>(n) : 0.0;
  };
  Kurve(Gewinn, RechtsBis, clBlack, Breit + 1);
  // pawlow nur, wenn er mitspielt
  for (int32_t Typ = naiv; Typ <= Strategien; ++Typ) {
    const auto Anzahl = [Typ](const tZaehlung& Z) { return static_cast<double>(Z.Anzahl[Typ]); };
    Kurve(Anzahl, Haendler, Kurvenfarbe(Typ), Breit);
  }
  // Die Marken, gegeneinander versetzt wie im Plot des Programms
  C.Pen.Width = 1;
  for (int32_t Typ = naiv; Typ <= Strategien; ++Typ) {
    const int32_t Versatz = (Typ - naiv) * Markenabstand / Strategien;
    for (int32_t x = x0 + Versatz; x <= xVon(Generationen); x += Markenabstand) {
      const auto g = std::min(Generationen, static_cast<int64_t>(std::lround((x - x0) / jeGeneration)));
      zeichneMarke(C, Typ, Kurvenfarbe(Typ), xVon(g), yVon(Verlauf[static_cast<size_t>(g)].Anzahl[Typ], Haendler));
    }
  }
  C.Brush.Color = clWhite;
  zeigeAn(Anzeige);
}
