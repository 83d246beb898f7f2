#pragma once

#include "model/uWelt.h"

#include <cstdint>
#include <optional>

// Der Stand der Welt: die Strategien gezählt, die Gewinne summiert. Ohne Qt,
// damit jeder Treiber über dem Kern (kontorlauf, das Python-Modul) gleich zählt.
struct Stand {
  int32_t Anzahl[HoechsteStrategie + 1] = {};  // [naiv] .. [pawlow]; [0] unbenutzt
  int64_t Gesamtgewinn = 0;                    // Summe der Gewinne der letzten Generation
  // Die erste Generation, nach der eine Strategie alle Partner hält; ohne
  // Irrtum bleibt es danach so, denn jeder kann nur noch sie übernehmen. Nur
  // nach laufe mit mitEinheitlich gezählt.
  std::optional<uint64_t> EinheitlichAb;
  // Je Strategie die erste Generation ohne einen Partner von ihr; [0] unbenutzt.
  // Nur nach laufe mit mitEinheitlich gezählt.
  std::optional<uint64_t> AusAb[HoechsteStrategie + 1];
  // Die erste Generation, nach der die Strategie der Schwelle von --bis
  // mindestens ihren Anteil hält; nur mit einer Schwelle gezählt.
  std::optional<uint64_t> SchwelleAb;
  uint64_t Generationen = 0;  // nach laufe: die letzte gerechnete, auch wenn --bis früher anhielt

  // Ob eine Strategie alle Partner hält: jeder hat nach dem Zurücksetzen eine,
  // die beiden anderen haben also keinen, in jeder Größe der Welt.
  bool einheitlich() const
  {
    return (Anzahl[naiv] > 0) + (Anzahl[boese] > 0) + (Anzahl[gewitzt] > 0) + (Anzahl[pawlow] > 0) == 1 &&
           Anzahl[0] == 0;
  }
};

// Je Generation gezählt, wo eine Zeitreihe entsteht: aus dem Stand, den die
// Welt ohnehin hält, ohne die Partner zurückzuschreiben.
inline Stand zaehle(const tWelt& W)
{
  const tZaehlung Z = W.Zaehlung();
  Stand S;
  for (int32_t t = 0; t <= HoechsteStrategie; ++t) S.Anzahl[t] = Z.Anzahl[t];
  S.Gesamtgewinn = Z.Gesamtgewinn;
  return S;
}
