#pragma once

#include "JederPartner.h"

#include "model/uAutomat.h"
#include "model/uWelt.h"

#include <array>
#include <cstdint>

// Die Fälle der Regel, einmal aufgeschrieben: die Tests des Partners und die,
// die beide Rechnungen (Partner für Partner, Rechengitter) an sie halten, lesen dieselben.

// Der Grund, auf dem die Fälle stehen: alle Partner boese, jedes Gedächtnis
// und jeder eigene Zug nein, kein Gewinn
inline void alleBoese(tWelt& W)
{
  jederPartner(W, [](tPartner& Q) {
    Q.Typ = Q.NeuerTyp = boese;
    Q.Gewinn = 0;
    for (int d = 1; d <= 8; ++d) Q.Gedaechtnis[d] = Q.Zug[d] = false;
  });
}

// Ein Geschäft von "ich" mit "er", seinem Nachbarn in Richtung 5. Beide haben
// zuletzt nicht kooperiert (jeder Zug nein); mein Gedächtnis über ihn ist vorher
// das Gegenteil dessen, was ich mir merken muss.
struct Handelsfall {
  const char* Name;
  int32_t meinTyp, seinTyp;
  bool seinGedaechtnis;    // was der Nachbar über mich weiß (für gewitzt)
  int32_t Spanne, Sockel;  // Spanne 0: kein Zug, Auszahlung 0
  bool merkt;              // was ich mir über ihn merke
  bool kooperiere;         // was ich in diesem Geschäft tue, und danach mein Zug
};

// Jede Zeile der Auszahlungstabelle, auch mit gewitzt und pawlow auf beiden
// Seiten. Pawlow zieht nach Zug und Gedächtnis vor dem Geschäft: wer erst merkte,
// zöge in jedem seiner Fälle anders.
inline constexpr Handelsfall Handelsfaelle[] = {
    {"naiv-naiv: beide", naiv, naiv, false, 9, 2, true, true},
    {"naiv-boese: ausgenutzt", naiv, boese, true, 0, 0, false, true},
    {"boese-naiv: ausnutzen", boese, naiv, false, 20, 0, true, false},
    {"boese-boese", boese, boese, true, 2, 0, false, false},
    {"gewitzt-boese: wehrt sich sofort", gewitzt, boese, true, 2, 0, false, false},
    {"gewitzt-naiv", gewitzt, naiv, false, 9, 2, true, true},
    {"boese gegen gewitzt, das noch vertraut", boese, gewitzt, true, 20, 0, true, false},
    {"boese gegen gewitzt, das es kennt", boese, gewitzt, false, 2, 0, false, false},
    {"gewitzt-gewitzt, vertraut", gewitzt, gewitzt, true, 9, 2, true, true},
    {"gewitzt-gewitzt, misstraut", gewitzt, gewitzt, false, 2, 0, false, false},
    {"naiv gegen gewitzt, das misstraut", naiv, gewitzt, false, 0, 0, false, true},
    {"pawlow-naiv: beide taten dasselbe", pawlow, naiv, false, 9, 2, true, true},
    {"pawlow-boese: taten Verschiedenes", pawlow, boese, false, 2, 0, false, false},
    {"pawlow-gewitzt, das vertraut", pawlow, gewitzt, true, 9, 2, true, true},
    {"pawlow-gewitzt, das misstraut", pawlow, gewitzt, false, 2, 0, false, false},
    {"boese gegen pawlow, der Verschiedenes sah", boese, pawlow, true, 2, 0, false, false},
    {"boese gegen pawlow, der Gleiches sah", boese, pawlow, false, 20, 0, true, false},
    {"gewitzt gegen pawlow, der Gleiches sah", gewitzt, pawlow, false, 9, 2, true, true},
    {"pawlow-pawlow", pawlow, pawlow, true, 2, 0, false, false},
};

// Die Wahl eines Partners mit den Gewinnen seiner Nachbarn
struct Wahlfall {
  const char* Name;
  int32_t eigener;
  std::array<int32_t, 9> Gewinne;  // [1..8]
  int32_t erwartet;                // Richtung des Vorbilds, 0: bleibt
};

inline constexpr Wahlfall Wahlfaelle[] = {
    {"alle weniger", 50, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
    {"Gleichstand mit mir", 50, {0, 50, 10, 50, 10, 10, 10, 10, 10}, 0},
    {"3 und 6 gleich hoch", 20, {0, 10, 10, 40, 10, 10, 40, 10, 10}, 3},
    {"8 allein", 0, {0, 0, 0, 0, 0, 0, 0, 0, 1}, 8},
    {"1 und 8", 5, {0, 9, 0, 0, 0, 0, 0, 0, 9}, 1},
    {"steigend", 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 8},
};

// Zwei gewitzte Nachbarn (5,5) und (6,5) unter lauter boesen: wer im Lauf
// zuerst spielt, entscheidet, wenn nur einer misstraut.
struct Paarfall {
  bool linksWeiss, rechtsWeiss;  // Gedächtnis von (5,5) über (6,5) und umgekehrt
  bool erwartet;                 // beide danach
};

inline constexpr Paarfall Paarfaelle[] = {
    {true, true, true}, {false, false, false}, {false, true, true}, {true, false, false}};
