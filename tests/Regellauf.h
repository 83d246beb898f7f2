#pragma once

#include "JederPartner.h"
#include "model/uWelt.h"
#include "platform/TCanvas.h"
#include "platform/Zufall.h"

#include <cstdint>
#include <ostream>
#include <string>

// Der Zustand des Erzeugers, aus dem dieser Thread zieht
inline uint64_t Zufallsstand() { return RandArt == Zufallsart::Pcg ? RandPcg.Zustand : RandSeed; }
inline void setzeZufallsstand(uint64_t Z)
{
  if (RandArt == Zufallsart::Pcg)
    RandPcg.Zustand = Z;
  else
    RandSeed = static_cast<uint32_t>(Z);
}

// Für die Namen der Fälle und, über PrintTo, die Meldungen von GoogleTest. Die
// Namen rufen Erzeugername selbst: ob GoogleTest PrintTo findet, hängt sonst
// davon ab, wann der Übersetzer seinen Drucker für Zufallsart bildet.
inline const char* Erzeugername(Zufallsart Art) { return Art == Zufallsart::Pcg ? "Pcg" : "Kongruenz"; }
inline void PrintTo(Zufallsart Art, std::ostream* Aus) { *Aus << Erzeugername(Art); }

// Eine zweite Welt, die Partner für Partner nach der Regel rechnet, in
// Laufreihenfolge: der Maßstab für das Gitter der ersten.
struct Regellauf {
  TCanvas OhneBild;  // gezeichnet wird hier nicht
  tWelt V{&OhneBild};

  // Der Aufbau von W, seine Größe und Typ, NeuerTyp, Gewinn, Gedächtnis und
  // Züge jedes Partners, auch das unbenutzte Byte 0. Der Zufallszustand bleibt.
  void uebernimm(const tWelt& W)
  {
    V.Versuch = W.Versuch;
    if (V.Spalten() != W.Spalten() || V.Zeilen() != W.Zeilen()) {
      // Init baut die Welt in der Größe des Versuchs und zieht dabei
      const uint64_t Vorher = Zufallsstand();
      V.Versuch.Spalten = W.Spalten();
      V.Versuch.Zeilen = W.Zeilen();
      V.Versuch.Startbild = tStartbild(W.Spalten(), W.Zeilen());
      V.Init();
      V.Versuch = W.Versuch;
      setzeZufallsstand(Vorher);
    }
    for (int c = 0; c < W.Spalten(); ++c)
      for (int r = 0; r < W.Zeilen(); ++r) {
        const tPartner& Von = W.Feld(c, r);
        tPartner& Nach = V.aendereFeld(c, r);
        Nach.Typ = Von.Typ;
        Nach.NeuerTyp = Von.NeuerTyp;
        Nach.Gewinn = Von.Gewinn;
        for (int d = 0; d <= 8; ++d) Nach.Gedaechtnis[d] = Von.Gedaechtnis[d];
        Nach.Zug = Von.Zug;
      }
  }
  // spiele für jeden Partner, ab dem Zufallszustand Vorher; gibt den Zustand danach
  uint64_t spiele(uint64_t Vorher)
  {
    setzeZufallsstand(Vorher);
    jederPartner(V, [&](tPartner& Q) { Q.spiele(); });
    return Zufallsstand();
  }
  void waehle()
  {
    jederPartner(V, [&](tPartner& Q) { Q.waehle(); });
    // Der Irrtum zieht erst nach den Wahlen aller.
    jederPartner(V, [&](tPartner& Q) { Q.irrt(); });
  }
  void wechsle()
  {
    jederPartner(V, [&](tPartner& Q) { Q.Typ = Q.NeuerTyp; });
  }
  tPartner& P(int c, int r) { return V.aendereFeld(c, r); }

  // Eine Generation: W im Gitter, hier Partner für Partner ab demselben
  // Zufallszustand. Leer, wenn danach beide gleich stehen (Zufallszustand, Typ,
  // NeuerTyp, Gewinn, jedes Gedächtnisbyte, jeder Zug), sonst der erste Unterschied.
  std::string vergleicheGeneration(tWelt& W)
  {
    const uint64_t Vorher = Zufallsstand();
    W.Generation();
    const uint64_t Nachher = Zufallsstand();
    spiele(Vorher);
    // Der Irrtum zieht in der Wahl, nach allen Geschäften
    waehle();
    if (Zufallsstand() != Nachher) return "Zufallszustand nach Handel und Wahl";
    wechsle();
    return vergleiche(W);
  }

  // Eine Generation Partner für Partner, ab dem Zufallszustand, wie er ist
  void generation()
  {
    spiele(Zufallsstand());
    waehle();
    wechsle();
  }

  // Leer, wenn W, über Feld gelesen, wie diese Welt steht (Typ, NeuerTyp,
  // Gewinn, jedes Gedächtnisbyte, jeder Zug), sonst der erste Unterschied.
  std::string vergleiche(const tWelt& W)
  {
    if (W.Spalten() != V.Spalten() || W.Zeilen() != V.Zeilen()) return "Größe";
    for (int c = 0; c < W.Spalten(); ++c)
      for (int r = 0; r < W.Zeilen(); ++r) {
        const tPartner& Q = W.Feld(c, r);
        const tPartner& R = P(c, r);
        const std::string Ort = std::to_string(c) + "," + std::to_string(r) + ": ";
        if (Q.Typ != R.Typ) return Ort + "Typ " + std::to_string(Q.Typ) + " statt " + std::to_string(R.Typ);
        if (Q.NeuerTyp != R.NeuerTyp) return Ort + "NeuerTyp " + std::to_string(Q.NeuerTyp);
        if (Q.Gewinn != R.Gewinn)
          return Ort + "Gewinn " + std::to_string(Q.Gewinn) + " statt " + std::to_string(R.Gewinn);
        for (int d = 0; d <= 8; ++d)
          if (Q.Gedaechtnis[d] != R.Gedaechtnis[d]) return Ort + "Gedächtnis in Richtung " + std::to_string(d);
        for (int d = 0; d <= 8; ++d)
          if (Q.Zug[d] != R.Zug[d]) return Ort + "Zug in Richtung " + std::to_string(d);
      }
    return "";
  }

  // Dasselbe für Zählung und Bild von W, die lesen, ohne die Partner
  // zurückzuschreiben; leer, wenn gleich
  std::string vergleicheLeser(const tWelt& W)
  {
    const tZaehlung Z = W.Zaehlung();
    const tStartbild B = W.Bild();
    tZaehlung Soll;
    if (W.Spalten() != V.Spalten() || W.Zeilen() != V.Zeilen()) return "Größe";
    for (int c = 0; c < W.Spalten(); ++c)
      for (int r = 0; r < W.Zeilen(); ++r) {
        const tPartner& R = P(c, r);
        ++Soll.Anzahl[R.Typ];
        Soll.Gesamtgewinn += R.Gewinn;
        if (B[static_cast<size_t>(c)][static_cast<size_t>(r)] != R.Typ)
          return "Bild bei " + std::to_string(c) + "," + std::to_string(r);
      }
    for (int t = 0; t <= HoechsteStrategie; ++t)
      if (Z.Anzahl[t] != Soll.Anzahl[t])
        return "Anzahl von Typ " + std::to_string(t) + ": " + std::to_string(Z.Anzahl[t]) + " statt " +
               std::to_string(Soll.Anzahl[t]);
    if (Z.Gesamtgewinn != Soll.Gesamtgewinn)
      return "Gesamtgewinn " + std::to_string(Z.Gesamtgewinn) + " statt " + std::to_string(Soll.Gesamtgewinn);
    return "";
  }
};
