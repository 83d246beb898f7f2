#pragma once

// Wo die Felder im Gitter liegen, welche Nachbarn sie haben, und die Sprünge
// der Kongruenz über viele Züge: geteilt von allen Durchgängen des Rechengitters.

#include "model/Versuch.h"
#include "model/uAutomat.h"
#include "platform/Zufall.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace gitter {

// Hinter den Orten jeder Ebene ein Polster aus Nullen: der letzte Vektor eines
// Durchgangs beginnt vor Ende und reicht darüber hinaus, und die Blöcke der
// Auszahlung enden dort. Die Felder dort ziehen nicht und zahlen 0.
inline constexpr int32_t Polster = 256;

// Ein Stück der Orte, das ein Thread für sich rechnet, beginnt auf einem
// Vielfachen davon: so beginnt jeder Block und jeder Vektor eines Durchgangs
// darin, und keiner reicht in das nächste.
inline constexpr int32_t Stueckbreite = 256;

// Die Lage einer Welt aus Spalten × Zeilen Partnern im Gitter: jede Spalte mit
// einem Ort Rand oben und unten, davor und dahinter eine Spalte Rand, der die
// gegenüberliegende Kante wiederholt. Außer der Vorgabe liegt davor ein
// Vorlauf unbenutzter Orte, bis Erster ein Vielfaches von Stueckbreite ist.
struct Gitterform {
  int32_t Spalten;
  int32_t Zeilen;
  int32_t Spaltenlaenge;  // Orte einer Spalte samt Rand oben und unten
  int32_t Vorlauf;        // Orte vor der ersten Spalte Rand
  int32_t Orte;           // bis hinter die letzte Spalte Rand, samt Vorlauf
  // Die Felder der Welt liegen von Ort(0, 0) bis Ort(Spalten-1, Zeilen-1);
  // dazwischen nur die Ränder der Spalten. Ein Nachbar eines Feldes liegt
  // höchstens einen Ort vor oder hinter dem Bereich der Spalten samt ihrem Rand.
  // Ein Stück (stueck) rechnet nur die Orte von Erster bis vor Ende.
  int32_t Erster;
  int32_t Ende;
  // Von einer Ebene zur nächsten, in Feldern: die Orte und das Polster, auf 64 aufgerundet
  int32_t Abstand;

  constexpr Gitterform(int32_t S, int32_t Z)
      : Spalten(S),
        Zeilen(Z),
        Spaltenlaenge(Z + 2),
        Vorlauf(S == Groesse && Z == Groesse ? 0 : (Stueckbreite - (Z + 2 + 1) % Stueckbreite) % Stueckbreite),
        Orte(Vorlauf + (S + 2) * (Z + 2)),
        Erster(Vorlauf + Z + 2 + 1),
        Ende(Vorlauf + S * (Z + 2) + Z + 1),
        Abstand((Orte + Polster + 63) / 64 * 64)
  {
  }
  constexpr int32_t Ort(int32_t Spalte, int32_t Zeile) const
  {
    return Vorlauf + (Spalte + 1) * Spaltenlaenge + Zeile + 1;
  }
  constexpr int32_t Versatz(int32_t d) const { return RichtungSpalte[d] * Spaltenlaenge + RichtungZeile[d]; }
  constexpr int32_t Partnerzahl() const { return Spalten * Zeilen; }
  constexpr bool istVorgabe() const { return Spalten == Groesse && Zeilen == Groesse; }
  // Die Orte von Von bis vor Bis als eigene Form; Von ist Erster oder ein
  // Vielfaches von Stueckbreite dahinter, Bis eines davor oder Ende.
  constexpr Gitterform stueck(int32_t Von, int32_t Bis) const
  {
    Gitterform S = *this;
    S.Erster = Von;
    S.Ende = Bis;
    return S;
  }
};
static_assert(Gitterform(Groesse, Groesse).Ende == Gitterform(Groesse, Groesse).Ort(Groesse - 1, Groesse - 1) + 1 &&
              Gitterform(Groesse, Groesse).Vorlauf == 0);
static_assert(Gitterform(KleinsteSeite, KleinsteSeite).Erster + Gitterform(KleinsteSeite, KleinsteSeite).Versatz(2) ==
                  Gitterform(KleinsteSeite, KleinsteSeite).Vorlauf &&
              Gitterform(KleinsteSeite, 7).Ende - 1 + Gitterform(KleinsteSeite, 7).Versatz(6) <
                  Gitterform(KleinsteSeite, 7).Orte);
static_assert(Gitterform(300, 257).Erster % Stueckbreite == 0 && Gitterform(300, 253).Erster % Stueckbreite == 0 &&
              Gitterform(300, 253).Vorlauf == 0);
// Jeder Vektor, der vor Ende beginnt, und jeder Nachbar darin bleibt in der Ebene.
static_assert(Gitterform(GroessteSeite, GroessteSeite).Orte + 64 <= Gitterform(GroessteSeite, GroessteSeite).Abstand);

// Die Vorgabe mit Maßen, die beim Übersetzen feststehen: so rechnen die
// Durchgänge der Welt ohne Angabe mit festen Abständen, wie für eine Größe
// geschrieben, und jede andere Größe mit demselben Rumpf.
struct Vorgabeform {
  static constexpr Gitterform G{Groesse, Groesse};
  static constexpr int32_t Spalten = G.Spalten;
  static constexpr int32_t Zeilen = G.Zeilen;
  static constexpr int32_t Spaltenlaenge = G.Spaltenlaenge;
  static constexpr int32_t Vorlauf = G.Vorlauf;
  static constexpr int32_t Orte = G.Orte;
  static constexpr int32_t Erster = G.Erster;
  static constexpr int32_t Ende = G.Ende;
  static constexpr int32_t Abstand = G.Abstand;
  static constexpr int32_t Ort(int32_t Spalte, int32_t Zeile) { return G.Ort(Spalte, Zeile); }
  static constexpr int32_t Versatz(int32_t d) { return G.Versatz(d); }
};

// Die Nachbarschaft als Typ: ihre Richtungen in der Folge, in der ein Partner
// mit ihnen handelt und wählt, und dieselben als Bits, Bit d-1 für Richtung d.
template <tNachbarschaft N>
struct Nachbarn {
  static constexpr int32_t Anzahl = static_cast<int32_t>(Richtungen(N).size());
  static constexpr std::array<int32_t, Anzahl> Richtung = [] {
    std::array<int32_t, Anzahl> R{};
    for (size_t k = 0; k < R.size(); ++k) R[k] = Richtungen(N)[k];
    return R;
  }();
  static constexpr uint8_t Maske = [] {
    uint32_t M = 0;
    for (const int32_t d : Richtungen(N)) M |= 1u << (d - 1);
    return static_cast<uint8_t>(M);
  }();
  static constexpr bool hat(int32_t d) { return (Maske >> (d - 1)) & 1; }
};
static_assert(Nachbarn<tNachbarschaft::Moore>::Maske == 0xFF && Nachbarn<tNachbarschaft::Neumann>::Maske == 0x55,
              "vier Nachbarn: die Richtungen 1, 3, 5 und 7");

// Lage und Nachbarschaft, wie ein Durchgang sie liest; Lage ist Vorgabeform
// oder Gitterform.
template <class Lage, tNachbarschaft N>
struct Form : Lage, Nachbarn<N> {
};

// Der Sprung über alle Züge eines Blocks von bis zu 16 Feldern
inline constexpr std::array<RandomSprung, 16 * 8 + 1> Sprung = [] {
  std::array<RandomSprung, 16 * 8 + 1> T{};
  for (int32_t z = 0; z <= 16 * 8; ++z) T[static_cast<size_t>(z)] = randomSprung(z);
  return T;
}();

}  // namespace gitter
