#!/usr/bin/env bash
# Zwei Rechenknoten: jeder slurmd in einem eigenen Netz- und UTS-Namensraum an
# einer eigenen Brücke, slurmctld in einem dritten (tests/slurmcluster.sh). Je
# Knoten 2 CPUs und je Aufgabe 2 Threads: auf einem Knoten läuft immer nur eine
# Aufgabe, also rechnen beide. Wo jede Aufgabe lief, zeigen sacct (aus den
# Abschlusssätzen von jobcomp/filetxt, eine Datenbank gibt es hier nicht) und
# unabhängig davon der Rechnername im Log der Aufgabe. Zeitreihe, Ergebnisse und
# Zusammenfassung müssen Byte für Byte einem lokalen Lauf gleichen; danach darf
# weder ein Prozess noch ein Namensraum oder die Brücke übrig sein.
#   slurm_zwei_knoten.sh KONTORLAUF KONTORLAUF-SLURM
# Exit-Code 77 (in CTest: übersprungen), wenn es hier keine Namensräume gibt
# (ohne root) oder Slurm fehlt.
set -euo pipefail
kontorlauf=$(realpath "$1")
skript=$(realpath "$2")

KNOTEN_CPUS=2
source "$(dirname "$0")/slurmcluster.sh"
cluster_starten 2
mkdir -p "$tmp/ziel" "$tmp/lokal"

# 6 Aufgaben zu 5 Läufen, 40 Generationen
SLURM_CONF=$conf "$skript" --seed 7000 --laeufe 30 --je-aufgabe 5 --generationen 40 --threads 2 \
  --ziel "$tmp/ziel" --kontorlauf "$kontorlauf" >"$tmp/ziel/ausgabe.txt" 2>"$tmp/log/skript.err" ||
  { cat "$tmp/log/skript.err" >&2; exit 1; }
"$kontorlauf" --seed 7000 --laeufe 30 --generationen 40 --threads 2 \
  --csv "$tmp/lokal/alle.csv" --ergebnis "$tmp/lokal/ergebnis.csv" >"$tmp/lokal/zusammenfassung.txt"
for f in alle.csv ergebnis.csv zusammenfassung.txt; do
  cmp "$tmp/lokal/$f" "$tmp/ziel/$f" || { echo "FEHLER: $f weicht vom lokalen Lauf ab" >&2; exit 1; }
done
cmp "$tmp/lokal/zusammenfassung.txt" "$tmp/ziel/ausgabe.txt" ||
  { echo "FEHLER: die Zusammenfassung fehlt auf der Standardausgabe" >&2; exit 1; }

# sacct: die Knoten der Aufgaben des Arrays (jede Aufgabe hat ihre eigene Job-Nummer)
array=$(sed -n 's/.*Job-Array \([0-9]*\),.*/\1/p' "$tmp/log/skript.err")
ids=$(grep "ArrayJobId=$array " "$tmp/log/jobcomp.txt" | sed 's/^JobId=\([0-9]*\) .*/\1/' | tr '\n' ,)
[ "$(echo "$ids" | tr -cd , | wc -c)" = 6 ] || { echo "FEHLER: nicht 6 Aufgaben im Array $array: $ids" >&2; exit 1; }
knoten_sacct=$(SLURM_CONF=$conf sacct -c -n -X -P -o NodeList,State -j "${ids%,}" 2>/dev/null | sort | uniq -c)
for k in kontor1 kontor2; do
  echo "$knoten_sacct" | grep -q " $k|COMPLETED$" ||
    { echo "FEHLER: laut sacct lief keine Aufgabe auf $k: $knoten_sacct" >&2; exit 1; }
done
[ "$(echo "$knoten_sacct" | awk '{ n += $1 } END { print n }')" = 6 ] ||
  { echo "FEHLER: sacct kennt nicht alle 6 Aufgaben: $knoten_sacct" >&2; exit 1; }
# Der Rechnername im Log gehört dem Namensraum des Knotens, nicht diesem Rechner.
for k in kontor1 kontor2; do
  grep -l " auf $k ($k)," "$tmp/ziel/teile/"reihe-*/teil-*-job"$array".log >/dev/null ||
    { echo "FEHLER: kein Log einer Aufgabe nennt den Rechner $k" >&2; exit 1; }
done

cluster_abbauen_und_pruefen
rm -rf "$tmp"
echo "Slurm auf zwei Knoten: Aufgaben auf kontor1 und kontor2 ($(echo $knoten_sacct)), Ausgabe wie lokal, nichts übrig"
