#include "Lauf.h"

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

// Die Zeilen eines Laufs in die CSV, mit seinem Startwert
class CsvZeilen final : public Zeilenziel {
 public:
  CsvZeilen(CsvSchreiber& Csv_, uint32_t Seed_) : Csv(Csv_), Seed(Seed_) {}
  void zeile(uint64_t Generation, const Stand& S) override { Csv.zeile(Seed, Generation, S); }

 private:
  CsvSchreiber& Csv;
  const uint32_t Seed;
};

}  // namespace

Stand Rechner::laufe(uint32_t Seed, const tVersuch& Versuch, CsvSchreiber* Csv, std::atomic<uint64_t>& Fortschritt,
                     const std::stop_token& Abbruch)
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
  if (Csv) Zeilen.emplace(*Csv, Seed);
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
  // Format 1.0: Kennung, Version, Länge des Kopfs (little-endian), der Kopf als
  // Python-Literal, mit Leerzeichen und Zeilenende auf ein Vielfaches von 64 Bytes gefüllt.
  const tStartbild B = W.Bild();
  // Zeile für Zeile, wie im Startbild: die Form (Zeilen, Spalten)
  std::string Kopf = "{'descr': '|u1', 'fortran_order': False, 'shape': (" + std::to_string(B.Zeilen) + ", " +
                     std::to_string(B.Spalten) + "), }";
  constexpr size_t Vorspann = 10;  // Kennung (6), Version (2), Länge (2)
  Kopf.append(63 - (Vorspann + Kopf.size()) % 64, ' ');
  Kopf += '\n';
  std::string Daten = "\x93NUMPY";
  Daten += '\x01';
  Daten += '\x00';
  Daten += static_cast<char>(Kopf.size() & 0xFF);
  Daten += static_cast<char>(Kopf.size() >> 8);
  Daten += Kopf;
  Daten.reserve(Daten.size() + B.Quadrate().size());
  for (int32_t Zeile = 0; Zeile < B.Zeilen; ++Zeile)
    for (int32_t Spalte = 0; Spalte < B.Spalten; ++Spalte)
      Daten += static_cast<char>(B[static_cast<size_t>(Spalte)][static_cast<size_t>(Zeile)]);
  return Daten;
}

QImage Rechner::Diagrammbild() const { return D ? alsQImage(D->Anzeige) : QImage(); }
