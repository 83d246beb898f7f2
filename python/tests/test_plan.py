"""plan gegen kontorlauf --variiere und --versuchsplan: derselbe Rahmen, den
pandas.read_csv aus --ergebnis liest, mit Spalten, dtypes und Werten."""

import pytest

import kontorspiel

pd = pytest.importorskip("pandas")

# Der Plan, die Angaben für alle Bedingungen, und dasselbe für kontorlauf
FAELLE = [
    # 2 × 2 Bedingungen zu je 3 Startwerten; ein Bereich der Auszahlung als Paar
    ({"irrtum": [0, 10], "versuchung": ["0-19", (0, 30)]}, {},
     ["--variiere", "irrtum=0;10", "--variiere", "versuchung=0-19;0-30"]),
    # vier Parameter zugleich, die Welt klein, mit einer Schwelle, pawlow nur in einem Teil der Bedingungen
    ({"irrtum": [0, 10], "strafe": ["0-1", "1-1"], "wahl": ["beste", "anteilig"], "anteile": ["1:1:1", (1, 1, 1, 1)]},
     {"groesse": "20x12", "bis": "0.5:boese"},
     ["--variiere", "irrtum=0..10:10", "--variiere", "strafe=0-1;1-1", "--variiere", "wahl=beste;anteilig",
      "--variiere", "anteile=1:1:1;1:1:1:1", "--groesse", "20x12", "--bis", "0.5:boese"]),
    # ganze Auszahlung, Takt und Startbild
    ({"auszahlung": ["2-10,0-0,0-19,0-1", ((3, 3), (0, 0), (5, 5), (1, 1))], "takt": ["synchron", "asynchron"],
      "startbild": ["haelften"]}, {"zufall": "pcg"},
     ["--variiere", "auszahlung=2-10,0-0,0-19,0-1;3-3,0-0,5-5,1-1", "--variiere", "takt=synchron;asynchron",
      "--variiere", "startbild=haelften", "--zufall", "pcg"]),
]


@pytest.mark.parametrize("plan,angaben,optionen", FAELLE)
def test_gleich_kontorlauf(kontorlauf, tmp_path, plan, angaben, optionen):
    ergebnis = tmp_path / "ergebnis.csv"
    kontorlauf("--seed", 5, "--laeufe", 3, "--generationen", 30, "--threads", 2, *optionen,
               "--ergebnis", ergebnis)
    erwartet = pd.read_csv(ergebnis)
    ist = kontorspiel.plan(plan, seed=5, laeufe=3, generationen=30, threads=2, **angaben)
    assert list(ist.columns) == list(erwartet.columns)
    assert list(ist.dtypes) == list(erwartet.dtypes)
    assert ist.equals(erwartet)
    # Je Bedingung die Startwerte 5, 6, 7, die Bedingungen ab 1 in der Folge des Produkts
    anzahl = 1
    for werte in plan.values():
        anzahl *= len(werte)
    assert list(ist["bedingung"]) == [b for b in range(1, anzahl + 1) for _ in range(3)]
    assert list(ist["seed"]) == [5, 6, 7] * anzahl


def test_zahlen_bleiben_zahlen():
    """Ein Parameter aus Zahlen ist eine Spalte aus Zahlen: sie ordnet 5 vor 10 vor 20."""
    df = kontorspiel.plan({"irrtum": [20, 5, 10]}, seed=1, laeufe=1, generationen=2, groesse="10x10")
    assert df["irrtum"].dtype == "int64"
    assert list(df.sort_values("irrtum")["irrtum"]) == [5, 10, 20]


def test_datei_wie_versuchsplan(kontorlauf, tmp_path):
    datei = tmp_path / "plan.csv"
    datei.write_text("irrtum,anteile\n0,1:2:1\n30,3:1:1\n")
    ergebnis = tmp_path / "ergebnis.csv"
    kontorlauf("--seed", 2, "--laeufe", 2, "--generationen", 20, "--versuchsplan", datei, "--ergebnis", ergebnis)
    assert kontorspiel.plan(datei, seed=2, laeufe=2, generationen=20).equals(pd.read_csv(ergebnis))
    assert kontorspiel.plan(str(datei), seed=2, laeufe=2, generationen=20).equals(pd.read_csv(ergebnis))


def test_fortschritt():
    gemeldet = []
    kontorspiel.plan({"irrtum": [0, 1, 2]}, seed=1, laeufe=2, generationen=3, groesse="10x10",
                     fortschritt=lambda fertig, alle: gemeldet.append((fertig, alle)))
    assert gemeldet == [(0, 6), (2, 6), (4, 6), (6, 6)]


@pytest.mark.parametrize("plan,angaben,fehler,meldung", [
    ({"farbe": ["rot"]}, {}, ValueError, "unbekannter Parameter „farbe“"),
    ({"irrtum": []}, {}, ValueError, "die Liste der Werte ist leer"),
    ({"irrtum": [0, 2000]}, {}, ValueError, "--variiere irrtum=2000: „2000“ ist zu groß"),
    ({"irrtum": [0]}, {"irrtum": 3}, ValueError, "--variiere irrtum und --irrtum widersprechen sich"),
    ({"startbild": ["haelften;x"]}, {}, ValueError, "enthält ein ;"),
    ({"versuchung": ["0-19,0-30"]}, {}, ValueError, "ohne Komma"),
    ({"irrtum": 5}, {}, TypeError, "eine Liste von Werten"),
    ({"irrtum": "0;5"}, {}, TypeError, "eine Liste von Werten"),
    ([("irrtum", [0])], {}, TypeError, "ein dict von Listen oder ein Pfad"),
    ({"irrtum": [0.5]}, {}, TypeError, "irrtum: eine ganze Zahl"),
    ({"irrtum": [0]}, {"fortschritt": 3}, TypeError, "fortschritt: eine Funktion"),
])
def test_falscher_plan(plan, angaben, fehler, meldung):
    with pytest.raises(fehler, match=meldung):
        kontorspiel.plan(plan, seed=1, laeufe=1, generationen=1, **angaben)
