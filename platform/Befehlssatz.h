#pragma once

// Für Schleifen, die in Vektoren rechnen: auf x86-64 eine Fassung für jeden
// Prozessor, eine mit AVX2 und eine mit AVX-512. KONTOR_VEKTOREN baut die
// ersten beiden aus einem Rumpf, und beim Start wird die passende gewählt;
// eine Funktion mit KONTOR_AVX2 oder KONTOR_AVX512 ruft nur, wer zuvor
// prozessorKannAvx2() oder prozessorKannAvx512() gefragt hat.
// Nur für Ganzzahlrechnung, damit alle Fassungen bitgleich rechnen.
// KONTOR_NUR_GRUNDBEFEHLE baut nur die allgemeine, damit Tests auch sie allein prüfen.
// WebAssembly kennt keine Wahl beim Start: die eine Fassung rechnet mit
// -msimd128 in WebAssembly-SIMD mit 128 Bit, das jeder Browser mit SIMD ausführt.
//
// Nur in .cpp-Dateien einbinden, die Vektoren rechnen, auch über eine
// Kopfdatei, die nur solche einbinden (model/gitter/): die Warnung unten gilt
// bis zum Ende der Unit.

// Nur GCC und clang auf x86-64 übersetzen Fassungen für AVX2 und AVX-512 und wählen beim Start.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KONTOR_AVX2_MOEGLICH
#endif

// KONTOR_MIT_AVX2: dieser Bau hat die Fassungen mit AVX2 und AVX-512. KONTOR_AVX2 vor einer
// Funktion, die nur mit AVX2 läuft; sie wird nur gerufen, wenn prozessorKannAvx2().
#if defined(KONTOR_AVX2_MOEGLICH) && !defined(KONTOR_NUR_GRUNDBEFEHLE)
#define KONTOR_MIT_AVX2
#define KONTOR_AVX2 __attribute__((target("avx2")))
// Vor einer Funktion, die AVX-512 braucht; gerufen nur, wenn prozessorKannAvx512().
#define KONTOR_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl")))
// Eine Funktion mit KONTOR_VEKTOREN wird nur in ihrer eigenen Unit gerufen und
// sonst über ihre Adresse: clang 14 ruft sie aus einer anderen Unit falsch.
#define KONTOR_VEKTOREN __attribute__((target_clones("avx2", "default")))
#else
#define KONTOR_VEKTOREN
#endif

// Vor dem allgemeinen Rumpf eines Durchgangs, der neben einer Fassung mit
// KONTOR_AVX2 steht: so rechnet der allgemeine Weg wirklich ohne AVX2. Nie
// eingesetzt, auch wo der Übersetzer ihn durch die Tafel der Wege hindurch sähe
// (in WebAssembly gibt es nur ihn): eingesetzt in eine größere Funktion verliert
// eine Schleife leicht ihre Vektoren.
#define KONTOR_ALLGEMEIN __attribute__((noinline))

// Die Vektoren werden nur innerhalb ihrer Unit übergeben und eingesetzt; wie
// eine fremde Aufrufkonvention sie zwischen Fassungen übergäbe, spielt keine Rolle.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

// Ob dieser Prozessor AVX2 ausführt; false, wo es kein x86-64 ist.
inline bool prozessorKannAvx2()
{
#ifdef KONTOR_AVX2_MOEGLICH
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// Ob dieser Prozessor dazu AVX-512 ausführt, mit Bytes und Worten, Vektoren von 256
// Bit und dem Produkt von 64 Bit
inline bool prozessorKannAvx512()
{
#ifdef KONTOR_AVX2_MOEGLICH
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
#else
  return false;
#endif
}
