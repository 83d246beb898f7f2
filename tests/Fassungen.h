#pragma once

#include "model/Rechengitter.h"
#include "platform/Befehlssatz.h"

#include <ostream>
#include <string>

// Die Fassungen, in denen das Rechengitter auszahlt, für Tests, die jede
// prüfen: der Prozessor wählt sonst eine, und die anderen blieben ungeprüft.
// Nur hier nennen die Tests die Wahl der Fassung im Modell.
struct Fassung {
  const char* Name;         // im Namen der Tests
  const char* Befehle;      // für die Meldung, wenn sie hier nicht rechnet
  bool (*prozessorKann)();  // nullptr: jeder Prozessor
  Rechenweg Weg;
};

// Von der langsamsten zur schnellsten
inline constexpr Fassung Fassungen[] = {{"Allgemein", "", nullptr, Rechenweg::Allgemein},
                                        {"Avx2", "AVX2", &prozessorKannAvx2, Rechenweg::Avx2},
                                        {"Avx512", "AVX-512", &prozessorKannAvx512, Rechenweg::Avx512}};

inline bool ausfuehrbar(const Fassung& F) { return ausfuehrbar(F.Weg); }
inline bool gewaehlt(const Fassung& F) { return gewaehlterRechenweg() == F.Weg; }

// Leer, wenn dieser Bau die Fassung hat und der Prozessor sie ausführt; sonst,
// warum nicht, für die Meldung eines übersprungenen Tests
inline std::string warumNicht(const Fassung& F)
{
  if (ausfuehrbar(F)) return "";
  if (F.prozessorKann && !F.prozessorKann())
    return std::string("dieser Prozessor kann kein ") + F.Befehle + "; die Fassung bleibt ungeprüft";
  return std::string("dieser Bau hat keine ") + F.Befehle + "-Fassung (KONTOR_NUR_GRUNDBEFEHLE)";
}

// Solange es besteht, zahlt jedes Gitter in dieser Fassung aus, danach wieder
// in der vorigen; nur, während keines rechnet.
class InFassung {
 public:
  explicit InFassung(const Fassung& F) : Vorher(gewaehlterRechenweg()), Gewaehlt(waehleRechenweg(F.Weg)) {}
  ~InFassung() { waehleRechenweg(Vorher); }
  InFassung(const InFassung&) = delete;
  InFassung& operator=(const InFassung&) = delete;
  // false, wenn sie nicht ausführbar ist und die vorige bleibt
  bool gewaehlt() const { return Gewaehlt; }

 private:
  Rechenweg Vorher;
  bool Gewaehlt;
};

inline void PrintTo(const Fassung& F, std::ostream* Aus) { *Aus << F.Name; }
