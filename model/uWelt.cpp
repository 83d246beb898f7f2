#include "model/uWelt.h"

#include "model/Gezeichnet.h"
#include "model/Rechengitter.h"
#include "ui/uDiagramm.h"

#include <algorithm>
#include <cstring>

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
      P.Nachbar[d - 1] = Feld[c][r];
    }
  for (tPartner& P : Partner) P.Versuch = &Versuch;
  Gitter = std::make_unique<Rechengitter>(Partner.data(), Versuch);
  // Auf volle acht Bytes, für den Vergleich der gezeichneten Quadrate
  Typen.resize((Partner.size() + 7) / 8 * 8);
  Gezeichnet = std::make_unique<tGezeichnet>(Partner.data(), Partner.size());
}

tWelt::~tWelt() = default;

void tWelt::Init()
{
  // Jeder Partner zöge und zeichnete für sich; die Quadrate überlappen nicht,
  // also gleicht es dem, erst alle zu ziehen und dann alle zu zeichnen.
  for (tPartner& P : Partner) P.neuBelegen();
  TCanvas& Flaeche = *Partner.front().Canvas;
  if (!Flaeche.Bild) return;
  liesTypen();
  Gezeichnet->zeichneAlle(Flaeche, Typen.data());
}

tStartbild tWelt::Bild() const
{
  tStartbild B{};
  for (const tPartner& P : Partner)
    B[static_cast<size_t>(P.Spalte)][static_cast<size_t>(P.Zeile)] = static_cast<int8_t>(P.Typ);
  return B;
}

void tWelt::Handel() { Gitter->Handel(); }

void tWelt::Wahl() { Gitter->Wahl(); }

void tWelt::Wechsel()
{
  for (tPartner& P : Partner) P.Typ = P.NeuerTyp;
}

void tWelt::Generation() { Gitter->Generation(Typen.data()); }

void tWelt::zeichne()
{
  // Alle Partner zeichnen auf dieselbe Fläche; ohne Bild (kontorlauf ohne
  // Gitterbild) bliebe jedes Quadrat ohnehin ungezeichnet.
  TCanvas& Flaeche = *Partner.front().Canvas;
  if (!Flaeche.Bild) return;
  // Die Typen, wie sie jetzt sind: seit der letzten Generation kann jemand sie gesetzt haben.
  liesTypen();
  Gezeichnet->zeichne(Flaeche, Typen.data());
}

void tWelt::zeichneInTeilung(TCanvas& Ziel, int32_t Teilung, int32_t Luecke)
{
  liesTypen();
  Fuellungen.resize(Partner.size());
  for (size_t p = 0; p < Partner.size(); ++p) Fuellungen[p] = Farbsatz->Quadrat[Typen[p]];
  Ziel.Pen.Color = clBlack;
  Ziel.Pen.Width = 1;
  Ziel.Raster(0, 0, Teilung, Teilung - Luecke, Groesse, Groesse, Fuellungen.data());
}

void tWelt::liesTypen()
{
  // Über lokale Zeiger: ein Byte, das über einen Zeiger geschrieben wird, könnte
  // sonst auch die Vektoren selbst ändern, und jede Runde läse sie neu.
  uint8_t* T = Typen.data();
  const tPartner* P = Partner.data();
  for (size_t p = 0, n = Partner.size(); p < n; ++p) T[p] = static_cast<uint8_t>(P[p].Typ);
}

void tWelt::Schritt()
{
  // Ohne Diagramm (die Welt allein in Tests) gibt es nichts zu plotten.
  if (Diagramm) Diagramm->zeichne();
  Generation();
  // Ein Quadrat hängt nur am Typ seines Partners: die Geänderten stehen in Typen,
  // ohne die Partner ein weiteres Mal zu lesen.
  TCanvas& Flaeche = *Partner.front().Canvas;
  if (Flaeche.Bild) Gezeichnet->zeichne(Flaeche, Typen.data());
  if (Diagramm) Diagramm->zeichne();
}
