#include "ui/uDiagramm.h"

#include "model/uWelt.h"

#include <QLineEdit>

#include <cmath>

namespace uDiagramm {
thread_local constinit int32_t Hoehe = 0;
thread_local constinit int32_t Breite = 0;
thread_local constinit float XPos = 0.0f;
thread_local constinit bool ersterPunkt = false;
thread_local constinit float Schrittweite = 1.0f;
thread_local constinit int32_t yNaiv = 0, yBoese = 0, yGewitzt = 0, yGesamt = 0;
thread_local constinit int32_t markeNaiv = 0, markeBoese = 0, markeGewitzt = 0;
}  // namespace uDiagramm

thread_local constinit TDiagramm* Diagramm = nullptr;

using namespace uDiagramm;

namespace {

// Zur nächsten ganzen Zahl, bei genau halb zur geraden (Rundungsmodus der FPU).
int32_t runde(float v) { return static_cast<int32_t>(std::lrint(v)); }
int32_t runde(long double v) { return static_cast<int32_t>(std::lrint(v)); }

}  // namespace

TDiagramm::TDiagramm(Art art) : Image1(433, 25), Anzeige(AnzeigeStartBreite, AnzeigeStartHoehe)
{
  if (art == mitFenster) Fenster = std::make_unique<TDiagrammFenster>(*this);
}

TDiagramm::~TDiagramm() = default;

void TDiagramm::zeigeAn(TBitmap& Bild)
{
  if (!Fenster) return;
  if (&Bild == &Anzeige)
    Fenster->Anzeige->update();
  else
    Fenster->Image1->update();
}

void TDiagramm::FormCreate()
{
  Init();
  Show();

  // Die Legende: je Strategie Text, ein Stück Kurve und eine Marke darauf, wie
  // im Plot; der weiße Pinsel danach gibt dem nächsten Text seinen Grund.
  TCanvas& C = Image1.Canvas;
  const auto Eintrag = [&C](int32_t TextX, const QString& Text, TColor Farbe, int32_t LinieX) {
    C.TextOut(TextX, 2, Text);
    C.Pen.Color = Farbe;
    C.MoveTo(LinieX, 10);
    C.LineTo(LinieX + 30, 10);
    C.Pen.Color = clBlack;
    C.Brush.Color = Farbe;
    C.Rectangle(LinieX + 12, 7, LinieX + 18, 13);
    C.Brush.Color = clWhite;
  };
  C.Pen.Color = clBlack;
  Eintrag(5, QStringLiteral("naiv: "), clGreen, 30);
  Eintrag(72, QStringLiteral("böse: "), clRed, 100);
  Eintrag(142, QStringLiteral("gewitzt: "), clOrangeGelb, 180);
  C.TextOut(220, 2, QStringLiteral("Gesamtgewinn: "));
  C.Pen.Color = clBlack;
  C.Pen.Width = 3;
  C.MoveTo(295, 10);
  C.LineTo(325, 10);
  zeigeAn(Image1);
}

void TDiagramm::Init()
{
  // Das Bild nimmt die Größe an, die die Anzeige jetzt hat: nach einer
  // Vergrößerung lägen die Achsen sonst außerhalb des Bildes.
  const QSize Groesse = Fenster ? Fenster->Anzeige->size() : Anzeige.Groesse();
  if (Groesse != Anzeige.Groesse()) Anzeige.neu(Groesse);
  Hoehe = Groesse.height();
  Breite = Groesse.width();

  // Die Stiftbreite bleibt, wie die Kurven sie hinterlassen haben.
  TCanvas& C = Anzeige.Canvas;
  C.Pen.Color = clBlack;
  C.Brush.Color = clWhite;
  C.Brush.Style = bsSolid;
  C.Rectangle(0, 0, Breite, Hoehe);
  C.MoveTo(10, Hoehe - 10);
  C.LineTo(10, 10);
  C.LineTo(8, 15);
  C.LineTo(12, 15);
  C.LineTo(10, 10);
  C.MoveTo(10, Hoehe - 10);
  C.LineTo(Breite - 20, Hoehe - 10);
  C.LineTo(Breite - 25, Hoehe - 12);
  C.LineTo(Breite - 25, Hoehe - 8);
  C.LineTo(Breite - 20, Hoehe - 10);

  XPos = 12.0f;
  ersterPunkt = true;
  zeigeAn(Anzeige);
}

void TDiagramm::zeichne()
{
  if (!Welt) return;
  const int32_t x = runde(XPos);

  int32_t G = 0;
  int32_t z[4] = {};
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) {
      const tPartner& P = *Welt->Feld[c][r];
      G += P.Gewinn;
      ++z[P.Typ];
    }

  const double s = (Hoehe - 25) / 2500.0;
  const int32_t Basis = Hoehe - 10;
  // In erweiterter Genauigkeit gerundet: in double fiele ein Punkt bei
  // Beinahe-Gleichstand um ein Pixel anders.
  const long double se = s;
  const int32_t y1 = Basis - runde(z[naiv] * se);
  const int32_t y2 = Basis - runde(z[boese] * se);
  const int32_t y3 = Basis - runde(z[gewitzt] * se);
  const int32_t yT = Basis - runde(G * se / 50);

  if (ersterPunkt) {
    yNaiv = y1;
    yBoese = y2;
    yGewitzt = y3;
    yGesamt = yT;
    ersterPunkt = false;
    return;
  }

  TCanvas& C = Anzeige.Canvas;
  C.Pen.Width = 1;
  C.Pen.Color = clGreen;
  C.MoveTo(x, yNaiv);
  C.LineTo(x + 1, y1);
  yNaiv = y1;
  if (x % 30 == 0 && x != markeNaiv) {
    C.Pen.Color = clBlack;
    C.Brush.Color = clGreen;
    C.Rectangle(x - 3, y1 - 3, x + 3, y1 + 3);
    markeNaiv = x;
  }
  C.Pen.Color = clRed;
  C.MoveTo(x, yBoese);
  C.LineTo(x + 1, y2);
  yBoese = y2;
  if ((x + 10) % 30 == 0 && x != markeBoese) {
    C.Pen.Color = clBlack;
    C.Brush.Color = clRed;
    C.Rectangle(x - 3, y2 - 3, x + 3, y2 + 3);
    markeBoese = x;
  }
  C.Pen.Color = clOrangeGelb;
  C.MoveTo(x, yGewitzt);
  C.LineTo(x + 1, y3);
  yGewitzt = y3;
  if ((x + 20) % 30 == 0 && x != markeGewitzt) {
    C.Pen.Color = clBlack;
    C.Brush.Color = clOrangeGelb;
    C.Rectangle(x - 3, y3 - 3, x + 3, y3 + 3);
    markeGewitzt = x;
  }
  C.Pen.Color = clBlack;
  C.Pen.Width = 3;
  C.MoveTo(x, yGesamt);
  C.LineTo(x + 1, yT);
  yGesamt = yT;

  XPos = XPos + Schrittweite;
  zeigeAn(Anzeige);
  if (XPos > Breite - 30) Init();
}

void TDiagramm::ComboBox1Change(int32_t ItemIndex)
{
  static constexpr float Weiten[6] = {0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 5.0f};
  if (ItemIndex >= 0 && ItemIndex < 6) Schrittweite = Weiten[ItemIndex];
}

void TDiagramm::Show()
{
  if (!Fenster) return;
  Fenster->show();
  Fenster->raise();
  Fenster->activateWindow();
}

void TDiagramm::Hide()
{
  if (Fenster) Fenster->hide();
}

bool TDiagramm::Visible() const { return Fenster && Fenster->isVisible(); }

TDiagrammFenster::TDiagrammFenster(::TDiagramm& Diagramm)
{
  setupUi(this);
  move(169, 96);
  setPalette(QPalette(QColor::fromRgb(alsPixel(clBtnFace))));
  Image1->Picture = &Diagramm.Image1;
  Anzeige->Picture = &Diagramm.Anzeige;
  // Die Anzeige soll ihre Startgröße schon vor dem ersten Zeigen haben: Init liest sie.
  layout()->activate();

  // Wie das Änderungsereignis eines Kombifelds: Auswahl aus der Liste und Tippen.
  connect(ComboBox1, &QComboBox::activated, this, [&Diagramm](int i) { Diagramm.ComboBox1Change(i); });
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
          [this, &Diagramm] { Diagramm.ComboBox1Change(ItemIndex()); });
}

int32_t TDiagrammFenster::ItemIndex() const { return ComboBox1->findText(ComboBox1->currentText()); }
