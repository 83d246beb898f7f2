#pragma once

#include "platform/TCanvas.h"

#include <cstdint>
#include <string>

// Strategien
constexpr int32_t naiv = 1;     // kooperiert immer
constexpr int32_t boese = 2;    // kooperiert nie
constexpr int32_t gewitzt = 3;  // behandelt jeden Nachbarn, wie er es selbst zuletzt tat

// Wo die Quadrate liegen, in Pixeln: alle 11 Pixel eines, unter der 40 Pixel
// hohen Knopfleiste des Hauptfensters, jedes 10 breit und hoch; so bleibt ein
// Pixel Fensterfarbe zwischen Nachbarn.
constexpr int32_t Rasterweite = 11;
constexpr int32_t GitterOben = 40;
constexpr int32_t Quadratseite = 10;

// Richtungen 1..8 im Uhrzeigersinn, links beginnend; Zeilen wachsen nach unten.
constexpr int32_t RichtungSpalte[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
constexpr int32_t RichtungZeile[9] = {0, 0, -1, -1, -1, 0, 1, 1, 1};

// Aus Richtung d sieht der Nachbar diesen Partner in der Gegenrichtung.
constexpr int32_t richtungGegenueber(int32_t d) { return d <= 4 ? d + 4 : d - 4; }

// Ein Handelspartner im Gitter: Strategie, Gewinn der laufenden Generation und
// das Gedächtnis, wie sich jeder Nachbar zuletzt ihm gegenüber verhielt.
class tPartner {
 public:
  // Create: legt nur fest, wo der Partner steht und zeichnet; Typ, Gewinn und
  // Gedächtnis bleiben 0 bis Init.
  tPartner(TCanvas* Canvas, int32_t Spalte, int32_t Zeile);

  void Init();
  void zeichne();
  bool Verhalten(int32_t Richtung) const;
  int32_t Geschaeft(const tPartner& Partner, int32_t Richtung);
  void spiele();
  void waehle();

  // Der Nachbar in Richtung d, mit Umlauf an den Rändern
  tPartner& nachbar(int32_t d) const { return *Nachbar[d]; }

  int32_t Typ = 0;
  int32_t NeuerTyp = 0;
  int32_t Gewinn = 0;        // Summe der acht Auszahlungen, 0 .. 152
  bool Gedaechtnis[9] = {};  // [1..8]: ob der Nachbar dort zuletzt kooperierte; [0] unbenutzt
  int32_t PixelX;            // linker Rand in Pixeln
  int32_t PixelY;            // oberer Rand in Pixeln
  int32_t Spalte;            // 0 .. 49
  int32_t Zeile;             // 0 .. 49, 0 oben
  int32_t Breite;            // des Quadrats, in Pixeln
  int32_t Hoehe;             // des Quadrats, in Pixeln
  TCanvas* Canvas;           // nicht im Besitz
  // Die Nachbarn einmal aus Welt.Feld bestimmt, statt bei jedem Geschäft neu
  // mit Umlauf zu rechnen; [0] ist der Partner selbst.
  tPartner* Nachbar[9] = {};
  std::string Name;
};

// Im Kopf, damit die Zeichenphase der Welt es ohne Aufruf je Partner einsetzt
inline void tPartner::zeichne()
{
  static constexpr TColor Farbe[4] = {clWhite, clGreen, clRed, clYellow};
  Canvas->Pen.Color = clBlack;
  Canvas->Brush.Color = Farbe[Typ];
  Canvas->Brush.Style = bsSolid;
  Canvas->Rectangle(PixelX, PixelY, PixelX + Breite, PixelY + Hoehe);
}
