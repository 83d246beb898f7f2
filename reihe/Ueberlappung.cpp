#include "reihe/Ueberlappung.h"

#include "reihe/Texte.h"

#include "platform/Zufall.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

constexpr uint64_t Zyklus = uint64_t{1} << 32;

// Bei fast 2^32 Läufen dauert das Zählen auf allen Kernen Sekunden; ein
// Abbruch (Strg+C) soll nicht so lange warten. Geprüft wird alle 2^16 Schritte.
bool abgebrochen(uint64_t Schritt, const std::stop_token& Halt)
{
  return Schritt % (uint64_t{1} << 16) == 0 && Halt.stop_requested();
}

// Wenige Läufe: die Lagen sortiert. Lauf i trifft jeden, der auf dem Zyklus
// weniger als Zuege nach ihm beginnt; hinter der letzten Lage geht es um 2^32
// weiter mit der ersten.
uint64_t paareInListe(uint32_t Erster, uint64_t Laeufe, uint64_t Zuege, const std::stop_token& Halt)
{
  std::vector<uint32_t> Lage(Laeufe);
  for (uint64_t i = 0; i < Laeufe; ++i) {
    if (abgebrochen(i, Halt)) return 0;
    Lage[i] = kongruenzLage(static_cast<uint32_t>(Erster + i));
  }
  std::sort(Lage.begin(), Lage.end());
  const auto Wert = [&](uint64_t k) { return Lage[k % Laeufe] + k / Laeufe * Zyklus; };
  uint64_t Paare = 0;
  uint64_t Vorn = 1;  // die erste Lage, die Zuege oder mehr hinter der von i liegt
  for (uint64_t i = 0; i < Laeufe && !abgebrochen(i, Halt); ++i) {
    Vorn = std::max(Vorn, i + 1);
    while (Wert(Vorn) < Lage[i] + Zuege) ++Vorn;
    Paare += Vorn - i - 1;
  }
  return Paare;
}

// Viele Läufe: ein Bit je Lage des Zyklus (512 MB), gesetzt und gezählt auf
// allen Kernen. Jeder Teil des Zyklus zählt für seine Lagen die besetzten
// dahinter, wortweise, ohne auf die anderen Teile zu warten.
uint64_t paareInBits(uint32_t Erster, uint64_t Laeufe, uint64_t Zuege, const std::stop_token& Halt)
{
  constexpr uint64_t Worte = Zyklus / 64;
  // Mit calloc statt eines Vektors: frische Seiten sind schon null. 512 MB in
  // einem Thread zu nullen hielte das Zählen auf, und ein Abbruch müsste warten.
  const std::unique_ptr<uint64_t, decltype(&std::free)> Speicher(
      static_cast<uint64_t*>(std::calloc(Worte, sizeof(uint64_t))), &std::free);
  if (!Speicher) throw std::bad_alloc();
  uint64_t* const Bits = Speicher.get();
  const uint64_t Teile = std::clamp<uint64_t>(std::thread::hardware_concurrency(), 1, 64);
  const auto aufAllen = [&](auto f) {
    std::vector<std::jthread> Arbeiter;
    for (uint64_t t = 1; t < Teile; ++t) Arbeiter.emplace_back(f, t);
    f(0);
  };
  aufAllen([&](uint64_t t) {
    for (uint64_t i = Laeufe * t / Teile; i < Laeufe * (t + 1) / Teile; ++i) {
      if (abgebrochen(i, Halt)) return;
      const uint32_t p = kongruenzLage(static_cast<uint32_t>(Erster + i));
      std::atomic_ref<uint64_t>(Bits[p / 64]).fetch_or(uint64_t{1} << (p % 64), std::memory_order_relaxed);
    }
  });
  std::vector<uint64_t> Summe(Teile, 0);
  aufAllen([&](uint64_t t) {
    const uint64_t Von = Worte * t / Teile, Bis = Worte * (t + 1) / Teile;
    // Besetzt in [64 · Von, q), q über das Ende des Zyklus hinaus von vorn
    uint64_t q = 64 * Von, Besetzt = 0, Gesehen = 0, Paare = 0;
    for (uint64_t w = Von; w < Bis && !abgebrochen(w, Halt); ++w)
      for (uint64_t Rest = Bits[w]; Rest != 0; Rest &= Rest - 1) {
        const uint64_t p = 64 * w + static_cast<uint64_t>(std::countr_zero(Rest));
        const uint64_t Ziel = p + Zuege;
        while (q < Ziel) {
          const uint64_t Wort = Bits[(q / 64) % Worte];
          const uint64_t ab = q % 64, bis = std::min<uint64_t>(64, ab + (Ziel - q));
          const uint64_t Maske = (bis == 64 ? ~uint64_t{0} : (uint64_t{1} << bis) - 1) & (~uint64_t{0} << ab);
          Besetzt += static_cast<uint64_t>(std::popcount(Wort & Maske));
          q += bis - ab;
        }
        // Die besetzten in (p, p + Zuege): alle bis dorthin ohne p und die davor
        ++Gesehen;
        Paare += Besetzt - Gesehen;
      }
    Summe[t] = Paare;
  });
  uint64_t Paare = 0;
  for (uint64_t s : Summe) Paare += s;
  return Paare;
}

// Die Züge eines Laufs nach ihrer Art, höchstens: beim Zurücksetzen, in Handel
// und Wahl und für den Irrtum je Generation. Asynchron zieht jeder Schritt
// seinen Partner und handelt für ihn und jeden seiner k Nachbarn k-mal;
// anteilig zieht jede Wahl bis zu zweimal.
struct Zugarten {
  uint64_t Zuruecksetzen, Handel, Irrtum;
};
Zugarten ZugartenVon(const tVersuch& V)
{
  const auto Partner = static_cast<uint64_t>(V.Spalten) * static_cast<uint64_t>(V.Zeilen);
  const uint64_t k = Richtungen(V.Nachbarschaft).size();
  const uint64_t Handel = V.Takt == tTakt::Asynchron ? 1 + k + k * k : k;
  const uint64_t Wahl = V.Wahl == tWahlregel::Anteilig ? 2 : 0;
  return {Partner, Partner * (Handel + Wahl), V.Irrtum > 0 ? 2 * Partner : 0};
}

tVersuch mitIrrtumVon(bool mitIrrtum)
{
  tVersuch V;
  V.Irrtum = mitIrrtum ? 1 : 0;
  return V;
}

}  // namespace

uint64_t hoechsteZuege(uint64_t Generationen, const tVersuch& V)
{
  const Zugarten Z = ZugartenVon(V);
  const uint64_t je = Z.Handel + Z.Irrtum;
  if (Generationen > (std::numeric_limits<uint64_t>::max() - Z.Zuruecksetzen) / je)
    return std::numeric_limits<uint64_t>::max();
  return Z.Zuruecksetzen + Generationen * je;
}

uint64_t hoechsteZuege(uint64_t Generationen, bool mitIrrtum)
{
  return hoechsteZuege(Generationen, mitIrrtumVon(mitIrrtum));
}

uint64_t ueberlappendePaare(uint32_t Erster, uint64_t Laeufe, uint64_t Zuege, const std::stop_token& Halt,
                            uint64_t Listengrenze)
{
  if (Laeufe < 2 || Zuege == 0) return 0;
  // Ab dem halben Zyklus trifft jeder Lauf jeden, in der einen oder der anderen
  // Richtung; darunter zählt jedes Paar nur in einer.
  if (Zuege > Zyklus / 2) return Laeufe * (Laeufe - 1) / 2;
  return Laeufe <= Listengrenze ? paareInListe(Erster, Laeufe, Zuege, Halt) : paareInBits(Erster, Laeufe, Zuege, Halt);
}

std::string Ueberlappungswarnung(uint32_t Erster, uint64_t Laeufe, uint64_t Generationen, bool mitIrrtum,
                                 Schreibweise Art, const std::stop_token& Halt)
{
  return Ueberlappungswarnung(Erster, Laeufe, Generationen, mitIrrtumVon(mitIrrtum), Art, Halt);
}

std::string Ueberlappungswarnung(uint32_t Erster, uint64_t Laeufe, uint64_t Generationen, const tVersuch& V,
                                 Schreibweise Art, const std::stop_token& Halt)
{
  const Zugarten Z = ZugartenVon(V);
  const uint64_t Zuege = hoechsteZuege(Generationen, V);
  const uint64_t Paare = ueberlappendePaare(Erster, Laeufe, Zuege, Halt);
  // Nach einem Abbruch ist die Zahl unvollständig; die Läufe beginnen dann gar nicht erst.
  if (Paare == 0 || Halt.stop_requested()) return "";
  const bool Befehlszeile = Art == Schreibweise::Befehlszeile;
  const std::string Lcg = Befehlszeile ? "--zufall lcg" : "zufall=\"lcg\"";
  const std::string Pcg = Befehlszeile ? "--zufall pcg" : "zufall=\"pcg\"";
  std::string T = std::string(Befehlszeile ? "kontorlauf: Warnung: " : "") + Anzahl(Paare, "Paar", "Paare") +
                  " von Läufen " + (Paare == 1 ? "zieht" : "ziehen") + " zum Teil dieselben Zufallszahlen.\n";
  T += "  Die Kongruenz (" + Lcg +
       ") durchläuft einen Zyklus von 2^32 Zuständen, und jeder\n"
       "  Startwert ist einer davon. Ein Lauf zieht hier höchstens " +
       std::to_string(Zuege) + " Zahlen (" + std::to_string(Z.Zuruecksetzen) + " beim\n  Zurücksetzen, je Generation " +
       std::to_string(Z.Handel) + (Z.Irrtum > 0 ? " und " + std::to_string(Z.Irrtum) + " für den Irrtum" : "") +
       "). Liegt der Startwert eines anderen Laufs\n"
       "  auf dem Zyklus näher dahinter, zieht dieser dieselben Zahlen, um einige Züge versetzt:\n"
       "  die beiden Läufe sind nicht unabhängig. Abhilfe: " +
       Pcg +
       ", ein eigener Strom je\n"
       "  Startwert; oder weniger Läufe oder Generationen. Die Läufe werden trotzdem gerechnet.\n";
  return T;
}
