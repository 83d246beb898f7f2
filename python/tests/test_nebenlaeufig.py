"""reihe gibt den GIL frei, hält bei Strg+C an und braucht kaum mehr Speicher
als seine Arrays."""

import json
import os
import re
import signal
import subprocess
import sys
import textwrap
import time

import pytest

import kontorspiel

# Ein eigener Prozess, damit Strg+C den Hauptthread trifft, der reihe rechnet.
# Die Hauptreihe ist so lang, dass sie nur durch das SIGINT früh endet, das der
# Beobachter schickt, nachdem er (in Python) ihre Rechenthreads gesehen hat: die
# gibt es nur in der Rechnung, also erst, wenn reihe den GIL freigegeben hat,
# und ein Signal vor reihe ist ausgeschlossen. Hielte reihe den GIL, liefe der
# Beobachter erst nach ihr, sähe keinen Rechenthread mehr, und die Reihe liefe
# durch. Mit Nebenreihe gibt er der Nebenreihe erst dann das Zeichen und schickt
# das Signal erst, wenn auch ihr Rechenthread da ist: beide rechnen zugleich in
# C++, was ein gehaltener GIL ausschlösse.
SKRIPT = r"""
import json, os, signal, sys, threading, time
import kontorspiel

haupt_threads, mit_nebenreihe = int(sys.argv[1]), sys.argv[2] == "1"
# PCG32: ohne das Zählen der Überlappungen, dessen Threads sonst mitzählten; so
# bringt jede Reihe genau ihre Rechenthreads mit. jede=1000: kleine Arrays.
HAUPT = dict(seed=1, laeufe=100000, generationen=1000, jede=1000, zufall="pcg", threads=haupt_threads)
NEBEN = dict(seed=2, laeufe=120, generationen=1000, jede=1000, zufall="pcg", threads=1)

gezaehlt, los, haupt_fertig = threading.Event(), threading.Event(), threading.Event()
gesehen, nebenreihe = [], []


def neue_threads():
    return len(set(os.listdir("/proc/self/task")) - vorher)


def warte_auf(anzahl, solange):
    while neue_threads() < anzahl:
        if not solange():
            return False
        time.sleep(0.001)
    return True


def beobachte():
    gezaehlt.wait()
    if warte_auf(haupt_threads, lambda: not haupt_fertig.is_set()):
        gesehen.append("hauptreihe")
        if mit_nebenreihe:
            los.set()
            if warte_auf(haupt_threads + 1, lambda: n.is_alive() and not haupt_fertig.is_set()):
                gesehen.append("beide")
    gesehen.append("signal, hauptreihe noch drin" if not haupt_fertig.is_set() else "ohne signal")
    if not haupt_fertig.is_set():
        os.kill(os.getpid(), signal.SIGINT)


def rechne_neben():
    los.wait()
    r = kontorspiel.reihe(**NEBEN)
    nebenreihe.append(int((r.ergebnis["generationen"] == NEBEN["generationen"]).sum()))


b = threading.Thread(target=beobachte)
n = threading.Thread(target=rechne_neben)
b.start()
if mit_nebenreihe:
    n.start()
vorher = set(os.listdir("/proc/self/task"))
gezaehlt.set()
try:
    kontorspiel.reihe(**HAUPT)
    hauptreihe = "durchgelaufen"
except KeyboardInterrupt:
    hauptreihe = "KeyboardInterrupt"
haupt_fertig.set()
los.set()
b.join()
if mit_nebenreihe:
    n.join()
print(json.dumps(dict(hauptreihe=hauptreihe, gesehen=gesehen, nebenreihe=nebenreihe)))
"""


@pytest.mark.parametrize("haupt_threads,mit_nebenreihe,gesehen", [
    (1, False, ["hauptreihe"]),
    (2, False, ["hauptreihe"]),
    (1, True, ["hauptreihe", "beide"]),
], ids=["python_laeuft_waehrend_reihe_rechnet", "strg_c_haelt_zwei_threads_an", "zwei_reihen_nebeneinander"])
def test_reihe_ohne_gil_und_strg_c(haupt_threads, mit_nebenreihe, gesehen):
    """reihe gibt den GIL frei, solange gerechnet wird: ein anderer Python-Thread
    sieht ihre Rechenthreads und hält sie mit SIGINT an (KeyboardInterrupt, kein
    Warten auf das Ende); eine zweite reihe rechnet unterdessen mit und wird fertig."""
    p = subprocess.Popen([sys.executable, "-c", SKRIPT, str(haupt_threads), str(int(mit_nebenreihe))],
                         stdout=subprocess.PIPE, text=True)
    try:
        # Nur eine Schranke gegen Hängen: so lange rechnet die Hauptreihe nur, wenn nichts sie anhält.
        ausgabe, _ = p.communicate(timeout=300)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
        pytest.fail("die Hauptreihe lief weiter: kein Rechenthread gesehen oder SIGINT nicht beachtet")
    assert p.returncode == 0, ausgabe
    bericht = json.loads(ausgabe)
    assert bericht == dict(hauptreihe="KeyboardInterrupt", gesehen=gesehen + ["signal, hauptreihe noch drin"],
                           nebenreihe=[120] if mit_nebenreihe else [])


def resident(pid):
    """Der belegte Speicher des Prozesses in Bytes"""
    with open(f"/proc/{pid}/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGESIZE")


def rechenzeit(pid):
    """Die Rechenzeit aller Threads des Prozesses in Ticks (utime + stime)"""
    with open(f"/proc/{pid}/stat") as stat:
        felder = stat.read().rsplit(")", 1)[1].split()
    return int(felder[11]) + int(felder[12])


def warte_auf(p, bedingung):
    """Bis bedingung() gilt oder der Prozess endet"""
    while p.poll() is None and not bedingung():
        time.sleep(0.01)


@pytest.mark.parametrize("warten,form", [
    ("w.generation", {}), ("w.typen", {}), ("t.join()", {}), ("v.schritt(2**40)", {}),
    # eine große Welt, deren Generation so lange dauert wie Hunderte der Welt des Spiels
    ("v.schritt(2**40)", dict(groesse=(1024, 512), nachbarschaft="neumann")),
], ids=["generation", "typen", "join", "schritt", "schritt_gross"])
def test_strg_c_waehrend_ein_anderer_thread_rechnet(warten, form):
    """Rechnet ein anderer Thread lange schritt auf der Welt, kommt SIGINT im
    Hauptthread gleich als KeyboardInterrupt: auch, während er auf dieselbe
    Welt wartet, und mitten im eigenen schritt auf einer zweiten Welt, die
    danach in der Generation steht, bei der er anhielt, wie die Reihe dort.
    Danach endet Python, während der andere Thread noch in schritt steckt,
    ohne Abbruch (rc 0). Das Signal kommt, wenn der Prozess sichtbar rechnet."""
    skript = textwrap.dedent(f"""
        import sys, threading, kontorspiel
        w, v = kontorspiel.Welt(1), kontorspiel.Welt(2, **{form!r})
        t = threading.Thread(target=w.schritt, args=(2**40,), daemon=True)
        t.start()
        try:
            print("los", flush=True)
            # Solange der andere Thread schritt noch nicht begonnen hat, kehrt
            # ein Lesen gleich zurück; danach wartet es auf ihn.
            while True:
                {warten}
        except KeyboardInterrupt:
            r = kontorspiel.reihe(2, 1, v.generation, threads=1, **{form!r})
            wie_die_reihe = (*r.zaehlung[0, -1], r.gesamtgewinn[0, -1]) == (*v.zaehlung, v.gesamtgewinn)
            print("angehalten", wie_die_reihe, flush=True)
            sys.exit(0)
        sys.exit(3)
    """)
    p = subprocess.Popen([sys.executable, "-c", skript], stdout=subprocess.PIPE, text=True)
    assert p.stdout.readline().strip() == "los"
    vorher = rechenzeit(p.pid)
    warte_auf(p, lambda: rechenzeit(p.pid) > vorher + os.sysconf("SC_CLK_TCK") // 5)
    p.send_signal(signal.SIGINT)
    try:
        ausgabe, _ = p.communicate(timeout=60)
    finally:
        p.kill()
    assert p.returncode == 0, ausgabe
    assert ausgabe.strip() == "angehalten True"


def test_strg_c_haelt_das_zaehlen_der_ueberlappungen_an():
    """SIGINT, während reihe vor den Läufen zählt, welche Startwerte der
    Kongruenz sich überschneiden (bei Millionen Läufen Sekunden auf allen Kernen):
    KeyboardInterrupt, ohne das Zählen abzuwarten. Das Signal kommt erst, wenn
    das Zählen sichtbar läuft: es belegt ein Bit je Lage des Zyklus, 512 MB.
    Gezählt wird erst, wenn die Arrays der Reihe in den freien Speicher passen."""
    skript = textwrap.dedent("""
        import os, sys, time, kontorspiel
        with open("/proc/self/statm") as statm:
            print("los", int(statm.read().split()[1]) * os.sysconf("SC_PAGESIZE"), flush=True)
        try:
            kontorspiel.reihe(0, 2**25, 0)
        except KeyboardInterrupt:
            print("angehalten", flush=True)
            sys.exit(0)
        except MemoryError as fehler:
            print("Speicher", fehler, flush=True)
            sys.exit(0)
        sys.exit(3)
    """)
    p = subprocess.Popen([sys.executable, "-c", skript], stdout=subprocess.PIPE, text=True)
    wort, vorher = p.stdout.readline().split()
    assert wort == "los"
    warte_auf(p, lambda: resident(p.pid) > int(vorher) + (64 << 20))
    signal_zeit = time.perf_counter()
    p.send_signal(signal.SIGINT)
    ausgabe, _ = p.communicate(timeout=60)
    # Nur zur Auskunft (pytest -s): wie lange es nach dem Signal noch lief
    print(f"nach SIGINT beendet in {time.perf_counter() - signal_zeit:.3f} s")
    assert p.returncode == 0, ausgabe
    if ausgabe.startswith("Speicher"):
        pytest.skip(f"die Arrays von 2^25 Läufen (5,5 GiB) sind hier nicht frei: {ausgabe.strip()}")
    assert ausgabe.strip() == "angehalten"


@pytest.mark.skipif("KONTOR_PRUEFBAU" in os.environ, reason="AddressSanitizer hält eigenen Speicher")
@pytest.mark.parametrize("laeufe,generationen,threads", [(400, 5000, 0), (3000, 500, 4)])
def test_speicher_arrays_und_50_mb(laeufe, generationen, threads):
    """Die Speicherspitze eines eigenen Prozesses: nach dem Laden höchstens die
    Arrays und 50 MB mehr."""
    skript = textwrap.dedent(f"""
        import resource, kontorspiel
        vorher = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
        r = kontorspiel.reihe(7, {laeufe}, {generationen}, threads={threads})
        nachher = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
        arrays = r.zaehlung.nbytes + r.gesamtgewinn.nbytes + sum(a.nbytes for a in r.ergebnis.values())
        arrays += r.seed.nbytes + r.generation.nbytes
        print(nachher - vorher, arrays)
    """)
    ausgabe = subprocess.run([sys.executable, "-c", skript], capture_output=True, text=True, check=True).stdout
    zuwachs, arrays = map(int, ausgabe.split())
    assert arrays > 25 * 2**20  # groß genug, dass ein doppeltes Anlegen auffiele
    assert zuwachs <= arrays + 50 * 2**20, f"{zuwachs / 2**20:.1f} MB für {arrays / 2**20:.1f} MB Arrays"


def eigene_cgroup():
    """Eine neue Gruppe unter der eigenen cgroup mit eigener Speichergrenze
    (v1 oder v2), als (Ordner, Name der Grenze); None, wo sie sich nicht
    anlegen lässt (ohne Rechte, ohne Regler für Speicher)."""
    with open("/proc/self/cgroup") as f:
        gruppen = [zeile.rstrip("\n").split(":", 2) for zeile in f]
    with open("/proc/self/mountinfo") as f:
        einhaengungen = [zeile.split() for zeile in f]
    for _, regler, pfad in gruppen:
        v2 = regler == ""
        if not v2 and "memory" not in regler.split(","):
            continue
        for felder in einhaengungen:
            art, optionen = felder[felder.index("-") + 1], felder[-1].split(",")
            if (art == "cgroup2") != v2 or (not v2 and "memory" not in optionen):
                continue
            wurzel, ort = felder[3], felder[4]
            if not pfad.startswith(wurzel):
                continue
            eltern = ort + "/" + pfad[len(wurzel):].strip("/")
            grenze = "memory.max" if v2 else "memory.limit_in_bytes"
            ordner = f"{eltern.rstrip('/')}/kontorspiel-test-{os.getpid()}"
            try:
                os.mkdir(ordner)
            except OSError:
                continue
            if os.path.exists(f"{ordner}/{grenze}"):
                return ordner, grenze
            os.rmdir(ordner)
    return None


# In einer cgroup mit 256 MiB: eine Reihe, deren Arrays 385 MiB brauchen; eine
# Welt 2048 × 2048 (über 600 MiB); eine Reihe kleiner Arrays, deren Welten (eine
# je Thread) zusammen nicht passen, wohl aber weniger
ZU_GROSS = [
    ("kontorspiel.reihe(0, 20000, 1000, threads=4)",
     r"reihe: 20000 Läufe × 1001 Zeilen brauchen 385 MiB für die Arrays; frei sind \d+ MiB "
     r"\(mit den Grenzen der cgroup und von ulimit -v\)"),
    ("kontorspiel.Welt(1, groesse=(2048, 2048))",
     r"Welt: 2048x2048 Partner brauchen \d{3} MiB; frei sind \d+ MiB \(mit den Grenzen der cgroup und von ulimit -v\)"),
    ("kontorspiel.reihe(0, 8, 1, threads=8, groesse=(512, 512), zufall='pcg')",
     r"reihe: 8 Welten zu 512x512 Partnern, eine je Thread, und die Arrays brauchen \d{3} MiB; frei sind \d+ MiB "
     r"\(mit den Grenzen der cgroup und von ulimit -v\); mit threads=[1-7] reicht es"),
]


@pytest.mark.parametrize("rechnung,meldung", ZU_GROSS, ids=["arrays", "welt", "welten_je_thread"])
def test_groesser_als_die_cgroup(rechnung, meldung):
    """MemoryError, bevor Arrays oder Welten angelegt werden, statt dass der
    OOM-Killer den Prozess beim Füllen beendet."""
    gruppe = eigene_cgroup()
    if gruppe is None:
        pytest.skip("keine eigene cgroup mit Speichergrenze anzulegen (braucht Rechte über die eigene cgroup)")
    ordner, grenze = gruppe
    skript = textwrap.dedent(f"""
        import os, warnings, kontorspiel
        with open({ordner + "/cgroup.procs"!r}, "w") as f:
            f.write(str(os.getpid()))
        warnings.simplefilter("ignore", RuntimeWarning)
        try:
            {rechnung}
            print("gerechnet")
        except MemoryError as fehler:
            print(fehler)
    """)
    try:
        with open(f"{ordner}/{grenze}", "w") as f:
            f.write(str(256 << 20))
        aufruf = subprocess.run([sys.executable, "-c", skript], capture_output=True, text=True, timeout=600)
    finally:
        os.rmdir(ordner)
    assert aufruf.returncode == 0, (aufruf.returncode, aufruf.stderr)
    assert re.fullmatch(meldung, aufruf.stdout.strip()), aufruf.stdout


@pytest.mark.skipif("KONTOR_PRUEFBAU" in os.environ, reason="AddressSanitizer hält eigenen Speicher")
def test_die_groesste_welt():
    """Eine Welt 4096 × 4096 rechnet, wo der Speicher reicht, und ist sonst
    MemoryError mit der Meldung, was sie braucht und was frei ist."""
    try:
        w = kontorspiel.Welt(1, groesse=(4096, 4096), nachbarschaft="neumann")
    except MemoryError as fehler:
        assert re.fullmatch(r"Welt: 4096x4096 Partner brauchen \d+ MiB; frei sind \d+ MiB .*", str(fehler)), fehler
        pytest.skip(f"hier nicht frei: {fehler}")
    w.schritt()
    typen = w.typen
    assert typen.shape == (4096, 4096) and w.generation == 1
    assert sum(w.zaehlung) == 4096 * 4096 == sum(int((typen == t).sum()) for t in (1, 2, 3))
