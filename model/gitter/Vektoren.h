#pragma once

// Was die Durchgänge des Rechengitters mit Vektoren rechnen: die Vektortypen
// des Übersetzers und die Befehle mit AVX2 und AVX-512. Nur in die .cpp-Dateien
// der Durchgänge und des Rechengitters einbinden; Befehlssatz.h gilt bis zum
// Ende der Unit.

#include "model/gitter/Gitterorte.h"
#include "platform/Befehlssatz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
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

namespace gitter {

// Vektoren aus Bytes, eines je Feld; gelesen und gespeichert über memcpy,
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

// Ein Vektor ab einer Adresse ohne Ausrichtung
template <class V>
KONTOR_RUMPF V hole(const void* Adresse)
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

// Rumpf mit der Form des Gitters: der Vorgabe mit festen Maßen oder G, mit acht
// oder vier Nachbarn. Rumpf ist ein Lambda mit always_inline, damit jede Fassung
// ihn in ihrem Befehlssatz übersetzt.
template <class Rumpf>
KONTOR_RUMPF void inForm(const Gitterform& G, tNachbarschaft N, Rumpf r)
{
  constexpr tNachbarschaft Moore = tNachbarschaft::Moore, Neumann = tNachbarschaft::Neumann;
  if (N == Moore) {
    if (G.istVorgabe())
      r(Form<Vorgabeform, Moore>{});
    else
      r(Form<Gitterform, Moore>{G, {}});
  } else {
    if (G.istVorgabe())
      r(Form<Vorgabeform, Neumann>{});
    else
      r(Form<Gitterform, Neumann>{G, {}});
  }
}

// Vier Felder nebeneinander, eines je Spur
using Viere = uint32_t __attribute__((vector_size(16)));
using VierMasken = int32_t __attribute__((vector_size(16)));
using AchtHalbe = uint16_t __attribute__((vector_size(16)));

}  // namespace gitter
