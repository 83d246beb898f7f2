#include "Laufschleife.h"

#include <optional>

void beginneLauf(tWelt& W, uint32_t Seed, const tVersuch& Versuch, Zufallsart Zufall)
{
  Zufallsstart(Zufall, Seed);
  Welt = &W;
  W.Versuch = Versuch;
  W.Init();
}

Stand rechneLauf(tWelt& W, const Laufvorgabe& V, Zeilenziel* Zeilen, std::atomic<uint64_t>& Fortschritt,
                 const std::stop_token& Abbruch)
{
  // Gezählt wird nur, wo jemand die Zahlen braucht: für eine Zeile der
  // Zeitreihe, für --bis und für die ersten Generationen in --ergebnis, solange
  // eine noch offen ist. Hält eine Strategie alle Partner und gibt es keinen
  // Irrtum, bleibt es so: keine der Generationen kann sich danach noch ändern.
  std::optional<uint64_t> EinheitlichAb;
  std::optional<uint64_t> AusAb[4];
  const auto offen = [&] {
    if (!V.mitEinheitlich || (EinheitlichAb && W.Versuch.Irrtum == 0)) return false;
    return !EinheitlichAb || !AusAb[naiv] || !AusAb[boese] || !AusAb[gewitzt];
  };
  // Zählt nach Generation g, wo nötig; true, wenn der Lauf hier endet
  const auto halteFest = [&](uint64_t g) {
    const bool mitZeile = Zeilen && (g % V.Jede == 0 || g == V.Generationen);
    if (!mitZeile && V.Bis == Endbedingung::keine && !offen()) return false;
    const Stand S = zaehle(W);
    if (!EinheitlichAb && S.einheitlich()) EinheitlichAb = g;
    for (int32_t t = naiv; t <= gewitzt; ++t)
      if (!AusAb[t] && S.Anzahl[t] == 0) AusAb[t] = g;
    const bool Schluss = (V.Bis == Endbedingung::einheitlich && EinheitlichAb) ||
                         (V.Bis == Endbedingung::ohneBoese && AusAb[boese]);
    // Die letzte Zeile eines Laufs steht immer da, auch zwischen den ausgedünnten.
    if (Zeilen && (mitZeile || Schluss)) Zeilen->zeile(g, S);
    return Schluss;
  };
  uint64_t g = 0;
  bool Schluss = halteFest(0);
  uint64_t ungezaehlt = 0;
  while (!Schluss && g < V.Generationen) {
    W.Schritt();
    Schluss = halteFest(++g);
    // Seltener als jede Generation: ein gemeinsamer Zähler kostet zwischen Kernen.
    if (++ungezaehlt == 256) {
      Fortschritt.fetch_add(ungezaehlt, std::memory_order_relaxed);
      ungezaehlt = 0;
      if (Abbruch.stop_requested()) break;
    }
  }
  // Was ein früher Schluss nicht mehr rechnet, ist für den Fortschritt erledigt.
  if (Schluss) ungezaehlt += V.Generationen - g;
  Fortschritt.fetch_add(ungezaehlt, std::memory_order_relaxed);
  Stand Ende = zaehle(W);
  Ende.EinheitlichAb = EinheitlichAb;
  for (int32_t t = naiv; t <= gewitzt; ++t) Ende.AusAb[t] = AusAb[t];
  Ende.Generationen = g;
  return Ende;
}
