"""Welt Schritt für Schritt: gleich einer Reihe Zeile für Zeile, setze wie ein
Klick, bild wie kontorlauf --gitter, jede Welt mit eigenem Zufall."""

import threading

import numpy as np
import pytest

import kontorspiel
from conftest import lies_png


def zeile(w):
    return (*w.zaehlung, w.gesamtgewinn)


def reihenzeilen(seed, generationen, zufall="lcg"):
    r = kontorspiel.reihe(seed, 1, generationen, threads=1, zufall=zufall)
    return [(*map(int, r.zaehlung[0, g]), int(r.gesamtgewinn[0, g])) for g in range(generationen + 1)]


@pytest.mark.parametrize("zufall", ["lcg", "pcg"])
@pytest.mark.parametrize("seed", [0, 13, 42, 4294967295])
def test_schritt_fuer_schritt_wie_die_reihe(seed, zufall):
    erwartet = reihenzeilen(seed, 320, zufall)
    w = kontorspiel.Welt(seed, zufall=zufall)
    assert w.generation == 0 and w.seed == seed and w.zufall == zufall
    for g, e in enumerate(erwartet):
        assert zeile(w) == e, f"Generation {g}"
        assert w.generation == g
        w.schritt()


def test_pcg_neustart_und_neben_lcg():
    """neustart(seed) beginnt den Erzeuger der Welt neu; eine Welt mit pcg und
    eine mit lcg im selben Thread abwechselnd rechnen wie allein."""
    pcg_erwartet, lcg_erwartet = reihenzeilen(21, 60, "pcg"), reihenzeilen(22, 60)
    p, l = kontorspiel.Welt(5, zufall="pcg"), kontorspiel.Welt(22)
    p.schritt(30)
    p.neustart(21)
    assert p.seed == 21 and p.zufall == "pcg" and zeile(p) == pcg_erwartet[0]
    for g in range(1, 61):
        p.schritt()
        kontorspiel.reihe(99, 2, 3, zufall="pcg")
        l.schritt()
        assert zeile(p) == pcg_erwartet[g] and zeile(l) == lcg_erwartet[g], g
    # Ohne Startwert zieht neustart aus dem Zufall weiter: wie dieselbe Welt zweimal
    a, b = kontorspiel.Welt(8, zufall="pcg"), kontorspiel.Welt(8, zufall="pcg")
    for w in (a, b):
        w.schritt(10)
        w.neustart()
        w.schritt(10)
    assert zeile(a) == zeile(b)
    np.testing.assert_array_equal(a.typen, b.typen)


def test_viele_schritte_auf_einmal():
    erwartet = reihenzeilen(7, 300)
    w = kontorspiel.Welt(7)
    for bis in (1, 2, 50, 51, 300):
        w.schritt(bis - w.generation)
        assert zeile(w) == erwartet[bis]
    w.schritt(0)
    assert w.generation == 300 and zeile(w) == erwartet[300]


def test_welten_stoeren_sich_nicht():
    """Zufall, Welt und Diagramm des Kerns gelten je Thread; zwei Welten im
    selben Thread abwechselnd und Welten in mehreren Threads rechnen wie allein."""
    a_erwartet, b_erwartet = reihenzeilen(3, 100), reihenzeilen(4, 100)
    a, b = kontorspiel.Welt(3), kontorspiel.Welt(4)
    for g in range(1, 101):
        a.schritt()
        kontorspiel.reihe(99, 2, 3)  # dazwischen eine Reihe im selben Prozess
        b.schritt()
        assert zeile(a) == a_erwartet[g] and zeile(b) == b_erwartet[g]

    ergebnisse = {}

    def lauf(seed):
        w = kontorspiel.Welt(seed)
        zeilen = [zeile(w)]
        for _ in range(100):
            w.schritt()
            zeilen.append(zeile(w))
        ergebnisse[seed] = zeilen

    threads = [threading.Thread(target=lauf, args=(s,)) for s in range(30, 36)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for s in range(30, 36):
        assert ergebnisse[s] == reihenzeilen(s, 100), s


def test_eine_welt_aus_mehreren_threads():
    """Schritte auf dieselbe Welt aus mehreren Threads laufen nacheinander."""
    w = kontorspiel.Welt(5)
    threads = [threading.Thread(target=w.schritt, args=(25,)) for _ in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert w.generation == 200 and zeile(w) == reihenzeilen(5, 200)[200]


def test_neustart():
    w = kontorspiel.Welt(11)
    w.schritt(40)
    w.neustart(11)
    assert w.generation == 0 and zeile(w) == reihenzeilen(11, 0)[0]
    w.schritt(40)
    assert zeile(w) == reihenzeilen(11, 40)[40]
    # Ohne Startwert wie "Neustart" im Programm: der Zufall läuft weiter, die
    # Belegung ist eine neue.
    vorher = w.typen
    w.neustart()
    assert w.generation == 0 and w.seed == 11
    assert w.gesamtgewinn == 0 and sum(w.zaehlung) == 2500
    assert (w.typen != vorher).mean() > 0.5
    w.neustart(12)
    assert w.seed == 12 and zeile(w) == reihenzeilen(12, 0)[0]


def test_typen_und_gewinn():
    w = kontorspiel.Welt(8)
    w.schritt(3)
    t, g = w.typen, w.gewinn
    assert t.shape == (50, 50) and t.dtype == np.uint8
    assert g.shape == (50, 50) and g.dtype == np.int32
    assert set(np.unique(t)) <= {1, 2, 3}
    assert tuple(int((t == k).sum()) for k in (1, 2, 3)) == w.zaehlung
    assert int(g.sum()) == w.gesamtgewinn and g.min() >= 0 and g.max() <= 152
    # Kopien: was man an ihnen ändert, ändert die Welt nicht.
    t[:] = 1
    assert (w.typen != 1).any()


def test_setze():
    w = kontorspiel.Welt(21)
    w.schritt(4)
    vorher_typen, vorher_gewinn, vorher = w.typen, w.gewinn, w.zaehlung
    alt = int(vorher_typen[7, 3])
    neu = alt % 3 + 1
    w.setze(spalte=3, zeile=7, typ=neu)
    t = w.typen
    # [zeile][spalte]: nur dieser Partner, nur die Strategie
    assert t[7, 3] == neu
    t[7, 3] = alt
    np.testing.assert_array_equal(t, vorher_typen)
    np.testing.assert_array_equal(w.gewinn, vorher_gewinn)
    assert w.generation == 4
    z = list(vorher)
    z[alt - 1] -= 1
    z[neu - 1] += 1
    assert list(w.zaehlung) == z
    # Namen wie im Programm, und derselbe Typ noch einmal ändert nichts
    w.setze(3, 7, kontorspiel.STRATEGIEN[neu - 1])
    w.setze(0, 49, "böse")
    assert w.typen[49, 0] == kontorspiel.BOESE
    # Die nächste Generation rechnet mit dem gesetzten Partner.
    andere = kontorspiel.Welt(21)
    andere.schritt(4)
    w.schritt()
    andere.schritt()
    assert zeile(w) != zeile(andere)


def test_setze_ein_ganzes_bild():
    """Alle Partner naiv gesetzt: niemand hat Grund zu wechseln."""
    w = kontorspiel.Welt(2)
    for s in range(50):
        for z in range(50):
            w.setze(s, z, kontorspiel.NAIV)
    assert w.zaehlung == (2500, 0, 0)
    w.schritt(3)
    assert w.zaehlung == (2500, 0, 0)
    # Jeder handelt mit 8 kooperierenden Nachbarn: 8 × 2 bis 8 × 10.
    assert 16 <= w.gewinn.min() and w.gewinn.max() <= 80


@pytest.mark.parametrize("seed,generationen,farben", [(42, 0, "standard"), (42, 37, "standard"), (1234, 250, "standard"),
                                                      (1234, 250, "kontrast")])
def test_bild_wie_kontorlauf(kontorlauf, tmp_path, seed, generationen, farben):
    png = tmp_path / "gitter.png"
    kontorlauf("--seed", seed, "--generationen", generationen, "--farben", farben, "--gitter", png)
    w = kontorspiel.Welt(seed)
    w.schritt(generationen)
    bild = w.bild(farben=farben)
    assert bild.shape == (549, 549, 3) and bild.dtype == np.uint8
    np.testing.assert_array_equal(bild, lies_png(png))


def test_bild_zeigt_gesetzte_quadrate():
    w = kontorspiel.Welt(9)
    w.setze(spalte=4, zeile=1, typ="naiv")
    w.setze(spalte=5, zeile=1, typ="boese")
    w.setze(spalte=6, zeile=1, typ="gewitzt")
    bild = w.bild()
    # Quadrat in Spalte s, Zeile z ab Pixel (11 s, 11 z), innen ohne Rahmen
    farben = [tuple(bild[11 * 1 + 5, 11 * s + 5]) for s in (4, 5, 6)]
    assert farben == [(0, 128, 0), (255, 0, 0), (255, 255, 0)]
    assert tuple(bild[11 * 1 + 10, 11 * 4 + 5]) == (240, 240, 240)  # die Fuge in Fensterfarbe


@pytest.mark.parametrize("aufbau", [
    dict(auszahlung="1-8,0-2,3-15,0-3", anteile="5:2:3", irrtum=25),
    dict(startbild="gewitzter-unter-boesen", auszahlung="3-3,0-0,5-5,1-1"),
])
def test_welt_mit_aufbau(kontorlauf, tmp_path, aufbau):
    png = tmp_path / "gitter.png"
    optionen = [x for n, w in aufbau.items() for x in (f"--{n}", w)]
    kontorlauf("--seed", 17, "--generationen", 80, *optionen, "--gitter", png)
    r = kontorspiel.reihe(17, 1, 80, **aufbau)
    w = kontorspiel.Welt(17, **aufbau)
    for g in range(81):
        assert zeile(w) == (*map(int, r.zaehlung[0, g]), int(r.gesamtgewinn[0, g])), g
        if g < 80:
            w.schritt()
    np.testing.assert_array_equal(w.bild(), lies_png(png))
    # neustart mit Startwert: derselbe Aufbau von vorn
    w.neustart(17)
    w.schritt(80)
    assert zeile(w) == (*map(int, r.zaehlung[0, 80]), int(r.gesamtgewinn[0, 80]))
    assert w.aufbau == r.aufbau
