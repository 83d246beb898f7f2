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
UEBERSPRINGEN=77

for b in munged munge unmunge slurmctld slurmd sbatch scontrol sinfo ss; do
  command -v "$b" >/dev/null || {
    echo "ÜBERSPRUNGEN: $b fehlt; ./kontor testen installiert munge, slurmctld, slurmd und slurm-client" >&2
    exit $UEBERSPRINGEN
  }
done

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
--seed 1 --laeufe 0 --je-aufgabe 2 --generationen 3|--laeufe: mindestens 1
--seed 4294967295 --laeufe 2 --je-aufgabe 2 --generationen 3|reichen die Startwerte nicht
--seed 1 --seed 2 --laeufe 4 --je-aufgabe 2 --generationen 3|--seed: doppelt
--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --farbe rot|unbekannte Option „--farbe“
--seed 1 --laeufe 4 --je-aufgabe 2 --generationen|--generationen: Wert fehlt
FAELLE

# Kurz, denn der Pfad des munge-Sockets darf nur etwa 90 Zeichen lang sein.
tmp=$(mktemp -d /tmp/kontor-slurm.XXXXXX)
chmod 0755 "$tmp"
conf=$tmp/etc/slurm.conf
socket=$tmp/munge-socket/munge.socket.2
pids=()

# Ein freier Port: in keiner Zeile von /proc/net/tcp{,6} als lokaler Port.
belegt() {
  local hex
  hex=$(printf '%04X' "$1")
  grep -q ":$hex " /proc/net/tcp /proc/net/tcp6 2>/dev/null
}
freierPort() {
  local p
  for _ in $(seq 200); do
    p=$((20000 + RANDOM % 30000))
    if ! belegt "$p" && ! belegt $((p + 1)); then
      echo "$p"
      return
    fi
  done
  echo "kein freies Portpaar gefunden" >&2
  exit 1
}

# Prozesse, die zu diesem Cluster gehören: der Ordner steht in ihrer Befehlszeile,
# ihrer Umgebung (SLURM_CONF erben auch die Jobs) oder ist ihr Arbeitsordner.
# Ein Enkel eines Jobs, der sich mit setsid löst, überlebt unter linuxproc den Job.
uebrige() {
  local p
  {
    grep -laF "$tmp" /proc/[0-9]*/cmdline /proc/[0-9]*/environ || true
    find /proc -mindepth 2 -maxdepth 2 -name cwd -lname "$tmp*" || true
  } 2>/dev/null | cut -d/ -f3 | sort -un | while read -r p; do
    [ "$p" = $$ ] || [ "$p" = "$BASHPID" ] && continue
    if lebt "$p"; then echo "$p"; fi
  done
  return 0
}

# Lebt der Prozess noch? Ein Zombie tut nichts mehr; ihn holt nur sein Elternteil ab.
lebt() { [ -e "/proc/$1" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }

abbauen() {
  SLURM_CONF=$conf timeout 10 scontrol shutdown >/dev/null 2>&1 || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for _ in $(seq 50); do
    local laeuft=0
    for p in "${pids[@]}"; do lebt "$p" && laeuft=1; done
    [ $laeuft = 0 ] && break
    sleep 0.1
  done
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
  local rest
  rest=$(uebrige)
  if [ -n "$rest" ]; then
    echo "Übrig nach dem Abbau, werden beendet: $(ps -o pid=,args= -p "$(echo $rest | tr ' ' ,)" 2>/dev/null)" >&2
    kill -KILL $rest 2>/dev/null || true
    sleep 0.2
  fi
}

fertig() {
  local code=$?
  abbauen
  if [ -n "$(uebrige)" ]; then
    echo "FEHLER: Prozesse des Clusters lassen sich nicht beenden: $(uebrige | tr '\n' ' ')" >&2
    code=1
  fi
  if [ "$code" != 0 ] && [ "$code" != $UEBERSPRINGEN ]; then
    for f in "$tmp"/log/* "$tmp"/ziel/teile/*.log; do
      [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; } >&2
    done
  fi
  rm -rf "$tmp"
  exit "$code"
}
trap fertig EXIT

# Ohne root lässt sich Slurm oft gar nicht starten; das soll laut gesagt
# werden, nicht als bestandener Test durchgehen.
nichtGestartet() {
  if [ "$(id -u)" != 0 ]; then
    echo "ÜBERSPRUNGEN: $1 startete nicht ohne root; der Slurm-Test läuft in CI als root" >&2
    exit $UEBERSPRINGEN
  fi
  echo "FEHLER: $1 startete nicht" >&2
  exit 1
}

mkdir -m 0700 "$tmp/munge"
mkdir -m 0755 "$tmp/munge-socket" # munged verlangt einen für alle betretbaren Socket-Ordner
mkdir -p "$tmp/etc" "$tmp/spool/ctld" "$tmp/spool/d" "$tmp/log" "$tmp/run" "$tmp/ziel" "$tmp/lokal"
dd if=/dev/urandom of="$tmp/munge/munge.key" bs=1024 count=1 status=none
chmod 0400 "$tmp/munge/munge.key"
munged -F --key-file="$tmp/munge/munge.key" --socket="$socket" --pid-file="$tmp/munge/munged.pid" \
  --seed-file="$tmp/munge/munged.seed" --log-file="$tmp/log/munged.log" >"$tmp/log/munged.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
munge -n -S "$socket" 2>/dev/null | unmunge -S "$socket" >/dev/null 2>&1 || nichtGestartet munged

port=$(freierPort)
knoten=$(hostname -s)
benutzer=$(id -un)
cat >"$conf" <<KONF
ClusterName=kontortest
SlurmctldHost=$knoten(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$benutzer
SlurmdUser=$benutzer
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
CommunicationParameters=NoCtldInAddrAny,NoInAddrAny
StateSaveLocation=$tmp/spool/ctld
SlurmdSpoolDir=$tmp/spool/d
SlurmctldPidFile=$tmp/run/slurmctld.pid
SlurmdPidFile=$tmp/run/slurmd.pid
SlurmctldLogFile=$tmp/log/slurmctld.log
SlurmdLogFile=$tmp/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerParameters=batch_sched_delay=0
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SlurmdParameters=config_overrides
MinJobAge=2
ReturnToService=2
JobCompType=jobcomp/filetxt
JobCompLoc=$tmp/log/jobcomp.txt
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
MpiDefault=none
NodeName=kontor1 NodeAddr=127.0.0.1 NodeHostname=$knoten CPUs=8 State=UNKNOWN
PartitionName=kontor Nodes=kontor1 Default=YES MaxTime=INFINITE State=UP
KONF

(cd "$tmp" && exec slurmctld -D -f "$conf" >"$tmp/log/slurmctld.out" 2>&1) &
pids+=($!)
(cd "$tmp" && exec slurmd -D -f "$conf" -N kontor1 >"$tmp/log/slurmd.out" 2>&1) &
pids+=($!)
bereit=0
for _ in $(seq 100); do
  if [ "$(SLURM_CONF=$conf sinfo -h -n kontor1 -o %t 2>/dev/null)" = idle ]; then
    bereit=1
    break
  fi
  sleep 0.1
done
[ $bereit = 1 ] || nichtGestartet "slurmctld/slurmd"

# Nur auf 127.0.0.1: jeder lauschende Socket der Dienste
offen=$(ss -Hltnp | grep -E '"(slurmctld|slurmd|munged)"' || true)
echo "$offen" | grep -q ":$port " || { echo "FEHLER: slurmctld lauscht nicht auf $port" >&2; exit 1; }
echo "$offen" | grep -q ":$((port + 1)) " || { echo "FEHLER: slurmd lauscht nicht auf $((port + 1))" >&2; exit 1; }
if echo "$offen" | awk '{print $4}' | grep -v '^127\.0\.0\.1:'; then
  echo "FEHLER: ein Dienst lauscht nicht nur auf 127.0.0.1:" >&2
  echo "$offen" >&2
  exit 1
fi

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
fertige=$(grep -c 'JobState=COMPLETED' "$tmp/log/jobcomp.txt" || true)
[ "$fertige" = 4 ] || { echo "FEHLER: $fertige statt 4 Aufgaben COMPLETED" >&2; exit 1; }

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
trap - EXIT
abbauen 2>"$tmp/log/abbau.err"
if [ -n "$(uebrige)" ] || lebt "$verwaist"; then
  echo "FEHLER: nach dem Abbau laufen noch Prozesse des Clusters" >&2
  rm -rf "$tmp"
  exit 1
fi
grep -q "sleep 600" "$tmp/log/abbau.err" || { echo "FEHLER: der Abbau fand den abgelösten Enkel nicht" >&2; exit 1; }
rm -rf "$tmp"
echo "Slurm: 4 Aufgaben, Zeitreihe und Ergebnisse wie lokal, kein Prozess übrig"
