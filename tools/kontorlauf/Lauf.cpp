#include "Lauf.h"

#include "Gitterfolge.h"

#include "reihe/Texte.h"

#include "platform/Zufall.h"

#include <optional>

Rechner::Rechner(const Laufwunsch& Wunsch_)
    : Wunsch(Wunsch_), Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace), W(&Flaeche.Canvas)
{
  // Die Welt zeichnet während der Läufe ins Leere; das Bild entsteht erst am
  // Ende, denn jedes Zeichnen übermalt alle Quadrate ganz.
  Flaeche.Canvas.Bild = nullptr;
  W.setzeRechenthreads(Wunsch.Rechenthreads);
}

namespace {

// Die Zeilen eines Laufs in die CSV, mit seinem Startwert, und zu jeder das
// Gitter, wenn es gewünscht ist: so gehören Bild i und Zeile i zusammen.
class CsvZeilen final : public Zeilenziel {
 public:
  CsvZeilen(CsvSchreiber* Csv_, uint32_t Seed_, const Gitterziel& Gitter_, const tWelt& W_)
      : Csv(Csv_), Seed(Seed_), Gitter(Gitter_), W(W_)
  {
  }
  void zeile(uint64_t Generation, const Stand& S) override
  {
    if (Csv) Csv->zeile(Seed, Generation, S);
    if (Gitter) Gitter(Bilder++, W.Bild());
  }

 private:
  CsvSchreiber* Csv;
  const uint32_t Seed;
  const Gitterziel& Gitter;
  const tWelt& W;
  uint64_t Bilder = 0;
};

}  // namespace

Stand Rechner::laufe(uint32_t Seed, const tVersuch& Versuch, CsvSchreiber* Csv, std::atomic<uint64_t>& Fortschritt,
                     const std::stop_token& Abbruch, const Gitterziel& Gitter)
{
  beginneLauf(W, Seed, Versuch, Wunsch.Zufall);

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

  std::optional<CsvZeilen> Zeilen;
  if (Csv || Gitter) Zeilen.emplace(Csv, Seed, Gitter, W);
  const Stand Ende = rechneLauf(W, Wunsch, Zeilen ? &*Zeilen : nullptr, Fortschritt, Abbruch);
  Letzte = Ende.Generationen;
  return Ende;
}

QImage Rechner::Gitterbild()
{
  TBitmap Bild(1, 1);
  W.Gitterbild(Bild);
  return alsQImage(Bild);
}

QImage Legendenbild(int32_t Strategien)
{
  // FormCreate zeichnet die Legende; ohne Fenster zeigt es nichts an.
  TDiagramm Legende;
  Legende.Strategien = Strategien;
  Legende.FormCreate();
  return alsQImage(Legende.Image1);
}

std::string Rechner::Gittertext(uint32_t Seed) const
{
  return "# kontorlauf: das Gitter nach " + Anzahl(Letzte, "Generation", "Generationen") + ", Startwert " +
         std::to_string(Seed) + "\n" + schreibeStartbild(W.Bild());
}

std::string Rechner::Gitternpy() const
{
  // Zeile für Zeile, wie im Startbild: die Form (Zeilen, Spalten)
  const tStartbild B = W.Bild();
  return Npykopf({static_cast<uint64_t>(B.Zeilen), static_cast<uint64_t>(B.Spalten)}) + Gitterwerte(B);
}

QImage Rechner::Diagrammbild() const { return D ? alsQImage(D->Anzeige) : QImage(); }
