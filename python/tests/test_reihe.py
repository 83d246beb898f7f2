"""reihe gegen kontorlauf: dieselben Zeilen wie --csv, dieselben Spalten wie
--ergebnis, für jede Zahl von Threads."""

import warnings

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


# Ein Aufbau mit jedem Wert anders als die Vorgabe; das Startbild als Datei,
# als Name, als Text und als Array
def startbild_text():
    zeilen = []
    for z in range(50):
        zeilen.append("".join("g" if (s + z) % 7 == 0 else ("b" if s == z else ".") for s in range(50)))
    return "# ein Startbild\n\n" + "\n".join(zeilen) + "\n"


AUFBAUTEN = [
    dict(auszahlung="1-8,0-2,3-15,0-3", anteile="5:2:3", irrtum=25),
    dict(auszahlung=((2, 10), (0, 0), (0, 19), (0, 1)), anteile=(1, 1, 1), irrtum=0, startbild="haelften"),
    dict(auszahlung="3-3,0-0,5-5,1-1", anteile="1:0:1", irrtum=7, startbild="DATEI"),
]


@pytest.mark.parametrize("aufbau", AUFBAUTEN)
@pytest.mark.parametrize("threads", [1, 4])
def test_aufbau_gleich_kontorlauf(kontorlauf, tmp_path, aufbau, threads):
    datei = tmp_path / "start.txt"
    datei.write_text(startbild_text())
    aufbau = {n: (str(datei) if w == "DATEI" else w) for n, w in aufbau.items()}
    optionen = []
    for name, wert in aufbau.items():
        if name == "auszahlung" and not isinstance(wert, str):
            wert = ",".join(f"{a}-{b}" for a, b in wert)
        if name == "anteile" and not isinstance(wert, str):
            wert = ":".join(map(str, wert))
        optionen += [f"--{name}", wert]
    csv, ergebnis = tmp_path / "reihe.csv", tmp_path / "ergebnis.csv"
    kontorlauf("--seed", 40, "--laeufe", 5, "--generationen", 200, "--threads", threads, *optionen,
               "--csv", csv, "--ergebnis", ergebnis)
    r = kontorspiel.reihe(40, 5, 200, threads=threads, **aufbau)

    kopf, zeilen = lies_csv(csv)
    assert kopf[:5] == ["bedingung", "auszahlung", "anteile", "irrtum", "startbild"]
    erwartet = np.array([z[5:] for z in zeilen], dtype=np.int64).reshape(5, 201, 6)
    np.testing.assert_array_equal(r.zaehlung, erwartet[:, :, 2:5])
    np.testing.assert_array_equal(r.gesamtgewinn, erwartet[:, :, 5])
    # Die Spalten des Aufbaus, wie kontorlauf sie schreibt
    assert [r.aufbau[n] for n in kopf[1:5]] == zeilen[0][1:5]
    kopf, zeilen = lies_csv(ergebnis)
    for i, name in enumerate(kopf[5:], start=5):
        np.testing.assert_array_equal(r.ergebnis[name], [int(z[i]) if z[i] else -1 for z in zeilen], err_msg=name)


def test_startbild_als_text_und_array(tmp_path):
    """Dasselbe Bild als Datei, als Text und als Array gibt dieselbe Reihe."""
    datei = tmp_path / "start.txt"
    datei.write_text(startbild_text())
    aus_datei = kontorspiel.reihe(3, 3, 60, startbild=str(datei))
    aus_text = kontorspiel.reihe(3, 3, 60, startbild=startbild_text())
    # Mit einer Bytefolgemarke vorn, wie der Editor von Windows sie schreibt
    mit_marke = kontorspiel.reihe(3, 3, 60, startbild="\ufeff" + startbild_text())
    w = kontorspiel.Welt(3, startbild=str(datei))
    feste = w.typen.copy()
    frei = np.array([[not (s + z) % 7 == 0 and s != z for s in range(50)] for z in range(50)])
    feste[frei] = 0
    aus_array = kontorspiel.reihe(3, 3, 60, startbild=feste)
    for r in (aus_text, mit_marke, aus_array):
        np.testing.assert_array_equal(r.zaehlung, aus_datei.zaehlung)
    assert aus_datei.aufbau["startbild"] == str(datei) and aus_array.aufbau["startbild"] == "(eigenes)"


def test_dataframe_mit_aufbau_wie_kontorlauf(kontorlauf, tmp_path):
    pd = pytest.importorskip("pandas")
    csv, ergebnis = tmp_path / "reihe.csv", tmp_path / "ergebnis.csv"
    kontorlauf("--seed", 8, "--laeufe", 3, "--generationen", 50, "--irrtum", 40, "--csv", csv, "--ergebnis", ergebnis)
    r = kontorspiel.reihe(8, 3, 50, irrtum=40)
    for art, datei in (("zeitreihe", csv), ("ergebnis", ergebnis)):
        erwartet = pd.read_csv(datei, keep_default_na=False, dtype={"irrtum": str}).drop(columns="bedingung")
        ist = r.als_dataframe(art)
        if art == "ergebnis":
            for spalte in ("einheitlich_ab", "naiv_aus_ab", "boese_aus_ab", "gewitzt_aus_ab"):
                erwartet[spalte] = pd.to_numeric(erwartet[spalte]).astype("Int64")
        pd.testing.assert_frame_equal(ist, erwartet, check_dtype=False)


def csv_zeilen(r):
    """Die Zeilen, die kontorlauf --csv nach der Beschreibung von Reihe schreibt:
    je Lauf die Zeilen des Rasters bis zu seinem Ende, die seines Endes
    aus ergebnis dazu, wo sie nicht auf dem Raster liegt."""
    zeilen = []
    for k, seed in enumerate(r.seed):
        ende = r.ergebnis["generationen"][k]
        for i, g in enumerate(r.generation):
            if g > ende:
                assert (r.zaehlung[k, i] == -1).all() and r.gesamtgewinn[k, i] == -1, (seed, g)
                continue
            zeilen.append([seed, g, *r.zaehlung[k, i], r.gesamtgewinn[k, i]])
        if ende not in r.generation:
            zeilen.append([seed, ende] + [r.ergebnis[n][k] for n in ("naiv", "boese", "gewitzt", "gesamtgewinn")])
    return np.array(zeilen, dtype=np.int64).reshape(-1, 6)


# seed, laeufe, generationen, threads, zufall, bis, jede, Aufbau: beide
# Erzeuger; Läufe, die mit bis zwischen zwei Punkten des Rasters, auf einem,
# in Generation 0 oder nie enden; einheitlich_ab zwischen den Zeilen (Lauf 13
# nach 306 Generationen); jede größer als die Reihe
LAUFARTEN = [
    (10, 5, 400, 1, "pcg", None, 1, {}),
    (10, 5, 400, 4, "pcg", None, 1, {}),
    (10, 5, 400, 4, "lcg", None, 7, {}),
    (10, 8, 700, 1, "lcg", "einheitlich", 7, {}),
    (10, 8, 700, 4, "lcg", "ohne-boese", 7, {}),
    (10, 8, 700, 4, "lcg", "ohne-boese", 20, {}),
    (3, 8, 500, 4, "pcg", "ohne-boese", 13, dict(irrtum=5)),
    (3, 8, 500, 1, "pcg", "einheitlich", 1, {}),
    (1, 4, 300, 2, "lcg", None, 10, dict(auszahlung="1-8,0-2,3-15,0-3", anteile="5:2:3", irrtum=25)),
    (1, 4, 300, 3, "pcg", None, 9, dict(auszahlung="1-8,0-2,3-15,0-3", anteile="5:2:3", irrtum=25)),
    (5, 3, 100, 2, "lcg", "ohne-boese", 1, dict(anteile="1:0:1")),
    (20, 6, 120, 3, "lcg", None, 1000, {}),
    (77, 3, 0, 2, "pcg", "einheitlich", 5, {}),
    # Eine Schwelle, erreicht und nie, mit der anteiligen Wahl und im asynchronen Takt
    (26, 4, 100, 2, "lcg", "0.8:boese", 3, {}),
    (26, 2, 30, 2, "lcg", "0.36:gewitzt", 1, dict(wahl="anteilig", irrtum=5)),
    (26, 2, 12, 1, "pcg", "0.5:boese", 5, dict(wahl="anteilig", takt="asynchron")),
]


@pytest.mark.parametrize("seed,laeufe,generationen,threads,zufall,bis,jede,aufbau", LAUFARTEN)
def test_lauf_gleich_kontorlauf(kontorlauf, tmp_path, seed, laeufe, generationen, threads, zufall, bis, jede, aufbau):
    csv, ergebnis = tmp_path / "reihe.csv", tmp_path / "ergebnis.csv"
    optionen = ["--zufall", zufall, "--jede", jede] + (["--bis", bis] if bis else [])
    for name, wert in aufbau.items():
        optionen += [f"--{name}", wert]
    kontorlauf("--seed", seed, "--laeufe", laeufe, "--generationen", generationen, "--threads", threads, *optionen,
               "--csv", csv, "--ergebnis", ergebnis)
    r = kontorspiel.reihe(seed, laeufe, generationen, threads=threads, zufall=zufall, bis=bis, jede=jede, **aufbau)

    kopf, zeilen = lies_csv(csv)
    vorne = kopf.index("seed")  # die Spalten der Bedingung
    np.testing.assert_array_equal(csv_zeilen(r), np.array([z[vorne:] for z in zeilen], dtype=np.int64))
    raster = sorted(set(range(0, generationen + 1, jede)) | {generationen})
    assert r.generation.tolist() == raster and r.zaehlung.shape == (laeufe, len(raster), 3)
    kopf, zeilen = lies_csv(ergebnis)
    assert list(r.ergebnis) == kopf[vorne:]
    for i, name in enumerate(kopf[vorne:], start=vorne):
        np.testing.assert_array_equal(r.ergebnis[name], [int(z[i]) if z[i] else -1 for z in zeilen], err_msg=name)
    assert (r.zufall, r.bis, r.jede) == (zufall, bis, jede)


def test_laufarten_enden_verschieden():
    """Die Fälle oben enthalten Läufe, die mit bis zwischen zwei Punkten des
    Rasters enden, auf einem und in Generation 0; sonst prüfte der Vergleich
    die Zeilen nach dem Ende und die des Endes nicht."""
    zwischen = auf = null = False
    for seed, laeufe, generationen, threads, zufall, bis, jede, aufbau in LAUFARTEN:
        if not bis:
            continue
        r = kontorspiel.reihe(seed, laeufe, generationen, threads=threads, zufall=zufall, bis=bis, jede=jede, **aufbau)
        ende = r.ergebnis["generationen"]
        frueh = ende < generationen
        zwischen |= (frueh & (ende % jede != 0)).any()
        auf |= (frueh & (ende % jede == 0) & (ende > 0)).any()
        null |= (ende == 0).any()
    assert zwischen and auf and null


def test_erzeuger_verschieden():
    """pcg ist ein anderer Erzeuger als lcg, nicht derselbe unter anderem Namen."""
    lcg, pcg = (kontorspiel.reihe(10, 3, 50, zufall=z) for z in ("lcg", "pcg"))
    assert (lcg.zaehlung[:, 0] != pcg.zaehlung[:, 0]).any()


def test_dataframe_mit_bis_wie_kontorlauf(kontorlauf, tmp_path):
    pd = pytest.importorskip("pandas")
    csv = tmp_path / "reihe.csv"
    kontorlauf("--seed", 10, "--laeufe", 6, "--generationen", 500, "--bis", "ohne-boese", "--jede", 7, "--csv", csv)
    r = kontorspiel.reihe(10, 6, 500, bis="ohne-boese", jede=7)
    pd.testing.assert_frame_equal(r.als_dataframe(), pd.read_csv(csv), check_dtype=False)


@pytest.mark.parametrize("laeufe,generationen,irrtum,form", [
    (200, 50, 0, {}),
    (200, 50, 10, {}),
    # Eine Welt mit weniger Partnern und Geschäften zieht je Lauf weniger Zahlen.
    (400, 500, 10, dict(groesse="30x20", nachbarschaft="neumann")),
])
def test_warnt_vor_ueberlappung_wie_kontorlauf(kontorlauf, laeufe, generationen, irrtum, form):
    """Ziehen Läufe der Kongruenz zum Teil dieselben Zahlen, warnt reihe mit dem
    Text von kontorlauf (dieselbe Zahl von Paaren, die Wahl des Zufalls in der
    Schreibweise von Python), an der Stelle des Aufrufs, und rechnet trotzdem."""
    argumente = ["--seed", 1000, "--laeufe", laeufe, "--generationen", generationen, "--irrtum", irrtum]
    for name, wert in form.items():
        argumente += [f"--{name}", wert]
    vorbild = kontorlauf(*argumente, "--ergebnis", "/dev/null").stderr
    assert vorbild.startswith("kontorlauf: Warnung: ")
    erwartet = (vorbild.removeprefix("kontorlauf: Warnung: ")
                .replace("--zufall lcg", 'zufall="lcg"').replace("--zufall pcg", 'zufall="pcg"'))
    with pytest.warns(RuntimeWarning) as gewarnt:
        r = kontorspiel.reihe(1000, laeufe, generationen, irrtum=irrtum, **form)
    assert [str(w.message) for w in gewarnt] == [erwartet]
    assert gewarnt[0].filename == __file__
    assert r.zaehlung.shape == (laeufe, generationen + 1, 3)


@pytest.mark.parametrize("seed,laeufe,generationen,zufall", [(1000, 200, 50, "pcg"), (1000, 20, 30, "lcg")])
def test_ohne_ueberlappung_keine_warnung(seed, laeufe, generationen, zufall):
    """PCG32 hat je Startwert einen eigenen Strom; wenige kurze Läufe treffen sich nicht."""
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        kontorspiel.reihe(seed, laeufe, generationen, zufall=zufall)


@pytest.mark.parametrize("angaben", [
    dict(anteile="1:2:1:3", irrtum=20),
    dict(anteile=(1, 1, 1), startbild="pawlow-unter-boesen"),
    dict(anteile="1:1:1:0", irrtum=300, groesse=(31, 17), nachbarschaft="neumann"),
])
def test_pawlow_gleich_kontorlauf(kontorlauf, tmp_path, angaben):
    """Mit pawlow im Spiel eine Spalte mehr, nach gewitzt, in zaehlung wie in --csv
    und in ergebnis wie in --ergebnis, auch pawlow_aus_ab."""
    csv, ergebnis = tmp_path / "reihe.csv", tmp_path / "ergebnis.csv"
    optionen = []
    for name, wert in angaben.items():
        if isinstance(wert, tuple):
            wert = ("x" if name == "groesse" else ":").join(str(x) for x in wert)
        optionen += [f"--{name}", wert]
    kontorlauf("--seed", 9, "--laeufe", 3, "--generationen", 30, *optionen, "--csv", csv, "--ergebnis", ergebnis)
    r = kontorspiel.reihe(9, 3, 30, **angaben)
    assert r.strategien == kontorspiel.STRATEGIEN_MIT_PAWLOW
    kopf, zeilen = lies_csv(csv)
    vorn = len(kopf) - 7
    assert kopf[vorn:] == ["seed", "generation", "naiv", "boese", "gewitzt", "pawlow", "gesamtgewinn"]
    erwartet = np.array([z[vorn:] for z in zeilen], dtype=np.int64).reshape(3, 31, 7)
    assert r.zaehlung.shape == (3, 31, 4)
    np.testing.assert_array_equal(r.zaehlung, erwartet[:, :, 2:6])
    np.testing.assert_array_equal(r.gesamtgewinn, erwartet[:, :, 6])
    kopf, zeilen = lies_csv(ergebnis)
    vorn = kopf.index("seed")
    assert kopf[-1] == "pawlow_aus_ab"
    assert list(r.ergebnis) == kopf[vorn:]
    for i, name in enumerate(kopf[vorn:], vorn):
        np.testing.assert_array_equal(r.ergebnis[name], [int(z[i]) if z[i] else -1 for z in zeilen], err_msg=name)
    w = kontorspiel.Welt(9, **angaben)
    w.schritt(30)
    assert w.zaehlung == tuple(r.zaehlung[0, -1]) and w.zaehlung.pawlow == r.zaehlung[0, -1, 3]


# seed, laeufe, generationen, threads, bis, K, aufbau: ein Lauf, der mit bis
# zwischen zwei Rasterpunkten endet (26 in Generation 11), und eine kleine Welt mit pawlow
GITTERFOLGEN = [
    (3, 3, 25, 2, None, 10, {}),
    (26, 2, 30, 2, "0.36:gewitzt", 4, dict(wahl="anteilig", irrtum=5)),
    (9, 2, 12, 1, None, 5, dict(groesse="7x5", anteile="1:1:1:1")),
]


@pytest.mark.parametrize("seed,laeufe,generationen,threads,bis,jede,aufbau", GITTERFOLGEN)
def test_gitterfolge_gleich_kontorlauf(kontorlauf, tmp_path, seed, laeufe, generationen, threads, bis, jede, aufbau):
    datei, csv = tmp_path / "folge.npy", tmp_path / "reihe.csv"
    optionen = ["--jede", jede] + (["--bis", bis] if bis else [])
    for name, wert in aufbau.items():
        optionen += [f"--{name}", wert]
    kontorlauf("--seed", seed, "--laeufe", laeufe, "--generationen", generationen, "--threads", threads, *optionen,
               "--gitterfolge", datei, "--csv", csv)
    r = kontorspiel.reihe(seed, laeufe, generationen, threads=threads, bis=bis, gitterfolge=jede, **aufbau)
    vorbild = np.load(datei, mmap_mode="r")
    assert r.gitterfolge.dtype == np.uint8 and r.jede == jede
    np.testing.assert_array_equal(r.gitterfolge, vorbild)
    # Bild i ist das Gitter nach der Generation der i-ten Zeile in --csv, und danach 0
    kopf, zeilen = lies_csv(csv)
    vorne = kopf.index("seed")
    for k in range(laeufe):
        generationen_des_laufs = [int(z[vorne + 1]) for z in zeilen if int(z[vorne]) == seed + k]
        for i, g in enumerate(generationen_des_laufs):
            w = kontorspiel.Welt(seed + k, **aufbau)
            w.schritt(g)
            np.testing.assert_array_equal(r.gitterfolge[k, i], w.typen, err_msg=f"Lauf {k}, Generation {g}")
        assert not r.gitterfolge[k, len(generationen_des_laufs):].any()


def test_gitterfolge_nur_auf_wunsch_und_mit_passendem_jede():
    assert kontorspiel.reihe(1, 1, 3).gitterfolge is None
    assert kontorspiel.reihe(1, 1, 6, jede=3, gitterfolge=3).gitterfolge.shape == (1, 3, 50, 50)
    with pytest.raises(ValueError, match="gitterfolge: 3 und jede=2"):
        kontorspiel.reihe(1, 1, 6, jede=2, gitterfolge=3)
    with pytest.raises(TypeError, match="gitterfolge: eine ganze Zahl"):
        kontorspiel.reihe(1, 1, 6, gitterfolge=True)
