#pragma once

// Das Rechengitter rechnet jede Generation auf einem von drei bitgleichen
// Wegen: für jeden Prozessor, mit AVX2 oder mit AVX-512. Ein Weg legt alle
// Durchgänge zugleich fest, die Züge, die Auszahlung, die Wahl, den Irrtum und
// die Zählung; welche Fassung jedes Durchgangs zu welchem Weg gehört, steht in
// Rechenweg.cpp. Beim Start gilt der schnellste, den dieser Bau hat und der
// Prozessor ausführt. In WebAssembly gibt es nur den allgemeinen Weg, in
// WebAssembly-SIMD mit 128 Bit gerechnet.
enum class Rechenweg { Allgemein, Avx2, Avx512 };
// Ob dieser Bau den Weg hat und der Prozessor ihn ausführt
bool ausfuehrbar(Rechenweg Weg);
// Der Weg, auf dem jedes Gitter jetzt rechnet
Rechenweg gewaehlterRechenweg();
// Jedes Gitter rechnet fortan auf diesem Weg, damit Tests und Messungen jeden
// prüfen; nur, während keines rechnet. false (und der bisherige bleibt), wenn
// er nicht ausführbar ist.
bool waehleRechenweg(Rechenweg Weg);
