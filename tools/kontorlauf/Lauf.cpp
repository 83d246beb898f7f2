#include "Lauf.h"

#include "platform/Zufall.h"

#include <charconv>

Stand zaehle(const tWelt& W)
{
  Stand S;
  for (const auto& Spalte : W.Feld)
    for (const tPartner* P : Spalte) {
      ++S.Anzahl[P->Typ];
      S.Gesamtgewinn += P->Gewinn;
    }
  return S;
}

void CsvSchreiber::zeile(uint32_t Seed, uint64_t Generation, const Stand& S)
{
  // Eine Zeile hat höchstens 10 + 20 + 3 × 4 + 20 Ziffern und 6 Trennzeichen.
  if (Groesse - Belegt < 80) leere();
  char* p = Puffer + Belegt;
  char* const Ende = Puffer + Groesse;
  p = std::to_chars(p, Ende, Seed).ptr;
  *p++ = ',';
  p = std::to_chars(p, Ende, Generation).ptr;
  for (int32_t t = naiv; t <= gewitzt; ++t) {
    *p++ = ',';
    p = std::to_chars(p, Ende, S.Anzahl[t]).ptr;
  }
  *p++ = ',';
  p = std::to_chars(p, Ende, S.Gesamtgewinn).ptr;
  *p++ = '\n';
  Belegt = static_cast<size_t>(p - Puffer);
}

void CsvSchreiber::leere()
{
  if (Belegt == 0) return;
  Ziel.schreibe(Puffer, Belegt);
  Belegt = 0;
}

Rechner::Rechner(const Laufwunsch& Wunsch)
    : Wunsch(Wunsch), Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace), W(&Flaeche.Canvas)
{
  // Die Welt zeichnet während der Läufe ins Leere; das Bild entsteht erst am
  // Ende, denn jedes Zeichnen übermalt alle Quadrate ganz.
  Flaeche.Canvas.Bild = nullptr;
}

Stand Rechner::laufe(uint32_t Seed, CsvSchreiber* Csv, std::atomic<uint64_t>& Fortschritt,
                     const std::atomic<bool>& Abbruch)
{
  RandSeed = Seed;
  Welt = &W;
  W.Init();

  // Das Diagramm wie beim Programmstart: ein frisches Bild (Stiftbreite 1) und
  // der Zustand der Unit auf Anfang, auch die Marken, die Init nicht anfasst.
  // Ohne gewünschtes Bild gibt es keins: das Plotten zieht keine Zufallszahl
  // und ändert die Welt nicht, die Zeitreihe bleibt dieselbe.
  D.reset();
  Diagramm = nullptr;
  if (Wunsch.mitDiagramm) {
    uDiagramm::Anfangszustand();
    D = std::make_unique<TDiagramm>();
    Diagramm = D.get();
    D->ComboBox1Change(Wunsch.SchrittweiteIndex);
    D->Init();
  }

  if (Csv) Csv->zeile(Seed, 0, zaehle(W));
  uint64_t ungezaehlt = 0;
  for (uint64_t g = 1; g <= Wunsch.Generationen; ++g) {
    W.Schritt();
    if (Csv) Csv->zeile(Seed, g, zaehle(W));
    // Seltener als jede Generation: ein gemeinsamer Zähler kostet zwischen Kernen.
    if (++ungezaehlt == 256) {
      Fortschritt.fetch_add(ungezaehlt, std::memory_order_relaxed);
      ungezaehlt = 0;
      if (Abbruch.load(std::memory_order_relaxed)) break;
    }
  }
  Fortschritt.fetch_add(ungezaehlt, std::memory_order_relaxed);
  return zaehle(W);
}

QImage Rechner::Gitterbild()
{
  Flaeche.neu(Flaeche.Breite(), Flaeche.Hoehe(), clBtnFace);
  Flaeche.Canvas.Bild = &Flaeche.Bild;
  W.zeichne();
  Flaeche.Canvas.Bild = nullptr;
  return ueber(Flaeche.Bild).copy(0, GitterOben, GitterSeite, GitterSeite);
}

QImage Rechner::Diagrammbild() const { return D ? alsQImage(D->Anzeige) : QImage(); }
