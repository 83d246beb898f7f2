#pragma once

#include "model/Versuch.h"
#include "model/gitter/Gitterorte.h"
#include "model/gitter/Rechenweg.h"
#include "model/uAutomat.h"
#include "model/uWelt.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gitter {
class Trupp;
}

// Handel und Wahl aller Partner einer Welt zugleich, in jeder Größe und mit
// acht oder vier Nachbarn. Das Gitter rechnet auf Abbildern der Partner in
// Feldern mit einem Rand ringsum, der die gegenüberliegende Kante wiederholt
// (so liegt jeder Nachbar in festem Abstand, ohne Umlauf und ohne Zeiger), und
// ergibt, was spiele und waehle Partner für Partner in Laufreihenfolge
// ergäben. Von Generation zu Generation behält es Typ, Gewinn und Gedächtnis
// selbst; die Partner liest es nur in liesEin und schreibt sie nur in
// schreibeZurueck. Wann das nötig ist, weiß die Welt.
class Rechengitter {
 public:
  // Alle: die Spalten × Zeilen Partner der Welt in Laufreihenfolge, mit ihren
  // Nachbarn; Aufbau: Auszahlungen, Irrtum und Nachbarschaft, in jeder Generation neu gelesen
  Rechengitter(tPartner* Alle, int32_t Spalten, int32_t Zeilen, const tVersuch& Aufbau);
  ~Rechengitter();
  Rechengitter(const Rechengitter&) = delete;
  Rechengitter& operator=(const Rechengitter&) = delete;

  // Ab wie vielen Partnern eine Welt sich auf Threads verteilt: darunter
  // kostet das Warten aufeinander mehr, als die Threads sparen.
  static constexpr int32_t TeilenAb = 1 << 16;
  static_assert(TeilenAb == (1 << 16), "wie in tWelt::setzeRechenthreads");
  // Threads für jede Generation, 1 oder mehr: eine Welt außer der Vorgabe mit
  // mindestens AbPartnern Partnern rechnet in so vielen Stücken zugleich, mit
  // demselben Ergebnis wie allein. Die Vorgabe rechnet stets allein.
  void setzeThreads(int32_t Threads, int32_t AbPartnern = TeilenAb);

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
  // Typen: wie Generation sie setzte, auf Typenlaenge() Bytes mit 0 gefüllt.
  // Die Anzahlen der Typen und die Summe der Gewinne der letzten Generation.
  tZaehlung Zaehlung(const uint8_t* Typen) const;
  int32_t Typenlaenge() const { return (Form.Partnerzahl() + 63) / 64 * 64; }

 private:
  // Gewinn, Gedächtnis und Züge aller Felder aus Typ, Gedächtnis und Zügen im Gitter
  void handeln();
  // Ob ein Feld pawlow sein kann, seit liesEin einen fand oder der Irrtum
  // einen ziehen konnte; nur dann sehen die Züge auf die letzten eigenen.
  bool Pawlow = false;
  // Dasselbe in Stücken auf dem Trupp; Kurz, Lang: setzt danach in jedem
  // Stück die Schlüssel der Wahl (höchstens eines), solange es im Cache liegt.
  void handelnGeteilt(int16_t* Kurz, int32_t* Lang);
  // Die Generation in Stücken bis zur Wahl
  void waehleGeteilt();
  // Irrtum und Wechsel nach der Wahl; Typen wie in Generation
  void gewechseltNach(uint8_t* Typen);
  // Gewaehlt aus den Schlüsseln aller Felder der Welt, der Rand aus den Kanten
  void waehleAlle();
  // Gewaehlt nach der anteiligen Wahl aus Gewinn und Typ im Gitter
  void waehleAnteiligAlle();
  // Der Irrtum über alle gewählten Typen in Laufreihenfolge; für sich, damit
  // die Generation ohne Irrtum bleibt, wie sie ist.
  [[gnu::noinline]] void irren();
  // Ziel auf die erste von Ebenen Ebenen ab Frei, Frei dahinter
  template <class T>
  void nimm(uint8_t*& Frei, T*& Ziel, size_t Ebenen) const;
  // Die Ebenen, die nur Auszahlungen über ein Byte hinaus und Gewinne über
  // KurzerGewinn brauchen, beim ersten Bedarf: die Vorgabe spart sie.
  void breit();
  // f(Partner, Ort seines Feldes) für jeden Partner in Laufreihenfolge. Zeiger
  // und Maße in lokalen Kopien, auch die, die f mitnimmt: ein Partner, über
  // einen Zeiger geschrieben, könnte sonst das Gitter ändern, und jede Runde
  // läse sie neu. Die Vorgabe mit festen Maßen.
  template <class F>
  void jedesFeld(F f) const
  {
    if (Form.istVorgabe())
      jedesFeldIn(gitter::Vorgabeform{}, f);
    else
      jedesFeldIn(Form, f);
  }
  template <class L, class F>
  void jedesFeldIn(const L Lage, F f) const
  {
    tPartner* const P = Partner;
    for (int32_t c = 0; c < Lage.Spalten; ++c)
      for (int32_t r = 0; r < Lage.Zeilen; ++r) f(P[c * Lage.Zeilen + r], Lage.Ort(c, r));
  }

  tPartner* Partner;
  const tVersuch& Versuch;
  const gitter::Gitterform Form;
  // Ab setzeThreads mit mehr als einem Thread für eine große Welt: die Threads
  // und je einer ein Stück der Orte, in Laufreihenfolge; sonst leer.
  std::unique_ptr<gitter::Trupp> Trupp;
  std::vector<gitter::Gitterform> Stuecke;
  std::vector<uint64_t> StueckZuege;  // wie oft die Felder jedes Stücks ziehen
  // Alle Ebenen in einem Block mit Nullen, jede auf 64 Bytes ausgerichtet, mit
  // Form.Abstand Feldern; dieselben Ebenen einer Art hintereinander.
  struct alignas(64) Zeile64 {
    uint8_t b[64];
  };
  std::vector<Zeile64> Speicher;
  std::vector<Zeile64> SpeicherBreit;  // leer bis zu breit()
  // Je Feld ein Byte, Bit d-1 für Richtung d
  uint8_t* Zuerst;     // Nachbarn, die im Lauf nach diesem Feld kommen
  uint8_t* Innen;      // 0xFF für ein Feld der Welt, 0 für den Rand
  uint8_t* Typ;        // 0 bis HoechsteStrategie; nach der Generation der gewählte
  uint8_t* Alle0;      // 0xFF, wenn der Typ ohne Erinnerung kooperiert, sonst 0
  uint8_t* Alle1;      // ebenso mit Erinnerung
  uint8_t* Zeigt;      // Verhalten nach dem Gedächtnis vor dem Handel
  uint8_t* Eroeffnet;  // sein Zug in den Geschäften, die es eröffnet
  uint8_t* Ged;        // Gedächtnis vor, dann nach dem Handel
  uint8_t* Gezogen;    // die eigenen Züge im letzten Geschäft je Richtung, vor, dann nach dem Handel
  uint8_t* Zieht;      // Züge je Feld, 0 bis 8
  // Je Richtung der Nachbarschaft, in ihrer Folge, eine Ebene aller Felder:
  // die Spanne von Random jedes Geschäfts. Acht Ebenen, auch wenn vier reichen.
  uint8_t* Spanne;
  uint8_t* Sockel;  // Summe der Sockel über die Geschäfte
  uint32_t* Gewinn;
  int16_t* SchluesselKurz;  // der Schlüssel der Wahl, wo jeder Gewinn klein bleibt
  uint8_t* Gewaehlt;        // der Typ, den die Wahl jedem Feld gibt
  // Ab breit(): je Ausgang (Ausgangsnummer) eine Ebene, die Richtungen, in
  // denen er eintritt, Bit d-1 für Richtung d; dasselbe wie Spanne und Sockel
  // für Auszahlungen, die über ein Byte hinausgehen; der Schlüssel für jeden Gewinn
  uint8_t* Ausgaenge = nullptr;
  uint16_t* SpanneBreit = nullptr;
  uint16_t* SockelBreit = nullptr;
  int32_t* Schluessel = nullptr;
};
