#pragma once

#include "model/uWelt.h"

#include <cstdint>
#include <optional>

// Der Stand der Welt: die Strategien gezählt, die Gewinne summiert. Ohne Qt,
// damit jeder Treiber über dem Kern (kontorlauf, das Python-Modul) gleich zählt.
struct Stand {
  int32_t Anzahl[4] = {};    // [naiv], [boese], [gewitzt]; [0] unbenutzt
  int64_t Gesamtgewinn = 0;  // Summe der Gewinne der letzten Generation
  // Die erste Generation, nach der eine Strategie alle Partner hält; ohne
  // Irrtum bleibt es danach so, denn jeder kann nur noch sie übernehmen. Nur
  // nach laufe mit mitEinheitlich gezählt.
  std::optional<uint64_t> EinheitlichAb;
  // Je Strategie die erste Generation ohne einen Partner von ihr; [0] unbenutzt.
  // Nur nach laufe mit mitEinheitlich gezählt.
  std::optional<uint64_t> AusAb[4];
  uint64_t Generationen = 0;  // nach laufe: die letzte gerechnete, auch wenn --bis früher anhielt

  // Ob eine Strategie alle Partner hält
  bool einheitlich() const
  {
    return Anzahl[naiv] == Partnerzahl || Anzahl[boese] == Partnerzahl || Anzahl[gewitzt] == Partnerzahl;
  }
};

// Je Generation gezählt, wo eine Zeitreihe entsteht, also knapp: alle vier
// Zähler in einem Wort, je 16 Bit (2500 passt hinein), und vier unabhängige
// Summen; ein Feld, das jeder Partner an seinem Typ hochzählt, ließe jeden auf
// den vorigen gleichen Typs warten. Die Partner liegen in Laufreihenfolge
// hintereinander (tWelt legt sie so an, Feld zeigt hinein); sonst über Feld.
inline Stand zaehle(const tWelt& W)
{
  static constexpr uint64_t Einheit[4] = {1, uint64_t{1} << 16, uint64_t{1} << 32, uint64_t{1} << 48};
  static_assert(Partnerzahl % 4 == 0 && Partnerzahl < 65536);
  uint64_t Z[4] = {};
  int64_t G[4] = {};
  const tPartner* const P = W.Feld[0][0];
  if (W.Feld[Groesse - 1][Groesse - 1] == P + Partnerzahl - 1) {
    for (int32_t i = 0; i < Partnerzahl; i += 4)
      for (int32_t j = 0; j < 4; ++j) {
        Z[j] += Einheit[P[i + j].Typ & 3];
        G[j] += P[i + j].Gewinn;
      }
  } else {
    for (const auto& Spalte : W.Feld)
      for (const tPartner* Q : Spalte) {
        Z[0] += Einheit[Q->Typ & 3];
        G[0] += Q->Gewinn;
      }
  }
  const uint64_t Zaehler = Z[0] + Z[1] + Z[2] + Z[3];
  Stand S;
  for (int32_t t = 0; t < 4; ++t) S.Anzahl[t] = static_cast<int32_t>((Zaehler >> (16 * t)) & 0xFFFF);
  S.Gesamtgewinn = G[0] + G[1] + G[2] + G[3];
  return S;
}
