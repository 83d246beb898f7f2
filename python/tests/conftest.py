"""Gemeinsames der Tests des Moduls: das gebaute kontorlauf und seine Ausgaben."""

import csv
import os
import shutil
import struct
import subprocess
import zlib

import numpy as np
import pytest


@pytest.fixture(scope="session")
def kontorlauf():
    """Ruft das gebaute kontorlauf auf (KONTORLAUF, sonst das im Suchpfad)."""
    programm = os.environ.get("KONTORLAUF") or shutil.which("kontorlauf")
    if not programm:
        pytest.fail("kein kontorlauf: KONTORLAUF=PFAD setzen (ctest tut es)")
    umgebung = dict(os.environ, QT_QPA_PLATFORM="offscreen")

    def aufruf(*argumente, pruefe=True):
        return subprocess.run([programm, *map(str, argumente)], capture_output=True, text=True, env=umgebung,
                              check=pruefe)

    return aufruf


def lies_csv(pfad):
    """Kopf und Zeilen einer CSV von kontorlauf"""
    with open(pfad, newline="") as f:
        zeilen = list(csv.reader(f))
    return zeilen[0], zeilen[1:]


def lies_png(pfad):
    """Ein PNG (8 Bit, RGB oder RGBA, ohne Zeilensprung) als Höhe × Breite × 3,
    nur mit zlib aus der Standardbibliothek."""
    with open(pfad, "rb") as f:
        daten = f.read()
    assert daten[:8] == b"\x89PNG\r\n\x1a\n", "keine PNG-Datei"
    stelle, idat = 8, b""
    while stelle < len(daten):
        laenge, art = struct.unpack(">I4s", daten[stelle:stelle + 8])
        inhalt = daten[stelle + 8:stelle + 8 + laenge]
        if art == b"IHDR":
            breite, hoehe, tiefe, farbart, _, _, zeilensprung = struct.unpack(">IIBBBBB", inhalt)
            assert tiefe == 8 and farbart in (2, 6) and zeilensprung == 0, (tiefe, farbart, zeilensprung)
        elif art == b"IDAT":
            idat += inhalt
        stelle += 12 + laenge
    kanaele = 3 if farbart == 2 else 4
    roh = zlib.decompress(idat)
    zeilenlaenge = breite * kanaele
    bild = np.zeros((hoehe, zeilenlaenge), dtype=np.uint8)
    vorige = np.zeros(zeilenlaenge, dtype=np.int32)
    for y in range(hoehe):
        anfang = y * (zeilenlaenge + 1)
        filter_, zeile = roh[anfang], np.frombuffer(roh[anfang + 1:anfang + 1 + zeilenlaenge], dtype=np.uint8)
        zeile = zeile.astype(np.int32)
        if filter_ == 0:
            neu = zeile
        elif filter_ == 2:
            neu = (zeile + vorige) & 0xFF
        else:
            # Sub, Average und Paeth hängen vom linken Nachbarn ab: Byte für Byte
            zeile, oben, neu = zeile.tolist(), vorige.tolist(), [0] * zeilenlaenge
            for i in range(zeilenlaenge):
                a = neu[i - kanaele] if i >= kanaele else 0
                b = oben[i]
                c = oben[i - kanaele] if i >= kanaele else 0
                if filter_ == 1:
                    vorhersage = a
                elif filter_ == 3:
                    vorhersage = (a + b) // 2
                elif filter_ == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    vorhersage = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                else:
                    raise AssertionError(f"unbekannter PNG-Filter {filter_}")
                neu[i] = (zeile[i] + vorhersage) & 0xFF
            neu = np.array(neu, dtype=np.int32)
        bild[y] = neu
        vorige = neu
    return bild.reshape(hoehe, breite, kanaele)[:, :, :3]


# Die Zeichen der Gitter von kontorlauf --gitter BILD.txt als Typen
_Typen = {"n": 1, "b": 2, "g": 3, "p": 4}


def lies_gitter(pfad):
    """Ein Gitter von kontorlauf --gitter BILD.txt als Zeilen × Spalten uint8"""
    zeilen = [z for z in open(pfad, encoding="utf-8").read().split("\n") if z and not z.startswith("#")]
    return np.array([[_Typen[c] for c in z] for z in zeilen], dtype=np.uint8)


def aufbauspalten(kopf):
    """Die Spalten des Aufbaus im Kopf einer CSV von kontorlauf: nach bedingung, vor seed"""
    return kopf[1:kopf.index("seed")] if kopf[0] == "bedingung" else []
