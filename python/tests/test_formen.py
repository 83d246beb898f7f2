"""Welten jeder Größe und beider Nachbarschaften: dieselben Zahlen wie
kontorlauf, Arrays Zeilen × Spalten, Größe und Nachbarschaft im Aufbau nur
außerhalb der Welt des Spiels, falsche Angaben wie kontorlauf abgewiesen."""

import os
import signal
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import kontorspiel
from conftest import aufbauspalten, lies_csv, lies_gitter, lies_png


def zeile(w):
    return (*w.zaehlung, w.gesamtgewinn)


# groesse, nachbarschaft, seed, generationen, weitere Angaben: Spalten ≠ Zeilen
# (eine vertauschte Achse fiele auf), die kleinste und die größte Seite, beide
# Erzeuger, Irrtum und ein eingebautes Startbild, das mit der Größe wächst
FORMEN = [
    ((30, 20), "neumann", 3, 20, {}),
    ((30, 20), "moore", 3, 20, {}),
    ((7, 5), "neumann", 11, 40, dict(zufall="pcg", irrtum=30)),
    ((3, 3), "moore", 5, 30, dict(auszahlung="1-8,0-2,3-15,0-3")),
    ((3, 4096), "neumann", 8, 6, {}),
    ((97, 61), "neumann", 2, 15, dict(startbild="haelften")),
    ((51, 50), "moore", 9, 25, dict(startbild="boeser-unter-naiven", zufall="pcg")),
    ((30, 20), "moore", 4, 15, dict(wahl="anteilig", takt="asynchron", irrtum=5)),
    ((7, 5), "neumann", 6, 20, dict(wahl="anteilig", zufall="pcg")),
    ((33, 21), "neumann", 21, 8, dict(anteile="2:1:1:2", wahl="anteilig", takt="asynchron", irrtum=15)),
    ((9, 11), "moore", 2, 10, dict(takt="asynchron")),
]


def optionen(groesse, nachbarschaft, angaben):
    o = ["--groesse", f"{groesse[0]}x{groesse[1]}", "--nachbarschaft", nachbarschaft]
    for name, wert in angaben.items():
        o += [f"--{name}", wert]
    return o


@pytest.mark.parametrize("groesse,nachbarschaft,seed,generationen,angaben", FORMEN)
def test_wie_kontorlauf(kontorlauf, tmp_path, groesse, nachbarschaft, seed, generationen, angaben):
    """Die Zeitreihe Generation für Generation (Welt und reihe), das Gitter am
    Ende (typen gegen --gitter BILD.txt) und die Spalten des Aufbaus"""
    csv, gitter = tmp_path / "reihe.csv", tmp_path / "gitter.txt"
    kontorlauf("--seed", seed, "--generationen", generationen, *optionen(groesse, nachbarschaft, angaben),
               "--csv", csv, "--gitter", gitter)
    kopf, zeilen = lies_csv(csv)
    vorne = kopf.index("generation") + 1
    erwartet = [tuple(int(x) for x in z[vorne:]) for z in zeilen]
    assert len(erwartet) == generationen + 1

    r = kontorspiel.reihe(seed, 1, generationen, threads=1, groesse=groesse, nachbarschaft=nachbarschaft, **angaben)
    assert [(*map(int, r.zaehlung[0, g]), int(r.gesamtgewinn[0, g])) for g in range(generationen + 1)] == erwartet
    spalten = aufbauspalten(kopf)
    assert list(r.aufbau) == spalten and [r.aufbau[n] for n in spalten] == zeilen[0][1:1 + len(spalten)]

    w = kontorspiel.Welt(seed, groesse=groesse, nachbarschaft=nachbarschaft, **angaben)
    assert w.groesse == groesse and w.aufbau == r.aufbau
    for g in range(generationen + 1):
        assert zeile(w) == erwartet[g], f"Generation {g}"
        if g < generationen:
            w.schritt()
    typen = w.typen
    assert typen.shape == (groesse[1], groesse[0])
    np.testing.assert_array_equal(typen, lies_gitter(gitter))


@pytest.mark.parametrize("groesse,nachbarschaft", [((30, 20), "neumann"), ((3, 7), "moore"), ((64, 3), "neumann")])
def test_gitter_npy_wie_typen(kontorlauf, tmp_path, groesse, nachbarschaft):
    """kontorlauf --gitter BILD.npy hat die Form und die Werte von typen"""
    npy = tmp_path / "gitter.npy"
    kontorlauf("--seed", 5, "--generationen", 9, *optionen(groesse, nachbarschaft, {}), "--gitter", npy)
    w = kontorspiel.Welt(5, groesse=groesse, nachbarschaft=nachbarschaft)
    w.schritt(9)
    gitter = np.load(npy)
    assert gitter.shape == (groesse[1], groesse[0]) and gitter.dtype == np.uint8
    np.testing.assert_array_equal(gitter, w.typen)


@pytest.mark.parametrize("groesse,nachbarschaft,farben", [((30, 20), "neumann", "standard"),
                                                          ((97, 61), "moore", "kontrast")])
def test_bild_wie_kontorlauf(kontorlauf, tmp_path, groesse, nachbarschaft, farben):
    png = tmp_path / "gitter.png"
    kontorlauf("--seed", 4, "--generationen", 12, "--farben", farben, *optionen(groesse, nachbarschaft, {}),
               "--gitter", png)
    w = kontorspiel.Welt(4, groesse=groesse, nachbarschaft=nachbarschaft)
    w.schritt(12)
    bild = w.bild(farben)
    teilung = min(11, 550 // max(groesse))
    assert bild.shape == (groesse[1] * teilung - 1, groesse[0] * teilung - 1, 3)
    np.testing.assert_array_equal(bild, lies_png(png))


@pytest.mark.parametrize("dataframe", ["zeitreihe", "ergebnis"])
def test_dataframe_mit_form_wie_kontorlauf(kontorlauf, tmp_path, dataframe):
    pd = pytest.importorskip("pandas")
    datei = tmp_path / "aus.csv"
    kontorlauf("--seed", 6, "--laeufe", 3, "--generationen", 30, "--groesse", "20x30", "--nachbarschaft", "neumann",
               f"--{'csv' if dataframe == 'zeitreihe' else 'ergebnis'}", datei)
    erwartet = pd.read_csv(datei, keep_default_na=False, dtype={"irrtum": str}).drop(columns="bedingung")
    ist = kontorspiel.reihe(6, 3, 30, groesse="20x30", nachbarschaft="neumann").als_dataframe(dataframe)
    assert list(ist.columns[:2]) == ["groesse", "nachbarschaft"]
    if dataframe == "ergebnis":
        for spalte in ("einheitlich_ab", "naiv_aus_ab", "boese_aus_ab", "gewitzt_aus_ab"):
            erwartet[spalte] = pd.to_numeric(erwartet[spalte]).astype("Int64")
    pd.testing.assert_frame_equal(ist, erwartet, check_dtype=False)


@pytest.mark.parametrize("angaben,form", [
    ({}, None),
    (dict(irrtum=5), None),
    (dict(groesse=(50, 50)), None),
    (dict(groesse="50x50", nachbarschaft="moore"), None),
    (dict(groesse=(30, 20)), ("30x20", "moore")),
    (dict(groesse=np.array([3, 4096])), ("3x4096", "moore")),
    (dict(nachbarschaft="neumann"), ("50x50", "neumann")),
    (dict(groesse=[20, 30], nachbarschaft="neumann", irrtum=5), ("20x30", "neumann")),
])
def test_aufbau_nennt_die_form_nur_ausserhalb_der_welt_des_spiels(angaben, form):
    """groesse und nachbarschaft stehen vorn im Aufbau, wenn die Welt nicht 50 × 50
    mit acht Nachbarn ist; sonst bleibt er, wie er war."""
    r = kontorspiel.reihe(1, 1, 0, **angaben)
    w = kontorspiel.Welt(1, **angaben)
    vorn = ["groesse", "nachbarschaft"] if form else []
    assert list(r.aufbau) == vorn + ["auszahlung", "anteile", "irrtum", "startbild"]
    assert w.aufbau == r.aufbau
    if form:
        assert (r.aufbau["groesse"], r.aufbau["nachbarschaft"]) == form
    assert r.aufbau["irrtum"] == str(angaben.get("irrtum", 0))


# Die Auszahlungen ohne Zufall: beide kooperieren 3, nur ich 0, nur er 5, keiner 1
FEST = {(True, True): 3, (True, False): 0, (False, True): 5, (False, False): 1}
# Die Richtungen 1 bis 8 als (Spalte, Zeile) des Nachbarn, von links im Uhrzeigersinn
RICHTUNGEN = [(-1, 0), (-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1)]
NACHBARN = {"moore": RICHTUNGEN, "neumann": RICHTUNGEN[0::2]}


def nachgerechnet(typen, nachbarschaft):
    """Eine Generation naiver und böser Partner, Gitter für Gitter gerechnet:
    Gewinn jedes Partners aus seinen Geschäften, dann der Typ des Nachbarn, der
    echt am meisten verdiente (bei Gleichstand der eigene, dann die erste Richtung)."""
    kooperiert = typen == kontorspiel.NAIV
    nachbar = [(np.roll(typen, (-dz, -ds), axis=(0, 1)), np.roll(kooperiert, (-dz, -ds), axis=(0, 1)))
               for ds, dz in NACHBARN[nachbarschaft]]
    gewinn = np.zeros(typen.shape, dtype=np.int32)
    for _, seine in nachbar:
        for (meine_k, seine_k), wert in FEST.items():
            gewinn += wert * ((kooperiert == meine_k) & (seine == seine_k))
    neu, bester = typen.copy(), gewinn.copy()
    for ds, dz in NACHBARN[nachbarschaft]:
        sein_gewinn = np.roll(gewinn, (-dz, -ds), axis=(0, 1))
        hoeher = sein_gewinn > bester
        neu[hoeher] = np.roll(typen, (-dz, -ds), axis=(0, 1))[hoeher]
        bester = np.maximum(bester, sein_gewinn)
    return gewinn, neu


@pytest.mark.parametrize("nachbarschaft", ["moore", "neumann"])
@pytest.mark.parametrize("spalten,zeilen", [(3, 3), (4, 3), (3, 5), (7, 5), (8, 13)])
def test_unabhaengig_nachgerechnet(spalten, zeilen, nachbarschaft):
    """Naive und böse Partner ohne Zufall in den Auszahlungen: Gewinne und Typen
    jeder Generation, wie eine eigene Rechnung über das ganze Gitter sie ergibt."""
    zufall = np.random.default_rng(spalten * 100 + zeilen)
    typen = zufall.choice([kontorspiel.NAIV, kontorspiel.BOESE], size=(zeilen, spalten), p=[0.7, 0.3]).astype(np.uint8)
    w = kontorspiel.Welt(1, groesse=(spalten, zeilen), nachbarschaft=nachbarschaft, startbild=typen,
                         auszahlung="3-3,0-0,5-5,1-1")
    np.testing.assert_array_equal(w.typen, typen)
    for g in range(1, 8):
        gewinn, typen = nachgerechnet(typen, nachbarschaft)
        w.schritt()
        np.testing.assert_array_equal(w.gewinn, gewinn, err_msg=f"Generation {g}")
        np.testing.assert_array_equal(w.typen, typen, err_msg=f"Generation {g}")
        assert w.gesamtgewinn == int(gewinn.sum())


def test_arrays_zeilen_mal_spalten():
    """typen, gewinn und setze in [zeile][spalte]; ein Startbild als Array der
    Form (zeilen, spalten) und als Text; eingebaute Startbilder wachsen mit."""
    w = kontorspiel.Welt(2, groesse=(9, 4), nachbarschaft="neumann")
    assert w.typen.shape == w.gewinn.shape == (4, 9) and w.groesse == (9, 4)
    w.setze(spalte=8, zeile=3, typ="gewitzt")
    w.setze(spalte=7, zeile=0, typ="naiv")
    assert w.typen[3, 8] == kontorspiel.GEWITZT and w.typen[0, 7] == kontorspiel.NAIV
    for spalte, zeile in ((9, 0), (0, 4)):
        with pytest.raises(ValueError, match=r"^setze: (spalte ist 9; erlaubt ist 0 bis 8|zeile ist 4; erlaubt ist 0 bis 3)$"):
            w.setze(spalte, zeile, 1)

    bild = np.zeros((4, 9), dtype=np.uint8)
    bild[0, 1:4] = kontorspiel.BOESE  # drei nebeneinander in der obersten Zeile
    bild[3, 8] = kontorspiel.GEWITZT
    als_text = "\n".join("".join(".nbg"[t] for t in z) for z in bild) + "\n"
    for startbild in (bild, als_text):
        t = kontorspiel.Welt(3, groesse=(9, 4), startbild=startbild).typen
        assert (t[0, 1:4] == kontorspiel.BOESE).all() and t[3, 8] == kontorspiel.GEWITZT

    haelften = kontorspiel.Welt(1, groesse=(9, 4), startbild="haelften").typen
    assert (haelften[:, :4] == kontorspiel.NAIV).all() and (haelften[:, 4:] == kontorspiel.BOESE).all()
    einer = kontorspiel.Welt(1, groesse=(9, 4), startbild="boeser-unter-naiven").typen
    assert list(zip(*np.nonzero(einer == kontorspiel.BOESE))) == [(2, 4)]  # Zeile 4 div 2, Spalte 9 div 2


# Größe und Nachbarschaft, die kontorlauf mit Ende 2 abweist: dieselbe Meldung
FALSCHE_FORM = [
    (dict(groesse="2x50"), ["--groesse=2x50"]),
    (dict(groesse=(4097, 10)), ["--groesse=4097x10"]),
    (dict(groesse="50x"), ["--groesse=50x"]),
    (dict(groesse=(0, 0)), ["--groesse=0x0"]),
    (dict(groesse="1e3x5"), ["--groesse=1e3x5"]),
    (dict(groesse=(30, 20, 10)), ["--groesse=30x20x10"]),
    (dict(groesse=(30,)), ["--groesse=30"]),
    (dict(groesse="30X20"), ["--groesse=30X20"]),
    (dict(groesse=(-3, 5)), ["--groesse=-3x5"]),
    (dict(nachbarschaft="hex"), ["--nachbarschaft=hex"]),
    (dict(nachbarschaft="Moore"), ["--nachbarschaft=Moore"]),
    (dict(nachbarschaft=""), ["--nachbarschaft="]),
]


@pytest.mark.parametrize("falsch,option", FALSCHE_FORM)
def test_falsche_form_wie_kontorlauf(kontorlauf, tmp_path, falsch, option):
    csv = tmp_path / "reihe.csv"
    aufruf = kontorlauf(*option, "--csv", csv, pruefe=False)
    assert aufruf.returncode == 2 and not csv.exists()
    meldung = aufruf.stderr.strip().removeprefix("kontorlauf: ")
    for rechnung in (lambda: kontorspiel.reihe(1, 1, 1, **falsch), lambda: kontorspiel.Welt(1, **falsch)):
        with pytest.raises(ValueError) as fehler:
            rechnung()
        assert str(fehler.value) == meldung
    if "groesse" in falsch:
        assert "3 bis 4096" in meldung


@pytest.mark.parametrize("falsch", [dict(groesse=30), dict(groesse=(30.0, 20)), dict(groesse={30, 20}),
                                    dict(groesse=[30, "20"])])
def test_groesse_falscher_art(falsch):
    with pytest.raises(TypeError, match="^groesse: "):
        kontorspiel.Welt(1, **falsch)


@pytest.mark.parametrize("angaben,meldung", [
    # Ein Array hat die Form (zeilen, spalten): (30, 20) ist ein Bild aus 20 Spalten und 30 Zeilen.
    (dict(groesse=(30, 20), startbild=np.ones((30, 20), dtype=np.uint8)),
     "startbild: das Startbild hat 20x30 Quadrate (Spalten x Zeilen), die Welt ist 30x20 groß"),
    (dict(startbild=np.ones((20, 30), dtype=np.uint8)),
     "startbild: das Startbild hat 30x20 Quadrate (Spalten x Zeilen), die Welt ist 50x50 groß"),
    (dict(groesse=(30, 20), startbild="nnn\nbbb\nggg\n"),
     "startbild: das Startbild hat 3x3 Quadrate (Spalten x Zeilen), die Welt ist 30x20 groß"),
    (dict(groesse=(30, 20), startbild=np.ones((2, 20, 30), dtype=np.uint8)),
     "startbild: erwartet ist ein Array Zeilen × Spalten [zeile][spalte] aus 0 (nach den Anteilen), 1 (naiv), "
     "2 (boese), 3 (gewitzt) und 4 (pawlow)"),
])
def test_startbild_anderer_groesse(angaben, meldung):
    """Ein Bild, das nicht zur Welt passt, ist ValueError mit beiden Größen, bevor eine Welt entsteht."""
    for rechnung in (lambda: kontorspiel.reihe(1, 1, 1, **angaben), lambda: kontorspiel.Welt(1, **angaben)):
        with pytest.raises(ValueError) as fehler:
            rechnung()
        assert str(fehler.value) == meldung


@pytest.mark.parametrize("laeufe,threads,zufall", [(1, 4, "lcg"), (2, 5, "pcg")])
def test_grosse_welt_auf_mehreren_threads(laeufe, threads, zufall):
    """Weniger Läufe als Threads: jede große Welt teilt sich die übrigen, mit
    denselben Zahlen wie auf einem Thread"""
    angaben = dict(groesse=(300, 300), zufall=zufall)
    eins = kontorspiel.reihe(7, laeufe, 6, threads=1, **angaben)
    viele = kontorspiel.reihe(7, laeufe, 6, threads=threads, **angaben)
    np.testing.assert_array_equal(viele.zaehlung, eins.zaehlung)
    np.testing.assert_array_equal(viele.gesamtgewinn, eins.gesamtgewinn)
