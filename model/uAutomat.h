#pragma once

#include "model/Gitterlage.h"
#include "platform/TCanvas.h"

#include <algorithm>
#include <cstdint>
#include <string>

struct tVersuch;

// Strategien
constexpr int32_t naiv = 1;     // kooperiert immer
constexpr int32_t boese = 2;    // kooperiert nie
constexpr int32_t gewitzt = 3;  // behandelt jeden Nachbarn, wie er es selbst zuletzt tat
constexpr int32_t pawlow = 4;   // kooperiert, wo er und der Nachbar zuletzt dasselbe taten
// Die größte Zahl der Strategien: pawlow spielt nur mit, wenn der Versuch ihn nennt (Strategienzahl).
constexpr int32_t HoechsteStrategie = pawlow;
// Der Typ 0 .. HoechsteStrategie in drei Bits: so trägt ihn die Wahl im Schlüssel.
constexpr int32_t Typbits = 3;
constexpr int32_t Typschritt = 1 << Typbits;
static_assert(HoechsteStrategie < Typschritt);

// Die Namen der Strategien, wie der Benutzer sie liest; [0]: noch ohne Strategie
inline constexpr const char* Strategiename[HoechsteStrategie + 1] = {"keine", "naiv", "böse", "gewitzt", "pawlow"};

constexpr int32_t Groesse = 50;                     // Spalten und Zeilen des Gitters ohne Angabe
constexpr int32_t Partnerzahl = Groesse * Groesse;  // 2500, ohne Angabe

// Wo die Quadrate auf der Fläche der Welt liegen: unter der 40 Pixel hohen
// Knopfleiste des Hauptfensters, in der Teilung des Entwurfs
constexpr int32_t GitterOben = 40;
// Dasselbe für eine Welt aus Spalten × Zeilen Partnern, in ihrer Grundteilung.
// Ein schmaleres Gitter als das der Vorgabe steht mittig unter der Knopfleiste,
// die so breit bleibt, wie sie entworfen ist; eines, das die Fenster nicht
// zeigen, beginnt am linken Rand.
constexpr tGitterlage Flaechenlage(int32_t Spalten, int32_t Zeilen)
{
  const int32_t Teilung = Grundteilung(Spalten, Zeilen);
  const int32_t Platz = lageInTeilung(Groesse, Groesse, Rasterweite).Breite();
  const int32_t Rest = Platz - lageInTeilung(Spalten, Zeilen, Teilung).Breite();
  return lageInTeilung(Spalten, Zeilen, Teilung, std::max(0, Rest / 2), GitterOben);
}
constexpr tGitterlage Flaechengitter = Flaechenlage(Groesse, Groesse);
static_assert(Flaechengitter.Links == 0);
constexpr int32_t Quadratseite = Flaechengitter.Seite();  // 10

// Richtungen 1..8 im Uhrzeigersinn, links beginnend; Zeilen wachsen nach unten.
constexpr int32_t RichtungSpalte[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
constexpr int32_t RichtungZeile[9] = {0, 0, -1, -1, -1, 0, 1, 1, 1};

// Aus Richtung d sieht der Nachbar diesen Partner in der Gegenrichtung.
constexpr int32_t richtungGegenueber(int32_t d) { return d <= 4 ? d + 4 : d - 4; }

// Die Regel des Handels als Daten, einmal für beide Rechnungen: tPartner liest
// sie Geschäft für Geschäft, das Rechengitter für alle Felder zugleich.

// Ob ein Partner kooperiert, je Typ, eigenem letzten Zug und Gedächtnis über
// den Nachbarn: [Typ][Zug][Gedaechtnis]. Nur pawlow sieht auf seinen Zug.
//                                              Zug nein: Ged. nein ja    Zug ja: Ged. nein ja
inline constexpr bool Kooperiert[HoechsteStrategie + 1][2][2] = {{{false, false}, {false, false}},  // ohne Strategie
                                                                 {{true, true}, {true, true}},      // naiv
                                                                 {{false, false}, {false, false}},  // boese
                                                                 {{false, true}, {false, true}},    // gewitzt
                                                                 {{true, false}, {false, true}}};   // pawlow

// Neun Wahrheitswerte in zwei Bytes, [d] wie ein Feld von bool: so bleibt der
// Partner in seinen 160 Byte. Bit d für Richtung d, Bit 0 unbenutzt.
class tZuege {
 public:
  class Bit {
   public:
    Bit(uint16_t& Bits_, int32_t d_) : Bits(Bits_), d(d_) {}
    Bit(const Bit&) = default;
    operator bool() const { return (Bits >> d) & 1; }
    Bit& operator=(const Bit& b) { return *this = static_cast<bool>(b); }
    Bit& operator=(bool b)
    {
      Bits = static_cast<uint16_t>((Bits & ~(1u << d)) | (uint32_t{b} << d));
      return *this;
    }

   private:
    uint16_t& Bits;
    int32_t d;
  };
  bool operator[](int32_t d) const { return (Bits >> d) & 1; }
  Bit operator[](int32_t d) { return {Bits, d}; }
  bool operator==(const tZuege&) const = default;
  uint16_t Bits = 0;
};

// Was ein Geschäft zahlt, steht im Aufbau des Versuchs (model/Versuch.h).

// Gewinn und Rang in einem Schlüssel: ein Nachbar zählt nur, wenn er echt mehr
// verdient; bei Gleichstand gewinnt der eigene Typ (Richtung 0), dann die
// kleinste Richtung. So ist die Wahl ein Maximum ohne Sprünge.
constexpr int32_t Wahlschluessel(int32_t Gewinn, int32_t Richtung) { return Gewinn * 16 + 15 - Richtung; }
constexpr int32_t RichtungAusSchluessel(int32_t Schluessel) { return 15 - (Schluessel & 15); }

// Ein Handelspartner im Gitter: Strategie, Gewinn der laufenden Generation und
// das Gedächtnis, wie sich jeder Nachbar zuletzt ihm gegenüber verhielt.
//
// Verhalten, Geschaeft, spiele und waehle sind die Regel, wie man sie liest;
// die Welt rechnet Handel und Wahl auf dem Rechengitter (model/Rechengitter.h),
// und die Tests halten das Gitter an diese Regel, Fall für Fall und über ganze
// Generationen. Wer die Regel ändert, ändert sie hier und an den Daten oben,
// sieht den Vergleich des Gitters mit dem Partner (tests/test_gitterregel.cpp)
// fehlschlagen und trägt die Änderung dann ins Gitter nach.
//
// Auf 32 Byte ausgerichtet: bei 160 Byte je Partner liegen so Typ, Gewinn und
// Gedächtnis jedes Partners in einer Cache-Zeile, die die Welt in jeder
// Generation liest und schreibt; sonst reichte bei jedem zweiten das Gedächtnis
// in die nächste.
class alignas(32) tPartner {
 public:
  // Create: legt nur fest, wo der Partner steht und zeichnet (in Lage); Typ,
  // Gewinn und Gedächtnis bleiben 0 bis zum ersten neuBelegen.
  tPartner(TCanvas* Flaeche, int32_t c, int32_t r, const tGitterlage& Lage = Flaechengitter);

  // Die Strategie aus dem Startbild oder nach den Anteilen gezogen, das
  // Gedächtnis voller Vertrauen, kein Gewinn. Gezeichnet wird nicht: die Welt
  // zeichnet danach alle Quadrate auf einmal.
  void neuBelegen();
  void zeichne() { zeichne(Typ); }
  // Das Quadrat in der Farbe von Als: so zeichnet die Welt aus den Typen im
  // Gitter, ohne den Partner zurückzuschreiben.
  void zeichne(int32_t Als);
  bool Verhalten(int32_t Richtung) const;
  int32_t Geschaeft(const tPartner& Partner, int32_t Richtung);
  void spiele();
  // NeuerTyp nach der Wahlregel des Versuchs; der Irrtum folgt in irrt, in der
  // Wahlphase erst nach den Wahlen aller.
  void waehle();
  // Statt der Wahl mit der Wahrscheinlichkeit des Irrtums eine zufällige Strategie
  void irrt();

  // Der Nachbar in Richtung d, mit Umlauf an den Rändern
  tPartner& nachbar(int32_t d) const { return *Nachbar[d - 1]; }

  int32_t Typ = 0;
  int32_t NeuerTyp = 0;
  int32_t Gewinn = 0;  // Summe der acht (oder vier) Auszahlungen, 0 .. 8 × 1000
  // [1..8]: ob der Nachbar dort zuletzt kooperierte; [0] unbenutzt, und mit vier
  // Nachbarn auch die Richtungen 2, 4, 6 und 8
  bool Gedaechtnis[9] = {};
  // [1..8]: ob dieser Partner im letzten Geschäft mit dem Nachbarn dort
  // kooperierte, welche Strategie er auch hatte; wie Gedaechtnis indiziert
  tZuege Zug;
  int32_t PixelX;   // linker Rand in Pixeln
  int32_t PixelY;   // oberer Rand in Pixeln
  int32_t Spalte;   // 0 .. Spalten − 1
  int32_t Zeile;    // 0 .. Zeilen − 1, 0 oben
  int32_t Breite;   // des Quadrats, in Pixeln
  int32_t Hoehe;    // des Quadrats, in Pixeln
  TCanvas* Canvas;  // nicht im Besitz
  // Die Nachbarn einmal aus Welt.Feld bestimmt, statt bei jedem Geschäft neu
  // mit Umlauf zu rechnen; [d-1] für Richtung d, alle acht auch dann, wenn der
  // Versuch nur vier nimmt. So bleibt Platz für den Versuch, ohne dass der
  // Partner über 160 Byte wächst.
  tPartner* Nachbar[8] = {};
  // Auszahlungen, Anteile, Startbild und Irrtum; nicht im Besitz. Ohne Welt die Vorgabe.
  const tVersuch* Versuch;
  std::string Name;
};

// Im Kopf, damit die Zeichenphase der Welt es ohne Aufruf je Partner einsetzt.
// Der Partner liegt in der Grundteilung seiner Welt; dort hat ein Quadrat seinen
// Rand, wenn er Platz hat (mitRand), sonst ist es ganz in seiner Farbe.
inline void tPartner::zeichne(int32_t Als)
{
  Canvas->Pen.Color = clBlack;
  Canvas->Brush.Color = Farbsatz->Quadrat[Als];
  Canvas->Brush.Style = bsSolid;
  if (Breite >= KleinsteRandseite)
    Canvas->Rectangle(PixelX, PixelY, PixelX + Breite, PixelY + Hoehe);
  else
    Canvas->FillRect(PixelX, PixelY, PixelX + Breite, PixelY + Hoehe);
}
