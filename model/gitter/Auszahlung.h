#pragma once

// Die Auszahlung einer Generation: jedes Feld zieht für jedes Geschäft mit
// einer Spanne, aus dem Zustand nach allen Zügen der Felder vor ihm, wie
// tPartner::spiele in Laufreihenfolge zöge.

#include "model/gitter/Gitterorte.h"
#include "platform/Befehlssatz.h"
#include "platform/Zufall.h"

#include <cstdint>

namespace gitter {

// Die Auszahlung in einer Fassung auf einem Gitter der Form G mit den Nachbarn
// N, mit Spannen und Sockeln in Bytes oder (Breit) in 16 Bit; Spanne hält je
// Richtung der Nachbarschaft eine Ebene, G.Abstand Felder voneinander. Die
// Kongruenz nimmt ihren Zustand und gibt den nach allen Zügen zurück; PCG32
// rechnet auf Erzeuger.
struct Auszahlungsfassung {
  uint32_t (*Kongruenz)(const Gitterform& G, tNachbarschaft N, const uint8_t* Spanne, const uint8_t* Sockel,
                        const uint8_t* Zuege, uint32_t Zustand, uint32_t* Gewinn);
  uint32_t (*KongruenzBreit)(const Gitterform& G, tNachbarschaft N, const uint16_t* Spanne, const uint16_t* Sockel,
                             const uint8_t* Zuege, uint32_t Zustand, uint32_t* Gewinn);
  void (*Pcg)(const Gitterform& G, tNachbarschaft N, const uint8_t* Spanne, const uint8_t* Sockel, const uint8_t* Zuege,
              tPcg32& Erzeuger, uint32_t* Gewinn);
  void (*PcgBreit)(const Gitterform& G, tNachbarschaft N, const uint16_t* Spanne, const uint16_t* Sockel,
                   const uint8_t* Zuege, tPcg32& Erzeuger, uint32_t* Gewinn);
};

// Für jeden Prozessor: in Vektoren aus vier 32-Bit-Spuren, die Kongruenz über
// ein Byte hinaus Feld für Feld
extern const Auszahlungsfassung AuszahlungAllgemein;
#ifdef KONTOR_MIT_AVX2
extern const Auszahlungsfassung AuszahlungAvx2;
// 16 Felder je Vektor, PCG32 mit dem Produkt von 64 Bit
extern const Auszahlungsfassung AuszahlungAvx512;
#endif

// PCG32 in Fassung F auf dem Zustand dieses Threads. Außerhalb der Generation:
// die Kongruenz, die fast jeder Lauf zieht, bleibt so kurz wie ohne Wahl.
void auszahlenPcg(const Auszahlungsfassung& F, const Gitterform& G, tNachbarschaft N, const uint8_t* Spanne,
                  const uint8_t* Sockel, const uint8_t* Zuege, uint32_t* Gewinn);
void auszahlenPcg(const Auszahlungsfassung& F, const Gitterform& G, tNachbarschaft N, const uint16_t* Spanne,
                  const uint16_t* Sockel, const uint8_t* Zuege, uint32_t* Gewinn);

}  // namespace gitter
