#!/usr/bin/python3
"""Misst reihe gegen kontorlauf für dieselbe Reihe auf denselben Threads:
kontorlauf ohne Ausgabedateien, reihe mit seinen Arrays. Kein Test, eine Messung.

    PYTHONPATH=build/python /usr/bin/python3 python/messen.py --kontorlauf build/tools/kontorlauf

Abwechselnd gemessen: je Seite die kürzeste Zeit und der Median der
Verhältnisse je Paar; dazu die Speicherspitze von reihe über den Arrays.
--zufall, --bis, --jede, --groesse und --nachbarschaft gehen an beide, wie
kontorlauf sie liest.
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import time


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--kontorlauf", default="kontorlauf", help="das Programm (Vorgabe: kontorlauf im Suchpfad)")
    p.add_argument("--seed", type=int, default=1000)
    p.add_argument("--laeufe", type=int, default=1000)
    p.add_argument("--generationen", type=int, default=1000)
    p.add_argument("--threads", type=int, default=0, help="0: alle Kerne, wie beide es zählen")
    p.add_argument("--wiederholungen", type=int, default=3)
    p.add_argument("--zufall", default="lcg", help="lcg oder pcg")
    p.add_argument("--bis", default=None, help="einheitlich oder ohne-boese; ohne: alle Generationen")
    p.add_argument("--jede", type=int, default=1)
    p.add_argument("--groesse", default=None, help="SxZ; ohne: 50x50")
    p.add_argument("--nachbarschaft", default=None, help="moore oder neumann; ohne: moore")
    a = p.parse_args()

    # Neben diesem Skript liegen die Quellen des Pakets, ohne das übersetzte
    # _kern: gemessen wird das gebaute oder installierte.
    hier = os.path.dirname(os.path.abspath(__file__))
    sys.path[:] = [d for d in sys.path if os.path.abspath(d or ".") != hier]
    import kontorspiel

    threads = a.threads or len(os.sched_getaffinity(0))
    befehl = [a.kontorlauf, "--seed", str(a.seed), "--laeufe", str(a.laeufe), "--generationen", str(a.generationen),
              "--threads", str(threads), "--zufall", a.zufall, "--jede", str(a.jede)]
    if a.bis:
        befehl += ["--bis", a.bis]
    # Nur, was angegeben ist: die Welt des Spiels misst so wie bisher.
    form = {name: wert for name, wert in (("groesse", a.groesse), ("nachbarschaft", a.nachbarschaft)) if wert}
    for name, wert in form.items():
        befehl += [f"--{name}", wert]
    umgebung = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    zeiten = {"kontorlauf": [], "reihe": []}
    vorher = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
    arrays = 0
    for _ in range(a.wiederholungen):
        anfang = time.perf_counter()
        subprocess.run(befehl, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=umgebung, check=True)
        zeiten["kontorlauf"].append(time.perf_counter() - anfang)
        anfang = time.perf_counter()
        r = kontorspiel.reihe(a.seed, a.laeufe, a.generationen, threads=threads, zufall=a.zufall, bis=a.bis,
                              jede=a.jede, **form)
        zeiten["reihe"].append(time.perf_counter() - anfang)
        arrays = r.zaehlung.nbytes + r.gesamtgewinn.nbytes + sum(x.nbytes for x in r.ergebnis.values())
        del r
    spitze = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024 - vorher

    k, r = min(zeiten["kontorlauf"]), min(zeiten["reihe"])
    median = statistics.median(z / y for z, y in zip(zeiten["reihe"], zeiten["kontorlauf"]))
    print(f"{a.laeufe} Läufe × {a.generationen} Generationen auf {threads} Threads, zufall {a.zufall}, "
          f"bis {a.bis or '-'}, jede {a.jede}, {a.groesse or '50x50'} {a.nachbarschaft or 'moore'}, "
          f"beste von {a.wiederholungen}:")
    print(f"  kontorlauf  {k:.3f} s   ({' '.join(f'{z:.3f}' for z in zeiten['kontorlauf'])})")
    print(f"  reihe       {r:.3f} s   ({' '.join(f'{z:.3f}' for z in zeiten['reihe'])})")
    print(f"  Verhältnis reihe / kontorlauf: {r / k:.3f} der besten, Median je Paar {median:.3f} (Ziel: höchstens 1,1)")
    print(f"  Speicher: Spitze {spitze / 2**20:.1f} MB über dem Start, Arrays {arrays / 2**20:.1f} MB "
          f"(Ziel: höchstens Arrays + 50 MB)")
    return 0 if r / k <= 1.1 and spitze <= arrays + 50 * 2**20 else 1


if __name__ == "__main__":
    sys.exit(main())
