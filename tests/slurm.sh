#!/usr/bin/env bash
# Ein Slurm-Cluster aus einem Knoten zum Wegwerfen: munged, slurmctld und slurmd
# aus den Debian-Paketen, mit Schlüssel, Sockets, Zuständen, Logs und PIDs in
# einem temporären Ordner, nichts unter /etc, kein systemd; beide Ports frei
# gewählt, nur auf 127.0.0.1. Darauf verteilt tools/kontorlauf-slurm eine Reihe
# als Job-Array; Zeitreihe und Ergebnisse müssen Byte für Byte denen eines
# lokalen Laufs gleichen. Danach darf kein Prozess des Clusters übrig sein.
#   slurm.sh KONTORLAUF KONTORLAUF-SLURM
# Exit-Code 77 (in CTest: übersprungen) nur, wenn Slurm hier gar nicht laufen
# kann: Pakete fehlen, oder ohne root starten die Dienste nicht. Als root ist
# jedes Scheitern ein Fehler.
set -euo pipefail
kontorlauf=$(realpath "$1")
skript=$(realpath "$2")

# Falsche Eingaben an das Skript: Exit-Code 2 und eine Meldung, bevor irgendetwas abgeschickt wird.
while IFS='|' read -r argumente meldung; do
  # shellcheck disable=SC2086
  if ausgabe=$("$skript" $argumente --kontorlauf "$kontorlauf" 2>&1 >/dev/null); then code=0; else code=$?; fi
  if [ "$code" != 2 ] || [[ $ausgabe != *"$meldung"* ]]; then
    echo "FEHLER: kontorlauf-slurm $argumente: Exit-Code $code, Meldung „$ausgabe“, erwartet 2 und „$meldung“" >&2
    exit 1
  fi
done <<'FAELLE'
--laeufe 4 --je-aufgabe 2 --generationen 3|--seed fehlt
--seed 1 --laeufe 4 --generationen 3|--je-aufgabe fehlt
--seed x --laeufe 4 --je-aufgabe 2 --generationen 3|--seed: „x“ ist keine ganze Zahl
--seed 1 --laeufe 0 --je-aufgabe 2 --generationen 3|--laeufe: 0 Läufe
--seed 4294967295 --laeufe 2 --je-aufgabe 2 --generationen 3|reichen die Startwerte nur für 1 Lauf
--seed 1 --seed 2 --laeufe 4 --je-aufgabe 2 --generationen 3|--seed: doppelt
--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --farbe rot|unbekannte Option „--farbe“
--seed 1 --laeufe 4 --je-aufgabe 2 --generationen|--generationen: Wert fehlt
FAELLE

source "$(dirname "$0")/slurmcluster.sh"
mkdir -p "$tmp/ziel" "$tmp/lokal"
cluster_starten 1

# 4 Aufgaben zu 10 Läufen, 50 Generationen, je 2 Threads
SLURM_CONF=$conf "$skript" --seed 4294967250 --laeufe 40 --je-aufgabe 10 --generationen 50 --threads 2 \
  --ziel "$tmp/ziel" --kontorlauf "$kontorlauf" >"$tmp/ziel/ausgabe.txt" 2>"$tmp/log/skript.err" ||
  { cat "$tmp/log/skript.err" >&2; exit 1; }
"$kontorlauf" --seed 4294967250 --laeufe 40 --generationen 50 --threads 2 \
  --csv "$tmp/lokal/alle.csv" --ergebnis "$tmp/lokal/ergebnis.csv" >"$tmp/lokal/zusammenfassung.txt"
cmp "$tmp/lokal/zusammenfassung.txt" "$tmp/ziel/zusammenfassung.txt" ||
  { echo "FEHLER: die Zusammenfassung weicht vom lokalen Lauf ab" >&2; exit 1; }
cmp "$tmp/lokal/zusammenfassung.txt" "$tmp/ziel/ausgabe.txt" ||
  { echo "FEHLER: die Zusammenfassung fehlt auf der Standardausgabe" >&2; exit 1; }
cmp "$tmp/lokal/alle.csv" "$tmp/ziel/alle.csv" || { echo "FEHLER: alle.csv weicht vom lokalen Lauf ab" >&2; exit 1; }
cmp "$tmp/lokal/ergebnis.csv" "$tmp/ziel/ergebnis.csv" ||
  { echo "FEHLER: ergebnis.csv weicht vom lokalen Lauf ab" >&2; exit 1; }
fertige=$(grep -c 'Name=kontorlauf JobState=COMPLETED' "$tmp/log/jobcomp.txt" || true)
[ "$fertige" = 4 ] || { echo "FEHLER: $fertige statt 4 Aufgaben COMPLETED" >&2; exit 1; }
grep -q 'Name=kontorlauf-zusammen JobState=COMPLETED' "$tmp/log/jobcomp.txt" ||
  { echo "FEHLER: das Zusammenfügen lief nicht als Job" >&2; exit 1; }

# Eine gescheiterte Aufgabe (kontorlauf fehlt auf dem Knoten) bemerkt das Skript.
mkdir "$tmp/ziel2"
# Aufgabe 0 hinterlässt dazu einen Enkel, der sich mit setsid löst: den muss der Abbau finden.
cat >"$tmp/halb" <<HALB
#!/bin/sh
[ "\$SLURM_ARRAY_TASK_ID" = 1 ] && exit 3
if [ "\$SLURM_ARRAY_TASK_ID" = 0 ]; then
  setsid sleep 600 </dev/null >/dev/null 2>&1 &
  echo \$! >"$tmp/verwaist.pid"
fi
exec $(printf %q "$kontorlauf") "\$@"
HALB
chmod +x "$tmp/halb"
if SLURM_CONF=$conf "$skript" --seed 0 --laeufe 4 --je-aufgabe 2 --generationen 3 --ziel "$tmp/ziel2" \
  --kontorlauf "$tmp/halb" 2>"$tmp/log/skript2.err"; then
  echo "FEHLER: eine gescheiterte Aufgabe blieb unbemerkt" >&2
  exit 1
fi
[ ! -e "$tmp/ziel2/alle.csv" ] && [ ! -e "$tmp/ziel2/ergebnis.csv" ] ||
  { echo "FEHLER: nach einer gescheiterten Aufgabe gibt es doch Ergebnisse" >&2; exit 1; }

verwaist=$(cat "$tmp/verwaist.pid")
lebt "$verwaist" || { echo "FEHLER: der abgelöste Enkel lief nicht" >&2; exit 1; }

# Abbau und Nachschau auch hier, damit ein Rest als Fehler zählt und nicht nur beendet wird.
cluster_abbauen_und_pruefen
if lebt "$verwaist"; then
  echo "FEHLER: der abgelöste Enkel läuft nach dem Abbau noch" >&2
  rm -rf "$tmp"
  exit 1
fi
grep -q "sleep 600" "$tmp/log/abbau.err" || { echo "FEHLER: der Abbau fand den abgelösten Enkel nicht" >&2; exit 1; }
rm -rf "$tmp"
echo "Slurm: 4 Aufgaben, Zeitreihe und Ergebnisse wie lokal, kein Prozess übrig"
