#pragma once

#include "model/Versuch.h"
#include "model/uAutomat.h"
#include "platform/TBitmap.h"
#include "platform/TCanvas.h"

#include <cstdint>
#include <memory>
#include <vector>

// Das Gitter in Pixeln, vom linken Rand des ersten bis zum rechten des letzten Quadrats
constexpr int32_t GitterSeite = Flaechengitter.Breite();  // 549
static_assert(Flaechengitter.Hoehe() == GitterSeite);

// Das Gitterbild in Teilung, links oben bei 0, 0: so schreibt kontorlauf es, so
// zeigen es das Fenster und die Seite in jedem Maßstab.
constexpr tGitterlage Bildlage(int32_t Teilung = Flaechengitter.Teilung)
{
  return lageInTeilung(Groesse, Groesse, Teilung);
}
// Dasselbe für Spalten × Zeilen Quadrate, in Teilung oder (0) ihrer Grundteilung
constexpr tGitterlage Bildlage(int32_t Spalten, int32_t Zeilen, int32_t Teilung = 0)
{
  return lageInTeilung(Spalten, Zeilen, Teilung > 0 ? Teilung : Grundteilung(Spalten, Zeilen));
}
// Die Fläche, auf der die Welt zeichnet: die Client-Fläche des Hauptfensters,
// Knopfleiste und Gitter, mit einer Zeile Fensterfarbe darunter.
constexpr int32_t FlaecheBreite = GitterSeite;
constexpr int32_t FlaecheHoehe = GitterOben + GitterSeite + 1;  // 590

class Rechengitter;
class tGezeichnet;

// Die Strategien gezählt und die Gewinne der letzten Generation summiert
struct tZaehlung {
  int32_t Anzahl[HoechsteStrategie + 1] = {};  // [naiv] .. [pawlow]; [0]: noch ohne Strategie
  int64_t Gesamtgewinn = 0;
};

// Die Welt: Spalten × Zeilen Partner (ohne Angabe 50 × 50), an den Rändern
// umlaufend, Spalten modulo Spalten, Zeilen modulo Zeilen. Jede Schleife über
// die Partner läuft über die Spalten außen und die Zeilen innen; an dieser
// Reihenfolge hängen die Zufallszahlen und wer im Handel wessen neues
// Gedächtnis sieht.
//
// Zwischen den Generationen hält das Rechengitter den Zustand; die Partner
// schreibt es erst zurück, wenn jemand sie über Feld oder aendereFeld liest,
// und wer über aendereFeld schreibt, lässt die nächste Generation die Partner
// neu laden. Zeichnen, Bild und Zaehlung lesen Typen und Gewinne, ohne die
// Partner zurückzuschreiben.
class tWelt {
 public:
  // Create: alle Partner auf der Fläche, noch ohne Strategie, in der Größe von
  // Aufbau, der dann als Versuch gilt; zieht und zeichnet nichts.
  explicit tWelt(TCanvas* Canvas, const tVersuch& Aufbau = Standardversuch);
  tWelt(const tWelt&) = delete;
  tWelt& operator=(const tWelt&) = delete;
  ~tWelt();

  // Alle Partner neu nach Versuch; eine andere Größe baut die Welt erst neu.
  // Wirft Versuchsfehler, wenn das Startbild nicht zur Größe passt (pruefeVersuch).
  void Init();
  // Eine Generation: Diagramm, Handel, Wahl, Wechsel, Zeichnen, Diagramm.
  void Schritt();

  // Die Phasen der Generation; jede läuft für alle Partner, bevor die nächste beginnt.
  // Handel und Wahl lesen die Partner, rechnen auf einem Gitter alle zugleich und
  // schreiben zurück, was spiele und waehle Partner für Partner ergäben.
  void Handel();
  void Wahl();
  void Wechsel();
  // Handel, Wahl und Wechsel in einem Gang auf dem Zustand im Gitter, mit
  // demselben Ergebnis; die Partner sieht erst, wer sie über Feld liest. Im
  // asynchronen Takt stattdessen so viele Schritte, wie es Partner gibt: je
  // einer zufällig gezogen spielt, seine Nachbarn spielen, er wählt, irrt
  // vielleicht und wechselt sofort.
  void Generation();
  // Ein Schritt des asynchronen Takts für den Partner mit Index i in
  // Laufreihenfolge (Spalte i / Zeilen, Zeile i % Zeilen), auf den Partnern
  void Partnerschritt(int32_t i);
  // Zeichnet die Quadrate, deren Typ sich geändert hat, seit die Welt sie auf
  // diese Fläche zeichnete; alle, wenn seither etwas anderes dort gezeichnet,
  // das Bild ersetzt oder die Größe geändert wurde, oder der Stift breiter ist.
  void zeichne();

  // Das Gitterbild in Ziel, in Bildlage(Teilung): jedes Quadrat mit schwarzem
  // Rand oder, wo er keinen Platz hat, ganz in seiner Farbe (tGitterlage::Rand),
  // dazwischen Fensterfarbe. Ein Ziel anderer Größe beginnt neu in
  // Fensterfarbe; in dasselbe Ziel wieder gezeichnet, kommen nur die Quadrate
  // neu, deren Typ sich änderte, wie auf der Fläche. Die Fläche der Welt bleibt.
  // Teilung 0: die Grundteilung dieser Größe.
  void Gitterbild(TBitmap& Ziel, int32_t Teilung = 0);

  // Die Typen aller Partner als Startbild, jeder fest: so kann ein Lauf dort weitergehen.
  tStartbild Bild() const;
  // Die Strategien gezählt und die Gewinne summiert, wie sie die Partner zeigten
  tZaehlung Zaehlung() const;

  // Die Größe, in der die Welt gebaut ist: die des Versuchs beim letzten Init
  int32_t Spalten() const { return SpaltenZahl; }
  int32_t Zeilen() const { return ZeilenZahl; }
  int32_t Partnerzahl() const { return SpaltenZahl * ZeilenZahl; }
  // Wo die Quadrate auf der Fläche liegen, in der Grundteilung dieser Größe
  tGitterlage Lage() const { return Flaechenlage(SpaltenZahl, ZeilenZahl); }
  // Das Gitterbild in der Grundteilung dieser Größe, links oben bei 0, 0
  tGitterlage Bildlage() const { return ::Bildlage(SpaltenZahl, ZeilenZahl); }

  // Der Partner in Spalte c, Zeile r, wie Generation für Generation nach der
  // Regel; zum Lesen. Die Verweise bleiben gültig bis zur nächsten Generation.
  const tPartner& Feld(int32_t c, int32_t r) const;
  // Derselbe zum Ändern (von Hand, in Tests): die nächste Generation geht von
  // den Partnern aus, wie sie dann sind.
  tPartner& aendereFeld(int32_t c, int32_t r);
  // Threads für jede Generation einer großen Welt, auch nach einem Neubau;
  // das Ergebnis bleibt dasselbe wie mit einem (Rechengitter::setzeThreads).
  void setzeRechenthreads(int32_t Threads, int32_t AbPartnern = 1 << 16);
  // Der Aufbau, nach dem die Partner handeln und zurückgesetzt werden:
  // Auszahlung und Irrtum gelten ab der nächsten Generation, Anteile und
  // Startbild beim nächsten Init.
  tVersuch Versuch;

 private:
  // Die Partner in der Größe des Versuchs, alle auf Flaeche, und das Gitter, das sie rechnet
  void baue();

  TCanvas* Flaeche;
  int32_t SpaltenZahl = 0;
  int32_t ZeilenZahl = 0;
  std::vector<tPartner> Partner;  // in Laufreihenfolge: Spalte 0 Zeilen 0..Zeilen−1, dann Spalte 1, ...
  std::unique_ptr<Rechengitter> Gitter;
  int32_t Rechenthreads = 1;
  int32_t TeilenAbPartnern = 1 << 16;
  // Ob die Partner den Stand nach der letzten Generation zeigen; sonst hält ihn
  // das Gitter, und Typen zeigt die Typen. Nur ein Lesen über Feld schreibt
  // zurück, darum veränderlich auch für eine Welt, die nur gelesen wird.
  mutable bool PartnerAktuell = true;
  // Ob das Gitter den Zustand der Partner hält; sonst lädt die nächste Generation ihn.
  bool GitterAktuell = false;
  // Schreibt die Partner zurück, wenn das Gitter weiter ist
  void synchronisiere() const;
  // Eine Generation im asynchronen Takt, auf den Partnern
  void asynchron();

  // Typen aus den Partnern, für das Zeichnen außerhalb von Schritt; hält das
  // Gitter den Stand, stehen sie schon da.
  void liesTypen();
  // Je Partner in Laufreihenfolge ein Byte: der Typ reicht über Typbits nicht hinaus.
  std::vector<uint8_t> Typen;  // wie Generation sie setzte oder liesTypen sie las
  std::unique_ptr<tGezeichnet> Gezeichnet;
  std::unique_ptr<tGezeichnet> Bildgezeichnet;  // das letzte Gitterbild; in dessen Lage
};

// Die eine Welt des Programms (je Thread eine in kontorlauf); nullptr bis zum Aufbau.
extern thread_local constinit tWelt* Welt;
