#include "model/Rechengitter.h"

#include "platform/Befehlssatz.h"
#include "platform/Zufall.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#ifdef KONTOR_MIT_AVX2
// GCC 12 hält den absichtlich undefinierten Vorgabewert mancher Befehle mit
// 512 Bit für uninitialisiert gelesen (behoben in GCC 13).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

namespace {

constexpr int32_t Spaltenlaenge = Rechengitter::Spaltenlaenge;
constexpr int32_t Orte = Rechengitter::Orte;

constexpr int32_t Ort(int32_t Spalte, int32_t Zeile) { return (Spalte + 1) * Spaltenlaenge + Zeile + 1; }
constexpr int32_t Versatz(int32_t d) { return RichtungSpalte[d] * Spaltenlaenge + RichtungZeile[d]; }

// Die Felder der Welt liegen von Ort(0, 0) bis Ort(Groesse-1, Groesse-1); dazwischen
// nur die Ränder der Spalten. Ein Nachbar eines Feldes liegt höchstens einen Ort
// vor oder hinter dem Bereich der Spalten 0 bis Groesse-1 samt ihrem Rand.
constexpr int32_t Erster = Ort(0, 0);
constexpr int32_t Ende = Ort(Groesse - 1, Groesse - 1) + 1;
static_assert(Erster + Versatz(2) >= 0 && Ende - 1 + Versatz(6) < Orte);

// Was das Gitter von der Regel annimmt
static_assert(Groesse >= 3, "jeder der acht Nachbarn eines Feldes ist ein anderer, und kein Paar handelt doppelt");
static_assert(naiv < 4 && boese < 4 && gewitzt < 4 && std::size(Kooperiert) == 4,
              "der Typ passt in zwei Bits: Kooperiert hat eine Zeile für jeden, und die Wahl trägt ihn im Schlüssel");
static_assert(sizeof(bool) == 1 && sizeof tPartner::Gedaechtnis == 9 &&
                  offsetof(tPartner, Gedaechtnis) + 9 <= sizeof(tPartner),
              "das Gedächtnis in den Richtungen 1..8 liegt in acht aufeinanderfolgenden Bytes");
static_assert(std::endian::native == std::endian::little, "Richtung d liegt in Byte d-1 des Gedächtniswortes");
static_assert(alsZug({0, HoechsteAuszahlung}).Spanne < 65536 && 8 * HoechsteAuszahlung < 65536,
              "jede Spanne und die Summe der Sockel über acht Geschäfte passen in 16 Bit");
static_assert(Wahlschluessel(8 * HoechsteAuszahlung, 0) * 4 + 3 < (1 << 30), "der Schlüssel der Wahl passt in int32_t");
static_assert(Wahlschluessel(7, 3) == Wahlschluessel(7, 0) - 3 && Wahlschluessel(8, 0) > Wahlschluessel(7, 0) + 8 &&
                  RichtungAusSchluessel(Wahlschluessel(5, 8)) == 8,
              "der Schlüssel der Wahl fällt je Richtung um eins und trennt Gewinne über alle Richtungen");

// Vektoren aus Bytes, eines je Feld; geladen und gespeichert über memcpy,
// weil die Nachbarn um beliebige Orte versetzt liegen. Die Durchgänge des
// Handels rechnen in 32 Bytes und, wo der Prozessor AVX-512 hat, in 64.
using Bytes = uint8_t __attribute__((vector_size(32)));
#ifdef KONTOR_MIT_AVX2
using Bytes64 = uint8_t __attribute__((vector_size(64)));
#endif

// Die Durchgänge des Handels und was sie rufen haben einen Rumpf für Vektoren
// V, immer eingesetzt: in die Fassungen von KONTOR_VEKTOREN mit 32 Bytes und in
// die für AVX-512 mit 64. Nicht eingesetzt, rechnete ein Rumpf ohne den
// Befehlssatz seiner Fassung.
#define KONTOR_RUMPF __attribute__((always_inline)) inline

// Dieselben Bits als anderer Typ; std::bit_cast fehlt der Standardbibliothek
// der Webfassung noch.
template <class Nach, class Von>
constexpr Nach alsTyp(const Von& v)
{
  return __builtin_bit_cast(Nach, v);
}

template <class V, size_t... Spur>
KONTOR_RUMPF constexpr V alleSpuren(uint8_t b, std::index_sequence<Spur...>)
{
  return V{((void)Spur, b)...};
}

// Ein Byte in allen Spuren, zur Übersetzungszeit: als Konstante im Speicher
// statt Spur für Spur zusammengesetzt
template <class V = Bytes>
KONTOR_RUMPF constexpr V alle(uint8_t b)
{
  return alleSpuren<V>(b, std::make_index_sequence<sizeof(V)>{});
}

// Geschoben wird in 16-Bit-Spuren, die jeder Befehlssatz hat; wer danach nur
// die Bits eines Bytes behält, die nicht aus dem Nachbarbyte kommen, rechnet
// wie mit Bytes.
// Zu V die Vektoren gleicher Länge aus 16-Bit-Spuren und die halber Länge aus
// Bytes; ausgeschrieben, denn eine Länge aus dem Parameter nähme nicht jeder Übersetzer.
template <class V>
struct Spuren;
template <>
struct Spuren<Bytes> {
  using Worte = uint16_t __attribute__((vector_size(32)));
  using Halbe = uint8_t __attribute__((vector_size(16)));
};
#ifdef KONTOR_MIT_AVX2
template <>
struct Spuren<Bytes64> {
  using Worte = uint16_t __attribute__((vector_size(64)));
  using Halbe = uint8_t __attribute__((vector_size(32)));
};
#endif
template <class V>
using WorteZu = typename Spuren<V>::Worte;
template <class V>
KONTOR_RUMPF V rechts(V X, int32_t n)
{
  return alsTyp<V>(alsTyp<WorteZu<V>>(X) >> n);
}
template <class V>
KONTOR_RUMPF V links(V X, int32_t n)
{
  return alsTyp<V>(alsTyp<WorteZu<V>>(X) << n);
}

// 0xFF, wo Bit b des Bytes gesetzt ist, sonst 0. Ohne Vergleich: den rechnete
// der allgemeine Befehlssatz in dieser Breite Spur für Spur.
template <class V>
KONTOR_RUMPF V maske(V X, int32_t b)
{
  constexpr V Eins = alle<V>(1);
  return V{} - (rechts(X, b) & Eins);
}

template <class V>
KONTOR_RUMPF V lade(const void* Adresse)
{
  V v;
  std::memcpy(&v, Adresse, sizeof v);
  return v;
}

template <class V>
KONTOR_RUMPF void speichere(void* Adresse, V v)
{
  std::memcpy(Adresse, &v, sizeof v);
}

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
  for (int32_t d = 1; d <= 4; ++d) Vorne |= lade<V>(X + i + Versatz(d)) & Bit[d + 3];
  for (int32_t d = 5; d <= 8; ++d) Hinten |= lade<V>(X + i + Versatz(d)) & Bit[d - 5];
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

// Der Rand wiederholt die gegenüberliegenden Kanten, die Ecken eingeschlossen.
template <class T>
void Rand(T* X)
{
  for (int32_t c = 1; c <= Groesse; ++c) {
    X[c * Spaltenlaenge] = X[c * Spaltenlaenge + Groesse];
    X[c * Spaltenlaenge + Groesse + 1] = X[c * Spaltenlaenge + 1];
  }
  std::copy_n(&X[Groesse * Spaltenlaenge], Spaltenlaenge, &X[0]);
  std::copy_n(&X[Spaltenlaenge], Spaltenlaenge, &X[(Groesse + 1) * Spaltenlaenge]);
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

// Die Bytes 0/1 eines Gedächtniswortes als Bits, Byte d-1 als Bit d-1
constexpr uint8_t alsBits(uint64_t Wort) { return static_cast<uint8_t>((Wort * 0x0102040810204080u) >> 56); }

// Jedes Feld zieht durch seine acht Richtungen, das erste aus dem Zustand vor
// dem Handel, jedes weitere aus dem nach den Zügen der Felder vor ihm.
using Ebenen = uint8_t[8][Orte];
using EbenenBreit = uint16_t[8][Orte];

// Der Sprung über alle Züge eines Blocks von bis zu 16 Feldern
constexpr std::array<RandomSprung, 16 * 8 + 1> Sprung = [] {
  std::array<RandomSprung, 16 * 8 + 1> T{};
  for (int32_t z = 0; z <= 16 * 8; ++z) T[static_cast<size_t>(z)] = randomSprung(z);
  return T;
}();

// Vier Felder nebeneinander, eines je Spur
using Viere = uint32_t __attribute__((vector_size(16)));
using VierMasken = int32_t __attribute__((vector_size(16)));
using AchtHalbe = uint16_t __attribute__((vector_size(16)));

// Blöcke von 16 Feldern ab einem durch 16 teilbaren Ort; der letzte reicht über
// Ende hinaus. Die Felder davor und danach sind Rand, ziehen nicht und zahlen 0.
constexpr int32_t Blockfelder = 16;
constexpr int32_t BlockVon = Erster / Blockfelder * Blockfelder;
static_assert(BlockVon + (Ende - BlockVon + Blockfelder - 1) / Blockfelder * Blockfelder <= Orte);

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
uint32_t auszahlenAllgemein(const Ebenen& Spanne, const uint8_t* Sockel, const uint8_t* Zuege, uint32_t Zustand,
                            uint32_t* Gewinn)
{
  constexpr int32_t Vektoren = Blockfelder / 4;
  constexpr Viere Byte = {0xFF, 0xFF, 0xFF, 0xFF};
  for (int32_t i0 = BlockVon; i0 < Ende; i0 += Blockfelder) {
    uint32_t Davor[Blockfelder + 1] = {};
    for (int32_t f = 0; f < Blockfelder; ++f) Davor[f + 1] = Davor[f] + Zuege[i0 + f];
    // Die Anfänge Spur für Spur in die Vektoren gesetzt, nicht über den
    // Speicher: vier einzelne Schreibzugriffe, als ein Vektor gelesen, warteten
    // aufeinander.
    const auto Anfang = [&](int32_t f) { return Sprung[Davor[f]](Zustand); };
    Viere z[Vektoren], Summe[Vektoren];
    const Viere Sockeln = lade<Viere>(&Sockel[i0]);
    for (int32_t b = 0; b < Vektoren; ++b) {
      z[b] = Viere{Anfang(b), Anfang(4 + b), Anfang(8 + b), Anfang(12 + b)};
      Summe[b] = (Sockeln >> (8 * b)) & Byte;
    }
    Zustand = Sprung[Davor[Blockfelder]](Zustand);
    for (int32_t d = 0; d < 8; ++d) {
      const Viere Spannen = lade<Viere>(&Spanne[d][i0]);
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
constexpr int32_t AuszahlungVon = Erster / 8 * 8;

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
KONTOR_AVX2 inline __m256i ladeAcht(const E* Adresse)
{
  if constexpr (sizeof(E) == 1)
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Adresse)));
  else
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Adresse)));
}

template <class E>
KONTOR_AVX2 uint32_t auszahlenAvx2(const E (&Spanne)[8][Orte], const E* Sockel, const uint8_t* Zuege, uint32_t Zustand,
                                   uint32_t* Gewinn)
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
  for (int32_t i0 = AuszahlungVon; i0 < Ende; i0 += Breite) {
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
      Summe[b] = ladeAcht(Sockel + i0 + 8 * b);
    }
    for (int32_t d = 0; d < 8; ++d)
      for (int32_t b = 0; b < Bloecke; ++b) {
        const int32_t i = i0 + 8 * b;
        const __m256i n = ladeAcht(&Spanne[d][i]);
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
KONTOR_AVX512 inline __m512i ladeSechzehn(const E* Adresse)
{
  if constexpr (sizeof(E) == 1)
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Adresse)));
  else
    return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Adresse)));
}

// Dasselbe mit AVX-512: 16 Felder je Vektor, der Schritt nur in den Spuren mit
// Spanne, die Summe der Züge vor jeder Spur in vier Verschiebungen über die
// Spuren, der Sprung dorthin aus zwei Tafeln von 16.
template <class E>
KONTOR_AVX512 uint32_t auszahlenAvx512(const E (&Spanne)[8][Orte], const E* Sockel, const uint8_t* Zuege,
                                       uint32_t Zustand, uint32_t* Gewinn)
{
  constexpr int32_t Vektoren = 4;
  constexpr int32_t Breite = 16 * Vektoren;
  static_assert(AuszahlungVon + (Ende - AuszahlungVon + Breite - 1) / Breite * Breite <= Orte);
  const __m512i Faktor = _mm512_set1_epi32(static_cast<int32_t>(RandFaktor));
  const __m512i Eins = _mm512_set1_epi32(1);
  const __m512i Null = _mm512_setzero_si512();
  const auto Tafel = [](const Sechzehnsprung& T)
                         KONTOR_AVX512 { return _mm512_loadu_si512(static_cast<const void*>(T.data())); };
  const __m512i Faktor1 = Tafel(Einersprung16[0]), Summand1 = Tafel(Einersprung16[1]);
  const __m512i Faktor16 = Tafel(Sechzehnersprung[0]), Summand16 = Tafel(Sechzehnersprung[1]);
  const __m512i Fuenfzehn = _mm512_set1_epi32(15);
  for (int32_t i0 = AuszahlungVon; i0 < Ende; i0 += Breite) {
    __m512i z[Vektoren], Summe[Vektoren];
    for (int32_t b = 0; b < Vektoren; ++b) {
      const int32_t i = i0 + 16 * b;
      const __m512i n = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Zuege + i)));
      // Spur j bekommt die Summe der Spuren 0 bis j: um 1, 2, 4 und 8 Spuren nach oben geschoben addiert
      __m512i Bis = _mm512_add_epi32(n, _mm512_alignr_epi32(n, Null, 15));
      Bis = _mm512_add_epi32(Bis, _mm512_alignr_epi32(Bis, Null, 14));
      Bis = _mm512_add_epi32(Bis, _mm512_alignr_epi32(Bis, Null, 12));
      Bis = _mm512_add_epi32(Bis, _mm512_alignr_epi32(Bis, Null, 8));
      const __m512i Davor = _mm512_sub_epi32(Bis, n);
      const __m512i Einer = _mm512_and_si512(Davor, Fuenfzehn), Sechzehner = _mm512_srli_epi32(Davor, 4);
      z[b] = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_set1_epi32(static_cast<int32_t>(Zustand)),
                                                 _mm512_permutexvar_epi32(Einer, Faktor1)),
                              _mm512_permutexvar_epi32(Einer, Summand1));
      z[b] = _mm512_add_epi32(_mm512_mullo_epi32(z[b], _mm512_permutexvar_epi32(Sechzehner, Faktor16)),
                              _mm512_permutexvar_epi32(Sechzehner, Summand16));
      const int32_t Alle = _mm_extract_epi32(_mm512_extracti32x4_epi32(Bis, 3), 3);
      Zustand = Sprung[static_cast<size_t>(Alle)](Zustand);
      Summe[b] = ladeSechzehn(Sockel + i);
    }
    for (int32_t d = 0; d < 8; ++d)
      for (int32_t b = 0; b < Vektoren; ++b) {
        const __m512i n = ladeSechzehn(&Spanne[d][i0 + 16 * b]);
        z[b] = _mm512_mask_add_epi32(z[b], _mm512_test_epi32_mask(n, n), _mm512_mullo_epi32(z[b], Faktor), Eins);
        const __m512i Gerade = _mm512_srli_epi64(_mm512_mul_epu32(z[b], n), 32);
        const __m512i Ungerade = _mm512_mul_epu32(_mm512_srli_epi64(z[b], 32), _mm512_srli_epi64(n, 32));
        Summe[b] = _mm512_add_epi32(Summe[b], _mm512_mask_blend_epi32(0xAAAA, Gerade, Ungerade));
      }
    for (int32_t b = 0; b < Vektoren; ++b) _mm512_storeu_si512(static_cast<void*>(Gewinn + i0 + 16 * b), Summe[b]);
  }
  return Zustand;
}
#endif

// Für Auszahlungen über ein Byte hinaus ohne AVX2: Feld für Feld in
// Laufreihenfolge, Geschäft für Geschäft, wie tPartner::spiele zieht. Die
// Felder des Randes haben keine Spanne und keinen Sockel und bleiben bei 0.
uint32_t auszahlenEinzeln(const EbenenBreit& Spanne, const uint16_t* Sockel, const uint8_t*, uint32_t Zustand,
                          uint32_t* Gewinn)
{
  for (int32_t i = Erster; i < Ende; ++i) {
    uint32_t Summe = Sockel[i];
    for (int32_t d = 0; d < 8; ++d) {
      const uint32_t n = Spanne[d][i];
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

template <class E>
__attribute__((always_inline)) inline void auszahlenPcgMit(const E (&Spanne)[8][Orte], const E* Sockel,
                                                           const uint8_t* Zuege, tPcg32& G, uint32_t* Gewinn)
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
  for (int32_t i0 = BlockVon; i0 < Ende; i0 += Blockfelder) {
    uint32_t Davor[Blockfelder + 1] = {};
    for (int32_t f = 0; f < Blockfelder; ++f) Davor[f + 1] = Davor[f] + Zuege[i0 + f];
    const auto Anfang = [&](int32_t f) { return Springe(Davor[f], Zustand); };
    Vier64 z[Vektoren] = {}, Summe[Vektoren] = {};
    for (int32_t b = 0; b < Vektoren; ++b) {
      z[b] = Vier64{Anfang(4 * b), Anfang(4 * b + 1), Anfang(4 * b + 2), Anfang(4 * b + 3)};
      Summe[b] = __builtin_convertvector(lade<VierE>(&Sockel[i0 + 4 * b]), Vier64);
    }
    Zustand = Springe(Davor[Blockfelder], Zustand);
    for (int32_t d = 0; d < 8; ++d)
      for (int32_t b = 0; b < Vektoren; ++b) {
        const Vier64 n = __builtin_convertvector(lade<VierE>(&Spanne[d][i0 + 4 * b]), Vier64);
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

// Die beiden Fassungen wie bei der Kongruenz, in Bytes und in 16 Bit
template <class E>
void auszahlenPcgAllgemein(const E (&Spanne)[8][Orte], const E* Sockel, const uint8_t* Zuege, tPcg32& G,
                           uint32_t* Gewinn)
{
  auszahlenPcgMit(Spanne, Sockel, Zuege, G, Gewinn);
}

#ifdef KONTOR_MIT_AVX2
// Vier Spannen oder Sockel auf 64 Bit je Spur erweitert
template <class E>
KONTOR_AVX2 inline __m256i ladeVier(const E* Adresse)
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
template <class E>
KONTOR_AVX2 void auszahlenPcgAvx2(const E (&Spanne)[8][Orte], const E* Sockel, const uint8_t* Zuege, tPcg32& G,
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
  for (int32_t i0 = BlockVon; i0 < Ende; i0 += Blockfelder) {
    uint32_t Davor[Blockfelder + 1] = {};
    for (int32_t f = 0; f < Blockfelder; ++f) Davor[f + 1] = Davor[f] + Zuege[i0 + f];
    const auto Anfang = [&](int32_t f) { return static_cast<int64_t>(PcgSprungtafel[Davor[f]](Zustand, Inkrement)); };
    __m256i z[Vektoren], Summe[Vektoren];
    for (int32_t b = 0; b < Vektoren; ++b) {
      z[b] = _mm256_setr_epi64x(Anfang(4 * b), Anfang(4 * b + 1), Anfang(4 * b + 2), Anfang(4 * b + 3));
      Summe[b] = ladeVier(&Sockel[i0 + 4 * b]);
    }
    Zustand = PcgSprungtafel[Davor[Blockfelder]](Zustand, Inkrement);
    for (int32_t d = 0; d < 8; ++d)
      for (int32_t b = 0; b < Vektoren; ++b) {
        const __m256i n = ladeVier(&Spanne[d][i0 + 4 * b]);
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
KONTOR_AVX512 inline __m512i ladeAcht64(const E* Adresse)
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
// die Ketten der Schritte nicht aufeinander warten.
template <class E>
KONTOR_AVX512 void auszahlenPcgAvx512(const E (&Spanne)[8][Orte], const E* Sockel, const uint8_t* Zuege, tPcg32& G,
                                      uint32_t* Gewinn)
{
  constexpr int32_t Teile = 4;  // Blöcke von 16 je Runde
  constexpr int32_t Breite = Blockfelder * Teile;
  constexpr int32_t Runden = (Ende - BlockVon + Breite - 1) / Breite;
  static_assert(BlockVon + Runden * Breite <= Orte);
  const uint64_t Inkrement = G.Inkrement;
  uint64_t Zustand = G.Zustand;
  const PcgSpruengeMit Springe(Inkrement);
  // Die Sprünge um 0 bis 15 Züge stehen vorn in Springe, die um 16 × 0 bis 7 jeder sechzehnte
  const auto lade = [](const uint64_t* Tafel) KONTOR_AVX512 { return _mm512_loadu_si512(Tafel); };
  const __m512i F1a = lade(Springe.Faktor.data()), F1b = lade(Springe.Faktor.data() + 8);
  const __m512i S1a = lade(Springe.Summand.data()), S1b = lade(Springe.Summand.data() + 8);
  const __m512i Sechzehntel = _mm512_setr_epi64(0, 16, 32, 48, 64, 80, 96, 112);
  const __m512i F16 = _mm512_i64gather_epi64(Sechzehntel, Springe.Faktor.data(), 8);
  const __m512i S16 = _mm512_i64gather_epi64(Sechzehntel, Springe.Summand.data(), 8);
  alignas(64) uint64_t Anfang[Runden * Breite];
  for (int32_t k = 0; k < Runden * Breite; k += Blockfelder) {
    // Die Züge vor jedem Feld, acht Bytes auf einmal: das Produkt mit
    // 0x0101…0100 summiert in jedem Byte alle davor (höchstens 8 × 15 = 120).
    uint64_t Zug[2];
    std::memcpy(Zug, Zuege + BlockVon + k, sizeof Zug);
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
  const __m512i Faktor = _mm512_set1_epi64(static_cast<int64_t>(PcgFaktor));
  const __m512i Ink = _mm512_set1_epi64(static_cast<int64_t>(Inkrement));
  // Die Summe steht in der oberen Hälfte jeder Spur, wo das Produkt mit der
  // Spanne seinen Anteil hat: Addieren in 32 Bit statt Verschieben und Addieren.
  // Die untere Hälfte sammelt Reste und trägt nie in die obere über.
  const __m512i Ungerade = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 1, 3, 5, 7, 9, 11, 13, 15);
  for (int32_t k = 0; k < Runden * Breite; k += Breite) {
    constexpr int32_t Vektoren = 2 * Teile;
    const int32_t i0 = BlockVon + k;
    __m512i z[Vektoren], Summe[Vektoren];
    for (int32_t b = 0; b < Vektoren; ++b) {
      z[b] = _mm512_load_si512(Anfang + k + 8 * b);
      Summe[b] = _mm512_slli_epi64(ladeAcht64(Sockel + i0 + 8 * b), 32);
    }
    for (int32_t d = 0; d < 8; ++d) {
      // Welche der 64 Felder ziehen, mit einem Vergleich, wo die Spannen Bytes sind
      uint64_t Ziehen = 0;
      if constexpr (sizeof(E) == 1) {
        const __m512i Alle = _mm512_loadu_si512(&Spanne[d][i0]);
        Ziehen = _cvtmask64_u64(_mm512_test_epi8_mask(Alle, Alle));
      }
      for (int32_t b = 0; b < Vektoren; ++b) {
        const __m512i n = ladeAcht64(&Spanne[d][i0 + 8 * b]);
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
  G.Zustand = Zustand;
}

#endif

template <class E>
using AuszahlungPcg_t = void (*)(const E (&)[8][Orte], const E*, const uint8_t*, tPcg32&, uint32_t*);
template <class E>
AuszahlungPcg_t<E> PcgFassung([[maybe_unused]] Auszahlungsweg Weg)
{
#ifdef KONTOR_MIT_AVX2
  if (Weg == Auszahlungsweg::Avx512) return &auszahlenPcgAvx512<E>;
  if (Weg == Auszahlungsweg::Avx2) return &auszahlenPcgAvx2<E>;
#endif
  return &auszahlenPcgAllgemein<E>;
}

// Außerhalb der Generation: die Kongruenz, die fast jeder Lauf zieht, bleibt so kurz wie ohne Wahl.
template <class E>
[[gnu::noinline]] void auszahlenPcg(const E (&Spanne)[8][Orte], const E* Sockel, const uint8_t* Zuege, uint32_t* Gewinn)
{
  // Über eine Kopie: den Zustand des Threads als Referenz weiterzureichen, verlor im
  // Prüfbau seine Adresse.
  tPcg32 G = RandPcg;
  PcgFassung<E>(gewaehlteAuszahlung())(Spanne, Sockel, Zuege, G, Gewinn);
  RandPcg = G;
}

using Auszahlung_t = uint32_t (*)(const Ebenen&, const uint8_t*, const uint8_t*, uint32_t, uint32_t*);
using AuszahlungBreit_t = uint32_t (*)(const EbenenBreit&, const uint16_t*, const uint8_t*, uint32_t, uint32_t*);
Auszahlung_t Fassung([[maybe_unused]] Auszahlungsweg Weg)
{
#ifdef KONTOR_MIT_AVX2
  if (Weg == Auszahlungsweg::Avx512) return &auszahlenAvx512<uint8_t>;
  if (Weg == Auszahlungsweg::Avx2) return &auszahlenAvx2<uint8_t>;
#endif
  return &auszahlenAllgemein;
}

// Dieselbe Fassung für Auszahlungen über ein Byte: ohne AVX2 Feld für Feld
AuszahlungBreit_t BreiteFassung([[maybe_unused]] Auszahlungsweg Weg)
{
#ifdef KONTOR_MIT_AVX2
  if (Weg == Auszahlungsweg::Avx512) return &auszahlenAvx512<uint16_t>;
  if (Weg == Auszahlungsweg::Avx2) return &auszahlenAvx2<uint16_t>;
#endif
  return &auszahlenEinzeln;
}

// Beim Start gewählt, wie die Fassungen von KONTOR_VEKTOREN. Atomar, weil ein
// Test sie wechseln kann; gelesen ohne Ordnung kostet das nichts.
Auszahlungsweg schnellsteAuszahlung()
{
  for (Auszahlungsweg Weg : {Auszahlungsweg::Avx512, Auszahlungsweg::Avx2})
    if (ausfuehrbar(Weg)) return Weg;
  return Auszahlungsweg::Allgemein;
}
std::atomic<Auszahlungsweg> Auszahlungsfassung{schnellsteAuszahlung()};
std::atomic<Auszahlung_t> auszahlen{Fassung(Auszahlungsfassung.load(std::memory_order_relaxed))};

// Die Auszahlungen einer Generation, [meine][seine], aus dem Aufbau gelesen
struct Auszahlungstafel {
  tAuszahlung A[2][2];
  explicit constexpr Auszahlungstafel(const tVersuch& V) : A{}
  {
    for (int32_t m = 0; m < 2; ++m)
      for (int32_t s = 0; s < 2; ++s) A[m][s] = alsZug(V.Auszahlung[static_cast<size_t>(Ausgangsnummer(m, s))]);
  }
  // Ob jede Spanne und die Summe der Sockel über acht Geschäfte in ein Byte passen
  constexpr bool inBytes() const
  {
    for (const auto& Zeile : A)
      for (const tAuszahlung& a : Zeile)
        if (a.Spanne > 255 || 8 * a.Sockel > 255) return false;
    return true;
  }
};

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
    const V T = lade<V>(Typ + i);
    const V Bit0 = maske(T, 0), Bit1 = maske(T, 1);
    V A0{}, A1{};
    for (int32_t t = 0; t < 4; ++t) {
      const V Ist = ((t & 1) ? Bit0 : ~Bit0) & ((t & 2) ? Bit1 : ~Bit1);
      A0 |= Ist & Tafel0[t];
      A1 |= Ist & Tafel1[t];
    }
    speichere(Alle0 + i, A0);
    speichere(Alle1 + i, A1);
    speichere(Zeigt + i, verhalten(A0, A1, lade<V>(Erinnert + i)));
  });
}

// Die acht Bits eines Feldes als Gedächtniswort, Bit d-1 als Byte d-1: eine
// Tafel von 2 KB, die im Cache bleibt, statt ein Wort je Feld zu rechnen.
constexpr std::array<uint64_t, 256> Gedaechtniswort = [] {
  std::array<uint64_t, 256> T{};
  for (uint32_t b = 0; b < 256; ++b)
    for (uint32_t d = 0; d < 8; ++d) T[b] |= uint64_t{(b >> d) & 1} << (8 * d);
  return T;
}();
static_assert(alsBits(Gedaechtniswort[0xA5]) == 0xA5);

template <class V>
KONTOR_RUMPF void eroeffnenMit(const uint8_t* Zeigt, const uint8_t* Alle0, const uint8_t* Alle1, uint8_t* Eroeffnet)
{
  jederVektor<V>([&](int32_t i) __attribute__((always_inline)) {
    speichere(Eroeffnet + i, verhalten(lade<V>(Alle0 + i), lade<V>(Alle1 + i), vonDenNachbarn<V>(Zeigt, i)));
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
    const V Z = lade<V>(Zuerst + i);
    const V In = lade<V>(Innen + i);
    const V Seine = (vonDenNachbarn<V>(Zeigt, i) & Z) | (vonDenNachbarn<V>(Eroeffnet, i) & ~Z);
    const V Meine = verhalten(lade<V>(Alle0 + i), lade<V>(Alle1 + i), Seine);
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
    for (size_t k = 0; k < 4; ++k) A[k] = __builtin_convertvector(lade<Halbe>(&Ausgaenge[k][i]), Worte);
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
constexpr Ausgangsbytes<V> Vorgabebytes{Auszahlungstafel(Standardversuch)};

// Welche Tafel die Züge bestimmt: die Vorgabe, eine, die in Bytes passt, oder
// eine darüber, deren Spannen spannenBreit setzt
enum class Tafelart { Vorgabe, InBytes, Breit };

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

// Der Schlüssel aus tPartner::waehle, um den Typ (0 bis 3) in den unteren zwei
// Bits erweitert; das Maximum trägt die Wahl mit. K: int32_t für jeden Gewinn,
// int16_t, wo er unter KurzerGewinn bleibt; so rechnet ein Vektor doppelt so
// viele Felder.
template <class K>
__attribute__((always_inline)) inline void schluesselMit(const uint32_t* Gewinn, const uint8_t* Typ, K* Schluessel)
{
  for (int32_t i = 0; i < Orte; ++i)
    Schluessel[i] = static_cast<K>(Wahlschluessel(static_cast<int32_t>(Gewinn[i]), 0) * 4 + Typ[i]);
}

// Die Wahl für die Orte von Von bis vor Bis, deren Nachbarn ihre Schlüssel
// haben; was dabei auf den Rand fällt, liest niemand.
template <class K>
__attribute__((always_inline)) inline void waehlenMit(const K* Schluessel, uint8_t* Gewaehlt, int32_t Von, int32_t Bis)
{
  for (int32_t i = Von; i < Bis; ++i) {
    K best = Schluessel[i];
    for (int32_t d = 1; d <= 8; ++d) best = std::max(best, static_cast<K>(Schluessel[i + Versatz(d)] - 4 * d));
    Gewaehlt[i] = static_cast<uint8_t>(best & 3);
  }
}

// Der höchste Gewinn eines Partners in einer Generation: acht Geschäfte, jedes mit der höchsten Auszahlung
constexpr int32_t hoechsterGewinn(const tVersuch& V)
{
  int32_t Hoechste = 0;
  for (const tBereich& B : V.Auszahlung) Hoechste = std::max(Hoechste, B.Max);
  return 8 * Hoechste;
}
static_assert(hoechsterGewinn(Standardversuch) == 152);

// Bis zu diesem Gewinn eines Partners passt der Schlüssel in int16_t; der
// kleinste Schlüssel weniger 4 × 8 bleibt über 0.
constexpr int32_t KurzerGewinn = 511;
static_assert(Wahlschluessel(KurzerGewinn, 0) * 4 + 3 <= INT16_MAX && Wahlschluessel(0, 0) * 4 - 4 * 8 >= 0);

KONTOR_VEKTOREN void schluessel(const uint32_t* Gewinn, const uint8_t* Typ, int32_t* Schluessel)
{
  schluesselMit(Gewinn, Typ, Schluessel);
}
KONTOR_VEKTOREN void schluesselKurz(const uint32_t* Gewinn, const uint8_t* Typ, int16_t* Schluessel)
{
  schluesselMit(Gewinn, Typ, Schluessel);
}
KONTOR_VEKTOREN void waehlen(const int32_t* Schluessel, uint8_t* Gewaehlt, int32_t Von, int32_t Bis)
{
  waehlenMit(Schluessel, Gewaehlt, Von, Bis);
}
KONTOR_VEKTOREN void waehlenKurz(const int16_t* Schluessel, uint8_t* Gewaehlt, int32_t Von, int32_t Bis)
{
  waehlenMit(Schluessel, Gewaehlt, Von, Bis);
}

#ifdef KONTOR_MIT_AVX2
// Dieselbe kurze Wahl mit AVX-512, in Vektoren von 512 Bit: 32 Felder je Befehl
#ifdef __clang__
#define KONTOR_AVX512_BREIT KONTOR_AVX512 __attribute__((min_vector_width(512)))
#else
#define KONTOR_AVX512_BREIT __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl,prefer-vector-width=512")))
#endif
KONTOR_AVX512_BREIT void schluesselKurzAvx512(const uint32_t* Gewinn, const uint8_t* Typ, int16_t* Schluessel)
{
  schluesselMit(Gewinn, Typ, Schluessel);
}
KONTOR_AVX512_BREIT void waehlenKurzAvx512(const int16_t* Schluessel, uint8_t* Gewaehlt, int32_t Von, int32_t Bis)
{
  waehlenMit(Schluessel, Gewaehlt, Von, Bis);
}
#endif

// Random(1000) < e genau dann, wenn der Zustand nach dem Zug unter dieser
// Schwelle liegt: Zustand · 1000 < e · 2^32. Für e unter 1000.
constexpr uint32_t Irrtumsschwelle(int32_t Irrtum)
{
  return static_cast<uint32_t>(((uint64_t{static_cast<uint32_t>(Irrtum)} << 32) + Promille - 1) / Promille);
}
constexpr bool irrtumsschwelleTrennt(int32_t e)
{
  const auto r = [](uint64_t z) { return (z * Promille) >> 32; };
  return r(Irrtumsschwelle(e) - 1) < static_cast<uint64_t>(e) && r(Irrtumsschwelle(e)) >= static_cast<uint64_t>(e);
}
static_assert(irrtumsschwelleTrennt(1) && irrtumsschwelleTrennt(10) && irrtumsschwelleTrennt(333) &&
              irrtumsschwelleTrennt(999));

// Der Irrtum über alle gewählten Typen in Laufreihenfolge, wie irre ihn Feld
// für Feld zöge: je Feld Random(1000), und nur darunter Random(3) + 1. Ob ein
// Zug unter dem Irrtum liegt, zeigt schon der Zustand danach: so prüft ein
// Vektor die nächsten acht Felder ohne Produkt und ohne auf jeden Zug zu
// warten, und nur bei einem Treffer geht es von dort Zug für Zug weiter.
KONTOR_VEKTOREN uint32_t irrenAlle(uint8_t* Gewaehlt, int32_t Irrtum, uint32_t Zustand)
{
  const uint32_t Schwelle = Irrtumsschwelle(Irrtum);
  // Bit k: ob der Zug k + 1 nach Zustand unter dem Irrtum liegt
  const auto Treffer = [Schwelle](uint32_t Z) {
    using Achte = uint32_t __attribute__((vector_size(32)));
    using AchtMasken = int32_t __attribute__((vector_size(32)));
    static constexpr Achte Faktor = {Sprung[1].Faktor, Sprung[2].Faktor, Sprung[3].Faktor, Sprung[4].Faktor,
                                     Sprung[5].Faktor, Sprung[6].Faktor, Sprung[7].Faktor, Sprung[8].Faktor};
    static constexpr Achte Summand = {Sprung[1].Summand, Sprung[2].Summand, Sprung[3].Summand, Sprung[4].Summand,
                                      Sprung[5].Summand, Sprung[6].Summand, Sprung[7].Summand, Sprung[8].Summand};
    static constexpr Achte Bit = {1, 2, 4, 8, 16, 32, 64, 128};
    const Achte Unter = alsTyp<Achte>(AchtMasken(Faktor * Z + Summand < Schwelle)) & Bit;
    uint32_t Bits = 0;
    for (int32_t k = 0; k < 8; ++k) Bits |= Unter[k];
    return Bits;
  };
  for (int32_t p = 0; p < Partnerzahl;) {
    const int32_t n = std::min(8, Partnerzahl - p);
    const uint32_t Bits = Treffer(Zustand) & ((1u << n) - 1);
    if (Bits == 0) {
      Zustand = Sprung[static_cast<size_t>(n)](Zustand);
      p += n;
      continue;
    }
    const int32_t k = std::countr_zero(Bits);
    Zustand = Sprung[static_cast<size_t>(k) + 2](Zustand);  // der Zug unter dem Irrtum und der des Typs
    const int32_t q = p + k;
    Gewaehlt[Ort(q / Groesse, q % Groesse)] = static_cast<uint8_t>(((uint64_t{Zustand} * 3u) >> 32) + 1);
    p = q + 1;
  }
  return Zustand;
}

#ifdef KONTOR_MIT_AVX2
// Dasselbe mit AVX-512: die nächsten 32 Züge in zwei Vektoren geprüft, ihre
// Treffer gleich als Maske, so wartet der Zustand seltener auf den Vergleich.
KONTOR_AVX512 uint32_t irrenAlleAvx512(uint8_t* Gewaehlt, int32_t Irrtum, uint32_t Zustand)
{
  constexpr int32_t Voraus = 32;
  static constexpr std::array<std::array<uint32_t, Voraus>, 2> Tafel = [] {
    std::array<std::array<uint32_t, Voraus>, 2> T{};
    for (size_t k = 0; k < Voraus; ++k) {
      T[0][k] = Sprung[k + 1].Faktor;
      T[1][k] = Sprung[k + 1].Summand;
    }
    return T;
  }();
  const auto lade16 = [](const uint32_t* p) KONTOR_AVX512 { return _mm512_loadu_si512(static_cast<const void*>(p)); };
  const __m512i F0 = lade16(Tafel[0].data()), F1 = lade16(Tafel[0].data() + 16);
  const __m512i S0 = lade16(Tafel[1].data()), S1 = lade16(Tafel[1].data() + 16);
  const __m512i Schwelle = _mm512_set1_epi32(static_cast<int32_t>(Irrtumsschwelle(Irrtum)));
  for (int32_t p = 0; p < Partnerzahl;) {
    const int32_t n = std::min(Voraus, Partnerzahl - p);
    const __m512i Z = _mm512_set1_epi32(static_cast<int32_t>(Zustand));
    const uint64_t Unten = _mm512_cmplt_epu32_mask(_mm512_add_epi32(_mm512_mullo_epi32(F0, Z), S0), Schwelle);
    const uint64_t Oben = _mm512_cmplt_epu32_mask(_mm512_add_epi32(_mm512_mullo_epi32(F1, Z), S1), Schwelle);
    const uint64_t Bits = (Unten | Oben << 16) & ((uint64_t{1} << n) - 1);
    if (Bits == 0) {
      Zustand = Sprung[static_cast<size_t>(n)](Zustand);
      p += n;
      continue;
    }
    const int32_t k = std::countr_zero(Bits);
    Zustand = Sprung[static_cast<size_t>(k) + 2](Zustand);
    const int32_t q = p + k;
    Gewaehlt[Ort(q / Groesse, q % Groesse)] = static_cast<uint8_t>(((uint64_t{Zustand} * 3u) >> 32) + 1);
    p = q + 1;
  }
  return Zustand;
}
#endif

// Je Bit der Typen eine Summe und die Summe beider Bits zugleich (gewitzt),
// über Zahl Bytes, ein Vielfaches von 32; so zählt ein Vektor 32 Typen. Jede
// Spur zählt höchstens Zahl / 32 und bleibt so in einem Byte.
KONTOR_RUMPF void zaehleBitsMit(const uint8_t* Typen, int32_t Zahl, uint32_t (&Summe)[3])
{
  constexpr Bytes Eins = alle(1);
  Bytes Bit0{}, Bit1{}, Beide{};
  for (int32_t i = 0; i < Zahl; i += static_cast<int32_t>(sizeof(Bytes))) {
    const Bytes T = lade<Bytes>(Typen + i);
    const Bytes Oben = rechts(T, 1) & Eins;
    Bit0 += T & Eins;
    Bit1 += Oben;
    Beide += T & Oben;
  }
  Summe[0] = Summe[1] = Summe[2] = 0;
  for (size_t k = 0; k < sizeof(Bytes); ++k) {
    Summe[0] += Bit0[k];
    Summe[1] += Bit1[k];
    Summe[2] += Beide[k];
  }
}

KONTOR_VEKTOREN void zaehleBits(const uint8_t* Typen, int32_t Zahl, uint32_t (&Summe)[3])
{
  zaehleBitsMit(Typen, Zahl, Summe);
}

KONTOR_VEKTOREN uint32_t summiere(const uint32_t* Werte, int32_t Zahl)
{
  uint32_t Summe = 0;
  for (int32_t i = 0; i < Zahl; ++i) Summe += Werte[i];
  return Summe;
}

// Die Durchgänge einer Generation in der Fassung, die zum Weg der Auszahlung
// gehört: der Handel in seiner Breite, die kurze Wahl und der Irrtum der Kongruenz
struct Handelsfassung {
  decltype(&zeigen) Zeigen;
  decltype(&eroeffnen) Eroeffnen;
  decltype(&zuegeBestimmen) ZuegeBestimmen;
  decltype(&spannenBreit) SpannenBreit;
  decltype(&schluesselKurz) SchluesselKurz;
  decltype(&waehlenKurz) WaehlenKurz;
  decltype(&irrenAlle) IrrenAlle;
};

Handelsfassung handelsfassung([[maybe_unused]] Auszahlungsweg Weg)
{
#ifdef KONTOR_MIT_AVX2
  if (Weg == Auszahlungsweg::Avx512)
    return {&zeigenAvx512,         &eroeffnenAvx512,   &zuegeBestimmenAvx512, &spannenBreitAvx512,
            &schluesselKurzAvx512, &waehlenKurzAvx512, &irrenAlleAvx512};
#endif
  return {&zeigen, &eroeffnen, &zuegeBestimmen, &spannenBreit, &schluesselKurz, &waehlenKurz, &irrenAlle};
}

}  // namespace

bool ausfuehrbar(Auszahlungsweg Weg)
{
#ifdef KONTOR_MIT_AVX2
  if (Weg == Auszahlungsweg::Avx2) return prozessorKannAvx2();
  if (Weg == Auszahlungsweg::Avx512) return prozessorKannAvx512();
#endif
  return Weg == Auszahlungsweg::Allgemein;
}

Auszahlungsweg gewaehlteAuszahlung() { return Auszahlungsfassung.load(std::memory_order_relaxed); }

bool waehleAuszahlung(Auszahlungsweg Weg)
{
  if (!ausfuehrbar(Weg)) return false;
  Auszahlungsfassung.store(Weg, std::memory_order_relaxed);
  auszahlen.store(Fassung(Weg), std::memory_order_relaxed);
  return true;
}

Rechengitter::Rechengitter(tPartner* Alle, const tVersuch& Aufbau) : Partner(Alle), Versuch(Aufbau)
{
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) {
      const int32_t i = Ort(c, r);
      Innen[i] = 0xFF;
      // Wer im Lauf nach diesem Feld kommt, findet es unter den Nachbarn im Zeiger.
      const tPartner& P = Partner[c * Groesse + r];
      for (int32_t d = 1; d <= 8; ++d)
        if (&P.nachbar(d) > &P) Zuerst[i] |= static_cast<uint8_t>(1u << (d - 1));
    }
}

void Rechengitter::Handel()
{
  lade();
  handeln();
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) gehandelt(Partner[c * Groesse + r], Ort(c, r));
}

void Rechengitter::gehandelt(tPartner& P, int32_t i) const
{
  P.Gewinn = static_cast<int32_t>(Gewinn[i]);
  std::memcpy(&P.Gedaechtnis[1], &Gedaechtniswort[Ged[i]], sizeof(uint64_t));
}

void Rechengitter::gewechselt(tPartner& P, int32_t i) const
{
  // Zwei Speicherbefehle statt vier, denn ihre Zahl begrenzt das Schreiben
  // aller Partner: Typ, NeuerTyp, Gewinn und das Gedächtnis bis Richtung 3 in
  // einem, das der Richtungen 1 bis 8 im zweiten. Das unbenutzte Byte 0 bleibt, wie es ist.
  static_assert(offsetof(tPartner, NeuerTyp) == offsetof(tPartner, Typ) + 4 &&
                    offsetof(tPartner, Gewinn) == offsetof(tPartner, Typ) + 8 &&
                    offsetof(tPartner, Gedaechtnis) == offsetof(tPartner, Typ) + 12,
                "Typ, NeuerTyp, Gewinn und Gedächtnis liegen in dieser Folge ohne Lücke");
  const uint64_t Wort = Gedaechtniswort[Ged[i]];
  const uint32_t t = Typ[i];
  const Viere Kopf = {t, t, Gewinn[i], uint32_t{P.Gedaechtnis[0]} | static_cast<uint32_t>(Wort << 8)};
  speichere(reinterpret_cast<unsigned char*>(&P) + offsetof(tPartner, Typ), Kopf);
  speichere(&P.Gedaechtnis[1], Wort);
}

void Rechengitter::lade()
{
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) {
      const tPartner& P = Partner[c * Groesse + r];
      const int32_t i = Ort(c, r);
      uint64_t Wort;
      std::memcpy(&Wort, &P.Gedaechtnis[1], sizeof Wort);
      Typ[i] = static_cast<uint8_t>(P.Typ & 3);
      Ged[i] = alsBits(Wort);
    }
}

void Rechengitter::handeln()
{
  // Jedes Nachbarpaar handelt zweimal, und nur diese beiden Geschäfte lesen und
  // schreiben die zwei Gedächtnisbits, die das Paar voneinander hat. Wer im Lauf
  // zuerst spielt, sieht das alte Verhalten des anderen; der zweite sieht, was der
  // erste eben tat. Damit steht jeder Zug fest, bevor gezogen wird, und nur das
  // Verteilen der Zufallszahlen bleibt an die Laufreihenfolge gebunden.
  const Handelsfassung H = handelsfassung(gewaehlteAuszahlung());
  H.Zeigen(Typ, Ged, Alle0, Alle1, Zeigt);
  Rand(Zeigt);
  H.Eroeffnen(Zeigt, Alle0, Alle1, Eroeffnet);
  Rand(Eroeffnet);
  // Jedes Feld zieht aus dem Zustand nach allen Zügen der Felder vor ihm.
  const Auszahlungstafel Tafel(Versuch);
  const bool Pcg = RandArt == Zufallsart::Pcg;
  if (Versuch.Auszahlung == Standardversuch.Auszahlung) {
    H.ZuegeBestimmen(Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Tafelart::Vorgabe, Ged, Zieht, Spanne,
                     Sockel, Ausgaenge);
    if (Pcg) [[unlikely]]
      return auszahlenPcg(Spanne, Sockel, Zieht, Gewinn);
    RandSeed = auszahlen.load(std::memory_order_relaxed)(Spanne, Sockel, Zieht, RandSeed, Gewinn);
  } else if (Tafel.inBytes()) {
    H.ZuegeBestimmen(Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Tafelart::InBytes, Ged, Zieht, Spanne,
                     Sockel, Ausgaenge);
    if (Pcg) [[unlikely]]
      return auszahlenPcg(Spanne, Sockel, Zieht, Gewinn);
    RandSeed = auszahlen.load(std::memory_order_relaxed)(Spanne, Sockel, Zieht, RandSeed, Gewinn);
  } else {
    H.ZuegeBestimmen(Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Tafelart::Breit, Ged, Zieht, Spanne, Sockel,
                     Ausgaenge);
    H.SpannenBreit(Ausgaenge, Tafel, SpanneBreit, SockelBreit);
    if (Pcg) [[unlikely]]
      return auszahlenPcg(SpanneBreit, SockelBreit, Zieht, Gewinn);
    RandSeed = BreiteFassung(gewaehlteAuszahlung())(SpanneBreit, SockelBreit, Zieht, RandSeed, Gewinn);
  }
}

void Rechengitter::Wahl()
{
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) {
      const tPartner& P = Partner[c * Groesse + r];
      Schluessel[Ort(c, r)] = Wahlschluessel(P.Gewinn, 0) * 4 + P.Typ;
    }
  waehleAlle();
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) Partner[c * Groesse + r].NeuerTyp = irre(Versuch, Gewaehlt[Ort(c, r)]);
}

void Rechengitter::waehleAlle()
{
  Rand(Schluessel);
  waehlen(Schluessel, Gewaehlt, Erster, Ende);
}

void Rechengitter::irren()
{
  // PCG32 zieht den Irrtum Feld für Feld nach der Regel selbst.
  if (Versuch.Irrtum < Promille && RandArt == Zufallsart::Kongruenz) {
    RandSeed = handelsfassung(gewaehlteAuszahlung()).IrrenAlle(Gewaehlt, Versuch.Irrtum, RandSeed);
    return;
  }
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) {
      uint8_t& Wahl = Gewaehlt[Ort(c, r)];
      Wahl = static_cast<uint8_t>(irre(Versuch, Wahl));
    }
}

void Rechengitter::Generation(uint8_t* Typen)
{
  handeln();
  // Die Schlüssel aus Gewinn und Typ im Gitter; die des Randes ersetzt Rand
  // durch die der gegenüberliegenden Kanten.
  if (hoechsterGewinn(Versuch) <= KurzerGewinn) {
    const Handelsfassung H = handelsfassung(gewaehlteAuszahlung());
    H.SchluesselKurz(Gewinn, Typ, SchluesselKurz);
    Rand(SchluesselKurz);
    H.WaehlenKurz(SchluesselKurz, Gewaehlt, Erster, Ende);
  } else {
    schluessel(Gewinn, Typ, Schluessel);
    waehleAlle();
  }
  if (Versuch.Irrtum > 0) irren();
  // Der gewählte Typ ist der der nächsten Generation; auf dem Rand liest ihn
  // niemand, bevor Rand ihn ersetzt.
  std::memcpy(Typ, Gewaehlt, sizeof Typ);
  for (int32_t c = 0; c < Groesse; ++c) std::copy_n(&Typ[Ort(c, 0)], Groesse, Typen + c * Groesse);
}

void Rechengitter::schreibeZurueck() const
{
  // Über einen lokalen Zeiger: die Partner zu schreiben, könnte sonst auch das Gitter ändern.
  tPartner* const P = Partner;
  for (int32_t c = 0; c < Groesse; ++c)
    for (int32_t r = 0; r < Groesse; ++r) gewechselt(P[c * Groesse + r], Ort(c, r));
}

tZaehlung Rechengitter::Zaehlung(const uint8_t* Typen) const
{
  static_assert(Typenlaenge % sizeof(Bytes) == 0 && Typenlaenge / sizeof(Bytes) <= 255);
  uint32_t Summe[3];
  zaehleBits(Typen, Typenlaenge, Summe);
  tZaehlung Z;
  Z.Anzahl[gewitzt] = static_cast<int32_t>(Summe[2]);
  Z.Anzahl[naiv] = static_cast<int32_t>(Summe[0] - Summe[2]);
  Z.Anzahl[boese] = static_cast<int32_t>(Summe[1] - Summe[2]);
  Z.Anzahl[0] = Partnerzahl - Z.Anzahl[naiv] - Z.Anzahl[boese] - Z.Anzahl[gewitzt];
  // Der Rand zahlt nie aus und hält 0; ein Partner gewinnt höchstens
  // 8 × HoechsteAuszahlung, alle zusammen weit unter 2^32.
  static_assert(uint64_t{Orte} * 8 * HoechsteAuszahlung < (uint64_t{1} << 32));
  Z.Gesamtgewinn = summiere(Gewinn, Orte);
  return Z;
}
