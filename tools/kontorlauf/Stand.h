#pragma once

#include "model/uWelt.h"

#include <cstdint>
#include <optional>

// Der Stand der Welt: die Strategien gezählt, die Gewinne summiert. Ohne Qt,
// damit jeder Treiber über dem Kern (kontorlauf, das Python-Modul) gleich zählt.
struct Stand {
  int32_t Anzahl[4] = {};    // [naiv], [boese], [gewitzt]; [0] unbenutzt
  int64_t Gesamtgewinn = 0;  // Summe der Gewinne der letzten Generation
  // Die erste Generation, nach der eine Strategie alle Partner hält; danach
  // bleibt es so, denn jeder kann nur noch sie übernehmen. Nur nach laufe mit
  // mitEinheitlich gezählt.
  std::optional<uint64_t> EinheitlichAb;

  // Ob eine Strategie alle Partner hält
  bool einheitlich() const
  {
    return Anzahl[naiv] == Partnerzahl || Anzahl[boese] == Partnerzahl || Anzahl[gewitzt] == Partnerzahl;
  }
};

inline Stand zaehle(const tWelt& W)
{
  Stand S;
  for (const auto& Spalte : W.Feld)
    for (const tPartner* P : Spalte) {
      ++S.Anzahl[P->Typ];
      S.Gesamtgewinn += P->Gewinn;
    }
  return S;
}
