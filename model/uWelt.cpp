#include "model/uWelt.h"

#include "model/Rechengitter.h"
#include "ui/uDiagramm.h"

#include <algorithm>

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
  GezeichneterTyp.resize(Partner.size());
  Farben.resize(Partner.size());
  Geaendert.resize(Partner.size());
}

tWelt::~tWelt() = default;

void tWelt::Init()
{
  // Jeder Partner zöge und zeichnete für sich; die Quadrate überlappen nicht,
  // also gleicht es dem, erst alle zu ziehen und dann alle zu zeichnen.
  for (tPartner& P : Partner) P.neuBelegen();
  TCanvas& Flaeche = *Partner.front().Canvas;
  if (Flaeche.Bild) zeichneAlle(Flaeche, false);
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
  if (giltGezeichnet(Flaeche))
    zeichneGeaenderte(Flaeche, false);
  else
    zeichneAlle(Flaeche, false);
}

void tWelt::zeichneGeaenderte(TCanvas& Flaeche, bool mitWechsel)
{
  // Erst die Geänderten sammeln, ohne Sprung je Partner: ob sich ein Quadrat
  // ändert, ist nicht vorhersagbar.
  size_t n = 0;
  for (size_t p = 0; p < Partner.size(); ++p) {
    tPartner& P = Partner[p];
    if (mitWechsel) P.Typ = P.NeuerTyp;
    Geaendert[n] = static_cast<int32_t>(p);
    n += P.Typ != GezeichneterTyp[p];
  }
  for (size_t k = 0; k < n; ++k) {
    tPartner& P = Partner[static_cast<size_t>(Geaendert[k])];
    P.zeichne();
    GezeichneterTyp[static_cast<size_t>(Geaendert[k])] = P.Typ;
  }
  nachDemZeichnen(Flaeche);
}

void tWelt::nachDemZeichnen(TCanvas& Flaeche)
{
  // Einstellungen wie nach dem Zeichnen aller, auch wenn keines sich änderte
  Flaeche.Pen.Color = clBlack;
  Flaeche.Brush.Color = Strategiefarbe[Partner.back().Typ];
  Flaeche.Brush.Style = bsSolid;
  merkeGezeichnet(Flaeche);
}

void tWelt::zeichneAlle(TCanvas& Flaeche, bool mitWechsel)
{
  if (Flaeche.Pen.Width > 1) {
    // Breite Rahmen reichen in die Nachbarn: dann zählt die Reihenfolge des Laufs.
    if (mitWechsel) Wechsel();
    for (tPartner& P : Partner) P.zeichne();
    for (size_t p = 0; p < Partner.size(); ++p) GezeichneterTyp[p] = Partner[p].Typ;
  } else {
    for (size_t p = 0; p < Partner.size(); ++p) {
      tPartner& P = Partner[p];
      if (mitWechsel) P.Typ = P.NeuerTyp;
      GezeichneterTyp[p] = P.Typ;
      Farben[p] = Strategiefarbe[P.Typ];
    }
    Flaeche.Pen.Color = clBlack;
    Flaeche.Raster(0, GitterOben, Rasterweite, Quadratseite, Groesse, Groesse, Farben.data());
  }
  merkeGezeichnet(Flaeche);
}

bool tWelt::giltGezeichnet(const TCanvas& Flaeche) const
{
  const TPixelfeld& F = *Flaeche.Bild;
  const TPixelfeld& G = Gezeichnet.Stand;
  return Gezeichnet.Feld == &F && G.Pixel == F.Pixel && G.Breite == F.Breite && G.Hoehe == F.Hoehe &&
         G.Schritt == F.Schritt && G.Stand == F.Stand && Gezeichnet.Stiftbreite <= 1 && Flaeche.Pen.Width <= 1;
}

void tWelt::merkeGezeichnet(const TCanvas& Flaeche) { Gezeichnet = {Flaeche.Bild, *Flaeche.Bild, Flaeche.Pen.Width}; }

void tWelt::Schritt()
{
  // Ohne Diagramm (die Welt allein in Tests) gibt es nichts zu plotten.
  if (Diagramm) Diagramm->zeichne();
  Handel();
  Wahl();
  // Wechsel und Zeichnen in einem Gang über die Partner: ein Quadrat hängt nur
  // am Typ seines Partners, also gleicht es dem Zeichnen nach dem Wechsel aller.
  TCanvas& Flaeche = *Partner.front().Canvas;
  if (!Flaeche.Bild)
    Wechsel();
  else if (giltGezeichnet(Flaeche))
    zeichneGeaenderte(Flaeche, true);
  else
    zeichneAlle(Flaeche, true);
  if (Diagramm) Diagramm->zeichne();
}
