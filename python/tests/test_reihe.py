"""reihe gegen kontorlauf: dieselben Zeilen wie --csv, dieselben Spalten wie
--ergebnis, für jede Zahl von Threads."""

import numpy as np
import pytest

import kontorspiel
from conftest import lies_csv

# seed, laeufe, generationen, threads: mit Läufen, die einheitlich werden (13
# nach 306 Generationen) und solchen, die es nicht werden; Startwerte bis an
# das Ende ihres Bereichs; Generation 0 allein.
FAELLE = [
    (10, 5, 400, 1),
    (10, 5, 400, 4),
    (0, 7, 150, 3),
    (4294967290, 6, 120, 4),
    (77, 3, 0, 2),
    (1000, 1, 1, 0),
]


@pytest.mark.parametrize("seed,laeufe,generationen,threads", FAELLE)
def test_gleich_kontorlauf(kontorlauf, tmp_path, seed, laeufe, generationen, threads):
    csv, ergebnis = tmp_path / "reihe.csv", tmp_path / "ergebnis.csv"
    kontorlauf("--seed", seed, "--laeufe", laeufe, "--generationen", generationen, "--threads", max(threads, 1),
               "--csv", csv, "--ergebnis", ergebnis)
    r = kontorspiel.reihe(seed, laeufe, generationen, threads=threads)

    kopf, zeilen = lies_csv(csv)
    assert kopf == ["seed", "generation", "naiv", "boese", "gewitzt", "gesamtgewinn"]
    erwartet = np.array(zeilen, dtype=np.int64).reshape(laeufe, generationen + 1, 6)
    assert r.zaehlung.shape == (laeufe, generationen + 1, 3) and r.zaehlung.dtype == np.int32
    assert r.gesamtgewinn.shape == (laeufe, generationen + 1) and r.gesamtgewinn.dtype == np.int64
    np.testing.assert_array_equal(r.seed, erwartet[:, 0, 0])
    np.testing.assert_array_equal(np.broadcast_to(r.generation, (laeufe, generationen + 1)), erwartet[:, :, 1])
    np.testing.assert_array_equal(r.zaehlung, erwartet[:, :, 2:5])
    np.testing.assert_array_equal(r.gesamtgewinn, erwartet[:, :, 5])

    kopf, zeilen = lies_csv(ergebnis)
    assert list(r.ergebnis) == kopf
    for i, name in enumerate(kopf):
        # Ein leeres einheitlich_ab steht als -1 im Array.
        spalte = [int(z[i]) if z[i] else -1 for z in zeilen]
        np.testing.assert_array_equal(r.ergebnis[name], spalte, err_msg=name)
        assert len(r.ergebnis[name]) == laeufe


def test_einheitlich_ab_beide_faelle():
    """Die Fälle oben enthalten einen Lauf mit und einen ohne Einheit, sonst
    prüfte der Vergleich die Spalte nur halb."""
    e = kontorspiel.reihe(10, 5, 400).ergebnis["einheitlich_ab"]
    assert e[3] == 306 and (e == -1).any()


def test_threads_aendern_nichts():
    eins = kontorspiel.reihe(500, 13, 250, threads=1)
    for threads in (2, 4, 13, 0):
        viele = kontorspiel.reihe(500, 13, 250, threads=threads)
        np.testing.assert_array_equal(eins.zaehlung, viele.zaehlung)
        np.testing.assert_array_equal(eins.gesamtgewinn, viele.gesamtgewinn)
        for name in eins.ergebnis:
            np.testing.assert_array_equal(eins.ergebnis[name], viele.ergebnis[name])


def test_zeilen_sind_ein_lauf_fuer_sich():
    """Lauf k einer Reihe ist die Reihe, die bei seinem Startwert beginnt."""
    ganz = kontorspiel.reihe(20, 6, 100, threads=4)
    teil = kontorspiel.reihe(23, 2, 100, threads=1)
    np.testing.assert_array_equal(ganz.zaehlung[3:5], teil.zaehlung)
    np.testing.assert_array_equal(ganz.gesamtgewinn[3:5], teil.gesamtgewinn)


def test_summen_und_typen():
    r = kontorspiel.reihe(1, 4, 50)
    assert (r.zaehlung.sum(axis=2) == kontorspiel.PARTNERZAHL).all()
    assert (r.gesamtgewinn[:, 0] == 0).all() and (r.gesamtgewinn[:, 1:] > 0).all()
    assert r.generation.tolist() == list(range(51))
    assert r.seed.dtype == np.int64 and r.seed.tolist() == [1, 2, 3, 4]
