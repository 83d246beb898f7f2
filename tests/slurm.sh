#!/usr/bin/env bash
# tools/kontorlauf-slurm an einem Slurm-Cluster aus einem Knoten zum Wegwerfen
# (tests/slurmcluster.sh: munged, slurmctld und slurmd aus den Debian-Paketen,
# alles in einem temporären Ordner, nur auf 127.0.0.1). Eine Reihe als Job-Array
# muss Byte für Byte einem lokalen Lauf gleichen, auch mit führenden Nullen,
# einem % und Zielen mit ' und $(...) im Namen; eine gescheiterte Aufgabe und
# ein Teil, der nicht stimmt, fallen auf, ohne die Ausgaben einer früheren Reihe
# anzutasten; eine zweite Reihe im selben Ziel wird abgewiesen; Strg+C und
# SIGTERM streichen die Jobs; was der Cluster nie rechnen kann, wird abgelehnt.
# Danach darf kein Prozess des Clusters übrig sein.
#   slurm.sh KONTORLAUF KONTORLAUF-SLURM
# Exit-Code 77 (in CTest: übersprungen) nur, wenn Slurm hier gar nicht laufen
# kann: Pakete fehlen, oder ohne root starten die Dienste nicht. Als root ist
# jedes Scheitern ein Fehler.
set -euo pipefail
kontorlauf=$(realpath "$1")
skript=$(realpath "$2")

# Eine zweite Partition mit engen Grenzen: 4 CPUs je Knoten, 1 Minute
KONF_ZUSATZ="PartitionName=eng Nodes=kontor1 MaxCPUsPerNode=4 MaxTime=1 State=UP"
source "$(dirname "$0")/slurmcluster.sh"
cluster_starten 1

s() { SLURM_CONF=$conf "$skript" "$@"; }

# 4 Aufgaben zu 10 Läufen, 50 Generationen, je 2 Threads, bis an den letzten Startwert
mkdir "$tmp/ziel"
s --seed 4294967250 --laeufe 40 --je-aufgabe 10 --generationen 50 --threads 2 \
  --ziel "$tmp/ziel" --kontorlauf "$kontorlauf" >"$tmp/ziel/ausgabe.txt" 2>"$tmp/log/skript.err" ||
  { cat "$tmp/log/skript.err" >&2; exit 1; }
gleichLokal "$tmp/ziel" 4294967250 40 50
cmp "$tmp/ziel/zusammenfassung.txt" "$tmp/ziel/ausgabe.txt" ||
  { echo "FEHLER: die Zusammenfassung fehlt auf der Standardausgabe" >&2; exit 1; }
fertige=$(grep -c 'Name=kontorlauf JobState=COMPLETED' "$tmp/log/jobcomp.txt" || true)
[ "$fertige" = 4 ] || { echo "FEHLER: $fertige statt 4 Aufgaben COMPLETED" >&2; exit 1; }
grep -q 'Name=kontorlauf-zusammen JobState=COMPLETED' "$tmp/log/jobcomp.txt" ||
  { echo "FEHLER: das Zusammenfügen lief nicht als Job" >&2; exit 1; }

# Ein Versuchsplan mit drei Bedingungen zu 5 Läufen in Aufgaben zu 2: jede
# Bedingung bekommt ihre eigenen Aufgaben, 9 in allem. Ein Startbild neben dem
# Plan, eines als Name, die Anteile von der Befehlszeile; alles wie lokal.
mkdir -p "$tmp/versuch" "$tmp/ziel-plan"
"$kontorlauf" --seed 5 --generationen 12 --gitter "$tmp/versuch/bild.txt" >/dev/null
cat >"$tmp/versuch/plan.csv" <<'PLAN'
auszahlung,irrtum,startbild
"2-10,0-0,0-19,0-1",0,
"0-1000,0-0,0-19,0-1",10,bild.txt
"3-3,0-0,5-5,1-1",3,haelften
PLAN
s --seed 4294967280 --laeufe 5 --je-aufgabe 2 --generationen 20 --anteile 2:1:1 --versuchsplan "$tmp/versuch/plan.csv" \
  --ziel "$tmp/ziel-plan" --kontorlauf "$kontorlauf" >"$tmp/ziel-plan/ausgabe.txt" 2>"$tmp/log/skript-plan.err" ||
  { cat "$tmp/log/skript-plan.err" >&2; exit 1; }
gleichLokal "$tmp/ziel-plan" 4294967280 5 20 --anteile 2:1:1 --versuchsplan "$tmp/versuch/plan.csv"
cmp "$tmp/ziel-plan/zusammenfassung.txt" "$tmp/ziel-plan/ausgabe.txt" ||
  { echo "FEHLER: die Zusammenfassung des Plans fehlt auf der Standardausgabe" >&2; exit 1; }
[ "$(grep -c '^Bedingung ' "$tmp/ziel-plan/zusammenfassung.txt")" = 3 ] ||
  { echo "FEHLER: die Zusammenfassung des Plans nennt nicht drei Bedingungen" >&2; exit 1; }
fertige=$(grep -c 'Name=kontorlauf JobState=COMPLETED' "$tmp/log/jobcomp.txt" || true)
[ "$fertige" = $((4 + 9)) ] || { echo "FEHLER: $fertige statt 13 Aufgaben COMPLETED" >&2; exit 1; }

# --bis und --jede gehen an die Aufgaben: Läufe, die früher enden, und
# ausgedünnte Zeilen fügt kontorlauf geprüft zusammen, wie lokal. Das Protokoll
# ist das von kontorlauf beim Zusammenfügen, gültiges JSON, nennt die drei Dateien
# neben ihm mit Größe und SHA-256 (hier mit Pythons hashlib nachgerechnet), die
# Reihe wie ein lokaler Lauf und enthält je Aufgabe deren Protokoll.
mkdir "$tmp/ziel-bis"
s --seed 26 --laeufe 10 --je-aufgabe 3 --generationen 120 --bis einheitlich --jede 7 --ziel "$tmp/ziel-bis" \
  --kontorlauf "$kontorlauf" >/dev/null 2>"$tmp/log/skript-bis.err" || { cat "$tmp/log/skript-bis.err" >&2; exit 1; }
gleichLokal "$tmp/ziel-bis" 26 10 120 --bis einheitlich --jede 7
grep -q '^28,84,' "$tmp/ziel-bis/ergebnis.csv" || { echo "FEHLER: Lauf 28 endete nicht in Generation 84" >&2; exit 1; }
/usr/bin/python3 - "$tmp/ziel-bis" <<'PY' || { echo "FEHLER: das Protokoll der Reihe stimmt nicht" >&2; exit 1; }
import hashlib, json, os, sys
ziel = sys.argv[1]
p = json.load(open(os.path.join(ziel, "protokoll.json")))
assert p["programm"] == "kontorlauf", p["programm"]
namen = [d["pfad"] for d in p["dateien"]]
assert namen == ["alle.csv", "ergebnis.csv", "zusammenfassung.txt"], namen
for d in p["dateien"]:
    daten = open(os.path.join(ziel, d["pfad"]), "rb").read()
    assert d["bytes"] == len(daten) and d["sha256"] == hashlib.sha256(daten).hexdigest(), d
assert p["startwerte"] == {"erster": 26, "letzter": 35, "laeufe_je_bedingung": 10, "aus_der_uhr": False}, p
assert p["generationen"] == 120 and p["bis"] == "einheitlich" and p["jede"] == 7 and p["zufall"] == "lcg", p
assert [t["startwerte"]["erster"] for t in p["teile"]] == [26, 29, 32, 35], p["teile"]
assert all(t["bis"] == "einheitlich" and t["jede"] == 7 for t in p["teile"])
assert "--zusammenfuehren" in p["befehlszeile"] and "--bis" in p["befehlszeile"], p["befehlszeile"]
assert p["beginn"] <= p["ende"]
PY
# Fehlt einem Teil eine der ausgedünnten Zeilen (Aufgabe 2: Startwert 32,
# Generation 14), fällt es beim Zusammenfügen auf.
cat >"$tmp/luecke" <<LUECKE
#!/bin/bash
$(printf %q "$kontorlauf") "\$@" || exit
if [ "\${SLURM_ARRAY_TASK_ID:-}" = 2 ]; then
  for ((i = 1; i < \$#; i++)); do
    j=\$((i + 1))
    [ "\${!i}" != --csv ] || sed -i '/^32,14,/d' "\${!j}"
  done
fi
exit 0
LUECKE
chmod +x "$tmp/luecke"
mkdir "$tmp/ziel-luecke"
if s --seed 26 --laeufe 10 --je-aufgabe 3 --generationen 120 --bis einheitlich --jede 7 --ziel "$tmp/ziel-luecke" \
  --kontorlauf "$tmp/luecke" >/dev/null 2>"$tmp/log/skript-luecke.err"; then
  echo "FEHLER: eine fehlende ausgedünnte Zeile blieb unbemerkt" >&2
  exit 1
fi
grep -q 'teil-2.csv: Zeile [0-9]*: Startwert 32, Generation 21; erwartet Startwert 32, Generation 14' \
  "$tmp/log/skript-luecke.err" || { cat "$tmp/log/skript-luecke.err" >&2; exit 1; }
[ ! -e "$tmp/ziel-luecke/alle.csv" ] && [ ! -e "$tmp/ziel-luecke/protokoll.json" ] ||
  { echo "FEHLER: trotz der Lücke gibt es Ergebnisse" >&2; exit 1; }

# PCG32 über die Aufgaben verteilt, mit Irrtum: jeder Lauf wie in einem Aufruf
mkdir "$tmp/ziel-pcg"
s --seed 4294967286 --laeufe 10 --je-aufgabe 3 --generationen 30 --zufall pcg --irrtum 5 \
  --ziel "$tmp/ziel-pcg" --kontorlauf "$kontorlauf" >/dev/null 2>"$tmp/log/skript-pcg.err" ||
  { cat "$tmp/log/skript-pcg.err" >&2; exit 1; }
gleichLokal "$tmp/ziel-pcg" 4294967286 10 30 --zufall pcg --irrtum 5
mkdir "$tmp/ziel-pcg2"
s --seed 7 --laeufe 5 --je-aufgabe 2 --generationen 20 --zufall=pcg --ziel "$tmp/ziel-pcg2" --kontorlauf "$kontorlauf" \
  >/dev/null 2>"$tmp/log/skript-pcg2.err" || { cat "$tmp/log/skript-pcg2.err" >&2; exit 1; }
gleichLokal "$tmp/ziel-pcg2" 7 5 20 --zufall pcg
if cmp -s "$tmp/ziel-pcg/alle.csv" <("$kontorlauf" --seed 4294967286 --laeufe 10 --generationen 30 --irrtum 5 --csv -); then
  echo "FEHLER: mit --zufall pcg dieselbe Zeitreihe wie mit der Kongruenz" >&2
  exit 1
fi

# Eine Welt anderer Form und ein Plan, der sie ändert, über die Aufgaben
# verteilt: Zeitreihe, Endstände und Zusammenfassung wie in einem Aufruf, mit den
# Spalten groesse und nachbarschaft auch in den Aufgaben der Bedingung mit der Vorgabe.
mkdir "$tmp/ziel-form" "$tmp/ziel-formplan"
s --seed 40 --laeufe 5 --je-aufgabe 2 --generationen 15 --groesse 30x20 --nachbarschaft neumann \
  --ziel "$tmp/ziel-form" --kontorlauf "$kontorlauf" >/dev/null 2>"$tmp/log/skript-form.err" ||
  { cat "$tmp/log/skript-form.err" >&2; exit 1; }
gleichLokal "$tmp/ziel-form" 40 5 15 --groesse 30x20 --nachbarschaft neumann
head -n 1 "$tmp/ziel-form/ergebnis.csv" | grep -q '^bedingung,groesse,nachbarschaft,' ||
  { echo "FEHLER: ergebnis.csv nennt Größe und Nachbarschaft nicht" >&2; exit 1; }
cat >"$tmp/versuch/form.csv" <<'PLAN'
groesse,nachbarschaft,startbild
7x5,neumann,haelften
50x50,moore,
PLAN
s --seed 3 --laeufe 3 --je-aufgabe 2 --generationen 10 --versuchsplan "$tmp/versuch/form.csv" \
  --ziel "$tmp/ziel-formplan" --kontorlauf "$kontorlauf" >/dev/null 2>"$tmp/log/skript-formplan.err" ||
  { cat "$tmp/log/skript-formplan.err" >&2; exit 1; }
gleichLokal "$tmp/ziel-formplan" 3 3 10 --versuchsplan "$tmp/versuch/form.csv"
grep -q '^2,50x50,moore,' "$tmp/ziel-formplan/ergebnis.csv" ||
  { echo "FEHLER: die Bedingung mit der Vorgabe nennt Größe und Nachbarschaft nicht" >&2; exit 1; }

# Wahl, Takt und eine Schwelle über die Aufgaben verteilt wie in einem Aufruf,
# mit der Spalte schwelle_ab
mkdir "$tmp/ziel-wahl"
s --seed 26 --laeufe 5 --je-aufgabe 2 --generationen 12 --wahl anteilig --takt asynchron --bis 0.6:boese \
  --ziel "$tmp/ziel-wahl" --kontorlauf "$kontorlauf" >/dev/null 2>"$tmp/log/skript-wahl.err" ||
  { cat "$tmp/log/skript-wahl.err" >&2; exit 1; }
gleichLokal "$tmp/ziel-wahl" 26 5 12 --wahl anteilig --takt asynchron --bis 0.6:boese
head -n 1 "$tmp/ziel-wahl/ergebnis.csv" | grep -q '^bedingung,wahl,takt,.*,schwelle_ab$' ||
  { echo "FEHLER: ergebnis.csv nennt Wahl, Takt und schwelle_ab nicht" >&2; exit 1; }

# Führende Nullen wie bei kontorlauf dezimal (010 ist 10, 09 ist 9), und ein %
# im Ziel, das sbatch in Log-Pfaden sonst als Muster liest.
prozent="$tmp/p%j%a"
s --seed 010 --laeufe 03 --je-aufgabe 02 --generationen 09 --threads 01 --ziel "$prozent" \
  --kontorlauf "$kontorlauf" >/dev/null 2>"$tmp/log/skript-nullen.err" ||
  { cat "$tmp/log/skript-nullen.err" >&2; exit 1; }
gleichLokal "$prozent" 010 03 09
ls "$prozent/teile/reihe-10-3-2-9/"teil-0-job*.log "$prozent/teile/reihe-10-3-2-9/"teil-1-job*.log >/dev/null ||
  { echo "FEHLER: die Logs der Aufgaben fehlen unter $prozent" >&2; exit 1; }
[ "$(find "$tmp" -maxdepth 1 -name 'p*')" = "$prozent" ] ||
  { echo "FEHLER: sbatch legte Logs neben $prozent an: $(find "$tmp" -maxdepth 1 -name 'p*')" >&2; exit 1; }

# Ein ' und ein $(...) im Ziel und im Pfad des Startbilds: weder das Skript
# noch eine Aufgabe noch das Zusammenfügen wertet einen Pfad aus.
for name in "Lisa's Versuch" "q'\$(touch angefasst)'"; do
  ziel=$tmp/$name
  mkdir "$ziel"
  "$kontorlauf" --seed 0 --generationen 0 --startbild haelften --gitter "$ziel/bild.txt" >/dev/null
  (cd "$tmp" && s --seed 20 --laeufe 3 --je-aufgabe 2 --generationen 5 --startbild "$ziel/bild.txt" --ziel "$ziel" \
    --kontorlauf "$kontorlauf" >/dev/null 2>"$tmp/log/skript-name.err") ||
    { echo "FEHLER: im Ziel „$name“: $(cat "$tmp/log/skript-name.err")" >&2; exit 1; }
  gleichLokal "$ziel" 20 3 5 --startbild "$ziel/bild.txt"
done
[ -z "$(find "$tmp" -name angefasst)" ] || { echo "FEHLER: ein Pfad wurde von einer Shell ausgewertet" >&2; exit 1; }

# Eine gescheiterte Aufgabe (kontorlauf fehlt auf dem Knoten) bemerkt das Skript;
# die Meldung nennt das Log, das es gibt.
mkdir "$tmp/ziel2%A"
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
if s --seed 0 --laeufe 4 --je-aufgabe 2 --generationen 3 --ziel "$tmp/ziel2%A" --kontorlauf "$tmp/halb" \
  2>"$tmp/log/skript2.err"; then
  echo "FEHLER: eine gescheiterte Aufgabe blieb unbemerkt" >&2
  exit 1
fi
[ ! -e "$tmp/ziel2%A/alle.csv" ] && [ ! -e "$tmp/ziel2%A/ergebnis.csv" ] ||
  { echo "FEHLER: nach einer gescheiterten Aufgabe gibt es doch Ergebnisse" >&2; exit 1; }
log=$(sed -n 's/.*Aufgabe 1 (Startwerte 2 bis 3): .*Log: \(.*\)$/\1/p' "$tmp/log/skript2.err")
[ -n "$log" ] && [ -f "$log" ] ||
  { echo "FEHLER: die Meldung nennt kein Log von Aufgabe 1, das es gibt: $(cat "$tmp/log/skript2.err")" >&2; exit 1; }
verwaist=$(cat "$tmp/verwaist.pid")
lebt "$verwaist" || { echo "FEHLER: der abgelöste Enkel lief nicht" >&2; exit 1; }

# Ein Teil, der nicht stimmt (hier fehlt Aufgabe 1 der letzte Endstand), darf
# keine der Ausgaben einer früheren Reihe im selben Ziel ersetzen: alle drei
# bleiben, wie sie waren, und keine halbe Datei bleibt liegen.
cat >"$tmp/kurz" <<KURZ
#!/bin/bash
$(printf %q "$kontorlauf") "\$@" || exit
[ "\${SLURM_ARRAY_TASK_ID:-}" = 1 ] && sed -i '\$d' "\${@: -1}"
exit 0
KURZ
chmod +x "$tmp/kurz"
mkdir "$tmp/zweimal"
s --seed 0 --laeufe 4 --je-aufgabe 2 --generationen 5 --ziel "$tmp/zweimal" --kontorlauf "$kontorlauf" \
  >/dev/null 2>"$tmp/log/zweimal1.err" || { cat "$tmp/log/zweimal1.err" >&2; exit 1; }
mkdir "$tmp/zweimal-vorher"
cp -p "$tmp/zweimal/"*.csv "$tmp/zweimal/"*.txt "$tmp/zweimal-vorher/"
if s --seed 100 --laeufe 4 --je-aufgabe 2 --generationen 5 --ziel "$tmp/zweimal" --kontorlauf "$tmp/kurz" \
  >/dev/null 2>"$tmp/log/zweimal2.err"; then
  echo "FEHLER: ein Teil ohne seinen letzten Endstand blieb unbemerkt" >&2
  exit 1
fi
grep -q 'Aufgabe 1 (Startwerte 102 bis 103): ergebnis-1.csv: endet vor Startwert 103' "$tmp/log/zweimal2.err" ||
  { echo "FEHLER: die Meldung nennt den kurzen Teil nicht: $(cat "$tmp/log/zweimal2.err")" >&2; exit 1; }
for f in alle.csv ergebnis.csv zusammenfassung.txt; do
  cmp "$tmp/zweimal-vorher/$f" "$tmp/zweimal/$f" ||
    { echo "FEHLER: $f der ersten Reihe wurde ersetzt, obwohl die zweite scheiterte" >&2; exit 1; }
done
[ -z "$(find "$tmp/zweimal" -maxdepth 1 -name '.*.??????')" ] ||
  { echo "FEHLER: halbe Dateien blieben liegen: $(find "$tmp/zweimal" -maxdepth 1 -name '.*')" >&2; exit 1; }

# Zwei Reihen zugleich im selben Ziel: die zweite wird abgewiesen, solange die
# erste läuft, und die erste bekommt genau ihre Startwerte. Eine Aufgabe von
# "angehalten" rechnet erst, wenn es die Datei $WEITER gibt: so läuft die erste
# Reihe sicher noch, wenn die zweite kommt, wie belastet der Rechner auch ist.
cat >"$tmp/angehalten" <<ANGEHALTEN
#!/bin/sh
if [ -n "\${SLURM_ARRAY_TASK_ID:-}" ]; then
  while [ ! -e "\$WEITER" ]; do sleep 0.1; done
fi
exec $(printf %q "$kontorlauf") "\$@"
ANGEHALTEN
chmod +x "$tmp/angehalten"
mkdir "$tmp/gemeinsam"
WEITER=$tmp/gemeinsam-weiter s --seed 1000 --laeufe 4 --je-aufgabe 2 --generationen 5 --ziel "$tmp/gemeinsam" \
  --kontorlauf "$tmp/angehalten" >"$tmp/log/gemeinsam-a.out" 2>"$tmp/log/gemeinsam-a.err" &
erste=$!
warte 20 grep -q ' ' "$tmp/gemeinsam/teile/jobs" 2>/dev/null ||
  { echo "FEHLER: die erste Reihe wurde nicht abgeschickt: $(cat "$tmp/log/gemeinsam-a.err")" >&2; exit 1; }
if s --seed 0 --laeufe 4 --je-aufgabe 2 --generationen 5 --ziel "$tmp/gemeinsam" --kontorlauf "$kontorlauf" \
  >/dev/null 2>"$tmp/log/gemeinsam-b.err"; then code=0; else code=$?; fi
[ "$code" = 2 ] && grep -q "läuft noch eine Reihe" "$tmp/log/gemeinsam-b.err" ||
  { echo "FEHLER: die zweite Reihe im selben Ziel: Exit-Code $code, $(cat "$tmp/log/gemeinsam-b.err")" >&2; exit 1; }
touch "$tmp/gemeinsam-weiter"
wait "$erste" || { echo "FEHLER: die erste Reihe scheiterte: $(cat "$tmp/log/gemeinsam-a.err")" >&2; exit 1; }
gleichLokal "$tmp/gemeinsam" 1000 4 5

# Strg+C (SIGINT an die Prozessgruppe) und SIGTERM (an das Skript) während des
# Wartens: die Jobs werden gestrichen, Exit-Code 130 bzw. 143. Die Aufgaben warten
# auf eine Datei, die nie kommt: sie laufen, bis das Signal sie streicht.
n=0
while read -r signal ziel_des_signals erwartet; do
  n=$((n + 1))
  mkdir "$tmp/signal$n"
  set -m # eine eigene Prozessgruppe, und SIGINT bleibt, wie eine Shell es einem Vordergrundjob lässt
  SLURM_CONF=$conf WEITER=$tmp/nie-weiter "$skript" --seed 0 --laeufe 2 --je-aufgabe 1 --generationen 3 --ziel "$tmp/signal$n" --kontorlauf "$tmp/angehalten" \
    >/dev/null 2>"$tmp/log/signal$n.err" &
  pid=$!
  set +m
  laeuft() { [ "$(SLURM_CONF=$conf squeue -h -t R -n kontorlauf -o %i | wc -l)" = 2 ]; }
  warte 20 laeuft || { echo "FEHLER: das Array lief nicht an: $(cat "$tmp/log/signal$n.err")" >&2; exit 1; }
  if [ "$ziel_des_signals" = gruppe ]; then kill -"$signal" -- -"$pid"; else kill -"$signal" "$pid"; fi
  if ! warte 15 eval '! lebt $pid'; then
    kill -KILL "$pid"
    echo "FEHLER: $signal an $ziel_des_signals beendete das Skript nicht" >&2
    exit 1
  fi
  if wait "$pid"; then code=0; else code=$?; fi
  [ "$code" = "$erwartet" ] && grep -q "abgebrochen ($signal); Job [0-9]* und [0-9]* gestrichen" "$tmp/log/signal$n.err" ||
    { echo "FEHLER: $signal an $ziel_des_signals: Exit-Code $code statt $erwartet, $(cat "$tmp/log/signal$n.err")" >&2; exit 1; }
  warte 10 warteschlangeLeer ||
    { echo "FEHLER: nach $signal liegen noch Jobs: $(SLURM_CONF=$conf squeue -h)" >&2; exit 1; }
done <<'SIGNALE'
SIGINT gruppe 130
SIGTERM skript 143
SIGNALE

# Was der Cluster nie rechnen kann, wird abgelehnt (Exit-Code 2, mit dem Grund),
# statt ewig zu warten; danach liegt nichts in der Warteschlange.
#   Argumente|Meldung
while IFS='|' read -r argumente meldung; do
  rm -rf "$tmp/nie"
  # shellcheck disable=SC2086
  if timeout 60 env SLURM_CONF="$conf" "$skript" --seed 0 --laeufe 2 --je-aufgabe 1 --generationen 3 --ziel "$tmp/nie" \
    --kontorlauf "$kontorlauf" $argumente >/dev/null 2>"$tmp/log/nie.err"; then code=0; else code=$?; fi
  [ "$code" = 2 ] && grep -qF "$meldung" "$tmp/log/nie.err" ||
    { echo "FEHLER: $argumente: Exit-Code $code, $(cat "$tmp/log/nie.err"); erwartet 2 und „$meldung“" >&2; exit 1; }
  warte 10 warteschlangeLeer || { echo "FEHLER: nach $argumente liegen noch Jobs: $(SLURM_CONF=$conf squeue -h)" >&2; exit 1; }
done <<'NIE'
--threads 9|Requested node configuration is not available
--threads 6 -- --partition=eng|Requested node configuration is not available
--threads 1 -- --partition=eng --time=5|nie starten (Partition
--nicht-warten -- --partition=eng --time=5|nie starten (Partition
NIE

# Abbau und Nachschau auch hier, damit ein Rest als Fehler zählt und nicht nur beendet wird.
cluster_abbauen_und_pruefen
if lebt "$verwaist"; then
  echo "FEHLER: der abgelöste Enkel läuft nach dem Abbau noch" >&2
  rm -rf "$tmp"
  exit 1
fi
grep -q "sleep 600" "$tmp/log/abbau.err" || { echo "FEHLER: der Abbau fand den abgelösten Enkel nicht" >&2; exit 1; }
rm -rf "$tmp"
echo "Slurm: Reihen wie lokal, Fehler erkannt ohne Schaden, Signale und unmögliche Anforderungen streichen die Jobs," \
  "kein Prozess übrig"
