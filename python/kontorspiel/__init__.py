"""Kontorspiel in Python: derselbe Kern wie das Programm und kontorlauf.

    import kontorspiel
    r = kontorspiel.reihe(seed=1000, laeufe=200, generationen=500)
    r.zaehlung          # Läufe × Zeilen × 3 (naiv, boese, gewitzt), int32
    r.ergebnis["einheitlich_ab"]
    w = kontorspiel.Welt(42); w.schritt(10); w.typen
    w = kontorspiel.Welt(42, groesse=(200, 100), nachbarschaft="neumann")
    w.typen.shape       # (100, 200): Zeilen × Spalten

Die Zahlen sind die von kontorlauf mit denselben Argumenten, für jede Zahl von
Threads gleich. Falsche Argumente geben ValueError mit der Meldung, die
kontorlauf für denselben Wert druckt.
"""

import collections
import collections.abc
import operator

import numpy as np

from . import _kern

__all__ = ["Welt", "Reihe", "Zaehlung", "ZaehlungMitPawlow", "reihe", "plan", "NAIV", "BOESE", "GEWITZT", "PAWLOW",
           "STRATEGIEN", "STRATEGIEN_MIT_PAWLOW"]
__version__ = _kern.version

NAIV, BOESE, GEWITZT, PAWLOW = 1, 2, 3, 4
STRATEGIEN = ("naiv", "boese", "gewitzt")  # in der Reihenfolge der Spalten und Typen 1, 2, 3
# Dieselben mit pawlow, wenn er mitspielt (vier Anteile oder ein p im Startbild): eine Spalte mehr
STRATEGIEN_MIT_PAWLOW = STRATEGIEN + ("pawlow",)
GROESSE = _kern.groesse  # Spalten und Zeilen des Gitters ohne Angabe von groesse
PARTNERZAHL = _kern.partnerzahl  # ebenso

Zaehlung = collections.namedtuple("Zaehlung", STRATEGIEN)
ZaehlungMitPawlow = collections.namedtuple("ZaehlungMitPawlow", STRATEGIEN_MIT_PAWLOW)

# Auch "böse", wie es im Programm steht
_Typnamen = {"naiv": NAIV, "boese": BOESE, "böse": BOESE, "gewitzt": GEWITZT, "pawlow": PAWLOW}


def _strategien(anzahl):
    """Die Namen der Spalten bei anzahl Strategien im Spiel (3 oder 4)"""
    return STRATEGIEN_MIT_PAWLOW if anzahl == 4 else STRATEGIEN


def _ganz(name, wert):
    """Eine ganze Zahl (int, numpy-Ganzzahl); sonst TypeError."""
    if isinstance(wert, (bool, np.bool_)):
        raise TypeError(f"{name}: eine ganze Zahl erwartet, nicht {wert!r}")
    try:
        return operator.index(wert)
    except TypeError:
        raise TypeError(f"{name}: eine ganze Zahl erwartet, nicht {type(wert).__name__}") from None


def _argumente(**werte):
    """Die Argumente als Befehlszeile von kontorlauf, damit dieselbe Regel sie prüft."""
    return [f"--{name}={_ganz(name, wert)}" for name, wert in werte.items()]


_Zeichen = {0: ".", NAIV: "n", BOESE: "b", GEWITZT: "g", PAWLOW: "p"}


def _geordnet(name, wert, erwartet):
    """Eine Menge oder ein dict hat keine Folge, die sagte, welcher Wert welcher ist."""
    if isinstance(wert, (collections.abc.Set, collections.abc.Mapping)):
        raise TypeError(f"{name}: {type(wert).__name__} hat keine feste Reihenfolge; erwartet ist {erwartet}")
    return wert


_Auszahlungsform = "ein Text wie \"2-10,0-0,0-19,0-1\" oder vier Paare (min, max)"


def _auszahlung(wert):
    """Vier Paare (min, max) oder einzelne Zahlen als Text"""
    _geordnet("auszahlung", wert, _Auszahlungsform)
    try:
        return ",".join(
            f"{_ganz('auszahlung', b)}-{_ganz('auszahlung', b)}" if not hasattr(b, "__len__")
            else "-".join(str(_ganz("auszahlung", x)) for x in _geordnet("auszahlung", b, _Auszahlungsform))
            for b in wert
        )
    except TypeError:
        raise TypeError(f"auszahlung: erwartet ist {_Auszahlungsform}") from None


def _zahlenfolge(name, trenner, geordnet, erwartet):
    """Ganze Zahlen als Text mit trenner dazwischen, wie die Option sie nimmt;
    ob es so viele sind und erlaubte, prüft der Kern."""
    def als_text(wert):
        _geordnet(name, wert, geordnet)
        try:
            return trenner.join(str(_ganz(name, x)) for x in wert)
        except TypeError:
            raise TypeError(f"{name}: erwartet ist {erwartet}") from None
    return als_text


_Groessenform = "(spalten, zeilen) oder ein Text wie \"50x50\""


# Was Python außer Text und ganzen Zahlen annimmt, je Teil des Aufbaus: Folgen
# statt Text; ein Startbild auch als Text oder Array, das hier zum Text wird
_Folgen = {
    "auszahlung": _auszahlung,
    "anteile": _zahlenfolge("anteile", ":", "ein Text wie \"1:1:1\" oder drei ganze Zahlen in der Folge naiv, boese, "
                            "gewitzt (vier mit pawlow)", "ein Text wie \"1:1:1\" oder drei (vier) ganze Zahlen"),
    "groesse": _zahlenfolge("groesse", "x", _Groessenform, _Groessenform),
}


def _aufbau(aufruf, angaben):
    """Der Aufbau als Optionen von kontorlauf, dazu ein Startbild als Text, wo
    es als Array oder Text kam; kontorlauf prüft, was es bedeutet. Die Namen
    sind die Teile des Aufbaus im Kern, wie kontorlauf sie als Optionen kennt."""
    argumente, text = [], None
    for name, wert in angaben.items():
        if name not in _kern.aufbauteile:
            raise TypeError(f"{aufruf}() got an unexpected keyword argument '{name}'")
        if wert is None:
            continue
        if name == "startbild" and not (isinstance(wert, str) and "\n" not in wert):
            text = _startbildtext(wert)
        elif isinstance(wert, str):
            argumente.append(f"--{name}={wert}")  # beim Startbild ein eingebauter Name oder eine Datei
        elif name in _Folgen:
            argumente.append(f"--{name}={_Folgen[name](wert)}")
        else:
            argumente += _argumente(**{name: wert})
    return argumente, text


_Zeichenfolge = np.frombuffer("".join(_Zeichen[t] for t in range(5)).encode(), dtype=np.uint8)


def _startbildtext(startbild):
    """Ein Array Zeilen × Spalten als Text, Zeile für Zeile; ob es so groß ist
    wie die Welt, prüft der Kern wie bei einem Bild aus einer Datei."""
    if isinstance(startbild, str):
        return startbild
    bild = np.asarray(startbild)
    if bild.ndim != 2 or not np.isin(bild, list(_Zeichen)).all():
        raise ValueError("startbild: erwartet ist ein Array Zeilen × Spalten [zeile][spalte] aus 0 (nach den "
                         "Anteilen), 1 (naiv), 2 (boese), 3 (gewitzt) und 4 (pawlow)")
    # Ganze Zeilen auf einmal: ein Bild 4096 × 4096 Zeichen für Zeichen dauerte Sekunden.
    zeichen = np.full((bild.shape[0], bild.shape[1] + 1), ord("\n"), dtype=np.uint8)
    zeichen[:, :-1] = _Zeichenfolge[bild.astype(np.intp)]
    return zeichen.tobytes().decode("ascii")


# Die Spalten von kontorlauf --ergebnis nach seed, wie der Kern sie je Lauf liefert
def _endspalten(strategien):
    return (("generationen",) + strategien + ("gesamtgewinn", "einheitlich_ab")
            + tuple(name + "_aus_ab" for name in strategien))


class Reihe:
    """Die Läufe einer Reihe mit den Startwerten seed, seed+1, ..., seed+laeufe-1.

    zaehlung      Läufe × Zeilen × 3, int32: naiv, boese, gewitzt je Zeile; mit
                  pawlow im Spiel × 4, pawlow dahinter (strategien nennt sie)
    gesamtgewinn  Läufe × Zeilen, int64: die Summe der Gewinne aller Partner
    generation    je Zeile die Generation: 0 bis generationen, mit jede=K nur
                  0, K, 2K, ... und die letzte, wie kontorlauf --jede K
    seed          je Lauf sein Startwert
    ergebnis      dict der Spalten von kontorlauf --ergebnis, je Lauf ein Wert:
                  seed, generationen (die letzte gerechnete: mit bis die, in
                  der der Lauf endete), naiv, boese, gewitzt, gesamtgewinn (der
                  Stand dort), einheitlich_ab (-1, wo kontorlauf das Feld leer
                  lässt: keine Strategie hält je alle Partner), naiv_aus_ab,
                  boese_aus_ab, gewitzt_aus_ab (die erste Generation ohne einen
                  Partner der Strategie, 0, wenn sie von Anfang an fehlt; -1: nie);
                  mit einer Schwelle in bis dazu schwelle_ab (die erste
                  Generation, in der sie erreicht war; -1: nie);
                  gezählt wird dafür jede Generation, auch mit jede=K
    aufbau        dict: auszahlung, anteile, irrtum, startbild, wie kontorlauf
                  sie in seine Spalten schreibt; davor groesse ("SxZ") und
                  nachbarschaft, wenn die Welt nicht 50 × 50 mit acht Nachbarn ist,
                  und ebenso wahl und takt, jedes, wenn es von der Vorgabe abweicht
    zufall, bis, jede   wie angegeben ("lcg" oder "pcg"; None, "einheitlich",
                  "ohne-boese" oder eine Schwelle wie "0.9:gewitzt"; K)
    gitterfolge   mit reihe(..., gitterfolge=K): Läufe × Bilder × Zeilen ×
                  Spalten uint8 (1 naiv bis 4 pawlow), Bild i eines Laufs das
                  Gitter nach der Generation seiner i-ten Zeile in kontorlauf
                  --csv: so viele Bilder wie Zeilen; endet ein Lauf mit bis
                  früher, ist das Bild nach dem letzten Rasterpunkt davor das
                  seines Endes, und die übrigen sind 0. Ohne: None

    Zeile i von Lauf k ist die Zeile "seed+k,generation[i],..." von kontorlauf --csv.
    Mit bis enden die Läufe verschieden früh; die Zeilen bleiben das gemeinsame
    Raster, und wo ein Lauf schon geendet hat, stehen in zaehlung und
    gesamtgewinn -1. Die Zeile, die kontorlauf beim Ende zusätzlich schreibt
    (zwischen zwei Punkten des Rasters), ist ergebnis: generationen, naiv,
    boese, gewitzt, gesamtgewinn dieses Laufs.
    """

    def __init__(self, seed, zaehlung, gesamtgewinn, ende, aufbau, generation, angegeben=False, *,
                 zufall="lcg", bis=None, jede=1):
        laeufe = gesamtgewinn.shape[0]
        self.aufbau = aufbau
        self._mit_aufbau = angegeben  # mit Spalten des Aufbaus, wie kontorlauf mit einer Option des Aufbaus
        self.zufall, self.bis, self.jede = zufall, bis, jede
        self.gitterfolge = None
        self.zaehlung = zaehlung
        self.strategien = _strategien(zaehlung.shape[2])  # die Namen der Spalten von zaehlung
        self.gesamtgewinn = gesamtgewinn
        self.generation = generation  # die Generationen der Zeilen, wie kontorlauf --jede sie schreibt
        self.seed = np.arange(seed, seed + laeufe, dtype=np.int64)
        self.ergebnis = {"seed": self.seed.copy()}
        for i, name in enumerate(_endspalten(self.strategien)):
            self.ergebnis[name] = ende[:, i].copy()
        # Wie --ergebnis: schwelle_ab nur, wenn bis eine Schwelle nennt
        if bis is not None and ":" in bis:
            self.ergebnis["schwelle_ab"] = ende[:, len(_endspalten(self.strategien))].copy()

    @property
    def laeufe(self):
        return len(self.seed)

    def __len__(self):
        return self.laeufe

    def __repr__(self):
        return f"<kontorspiel.Reihe: {self.laeufe} Läufe ab Startwert {self.seed[0]}, {self.generation[-1]} Generationen>"

    def als_dataframe(self, art="zeitreihe"):
        """Die Reihe als pandas.DataFrame, mit den Spalten von kontorlauf.

        art="zeitreihe": eine Zeile je Lauf und Zeile wie --csv
        (seed, generation, naiv, boese, gewitzt, gesamtgewinn); mit bis ohne
        die Zeilen nach dem Ende eines Laufs (dort -1), dafür mit der Zeile,
        in der er endete, an ihrer Stelle: dieselben Zeilen wie --csv.
        art="ergebnis": eine Zeile je Lauf wie --ergebnis; einheitlich_ab und
        die drei *_aus_ab sind dort Spalten "Int64" mit <NA>, wo das Feld in
        der CSV leer bleibt.
        Mit einem Aufbau stehen davor dessen Spalten (die von aufbau: groesse
        und nachbarschaft nur außerhalb der Welt des Spiels), auszahlung,
        anteile, irrtum, startbild, so dass sich Reihen mit pandas.concat
        vergleichen lassen.
        """
        try:
            import pandas as pd
        except ImportError:
            raise ImportError(
                "als_dataframe braucht pandas (Debian: apt install python3-pandas); "
                "ohne pandas stehen dieselben Zahlen in .zaehlung, .gesamtgewinn und .ergebnis"
            ) from None
        if art == "zeitreihe":
            zeilen = len(self.generation)
            spalten = {"seed": np.repeat(self.seed, zeilen), "generation": np.tile(self.generation, self.laeufe)}
            for i, name in enumerate(self.strategien):
                spalten[name] = self.zaehlung[:, :, i].reshape(-1)
            spalten["gesamtgewinn"] = self.gesamtgewinn.reshape(-1)
            if self.bis is not None:
                spalten = self._bis_zum_ende(spalten)
            return self._mit_spalten_des_aufbaus(pd.DataFrame(spalten))
        if art == "ergebnis":
            df = pd.DataFrame(self.ergebnis)
            for spalte in ["einheitlich_ab"] + [name + "_aus_ab" for name in self.strategien] + (
                    ["schwelle_ab"] if "schwelle_ab" in self.ergebnis else []):
                df[spalte] = pd.array(np.where(self.ergebnis[spalte] < 0, None, self.ergebnis[spalte]), dtype="Int64")
            return self._mit_spalten_des_aufbaus(df)
        raise ValueError(f"als_dataframe: art ist {art!r}; erlaubt ist \"zeitreihe\" oder \"ergebnis\"")

    def _bis_zum_ende(self, spalten):
        """Die Zeilen bis zum Ende jedes Laufs, die seines Endes eingereiht, wie in --csv"""
        ende = np.repeat(self.ergebnis["generationen"], len(self.generation))
        behalten = spalten["generation"] <= ende
        extra = ~np.isin(self.ergebnis["generationen"], self.generation)
        zusatz = {"seed": self.seed[extra], "generation": self.ergebnis["generationen"][extra]}
        for name in self.strategien + ("gesamtgewinn",):
            zusatz[name] = self.ergebnis[name][extra]
        # Je Lauf nach Generation geordnet; die Zeile des Endes ist die letzte ihres Laufs
        ordnung = np.lexsort((np.concatenate([spalten["generation"][behalten], zusatz["generation"]]),
                              np.concatenate([spalten["seed"][behalten], zusatz["seed"]])))
        return {name: np.concatenate([wert[behalten], zusatz[name]]).astype(wert.dtype)[ordnung]
                for name, wert in spalten.items()}

    def _mit_spalten_des_aufbaus(self, df):
        if not self._mit_aufbau:
            return df
        for i, (name, wert) in enumerate(self.aufbau.items()):
            df.insert(i, name, wert)
        return df


def _zufall(zufall):
    if not isinstance(zufall, str):
        raise TypeError(f"zufall: ein Name erwartet (\"lcg\" oder \"pcg\"), nicht {type(zufall).__name__}")
    return [f"--zufall={zufall}"]


def reihe(seed, laeufe, generationen, threads=0, *, zufall="lcg", bis=None, jede=1, gitterfolge=None, **aufbau):
    """Rechnet laeufe Läufe zu je generationen Generationen, mit den Startwerten
    seed, seed+1, ...; wie kontorlauf --seed S --laeufe K --generationen N.

    Der Aufbau wie bei kontorlauf, ohne Angabe die Vorgabe des Spiels:
    groesse     (spalten, zeilen) oder "SxZ", jede Seite 3 bis 4096 (Vorgabe
                (50, 50)); die Welt läuft an den Rändern um
    nachbarschaft  "moore" (die acht Nachbarn ringsum, Vorgabe) oder "neumann"
                (die vier links, oben, rechts und unten)
    wahl        "beste" (den Typ des Nachbarn mit dem höchsten Gewinn, Vorgabe)
                oder "anteilig" (ein zufälliger Nachbar, nach seinem Vorsprung)
    takt        "synchron" (alle zugleich, Vorgabe) oder "asynchron" (je
                Generation so viele zufällig gezogene Partner nacheinander)
    auszahlung  "2-10,0-0,0-19,0-1" oder vier Paare ((2, 10), (0, 0), (0, 19), (0, 1)):
                beide kooperieren, nur ich, nur er, keiner
    anteile     "1:1:1" oder (1, 1, 1): naiv : boese : gewitzt beim Zurücksetzen;
                mit einer vierten Zahl (pawlow) spielt pawlow mit
    irrtum      0 bis 1000, in Promille
    startbild   ein eingebauter Name ("boeser-unter-naiven" ...; er wächst mit
                der Größe), eine Datei, ein Text in der Form der Startbilder
                (zeilen Zeilen zu spalten Zeichen) oder ein Array der Form
                (zeilen, spalten), [zeile][spalte] aus 0 (nach den Anteilen),
                1, 2, 3, 4 (ein pawlow lässt ihn mitspielen); ein Bild anderer
                Größe als die Welt ist ValueError

    Der Lauf wie bei kontorlauf:
    zufall      "lcg" (die Kongruenz des Programms, Vorgabe) oder "pcg" (PCG32,
                je Startwert ein eigener Strom), wie --zufall
    bis         None (alle Generationen), "einheitlich" (eine Strategie hält
                alle Partner), "ohne-boese" (kein böser Partner mehr) oder eine
                Schwelle "ANTEIL:STRATEGIE" wie "0.9:gewitzt" (die Strategie
                hält mindestens diesen Anteil aller Partner), wie
                --bis: jeder Lauf endet in der ersten Generation, in der das
                gilt, höchstens nach generationen; wo, steht in
                ergebnis["generationen"], danach steht -1 in den Zeilen
    jede        K: nur die Zeilen der Generationen 0, K, 2K, ... und die
                letzte, wie --jede K
    gitterfolge K: dazu die Gitter dieser Zeilen als Reihe.gitterfolge, wie
                kontorlauf --jede K --gitterfolge DATEI.npy sie schreibt
                (numpy.load der Datei gleicht dem Array); jede ist dann K
                oder weggelassen

    threads: so viele Läufe nebeneinander, 0 für alle Kerne; die Zahlen sind für
    jede Zahl gleich. Jeder Thread hält eine Welt: reicht der Speicher für so
    viele nicht, ist es MemoryError, und die Meldung nennt, wie viele gingen.
    Der GIL ist frei, solange gerechnet wird, Strg+C hält an.
    Gibt eine Reihe zurück.
    """
    threads = _ganz("threads", threads)
    if gitterfolge is not None:
        gitterfolge = _ganz("gitterfolge", gitterfolge)
        if jede not in (1, gitterfolge):
            raise ValueError(f"gitterfolge: {gitterfolge} und jede={jede}; die Gitter gehören zu den Zeilen, "
                             f"also ist jede dasselbe K oder weggelassen")
        jede = gitterfolge
    argumente = _argumente(seed=seed, laeufe=laeufe, generationen=generationen)
    if threads != 0:
        argumente += _argumente(threads=threads)
    angaben, text = _aufbau("reihe", aufbau)
    argumente += angaben + _zufall(zufall) + _argumente(jede=jede)
    if bis is not None:
        if not isinstance(bis, str):
            raise TypeError(f"bis: ein Name erwartet (\"einheitlich\", \"ohne-boese\" oder \"0.9:gewitzt\"), "
                            f"nicht {type(bis).__name__}")
        argumente.append(f"--bis={bis}")
    jede = _kern.pruefe(argumente)[4]
    *teile, folge = _kern.reihe(argumente, text, threads, gitterfolge is not None)
    r = Reihe(*teile, angegeben=bool(angaben) or text is not None, zufall=zufall, bis=bis, jede=jede)
    r.gitterfolge = folge
    return r


# Die vier Bereiche der Auszahlung, die ein Plan einzeln variieren kann, wie bei kontorlauf --variiere
_Bereiche = ("belohnung", "ausbeutung", "versuchung", "strafe")


def _planwert(name, wert):
    """Ein Wert einer Liste des Plans als Text, wie ihn --variiere nimmt"""
    if name in _Bereiche and not isinstance(wert, str) and hasattr(wert, "__len__"):
        # Ein Paar (min, max) wie in auszahlung
        return "-".join(str(_ganz(name, x)) for x in _geordnet(name, wert, "ein Text wie \"0-19\" oder (min, max)"))
    if isinstance(wert, str):
        text = wert
    elif name in _Folgen and name != "startbild":
        text = _Folgen[name](wert)
    elif name == "startbild":
        raise TypeError("startbild: im Plan ein eingebauter Name oder eine Datei, nicht "
                        f"{type(wert).__name__}; ein eigenes Bild geht mit reihe(..., startbild=...)")
    else:
        text = str(_ganz(name, wert))
    if ";" in text:
        raise ValueError(f"{name}: {text!r} enthält ein ;, das bei kontorlauf --variiere die Werte trennt")
    return text


def plan(plan, seed, laeufe, generationen, threads=0, *, zufall="lcg", bis=None, fortschritt=None, **aufbau):
    """Rechnet einen Plan wie kontorlauf und gibt einen pandas.DataFrame zurück,
    eine Zeile je Lauf: genau der Rahmen, den pandas.read_csv aus kontorlauf
    --ergebnis mit denselben Angaben liest (Spalten, dtypes und Werte).

    plan   ein dict je Parameter einer Liste seiner Werte; die Bedingungen sind
           das Produkt, der erste Parameter ändert sich am langsamsten, wie bei
           kontorlauf --variiere NAME=WERTE je Eintrag. Parameter sind die Teile
           des Aufbaus (groesse, nachbarschaft, wahl, takt, auszahlung, anteile,
           irrtum, startbild als Name oder Datei) und die vier Bereiche der
           Auszahlung: belohnung (beide kooperieren), ausbeutung (nur ich
           kooperiere), versuchung (ich verweigere, er kooperiert) und strafe
           (keiner kooperiert), je als "min-max" oder (min, max). Oder ein Pfad
           zu einem Versuchsplan, wie kontorlauf --versuchsplan.
           Etwa plan({"irrtum": [0, 10], "versuchung": ["0-19", "0-30"]},
           seed=1, laeufe=3, generationen=50).
    seed, laeufe, generationen, threads, zufall, bis   wie bei reihe; jede
           Bedingung rechnet dieselben Startwerte seed bis seed+laeufe-1
    fortschritt  None oder eine Funktion (fertig, alle), gerufen vorher und
           nach jeder Bedingung mit der Zahl der fertigen und aller Läufe
    aufbau  was für alle Bedingungen gilt, wie bei reihe (nicht zugleich im plan)

    Die Spalten: bedingung (ab 1), die Teile des Aufbaus wie bei kontorlauf
    (groesse, nachbarschaft, wahl und takt nur, wenn eine Bedingung sie
    anders als die Vorgabe setzt), je variiertem Bereich der Auszahlung eine
    Spalte, dann seed und die Endstände wie in Reihe.ergebnis; leere Felder
    (startbild ohne Bild, einheitlich_ab ohne Ende) sind NaN wie bei read_csv.
    """
    try:
        import pandas as pd
    except ImportError:
        raise ImportError("plan braucht pandas (Debian: apt install python3-pandas)") from None
    import io
    import os
    threads = _ganz("threads", threads)
    argumente = _argumente(seed=seed, laeufe=laeufe, generationen=generationen)
    angaben, text = _aufbau("plan", aufbau)
    if text is not None:
        raise TypeError("plan: startbild als Bild geht nur mit reihe; im Plan ein eingebauter Name oder eine Datei")
    argumente += angaben + _zufall(zufall)
    if bis is not None:
        if not isinstance(bis, str):
            raise TypeError(f"bis: ein Name erwartet (\"einheitlich\", \"ohne-boese\" oder \"0.9:gewitzt\"), "
                            f"nicht {type(bis).__name__}")
        argumente.append(f"--bis={bis}")
    if isinstance(plan, (str, os.PathLike)):
        argumente.append(f"--versuchsplan={os.fspath(plan)}")
    elif isinstance(plan, collections.abc.Mapping):
        for name, werte in plan.items():
            if isinstance(werte, str) or not isinstance(werte, collections.abc.Iterable):
                raise TypeError(f"plan: zu {name!r} eine Liste von Werten erwartet, nicht {type(werte).__name__}")
            argumente.append(f"--variiere={name}=" + ";".join(_planwert(name, w) for w in werte))
    else:
        raise TypeError(f"plan: ein dict von Listen oder ein Pfad erwartet, nicht {type(plan).__name__}")
    if fortschritt is not None and not callable(fortschritt):
        raise TypeError(f"fortschritt: eine Funktion (fertig, alle) erwartet, nicht {type(fortschritt).__name__}")
    return pd.read_csv(io.StringIO(_kern.plan(argumente, threads, fortschritt)))


# Eine flache Kopie teilte die Welt im Kern mit dem Original; eine tiefe hätte
# Zufall, Gedächtnis und Gewinn genau zu kopieren, und Welt(seed) mit schritt
# gibt denselben Zustand ohnehin. Darum keine.
_Keine_kopie = ("Welt: lässt sich nicht kopieren (eine Kopie teilte den Zustand mit dem Original); "
                "eine zweite Welt mit eigenem Zustand ist Welt(seed, ...) mit denselben Angaben")


class Welt:
    """Eine Welt zum Ansehen Schritt für Schritt, wie im Hauptfenster.

    Welt(seed) ist der Anfang von kontorlauf --seed seed: nach schritt(n) sind
    zaehlung und gesamtgewinn die Zeile "seed,n,..." von dessen CSV.

    typen   zeilen × spalten uint8 (1 naiv, 2 boese, 3 gewitzt, 4 pawlow), [zeile][spalte]
            wie die Zeilen eines Startbilds, eine Kopie; ohne groesse 50 × 50
    gewinn  zeilen × spalten int32, ebenso: der Gewinn jedes Partners in der
            letzten Generation
    groesse (spalten, zeilen)
    """

    def __init__(self, seed, *, zufall="lcg", **aufbau):
        """Der Aufbau und der Erzeuger wie bei reihe; Auszahlung und Irrtum
        gelten für jede Generation, Anteile und Startbild bei jedem neustart,
        der Erzeuger für die ganze Welt, auch nach neustart(seed)."""
        angaben, text = _aufbau("Welt.__init__", aufbau)
        self._welt = _kern.Welt(_argumente(seed=seed) + angaben + _zufall(zufall), text)

    def __copy__(self):
        raise TypeError(_Keine_kopie)

    def __deepcopy__(self, memo):
        raise TypeError(_Keine_kopie)

    def __repr__(self):
        z = self.zaehlung
        return (
            f"<kontorspiel.Welt: Startwert {self.seed}, Generation {self.generation}, "
            f"naiv {z.naiv} · boese {z.boese} · gewitzt {z.gewitzt}"
            + (f" · pawlow {z.pawlow}>" if len(z) == 4 else ">")
        )

    @property
    def seed(self):
        """Der Startwert, mit dem die Welt entstand oder zuletzt mit neustart(seed) begann"""
        return self._welt.seed

    @property
    def zufall(self):
        """Der Erzeuger der Welt, "lcg" oder "pcg"; er gilt auch nach neustart"""
        return self._welt.zufall

    @property
    def aufbau(self):
        """dict: auszahlung, anteile, irrtum, startbild, wie kontorlauf sie
        schreibt; davor groesse und nachbarschaft, wenn die Welt nicht die des
        Spiels ist (50 × 50 mit acht Nachbarn)"""
        return self._welt.aufbau

    @property
    def generation(self):
        """Generationen seit dem letzten Zurücksetzen"""
        return self._welt.generation

    @property
    def groesse(self):
        """(spalten, zeilen) der Welt"""
        return self._welt.groesse

    @property
    def typen(self):
        return self._welt.typen

    @property
    def gewinn(self):
        return self._welt.gewinn

    @property
    def zaehlung(self):
        """(naiv, boese, gewitzt): so viele Partner folgen jeder Strategie; mit
        pawlow im Spiel (naiv, boese, gewitzt, pawlow) als ZaehlungMitPawlow"""
        stand = self._welt.stand()
        return (ZaehlungMitPawlow if len(stand) == 5 else Zaehlung)(*stand[:-1])

    @property
    def gesamtgewinn(self):
        """Die Summe der Gewinne aller Partner in der letzten Generation"""
        return self._welt.stand()[-1]

    def schritt(self, n=1):
        """n Generationen weiter; ohne GIL, Strg+C hält nach der laufenden an
        (bei 4096 × 4096 Partnern nach Sekunden)."""
        self._welt.schritt(_ganz("n", n))

    def neustart(self, seed=None):
        """Wie "Neustart": Generation 0, jeder Partner neu belegt, aus dem Zufall,
        wie er weiterläuft. Mit seed: als wäre die Welt mit ihm entstanden,
        mit ihrem Erzeuger (zufall)."""
        self._welt.neustart(None if seed is None else _argumente(seed=seed))

    def setze(self, spalte, zeile, typ):
        """Setzt den Partner in Spalte, Zeile (0 bis spalten − 1 und 0 bis zeilen − 1, Zeile 0 oben) auf typ
        (1, 2, 3 oder "naiv", "boese", "gewitzt", mit pawlow im Spiel auch 4, "pawlow"), wie ein Klick auf sein
        Quadrat: nur die Strategie; Gedächtnis und Gewinn bleiben, und die
        nächste Generation rechnet mit ihr."""
        if isinstance(typ, str):
            if typ not in _Typnamen:
                pawlow = ", 4 (pawlow)" if len(self.zaehlung) == 4 else ""
                raise ValueError(f"setze: typ ist {typ!r}; erlaubt ist 1 (naiv), 2 (boese), 3 (gewitzt){pawlow} "
                                 "oder ihr Name")
            typ = _Typnamen[typ]
        self._welt.setze(_ganz("spalte", spalte), _ganz("zeile", zeile), _ganz("typ", typ))

    def bild(self, farben="standard"):
        """Das Gitter als RGB-Array Höhe × Breite × 3 uint8 (549 × 549 × 3 ohne
        groesse): dieselben Pixel wie kontorlauf --gitter BILD.png nach
        derselben Generation; farben wie dort --farben ("standard" oder "kontrast")."""
        if not isinstance(farben, str):
            raise TypeError(f"farben: ein Name erwartet, nicht {type(farben).__name__}")
        return self._welt.bild(farben)
