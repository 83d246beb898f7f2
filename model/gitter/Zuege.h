#pragma once

// Die Züge einer Generation: was jedes Feld zeigt und eröffnet, was jedes
// Geschäft zahlt und wie oft jedes Feld zieht. Alles steht fest, bevor gezogen
// wird; die Auszahlung verteilt danach nur noch die Zufallszahlen.

#include "model/Versuch.h"
#include "model/gitter/Gitterorte.h"
#include "platform/Befehlssatz.h"

#include <cstddef>
#include <cstdint>

namespace gitter {

// Die Auszahlungen einer Generation, [meine][seine], aus dem Aufbau gelesen
struct Auszahlungstafel {
  tAuszahlung A[2][2];
  explicit constexpr Auszahlungstafel(const std::array<tBereich, 4>& Auszahlung) : A{}
  {
    for (int32_t m = 0; m < 2; ++m)
      for (int32_t s = 0; s < 2; ++s) A[m][s] = alsZug(Auszahlung[static_cast<size_t>(Ausgangsnummer(m, s))]);
  }
  explicit constexpr Auszahlungstafel(const tVersuch& V) : Auszahlungstafel(V.Auszahlung) {}
  // Ob jede Spanne und die Summe der Sockel über acht Geschäfte in ein Byte passen
  constexpr bool inBytes() const
  {
    for (const auto& Zeile : A)
      for (const tAuszahlung& a : Zeile)
        if (a.Spanne > 255 || 8 * a.Sockel > 255) return false;
    return true;
  }
};

// Welche Tafel die Züge bestimmt: die Vorgabe, eine, die in Bytes passt, oder
// eine darüber, deren Spannen spannenBreit setzt
enum class Tafelart { Vorgabe, InBytes, Breit };

// Die Züge in einer Fassung auf einem Gitter der Form G mit den Nachbarn N;
// die Zeiger stehen für die Dauer des Programms. Jede Ebene hat G.Abstand
// Felder; die Ebenen von Spanne und Ausgaenge liegen in diesem Abstand
// hintereinander, die der Spannen eine je Richtung in der Folge der Nachbarschaft.
struct Zugfassung {
  // Was jedes Feld nach seinem Gedächtnis (und als pawlow nach seinem letzten
  // Zug) zeigt, und welche Spalte der Tafel sein Typ nach dem Geschäft hat.
  // Pawlow: ob ein Typ pawlow sein kann; sonst liest es Gezogen nicht.
  void (*Zeigen)(const Gitterform& G, const uint8_t* Typ, const uint8_t* Erinnert, const uint8_t* Gezogen, bool Pawlow,
                 uint8_t* Alle0, uint8_t* Alle1, uint8_t* Zeigt);
  // Sein Zug in den Geschäften, die es eröffnet
  void (*Eroeffnen)(const Gitterform& G, tNachbarschaft N, const uint8_t* Zeigt, const uint8_t* Alle0,
                    const uint8_t* Alle1, uint8_t* Eroeffnet);
  // Die Ausgänge aller Geschäfte, das Gedächtnis und die eigenen Züge danach
  // (Gezogen) und die Züge aus der Zufallsquelle je Feld. Die Bits des
  // Gedächtnisses und der Züge in Richtungen, die N nicht hat, bleiben.
  // Pawlow wie in Zeigen; sonst liest es Typ nicht.
  void (*ZuegeBestimmen)(const Gitterform& G, tNachbarschaft N, const uint8_t* Typ, bool Pawlow, const uint8_t* Zeigt,
                         const uint8_t* Eroeffnet, const uint8_t* Alle0, const uint8_t* Alle1, const uint8_t* Zuerst,
                         const uint8_t* Innen, const Auszahlungstafel& Tafel, Tafelart Art, uint8_t* Ged,
                         uint8_t* Gezogen, uint8_t* Zieht, uint8_t* Spanne, uint8_t* Sockel, uint8_t* Ausgaenge);
  // Spannen und Sockel in 16 Bit, nach ZuegeBestimmen mit Tafelart::Breit
  void (*SpannenBreit)(const Gitterform& G, tNachbarschaft N, const uint8_t* Ausgaenge, const Auszahlungstafel& Tafel,
                       uint16_t* Spanne, uint16_t* Sockel);
};

// In 32 Bytes, für jeden Prozessor
extern const Zugfassung ZuegeAllgemein;
#ifdef KONTOR_MIT_AVX2
// Dieselben Rümpfe in den Befehlen von AVX2
extern const Zugfassung ZuegeAvx2;
// In 64 Bytes mit AVX-512, nur für einen Prozessor, der es hat
extern const Zugfassung ZuegeAvx512;
#endif

}  // namespace gitter
