#pragma once

#include <cstdint>

// Die gemeinsame Zufallsquelle. Jeder Thread hat seinen eigenen Zustand, damit
// kontorlauf Läufe nebeneinander rechnen kann; das Programm selbst hat nur einen.
//
// Zwei Erzeuger, je Thread gewählt:
// - Kongruenz (die Vorgabe): lineare Kongruenz auf 32 Bit, Zustand = Zustand ·
//   134775813 + 1 (mod 2^32); der Zustand nach dem Schritt ist die Ausgabe.
//   Periode 2^32.
// - Pcg: PCG32, ein Zustand von 64 Bit, Zustand = Zustand · 6364136223846793005
//   + Inkrement (mod 2^64), das Inkrement ungerade; die Ausgabe XSH-RR aus dem
//   Zustand vor dem Schritt. Periode 2^64 je Inkrement, und jedes Inkrement ist
//   ein Strom für sich.
// Beide ziehen Random(n) als die oberen 32 Bit des 64-Bit-Produkts aus einer
// Ausgabe von 32 Bit und n.
enum class Zufallsart : uint8_t { Kongruenz, Pcg };

extern thread_local constinit Zufallsart RandArt;
extern thread_local constinit uint32_t RandSeed;  // Zustand der Kongruenz

struct tPcg32 {
  uint64_t Zustand = 0;
  uint64_t Inkrement = 1;  // ungerade
};
extern thread_local constinit tPcg32 RandPcg;  // Zustand von PCG32

constexpr uint32_t RandFaktor = 134775813u;
constexpr uint64_t PcgFaktor = 6364136223846793005u;

// Die Ausgabe von PCG32 aus einem Zustand: XSH-RR, oberes Drittel verschoben
// und gemischt, um die obersten fünf Bit rotiert.
constexpr uint32_t pcgAusgabe(uint64_t Zustand)
{
  const auto x = static_cast<uint32_t>(((Zustand >> 18u) ^ Zustand) >> 27u);
  const auto r = static_cast<uint32_t>(Zustand >> 59u);
  return (x >> r) | (x << ((32u - r) & 31u));
}

// Eine Ausgabe von PCG32 und der Schritt danach
constexpr uint32_t pcgZiehe(tPcg32& G)
{
  const uint64_t Alt = G.Zustand;
  G.Zustand = Alt * PcgFaktor + G.Inkrement;
  return pcgAusgabe(Alt);
}

// pcg32_srandom(Anfang, Folge): der Strom Folge ab dem Zustand Anfang
constexpr tPcg32 pcgSaat(uint64_t Anfang, uint64_t Folge)
{
  tPcg32 G{0, (Folge << 1u) | 1u};
  pcgZiehe(G);
  G.Zustand += Anfang;
  pcgZiehe(G);
  return G;
}

[[gnu::noinline]] int32_t RandomPcg(int32_t n);

// Gleichverteilt 0 .. n-1: die oberen 32 Bit des 64-Bit-Produkts aus der neuen Ausgabe und n.
inline int32_t Random(int32_t n)
{
  if (RandArt != Zufallsart::Kongruenz) [[unlikely]]
    return RandomPcg(n);
  RandSeed = RandSeed * RandFaktor + 1u;
  return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n)) >> 32);
}

// Ein Lauf mit Startwert Seed: die Kongruenz beginnt bei Seed, PCG32 mit
// pcg32_srandom(Seed, Seed), so hat jeder Startwert einen eigenen Strom.
void Zufallsstart(Zufallsart Art, uint32_t Seed);

// Die Zufallsquelle eines Threads, wie sie zwischen zwei Aufrufen aufgehoben
// wird: der Erzeuger und die Zustände beider
struct Zufallszustand {
  Zufallsart Art = Zufallsart::Kongruenz;
  uint32_t Kongruenz = 0;
  tPcg32 Pcg{};
};

// Solange er lebt, zieht der Thread aus einer eigenen Quelle; danach wieder aus
// der, die vorher galt, Erzeuger und Zustand. So rechnet ein Aufruf (ein Test,
// eine Welt des Python-Moduls) mit seiner Quelle, ohne dem Thread seine zu nehmen.
class Zufallsbereich {
 public:
  explicit Zufallsbereich(const Zufallszustand& Neu);
  // Der Anfang eines Laufs mit Startwert Seed, wie Zufallsstart
  Zufallsbereich(Zufallsart Art, uint32_t Seed);
  ~Zufallsbereich();
  Zufallsbereich(const Zufallsbereich&) = delete;
  Zufallsbereich& operator=(const Zufallsbereich&) = delete;

  // Die Quelle des Threads jetzt: was ein späterer Bereich fortsetzen soll
  static Zufallszustand jetzt();

 private:
  const Zufallszustand Vorher;
};

// n Züge auf einmal: danach ist der Zustand Faktor * Zustand + Summand (mod 2^32).
// Wer viele Züge verteilt, rechnet so jeden Zustand aus einem gemeinsamen
// Anfang, statt auf jeden vorigen Zug zu warten.
struct RandomSprung {
  uint32_t Faktor = 1;
  uint32_t Summand = 0;
  constexpr uint32_t operator()(uint32_t Zustand) const { return Faktor * Zustand + Summand; }
};

constexpr RandomSprung randomSprung(int32_t n)
{
  RandomSprung S;
  for (int32_t i = 0; i < n; ++i) S = {S.Faktor * RandFaktor, S.Summand * RandFaktor + 1u};
  return S;
}

// Derselbe Sprung für PCG32: nach n Schritten ist der Zustand Faktor · Zustand
// + Teil · Inkrement (mod 2^64), Teil = 1 + a + … + a^(n-1).
struct PcgSprung {
  uint64_t Faktor = 1;
  uint64_t Teil = 0;
  constexpr uint64_t operator()(uint64_t Zustand, uint64_t Inkrement) const
  {
    return Faktor * Zustand + Teil * Inkrement;
  }
};

constexpr PcgSprung pcgSprung(int32_t n)
{
  PcgSprung S;
  for (int32_t i = 0; i < n; ++i) S = {S.Faktor * PcgFaktor, S.Teil * PcgFaktor + 1u};
  return S;
}

// Dieselben Sprünge über viele Züge in O(log n): die affine Abbildung eines
// Schritts, so oft quadriert, wie n Bits hat. So findet ein Thread den Zustand
// am Anfang seines Stücks einer großen Welt, ohne jeden Zug davor zu tun.
constexpr RandomSprung randomSprungWeit(uint64_t n)
{
  RandomSprung S, Schritt{RandFaktor, 1u};
  for (; n != 0; n >>= 1u) {
    if (n & 1u) S = {Schritt.Faktor * S.Faktor, Schritt.Faktor * S.Summand + Schritt.Summand};
    Schritt = {Schritt.Faktor * Schritt.Faktor, Schritt.Faktor * Schritt.Summand + Schritt.Summand};
  }
  return S;
}

constexpr PcgSprung pcgSprungWeit(uint64_t n)
{
  PcgSprung S, Schritt{PcgFaktor, 1u};
  for (; n != 0; n >>= 1u) {
    if (n & 1u) S = {Schritt.Faktor * S.Faktor, Schritt.Faktor * S.Teil + Schritt.Teil};
    Schritt = {Schritt.Faktor * Schritt.Faktor, Schritt.Faktor * Schritt.Teil + Schritt.Teil};
  }
  return S;
}

// Wie viele Schritte der Kongruenz von Zustand 0 zu diesem Zustand führen, 0
// bis 2^32 - 1: seine Lage auf dem einen Zyklus, den alle Startwerte teilen.
uint32_t kongruenzLage(uint32_t Zustand);

// Setzt RandSeed einmal aus den unteren 32 Bit der monotonen Uhr hoher Auflösung.
void Randomize();
