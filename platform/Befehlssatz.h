#pragma once

// Für Schleifen, die der Übersetzer in Vektoren rechnet: auf x86-64 eine Fassung
// mit AVX2 und eine für jeden Prozessor; beim Start wird die passende gewählt.
// Nur für Ganzzahlrechnung, damit beide Fassungen bitgleich rechnen.
// KONTOR_NUR_GRUNDBEFEHLE baut nur die allgemeine, damit Tests auch sie prüfen.
// WebAssembly kennt keine Wahl beim Start: die eine Fassung rechnet mit
// -msimd128 in WebAssembly-SIMD, das jeder Browser mit SIMD ausführt.
#if defined(__wasm__)
#define KONTOR_VEKTOREN
#elif defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(KONTOR_NUR_GRUNDBEFEHLE)
#define KONTOR_VEKTOREN __attribute__((target_clones("avx2", "default")))
#else
#define KONTOR_VEKTOREN
#endif
