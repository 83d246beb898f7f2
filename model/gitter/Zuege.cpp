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
template <class V>
KONTOR_RUMPF V vonDenNachbarn(const uint8_t* X, int32_t i)
{
  static constexpr V Bit[8] = {alle<V>(1),  alle<V>(2),  alle<V>(4),  alle<V>(8),
                               alle<V>(16), alle<V>(32), alle<V>(64), alle<V>(128)};
  V Vorne{}, Hinten{};
  for (int32_t d = 1; d <= 4; ++d) Vorne |= hole<V>(X + i + Versatz(d)) & Bit[d + 3];
  for (int32_t d = 5; d <= 8; ++d) Hinten |= hole<V>(X + i + Versatz(d)) & Bit[d - 5];
  return rechts(Vorne, 4) | links(Hinten, 4);
}

// Über alle Orte von Erster bis Ende in Vektoren von n Feldern; der letzte
// überlappt den vorletzten, was nichts ändert, weil jeder Ort nur aus anderen
// Feldern rechnet. So liest und schreibt kein Vektor vor Erster oder hinter Ende.
template <int32_t n, class F>
KONTOR_RUMPF void jederVektor(F f)
{
  static_assert(Ende - n >= Erster, "der letzte Vektor beginnt nicht vor dem ersten");
  for (int32_t i = Erster; i < Ende; i += n) f(std::min(i, Ende - n));
}
template <class V, class F>
KONTOR_RUMPF void jederVektor(F f)
{
  jederVektor<static_cast<int32_t>(sizeof(V))>(f);
}

// Spalte 0 von Alle0/Alle1 der Tafel, als Maske eines Bytes
constexpr std::array<uint8_t, 4> AlleBytes(int32_t Erinnerung)
{
  std::array<uint8_t, 4> T{};
  for (int32_t t = 0; t < 4; ++t) T[t] = Kooperiert[t][Erinnerung] ? 0xFF : 0;
  return T;
}
constexpr std::array<uint8_t, 4> Alle0Tafel = AlleBytes(0);
constexpr std::array<uint8_t, 4> Alle1Tafel = AlleBytes(1);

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
template <class V>
KONTOR_RUMPF void zeigenMit(const uint8_t* Typ, const uint8_t* Erinnert, uint8_t* Alle0, uint8_t* Alle1, uint8_t* Zeigt)
{
  jederVektor<V>([&](int32_t i) __attribute__((always_inline)) {
    static constexpr V Tafel0[4] = {alle<V>(Alle0Tafel[0]), alle<V>(Alle0Tafel[1]), alle<V>(Alle0Tafel[2]),
                                    alle<V>(Alle0Tafel[3])};
    static constexpr V Tafel1[4] = {alle<V>(Alle1Tafel[0]), alle<V>(Alle1Tafel[1]), alle<V>(Alle1Tafel[2]),
                                    alle<V>(Alle1Tafel[3])};
    const V T = hole<V>(Typ + i);
    const V Bit0 = maske(T, 0), Bit1 = maske(T, 1);
    V A0{}, A1{};
    for (int32_t t = 0; t < 4; ++t) {
      const V Ist = ((t & 1) ? Bit0 : ~Bit0) & ((t & 2) ? Bit1 : ~Bit1);
      A0 |= Ist & Tafel0[t];
      A1 |= Ist & Tafel1[t];
    }
    speichere(Alle0 + i, A0);
    speichere(Alle1 + i, A1);
    speichere(Zeigt + i, verhalten(A0, A1, hole<V>(Erinnert + i)));
  });
}

template <class V>
KONTOR_RUMPF void eroeffnenMit(const uint8_t* Zeigt, const uint8_t* Alle0, const uint8_t* Alle1, uint8_t* Eroeffnet)
{
  jederVektor<V>([&](int32_t i) __attribute__((always_inline)) {
    speichere(Eroeffnet + i, verhalten(hole<V>(Alle0 + i), hole<V>(Alle1 + i), vonDenNachbarn<V>(Zeigt, i)));
  });
}

// Die Ausgänge aller Geschäfte: wer kooperiert, was es zahlt, ob es zieht.
// Breit: nur die Richtungen je Ausgang, für spannenBreit; sonst Spannen und Sockel in Bytes.
template <class V, bool Breit>
KONTOR_RUMPF void zuegeBestimmenMit(const uint8_t* Zeigt, const uint8_t* Eroeffnet, const uint8_t* Alle0,
                                    const uint8_t* Alle1, const uint8_t* Zuerst, const uint8_t* Innen,
                                    const Ausgangsbytes<V>& Tafel, uint8_t* Ged, uint8_t* Zieht,
                                    uint8_t (&Spanne)[8][Orte], uint8_t* Sockel, uint8_t (&Ausgaenge)[4][Orte])
{
  jederVektor<V>([&](int32_t i) __attribute__((always_inline)) {
    const V Z = hole<V>(Zuerst + i);
    const V In = hole<V>(Innen + i);
    const V Seine = (vonDenNachbarn<V>(Zeigt, i) & Z) | (vonDenNachbarn<V>(Eroeffnet, i) & ~Z);
    const V Meine = verhalten(hole<V>(Alle0 + i), hole<V>(Alle1 + i), Seine);
    speichere(Ged + i, Seine);
    // Je Ausgang die Geschäfte, in denen er eintritt; [meine][seine]
    const V Ausgang[2][2] = {{~Meine & ~Seine, ~Meine & Seine}, {Meine & ~Seine, Meine & Seine}};
    V Zuege{};
    for (int32_t m = 0; m < 2; ++m)
      for (int32_t s = 0; s < 2; ++s) Zuege |= Ausgang[m][s] & Tafel.Zug[m][s];
    // Die Züge je Feld: Bits gezählt, erst paarweise, dann je vier, dann je Byte
    constexpr V M1 = alle<V>(0x55), M2 = alle<V>(0x33), M4 = alle<V>(0x0F);
    V z = Zuege & In;
    z = z - (rechts(z, 1) & M1);
    z = (z & M2) + (rechts(z, 2) & M2);
    speichere(Zieht + i, (z + rechts(z, 4)) & M4);
    if constexpr (Breit) {
      for (int32_t m = 0; m < 2; ++m)
        for (int32_t s = 0; s < 2; ++s) speichere(&Ausgaenge[Ausgangsnummer(m, s)][i], Ausgang[m][s] & In);
      return;
    }
    // Die Sockel hängen an keinem Zug: eine Summe je Feld über alle acht Geschäfte
    V Sockeln{};
    for (int32_t d = 0; d < 8; ++d) {
      V Spannen{};
      for (int32_t m = 0; m < 2; ++m)
        for (int32_t s = 0; s < 2; ++s) {
          const V Trifft = maske(Ausgang[m][s], d) & In;
          Spannen |= Trifft & Tafel.Spanne[m][s];
          Sockeln += Trifft & Tafel.Sockel[m][s];
        }
      speichere(&Spanne[d][i], Spannen);
    }
    speichere(Sockel + i, Sockeln);
  });
}

// Spannen und Sockel in 16 Bit aus den Richtungen jedes Ausgangs, für
// Auszahlungen, die nicht in ein Byte passen; je Vektor halb so viele Felder wie Bytes in V.
template <class V>
KONTOR_RUMPF void spannenBreitMit(const uint8_t (&Ausgaenge)[4][Orte], const Auszahlungstafel& Tafel,
                                  uint16_t (&Spanne)[8][Orte], uint16_t* Sockel)
{
  using Worte = WorteZu<V>;
  using Halbe = typename Spuren<V>::Halbe;
  constexpr int32_t n = static_cast<int32_t>(sizeof(Worte) / sizeof(uint16_t));
  jederVektor<n>([&](int32_t i) __attribute__((always_inline)) {
    Worte A[4];
    for (size_t k = 0; k < 4; ++k) A[k] = __builtin_convertvector(hole<Halbe>(&Ausgaenge[k][i]), Worte);
    Worte Sockeln{};
    for (int32_t d = 0; d < 8; ++d) {
      Worte Spannen{};
      for (int32_t m = 0; m < 2; ++m)
        for (int32_t s = 0; s < 2; ++s) {
          const Worte Trifft = Worte{} - ((A[Ausgangsnummer(m, s)] >> d) & 1);
          Spannen |= Trifft & static_cast<uint16_t>(Tafel.A[m][s].Spanne);
          Sockeln += Trifft & static_cast<uint16_t>(Tafel.A[m][s].Sockel);
        }
      speichere(&Spanne[d][i], Spannen);
    }
    speichere(&Sockel[i], Sockeln);
  });
}

// Die Vorgabe als Konstante: so fallen die Ausgänge ohne Zug oder ohne Sockel
// schon beim Übersetzen weg, wie in jedem Lauf ohne eigenen Aufbau.
template <class V>
constexpr Ausgangsbytes<V> Vorgabebytes{Auszahlungstafel(Standardauszahlung)};

template <class V>
KONTOR_RUMPF void zuegeBestimmenNach(const uint8_t* Zeigt, const uint8_t* Eroeffnet, const uint8_t* Alle0,
                                     const uint8_t* Alle1, const uint8_t* Zuerst, const uint8_t* Innen,
                                     const Auszahlungstafel& Tafel, Tafelart Art, uint8_t* Ged, uint8_t* Zieht,
                                     uint8_t (&Spanne)[8][Orte], uint8_t* Sockel, uint8_t (&Ausgaenge)[4][Orte])
{
  switch (Art) {
    case Tafelart::Vorgabe:
      return zuegeBestimmenMit<V, false>(Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Vorgabebytes<V>, Ged, Zieht,
                                         Spanne, Sockel, Ausgaenge);
    case Tafelart::InBytes:
      return zuegeBestimmenMit<V, false>(Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Ausgangsbytes<V>(Tafel), Ged,
                                         Zieht, Spanne, Sockel, Ausgaenge);
    case Tafelart::Breit:
      return zuegeBestimmenMit<V, true>(Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Ausgangsbytes<V>(Tafel), Ged,
                                        Zieht, Spanne, Sockel, Ausgaenge);
  }
}

// Die Durchgänge für jeden Prozessor und AVX2, in 32 Bytes
KONTOR_VEKTOREN void zeigen(const uint8_t* Typ, const uint8_t* Erinnert, uint8_t* Alle0, uint8_t* Alle1, uint8_t* Zeigt)
{
  zeigenMit<Bytes>(Typ, Erinnert, Alle0, Alle1, Zeigt);
}

KONTOR_VEKTOREN void eroeffnen(const uint8_t* Zeigt, const uint8_t* Alle0, const uint8_t* Alle1, uint8_t* Eroeffnet)
{
  eroeffnenMit<Bytes>(Zeigt, Alle0, Alle1, Eroeffnet);
}

KONTOR_VEKTOREN void zuegeBestimmen(const uint8_t* Zeigt, const uint8_t* Eroeffnet, const uint8_t* Alle0,
                                    const uint8_t* Alle1, const uint8_t* Zuerst, const uint8_t* Innen,
                                    const Auszahlungstafel& Tafel, Tafelart Art, uint8_t* Ged, uint8_t* Zieht,
                                    uint8_t (&Spanne)[8][Orte], uint8_t* Sockel, uint8_t (&Ausgaenge)[4][Orte])
{
  zuegeBestimmenNach<Bytes>(Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Art, Ged, Zieht, Spanne, Sockel,
                            Ausgaenge);
}

KONTOR_VEKTOREN void spannenBreit(const uint8_t (&Ausgaenge)[4][Orte], const Auszahlungstafel& Tafel,
                                  uint16_t (&Spanne)[8][Orte], uint16_t* Sockel)
{
  spannenBreitMit<Bytes>(Ausgaenge, Tafel, Spanne, Sockel);
}

#ifdef KONTOR_MIT_AVX2
// Dieselben mit AVX-512 in 64 Bytes, nur gerufen, wenn prozessorKannAvx512()
KONTOR_AVX512 void zeigenAvx512(const uint8_t* Typ, const uint8_t* Erinnert, uint8_t* Alle0, uint8_t* Alle1,
                                uint8_t* Zeigt)
{
  zeigenMit<Bytes64>(Typ, Erinnert, Alle0, Alle1, Zeigt);
}

KONTOR_AVX512 void eroeffnenAvx512(const uint8_t* Zeigt, const uint8_t* Alle0, const uint8_t* Alle1, uint8_t* Eroeffnet)
{
  eroeffnenMit<Bytes64>(Zeigt, Alle0, Alle1, Eroeffnet);
}

KONTOR_AVX512 void zuegeBestimmenAvx512(const uint8_t* Zeigt, const uint8_t* Eroeffnet, const uint8_t* Alle0,
                                        const uint8_t* Alle1, const uint8_t* Zuerst, const uint8_t* Innen,
                                        const Auszahlungstafel& Tafel, Tafelart Art, uint8_t* Ged, uint8_t* Zieht,
                                        uint8_t (&Spanne)[8][Orte], uint8_t* Sockel, uint8_t (&Ausgaenge)[4][Orte])
{
  zuegeBestimmenNach<Bytes64>(Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Art, Ged, Zieht, Spanne, Sockel,
                              Ausgaenge);
}

KONTOR_AVX512 void spannenBreitAvx512(const uint8_t (&Ausgaenge)[4][Orte], const Auszahlungstafel& Tafel,
                                      uint16_t (&Spanne)[8][Orte], uint16_t* Sockel)
{
  spannenBreitMit<Bytes64>(Ausgaenge, Tafel, Spanne, Sockel);
}
#endif

}  // namespace

constinit const Zugfassung ZuegeAllgemein{&zeigen, &eroeffnen, &zuegeBestimmen, &spannenBreit};
#ifdef KONTOR_MIT_AVX2
constinit const Zugfassung ZuegeAvx512{&zeigenAvx512, &eroeffnenAvx512, &zuegeBestimmenAvx512, &spannenBreitAvx512};
#endif

}  // namespace gitter
