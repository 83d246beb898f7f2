"""reihe gibt den GIL frei, hält bei Strg+C an und braucht kaum mehr Speicher
als seine Arrays."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import pytest

import kontorspiel

# Je Reihe ein Thread, damit zwei nebeneinander Platz haben; so viel Arbeit,
# dass eine Reihe etwa eine Sekunde rechnet und Rauschen nicht entscheidet.
ARBEIT = dict(seed=1, laeufe=60, generationen=1000, threads=1)


def dauer(anzahl):
    threads = [threading.Thread(target=kontorspiel.reihe, kwargs=ARBEIT) for _ in range(anzahl)]
    anfang = time.perf_counter()
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return time.perf_counter() - anfang


@pytest.mark.skipif(len(os.sched_getaffinity(0)) < 2, reason="braucht zwei Kerne")
def test_zwei_reihen_nebeneinander():
    """Zwei Python-Threads mit je einer Reihe brauchen weniger als das 1,5-Fache
    von einer; hielte reihe den GIL, wäre es das Doppelte. Bis zu drei Versuche,
    falls der Rechner gerade anderes zu tun hat."""
    verhaeltnisse = []
    for _ in range(3):
        eine = dauer(1)
        zwei = dauer(2)
        verhaeltnisse.append(zwei / eine)
        if verhaeltnisse[-1] < 1.5:
            return
    pytest.fail(f"zwei Reihen nebeneinander brauchen das {min(verhaeltnisse):.2f}-Fache von einer")


def test_python_laeuft_waehrend_reihe_rechnet():
    """Während eine Reihe rechnet, läuft ein anderer Python-Thread weiter: er
    hinterlässt Zeitmarken mitten in ihrer Rechnung. Hielte reihe den GIL, fiele
    keine hinein."""
    fertig = threading.Event()
    dauer_der_reihe, marken = [], []

    def rechne():
        dauer_der_reihe.append(time.perf_counter())
        kontorspiel.reihe(1, 30, 1000, threads=1)
        dauer_der_reihe.append(time.perf_counter())
        fertig.set()

    t = threading.Thread(target=rechne)
    t.start()
    while not fertig.is_set():
        marken.append(time.perf_counter())
    t.join()
    anfang, ende = dauer_der_reihe
    assert ende - anfang > 0.1
    innen = [m for m in marken if anfang + 0.02 < m < ende - 0.02]
    assert len(innen) > 1000


def test_strg_c_haelt_an():
    """SIGINT während einer langen Reihe: KeyboardInterrupt, kein Warten auf das Ende."""
    skript = textwrap.dedent("""
        import sys, time, kontorspiel
        print("los", flush=True)
        anfang = time.perf_counter()
        try:
            kontorspiel.reihe(1, 100000, 1000, threads=2)
        except KeyboardInterrupt:
            print(f"angehalten {time.perf_counter() - anfang:.1f}", flush=True)
            sys.exit(0)
        sys.exit(3)
    """)
    p = subprocess.Popen([sys.executable, "-c", skript], stdout=subprocess.PIPE, text=True)
    assert p.stdout.readline().strip() == "los"
    time.sleep(1)
    p.send_signal(signal.SIGINT)
    ausgabe, _ = p.communicate(timeout=60)
    assert p.returncode == 0, ausgabe
    assert ausgabe.startswith("angehalten")


def resident(pid):
    """Der belegte Speicher des Prozesses in Bytes"""
    with open(f"/proc/{pid}/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGESIZE")


def test_strg_c_haelt_das_zaehlen_der_ueberlappungen_an():
    """SIGINT, während reihe vor den Läufen zählt, welche Startwerte der
    Kongruenz sich überschneiden (bei 2^31 Läufen Sekunden auf allen Kernen):
    KeyboardInterrupt, ohne das Zählen abzuwarten. Das Signal kommt erst, wenn
    das Zählen sichtbar läuft: es belegt ein Bit je Lage des Zyklus, 512 MB."""
    skript = textwrap.dedent("""
        import os, sys, time, kontorspiel
        with open("/proc/self/statm") as statm:
            print("los", int(statm.read().split()[1]) * os.sysconf("SC_PAGESIZE"), flush=True)
        try:
            kontorspiel.reihe(0, 2**31, 0)
        except KeyboardInterrupt:
            print("angehalten", flush=True)
            sys.exit(0)
        sys.exit(3)
    """)
    p = subprocess.Popen([sys.executable, "-c", skript], stdout=subprocess.PIPE, text=True)
    wort, vorher = p.stdout.readline().split()
    assert wort == "los"
    while p.poll() is None and resident(p.pid) < int(vorher) + (64 << 20):
        time.sleep(0.01)
    signal_zeit = time.perf_counter()
    p.send_signal(signal.SIGINT)
    ausgabe, _ = p.communicate(timeout=60)
    # Nur zur Auskunft (pytest -s): wie lange es nach dem Signal noch lief
    print(f"nach SIGINT beendet in {time.perf_counter() - signal_zeit:.3f} s")
    assert p.returncode == 0, ausgabe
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
