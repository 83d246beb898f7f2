#pragma once

#include "model/uWelt.h"
#include "platform/Farben.h"
#include "platform/TBitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Die Einträge des Kombifelds "Schrittweite:", 0 bis 5, als Zahl und wie sie dort stehen
inline constexpr int32_t SchrittweitenAnzahl = 6;
inline constexpr float Schrittweiten[SchrittweitenAnzahl] = {0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 5.0f};
inline constexpr const char* SchrittweitenTexte[SchrittweitenAnzahl] = {"0.1", "0.2", "0.5", "1", "2", "5"};
inline constexpr int32_t SchrittweiteVorgabe = 3;  // der Eintrag "1", gewählt beim Start

// Größe der Anzeige beim Start, in Pixeln; ohne Fenster bleibt sie so.
constexpr int32_t AnzeigeStartBreite = 636;
constexpr int32_t AnzeigeStartHoehe = 342;
// Die Legende, in Pixeln
constexpr int32_t LegendeBreite = 433;
constexpr int32_t LegendeHoehe = 25;

// Für Bildschirmleser: die Legende in Worten, in den Farben des Farbsatzes,
// "naiv grün, böse rot, gewitzt orange, Gesamtgewinn schwarz"
std::string Legendentext(const TFarbsatz& Satz);

struct TGroesse {
  int32_t Breite, Hoehe;  // in Pixeln
};

// Das Kontrastverhältnis zweier Farben nach ihrer relativen Leuchtdichte (sRGB), 1 bis 21
double Kontrastverhaeltnis(TColor A, TColor B);
// Die Farbe einer Strategiekurve in der Lehrsicht: die des Farbsatzes, wo sie
// auf Weiß 3:1 hat, sonst im selben Farbton so weit dunkler
TColor Lehrfarbe(int32_t Typ);

// Was ein Fenster dem Diagramm bietet: das Fenster "Diagramm" des Programms,
// die Tafel auf der Webseite.
class TDiagrammAnsicht {
 public:
  virtual ~TDiagrammAnsicht() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Die Größe, die das Steuerelement der Anzeige jetzt hat
  virtual TGroesse AnzeigeGroesse() const = 0;
  // Nach dem Zeichnen in eines der beiden Bilder
  virtual void zeigeAn(const TBitmap& Bild) = 0;
};

// Das Diagramm: Legende, Schrittweite und die vier Kurven auf behaltenen Bildern.
// Es zeichnet auch ohne Fenster (kontorlauf, Tests, ein Diagramm je Thread);
// mit Fenster zeigt es die Bilder dort an.
class TDiagramm {
 public:
  TDiagramm();
  TDiagramm(const TDiagramm&) = delete;
  TDiagramm& operator=(const TDiagramm&) = delete;

  void FormCreate();
  // Die Legende auf Image1, in den Farben des Farbsatzes
  void zeichneLegende();
  // Die Legende für einen Schirm mit Dichte Pixeln je Pixel: bei 1 Image1, sonst
  // dieselbe in den Pixeln des Schirms, Text in seiner Größe gesetzt
  const TBitmap& Legende(double Dichte);
  // Ohne Lehrsicht: ein leerer Plot mit den beiden Pfeilen, die Kurven beginnen
  // links. Mit ihr: der Plot in der Größe der Anzeige neu aus dem Verlauf.
  void Init();
  void zeichne();
  // ItemIndex -1: kein Eintrag gewählt, die Schrittweite bleibt.
  void ComboBox1Change(int32_t ItemIndex);

  void Show();
  void Hide();
  bool Visible() const;

  // Der Verlauf seit dem letzten Zurücksetzen: die Zählung jeder Generation ab 0,
  // [g] die der Generation g. Die Laufsteuerung führt ihn; er bleibt über
  // "Stop" und "Start", Vorführen und Größenänderung hinweg.
  std::vector<tZaehlung> Verlauf;
  // Generation 0 eines neuen Laufs; der alte Verlauf ist vorbei.
  void beginneVerlauf(const tZaehlung& Z);
  // Die nächste Generation
  void merke(const tZaehlung& Z);
  // Die jetzige Generation anders gezählt (Quadrate von Hand)
  void ersetzeLetzten(const tZaehlung& Z);
  // Zurück auf die ersten Laenge Generationen, die letzte wieder als Z
  void kuerzeVerlauf(size_t Laenge, const tZaehlung& Z);

  // Die Lehrsicht: Achsen mit Titeln und Zahlen, breitere Kurven, gewitzt dunkler;
  // jedes Bild ganz aus dem Verlauf. Aus: der Plot des Programms, ab leer.
  void setzeAchsen(bool an);
  bool Achsen = false;
  // Beim Vorführen: die Kurven der Lehrsicht noch breiter
  void setzeVortrag(bool an);
  bool Vortrag = false;
  // Der Plot der Lehrsicht neu aus dem Verlauf, in den Farben des Farbsatzes
  void zeichneVerlauf();

  TBitmap Image1;                             // die Legende
  TBitmap Anzeige;                            // der Plot
  std::unique_ptr<TDiagrammAnsicht> Fenster;  // nullptr ohne Fenster

  // Was zeichne zwischen zwei Aufrufen behält; jedes Diagramm hat seinen eigenen
  // Satz, so plottet kontorlauf mehrere Läufe nebeneinander.
  int32_t Hoehe = 0;   // der Anzeige beim letzten Init, in Pixeln
  int32_t Breite = 0;  // der Anzeige beim letzten Init, in Pixeln
  // Einfache Genauigkeit: an ihren Summen hängt, in welche Spalte ein Punkt fällt.
  float XPos = 0.0f;
  bool ersterPunkt = false;  // der nächste Aufruf merkt sich nur die Werte
  float Schrittweite = Schrittweiten[SchrittweiteVorgabe];
  int32_t yNaiv = 0, yBoese = 0, yGewitzt = 0, yGesamt = 0;  // Kurvenenden
  int32_t yPawlow = 0;
  // x der letzten Marke jeder Strategiekurve; Init setzt sie nicht zurück.
  int32_t markeNaiv = 0, markeBoese = 0, markeGewitzt = 0, markePawlow = 0;
  // Wie viele Strategiekurven und Einträge die Legende hat: 3, oder 4 mit
  // pawlow im Spiel; Init nimmt es aus dem Versuch der Welt (Strategienzahl).
  int32_t Strategien = 3;

 private:
  void zeigeAn(const TBitmap& Bild);
  void zeichneLegende(TCanvas& C, double Dichte);
  // Die Farbe der Kurve und Marke von Typ, in der Lehrsicht die dunklere
  TColor Kurvenfarbe(int32_t Typ) const;
  int32_t Legendenstand = 0;  // zählt jedes Zeichnen von Image1
  TBitmap Feine{1, 1};        // die Legende in einer anderen Dichte
  double FeineDichte = 0;
  int32_t FeinerStand = -1;
};

extern thread_local constinit TDiagramm* Diagramm;
