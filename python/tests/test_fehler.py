"""Falsche Argumente: ValueError mit der Meldung von kontorlauf für denselben
Wert, TypeError für etwas, das keine Zahl ist; DataFrames nur mit pandas."""

import copy
import sys
import warnings

import numpy as np
import pytest

import kontorspiel
from conftest import lies_csv

# Argumente von reihe, die falsch sind, und die Optionen von kontorlauf dazu
REIHE_FALSCH = [
    (dict(seed=-1), ["--seed=-1"]),
    (dict(seed=2**32), ["--seed=4294967296"]),
    (dict(laeufe=0), ["--laeufe=0"]),
    (dict(laeufe=-3), ["--laeufe=-3"]),
    (dict(generationen=-1), ["--generationen=-1"]),
    (dict(generationen=2**64), ["--generationen=18446744073709551616"]),
    (dict(threads=-1), ["--threads=-1"]),
    (dict(threads=1025), ["--threads=1025"]),
    (dict(seed=4294967295, laeufe=2), ["--seed=4294967295", "--laeufe=2"]),
    (dict(auszahlung="1-2"), ["--auszahlung=1-2"]),
    (dict(auszahlung="5-2,0-0,0-19,0-1"), ["--auszahlung=5-2,0-0,0-19,0-1"]),
    (dict(auszahlung=((0, 1001), (0, 0), (0, 19), (0, 1))), ["--auszahlung=0-1001,0-0,0-19,0-1"]),
    (dict(anteile="0:0:0"), ["--anteile=0:0:0"]),
    (dict(anteile=(1, 2)), ["--anteile=1:2"]),
    (dict(irrtum=1001), ["--irrtum=1001"]),
    (dict(irrtum=-1), ["--irrtum=-1"]),
    (dict(startbild="gibt-es-nicht"), ["--startbild=gibt-es-nicht"]),
    (dict(zufall="mt"), ["--zufall=mt"]),
    (dict(zufall="PCG"), ["--zufall=PCG"]),
    (dict(zufall=""), ["--zufall="]),
    (dict(bis="immer"), ["--bis=immer"]),
    (dict(bis=""), ["--bis="]),
    (dict(jede=0), ["--jede=0"]),
    (dict(jede=-2), ["--jede=-2"]),
    (dict(jede=2**64), ["--jede=18446744073709551616"]),
]


@pytest.mark.parametrize("falsch,optionen", REIHE_FALSCH)
def test_reihe_meldet_wie_kontorlauf(kontorlauf, falsch, optionen):
    argumente = dict(seed=1, laeufe=1, generationen=1, threads=0) | falsch
    aufruf = kontorlauf(*optionen, pruefe=False)
    assert aufruf.returncode == 2
    meldung = aufruf.stderr.strip().removeprefix("kontorlauf: ")
    with pytest.raises(ValueError) as fehler:
        kontorspiel.reihe(**argumente)
    assert str(fehler.value) == meldung


@pytest.mark.parametrize("zufall", ["mt", "lcg32"])
def test_welt_zufall_wie_kontorlauf(kontorlauf, zufall):
    meldung = kontorlauf(f"--zufall={zufall}", pruefe=False).stderr.strip().removeprefix("kontorlauf: ")
    with pytest.raises(ValueError) as fehler:
        kontorspiel.Welt(1, zufall=zufall)
    assert str(fehler.value) == meldung and meldung.startswith("--zufall: ")


@pytest.mark.parametrize("aufruf,meldung", [
    (lambda: kontorspiel.reihe(1, 1, 1, zufall=1), "zufall: ein Name erwartet"),
    (lambda: kontorspiel.reihe(1, 1, 1, zufall=None), "zufall: ein Name erwartet"),
    (lambda: kontorspiel.Welt(1, zufall=b"pcg"), "zufall: ein Name erwartet"),
    (lambda: kontorspiel.reihe(1, 1, 1, bis=True), "bis: ein Name erwartet"),
    (lambda: kontorspiel.reihe(1, 1, 1, jede=2.0), "jede: eine ganze Zahl erwartet"),
    (lambda: kontorspiel.reihe(1, 1, 1, jede="2"), "jede: eine ganze Zahl erwartet"),
    # Ohne feste Reihenfolge wäre offen, welcher Wert welcher ist
    (lambda: kontorspiel.reihe(1, 1, 1, anteile={3, 1, 2}), "anteile: set hat keine feste Reihenfolge"),
    (lambda: kontorspiel.Welt(1, anteile=frozenset({1, 2, 3})), "anteile: frozenset hat keine feste Reihenfolge"),
    (lambda: kontorspiel.Welt(1, anteile={"naiv": 1, "boese": 1, "gewitzt": 2}), "anteile: dict hat keine feste"),
    (lambda: kontorspiel.reihe(1, 1, 1, auszahlung={(2, 10), (0, 0), (0, 19), (0, 1)}), "auszahlung: set hat keine"),
    (lambda: kontorspiel.reihe(1, 1, 1, auszahlung=[{2, 10}, (0, 0), (0, 19), (0, 1)]), "auszahlung: erwartet ist"),
])
def test_lauf_falsche_art(aufruf, meldung):
    with pytest.raises(TypeError, match="^" + meldung):
        aufruf()


@pytest.mark.parametrize("seed", [-5, 2**32, 10**30])
def test_welt_meldet_wie_kontorlauf(kontorlauf, seed):
    meldung = kontorlauf(f"--seed={seed}", pruefe=False).stderr.strip().removeprefix("kontorlauf: ")
    with pytest.raises(ValueError, match="^--seed: ") as fehler:
        kontorspiel.Welt(seed)
    assert str(fehler.value) == meldung
    w = kontorspiel.Welt(1)
    with pytest.raises(ValueError) as fehler:
        w.neustart(seed)
    assert str(fehler.value) == meldung
    assert w.seed == 1


@pytest.mark.parametrize("aufruf", [
    lambda: kontorspiel.reihe(1.5, 1, 1),
    lambda: kontorspiel.reihe("1", 1, 1),
    lambda: kontorspiel.reihe(1, True, 1),
    lambda: kontorspiel.reihe(1, 1, None),
    lambda: kontorspiel.reihe(1, 1, 1, threads=2.0),
    lambda: kontorspiel.Welt(None),
    lambda: kontorspiel.Welt(1).schritt(1.0),
    lambda: kontorspiel.Welt(1).setze(1.0, 2, 1),
])
def test_keine_ganze_zahl(aufruf):
    with pytest.raises(TypeError, match="eine ganze Zahl erwartet"):
        aufruf()


@pytest.mark.parametrize("startbild,meldung", [
    ("n" * 50 + "\n", "startbild: "),
    (np.zeros((50, 49), dtype=np.uint8), "startbild: das Startbild hat 49x50 Quadrate"),
    (np.full((50, 50), 5), "startbild: erwartet ist ein Array Zeilen × Spalten"),
    (np.zeros(2500, dtype=np.uint8), "startbild: erwartet ist ein Array Zeilen × Spalten"),
])
def test_falsches_startbild(startbild, meldung):
    for aufruf in (lambda: kontorspiel.reihe(1, 1, 1, startbild=startbild), lambda: kontorspiel.Welt(1, startbild=startbild)):
        with pytest.raises(ValueError, match="^" + meldung):
            aufruf()


def test_numpy_ganzzahlen_gelten():
    r = kontorspiel.reihe(np.uint32(5), np.int64(2), np.int16(3), threads=np.int8(1))
    assert r.zaehlung.shape == (2, 4, 3)


@pytest.mark.parametrize("aufruf,meldung", [
    (lambda w: w.schritt(-1), "schritt: n ist -1; erlaubt ist 0 oder mehr"),
    (lambda w: w.setze(50, 0, 1), "setze: spalte ist 50; erlaubt ist 0 bis 49"),
    (lambda w: w.setze(-1, 0, 1), "setze: spalte ist -1; erlaubt ist 0 bis 49"),
    (lambda w: w.setze(0, 50, 1), "setze: zeile ist 50; erlaubt ist 0 bis 49"),
    (lambda w: w.setze(0, 0, 0), "setze: typ ist 0; erlaubt ist 1 (naiv), 2 (boese), 3 (gewitzt) oder ihr Name"),
    (lambda w: w.setze(0, 0, 4), "setze: typ ist 4; erlaubt ist 1 (naiv), 2 (boese), 3 (gewitzt) oder ihr Name"),
    (lambda w: w.setze(0, 0, "pawlow"), "setze: typ ist 4; erlaubt ist 1 (naiv), 2 (boese), 3 (gewitzt) oder ihr Name"),
    (lambda w: w.setze(0, 0, "schlau"),
     "setze: typ ist 'schlau'; erlaubt ist 1 (naiv), 2 (boese), 3 (gewitzt) oder ihr Name"),
    (lambda w: w.setze(2**70, 0, 1), "setze: spalte ist 1180591620717411303424; erlaubt ist 0 bis 49"),
    (lambda w: w.schritt(2**64), "schritt: n ist 18446744073709551616; erlaubt ist 0 bis 18446744073709551615"),
    (lambda w: w.schritt(-2**64), "schritt: n ist -18446744073709551616; erlaubt ist 0 oder mehr"),
])
@pytest.mark.parametrize("generation", [0, 3])
def test_welt_falsche_werte(aufruf, meldung, generation):
    w = kontorspiel.Welt(3)
    w.schritt(generation)
    vorher = w.typen
    with pytest.raises(ValueError) as fehler:
        aufruf(w)
    assert str(fehler.value) == meldung
    np.testing.assert_array_equal(w.typen, vorher)
    assert w.generation == generation


def test_schritt_ueber_die_letzte_generation():
    """Die Generation zählt in 64 Bit wie --generationen: was darüber hinaus
    ginge, endete nie und ist ValueError, ohne einen Schritt; bis zur letzten geht."""
    w = kontorspiel.Welt(3)
    w.schritt(5)
    with pytest.raises(ValueError, match="^schritt: n ist 18446744073709551611; die Welt steht bei Generation 5, "
                                         "und sie zählt höchstens bis 18446744073709551615$"):
        w.schritt(2**64 - 5)
    assert w.generation == 5
    w.schritt(0)
    assert w.generation == 5


@pytest.mark.parametrize("kopie", [copy.copy, copy.deepcopy])
def test_welt_ohne_kopie(kopie):
    """Eine flache Kopie teilte den Zustand im Kern: keine Kopie, TypeError."""
    w = kontorspiel.Welt(3)
    with pytest.raises(TypeError, match="^Welt: lässt sich nicht kopieren"):
        kopie(w)


def test_farben_wie_kontorlauf(kontorlauf):
    meldung = kontorlauf("--farben=bunt", pruefe=False).stderr.strip().removeprefix("kontorlauf: ")
    with pytest.raises(ValueError) as fehler:
        kontorspiel.Welt(1).bild(farben="bunt")
    assert str(fehler.value) == meldung


@pytest.mark.parametrize("laeufe,generationen,jede,fehler,meldung", [
    # mehr Bytes, als 64 Bit ansprechen, oder schon mehr Zeilen, als 64 Bit zählen: geht nie
    (4294967296, 2**40, 1, ValueError, "reihe: 4294967296 Läufe × 1099511627777 Zeilen brauchten mehr Bytes"),
    (1, 2**64 - 1, 1, ValueError, "reihe: 1 Läufe × 18446744073709551615 Zeilen brauchten mehr Bytes"),
    # passt in 64 Bit, aber in keinen Speicher, den es heute gibt
    (4294967296, 0, 1, MemoryError, "reihe: 4294967296 Läufe × 1 Zeilen brauchen 737281 MiB für die Arrays; frei sind "),
    (1000, 10**8, 1, MemoryError, "reihe: 1000 Läufe × 100000001 Zeilen brauchen 1908112 MiB"),
    (1000, 10**11, 1000, MemoryError, "reihe: 1000 Läufe × 100000001 Zeilen brauchen 1908112 MiB"),
])
def test_zu_grosse_reihe(laeufe, generationen, jede, fehler, meldung):
    """Eine Reihe, die nie gehen kann, ist ValueError; eine, für die nur der
    Speicher nicht frei ist, MemoryError; beides, bevor etwas gezählt oder
    angelegt ist: ohne die Warnung der Kongruenz, deren Zählen bei so vielen
    Läufen Sekunden und 512 MB kostete."""
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(fehler) as gefangen:
            kontorspiel.reihe(0, laeufe, generationen, jede=jede)
    assert type(gefangen.value) is fehler and str(gefangen.value).startswith(meldung)


def test_ohne_pandas(monkeypatch):
    monkeypatch.setitem(sys.modules, "pandas", None)
    r = kontorspiel.reihe(1, 2, 3)
    with pytest.raises(ImportError, match="als_dataframe braucht pandas"):
        r.als_dataframe()


def test_dataframe(kontorlauf, tmp_path):
    pd = pytest.importorskip("pandas")
    csv, ergebnis = tmp_path / "reihe.csv", tmp_path / "ergebnis.csv"
    kontorlauf("--seed", 10, "--laeufe", 5, "--generationen", 400, "--csv", csv, "--ergebnis", ergebnis)
    r = kontorspiel.reihe(10, 5, 400)
    pd.testing.assert_frame_equal(r.als_dataframe(), pd.read_csv(csv), check_dtype=False)
    erwartet = pd.read_csv(ergebnis)
    for spalte in ("einheitlich_ab", "naiv_aus_ab", "boese_aus_ab", "gewitzt_aus_ab"):
        erwartet[spalte] = erwartet[spalte].astype("Int64")
    pd.testing.assert_frame_equal(r.als_dataframe("ergebnis"), erwartet, check_dtype=False)
    with pytest.raises(ValueError, match="als_dataframe: art"):
        r.als_dataframe("breit")
