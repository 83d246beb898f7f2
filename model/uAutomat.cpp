#include "model/uAutomat.h"

#include "model/Versuch.h"
#include "platform/Zufall.h"

#include <algorithm>
#include <span>

tPartner::tPartner(TCanvas* Flaeche, int32_t c, int32_t r, const tGitterlage& Lage)
    : PixelX(Lage.QuadratLinks(c)),
      PixelY(Lage.QuadratOben(r)),
      Spalte(c),
      Zeile(r),
      Breite(Lage.Seite()),
      Hoehe(Lage.Seite()),
      Canvas(Flaeche),
      Versuch(&Standardversuch),
      Name("Px" + std::to_string(c) + "y" + std::to_string(r))
{
  static_assert(sizeof(void*) != 8 || sizeof(tPartner) == 160,
                "Typ, Gewinn und Gedächtnis jedes Partners in einer Cache-Zeile");
}

void tPartner::neuBelegen()
{
  // Ein Partner, den das Startbild festlegt, zieht nicht; die übrigen nach den Anteilen.
  int32_t t = Versuch->Startbild[static_cast<size_t>(Spalte)][static_cast<size_t>(Zeile)];
  if (t == 0) {
    // Mit drei Anteilen ist der vierte 0 und ändert den Zug nicht.
    const auto& [a, b, c, p] = Versuch->Anteile;
    const int32_t r = Random(a + b + c + p);
    t = r < a ? naiv : r < a + b ? boese : r < a + b + c ? gewitzt : pawlow;
  }
  Typ = t;
  NeuerTyp = t;
  // Ein neuer Partner nimmt an, jeder Nachbar habe kooperiert, und er selbst auch.
  for (int32_t d = 1; d <= 8; ++d) {
    Gedaechtnis[d] = true;
    Zug[d] = true;
  }
  Gewinn = 0;
}

bool tPartner::Verhalten(int32_t Richtung) const
{
  // Nachgeschlagen statt verzweigt: welche Strategie ein Nachbar hat, ist kaum
  // vorhersagbar, und ein falsch vorhergesagter Sprung kostete mehr als ein Geschäft.
  return Kooperiert[Typ][Zug[Richtung]][Gedaechtnis[Richtung]];
}

int32_t tPartner::Geschaeft(const tPartner& Partner, int32_t Richtung)
{
  const bool seine = Partner.Verhalten(richtungGegenueber(Richtung));
  // Pawlow zieht nach dem Ausgang des letzten Geschäfts, also vor dem Merken;
  // jeder andere erst danach: ein gewitzter antwortet so im selben Geschäft.
  bool meine;
  if (Typ == pawlow) {
    meine = Verhalten(Richtung);
    Gedaechtnis[Richtung] = seine;
  } else {
    Gedaechtnis[Richtung] = seine;
    meine = Verhalten(Richtung);
  }
  Zug[Richtung] = meine;

  const tAuszahlung A = alsZug(Versuch->Auszahlung[Ausgangsnummer(meine, seine)]);
  if (A.Spanne == 0) return A.Sockel;
  return Random(A.Spanne) + A.Sockel;
}

void tPartner::spiele()
{
  // Mit jedem Nachbarn in der Folge seiner Richtungen; die Summe ersetzt den
  // Gewinn: keiner bleibt aus der Vorgeneration stehen.
  int32_t Summe = 0;
  for (const int32_t d : Richtungen(Versuch->Nachbarschaft)) Summe += Geschaeft(nachbar(d), d);
  Gewinn = Summe;
}

void tPartner::waehle()
{
  const std::span<const int32_t> R = Richtungen(Versuch->Nachbarschaft);
  if (Versuch->Wahl == tWahlregel::Anteilig) {
    // Ein Nachbar zufällig; nur wer mehr gewann, zieht ein zweites Mal: um seinen Vorsprung.
    const tPartner& N = nachbar(R[static_cast<size_t>(Random(static_cast<int32_t>(R.size())))]);
    const int32_t Vorsprung = N.Gewinn - Gewinn;
    NeuerTyp = Vorsprung > 0 && Random(Anteilsspanne(*Versuch)) < Vorsprung ? N.Typ : Typ;
    return;
  }
  int32_t best = Wahlschluessel(Gewinn, 0);
  for (const int32_t d : R) best = std::max(best, Wahlschluessel(nachbar(d).Gewinn, d));
  const int32_t Richtung = RichtungAusSchluessel(best);
  NeuerTyp = Richtung == 0 ? Typ : nachbar(Richtung).Typ;
}

void tPartner::irrt() { NeuerTyp = irre(*Versuch, NeuerTyp); }
