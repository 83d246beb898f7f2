#include "model/Gezeichnet.h"

#include "model/uWelt.h"

#include <cstring>

tGezeichnet::tGezeichnet(tPartner* Alle, size_t Zahl, const tGitterlage& Lage_)
    : Lage(Lage_), Partner(Alle), Anzahl(Zahl), Typ((Anzahl + 7) / 8 * 8), Farben(Anzahl), Geaendert(Typ.size())
{
  // Geaendert hat auch für die Bytes hinter dem letzten Partner einen Platz:
  // zeichneGeaenderte schreibt jeden Kandidaten, bevor es ihn zählt.
}

void tGezeichnet::zeichne(TCanvas& Flaeche, const uint8_t* Typen)
{
  if (gilt(Flaeche))
    zeichneGeaenderte(Flaeche, Typen);
  else
    zeichneAlle(Flaeche, Typen);
}

void tGezeichnet::zeichneGeaenderte(TCanvas& Flaeche, const uint8_t* Typen)
{
  // Acht Quadrate auf einmal verglichen: die meisten bleiben, wie sie sind. In
  // einem Wort mit Änderungen ohne Sprung je Quadrat, denn welche sich ändern,
  // ist nicht vorhersagbar. Die Bytes hinter dem letzten Partner sind in beiden 0.
  uint8_t* Gezeichnet = Typ.data();
  int32_t* Liste = Geaendert.data();
  TColor* Fuellung = Farben.data();
  size_t n = 0;
  for (size_t p = 0; p < Anzahl; p += 8) {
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
  const TColor* Farbe = Farbsatz->Quadrat;
  for (size_t k = 0; k < n; ++k) {
    const auto p = static_cast<size_t>(Liste[k]);
    Fuellung[p] = Farbe[Typen[p]];
    Gezeichnet[p] = Typen[p];
  }
  // Dieselben Pixel wie ein zeichne je geändertem Partner, ohne die Partner zu lesen
  Flaeche.Pen.Color = clBlack;
  Flaeche.RasterFelder(Lage.Links, Lage.Oben, Lage.Teilung, Lage.Seite(), Lage.Spalten, Lage.Zeilen, Fuellung, Liste, n,
                       Lage.Rand);
  nachDemZeichnen(Flaeche, Typen);
}

void tGezeichnet::nachDemZeichnen(TCanvas& Flaeche, const uint8_t* Typen)
{
  // Einstellungen wie nach dem Zeichnen aller, auch wenn keines sich änderte
  Flaeche.Pen.Color = clBlack;
  Flaeche.Brush.Color = Farbsatz->Quadrat[Typen[Anzahl - 1]];
  Flaeche.Brush.Style = bsSolid;
  merke(Flaeche);
}

void tGezeichnet::zeichneAlle(TCanvas& Flaeche, const uint8_t* Typen)
{
  std::memcpy(Typ.data(), Typen, Anzahl);
  if (Lage.Rand && Flaeche.Pen.Width > 1 && &Flaeche == Partner[0].Canvas) {
    // Breite Rahmen reichen in die Nachbarn: dann zählt die Reihenfolge des Laufs.
    for (size_t p = 0; p < Anzahl; ++p) Partner[p].zeichne(Typen[p]);
  } else {
    TColor* Fuellung = Farben.data();
    const TColor* Farbe = Farbsatz->Quadrat;
    for (size_t p = 0; p < Anzahl; ++p) Fuellung[p] = Farbe[Typen[p]];
    Flaeche.Pen.Color = clBlack;
    Flaeche.Raster(Lage.Links, Lage.Oben, Lage.Teilung, Lage.Seite(), Lage.Spalten, Lage.Zeilen, Farben.data(),
                   Lage.Rand);
  }
  merke(Flaeche);
}

bool tGezeichnet::gilt(const TCanvas& Flaeche) const
{
  const TPixelfeld& F = *Flaeche.Bild;
  const TPixelfeld& G = Stand;
  return Feld == &F && G.Pixel == F.Pixel && G.Breite == F.Breite && G.Hoehe == F.Hoehe &&
         G.Zeilenabstand == F.Zeilenabstand && G.Stand == F.Stand && Stiftbreite <= 1 && Flaeche.Pen.Width <= 1 &&
         Satz == Farbsatz;
}

void tGezeichnet::merke(const TCanvas& Flaeche)
{
  Feld = Flaeche.Bild;
  Stand = *Flaeche.Bild;
  Stiftbreite = Flaeche.Pen.Width;
  Satz = Farbsatz;
}
