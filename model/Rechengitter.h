#pragma once

#include "model/Versuch.h"
#include "model/gitter/Rechenweg.h"
#include "model/uAutomat.h"
#include "model/uWelt.h"

#include <cstdint>

// Handel und Wahl aller 2.500 Partner zugleich. Das Gitter rechnet auf
// Abbildern der Partner in Feldern mit einem Rand ringsum, der die
// gegenüberliegende Kante wiederholt (so liegt jeder Nachbar in festem Abstand,
// ohne Umlauf und ohne Zeiger), und ergibt, was spiele und waehle Partner für
// Partner in Laufreihenfolge ergäben. Von Generation zu Generation behält es
// Typ, Gewinn und Gedächtnis selbst; die Partner liest es nur in liesEin und
// schreibt sie nur in schreibeZurueck. Wann das nötig ist, weiß die Welt.
class Rechengitter {
 public:
  static constexpr int32_t Spaltenlaenge = Groesse + 2;  // Felder einer Spalte samt Rand oben und unten
  static constexpr int32_t Orte = Spaltenlaenge * Spaltenlaenge;

  // Alle: die Groesse × Groesse Partner der Welt in Laufreihenfolge, mit ihren
  // Nachbarn; Aufbau: Auszahlungen und Irrtum, in jeder Generation neu gelesen
  Rechengitter(tPartner* Alle, const tVersuch& Aufbau);

  // Gewinn und Gedächtnis aller Partner, wie spiele sie setzte; zieht aus der
  // Zufallsquelle, die Random zöge (RandSeed oder RandPcg).
  void Handel();
  // NeuerTyp aller Partner, wie waehle ihn setzte.
  void Wahl();

  // Typ und Gedächtnis aller Partner ins Gitter, als Zustand vor der nächsten Generation
  void liesEin();
  // Handel, Wahl und Wechsel auf dem Zustand im Gitter, ohne einen Partner zu
  // lesen oder zu schreiben. Typen: danach der Typ jedes Partners in Laufreihenfolge.
  void Generation(uint8_t* Typen);
  // Typ, NeuerTyp, Gewinn und Gedächtnis aller Partner, wie nach der letzten
  // Generation; const, denn das Gitter selbst bleibt, wie es ist.
  void schreibeZurueck() const;
  // Typen: wie Generation sie setzte, auf Typenlaenge Bytes mit 0 gefüllt.
  // Die Anzahlen der Typen und die Summe der Gewinne der letzten Generation.
  tZaehlung Zaehlung(const uint8_t* Typen) const;
  static constexpr int32_t Typenlaenge = (Partnerzahl + 63) / 64 * 64;

 private:
  // Gewinn und Gedächtnis aller Felder aus Typ und Gedächtnis im Gitter
  void handeln();
  // Gewinn und Gedächtnis eines Partners aus Feld i, wie handeln sie rechnete
  void gehandelt(tPartner& P, int32_t i) const;
  // Gewaehlt aus den Schlüsseln aller Felder der Welt, der Rand aus den Kanten
  void waehleAlle();
  // Dazu der Typ aus Feld i als Typ und NeuerTyp, wie nach Wahl und Wechsel
  void gewechselt(tPartner& P, int32_t i) const;
  // Der Irrtum über alle gewählten Typen in Laufreihenfolge; für sich, damit
  // die Generation ohne Irrtum bleibt, wie sie ist.
  [[gnu::noinline]] void irren();

  tPartner* Partner;
  const tVersuch& Versuch;
  // Je Feld ein Byte, Bit d-1 für Richtung d
  alignas(32) uint8_t Zuerst[Orte] = {};     // Nachbarn, die im Lauf nach diesem Feld kommen
  alignas(32) uint8_t Innen[Orte] = {};      // 0xFF für ein Feld der Welt, 0 für den Rand
  alignas(32) uint8_t Typ[Orte] = {};        // 0 bis 3; nach der Generation der gewählte
  alignas(32) uint8_t Alle0[Orte] = {};      // 0xFF, wenn der Typ ohne Erinnerung kooperiert, sonst 0
  alignas(32) uint8_t Alle1[Orte] = {};      // ebenso mit Erinnerung
  alignas(32) uint8_t Zeigt[Orte] = {};      // Verhalten nach dem Gedächtnis vor dem Handel
  alignas(32) uint8_t Eroeffnet[Orte] = {};  // sein Zug in den Geschäften, die es eröffnet
  alignas(32) uint8_t Ged[Orte] = {};        // Gedächtnis vor, dann nach dem Handel
  alignas(32) uint8_t Zieht[Orte] = {};      // Züge je Feld, 0 bis 8
  // Je Richtung eine Ebene aller Felder: die Spanne von Random jedes Geschäfts
  alignas(32) uint8_t Spanne[8][Orte] = {};
  alignas(32) uint8_t Sockel[Orte] = {};  // Summe der Sockel über die acht Geschäfte
  // Je Ausgang (Ausgangsnummer) die Richtungen, in denen er eintritt, Bit d-1 für Richtung d
  alignas(32) uint8_t Ausgaenge[4][Orte] = {};
  // Dasselbe wie Spanne und Sockel für Auszahlungen, die über ein Byte hinausgehen
  alignas(32) uint16_t SpanneBreit[8][Orte] = {};
  alignas(32) uint16_t SockelBreit[Orte] = {};
  alignas(32) uint32_t Gewinn[Orte] = {};
  alignas(32) int32_t Schluessel[Orte] = {};
  alignas(32) int16_t SchluesselKurz[Orte] = {};  // dasselbe, wo jeder Gewinn klein bleibt
  alignas(32) uint8_t Gewaehlt[Orte] = {};        // der Typ, den die Wahl jedem Feld gibt
};
