#include "model/uAutomat.h"

#include "platform/Zufall.h"

#include <algorithm>

tPartner::tPartner(TCanvas* Canvas, int32_t Spalte, int32_t Zeile)
    : PixelX(Spalte * Rasterweite),
      PixelY(Zeile * Rasterweite + GitterOben),
      Spalte(Spalte),
      Zeile(Zeile),
      Breite(Quadratseite),
      Hoehe(Quadratseite),
      Canvas(Canvas),
      Name("Px" + std::to_string(Spalte) + "y" + std::to_string(Zeile))
{
  Nachbar[0] = this;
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

bool tPartner::Verhalten(int32_t Richtung) const
{
  // Nachgeschlagen statt verzweigt: welche Strategie ein Nachbar hat, ist kaum
  // vorhersagbar, und ein falsch vorhergesagter Sprung kostete mehr als ein Geschäft.
  //                                       Gedächtnis: nein   ja
  static constexpr bool Kooperiert[4][2] = {{false, false},  // noch ohne Strategie
                                            {true, true},    // naiv
                                            {false, false},  // boese
                                            {false, true}};  // gewitzt
  return Kooperiert[Typ][Gedaechtnis[Richtung]];
}

int32_t tPartner::Geschaeft(const tPartner& Partner, int32_t Richtung)
{
  const bool seine = Partner.Verhalten(richtungGegenueber(Richtung));
  Gedaechtnis[Richtung] = seine;
  // Erst nach dem Merken: ein gewitzter Partner antwortet so im selben Geschäft.
  const bool meine = Verhalten(Richtung);

  if (meine && seine) return Random(9) + 2;
  if (meine) return 0;
  if (seine) return Random(20);
  return Random(2);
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
  // Gewinn und Rang in einem Schlüssel: ein Nachbar zählt nur, wenn er echt mehr
  // verdient; bei Gleichstand gewinnt der eigene Typ, dann die kleinste Richtung.
  // So ist die Wahl ein Maximum ohne Sprünge, die nicht vorhersagbar wären.
  int32_t best = Gewinn * 16 + 15;
  for (int32_t d = 1; d <= 8; ++d) best = std::max(best, nachbar(d).Gewinn * 16 + 15 - d);
  const int32_t Richtung = 15 - (best & 15);
  const int32_t Wahl = nachbar(Richtung).Typ;  // Richtung 0: der eigene
  NeuerTyp = Wahl;
}
