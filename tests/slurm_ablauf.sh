#!/usr/bin/env bash
# Der Ablauf von tools/kontorlauf-slurm für große Reihen, an einem Cluster aus
# einem Knoten (tests/slurmcluster.sh): das Zusammenfügen übersteht das Ende der
# Sitzung, die es abschickte; --nicht-warten; --nur-zusammenfuehren prüft die
# Startwerte jedes Teils; --fortsetzen rechnet nur, was fehlt oder scheiterte;
# --hoechstens drosselt das Array; die Threads kommen aus SLURM_CPUS_PER_TASK;
# mehr Aufgaben als MaxArraySize werden abgelehnt; eine volle Platte beim
# Zusammenfügen wird genannt. Jedes Ergebnis muss Byte für Byte einem lokalen
# Lauf gleichen.
#   slurm_ablauf.sh KONTORLAUF KONTORLAUF-SLURM
# Exit-Code 77 (in CTest: übersprungen) nur, wenn Slurm hier gar nicht laufen kann.
set -euo pipefail
kontorlauf=$(realpath "$1")
skript=$(realpath "$2")

KONF_ZUSATZ=MaxArraySize=5
source "$(dirname "$0")/slurmcluster.sh"
cluster_starten 1

s() { SLURM_CONF=$conf "$skript" "$@"; }
scheitert() {
  echo "FEHLER: $*" >&2
  exit 1
}

# Ein kontorlauf, das je Aufgabe festhält, wann es lief und womit, und erst
# rechnet, wenn es die Datei WEITER gibt (so läuft eine Reihe sicher, bis der
# Test weiter ist) bzw. nach LANGSAM Sekunden (damit sich gedrosselte Aufgaben
# überlappen könnten); ohne Array-Aufgabe (Prüfen der Eingaben, Kopfzeilen) ist es
# kontorlauf selbst.
cat >"$tmp/protokoll" <<PROTOKOLL
#!/bin/bash
[ -n "\${SLURM_ARRAY_TASK_ID:-}" ] || exec $(printf %q "$kontorlauf") "\$@"
echo "\$(date +%s%N) \$*" >"$tmp/aufruf-\$SLURM_ARRAY_JOB_ID-\$SLURM_ARRAY_TASK_ID"
[ "\${SCHEITERT:-}" = "\$SLURM_ARRAY_TASK_ID" ] && exit 3
if [ -n "\${WEITER:-}" ]; then
  while [ ! -e "\$WEITER" ]; do sleep 0.1; done
fi
sleep "\${LANGSAM:-0}"
$(printf %q "$kontorlauf") "\$@" || exit
echo "\$(date +%s%N)" >>"$tmp/aufruf-\$SLURM_ARRAY_JOB_ID-\$SLURM_ARRAY_TASK_ID"
PROTOKOLL
chmod +x "$tmp/protokoll"

# Die Nummern von Array und Zusammenfügen der letzten Reihe in einem Ziel
jobsVon() { cat "$1/teile/jobs"; }
# Die Aufgaben eines Arrays laut jobcomp, sortiert
aufgabenVon() {
  grep "ArrayJobId=$1 " "$tmp/log/jobcomp.txt" | sed 's/.*ArrayTaskId=\([0-9]*\).*/\1/' | sort -n | tr '\n' ' '
}
ausgang() { [ "$(head -n 1 "$1" 2>/dev/null)" = 0 ]; }

# Das Ende der Sitzung: SIGHUP an die Prozessgruppe, wie beim Schließen des
# Terminals, danach SIGKILL für alles, was noch übrig ist. Array und Zusammenfügen
# laufen weiter und liefern das Ergebnis.
mkdir "$tmp/sitzung"
WEITER=$tmp/sitzung-weiter SLURM_CONF=$conf setsid "$skript" --seed 300 --laeufe 4 --je-aufgabe 2 --generationen 6 \
  --ziel "$tmp/sitzung" --kontorlauf "$tmp/protokoll" >/dev/null 2>"$tmp/log/sitzung.err" &
pid=$!
laeuft() { [ "$(SLURM_CONF=$conf squeue -h -t R -n kontorlauf -o %i | wc -l)" = 2 ]; }
warte 20 laeuft || scheitert "das Array lief nicht an: $(cat "$tmp/log/sitzung.err")"
kill -HUP -- -"$pid"
warte 5 eval '! lebt $pid' || scheitert "SIGHUP beendete das Skript nicht"
kill -KILL -- -"$pid" 2>/dev/null || true
if wait "$pid"; then code=0; else code=$?; fi
[ "$code" = 129 ] && grep -q "die Jobs laufen weiter" "$tmp/log/sitzung.err" ||
  scheitert "nach SIGHUP: Exit-Code $code, $(cat "$tmp/log/sitzung.err")"
touch "$tmp/sitzung-weiter"
warte 60 ausgang "$tmp/sitzung/teile/reihe-300-4-2-6/ausgang" ||
  scheitert "nach dem Ende der Sitzung kam kein Ergebnis: $(cat "$tmp/sitzung/teile/reihe-300-4-2-6/"*.log)"
gleichLokal "$tmp/sitzung" 300 4 6

# --nicht-warten kehrt gleich zurück, ohne Zusammenfassung; das Ergebnis kommt trotzdem.
mkdir "$tmp/sofort"
WEITER=$tmp/sofort-weiter s --seed 400 --laeufe 3 --je-aufgabe 2 --generationen 4 --ziel "$tmp/sofort" --kontorlauf "$tmp/protokoll" \
  --nicht-warten >"$tmp/sofort.out" 2>"$tmp/log/sofort.err" || scheitert "--nicht-warten: $(cat "$tmp/log/sofort.err")"
[ ! -s "$tmp/sofort.out" ] && [ ! -e "$tmp/sofort/ergebnis.csv" ] ||
  scheitert "--nicht-warten wartete doch: $(cat "$tmp/sofort.out")"
touch "$tmp/sofort-weiter"
warte 60 ausgang "$tmp/sofort/teile/reihe-400-3-2-4/ausgang" || scheitert "--nicht-warten: kein Ergebnis"
gleichLokal "$tmp/sofort" 400 3 4

# --nur-zusammenfuehren: die Teile einer Reihe, deren Zusammenfügen gestrichen
# wurde. Ein Teil mit fremden Startwerten wird erkannt und ändert nichts; mit dem
# richtigen Teil entsteht das Ergebnis, ohne dass etwas abgeschickt wird.
mkdir "$tmp/nur"
WEITER=$tmp/nur-weiter s --seed 500 --laeufe 6 --je-aufgabe 2 --generationen 4 --ziel "$tmp/nur" --kontorlauf "$tmp/protokoll" \
  --nicht-warten 2>"$tmp/log/nur.err" || scheitert "$(cat "$tmp/log/nur.err")"
read -r array zusammen <<<"$(jobsVon "$tmp/nur")"
SLURM_CONF=$conf scancel "$zusammen"
touch "$tmp/nur-weiter"
warte 30 warteschlangeLeer || scheitert "das Array der Reihe 500 endet nicht"
reihe=$tmp/nur/teile/reihe-500-6-2-4
mv "$reihe/ergebnis-1.csv" "$tmp/ergebnis-1.csv"
"$kontorlauf" --seed 0 --laeufe 2 --generationen 4 --ergebnis "$reihe/ergebnis-1.csv" >/dev/null
if s --seed 500 --laeufe 6 --je-aufgabe 2 --generationen 4 --ziel "$tmp/nur" --kontorlauf "$kontorlauf" \
  --nur-zusammenfuehren >/dev/null 2>"$tmp/log/nur-fremd.err"; then code=0; else code=$?; fi
[ "$code" = 1 ] &&
  grep -q "Aufgabe 1 (Startwerte 502 bis 503): ergebnis-1.csv: Zeile 2: Startwert 0; erwartet 502" "$tmp/log/nur-fremd.err" ||
  scheitert "ein Teil mit fremden Startwerten: Exit-Code $code, $(cat "$tmp/log/nur-fremd.err")"
[ -z "$(ls "$tmp/nur")" ] || [ "$(ls "$tmp/nur")" = teile ] || scheitert "trotz fremdem Teil: $(ls -a "$tmp/nur")"
mv "$tmp/ergebnis-1.csv" "$reihe/ergebnis-1.csv"
vorher=$(wc -l <"$tmp/log/jobcomp.txt")
s --seed 500 --laeufe 6 --je-aufgabe 2 --generationen 4 --ziel "$tmp/nur" --kontorlauf "$kontorlauf" \
  --nur-zusammenfuehren >"$tmp/nur.out" 2>"$tmp/log/nur2.err" || scheitert "--nur-zusammenfuehren: $(cat "$tmp/log/nur2.err")"
gleichLokal "$tmp/nur" 500 6 4
cmp -s "$tmp/nur.out" "$tmp/nur/zusammenfassung.txt" || scheitert "--nur-zusammenfuehren zeigte die Zusammenfassung nicht"
[ "$(wc -l <"$tmp/log/jobcomp.txt")" = "$vorher" ] && warteschlangeLeer ||
  scheitert "--nur-zusammenfuehren schickte etwas ab"

# --fortsetzen: Aufgabe 2 scheiterte, der Teil von Aufgabe 0 ist verloren. Neu
# gerechnet werden genau diese beiden; Aufgabe 1 bleibt, wie sie war. Die Logs
# beider Versuche bleiben nebeneinander.
mkdir "$tmp/weiter"
if SCHEITERT=2 s --seed 900 --laeufe 6 --je-aufgabe 2 --generationen 4 --ziel "$tmp/weiter" \
  --kontorlauf "$tmp/protokoll" >/dev/null 2>"$tmp/log/weiter1.err"; then
  scheitert "die gescheiterte Aufgabe 2 blieb unbemerkt"
fi
read -r erstes _ <<<"$(jobsVon "$tmp/weiter")"
reihe=$tmp/weiter/teile/reihe-900-6-2-4
rm "$reihe/teil-0.csv"
s --seed 900 --laeufe 6 --je-aufgabe 2 --generationen 4 --ziel "$tmp/weiter" --kontorlauf "$tmp/protokoll" \
  --fortsetzen >/dev/null 2>"$tmp/log/weiter2.err" || scheitert "--fortsetzen: $(cat "$tmp/log/weiter2.err")"
read -r zweites _ <<<"$(jobsVon "$tmp/weiter")"
[ "$(aufgabenVon "$zweites")" = "0 2 " ] ||
  scheitert "--fortsetzen rechnete die Aufgaben $(aufgabenVon "$zweites") statt 0 und 2"
grep -q "1 Teil ist fertig, 2 Aufgaben werden neu abgeschickt" "$tmp/log/weiter2.err" ||
  scheitert "--fortsetzen sagt nicht, was es neu rechnet: $(cat "$tmp/log/weiter2.err")"
gleichLokal "$tmp/weiter" 900 6 4
for l in teil-0-job$erstes teil-0-job$zweites teil-1-job$erstes teil-2-job$erstes teil-2-job$zweites; do
  [ -f "$reihe/$l.log" ] || scheitert "das Log $l.log fehlt: $(ls "$reihe")"
done
[ ! -e "$reihe/teil-1-job$zweites.log" ] || scheitert "Aufgabe 1 wurde noch einmal gerechnet"
# Der Aufruf und Beginn der Reihe bleiben die des Abschickens; das Fortsetzen steht daneben.
! tr '\0' ' ' <"$reihe/aufruf" | grep -q -- --fortsetzen || scheitert "aufruf ist der des Fortsetzens"
[ "$(wc -l <"$reihe/fortsetzungen")" = 1 ] && grep -q -- ' --fortsetzen' "$reihe/fortsetzungen" ||
  scheitert "fortsetzungen nennt das Fortsetzen nicht: $(cat "$reihe/fortsetzungen")"

# --hoechstens 1: das Array ist gedrosselt, die Aufgaben laufen nacheinander.
mkdir "$tmp/drossel"
LANGSAM=1 s --seed 600 --laeufe 3 --je-aufgabe 1 --generationen 4 --ziel "$tmp/drossel" --kontorlauf "$tmp/protokoll" \
  --hoechstens 01 >/dev/null 2>"$tmp/log/drossel.err" &
drossel=$!
warte 20 grep -q ' ' "$tmp/drossel/teile/jobs" 2>/dev/null || scheitert "die gedrosselte Reihe wurde nicht abgeschickt"
read -r array _ <<<"$(jobsVon "$tmp/drossel")"
SLURM_CONF=$conf scontrol show job "$array" | grep -q "ArrayTaskThrottle=1" ||
  scheitert "das Array $array ist nicht gedrosselt: $(SLURM_CONF=$conf scontrol show job "$array" | grep -i throttle)"
wait "$drossel" || scheitert "die gedrosselte Reihe scheiterte: $(cat "$tmp/log/drossel.err")"
gleichLokal "$tmp/drossel" 600 3 4
# Je Aufgabe Anfang und Ende in Nanosekunden; keine beginnt, bevor die vorige endet.
for i in 0 1 2; do
  echo "$(head -n 1 "$tmp/aufruf-$array-$i" | cut -d' ' -f1) $(tail -n 1 "$tmp/aufruf-$array-$i")"
done | sort -n | awk 'NR > 1 && $1 < ende { print "Aufgaben überlappen: " $0; bad = 1 } { ende = $2 } END { exit bad }' ||
  scheitert "mit --hoechstens 1 liefen Aufgaben zugleich"

# Ohne --threads nimmt jede Aufgabe so viele Threads, wie SLURM_CPUS_PER_TASK sagt,
# und fordert so viele CPUs an.
mkdir "$tmp/cpus"
SLURM_CPUS_PER_TASK=3 s --seed 700 --laeufe 4 --je-aufgabe 2 --generationen 4 --ziel "$tmp/cpus" \
  --kontorlauf "$tmp/protokoll" >/dev/null 2>"$tmp/log/cpus.err" || scheitert "$(cat "$tmp/log/cpus.err")"
gleichLokal "$tmp/cpus" 700 4 4
read -r array _ <<<"$(jobsVon "$tmp/cpus")"
for i in 0 1; do
  grep -q -- "--threads 3 " "$tmp/aufruf-$array-$i" || scheitert "Aufgabe $i rechnete nicht mit 3 Threads: $(cat "$tmp/aufruf-$array-$i")"
done
[ "$(grep "ArrayJobId=$array " "$tmp/log/jobcomp.txt" | grep -c ' ProcCnt=3 ')" = 2 ] ||
  scheitert "die Aufgaben bekamen nicht je 3 CPUs: $(grep "ArrayJobId=$array " "$tmp/log/jobcomp.txt")"

# Mehr Aufgaben, als MaxArraySize (hier 5) erlaubt: abgelehnt, bevor etwas abgeschickt wird.
if s --seed 0 --laeufe 6 --je-aufgabe 1 --generationen 4 --ziel "$tmp/gross" --kontorlauf "$kontorlauf" \
  >/dev/null 2>"$tmp/log/gross.err"; then code=0; else code=$?; fi
[ "$code" = 2 ] && grep -q "6 Aufgaben, der Cluster erlaubt höchstens 5 (MaxArraySize); mit --je-aufgabe 2" \
  "$tmp/log/gross.err" || scheitert "6 Aufgaben bei MaxArraySize=5: Exit-Code $code, $(cat "$tmp/log/gross.err")"
warteschlangeLeer || scheitert "trotz MaxArraySize wurde abgeschickt"

# Eine volle Platte beim Zusammenfügen, nachgestellt: kontorlauf scheitert mit
# „kein Platz“, der Ausgang lässt sich nicht anlegen, und df sieht nichts mehr
# frei. Der Wartende nennt den Grund, statt mit einer leeren Meldung zu enden.
mkdir -p "$tmp/voll" "$tmp/bin"
cat >"$tmp/volles" <<VOLL
#!/bin/bash
case " \$* " in
  *" --zusammenfuehren "*) echo "kontorlauf: --csv: \$PWD/alle.csv: Auf dem Gerät ist kein Speicherplatz mehr verfügbar" >&2
    exit 1 ;;
esac
exec $(printf %q "$kontorlauf") "\$@"
VOLL
cat >"$tmp/bin/mktemp" <<'VOLL'
#!/bin/bash
case "$*" in */voll/*/.ausgang.*) echo "mktemp: failed to create file: No space left on device" >&2; exit 1 ;; esac
exec /usr/bin/mktemp "$@"
VOLL
cat >"$tmp/bin/df" <<'VOLL'
#!/bin/bash
case "$*" in
  */voll/*) printf 'Filesystem 1024-blocks Used Available Capacity Mounted on\nvoll 1000 1000 0 100%% /voll\n' ;;
  *) exec /usr/bin/df "$@" ;;
esac
VOLL
chmod +x "$tmp/volles" "$tmp/bin/"*
if PATH=$tmp/bin:$PATH s --seed 800 --laeufe 2 --je-aufgabe 1 --generationen 4 --ziel "$tmp/voll" \
  --kontorlauf "$tmp/volles" >/dev/null 2>"$tmp/log/voll.err"; then code=0; else code=$?; fi
[ "$code" = 1 ] && grep -q "lief nicht zu Ende; auf dem Dateisystem von $tmp/voll ist kein Platz mehr frei; zuletzt im Log: kontorlauf-slurm: --csv: .*kein Speicherplatz" "$tmp/log/voll.err" ||
  scheitert "eine volle Platte beim Zusammenfügen: Exit-Code $code, $(cat "$tmp/log/voll.err")"
[ -z "$(ls -A "$tmp/voll/teile/reihe-800-2-1-4" | grep ausgang)" ] ||
  scheitert "ein halber Ausgang blieb: $(ls -A "$tmp/voll/teile/reihe-800-2-1-4")"

cluster_abbauen_und_pruefen
rm -rf "$tmp"
echo "Slurm-Ablauf: Sitzungsende, --nicht-warten, --nur-zusammenfuehren, --fortsetzen, --hoechstens," \
  "SLURM_CPUS_PER_TASK, MaxArraySize und eine volle Platte wie erwartet"
