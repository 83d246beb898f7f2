"""Was ein Bildschirmleser über AT-SPI von beiden Fenstern erfährt.

Aufruf: barrierefrei.py STARTWERT; liest die Anwendung pMarktgitter am
Barrierefreiheitsbus und prüft Namen, Beschriftungen und die Zählung.
"""
import re
import sys
import time

import pyatspi


def elemente(Knoten, Liste):
    try:
        Liste.append(Knoten)
        for i in range(Knoten.childCount):
            elemente(Knoten.getChildAtIndex(i), Liste)
    except Exception:  # ein Element, das während des Lesens verschwindet
        pass
    return Liste


def anwendung():
    for _ in range(100):
        Schreibtisch = pyatspi.Registry.getDesktop(0)
        for i in range(Schreibtisch.childCount):
            A = Schreibtisch.getChildAtIndex(i)
            if A is not None and A.name == "pMarktgitter":
                return A
        time.sleep(0.1)
    sys.exit("pMarktgitter meldet sich nicht am Barrierefreiheitsbus")


def main():
    Startwert = sys.argv[1]
    Alle = elemente(anwendung(), [])
    Paare = [(E.getRoleName(), E.name) for E in Alle]
    Fehler = []

    def soll(Rolle, Name):
        if (Rolle, Name) not in Paare:
            Fehler.append(f"kein {Rolle} „{Name}“")

    for Knopf in ["Ende", "Start", "Stop", "Einzelschritt", "Neustart", "Diagramm"]:
        soll("push button", Knopf)
    soll("text", "Generation:")  # der Zähler, benannt durch seine Beschriftung
    soll("text", "Schrittweite")
    soll("filler", "Gitter der Händler")
    soll("filler", "Verlauf der Strategien und des Gesamtgewinns")
    soll("filler", "Legende")
    soll("label", f"Startwert {Startwert}")
    if not any(R == "label" and re.fullmatch(r"naiv \d+ · böse \d+ · gewitzt \d+", N) for R, N in Paare):
        Fehler.append("keine Zählung „naiv N · böse N · gewitzt N“")
    # Die Beschriftungen zeigen auf ihr Feld.
    for Beschriftung, Rolle in [("Generation:", "text"), ("Schrittweite:", "combo box")]:
        L = [E for E in Alle if E.getRoleName() == "label" and E.name == Beschriftung]
        Ziele = [Z.getRoleName() for E in L for B in E.getRelationSet()
                 if B.getRelationType() == pyatspi.RELATION_LABEL_FOR
                 for Z in (B.getTarget(i) for i in range(B.getNTargets()))]
        if Rolle not in Ziele:
            Fehler.append(f"„{Beschriftung}“ beschriftet kein {Rolle} (nur {Ziele})")
    if Fehler:
        print("\n".join(Fehler), file=sys.stderr)
        print("Gelesen:", Paare, file=sys.stderr)
        sys.exit(1)
    print(f"AT-SPI: {len(Paare)} Elemente, alle Namen und Beschriftungen da")


main()
