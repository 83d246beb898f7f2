#include "Ueberlappung.h"

#include "Texte.h"

#include "platform/Zufall.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

namespace {

constexpr uint64_t Zyklus = uint64_t{1} << 32;

// Die Lagen aller Startwerte aufsteigend, immer wieder von vorn, jede Runde um
// 2^32 weiter: so zählt ein Lauf am Ende des Zyklus die am Anfang mit.
// Wenige Lagen als sortierte Liste, viele als ein Bit je Lage des Zyklus (512 MB).
class Lagen {
 public:
  Lagen(uint32_t Erster, uint64_t Laeufe, uint64_t Listengrenze) : Anzahl(Laeufe)
  {
    if (Laeufe <= Listengrenze) {
      Liste.resize(Laeufe);
      for (uint64_t i = 0; i < Laeufe; ++i) Liste[i] = kongruenzLage(static_cast<uint32_t>(Erster + i));
      std::sort(Liste.begin(), Liste.end());
    } else {
      Bits.assign(Zyklus / 64, 0);
      for (uint64_t i = 0; i < Laeufe; ++i) {
        const uint32_t p = kongruenzLage(static_cast<uint32_t>(Erster + i));
        Bits[p / 64] |= uint64_t{1} << (p % 64);
      }
    }
  }
  uint64_t size() const { return Anzahl; }

  // Liest die Lagen der Reihe nach, ohne Ende
  class Leser {
   public:
    explicit Leser(const Lagen& L) : L(L) {}
    uint64_t naechste()
    {
      if (!L.Bits.empty()) return naechstesBit();
      const uint64_t p = L.Liste[Index] + Runde;
      if (++Index == L.Liste.size()) {
        Index = 0;
        Runde += Zyklus;
      }
      return p;
    }

   private:
    uint64_t naechstesBit()
    {
      while (Rest == 0) {
        if (Wort == L.Bits.size()) {
          Wort = 0;
          Runde += Zyklus;
        }
        Basis = Wort * 64;
        Rest = L.Bits[Wort++];
      }
      const auto b = static_cast<uint64_t>(std::countr_zero(Rest));
      Rest &= Rest - 1;
      return Runde + Basis + b;
    }
    const Lagen& L;
    size_t Index = 0;
    uint64_t Runde = 0;
    size_t Wort = 0;
    uint64_t Basis = 0, Rest = 0;
  };

 private:
  uint64_t Anzahl;
  std::vector<uint32_t> Liste;
  std::vector<uint64_t> Bits;
};

}  // namespace

uint64_t hoechsteZuege(uint64_t Generationen, bool mitIrrtum)
{
  const uint64_t je = 20000 + (mitIrrtum ? 5000 : 0);
  if (Generationen > (std::numeric_limits<uint64_t>::max() - 2500) / je) return std::numeric_limits<uint64_t>::max();
  return 2500 + Generationen * je;
}

uint64_t ueberlappendePaare(uint32_t Erster, uint64_t Laeufe, uint64_t Zuege, uint64_t Listengrenze)
{
  if (Laeufe < 2 || Zuege == 0) return 0;
  // Ab dem halben Zyklus trifft jeder Lauf jeden, in der einen oder der anderen Richtung.
  if (Zuege > Zyklus / 2) return Laeufe * (Laeufe - 1) / 2;
  // Lauf i trifft jeden, der auf dem Zyklus weniger als Zuege nach ihm beginnt:
  // dessen Startwert zieht i selbst, und von dort an dieselben Zahlen. Darunter
  // zählt jedes Paar nur in einer Richtung.
  const Lagen L(Erster, Laeufe, Listengrenze);
  Lagen::Leser Hier(L), Vorn(L);
  uint64_t Paare = 0;
  // Vorn steht auf der ersten Lage, die Zuege oder mehr hinter der von Lauf i liegt; Gelesen ist ihre Nummer.
  uint64_t Naechste = Vorn.naechste();
  uint64_t Gelesen = 0;
  for (uint64_t i = 0; i < L.size(); ++i) {
    const uint64_t p = Hier.naechste();
    while (Naechste < p + Zuege) {
      Naechste = Vorn.naechste();
      ++Gelesen;
    }
    Paare += Gelesen - i - 1;
  }
  return Paare;
}

std::string Ueberlappungswarnung(uint32_t Erster, uint64_t Laeufe, uint64_t Generationen, bool mitIrrtum)
{
  const uint64_t Zuege = hoechsteZuege(Generationen, mitIrrtum);
  const uint64_t Paare = ueberlappendePaare(Erster, Laeufe, Zuege);
  if (Paare == 0) return "";
  std::string T = "kontorlauf: Warnung: " + Anzahl(Paare, "Paar", "Paare") + " von Läufen " +
                  (Paare == 1 ? "zieht" : "ziehen") + " zum Teil dieselben Zufallszahlen.\n";
  T += "  Die Kongruenz (--zufall lcg) durchläuft einen Zyklus von 2^32 Zuständen, und jeder\n"
       "  Startwert ist einer davon. Ein Lauf zieht hier höchstens " +
       std::to_string(Zuege) + " Zahlen (2500 beim\n  Zurücksetzen, je Generation 20000" +
       (mitIrrtum ? " und 5000 für den Irrtum" : "") +
       "). Liegt der Startwert eines anderen Laufs\n"
       "  auf dem Zyklus näher dahinter, zieht dieser dieselben Zahlen, um einige Züge versetzt:\n"
       "  die beiden Läufe sind nicht unabhängig. Abhilfe: --zufall pcg, ein eigener Strom je\n"
       "  Startwert; oder weniger Läufe oder Generationen. Die Läufe werden trotzdem gerechnet.\n";
  return T;
}
