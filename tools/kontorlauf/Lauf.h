#pragma once

#include "reihe/Laufschleife.h"
#include "reihe/Optionen.h"
#include "reihe/Schreiber.h"
#include "reihe/Stand.h"

#include "model/uWelt.h"
#include "platform/QtBild.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

// Was kontorlauf über die Schleife hinaus von einem Lauf will: die Bilder
struct Laufwunsch : Laufvorgabe {
  int32_t SchrittweiteIndex = 3;  // Eintrag des Kombifelds
  bool mitGitter = false;
  bool mitDiagramm = false;
};

// Nimmt Bild Nummer (ab 0) eines Laufs
using Gitterziel = std::function<void(uint64_t Nummer, const tStartbild& Bild)>;

// Die Legende des Diagramms, 433 × 25, wie das Diagrammfenster sie zeigt
QImage Legendenbild(int32_t Strategien = 3);

// Rechnet Läufe nacheinander auf einem Thread, mit dessen eigener Welt und
// eigenem Diagramm (Zufallsquelle, Welt und Diagramm gibt es je Thread).
class Rechner {
 public:
  explicit Rechner(const Laufwunsch& Wunsch);
  Rechner(const Rechner&) = delete;
  Rechner& operator=(const Rechner&) = delete;

  // Ein Lauf wie im Programm nach dem Start: Welt zurückgesetzt, Diagramm wie
  // bei "Start", dann die Generationen. Csv nullptr: keine Zeitreihe. Zählt die
  // Generationen in Fortschritt; hört auf, sobald Abbruch verlangt ist (das
  // Ergebnis ist dann unvollständig). Gitter, wenn gegeben, bekommt zu jeder
  // Zeile der Zeitreihe (auch ohne Csv) ihre Nummer im Lauf und das Gitter.
  Stand laufe(uint32_t Seed, const tVersuch& Versuch, CsvSchreiber* Csv, std::atomic<uint64_t>& Fortschritt,
              const std::stop_token& Abbruch, const Gitterziel& Gitter = {});

  // Nach laufe: das Gitter wie tWelt::Gitterbild in der Grundteilung seiner
  // Größe (549 × 549 bei 50 × 50), und das Diagramm in Startgröße
  QImage Gitterbild();
  QImage Diagrammbild() const;
  // Nach laufe: das Gitter als Startbild, mit einer Kommentarzeile davor
  std::string Gittertext(uint32_t Seed) const;
  // Nach laufe: das Gitter als .npy für numpy, Zeilen × Spalten uint8 (1 naiv,
  // 2 boese, 3 gewitzt), Zeile für Zeile wie im Startbild
  std::string Gitternpy() const;

 private:
  Laufwunsch Wunsch;
  uint64_t Letzte = 0;  // die letzte Generation des letzten Laufs
  TBitmap Flaeche;      // die Fläche der Welt, ohne Bild: die Läufe zeichnen nicht
  tWelt W;
  std::unique_ptr<TDiagramm> D;
};
