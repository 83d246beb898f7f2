#pragma once

#include "model/Gitterlage.h"
#include "model/uAutomat.h"
#include "platform/TCanvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Was die Welt zuletzt in ein Gitter zeichnete (auf ihre Fläche oder ein
// Gitterbild): das Feld, wie sie es verließ, und den Typ jedes Quadrats darauf.
// Solange seither niemand sonst dort zeichnete, reicht es, die Quadrate neu zu
// zeichnen, deren Typ sich änderte.
class tGezeichnet {
 public:
  // Alle: die Partner der Welt in Laufreihenfolge, Zahl Stück; ihre Quadrate in Lage_
  tGezeichnet(tPartner* Alle, size_t Zahl, const tGitterlage& Lage_);

  const tGitterlage Lage;

  // Die Quadrate nach Typen (ein Byte je Partner in Laufreihenfolge, auf volle
  // acht Bytes mit 0 aufgefüllt): nur die geänderten, solange das Gezeichnete
  // gilt, sonst alle.
  void zeichne(TCanvas& Flaeche, const uint8_t* Typen);
  // Alle Quadrate nach Typen, in einem Zug Zeile für Zeile des Bildes
  void zeichneAlle(TCanvas& Flaeche, const uint8_t* Typen);

 private:
  // Die Quadrate, deren Typ sich seit dem letzten Zeichnen änderte
  void zeichneGeaenderte(TCanvas& Flaeche, const uint8_t* Typen);
  void nachDemZeichnen(TCanvas& Flaeche, const uint8_t* Typen);
  // Ob seither nichts anderes gezeichnet, das Bild ersetzt, die Größe geändert,
  // der Stift breiter oder der Farbsatz ein anderer wurde
  bool gilt(const TCanvas& Flaeche) const;
  void merke(const TCanvas& Flaeche);

  tPartner* Partner;
  size_t Anzahl;
  const TPixelfeld* Feld = nullptr;
  TPixelfeld Stand;                 // Pixel, Größe und Stand des Feldes danach
  int32_t Stiftbreite = 0;          // breite Rahmen reichen in die Nachbarn
  const TFarbsatz* Satz = nullptr;  // in diesen Farben
  std::vector<uint8_t> Typ;         // des Quadrats auf der Fläche, aufgefüllt wie Typen
  std::vector<TColor> Farben;       // Füllung je Quadrat für das Raster
  std::vector<int32_t> Geaendert;   // Nummern der Partner, deren Quadrat neu zu zeichnen ist
};
