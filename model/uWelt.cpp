#include "model/uWelt.h"

#include "platform/Befehlssatz.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

thread_local constinit tWelt* Welt = nullptr;

// Handel und Wahl rechnen nicht Partner für Partner, sondern auf Abbildern der
// Partner in einem Gitter mit einem Rand ringsum, der die gegenüberliegende
// Kante wiederholt: so liegt jeder Nachbar in festem Abstand, ohne Umlauf und
// ohne Zeiger, und dieselbe Rechnung läuft über eine ganze Spalte.
//
// Je Feld hält ein 64-Bit-Wort die acht Richtungen, Byte d-1 für Richtung d,
// jedes 0 oder 1, in derselben Folge wie tPartner::Gedaechtnis[1..8] im Speicher.
static_assert(std::endian::native == std::endian::little, "Richtung d liegt in Byte d-1 des Worts");

namespace {

constexpr int32_t Hoehe = Groesse + 2;  // Felder einer Spalte samt Rand oben und unten
constexpr int32_t Orte = Hoehe * Hoehe;

constexpr int32_t Ort(int32_t Spalte, int32_t Zeile) { return (Spalte + 1) * Hoehe + Zeile + 1; }
constexpr int32_t Versatz(int32_t d) { return RichtungSpalte[d] * Hoehe + RichtungZeile[d]; }

constexpr uint64_t Eins = 0x0101010101010101u;  // in jedem Byte eine 1
constexpr uint64_t Byte(int32_t d) { return uint64_t{0xFF} << (8 * (d - 1)); }

// tPartner::Verhalten in allen acht Richtungen zugleich
constexpr uint64_t verhalten(uint64_t Naiv, uint64_t Gewitzt, uint64_t Ged) { return Naiv | (Gewitzt & Ged); }

// Byte d-1: was der Nachbar in Richtung d in seinem Byte für die Gegenrichtung
// hält, also für dieses Feld. Die Gegenrichtung liegt vier Bytes weiter.
inline uint64_t vonDenNachbarn(const uint64_t* X, int32_t i)
{
  uint64_t E = 0;
  for (int32_t d = 1; d <= 4; ++d) E |= (X[i + Versatz(d)] >> 32) & Byte(d);
  for (int32_t d = 5; d <= 8; ++d) E |= (X[i + Versatz(d)] << 32) & Byte(d);
  return E;
}

// Der Rand wiederholt die gegenüberliegenden Kanten, die Ecken eingeschlossen.
template <class T>
void Rand(std::array<T, Orte>& X)
{
  for (int32_t c = 1; c <= Groesse; ++c) {
    X[c * Hoehe] = X[c * Hoehe + Groesse];
    X[c * Hoehe + Groesse + 1] = X[c * Hoehe + 1];
  }
  std::copy_n(&X[Groesse * Hoehe], Hoehe, &X[0]);
  std::copy_n(&X[Hoehe], Hoehe, &X[(Groesse + 1) * Hoehe]);
}

// Über alle Felder in Laufreihenfolge: f(Ort im Gitter, Nummer des Partners)
template <class F>
inline void jedesFeld(F f)
{
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) f(Ort(c, r), c * Groesse + r);
}

// Die acht Geschäfte eines Feldes nebeneinander, eines je Spur
using Acht = uint32_t __attribute__((vector_size(32)));
using Vier = uint32_t __attribute__((vector_size(16)));

// Über eine Referenz: ein Vektor als Rückgabewert hinge von der Aufrufkonvention ab.
constexpr void fuellen(Acht& V, const uint32_t (&Spur)[8])
{
  V = Acht{Spur[0], Spur[1], Spur[2], Spur[3], Spur[4], Spur[5], Spur[6], Spur[7]};
}

// Je Menge von Richtungen (Bit d-1 für Richtung d) eine 1 in deren Spuren
constexpr std::array<Acht, 256> Spuren = [] {
  std::array<Acht, 256> T{};
  for (int32_t Menge = 0; Menge < 256; ++Menge) {
    uint32_t Spur[8];
    for (int32_t d = 0; d < 8; ++d) Spur[d] = (Menge >> d) & 1;
    fuellen(T[Menge], Spur);
  }
  return T;
}();

// Je Menge der Richtungen, in denen ein Feld zieht: der Sprung vom Zustand vor
// seinem ersten Zug zum Zug jedes dieser Geschäfte.
struct Spruenge {
  Acht Faktor;
  Acht Summand;
};

constexpr std::array<Spruenge, 256> Sprungtafel = [] {
  std::array<Spruenge, 256> T{};
  for (int32_t Menge = 0; Menge < 256; ++Menge) {
    uint32_t Faktor[8], Summand[8];
    int32_t Rang = 0;
    for (int32_t d = 0; d < 8; ++d) {
      Rang += (Menge >> d) & 1;
      const RandomSprung S = randomSprung(Rang);
      Faktor[d] = S.Faktor;
      Summand[d] = S.Summand;
    }
    fuellen(T[Menge].Faktor, Faktor);
    fuellen(T[Menge].Summand, Summand);
  }
  return T;
}();

// Der Sprung über alle Züge eines Feldes, zum Zustand vor dem ersten des nächsten.
// Steht auch in Spur 7 der Sprungtafel; als eigene Zahl aber wartet das nächste
// Feld nicht darauf, dass sie aus dem Vektor geholt wird.
constexpr std::array<RandomSprung, 256> Weiter = [] {
  std::array<RandomSprung, 256> T{};
  for (int32_t Menge = 0; Menge < 256; ++Menge) T[Menge] = randomSprung(std::popcount(static_cast<uint32_t>(Menge)));
  return T;
}();

}  // namespace

struct Rechengitter {
  // Bytes 0xFF in den Richtungen, deren Nachbar in der Laufreihenfolge nach
  // diesem Feld kommt: dort eröffnet dieses Feld das Paar der beiden Geschäfte.
  std::array<uint64_t, Orte> Zuerst{};
  std::array<uint64_t, Orte> Naiv{};       // Eins, wenn naiv, sonst 0
  std::array<uint64_t, Orte> Gewitzt{};    // Eins, wenn gewitzt, sonst 0
  std::array<uint64_t, Orte> Zeigt{};      // Verhalten nach dem Gedächtnis vor dem Handel
  std::array<uint64_t, Orte> Sieht{};      // was es vom Nachbarn sieht, wenn es eröffnet
  std::array<uint64_t, Orte> Eroeffnet{};  // sein Zug in den Geschäften, die es eröffnet
  std::array<uint64_t, Orte> Ged{};        // Gedächtnis nach dem Handel
  // Die Geschäfte nach Ausgang, Bit d-1 für Richtung d
  std::array<int32_t, Orte> Beide{};       // beide kooperieren: Random(9) + 2
  std::array<int32_t, Orte> Ausgenutzt{};  // nur der Nachbar kooperiert: Random(20)
  std::array<int32_t, Orte> Keiner{};      // keiner kooperiert: Random(2)
  std::array<int32_t, Orte> Schluessel{};
  std::array<int32_t, Orte> Wahl{};
};

namespace {

KONTOR_VEKTOREN void sehen(Rechengitter& G)
{
  jedesFeld([&](int32_t i, int32_t) {
    G.Sieht[i] = vonDenNachbarn(G.Zeigt.data(), i);
    G.Eroeffnet[i] = verhalten(G.Naiv[i], G.Gewitzt[i], G.Sieht[i]);
  });
}

KONTOR_VEKTOREN void zuegeBestimmen(Rechengitter& G)
{
  jedesFeld([&](int32_t i, int32_t) {
    const uint64_t Seine = (G.Sieht[i] & G.Zuerst[i]) | (vonDenNachbarn(G.Eroeffnet.data(), i) & ~G.Zuerst[i]);
    const uint64_t Meine = verhalten(G.Naiv[i], G.Gewitzt[i], Seine);
    G.Ged[i] = Seine;
    // Die Einsen der acht Bytes als acht Bits
    constexpr uint64_t Bitweise = 0x0102040810204080u;
    G.Beide[i] = static_cast<int32_t>(((Meine & Seine) * Bitweise) >> 56);
    G.Ausgenutzt[i] = static_cast<int32_t>(((Seine & ~Meine) * Bitweise) >> 56);
    G.Keiner[i] = static_cast<int32_t>(((~(Meine | Seine) & Eins) * Bitweise) >> 56);
  });
}

// Zahlt die Geschäfte in Laufreihenfolge aus und gibt den Zustand nach dem
// letzten Zug zurück. Jedes Feld rechnet die Zustände seiner Züge aus dem
// Zustand vor seinem ersten; nur dieser wandert von Feld zu Feld.
KONTOR_VEKTOREN uint32_t auszahlen(const Rechengitter& G, tPartner* Partner, uint32_t Zustand)
{
  jedesFeld([&](int32_t i, int32_t p) {
    const int32_t Ziehend = G.Beide[i] | G.Ausgenutzt[i] | G.Keiner[i];
    const Acht Beide = Spuren[G.Beide[i]];
    const Acht n = Beide * 9 + Spuren[G.Ausgenutzt[i]] * 20 + Spuren[G.Keiner[i]] * 2;
    const Acht z = Sprungtafel[Ziehend].Faktor * Zustand + Sprungtafel[Ziehend].Summand;
    // Random(n) = (z * n) >> 32 in 32 Bit: n < 2^16, daher in zwei Hälften von z.
    // Ein Geschäft ohne Zug hat n = 0 und trägt nichts bei.
    const Acht Betrag = (((z >> 16) * n + (((z & 0xFFFF) * n) >> 16)) >> 16) + Beide * 2;
    // Die Spuren paarweise zusammengelegt statt einzeln herausgeholt
    Vier Summe =
        __builtin_shufflevector(Betrag, Betrag, 0, 1, 2, 3) + __builtin_shufflevector(Betrag, Betrag, 4, 5, 6, 7);
    Summe += __builtin_shufflevector(Summe, Summe, 2, 3, 0, 1);
    Summe += __builtin_shufflevector(Summe, Summe, 1, 0, 3, 2);
    Zustand = Weiter[Ziehend](Zustand);
    Partner[p].Gewinn = static_cast<int32_t>(Summe[0]);
    std::memcpy(&Partner[p].Gedaechtnis[1], &G.Ged[i], sizeof G.Ged[i]);
  });
  return Zustand;
}

// Der Schlüssel aus tPartner::waehle, um den Typ (0 bis 3) in den unteren zwei
// Bits erweitert: (Gewinn * 16 + 15 - d) * 4 + Typ. Das Maximum trägt die Wahl mit.
KONTOR_VEKTOREN void waehlen(Rechengitter& G)
{
  jedesFeld([&](int32_t i, int32_t) {
    int32_t best = G.Schluessel[i] + 60;
    for (int32_t d = 1; d <= 8; ++d) best = std::max(best, G.Schluessel[i + Versatz(d)] + 60 - 4 * d);
    G.Wahl[i] = best & 3;
  });
}

}  // namespace

tWelt::tWelt(TCanvas* Canvas) : Gitter(std::make_unique<Rechengitter>())
{
  Partner.reserve(Groesse * Groesse);
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) Feld[c][r] = &Partner.emplace_back(Canvas, c, r);

  for (tPartner& P : Partner)
    for (int32_t d = 1; d <= 8; ++d) {
      const int32_t c = (P.Spalte + RichtungSpalte[d] + Groesse) % Groesse;
      const int32_t r = (P.Zeile + RichtungZeile[d] + Groesse) % Groesse;
      P.Nachbar[d] = Feld[c][r];
      if (c > P.Spalte || (c == P.Spalte && r > P.Zeile)) Gitter->Zuerst[Ort(P.Spalte, P.Zeile)] |= Byte(d);
    }
}

tWelt::~tWelt() = default;

void tWelt::Init()
{
  for (tPartner& P : Partner) P.Init();
}

void tWelt::Handel()
{
  // Jedes Nachbarpaar handelt zweimal, und nur diese beiden Geschäfte lesen und
  // schreiben die zwei Gedächtnisbytes, die das Paar voneinander hat. Wer im Lauf
  // zuerst spielt, sieht das alte Verhalten des anderen; der zweite sieht, was der
  // erste eben tat. Damit steht jeder Zug fest, bevor gezogen wird, und nur das
  // Verteilen der Zufallszahlen bleibt an die Laufreihenfolge gebunden.
  Rechengitter& G = *Gitter;
  jedesFeld([&](int32_t i, int32_t p) {
    const tPartner& P = Partner[p];
    // Nachgeschlagen, nicht verzweigt: die Strategien folgen keinem Muster.
    static constexpr uint64_t NaivWort[4] = {0, Eins, 0, 0};
    static constexpr uint64_t GewitztWort[4] = {0, 0, 0, Eins};
    uint64_t Ged;
    std::memcpy(&Ged, &P.Gedaechtnis[1], sizeof Ged);
    G.Naiv[i] = NaivWort[P.Typ & 3];
    G.Gewitzt[i] = GewitztWort[P.Typ & 3];
    G.Zeigt[i] = verhalten(G.Naiv[i], G.Gewitzt[i], Ged);
  });
  Rand(G.Zeigt);
  sehen(G);
  Rand(G.Eroeffnet);
  zuegeBestimmen(G);
  RandSeed = auszahlen(G, Partner.data(), RandSeed);
}

void tWelt::Wahl()
{
  Rechengitter& G = *Gitter;
  jedesFeld([&](int32_t i, int32_t p) { G.Schluessel[i] = Partner[p].Gewinn * 64 + Partner[p].Typ; });
  Rand(G.Schluessel);
  waehlen(G);
  jedesFeld([&](int32_t i, int32_t p) { Partner[p].NeuerTyp = G.Wahl[i]; });
}

void tWelt::Wechsel()
{
  for (tPartner& P : Partner) P.Typ = P.NeuerTyp;
}

void tWelt::zeichne()
{
  // Alle Partner zeichnen auf dieselbe Fläche; ohne Bild (kontorlauf ohne
  // Gitterbild) bliebe jedes Quadrat ohnehin ungezeichnet.
  TCanvas& Flaeche = *Partner.front().Canvas;
  if (!Flaeche.Bild) return;
  for (tPartner& P : Partner) P.zeichne();
}

void tWelt::Schritt()
{
  // Ohne Diagramm (die Welt allein in Tests) gibt es nichts zu plotten.
  if (Diagramm) Diagramm->zeichne();
  Handel();
  Wahl();
  Wechsel();
  zeichne();
  if (Diagramm) Diagramm->zeichne();
}
