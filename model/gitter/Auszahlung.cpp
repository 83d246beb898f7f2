#include "model/gitter/Auszahlung.h"

#include "model/gitter/Vektoren.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace gitter {
namespace {

// Blöcke von 16 Feldern ab einem durch 16 teilbaren Ort; der letzte reicht über
// Ende hinaus. Die Felder davor und danach sind Rand, ziehen nicht und zahlen 0.
constexpr int32_t Blockfelder = 16;
template <class F>
constexpr int32_t BlockVon(const F& Lage)
{
  return Lage.Erster / Blockfelder * Blockfelder;
}
static_assert(Vorgabeform::Erster / Blockfelder * Blockfelder +
                  (Vorgabeform::Ende + Blockfelder - 1) / Blockfelder * Blockfelder <=
              Vorgabeform::Orte + Polster);

// Für jeden Prozessor, in Vektoren aus vier 32-Bit-Spuren, die jeder Befehlssatz
// hat: jedes Feld eines Blocks beginnt mit dem Zustand vor dem Block, um die
// Züge der Felder vor ihm im Block gesprungen; von Block zu Block wandert nur
// dieser eine Zustand, und die vier Vektoren eines Blocks warten nicht
// aufeinander. Vektor b hält in Spur j das Feld 4j+b: so kommen die Bytes der
// Ebenen mit einem Laden je Block und einer Verschiebung je Vektor in die
// Spuren, ohne Umordnen, das nicht jeder Befehlssatz hat. Die oberen 32 Bit von
// Zustand × Spanne aus den oberen 24 Bit und dem unteren Byte des Zustands: mit
// Spannen unter 2^8 bleiben beide Teilprodukte und ihre Summe unter 2^32, und
// das kleine passt in die untere 16-Bit-Hälfte der Spur, als Produkt von
// 16-Bit-Spuren, das auch der allgemeine Befehlssatz in einem Befehl hat.
template <class F>
KONTOR_RUMPF uint32_t auszahlenAllgemeinMit(const F& Lage, const uint8_t* Spanne, const uint8_t* Sockel,
                                            const uint8_t* Zuege, uint32_t Zustand, uint32_t* Gewinn)
{
  constexpr int32_t Vektoren = Blockfelder / 4;
  constexpr Viere Byte = {0xFF, 0xFF, 0xFF, 0xFF};
  for (int32_t i0 = BlockVon(Lage); i0 < Lage.Ende; i0 += Blockfelder) {
    uint32_t Davor[Blockfelder + 1] = {};
    for (int32_t f = 0; f < Blockfelder; ++f) Davor[f + 1] = Davor[f] + Zuege[i0 + f];
    // Die Anfänge Spur für Spur in die Vektoren gesetzt, nicht über den
    // Speicher: vier einzelne Schreibzugriffe, als ein Vektor gelesen, warteten
    // aufeinander.
    const auto Anfang = [&](int32_t f) { return Sprung[Davor[f]](Zustand); };
    Viere z[Vektoren], Summe[Vektoren];
    const Viere Sockeln = hole<Viere>(&Sockel[i0]);
    for (int32_t b = 0; b < Vektoren; ++b) {
      z[b] = Viere{Anfang(b), Anfang(4 + b), Anfang(8 + b), Anfang(12 + b)};
      Summe[b] = (Sockeln >> (8 * b)) & Byte;
    }
    Zustand = Sprung[Davor[Blockfelder]](Zustand);
    for (int32_t d = 0; d < F::Anzahl; ++d) {
      const Viere Spannen = hole<Viere>(Spanne + d * Lage.Abstand + i0);
      for (int32_t b = 0; b < Vektoren; ++b) {
        const Viere n = (Spannen >> (8 * b)) & Byte;
        const Viere Zieht = alsTyp<Viere>(VierMasken(n != 0));
        z[b] ^= (z[b] ^ (z[b] * RandFaktor + 1u)) & Zieht;
        const Viere Unten = alsTyp<Viere>(alsTyp<AchtHalbe>(z[b] & Byte) * alsTyp<AchtHalbe>(n));
        const Viere Hoch = ((z[b] >> 8) * n + (Unten >> 8)) >> 24;
        Summe[b] += Hoch;
      }
    }
    for (int32_t b = 0; b < Vektoren; ++b)
      for (int32_t j = 0; j < 4; ++j) Gewinn[i0 + 4 * j + b] = Summe[b][j];
  }
  return Zustand;
}

#ifdef KONTOR_MIT_AVX2
constexpr int32_t Bloecke = 4;
template <class F>
constexpr int32_t AuszahlungVon(const F& Lage)
{
  return Lage.Erster / 8 * 8;
}

// Die Sprünge um Schritt × j Züge, j = 0 bis 7, als Faktoren und Summanden;
// vor einer Spur eines Blocks von acht liegen höchstens 7 × 8 Züge.
using Achtsprung = std::array<uint32_t, 8>;
constexpr std::array<Achtsprung, 2> Sprungtafel(int32_t Schritt)
{
  std::array<Achtsprung, 2> T{};
  for (size_t j = 0; j < 8; ++j) {
    T[0][j] = Sprung[static_cast<size_t>(Schritt) * j].Faktor;
    T[1][j] = Sprung[static_cast<size_t>(Schritt) * j].Summand;
  }
  return T;
}
constexpr std::array<Achtsprung, 2> Einersprung = Sprungtafel(1);
constexpr std::array<Achtsprung, 2> Achtersprung = Sprungtafel(8);

// Dasselbe mit acht Feldern nebeneinander, eines je Spur, und mehreren Blöcken
// zugleich, damit die Kette der Zustände eines Blocks nicht auf sich selbst
// wartet. Den Anfang jeder Spur geben zwei Sprünge vom Zustand vor dem Block um
// die Zahl der Züge vor ihr im Block; von Block zu Block wandert nur dieser eine
// Zustand. Das Produkt 32 × 32 → 64 Bit haben die Vektoren in den geraden
// Spuren; für die ungeraden um eine Spur versetzt.
//
// Die Spannen und Sockel in Bytes oder, für Auszahlungen darüber, in 16 Bit;
// beides wird auf 32 Bit je Spur erweitert, und das Produkt rechnet mit jeder Spanne.
template <class E>
KONTOR_AVX2 inline __m256i achtIn32(const E* Adresse)
{
  if constexpr (sizeof(E) == 1)
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Adresse)));
  else
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Adresse)));
}

template <class F, class E>
KONTOR_AVX2 uint32_t auszahlenAvx2(const F& Lage, const E* Spanne, const E* Sockel, const uint8_t* Zuege,
                                   uint32_t Zustand, uint32_t* Gewinn)
{
  constexpr int32_t Breite = 8 * Bloecke;
  const __m256i Faktor = _mm256_set1_epi32(static_cast<int32_t>(RandFaktor));
  const __m256i Eins = _mm256_set1_epi32(1);
  const __m256i Null = _mm256_setzero_si256();
  const auto Tafel = [](const Achtsprung& T)
                         KONTOR_AVX2 { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(T.data())); };
  const __m256i Faktor1 = Tafel(Einersprung[0]), Summand1 = Tafel(Einersprung[1]);
  const __m256i Faktor8 = Tafel(Achtersprung[0]), Summand8 = Tafel(Achtersprung[1]);
  const __m256i Sieben = _mm256_set1_epi32(7);
  for (int32_t i0 = AuszahlungVon(Lage); i0 < Lage.Ende; i0 += Breite) {
    __m256i z[Bloecke], Summe[Bloecke];
    for (int32_t b = 0; b < Bloecke; ++b) {
      // Die Züge vor jeder Spur im Block, als Summe über die Spuren davor
      const __m256i n = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Zuege + i0 + 8 * b)));
      __m256i Bis = _mm256_add_epi32(n, _mm256_slli_si256(n, 4));
      Bis = _mm256_add_epi32(Bis, _mm256_slli_si256(Bis, 8));
      Bis = _mm256_add_epi32(Bis, _mm256_shuffle_epi32(_mm256_permute2x128_si256(Bis, Bis, 0x08), 0xFF));
      const __m256i Davor = _mm256_sub_epi32(Bis, n);
      // Jede Spur springt vom Zustand vor dem Block um so viele Züge: erst um
      // Davor mod 8, dann um 8 × (Davor / 8), beide Sprünge aus einer Tafel von acht
      const __m256i Einer = _mm256_and_si256(Davor, Sieben), Achter = _mm256_srli_epi32(Davor, 3);
      z[b] = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int32_t>(Zustand)),
                                                 _mm256_permutevar8x32_epi32(Faktor1, Einer)),
                              _mm256_permutevar8x32_epi32(Summand1, Einer));
      z[b] = _mm256_add_epi32(_mm256_mullo_epi32(z[b], _mm256_permutevar8x32_epi32(Faktor8, Achter)),
                              _mm256_permutevar8x32_epi32(Summand8, Achter));
      Zustand = Sprung[static_cast<size_t>(_mm256_extract_epi32(Bis, 7))](Zustand);
      Summe[b] = achtIn32(Sockel + i0 + 8 * b);
    }
    for (int32_t d = 0; d < F::Anzahl; ++d)
      for (int32_t b = 0; b < Bloecke; ++b) {
        const int32_t i = i0 + 8 * b;
        const __m256i n = achtIn32(Spanne + d * Lage.Abstand + i);
        const __m256i Neu = _mm256_add_epi32(_mm256_mullo_epi32(z[b], Faktor), Eins);
        z[b] = _mm256_blendv_epi8(z[b], Neu, _mm256_cmpgt_epi32(n, Null));
        const __m256i Gerade = _mm256_srli_epi64(_mm256_mul_epu32(z[b], n), 32);
        const __m256i Ungerade = _mm256_mul_epu32(_mm256_srli_epi64(z[b], 32), _mm256_srli_epi64(n, 32));
        Summe[b] = _mm256_add_epi32(Summe[b], _mm256_blend_epi32(Gerade, Ungerade, 0xAA));
      }
    for (int32_t b = 0; b < Bloecke; ++b)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Gewinn + i0 + 8 * b), Summe[b]);
  }
  return Zustand;
}

// Die Sprünge um j und um 16 × j Züge, j = 0 bis 15, als Faktoren und Summanden;
// vor einer Spur eines Blocks von 16 liegen höchstens 15 × 8 Züge, also
// höchstens 7 Sechzehner.
using Sechzehnsprung = std::array<uint32_t, 16>;
constexpr std::array<Sechzehnsprung, 2> Sprungtafel16(int32_t Schritt)
{
  std::array<Sechzehnsprung, 2> T{};
  for (size_t j = 0; j < 16; ++j) {
    const size_t z = std::min<size_t>(static_cast<size_t>(Schritt) * j, Sprung.size() - 1);
    T[0][j] = Sprung[z].Faktor;
    T[1][j] = Sprung[z].Summand;
  }
  return T;
}
constexpr std::array<Sechzehnsprung, 2> Einersprung16 = Sprungtafel16(1);
constexpr std::array<Sechzehnsprung, 2> Sechzehnersprung = Sprungtafel16(16);
static_assert(15 * 8 / 16 < 8 && 16 * 7 < static_cast<int32_t>(Sprung.size()));

template <class E>
KONTOR_AVX512 inline __m512i sechzehnIn32(const E* Adresse)
{
  if constexpr (sizeof(E) == 1)
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Adresse)));
  else
    return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Adresse)));
}

// Dasselbe mit AVX-512: 16 Felder je Vektor, der Schritt nur in den Spuren mit
// Spanne, die Summe der Züge vor jeder Spur aus einem Produkt je acht Bytes wie
// in der Fassung mit PCG32, der Sprung dorthin aus zwei Tafeln von 16.
template <class F, class E>
KONTOR_AVX512 uint32_t auszahlenAvx512(const F& Lage, const E* Spanne, const E* Sockel, const uint8_t* Zuege,
                                       uint32_t Zustand, uint32_t* Gewinn)
{
  constexpr int32_t Vektoren = 4;
  constexpr int32_t Breite = 16 * Vektoren;
  static_assert(Breite <= Polster);
  const __m512i Faktor = _mm512_set1_epi32(static_cast<int32_t>(RandFaktor));
  const __m512i Eins = _mm512_set1_epi32(1);
  const auto Tafel = [](const Sechzehnsprung& T)
                         KONTOR_AVX512 { return _mm512_loadu_si512(static_cast<const void*>(T.data())); };
  const __m512i Faktor1 = Tafel(Einersprung16[0]), Summand1 = Tafel(Einersprung16[1]);
  const __m512i Faktor16 = Tafel(Sechzehnersprung[0]), Summand16 = Tafel(Sechzehnersprung[1]);
  const __m512i Fuenfzehn = _mm512_set1_epi32(15);
  for (int32_t i0 = AuszahlungVon(Lage); i0 < Lage.Ende; i0 += Breite) {
    // Gerade und Ungerade: die Summen der Spuren 2k und 2k+1, jede in der oberen
    // Hälfte der 64-Bit-Spur k, wo das Produkt mit der Spanne seinen Anteil hat;
    // so entfällt das Verschieben und Mischen in jedem Schritt. Die untere Hälfte
    // sammelt Reste und trägt nie in die obere über.
    __m512i z[Vektoren], Gerade[Vektoren], Ungerade[Vektoren];
    for (int32_t b = 0; b < Vektoren; ++b) {
      const int32_t i = i0 + 16 * b;
      // Die Züge vor jedem Feld, acht Bytes auf einmal: das Produkt mit
      // 0x0101…0100 summiert in jedem Byte alle davor (höchstens 15 × 8 = 120).
      uint64_t Zug[2];
      std::memcpy(Zug, Zuege + i, sizeof Zug);
      constexpr uint64_t Davorsumme = 0x0101010101010100u, Einser = 0x0101010101010101u;
      const uint64_t Halbe = (Zug[0] * Einser) >> 56;
      const uint64_t Davor1 = Zug[1] * Davorsumme + Halbe * Einser;
      const __m512i Davor =
          _mm512_cvtepu8_epi32(_mm_set_epi64x(static_cast<int64_t>(Davor1), static_cast<int64_t>(Zug[0] * Davorsumme)));
      const __m512i Einer = _mm512_and_si512(Davor, Fuenfzehn), Sechzehner = _mm512_srli_epi32(Davor, 4);
      z[b] = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_set1_epi32(static_cast<int32_t>(Zustand)),
                                                 _mm512_permutexvar_epi32(Einer, Faktor1)),
                              _mm512_permutexvar_epi32(Einer, Summand1));
      z[b] = _mm512_add_epi32(_mm512_mullo_epi32(z[b], _mm512_permutexvar_epi32(Sechzehner, Faktor16)),
                              _mm512_permutexvar_epi32(Sechzehner, Summand16));
      Zustand = Sprung[static_cast<size_t>((Davor1 >> 56) + (Zug[1] >> 56))](Zustand);
      const __m512i Sockeln = sechzehnIn32(Sockel + i);
      Gerade[b] = _mm512_slli_epi64(Sockeln, 32);
      Ungerade[b] = _mm512_maskz_mov_epi32(0xAAAA, Sockeln);
    }
    for (int32_t d = 0; d < F::Anzahl; ++d)
      for (int32_t b = 0; b < Vektoren; ++b) {
        const __m512i n = sechzehnIn32(Spanne + d * Lage.Abstand + i0 + 16 * b);
        z[b] = _mm512_mask_add_epi32(z[b], _mm512_test_epi32_mask(n, n), _mm512_mullo_epi32(z[b], Faktor), Eins);
        Gerade[b] = _mm512_add_epi32(Gerade[b], _mm512_mul_epu32(z[b], n));
        Ungerade[b] =
            _mm512_add_epi32(Ungerade[b], _mm512_mul_epu32(_mm512_srli_epi64(z[b], 32), _mm512_srli_epi64(n, 32)));
      }
    __m512i Summe[Vektoren];
    for (int32_t b = 0; b < Vektoren; ++b)
      Summe[b] = _mm512_mask_blend_epi32(0xAAAA, _mm512_srli_epi64(Gerade[b], 32), Ungerade[b]);
    for (int32_t b = 0; b < Vektoren; ++b) _mm512_storeu_si512(static_cast<void*>(Gewinn + i0 + 16 * b), Summe[b]);
  }
  return Zustand;
}
#endif

// Für Auszahlungen über ein Byte hinaus ohne AVX2: Feld für Feld in
// Laufreihenfolge, Geschäft für Geschäft, wie tPartner::spiele zieht. Die
// Felder des Randes haben keine Spanne und keinen Sockel und bleiben bei 0.
template <class F>
KONTOR_RUMPF uint32_t auszahlenEinzelnMit(const F& Lage, const uint16_t* Spanne, const uint16_t* Sockel,
                                          uint32_t Zustand, uint32_t* Gewinn)
{
  for (int32_t i = Lage.Erster; i < Lage.Ende; ++i) {
    uint32_t Summe = Sockel[i];
    for (int32_t d = 0; d < F::Anzahl; ++d) {
      const uint32_t n = Spanne[d * Lage.Abstand + i];
      if (n == 0) continue;
      Zustand = Zustand * RandFaktor + 1u;
      Summe += static_cast<uint32_t>((uint64_t{Zustand} * n) >> 32);
    }
    Gewinn[i] = Summe;
  }
  return Zustand;
}

// Dasselbe für PCG32: jedes Feld eines Blocks beginnt mit dem Zustand vor dem
// Block, um die Züge der Felder vor ihm gesprungen, und zieht in Spuren von 64
// Bit. Die Ausgabe kommt aus dem Zustand vor dem Schritt; wo eine Spanne 0 ist,
// zahlt das Produkt 0, und nur der Schritt bleibt aus.
constexpr std::array<PcgSprung, 16 * 8 + 1> PcgSprungtafel = [] {
  std::array<PcgSprung, 16 * 8 + 1> T{};
  for (int32_t z = 0; z <= 16 * 8; ++z) T[static_cast<size_t>(z)] = pcgSprung(z);
  return T;
}();

// Die Sprünge der Tafel mit dem Inkrement eines Laufs: je Sprung ein Produkt statt zwei
struct PcgSpruengeMit {
  std::array<uint64_t, PcgSprungtafel.size()> Faktor, Summand;
  explicit PcgSpruengeMit(uint64_t Inkrement)
  {
    for (size_t z = 0; z < PcgSprungtafel.size(); ++z) {
      Faktor[z] = PcgSprungtafel[z].Faktor;
      Summand[z] = PcgSprungtafel[z].Teil * Inkrement;
    }
  }
  uint64_t operator()(uint32_t Zuege, uint64_t Zustand) const { return Faktor[Zuege] * Zustand + Summand[Zuege]; }
};

// Für jede Form eine Funktion für sich: in einer für alle zusammen hielte der
// Übersetzer die Zustände nicht mehr in Registern.
template <class F, class E>
void auszahlenPcgMit(const F& Lage, const E* Spanne, const E* Sockel, const uint8_t* Zuege, tPcg32& G, uint32_t* Gewinn)
{
  using Vier64 = uint64_t __attribute__((vector_size(32)));
  using VierMasken64 = int64_t __attribute__((vector_size(32)));
  using VierBytes = uint8_t __attribute__((vector_size(4)));
  using VierHalbe = uint16_t __attribute__((vector_size(8)));
  using VierE = std::conditional_t<sizeof(E) == 1, VierBytes, VierHalbe>;
  constexpr int32_t Vektoren = Blockfelder / 4;
  constexpr Vier64 Unten32 = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  const uint64_t Inkrement = G.Inkrement;
  const PcgSpruengeMit Springe(Inkrement);
  uint64_t Zustand = G.Zustand;
  for (int32_t i0 = BlockVon(Lage); i0 < Lage.Ende; i0 += Blockfelder) {
    uint32_t Davor[Blockfelder + 1] = {};
    for (int32_t f = 0; f < Blockfelder; ++f) Davor[f + 1] = Davor[f] + Zuege[i0 + f];
    const auto Anfang = [&](int32_t f) { return Springe(Davor[f], Zustand); };
    Vier64 z[Vektoren] = {}, Summe[Vektoren] = {};
    for (int32_t b = 0; b < Vektoren; ++b) {
      z[b] = Vier64{Anfang(4 * b), Anfang(4 * b + 1), Anfang(4 * b + 2), Anfang(4 * b + 3)};
      Summe[b] = __builtin_convertvector(hole<VierE>(&Sockel[i0 + 4 * b]), Vier64);
    }
    Zustand = Springe(Davor[Blockfelder], Zustand);
    for (int32_t d = 0; d < F::Anzahl; ++d)
      for (int32_t b = 0; b < Vektoren; ++b) {
        const Vier64 n = __builtin_convertvector(hole<VierE>(Spanne + d * Lage.Abstand + i0 + 4 * b), Vier64);
        const Vier64 x = (((z[b] >> 18) ^ z[b]) >> 27) & Unten32;
        const Vier64 r = z[b] >> 59;
        const Vier64 Ausgabe = ((x >> r) | (x << (32 - r))) & Unten32;
        Summe[b] += (Ausgabe * n) >> 32;
        const Vier64 Zieht = alsTyp<Vier64>(VierMasken64(n != 0));
        z[b] ^= (z[b] ^ (z[b] * PcgFaktor + Inkrement)) & Zieht;
      }
    for (int32_t b = 0; b < Vektoren; ++b)
      for (int32_t j = 0; j < 4; ++j) Gewinn[i0 + 4 * b + j] = static_cast<uint32_t>(Summe[b][j]);
  }
  G.Zustand = Zustand;
}

#ifdef KONTOR_MIT_AVX2
// Vier Spannen oder Sockel auf 64 Bit je Spur erweitert
template <class E>
KONTOR_AVX2 inline __m256i vierIn64(const E* Adresse)
{
  if constexpr (sizeof(E) == 1) {
    uint32_t v;
    std::memcpy(&v, Adresse, sizeof v);
    return _mm256_cvtepu8_epi64(_mm_cvtsi32_si128(static_cast<int32_t>(v)));
  } else {
    return _mm256_cvtepu16_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Adresse)));
  }
}

// Mit AVX2, vier Spuren je Vektor: das Produkt 64 × 64 aus drei Produkten
// 32 × 32, die Rotation der Ausgabe mit den Verschiebungen je 32-Bit-Spur, die
// in der unteren Hälfte jeder Spur rechnen; die obere liest das Produkt mit
// der Spanne nicht.
template <class F, class E>
KONTOR_AVX2 void auszahlenPcgAvx2(const F& Lage, const E* Spanne, const E* Sockel, const uint8_t* Zuege, tPcg32& G,
                                  uint32_t* Gewinn)
{
  constexpr int32_t Vektoren = Blockfelder / 4;
  const uint64_t Inkrement = G.Inkrement;
  uint64_t Zustand = G.Zustand;
  const __m256i FaktorUnten = _mm256_set1_epi64x(static_cast<int64_t>(PcgFaktor & 0xFFFFFFFFu));
  const __m256i FaktorOben = _mm256_set1_epi64x(static_cast<int64_t>(PcgFaktor >> 32));
  const __m256i Ink = _mm256_set1_epi64x(static_cast<int64_t>(Inkrement));
  const __m256i Zweiunddreissig = _mm256_set1_epi64x(32);
  const __m256i Null = _mm256_setzero_si256();
  for (int32_t i0 = BlockVon(Lage); i0 < Lage.Ende; i0 += Blockfelder) {
    uint32_t Davor[Blockfelder + 1] = {};
    for (int32_t f = 0; f < Blockfelder; ++f) Davor[f + 1] = Davor[f] + Zuege[i0 + f];
    const auto Anfang = [&](int32_t f) { return static_cast<int64_t>(PcgSprungtafel[Davor[f]](Zustand, Inkrement)); };
    __m256i z[Vektoren], Summe[Vektoren];
    for (int32_t b = 0; b < Vektoren; ++b) {
      z[b] = _mm256_setr_epi64x(Anfang(4 * b), Anfang(4 * b + 1), Anfang(4 * b + 2), Anfang(4 * b + 3));
      Summe[b] = vierIn64(&Sockel[i0 + 4 * b]);
    }
    Zustand = PcgSprungtafel[Davor[Blockfelder]](Zustand, Inkrement);
    for (int32_t d = 0; d < F::Anzahl; ++d)
      for (int32_t b = 0; b < Vektoren; ++b) {
        const __m256i n = vierIn64(Spanne + d * Lage.Abstand + i0 + 4 * b);
        const __m256i x = _mm256_srli_epi64(_mm256_xor_si256(_mm256_srli_epi64(z[b], 18), z[b]), 27);
        const __m256i r = _mm256_srli_epi64(z[b], 59);
        const __m256i Ausgabe =
            _mm256_or_si256(_mm256_srlv_epi32(x, r), _mm256_sllv_epi32(x, _mm256_sub_epi32(Zweiunddreissig, r)));
        Summe[b] = _mm256_add_epi64(Summe[b], _mm256_srli_epi64(_mm256_mul_epu32(Ausgabe, n), 32));
        const __m256i Kreuz = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(z[b], 32), FaktorUnten),
                                               _mm256_mul_epu32(z[b], FaktorOben));
        const __m256i Neu =
            _mm256_add_epi64(_mm256_add_epi64(_mm256_mul_epu32(z[b], FaktorUnten), _mm256_slli_epi64(Kreuz, 32)), Ink);
        z[b] = _mm256_blendv_epi8(z[b], Neu, _mm256_cmpgt_epi64(n, Null));
      }
    for (int32_t b = 0; b < Vektoren; ++b) {
      // Die unteren 32 Bit jeder Spur nebeneinander
      const __m256i Halb = _mm256_permutevar8x32_epi32(Summe[b], _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Gewinn + i0 + 4 * b), _mm256_castsi256_si128(Halb));
    }
  }
  G.Zustand = Zustand;
}

// Acht Spannen oder Sockel auf 64 Bit je Spur erweitert
template <class E>
KONTOR_AVX512 inline __m512i achtIn64(const E* Adresse)
{
  if constexpr (sizeof(E) == 1)
    return _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Adresse)));
  else
    return _mm512_cvtepu16_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Adresse)));
}

// Mit AVX-512 in Vektoren von 512 Bit, acht Felder je Vektor in Laufreihenfolge:
// das Produkt 64 × 64 in einem Befehl, die Rotation ebenso, der Schritt nur in
// den Spuren mit Spanne. Die Züge vor jedem Feld eines Blocks von 16 kommen
// aus einem Produkt je acht Bytes, der Sprung dorthin aus zwei Tafeln (um 0 bis
// 15 und um 16 × 0 bis 7 Züge), die mit dem Inkrement dieses Laufs einmal je
// Aufruf entstehen. Die Anfänge aller Felder entstehen in einem eigenen
// Durchgang vorab: dort überlappen die Blöcke einander, während sie vor jeder
// Runde auf ihre Sprünge warten ließen. Dann vier Blöcke nebeneinander, damit
// die Ketten der Schritte nicht aufeinander warten. Beides je Abschnitt, damit
// die Anfänge auch einer großen Welt auf den Stapel passen; die Vorgabe ist ein Abschnitt.
template <class F, class E>
KONTOR_AVX512 void auszahlenPcgAvx512(const F& Lage, const E* Spanne, const E* Sockel, const uint8_t* Zuege, tPcg32& G,
                                      uint32_t* Gewinn)
{
  constexpr int32_t Teile = 4;  // Blöcke von 16 je Runde
  constexpr int32_t Breite = Blockfelder * Teile;
  constexpr int32_t Abschnitt = 48 * Breite;
  static_assert(Breite <= Polster && Vorgabeform::Ende - Vorgabeform::Erster / Blockfelder * Blockfelder <= Abschnitt);
  const int32_t Von = BlockVon(Lage);
  const int32_t Felder = (Lage.Ende - Von + Breite - 1) / Breite * Breite;
  const uint64_t Inkrement = G.Inkrement;
  uint64_t Zustand = G.Zustand;
  const PcgSpruengeMit Springe(Inkrement);
  // Die Sprünge um 0 bis 15 Züge stehen vorn in Springe, die um 16 × 0 bis 7 jeder sechzehnte
  const auto ausTafel = [](const uint64_t* Tafel) KONTOR_AVX512 { return _mm512_loadu_si512(Tafel); };
  const __m512i F1a = ausTafel(Springe.Faktor.data()), F1b = ausTafel(Springe.Faktor.data() + 8);
  const __m512i S1a = ausTafel(Springe.Summand.data()), S1b = ausTafel(Springe.Summand.data() + 8);
  const __m512i Sechzehntel = _mm512_setr_epi64(0, 16, 32, 48, 64, 80, 96, 112);
  const __m512i F16 = _mm512_i64gather_epi64(Sechzehntel, Springe.Faktor.data(), 8);
  const __m512i S16 = _mm512_i64gather_epi64(Sechzehntel, Springe.Summand.data(), 8);
  const __m512i Faktor = _mm512_set1_epi64(static_cast<int64_t>(PcgFaktor));
  const __m512i Ink = _mm512_set1_epi64(static_cast<int64_t>(Inkrement));
  // Die Summe steht in der oberen Hälfte jeder Spur, wo das Produkt mit der
  // Spanne seinen Anteil hat: Addieren in 32 Bit statt Verschieben und Addieren.
  // Die untere Hälfte sammelt Reste und trägt nie in die obere über.
  const __m512i Ungerade = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 1, 3, 5, 7, 9, 11, 13, 15);
  alignas(64) uint64_t Anfang[Abschnitt];
  for (int32_t a = 0; a < Felder; a += Abschnitt) {
    const int32_t Hier = std::min(Abschnitt, Felder - a);
    for (int32_t k = 0; k < Hier; k += Blockfelder) {
      // Die Züge vor jedem Feld, acht Bytes auf einmal: das Produkt mit
      // 0x0101…0100 summiert in jedem Byte alle davor (höchstens 8 × 15 = 120).
      uint64_t Zug[2];
      std::memcpy(Zug, Zuege + Von + a + k, sizeof Zug);
      constexpr uint64_t Davorsumme = 0x0101010101010100u, Einser = 0x0101010101010101u;
      const uint64_t Erste = Zug[0] * Einser;  // einschließlich; Byte 7: alle acht
      const uint64_t Halbe = Erste >> 56;
      alignas(8) uint8_t Einer[16], Sechzehner[16];
      const uint64_t Davor[2] = {Zug[0] * Davorsumme, Zug[1] * Davorsumme + Halbe * Einser};
      for (int32_t h = 0; h < 2; ++h) {
        const uint64_t E1 = Davor[h] & 0x0F0F0F0F0F0F0F0Fu, E16 = (Davor[h] >> 4) & 0x0F0F0F0F0F0F0F0Fu;
        std::memcpy(Einer + 8 * h, &E1, 8);
        std::memcpy(Sechzehner + 8 * h, &E16, 8);
      }
      const __m512i Zs = _mm512_set1_epi64(static_cast<int64_t>(Zustand));
      for (int32_t h = 0; h < 2; ++h) {
        const __m512i E1 = _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Einer + 8 * h)));
        const __m512i E16 = _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Sechzehner + 8 * h)));
        __m512i v = _mm512_add_epi64(_mm512_mullo_epi64(Zs, _mm512_permutex2var_epi64(F1a, E1, F1b)),
                                     _mm512_permutex2var_epi64(S1a, E1, S1b));
        v = _mm512_add_epi64(_mm512_mullo_epi64(v, _mm512_permutexvar_epi64(E16, F16)),
                             _mm512_permutexvar_epi64(E16, S16));
        _mm512_store_si512(Anfang + k + 8 * h, v);
      }
      const uint64_t Alle = (Davor[1] >> 56) + (Zug[1] >> 56);
      Zustand = Springe(static_cast<uint32_t>(Alle), Zustand);
    }
    for (int32_t k = 0; k < Hier; k += Breite) {
      constexpr int32_t Vektoren = 2 * Teile;
      const int32_t i0 = Von + a + k;
      __m512i z[Vektoren], Summe[Vektoren];
      for (int32_t b = 0; b < Vektoren; ++b) {
        z[b] = _mm512_load_si512(Anfang + k + 8 * b);
        Summe[b] = _mm512_slli_epi64(achtIn64(Sockel + i0 + 8 * b), 32);
      }
      for (int32_t d = 0; d < F::Anzahl; ++d) {
        const E* Ebene = Spanne + d * Lage.Abstand;
        // Welche der 64 Felder ziehen, mit einem Vergleich, wo die Spannen Bytes sind
        uint64_t Ziehen = 0;
        if constexpr (sizeof(E) == 1) {
          const __m512i Alle = _mm512_loadu_si512(Ebene + i0);
          Ziehen = _cvtmask64_u64(_mm512_test_epi8_mask(Alle, Alle));
        }
        for (int32_t b = 0; b < Vektoren; ++b) {
          const __m512i n = achtIn64(Ebene + i0 + 8 * b);
          const __m512i x = _mm512_srli_epi64(_mm512_xor_si512(_mm512_srli_epi64(z[b], 18), z[b]), 27);
          const __m512i Ausgabe = _mm512_rorv_epi32(x, _mm512_srli_epi64(z[b], 59));
          Summe[b] = _mm512_add_epi32(Summe[b], _mm512_mul_epu32(Ausgabe, n));
          __mmask8 Zieht;
          if constexpr (sizeof(E) == 1)
            Zieht = _cvtu32_mask8(static_cast<uint32_t>(Ziehen >> (8 * b)) & 0xFFu);
          else
            Zieht = _mm512_test_epi64_mask(n, n);
          z[b] = _mm512_mask_add_epi64(z[b], Zieht, _mm512_mullo_epi64(z[b], Faktor), Ink);
        }
      }
      for (int32_t b = 0; b < Vektoren; ++b)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Gewinn + i0 + 8 * b),
                            _mm512_castsi512_si256(_mm512_permutexvar_epi32(Ungerade, Summe[b])));
    }
  }
  G.Zustand = Zustand;
}

#endif

// Jede Fassung auf der Form von G und N: die Rümpfe oben mit festen oder
// laufenden Maßen, mit acht oder vier Nachbarn.
KONTOR_ALLGEMEIN uint32_t kongruenzAllgemein(const Gitterform& G, tNachbarschaft N, const uint8_t* Spanne,
                                             const uint8_t* Sockel, const uint8_t* Zuege, uint32_t Zustand,
                                             uint32_t* Gewinn)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) {
        Zustand = auszahlenAllgemeinMit(Lage, Spanne, Sockel, Zuege, Zustand, Gewinn);
      });
  return Zustand;
}

KONTOR_ALLGEMEIN uint32_t kongruenzEinzeln(const Gitterform& G, tNachbarschaft N, const uint16_t* Spanne,
                                           const uint16_t* Sockel, const uint8_t*, uint32_t Zustand, uint32_t* Gewinn)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) {
        Zustand = auszahlenEinzelnMit(Lage, Spanne, Sockel, Zustand, Gewinn);
      });
  return Zustand;
}

template <class E>
KONTOR_ALLGEMEIN void pcgAllgemein(const Gitterform& G, tNachbarschaft N, const E* Spanne, const E* Sockel,
                                   const uint8_t* Zuege, tPcg32& Erzeuger, uint32_t* Gewinn)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) {
        auszahlenPcgMit(Lage, Spanne, Sockel, Zuege, Erzeuger, Gewinn);
      });
}

#ifdef KONTOR_MIT_AVX2
template <class E>
uint32_t kongruenzAvx2(const Gitterform& G, tNachbarschaft N, const E* Spanne, const E* Sockel, const uint8_t* Zuege,
                       uint32_t Zustand, uint32_t* Gewinn)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) {
        Zustand = auszahlenAvx2(Lage, Spanne, Sockel, Zuege, Zustand, Gewinn);
      });
  return Zustand;
}

template <class E>
uint32_t kongruenzAvx512(const Gitterform& G, tNachbarschaft N, const E* Spanne, const E* Sockel, const uint8_t* Zuege,
                         uint32_t Zustand, uint32_t* Gewinn)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) {
        Zustand = auszahlenAvx512(Lage, Spanne, Sockel, Zuege, Zustand, Gewinn);
      });
  return Zustand;
}

template <class E>
void pcgAvx2(const Gitterform& G, tNachbarschaft N, const E* Spanne, const E* Sockel, const uint8_t* Zuege,
             tPcg32& Erzeuger, uint32_t* Gewinn)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) {
        auszahlenPcgAvx2(Lage, Spanne, Sockel, Zuege, Erzeuger, Gewinn);
      });
}

template <class E>
void pcgAvx512(const Gitterform& G, tNachbarschaft N, const E* Spanne, const E* Sockel, const uint8_t* Zuege,
               tPcg32& Erzeuger, uint32_t* Gewinn)
{
  inForm(
      G, N, [&](const auto& Lage) __attribute__((always_inline)) {
        auszahlenPcgAvx512(Lage, Spanne, Sockel, Zuege, Erzeuger, Gewinn);
      });
}
#endif

// Über eine Kopie: den Zustand des Threads als Referenz weiterzureichen, verlor im
// Prüfbau seine Adresse.
template <class E>
void auszahlenPcgAufKopie(void (*Fassung)(const Gitterform&, tNachbarschaft, const E*, const E*, const uint8_t*,
                                          tPcg32&, uint32_t*),
                          const Gitterform& G, tNachbarschaft N, const E* Spanne, const E* Sockel, const uint8_t* Zuege,
                          uint32_t* Gewinn)
{
  tPcg32 Erzeuger = RandPcg;
  Fassung(G, N, Spanne, Sockel, Zuege, Erzeuger, Gewinn);
  RandPcg = Erzeuger;
}

}  // namespace

constinit const Auszahlungsfassung AuszahlungAllgemein{&kongruenzAllgemein, &kongruenzEinzeln, &pcgAllgemein<uint8_t>,
                                                       &pcgAllgemein<uint16_t>};
#ifdef KONTOR_MIT_AVX2
constinit const Auszahlungsfassung AuszahlungAvx2{&kongruenzAvx2<uint8_t>, &kongruenzAvx2<uint16_t>, &pcgAvx2<uint8_t>,
                                                  &pcgAvx2<uint16_t>};
constinit const Auszahlungsfassung AuszahlungAvx512{&kongruenzAvx512<uint8_t>, &kongruenzAvx512<uint16_t>,
                                                    &pcgAvx512<uint8_t>, &pcgAvx512<uint16_t>};
#endif

void auszahlenPcg(const Auszahlungsfassung& F, const Gitterform& G, tNachbarschaft N, const uint8_t* Spanne,
                  const uint8_t* Sockel, const uint8_t* Zuege, uint32_t* Gewinn)
{
  auszahlenPcgAufKopie(F.Pcg, G, N, Spanne, Sockel, Zuege, Gewinn);
}

void auszahlenPcg(const Auszahlungsfassung& F, const Gitterform& G, tNachbarschaft N, const uint16_t* Spanne,
                  const uint16_t* Sockel, const uint8_t* Zuege, uint32_t* Gewinn)
{
  auszahlenPcgAufKopie(F.PcgBreit, G, N, Spanne, Sockel, Zuege, Gewinn);
}

}  // namespace gitter
