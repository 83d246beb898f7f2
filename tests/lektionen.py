#!/usr/bin/env python3
"""Die Versuche der Anleitung, nachgerechnet: jeder Befehl im Abschnitt
"Versuche für den Unterricht" des README läuft hier so, wie er dort steht, und
was die Anleitung über seinen Ausgang sagt, muss stimmen: die Zahlen
des Textes rechnet der Test aus den Ausgaben und sucht sie dort. Link und Befehl des
Programms nennen denselben Aufbau wie der erste kontorlauf-Befehl.

    lektionen.py README KONTORLAUF
"""
import csv
import io
import re
import shlex
import subprocess
import sys
import urllib.parse

Kapitel = "## Versuche für den Unterricht"
# Was kein Aufbau ist: wie lange, wie viele Läufe und wohin
Laufoptionen = {"--generationen", "--laeufe", "--csv", "--ergebnis"}


def abschnitte(Readme):
    """Die Versuche als {Titel: Text}, aus dem Kapitel bis zur nächsten Überschrift
    der Stufe 1 oder 2"""
    Zeilen = open(Readme, encoding="utf-8").read().split("\n")
    Anfang = Zeilen.index(Kapitel)
    Versuche, Titel, Code = {}, None, False
    for Zeile in Zeilen[Anfang + 1:]:
        if Zeile.startswith("```"):
            Code = not Code
        if not Code and re.match(r"#{1,2} ", Zeile):
            break
        if not Code and Zeile.startswith("### "):
            Titel = Zeile[4:]
            Versuche[Titel] = []
        elif Titel:
            Versuche[Titel].append(Zeile)
    return {t: "\n".join(z) for t, z in Versuche.items()}


def befehle(Text):
    """Die kontorlauf-Zeilen der Codeblöcke, als Argumentlisten"""
    Liste, Code = [], False
    for Zeile in Text.split("\n"):
        if Zeile.startswith("```"):
            Code = not Code
        elif Code and Zeile.startswith("kontorlauf "):
            Liste.append(shlex.split(Zeile)[1:])
    return Liste


def aufbau(Argumente):
    """Die Optionen des Aufbaus (mit --seed) als dict, ohne die des Laufs"""
    Paare = dict(zip(Argumente[::2], Argumente[1::2]))
    assert len(Argumente) % 2 == 0, Argumente
    return {k: v for k, v in Paare.items() if k not in Laufoptionen}


def fliesstext(Text):
    """Ohne Codeblöcke, die Zeilen eines Absatzes zusammengefügt"""
    return re.sub(r"```.*?```", "", Text, flags=re.S).replace("\n", " ")


def link(Text):
    Treffer = re.findall(r"`kontorspiel\.html\?([^`]+)`", fliesstext(Text))
    assert Treffer, "kein Link"
    return {"--" + k: v for k, v in urllib.parse.parse_qsl(Treffer[0], strict_parsing=True)}


def programm(Text):
    Treffer = re.findall(r"`kontorspiel (--[^`]+)`", fliesstext(Text))
    assert Treffer, "kein Befehl für das Programm"
    return aufbau(shlex.split(Treffer[0]))


def zeilen(Kontorlauf, Argumente):
    Lauf = subprocess.run([Kontorlauf] + Argumente, capture_output=True, text=True, check=True)
    Tabelle = list(csv.DictReader(io.StringIO(Lauf.stdout)))
    for Zeile in Tabelle:
        for k, v in Zeile.items():
            if re.fullmatch(r"\d+", v or ""):
                Zeile[k] = int(v)
    return Tabelle


def boese(Reihe, Generation):
    return next(z["boese"] for z in Reihe if z["generation"] == Generation)


def zahl(n):
    """Wie die Anleitung Zahlen schreibt: 2.500"""
    return f"{n:,}".replace(",", ".")


def steht(Text, *Teile):
    """Der Satz steht so im Text, über Zeilenumbrüche hinweg"""
    for Teil in Teile:
        assert Teil in fliesstext(Text), f"im Text fehlt: {Teil}"


def pruefe_boeser_unter_naiven(A, Text):
    Reihe, Zweihundert = A
    assert boese(Reihe, 60) > 2000
    Verloren = [z["seed"] for z in Zweihundert if z["boese"] == 0]
    assert 7 in Verloren and 1 not in Verloren, Verloren
    steht(Text, f"nach 30 Generationen sind es {zahl(boese(Reihe, 30))} Böse", "nach 60 über 2.000",
          f"Bei {len(Verloren)} von 200 Startwerten")


def pruefe_allein_unter_boesen(A, Text):
    Naiv, Gewitzt = A[0][0], A[1][0]
    assert Naiv["naiv_aus_ab"] == 1 and Gewitzt["gewitzt_aus_ab"] == 1


def pruefe_gewitzt_gegen_boese(A, Text):
    Reihe, Hundert = A
    assert boese(Reihe, 1) > boese(Reihe, 0)
    Ende = next(z for z in Reihe if z["gewitzt"] == 2500)
    steht(Text, f"von {zahl(boese(Reihe, 0))} auf {zahl(boese(Reihe, 1))}", f"ab Generation {Ende['generation']} sind")
    assert all(z["gewitzt"] == 2500 for z in Hundert)
    Ab = [z["einheitlich_ab"] for z in Hundert]
    steht(Text, f"bei jedem der ersten {len(Hundert)} Startwerte, zwischen Generation {min(Ab)} und {max(Ab)}")


def pruefe_kaleidoskop(A, Text):
    Sechzehn, AndererStartwert, Siebzehn = A
    Zahlen = [z["boese"] for z in Sechzehn]
    assert [z["boese"] for z in AndererStartwert] == Zahlen
    Wechsel = sum(1 for a, b in zip(Zahlen[200:], Zahlen[201:]) if a != b)
    assert Wechsel == 100, Wechsel
    Starr = [z["boese"] for z in Siebzehn]
    Ab = next(g for g in range(len(Starr)) if len(set(Starr[g:])) == 1)
    steht(Text, "in jeder der Generationen 201 bis 300", f"erstarrt das Bild dagegen in Generation {Ab}.")


def pruefe_irrtum(A, Text):
    Mit, Ohne = A[0][0], A[1][0]
    assert max(("naiv", "boese", "gewitzt"), key=lambda s: Ohne[s]) == "gewitzt"
    assert max(("naiv", "boese", "gewitzt"), key=lambda s: Mit[s]) == "boese"
    steht(Text, f"die Gewitzten die Mehrheit ({zahl(Ohne['gewitzt'])})", f"die Bösen ({zahl(Mit['boese'])})")
    assert 2 * Mit["gesamtgewinn"] < Ohne["gesamtgewinn"]
    assert min(Mit["naiv"], Mit["boese"], Mit["gewitzt"]) > 0


def pruefe_haelften(A, Text):
    (Ende,) = A[0]
    assert Ende["boese"] == 2500
    steht(Text, f"ab Generation {Ende['einheitlich_ab']} sind alle Händler böse")


Pruefungen = {
    "Ein Böser unter Naiven": pruefe_boeser_unter_naiven,
    "Allein unter Bösen": pruefe_allein_unter_boesen,
    "Gewitzt gegen Böse": pruefe_gewitzt_gegen_boese,
    "Das Kaleidoskop": pruefe_kaleidoskop,
    "Was Irrtümer bewirken": pruefe_irrtum,
    "Hälften": pruefe_haelften,
}


def main(Readme, Kontorlauf):
    Versuche = abschnitte(Readme)
    assert sorted(Versuche) == sorted(Pruefungen), sorted(Versuche)
    Fehler = 0
    for Titel, Text in Versuche.items():
        try:
            Liste = befehle(Text)
            assert Liste, "kein kontorlauf-Befehl"
            Erster = aufbau(Liste[0])
            assert link(Text) == Erster, (link(Text), Erster)
            assert programm(Text) == Erster, (programm(Text), Erster)
            Pruefungen[Titel]([zeilen(Kontorlauf, a) for a in Liste], Text)
            print(f"ok  {Titel}")
        except (AssertionError, subprocess.CalledProcessError, StopIteration, KeyError) as Grund:
            Fehler += 1
            print(f"FEHLER  {Titel}: {Grund!r}")
    return 1 if Fehler else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
