#include "model/gitter/Zuege.h"

#include "model/gitter/Vektoren.h"

#include <array>

namespace gitter {
namespace {

// tPartner::Verhalten in allen acht Richtungen zugleich: wo das Gedächtnis G
// ein Bit hat, gilt die Spalte "ja" der Tafel, sonst "nein".
template <class V>
KONTOR_RUMPF V verhalten(V Alle0, V Alle1, V G)
{
  return Alle0 ^ ((Alle0 ^ Alle1) & G);
}

// Bit d-1: was der Nachbar in Richtung d in seinem Bit für die Gegenrichtung
// hält, also für dieses Feld. Die Gegenrichtung liegt vier Bits weiter.
// Nur die Richtungen der Nachbarschaft; die übrigen Bits bleiben 0.
template <class V, class F>
KONTOR_RUMPF V vonDenNachbarn(const F& Lage, const uint8_t* X, int32_t i)
{
  static constexpr V Bit[8] = {alle<V>(1),  alle<V>(2),  alle<V>(4),  alle<V>(8),
                               alle<V>(16), alle<V>(32), alle<V>(64), alle<V>(128)};
  V Vorne{}, Hinten{};
  for (const int32_t d : F::Richtung) {
    if (d <= 4)
      Vorne |= hole<V>(X + i + Lage.Versatz(d)) & Bit[d + 3];
    else
      Hinten |= hole<V>(X + i + Lage.Versatz(d)) & Bit[d - 5];
  }
  return rechts(Vorne, 4) | links(Hinten, 4);
}

// Über alle Orte von Erster bis Ende in Vektoren von n Feldern; der letzte
// reicht ins Polster hinter Ende. Was dort entsteht, ist Rand: Rand ersetzt es,
// Innen lässt es nicht ziehen, und kein Feld der Welt liest es.
template <int32_t n, class F, class R>
KONTOR_RUMPF void jederVektor(const F& Lage, R f)
{
  static_assert(n <= 64, "der letzte Vektor bleibt im Polster");
  for (int32_t i = Lage.Erster; i < Lage.Ende; i += n) f(i);
}
template <class V, class F, class R>
KONTOR_RUMPF void jederVektor(const F& Lage, R f)
{
  jederVektor<static_cast<int32_t>(sizeof(V))>(Lage, f);
}

// Spalte 0 von Alle0/Alle1 der Tafel je Typ mit zwei Bits, als Maske eines
// Bytes; ihr Verhalten hängt an keinem eigenen Zug. Der Typ pawlow darüber
// sieht auf ihn und kommt für sich.
constexpr std::array<uint8_t, 4> AlleBytes(int32_t Zug, int32_t Erinnerung)
{
  std::array<uint8_t, 4> T{};
  for (int32_t t = 0; t < 4; ++t) T[t] = Kooperiert[t][Zug][Erinnerung] ? 0xFF : 0;
  return T;
}
constexpr std::array<uint8_t, 4> Alle0Tafel = AlleBytes(0, 0);
constexpr std::array<uint8_t, 4> Alle1Tafel = AlleBytes(0, 1);
static_assert(AlleBytes(1, 0) == Alle0Tafel && AlleBytes(1, 1) == Alle1Tafel && pawlow == 4,
              "nur pawlow sieht auf seinen Zug, und sein Typ ist der einzige mit Bit 2");
constexpr uint8_t PawlowByte(int32_t Zug, int32_t Erinnerung) { return Kooperiert[pawlow][Zug][Erinnerung] ? 0xFF : 0; }

// Dieselbe Tafel als Bytes in allen Spuren, für zuegeBestimmen
template <class V>
struct Ausgangsbytes {
  V Zug[2][2];     // 0xFF, wo der Ausgang zieht
  V Spanne[2][2];  // nur gültig, wenn die Tafel in Bytes passt
  V Sockel[2][2];
  KONTOR_RUMPF explicit constexpr Ausgangsbytes(const Auszahlungstafel& T) : Zug{}, Spanne{}, Sockel{}
  {
    for (int32_t m = 0; m < 2; ++m)
      for (int32_t s = 0; s < 2; ++s) {
        const tAuszahlung& a = T.A[m][s];
        Zug[m][s] = alle<V>(a.Spanne ? 0xFF : 0);
        Spanne[m][s] = alle<V>(static_cast<uint8_t>(a.Spanne));
        Sockel[m][s] = alle<V>(static_cast<uint8_t>(a.Sockel));
      }
  }
};

// Was jedes Feld nach seinem Gedächtnis zeigt, und welche Spalte der Tafel sein Typ hat
template <class V, bool Pawlow, class F>
KONTOR_RUMPF void zeigenMit(const F& Lage, const uint8_t* Typ, const uint8_t* Erinnert, const uint8_t* Gezogen,
                            uint8_t* Alle0, uint8_t* Alle1, uint8_t* Zeigt)
{
  jederVektor<V>(
      Lage, [&](int32_t i) __attribute__((always_inline)) {
        static constexpr V Tafel0[4] = {alle<V>(Alle0Tafel[0]), alle<V>(Alle0Tafel[1]), alle<V>(Alle0Tafel[2]),
                                        alle<V>(Alle0Tafel[3])};
        static constexpr V Tafel1[4] = {alle<V>(Alle1Tafel[0]), alle<V>(Alle1Tafel[1]), alle<V>(Alle1Tafel[2]),
                                        alle<V>(Alle1Tafel[3])};
        const V T = hole<V>(Typ + i);
        const V Bit0 = maske(T, 0), Bit1 = maske(T, 1);
        // Typ 4 hat Bit 0 und 1 nicht und fällt hier unter Typ 0, der nie kooperiert.
        V A0{}, A1{};
        for (int32_t t = 0; t < 4; ++t) {
          const V Ist = ((t & 1) ? Bit0 : ~Bit0) & ((t & 2) ? Bit1 : ~Bit1);
          A0 |= Ist & Tafel0[t];
          A1 |= Ist & Tafel1[t];
        }
        const V G = hole<V>(Erinnert + i);
        if constexpr (Pawlow) {
          // Pawlow zeigt nach seinem letzten Zug; nach dem Geschäft ist der sein
          // Zug in diesem, also was er jetzt zeigt: so kommt die Spalte danach.
          static constexpr V P00 = alle<V>(PawlowByte(0, 0)), P10 = alle<V>(PawlowByte(1, 0));
          static constexpr V P01 = alle<V>(PawlowByte(0, 1)), P11 = alle<V>(PawlowByte(1, 1));
          const V Pw = maske(T, 2), Zg = hole<V>(Gezogen + i);
          const V Jetzt = verhalten(A0 | (Pw & verhalten(P00, P10, Zg)), A1 | (Pw & verhalten(P01, P11, Zg)), G);
          A0 |= Pw & verhalten(P00, P10, Jetzt);
          A1 |= Pw & verhalten(P01, P11, Jetzt);
          speichere(Alle0 + i, A0);
          speichere(Alle1 + i, A1);
          speichere(Zeigt + i, Jetzt);
          return;
        }
        speichere(Alle0 + i, A0);
        speichere(Alle1 + i, A1);
        speichere(Zeigt + i, verhalten(A0, A1, G));
      });
}

template <class V, class F>
KONTOR_RUMPF void eroeffnenMit(const F& Lage, const uint8_t* Zeigt, const uint8_t* Alle0, const uint8_t* Alle1,
                               uint8_t* Eroeffnet)
{
  jederVektor<V>(
      Lage, [&](int32_t i) __attribute__((always_inline)) {
        speichere(Eroeffnet + i, verhalten(hole<V>(Alle0 + i), hole<V>(Alle1 + i), vonDenNachbarn<V>(Lage, Zeigt, i)));
      });
}

// Die Ausgänge aller Geschäfte: wer kooperiert, was es zahlt, ob es zieht.
// Breit: nur die Richtungen je Ausgang, für spannenBreit; sonst Spannen und Sockel in Bytes.
// Ein Geschäft gibt es nur in den Richtungen der Nachbarschaft: in den übrigen
// zieht niemand, zahlt nichts und behält sein Gedächtnis.
template <class V, bool Breit, bool Pawlow, class F>
KONTOR_RUMPF void zuegeBestimmenMit(const F& Lage, const uint8_t* Typ, const uint8_t* Zeigt, const uint8_t* Eroeffnet,
                                    const uint8_t* Alle0, const uint8_t* Alle1, const uint8_t* Zuerst,
                                    const uint8_t* Innen, const Ausgangsbytes<V>& Tafel, uint8_t* Ged, uint8_t* Gezogen,
                                    uint8_t* Zieht, uint8_t* Spanne, uint8_t* Sockel, uint8_t* Ausgaenge)
{
  jederVektor<V>(
      Lage, [&](int32_t i) __attribute__((always_inline)) {
        constexpr V Aktiv = alle<V>(F::Maske);
        const V Z = hole<V>(Zuerst + i);
        // In: je Byte, ob das Feld zur Welt gehört; Handelt: je Richtung, ob es dort ein Geschäft gibt
        const V In = hole<V>(Innen + i);
        const V Handelt = In & Aktiv;
        const V Seine = (vonDenNachbarn<V>(Lage, Zeigt, i) & Z) | (vonDenNachbarn<V>(Lage, Eroeffnet, i) & ~Z);
        V Meine = verhalten(hole<V>(Alle0 + i), hole<V>(Alle1 + i), Seine);
        // Pawlow zieht, was er vor dem Geschäft zeigte.
        if constexpr (Pawlow) {
          const V Pw = maske(hole<V>(Typ + i), 2);
          Meine = (Pw & hole<V>(Zeigt + i)) | (~Pw & Meine);
        }
        if constexpr (F::Maske == 0xFF) {
          speichere(Ged + i, Seine);
          speichere(Gezogen + i, Meine);
        } else {
          speichere(Ged + i, (Seine & Aktiv) | (hole<V>(Ged + i) & ~Aktiv));
          speichere(Gezogen + i, (Meine & Aktiv) | (hole<V>(Gezogen + i) & ~Aktiv));
        }
        // Je Ausgang die Geschäfte, in denen er eintritt; [meine][seine]
        const V Ausgang[2][2] = {{~Meine & ~Seine, ~Meine & Seine}, {Meine & ~Seine, Meine & Seine}};
        V Zuege{};
        for (int32_t m = 0; m < 2; ++m)
          for (int32_t s = 0; s < 2; ++s) Zuege |= Ausgang[m][s] & Tafel.Zug[m][s];
        // Die Züge je Feld: Bits gezählt, erst paarweise, dann je vier, dann je Byte
        constexpr V M1 = alle<V>(0x55), M2 = alle<V>(0x33), M4 = alle<V>(0x0F);
        V z = Zuege & Handelt;
        z = z - (rechts(z, 1) & M1);
        z = (z & M2) + (rechts(z, 2) & M2);
        speichere(Zieht + i, (z + rechts(z, 4)) & M4);
        if constexpr (Breit) {
          for (int32_t m = 0; m < 2; ++m)
            for (int32_t s = 0; s < 2; ++s)
              speichere(Ausgaenge + Ausgangsnummer(m, s) * Lage.Abstand + i, Ausgang[m][s] & Handelt);
          return;
        }
        // Die Sockel hängen an keinem Zug: eine Summe je Feld über alle Geschäfte
        V Sockeln{};
        for (int32_t k = 0; k < F::Anzahl; ++k) {
          const int32_t d = F::Richtung[static_cast<size_t>(k)] - 1;
          V Spannen{};
          for (int32_t m = 0; m < 2; ++m)
            for (int32_t s = 0; s < 2; ++s) {
              const V Trifft = maske(Ausgang[m][s], d) & In;
              Spannen |= Trifft & Tafel.Spanne[m][s];
              Sockeln += Trifft & Tafel.Sockel[m][s];
            }
          speichere(Spanne + k * Lage.Abstand + i, Spannen);
        }
        speichere(Sockel + i, Sockeln);
      });
}

// Spannen und Sockel in 16 Bit aus den Richtungen jedes Ausgangs, für
// Auszahlungen, die nicht in ein Byte passen; je Vektor halb so viele Felder wie Bytes in V.
template <class V, class F>
KONTOR_RUMPF void spannenBreitMit(const F& Lage, const uint8_t* Ausgaenge, const Auszahlungstafel& Tafel,
                                  uint16_t* Spanne, uint16_t* Sockel)
{
  using Worte = WorteZu<V>;
  using Halbe = typename Spuren<V>::Halbe;
  constexpr int32_t n = static_cast<int32_t>(sizeof(Worte) / sizeof(uint16_t));
  jederVektor<n>(
      Lage, [&](int32_t i) __attribute__((always_inline)) {
        Worte A[4];
        for (int32_t k = 0; k < 4; ++k)
          A[k] = __builtin_convertvector(hole<Halbe>(Ausgaenge + k * Lage.Abstand + i), Worte);
        Worte Sockeln{};
        for (int32_t k = 0; k < F::Anzahl; ++k) {
          const int32_t d = F::Richtung[static_cast<size_t>(k)] - 1;
          Worte Spannen{};
          for (int32_t m = 0; m < 2; ++m)
            for (int32_t s = 0; s < 2; ++s) {
              const Worte Trifft = Worte{} - ((A[Ausgangsnummer(m, s)] >> d) & 1);
              Spannen |= Trifft & static_cast<uint16_t>(Tafel.A[m][s].Spanne);
              Sockeln += Trifft & static_cast<uint16_t>(Tafel.A[m][s].Sockel);
            }
          speichere(Spanne + k * Lage.Abstand + i, Spannen);
        }
        speichere(&Sockel[i], Sockeln);
      });
}

// Die Vorgabe als Konstante: so fallen die Ausgänge ohne Zug oder ohne Sockel
// schon beim Übersetzen weg, wie in jedem Lauf ohne eigenen Aufbau.
template <class V>
constexpr Ausgangsbytes<V> Vorgabebytes{Auszahlungstafel(Standardauszahlung)};

template <class V, bool Pawlow, class F>
KONTOR_RUMPF void zuegeBestimmenNach(const F& Lage, const uint8_t* Typ, const uint8_t* Zeigt, const uint8_t* Eroeffnet,
                                     const uint8_t* Alle0, const uint8_t* Alle1, const uint8_t* Zuerst,
                                     const uint8_t* Innen, const Auszahlungstafel& Tafel, Tafelart Art, uint8_t* Ged,
                                     uint8_t* Gezogen, uint8_t* Zieht, uint8_t* Spanne, uint8_t* Sockel,
                                     uint8_t* Ausgaenge)
{
  switch (Art) {
    case Tafelart::Vorgabe:
      return zuegeBestimmenMit<V, false, Pawlow>(Lage, Typ, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen,
                                                 Vorgabebytes<V>, Ged, Gezogen, Zieht, Spanne, Sockel, Ausgaenge);
    case Tafelart::InBytes:
      return zuegeBestimmenMit<V, false, Pawlow>(Lage, Typ, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen,
                                                 Ausgangsbytes<V>(Tafel), Ged, Gezogen, Zieht, Spanne, Sockel,
                                                 Ausgaenge);
    case Tafelart::Breit:
      return zuegeBestimmenMit<V, true, Pawlow>(Lage, Typ, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen,
                                                Ausgangsbytes<V>(Tafel), Ged, Gezogen, Zieht, Spanne, Sockel,
                                                Ausgaenge);
  }
}

// Die Rümpfe in Vektoren V auf jeder Form; die Fassungen unten setzen sie ein.
// Zeigen hängt an keinem Nachbarn und rechnet auf jeder Nachbarschaft gleich.
template <class V>
KONTOR_RUMPF void zeigenIn(const Gitterform& G, const uint8_t* Typ, const uint8_t* Erinnert, const uint8_t* Gezogen,
                           bool Pawlow, uint8_t* Alle0, uint8_t* Alle1, uint8_t* Zeigt)
{
  inForm(
      G, tNachbarschaft::Moore, [&](const auto& Lage) __attribute__((always_inline)) {
        if (Pawlow)
          zeigenMit<V, true>(Lage, Typ, Erinnert, Gezogen, Alle0, Alle1, Zeigt);
        else
          zeigenMit<V, false>(Lage, Typ, Erinnert, Gezogen, Alle0, Alle1, Zeigt);
      });
}

template <class V>
KONTOR_RUMPF void eroeffnenIn(const Gitterform& G, tNachbarschaft N, const uint8_t* Zeigt, const uint8_t* Alle0,
                              const uint8_t* Alle1, uint8_t* Eroeffnet)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) {
        eroeffnenMit<V>(Lage, Zeigt, Alle0, Alle1, Eroeffnet);
      });
}

template <class V>
KONTOR_RUMPF void zuegeBestimmenIn(const Gitterform& G, tNachbarschaft N, const uint8_t* Typ, bool Pawlow,
                                   const uint8_t* Zeigt, const uint8_t* Eroeffnet, const uint8_t* Alle0,
                                   const uint8_t* Alle1, const uint8_t* Zuerst, const uint8_t* Innen,
                                   const Auszahlungstafel& Tafel, Tafelart Art, uint8_t* Ged, uint8_t* Gezogen,
                                   uint8_t* Zieht, uint8_t* Spanne, uint8_t* Sockel, uint8_t* Ausgaenge)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) {
        if (Pawlow)
          zuegeBestimmenNach<V, true>(Lage, Typ, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Art, Ged,
                                      Gezogen, Zieht, Spanne, Sockel, Ausgaenge);
        else
          zuegeBestimmenNach<V, false>(Lage, Typ, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Art, Ged,
                                       Gezogen, Zieht, Spanne, Sockel, Ausgaenge);
      });
}

template <class V>
KONTOR_RUMPF void spannenBreitIn(const Gitterform& G, tNachbarschaft N, const uint8_t* Ausgaenge,
                                 const Auszahlungstafel& Tafel, uint16_t* Spanne, uint16_t* Sockel)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) {
        spannenBreitMit<V>(Lage, Ausgaenge, Tafel, Spanne, Sockel);
      });
}

// Die Durchgänge für jeden Prozessor, in 32 Bytes
KONTOR_ALLGEMEIN void zeigen(const Gitterform& G, const uint8_t* Typ, const uint8_t* Erinnert, const uint8_t* Gezogen,
                             bool Pawlow, uint8_t* Alle0, uint8_t* Alle1, uint8_t* Zeigt)
{
  zeigenIn<Bytes>(G, Typ, Erinnert, Gezogen, Pawlow, Alle0, Alle1, Zeigt);
}

KONTOR_ALLGEMEIN void eroeffnen(const Gitterform& G, tNachbarschaft N, const uint8_t* Zeigt, const uint8_t* Alle0,
                                const uint8_t* Alle1, uint8_t* Eroeffnet)
{
  eroeffnenIn<Bytes>(G, N, Zeigt, Alle0, Alle1, Eroeffnet);
}

KONTOR_ALLGEMEIN void zuegeBestimmen(const Gitterform& G, tNachbarschaft N, const uint8_t* Typ, bool Pawlow,
                                     const uint8_t* Zeigt, const uint8_t* Eroeffnet, const uint8_t* Alle0,
                                     const uint8_t* Alle1, const uint8_t* Zuerst, const uint8_t* Innen,
                                     const Auszahlungstafel& Tafel, Tafelart Art, uint8_t* Ged, uint8_t* Gezogen,
                                     uint8_t* Zieht, uint8_t* Spanne, uint8_t* Sockel, uint8_t* Ausgaenge)
{
  zuegeBestimmenIn<Bytes>(G, N, Typ, Pawlow, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Art, Ged, Gezogen,
                          Zieht, Spanne, Sockel, Ausgaenge);
}

KONTOR_ALLGEMEIN void spannenBreit(const Gitterform& G, tNachbarschaft N, const uint8_t* Ausgaenge,
                                   const Auszahlungstafel& Tafel, uint16_t* Spanne, uint16_t* Sockel)
{
  spannenBreitIn<Bytes>(G, N, Ausgaenge, Tafel, Spanne, Sockel);
}

#ifdef KONTOR_MIT_AVX2
// Dieselben mit AVX2, nur gerufen, wenn prozessorKannAvx2()
KONTOR_AVX2 void zeigenAvx2(const Gitterform& G, const uint8_t* Typ, const uint8_t* Erinnert, const uint8_t* Gezogen,
                            bool Pawlow, uint8_t* Alle0, uint8_t* Alle1, uint8_t* Zeigt)
{
  zeigenIn<Bytes>(G, Typ, Erinnert, Gezogen, Pawlow, Alle0, Alle1, Zeigt);
}

KONTOR_AVX2 void eroeffnenAvx2(const Gitterform& G, tNachbarschaft N, const uint8_t* Zeigt, const uint8_t* Alle0,
                               const uint8_t* Alle1, uint8_t* Eroeffnet)
{
  eroeffnenIn<Bytes>(G, N, Zeigt, Alle0, Alle1, Eroeffnet);
}

KONTOR_AVX2 void zuegeBestimmenAvx2(const Gitterform& G, tNachbarschaft N, const uint8_t* Typ, bool Pawlow,
                                    const uint8_t* Zeigt, const uint8_t* Eroeffnet, const uint8_t* Alle0,
                                    const uint8_t* Alle1, const uint8_t* Zuerst, const uint8_t* Innen,
                                    const Auszahlungstafel& Tafel, Tafelart Art, uint8_t* Ged, uint8_t* Gezogen,
                                    uint8_t* Zieht, uint8_t* Spanne, uint8_t* Sockel, uint8_t* Ausgaenge)
{
  zuegeBestimmenIn<Bytes>(G, N, Typ, Pawlow, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Art, Ged, Gezogen,
                          Zieht, Spanne, Sockel, Ausgaenge);
}

KONTOR_AVX2 void spannenBreitAvx2(const Gitterform& G, tNachbarschaft N, const uint8_t* Ausgaenge,
                                  const Auszahlungstafel& Tafel, uint16_t* Spanne, uint16_t* Sockel)
{
  spannenBreitIn<Bytes>(G, N, Ausgaenge, Tafel, Spanne, Sockel);
}
#endif

#ifdef KONTOR_MIT_AVX2
// Dieselben mit AVX-512 in 64 Bytes, nur gerufen, wenn prozessorKannAvx512()
KONTOR_AVX512 void zeigenAvx512(const Gitterform& G, const uint8_t* Typ, const uint8_t* Erinnert,
                                const uint8_t* Gezogen, bool Pawlow, uint8_t* Alle0, uint8_t* Alle1, uint8_t* Zeigt)
{
  zeigenIn<Bytes64>(G, Typ, Erinnert, Gezogen, Pawlow, Alle0, Alle1, Zeigt);
}

KONTOR_AVX512 void eroeffnenAvx512(const Gitterform& G, tNachbarschaft N, const uint8_t* Zeigt, const uint8_t* Alle0,
                                   const uint8_t* Alle1, uint8_t* Eroeffnet)
{
  eroeffnenIn<Bytes64>(G, N, Zeigt, Alle0, Alle1, Eroeffnet);
}

KONTOR_AVX512 void zuegeBestimmenAvx512(const Gitterform& G, tNachbarschaft N, const uint8_t* Typ, bool Pawlow,
                                        const uint8_t* Zeigt, const uint8_t* Eroeffnet, const uint8_t* Alle0,
                                        const uint8_t* Alle1, const uint8_t* Zuerst, const uint8_t* Innen,
                                        const Auszahlungstafel& Tafel, Tafelart Art, uint8_t* Ged, uint8_t* Gezogen,
                                        uint8_t* Zieht, uint8_t* Spanne, uint8_t* Sockel, uint8_t* Ausgaenge)
{
  zuegeBestimmenIn<Bytes64>(G, N, Typ, Pawlow, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Art, Ged, Gezogen,
                            Zieht, Spanne, Sockel, Ausgaenge);
}

KONTOR_AVX512 void spannenBreitAvx512(const Gitterform& G, tNachbarschaft N, const uint8_t* Ausgaenge,
                                      const Auszahlungstafel& Tafel, uint16_t* Spanne, uint16_t* Sockel)
{
  spannenBreitIn<Bytes64>(G, N, Ausgaenge, Tafel, Spanne, Sockel);
}
#endif

}  // namespace

constinit const Zugfassung ZuegeAllgemein{&zeigen, &eroeffnen, &zuegeBestimmen, &spannenBreit};
#ifdef KONTOR_MIT_AVX2
constinit const Zugfassung ZuegeAvx2{&zeigenAvx2, &eroeffnenAvx2, &zuegeBestimmenAvx2, &spannenBreitAvx2};
constinit const Zugfassung ZuegeAvx512{&zeigenAvx512, &eroeffnenAvx512, &zuegeBestimmenAvx512, &spannenBreitAvx512};
#endif

}  // namespace gitter
