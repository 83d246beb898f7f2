#pragma once

#include "Zufallsschritt.h"

#include "model/Versuch.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Ein Wert je Feld, [Spalte][Zeile], Spalte für Spalte abgelegt
template <class T>
struct Spaltenfeld {
  size_t Zeilen;
  std::vector<T> Werte;
  Spaltenfeld(int32_t S, int32_t Z) : Zeilen(static_cast<size_t>(Z)), Werte(static_cast<size_t>(S) * Zeilen) {}
  T* operator[](size_t c) { return Werte.data() + c * Zeilen; }
  const T* operator[](size_t c) const { return Werte.data() + c * Zeilen; }
};

// Eine zweite, absichtlich schlichte Rechnung der Handelsregeln auf Feldern
// statt Objekten: mit Verzweigungen, ohne vorberechnete Nachbarn, die Nachbarn
// bei jedem Geschäft neu mit Umlauf bestimmt, kein Zeichnen. Welt und
// kontorlauf müssen hiermit übereinstimmen, mit jedem Aufbau.
struct Nachrechnung {
  tVersuch V;  // Auszahlung, Irrtum und Nachbarschaft dürfen sich zwischen Generationen ändern
  int S = V.Spalten, Z = V.Zeilen;
  Spaltenfeld<int32_t> Typ{S, Z}, Gewinn{S, Z};
  Spaltenfeld<std::array<bool, 9>> Ged{S, Z};  // [Spalte][Zeile][Richtung 1..8]
  Spaltenfeld<std::array<bool, 9>> Zug{S, Z};  // der eigene Zug im letzten Geschäft dorthin
  uint32_t Zustand;                            // der Zufallsquelle
  std::optional<PcgNachgerechnet> Pcg;         // mit: PCG32 statt der Kongruenz, Zustand bleibt

  // Ein Zug wie Random(n) aus dem Erzeuger dieser Rechnung
  int32_t zug(uint32_t n) { return Pcg ? Pcg->ziehe(n) : ziehe(Zustand, n); }

  // Wie nach dem Zurücksetzen mit diesem Startwert: je Feld, das das Startbild
  // offen lässt, ein Zug nach den Anteilen
  // mitPcg: mit PCG32 aus pcg32_srandom(Seed, Seed)
  explicit Nachrechnung(uint32_t Seed, const tVersuch& Aufbau = tVersuch{}, bool mitPcg = false)
      : V(Aufbau), Zustand(Seed)
  {
    if (mitPcg) Pcg.emplace(Seed, Seed);
    const int32_t a = V.Anteile[0], b = V.Anteile[1], g = V.Anteile[2], p = V.Anteile[3];
    for (int c = 0; c < S; ++c)
      for (int r = 0; r < Z; ++r) {
        const int32_t fest = V.Startbild[static_cast<size_t>(c)][static_cast<size_t>(r)];
        if (fest != 0) {
          Typ[c][r] = fest;
        } else {
          const int32_t z = zug(static_cast<uint32_t>(a + b + g + p));
          Typ[c][r] = z < a ? 1 : z < a + b ? 2 : z < a + b + g ? 3 : 4;
        }
        Gewinn[c][r] = 0;
        for (int d = 1; d <= 8; ++d) Ged[c][r][d] = Zug[c][r][d] = true;
      }
  }

  // Bereich k der Auszahlung: min + Random(max - min + 1), ohne Zug bei min = max
  int32_t zahle(size_t k)
  {
    const tBereich& B = V.Auszahlung[k];
    if (B.Max == B.Min) return B.Min;
    return B.Min + zug(static_cast<uint32_t>(B.Max - B.Min + 1));
  }

  bool verhalten(int c, int r, int d) const
  {
    if (Typ[c][r] == 1) return true;
    if (Typ[c][r] == 2) return false;
    if (Typ[c][r] == 4) return Zug[c][r][d] == Ged[c][r][d];
    return Ged[c][r][d];
  }

  void generation()
  {
    // Richtungen 1..8: links, links oben, oben, rechts oben, rechts, rechts unten, unten, links unten
    static constexpr int dc[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
    static constexpr int dr[9] = {0, 0, -1, -1, -1, 0, 1, 1, 1};
    // Mit vier Nachbarn nur links, oben, rechts und unten
    static constexpr int Acht[8] = {1, 2, 3, 4, 5, 6, 7, 8}, Vier[4] = {1, 3, 5, 7};
    const std::span<const int> Nachbarn =
        V.Nachbarschaft == tNachbarschaft::Neumann ? std::span<const int>(Vier) : std::span<const int>(Acht);
    for (int c = 0; c < S; ++c)
      for (int r = 0; r < Z; ++r) {
        int32_t Summe = 0;
        for (const int d : Nachbarn) {
          const int nc = (c + dc[d] + S) % S, nr = (r + dr[d] + Z) % Z;
          const int gegen = d > 4 ? d - 4 : d + 4;
          const bool seine = verhalten(nc, nr, gegen);
          // pawlow zieht vor dem Merken, jeder andere danach
          const bool vorher = verhalten(c, r, d);
          Ged[c][r][d] = seine;
          const bool meine = Typ[c][r] == 4 ? vorher : verhalten(c, r, d);
          Zug[c][r][d] = meine;
          if (meine && seine)
            Summe += zahle(0);
          else if (meine && !seine)
            Summe += zahle(1);
          else if (!meine && seine)
            Summe += zahle(2);
          else
            Summe += zahle(3);
        }
        Gewinn[c][r] = Summe;
      }
    Spaltenfeld<int32_t> Neu{S, Z};
    for (int c = 0; c < S; ++c)
      for (int r = 0; r < Z; ++r) {
        int32_t best = Gewinn[c][r], Wahl = Typ[c][r];
        for (const int d : Nachbarn) {
          const int nc = (c + dc[d] + S) % S, nr = (r + dr[d] + Z) % Z;
          if (Gewinn[nc][nr] > best) {
            best = Gewinn[nc][nr];
            Wahl = Typ[nc][nr];
          }
        }
        Neu[c][r] = Wahl;
      }
    // Der Irrtum nach der Wahl, in Laufreihenfolge; ohne Irrtum kein Zug. Mit
    // vier Anteilen oder einem p im Bild ist pawlow einer der möglichen Typen.
    bool vier = V.Anteilzahl == 4;
    for (int c = 0; c < S; ++c)
      for (int r = 0; r < Z; ++r) vier = vier || V.Startbild[static_cast<size_t>(c)][static_cast<size_t>(r)] == 4;
    for (int c = 0; c < S; ++c)
      for (int r = 0; r < Z; ++r)
        if (V.Irrtum > 0 && zug(1000) < V.Irrtum) Neu[c][r] = zug(vier ? 4 : 3) + 1;
    Typ = Neu;
  }

  // naiv, boese, gewitzt gezählt, dazu die Summe der Gewinne
  std::array<int64_t, 4> stand() const
  {
    std::array<int64_t, 4> z = {};
    for (int c = 0; c < S; ++c)
      for (int r = 0; r < Z; ++r) {
        if (Typ[c][r] != 4) ++z[static_cast<size_t>(Typ[c][r] - 1)];
        z[3] += Gewinn[c][r];
      }
    return z;
  }
  int64_t pawlows() const
  {
    int64_t n = 0;
    for (int c = 0; c < S; ++c)
      for (int r = 0; r < Z; ++r) n += Typ[c][r] == 4;
    return n;
  }
};
