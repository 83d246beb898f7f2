#include "model/uWelt.h"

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
      P.Nachbar[d] = Feld[c][r];
    }
  Gitter = std::make_unique<Rechengitter>(Partner.data());
  // Auf volle acht Bytes, für den Vergleich in zeichneGeaenderte
  Typen.resize((Partner.size() + 7) / 8 * 8);
  GezeichneterTyp.resize(Typen.size());
  Farben.resize(Partner.size());
  Geaendert.resize(Typen.size());  // zeichneGeaenderte schreibt auch für die Bytes dahinter einen Platz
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
  zeichneAlle(Flaeche, Typen.data());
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
  zeichneTypen(Flaeche);
}

void tWelt::zeichneTypen(TCanvas& Flaeche)
{
  if (giltGezeichnet(Flaeche))
    zeichneGeaenderte(Flaeche, Typen.data());
  else
    zeichneAlle(Flaeche, Typen.data());
}

void tWelt::liesTypen()
{
  // Über lokale Zeiger: ein Byte, das über einen Zeiger geschrieben wird, könnte
  // sonst auch die Vektoren selbst ändern, und jede Runde läse sie neu.
  uint8_t* T = Typen.data();
  const tPartner* P = Partner.data();
  for (size_t p = 0, n = Partner.size(); p < n; ++p) T[p] = static_cast<uint8_t>(P[p].Typ);
}

void tWelt::zeichneGeaenderte(TCanvas& Flaeche, const uint8_t* Typen)
{
  // Acht Quadrate auf einmal verglichen: die meisten bleiben, wie sie sind. In
  // einem Wort mit Änderungen ohne Sprung je Quadrat, denn welche sich ändern,
  // ist nicht vorhersagbar. Die Bytes hinter dem letzten Partner sind in beiden 0.
  uint8_t* Gezeichnet = GezeichneterTyp.data();
  int32_t* Liste = Geaendert.data();
  TColor* Fuellung = Farben.data();
  size_t n = 0;
  for (size_t p = 0, Ende = Partner.size(); p < Ende; p += 8) {
    uint64_t Neu, Alt;
    std::memcpy(&Neu, Typen + p, sizeof Neu);
    std::memcpy(&Alt, Gezeichnet + p, sizeof Alt);
    const uint64_t Anders = Neu ^ Alt;
    if (Anders == 0) continue;
    for (int32_t Byte = 0; Byte < 8; ++Byte) {
      Liste[n] = static_cast<int32_t>(p) + Byte;
      n += ((Anders >> (8 * Byte)) & 0xFF) != 0;
    }
  }
  for (size_t k = 0; k < n; ++k) {
    const auto p = static_cast<size_t>(Liste[k]);
    Fuellung[p] = Strategiefarbe[Typen[p]];
    Gezeichnet[p] = Typen[p];
  }
  // Dieselben Pixel wie ein zeichne je geändertem Partner, ohne die Partner zu lesen
  Flaeche.Pen.Color = clBlack;
  Flaeche.RasterFelder(0, GitterOben, Rasterweite, Quadratseite, Groesse, Groesse, Fuellung, Liste, n);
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

void tWelt::zeichneAlle(TCanvas& Flaeche, const uint8_t* Typen)
{
  std::memcpy(GezeichneterTyp.data(), Typen, Partner.size());
  if (Flaeche.Pen.Width > 1) {
    // Breite Rahmen reichen in die Nachbarn: dann zählt die Reihenfolge des Laufs.
    for (tPartner& P : Partner) P.zeichne();
  } else {
    TColor* Fuellung = Farben.data();
    for (size_t p = 0, n = Partner.size(); p < n; ++p) Fuellung[p] = Strategiefarbe[Typen[p]];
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
  Generation();
  // Ein Quadrat hängt nur am Typ seines Partners: die Geänderten stehen in Typen,
  // ohne die Partner ein weiteres Mal zu lesen.
  TCanvas& Flaeche = *Partner.front().Canvas;
  if (Flaeche.Bild) zeichneTypen(Flaeche);
  if (Diagramm) Diagramm->zeichne();
}
