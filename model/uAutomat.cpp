#include "model/uAutomat.h"

#include "platform/Zufall.h"

tPartner::tPartner(TCanvas* Canvas, int32_t Spalte, int32_t Zeile)
    : PixelX(Spalte * 11),
      PixelY(Zeile * 11 + 40),
      Spalte(Spalte),
      Zeile(Zeile),
      Breite(10),
      Hoehe(10),
      Canvas(Canvas),
      Name("Px" + std::to_string(Spalte) + "y" + std::to_string(Zeile))
{
}

void tPartner::Init()
{
  const int32_t t = Random(3) + 1;
  Typ = t;
  NeuerTyp = t;
  // Ein neuer Partner nimmt an, jeder Nachbar habe kooperiert.
  for (int32_t d = 1; d <= 8; ++d) Gedaechtnis[d] = true;
  Gewinn = 0;
  zeichne();
}

void tPartner::zeichne()
{
  static constexpr TColor Farbe[4] = {clWhite, clGreen, clRed, clYellow};
  Canvas->Pen.Color = clBlack;
  Canvas->Brush.Color = Farbe[Typ];
  Canvas->Brush.Style = bsSolid;
  Canvas->Rectangle(PixelX, PixelY, PixelX + Breite, PixelY + Hoehe);
}

// Als Bitoperationen statt || und &&: das Ergebnis hängt vom Zufall der Belegung
// ab, und Sprünge würden ständig falsch vorhergesagt.
bool tPartner::Verhalten(int32_t Richtung) const
{
  return (Typ == naiv) | ((Typ == gewitzt) & Gedaechtnis[Richtung]);
}

int32_t tPartner::Geschaeft(const tPartner& Partner, int32_t Richtung)
{
  const bool seine = Partner.Verhalten(richtungGegenueber(Richtung));
  Gedaechtnis[Richtung] = seine;
  // Erst nach dem Merken: ein gewitzter Partner antwortet so im selben Geschäft.
  const bool meine = Verhalten(Richtung);

  // Auszahlung Sockel + Random(Spanne) nach (meine, seine). Wer allein kooperiert,
  // bekommt 0 und es wird nicht gezogen.
  //                                  (f,f) (f,w) (w,f) (w,w)
  static constexpr int32_t Spanne[4] = {2, 20, 0, 9};
  static constexpr int32_t Sockel[4] = {0, 0, 0, 2};
  const int32_t Fall = meine * 2 + seine;
  return Sockel[Fall] + RandomFalls(Fall != 2, Spanne[Fall]);
}

void tPartner::spiele()
{
  // Das erste Geschäft weist zu: kein Gewinn bleibt aus der Vorgeneration stehen.
  int32_t Summe = Geschaeft(nachbar(1), 1);
  for (int32_t d = 2; d <= 8; ++d) Summe += Geschaeft(nachbar(d), d);
  Gewinn = Summe;
}

void tPartner::waehle()
{
  int32_t best = Gewinn;
  int32_t Wahl = Typ;
  // Nur wer echt mehr verdient, wird nachgeahmt; bei Gleichstand die kleinste Richtung.
  for (int32_t d = 1; d <= 8; ++d) {
    const tPartner& N = nachbar(d);
    if (best < N.Gewinn) {
      best = N.Gewinn;
      Wahl = N.Typ;
    }
  }
  NeuerTyp = Wahl;
}
