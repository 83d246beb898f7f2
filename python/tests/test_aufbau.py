"""Jeder Teil des Aufbaus, den das Modell liest, als Argument von reihe: dieselben
Werte angenommen und mit derselben Meldung abgewiesen wie von kontorlauf, das
dieselben Proben in tests/test_aufbau.cpp mit den übrigen Fassungen teilt. Die
Teile und die Werte ihrer Auswahl kommen aus der Tafel des Kerns, die Proben aus
derselben Liste tests/aufbauproben.txt; ein neuer Teil ist so von selbst dabei."""

from pathlib import Path

import pytest

import kontorspiel
from conftest import aufbauspalten, lies_csv
from kontorspiel import _kern

_Liste = Path(__file__).resolve().parents[2] / "tests" / "aufbauproben.txt"
PROBEN = [z for z in _Liste.read_text(encoding="utf-8").split("\n") if z and not z.startswith("#")]

FAELLE = [(name, wert) for name, auswahl in _kern.aufbauteile.items() for wert in PROBEN + [w for w in auswahl if w]]


@pytest.mark.parametrize("name,wert", FAELLE)
def test_aufbau_wie_kontorlauf(kontorlauf, tmp_path, name, wert):
    ergebnis = tmp_path / "ergebnis.csv"
    aufruf = kontorlauf("--seed=1", "--generationen=0", f"--{name}={wert}", f"--ergebnis={ergebnis}", pruefe=False)
    if aufruf.returncode != 0:
        assert aufruf.returncode == 2, aufruf.stderr
        with pytest.raises(ValueError) as fehler:
            kontorspiel.reihe(1, 1, 0, **{name: wert})
        assert str(fehler.value) == aufruf.stderr.strip().removeprefix("kontorlauf: ")
        return
    r = kontorspiel.reihe(1, 1, 0, **{name: wert})
    kopf, zeilen = lies_csv(ergebnis)
    # Dieselben Spalten in derselben Folge: die Form der Welt nur, wo sie nicht die des Spiels ist
    spalten = aufbauspalten(kopf)
    assert list(r.aufbau) == spalten and set(spalten) <= set(_kern.aufbauteile)
    assert r.aufbau == dict(zip(spalten, zeilen[0][1:]))


def test_unbekannter_teil_wie_ein_unbekanntes_argument():
    with pytest.raises(TypeError, match=r"^reihe\(\) got an unexpected keyword argument 'tempo'$"):
        kontorspiel.reihe(1, 1, 0, tempo=25)
    with pytest.raises(TypeError, match=r"unexpected keyword argument 'farbe'"):
        kontorspiel.Welt(1, farbe="rot")
