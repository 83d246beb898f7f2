#include "Lauf.h"

#include "Texte.h"

#include "platform/Zufall.h"

#include <charconv>
#include <cstring>

void CsvSchreiber::zeile(uint32_t Seed, uint64_t Generation, const Stand& S)
{
  // Eine Zeile hat höchstens 10 + 20 + 3 × 4 + 20 Ziffern und 6 Trennzeichen,
  // dazu den Vorsatz; ein Vorsatz, der nicht in den Puffer passt, geht direkt.
  if (Pufferlaenge - Belegt < 80 + Vorsatz.size()) leere();
  if (Vorsatz.size() + 80 > Pufferlaenge)
    Ziel.schreibe(Vorsatz.data(), Vorsatz.size());
  else if (!Vorsatz.empty()) {
    std::memcpy(Puffer + Belegt, Vorsatz.data(), Vorsatz.size());
    Belegt += Vorsatz.size();
  }
  char* p = Puffer + Belegt;
  char* const Ende = Puffer + Pufferlaenge;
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

std::string Ergebniszeile(uint32_t Seed, uint64_t Generationen, const Stand& Ende)
{
  std::string Z = std::to_string(Seed);
  Z += ',';
  Z += std::to_string(Generationen);
  for (int32_t t = naiv; t <= gewitzt; ++t) {
    Z += ',';
    Z += std::to_string(Ende.Anzahl[t]);
  }
  Z += ',';
  Z += std::to_string(Ende.Gesamtgewinn);
  Z += ',';
  if (Ende.EinheitlichAb) Z += std::to_string(*Ende.EinheitlichAb);
  Z += '\n';
  return Z;
}

void CsvSchreiber::leere()
{
  if (Belegt == 0) return;
  Ziel.schreibe(Puffer, Belegt);
  Belegt = 0;
}

Rechner::Rechner(const Laufwunsch& Wunsch_)
    : Wunsch(Wunsch_), Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace), W(&Flaeche.Canvas)
{
  // Die Welt zeichnet während der Läufe ins Leere; das Bild entsteht erst am
  // Ende, denn jedes Zeichnen übermalt alle Quadrate ganz.
  Flaeche.Canvas.Bild = nullptr;
}

Stand Rechner::laufe(uint32_t Seed, const tVersuch& Versuch, CsvSchreiber* Csv, std::atomic<uint64_t>& Fortschritt,
                     const std::stop_token& Abbruch)
{
  RandSeed = Seed;
  Welt = &W;
  W.Versuch = Versuch;
  W.Init();

  // Das Diagramm wie beim Programmstart: ein frisches Bild (Stiftbreite 1) und
  // sein Zustand auf Anfang, auch die Marken, die Init nicht anfasst.
  // Ohne gewünschtes Bild gibt es keins: das Plotten zieht keine Zufallszahl
  // und ändert die Welt nicht, die Zeitreihe bleibt dieselbe.
  D.reset();
  Diagramm = nullptr;
  if (Wunsch.mitDiagramm) {
    D = std::make_unique<TDiagramm>();
    Diagramm = D.get();
    D->ComboBox1Change(Wunsch.SchrittweiteIndex);
    D->Init();
  }

  // Gezählt wird nur, wo jemand die Zahlen braucht: nach der Einheit sucht
  // laufe nur, bis sie erreicht ist.
  std::optional<uint64_t> EinheitlichAb;
  const auto halteFest = [&](uint64_t g) {
    const Stand S = zaehle(W);
    if (Csv) Csv->zeile(Seed, g, S);
    if (!EinheitlichAb && S.einheitlich()) EinheitlichAb = g;
  };
  halteFest(0);
  uint64_t ungezaehlt = 0;
  for (uint64_t g = 1; g <= Wunsch.Generationen; ++g) {
    W.Schritt();
    if (Csv || (Wunsch.mitEinheitlich && !EinheitlichAb)) halteFest(g);
    // Seltener als jede Generation: ein gemeinsamer Zähler kostet zwischen Kernen.
    if (++ungezaehlt == 256) {
      Fortschritt.fetch_add(ungezaehlt, std::memory_order_relaxed);
      ungezaehlt = 0;
      if (Abbruch.stop_requested()) break;
    }
  }
  Fortschritt.fetch_add(ungezaehlt, std::memory_order_relaxed);
  Stand Ende = zaehle(W);
  Ende.EinheitlichAb = EinheitlichAb;
  return Ende;
}

QImage Rechner::Gitterbild()
{
  Flaeche.neu(Flaeche.Breite(), Flaeche.Hoehe(), clBtnFace);
  Flaeche.Canvas.Bild = &Flaeche.Bild;
  W.zeichne();
  Flaeche.Canvas.Bild = nullptr;
  return ueber(Flaeche.Bild).copy(0, GitterOben, GitterSeite, GitterSeite);
}

QImage Legendenbild()
{
  // FormCreate zeichnet die Legende; ohne Fenster zeigt es nichts an.
  TDiagramm Legende;
  Legende.FormCreate();
  return alsQImage(Legende.Image1);
}

std::string Rechner::Gittertext(uint32_t Seed) const
{
  return "# kontorlauf: das Gitter nach " + Anzahl(Wunsch.Generationen, "Generation", "Generationen") + ", Startwert " +
         std::to_string(Seed) + "\n" + schreibeStartbild(W.Bild());
}

QImage Rechner::Diagrammbild() const { return D ? alsQImage(D->Anzeige) : QImage(); }
