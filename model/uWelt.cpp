#include "model/uWelt.h"

#include "model/Rechengitter.h"
#include "ui/uDiagramm.h"

thread_local constinit tWelt* Welt = nullptr;

tWelt::tWelt(TCanvas* Canvas)
{
  Partner.reserve(Groesse * Groesse);
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) Feld[c][r] = &Partner.emplace_back(Canvas, c, r);

  for (tPartner& P : Partner)
    for (int32_t d = 1; d <= 8; ++d) {
      const int32_t c = (P.Spalte + RichtungSpalte[d] + Groesse) % Groesse;
      const int32_t r = (P.Zeile + RichtungZeile[d] + Groesse) % Groesse;
      P.Nachbar[d] = Feld[c][r];
    }
  Gitter = std::make_unique<Rechengitter>(Partner.data());
}

tWelt::~tWelt() = default;

void tWelt::Init()
{
  for (tPartner& P : Partner) P.Init();
}

void tWelt::Handel() { Gitter->Handel(); }

void tWelt::Wahl() { Gitter->Wahl(); }

void tWelt::Wechsel()
{
  for (tPartner& P : Partner) P.Typ = P.NeuerTyp;
}

void tWelt::zeichne()
{
  // Alle Partner zeichnen auf dieselbe Fläche; ohne Bild (kontorlauf ohne
  // Gitterbild) bliebe jedes Quadrat ohnehin ungezeichnet.
  TCanvas& Flaeche = *Partner.front().Canvas;
  if (!Flaeche.Bild) return;
  for (tPartner& P : Partner) P.zeichne();
}

void tWelt::Schritt()
{
  // Ohne Diagramm (die Welt allein in Tests) gibt es nichts zu plotten.
  if (Diagramm) Diagramm->zeichne();
  Handel();
  Wahl();
  Wechsel();
  zeichne();
  if (Diagramm) Diagramm->zeichne();
}
