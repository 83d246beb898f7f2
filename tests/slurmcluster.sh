# Ein Slurm-Cluster zum Wegwerfen, gemeinsam für die Slurm-Tests; wird mit
# "source" eingelesen (unter set -euo pipefail). munged, slurmctld und slurmd aus
# den Debian-Paketen, mit Schlüssel, Sockets, Zuständen, Logs und PIDs in einem
# temporären Ordner $tmp, nichts unter /etc, kein systemd; die Ports frei gewählt.
#   cluster_starten 1   ein Knoten, alles nur auf 127.0.0.1
#   cluster_starten 2   zwei Knoten, jeder slurmd in einem eigenen Netz- und
#                       UTS-Namensraum (Rechnername kontor1, kontor2) an einer
#                       eigenen Brücke; Adressen nur aus 198.18.0.0/15, dem
#                       Bereich für Testnetze, und ohne Weg nach draußen
# Die Aufrufe brauchen SLURM_CONF=$conf. Am Ende (trap EXIT) wird alles über
# seine PID beendet, Namensräume und Brücke entfernt; was dann noch läuft, ist ein
# Fehler. Exit-Code 77 (in CTest: übersprungen) nur, wenn Slurm hier gar nicht
# laufen kann; als root ist jedes Scheitern ein Fehler.
#   KONF_ZUSATZ  weitere Zeilen für slurm.conf, vor cluster_starten zu setzen
#   KNOTEN_CPUS  CPUs je Knoten (Vorgabe 8)

UEBERSPRINGEN=77
KONF_ZUSATZ=${KONF_ZUSATZ:-}
KNOTEN_CPUS=${KNOTEN_CPUS:-8}

ueberspringen() {
  echo "ÜBERSPRUNGEN: $*" >&2
  exit $UEBERSPRINGEN
}

for b in munged munge unmunge slurmctld slurmd sbatch scontrol squeue scancel sinfo sacct ss flock; do
  command -v "$b" >/dev/null ||
    ueberspringen "$b fehlt; ./kontor testen installiert munge, slurmctld, slurmd und slurm-client"
done

# Kurz, denn der Pfad des munge-Sockets darf nur etwa 90 Zeichen lang sein.
tmp=$(mktemp -d /tmp/kontor-slurm.XXXXXX)
chmod 0755 "$tmp"
conf=$tmp/etc/slurm.conf
socket=$tmp/munge-socket/munge.socket.2
pids=()
namensraeume=()
bruecke=''
knoten=()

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

# Lebt der Prozess noch? Ein Zombie tut nichts mehr; ihn holt nur sein Elternteil ab.
lebt() { [ -e "/proc/$1" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }

# Prozesse, die zu diesem Cluster gehören: der Ordner steht in ihrer Befehlszeile,
# ihrer Umgebung (SLURM_CONF erben auch die Jobs) oder ist ihr Arbeitsordner, oder
# sie laufen in einem der eigenen Namensräume. Ein Enkel eines Jobs, der sich mit
# setsid löst, überlebt unter linuxproc den Job.
uebrige() {
  local p n
  {
    grep -laF "$tmp" /proc/[0-9]*/cmdline /proc/[0-9]*/environ | cut -d/ -f3 || true
    find /proc -mindepth 2 -maxdepth 2 -name cwd -lname "$tmp*" | cut -d/ -f3 || true
    for n in "${namensraeume[@]}"; do ip netns pids "$n" || true; done
  } 2>/dev/null | sort -un | while read -r p; do
    [ "$p" = $$ ] || [ "$p" = "$BASHPID" ] && continue
    if lebt "$p"; then echo "$p"; fi
  done
  return 0
}

abbauen() {
  [ -f "$conf" ] && SLURM_CONF=$conf timeout 10 scontrol shutdown >/dev/null 2>&1 || true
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
  netzAbbauen
}

# Die Namensräume erst, wenn nichts mehr in ihnen läuft; mit ihnen gehen die veth-Paare.
netzAbbauen() {
  local n
  for n in "${namensraeume[@]}"; do
    [ -z "$(ip netns pids "$n" 2>/dev/null)" ] || continue
    ip netns del "$n" 2>/dev/null || true
  done
  [ -n "$bruecke" ] && ip link del "$bruecke" 2>/dev/null || true
}

# Was vom Netz noch da ist; leer, wenn alles fort ist
netzReste() {
  local n
  for n in "${namensraeume[@]}"; do
    ip netns list 2>/dev/null | grep -qw "$n" && echo "Namensraum $n"
  done
  [ -n "$bruecke" ] && ip link show "$bruecke" >/dev/null 2>&1 && echo "Brücke $bruecke"
  return 0
}

cluster_fertig() {
  local code=$?
  abbauen
  if [ -n "$(uebrige)" ]; then
    echo "FEHLER: Prozesse des Clusters lassen sich nicht beenden: $(uebrige | tr '\n' ' ')" >&2
    code=1
  fi
  if [ -n "$(netzReste)" ]; then
    echo "FEHLER: übrig nach dem Abbau: $(netzReste | tr '\n' ' ')" >&2
    code=1
  fi
  if [ "$code" != 0 ] && [ "$code" != $UEBERSPRINGEN ]; then
    for f in "$tmp"/log/* "$tmp"/ziel*/teile/*/*.log; do
      [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; } >&2
    done
  fi
  rm -rf "$tmp"
  exit "$code"
}
trap cluster_fertig EXIT

# Der Abbau am Ende eines gelungenen Tests: ein Rest zählt als Fehler, nicht nur
# als beendet. Danach gilt kein trap mehr.
cluster_abbauen_und_pruefen() {
  trap - EXIT
  abbauen 2>"$tmp/log/abbau.err"
  local rest
  rest="$(uebrige)$(netzReste)"
  if [ -n "$rest" ]; then
    echo "FEHLER: nach dem Abbau ist noch etwas vom Cluster da: $rest" >&2
    rm -rf "$tmp"
    exit 1
  fi
}

# Ohne root lässt sich Slurm oft gar nicht starten; das soll laut gesagt
# werden, nicht als bestandener Test durchgehen.
nichtGestartet() {
  [ "$(id -u)" = 0 ] || ueberspringen "$1 startete nicht ohne root; der Slurm-Test läuft in CI als root"
  echo "FEHLER: $1 startete nicht" >&2
  exit 1
}

# Ein /24 aus 198.18.0.0/15, das hier noch keine Schnittstelle und kein Weg kennt
freiesTestnetz() {
  local netz
  for _ in $(seq 100); do
    netz=198.$((18 + RANDOM % 2)).$((RANDOM % 256))
    ip -4 addr show | grep -qF " $netz." && continue
    ip -4 route show to match "$netz.1" | grep -qv '^default' && continue
    echo "$netz"
    return
  done
  echo "kein freies Testnetz gefunden" >&2
  exit 1
}

# Die Brücke mit einer Adresse für die Befehle dieses Tests (.254) und je
# Dienst ein Namensraum mit einem veth-Paar an ihr: slurmctld (.1) und jeder
# Knoten (.2, .3, ...). Die Namensräume haben keinen Standardweg: sie erreichen
# nur die Brücke, und außer ihnen hängt nichts an ihr.
netzAufbauen() {
  local anzahl=$1 kennung n name
  [ "$(id -u)" = 0 ] || ueberspringen "zwei Knoten brauchen Netz-Namensräume, und die nur als root"
  command -v ip >/dev/null && command -v nsenter >/dev/null && command -v unshare >/dev/null ||
    ueberspringen "ip, nsenter oder unshare fehlt; ./kontor testen installiert iproute2"
  kennung=$(printf '%05x' $(((RANDOM << 5 ^ $$) & 0xfffff)))
  netz=$(freiesTestnetz)
  ip netns add "kontor-$kennung-probe" 2>"$tmp/log/netns.err" ||
    ueberspringen "Netz-Namensräume gehen hier nicht: $(cat "$tmp/log/netns.err")"
  ip netns del "kontor-$kennung-probe"
  bruecke=ktb$kennung
  ip link add "$bruecke" type bridge
  ip addr add "$netz.254/24" dev "$bruecke"
  ip link set "$bruecke" up
  for n in $(seq 0 "$anzahl"); do
    name=kontor-$kennung-$n
    namensraeume+=("$name")
    ip netns add "$name"
    ip link add "kt$kennung-$n" type veth peer name "kt$kennung-${n}n" netns "$name"
    ip link set "kt$kennung-$n" master "$bruecke" up
    ip -n "$name" link set lo up
    ip -n "$name" addr add "$netz.$((n + 1))/24" dev "kt$kennung-${n}n"
    ip -n "$name" link set "kt$kennung-${n}n" up
  done
}

# Ein Dienst im Namensraum Nummer $1 (0: slurmctld) unter dem Rechnernamen $2.
# nsenter statt "ip netns exec": das hängt /sys neu ein, und slurmd fände seine
# cgroups nicht mehr. Der Rechnername zeigt unabhängig von Slurm, wo eine
# Aufgabe lief.
imNamensraum() {
  local nummer=$1 name=$2
  shift 2
  exec nsenter --net="/run/netns/${namensraeume[nummer]}" unshare --uts \
    sh -c 'hostname "$0" && exec "$@"' "$name" "$@"
}

cluster_starten() {
  local anzahl=$1 adresse n
  mkdir -m 0700 "$tmp/munge"
  mkdir -m 0755 "$tmp/munge-socket" # munged verlangt einen für alle betretbaren Socket-Ordner
  mkdir -p "$tmp/etc" "$tmp/spool/ctld" "$tmp/log" "$tmp/run"
  local steuerung
  if [ "$anzahl" -gt 1 ]; then
    netzAufbauen "$anzahl"
    adresse=$netz.1
    steuerung=kontorctl
  else
    adresse=127.0.0.1
    steuerung=$(hostname -s)
  fi
  dd if=/dev/urandom of="$tmp/munge/munge.key" bs=1024 count=1 status=none
  chmod 0400 "$tmp/munge/munge.key"
  munged -F --key-file="$tmp/munge/munge.key" --socket="$socket" --pid-file="$tmp/munge/munged.pid" \
    --seed-file="$tmp/munge/munged.seed" --log-file="$tmp/log/munged.log" >"$tmp/log/munged.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
  munge -n -S "$socket" 2>/dev/null | unmunge -S "$socket" >/dev/null 2>&1 || nichtGestartet munged

  port=$(freierPort)
  local benutzer
  benutzer=$(id -un)
  local knotenzeilen='' kommunikation=CommunicationParameters=NoCtldInAddrAny,NoInAddrAny
  if [ "$anzahl" -gt 1 ]; then
    # In ihren Namensräumen haben die Dienste nur ihre eigene Adresse; ihre
    # Rechnernamen stehen in keiner /etc/hosts.
    kommunikation=''
    for n in $(seq "$anzahl"); do
      knoten+=("kontor$n")
      knotenzeilen+="NodeName=kontor$n NodeAddr=$netz.$((n + 1)) NodeHostname=kontor$n CPUs=$KNOTEN_CPUS State=UNKNOWN"$'\n'
    done
  else
    knoten=(kontor1)
    knotenzeilen="NodeName=kontor1 NodeAddr=127.0.0.1 NodeHostname=$(hostname -s) CPUs=$KNOTEN_CPUS State=UNKNOWN"$'\n'
  fi
  for n in "${knoten[@]}"; do mkdir -p "$tmp/spool/$n"; done
  cat >"$conf" <<KONF
ClusterName=kontortest
SlurmctldHost=$steuerung($adresse)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$benutzer
SlurmdUser=$benutzer
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
$kommunikation
StateSaveLocation=$tmp/spool/ctld
SlurmdSpoolDir=$tmp/spool/%n
SlurmctldPidFile=$tmp/run/slurmctld.pid
SlurmdPidFile=$tmp/run/slurmd-%n.pid
SlurmctldLogFile=$tmp/log/slurmctld.log
SlurmdLogFile=$tmp/log/slurmd-%n.log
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
${knotenzeilen}PartitionName=kontor Nodes=$(IFS=,; echo "${knoten[*]}") Default=YES MaxTime=INFINITE State=UP
$KONF_ZUSATZ
KONF
  if [ "$anzahl" -gt 1 ]; then
    (cd "$tmp" && imNamensraum 0 kontorctl slurmctld -D -f "$conf" >"$tmp/log/slurmctld.out" 2>&1) &
    pids+=($!)
    for n in $(seq "$anzahl"); do
      (cd "$tmp" && imNamensraum "$n" "kontor$n" slurmd -D -f "$conf" -N "kontor$n" \
        >"$tmp/log/slurmd-kontor$n.out" 2>&1) &
      pids+=($!)
    done
  else
    (cd "$tmp" && exec slurmctld -D -f "$conf" >"$tmp/log/slurmctld.out" 2>&1) &
    pids+=($!)
    (cd "$tmp" && exec slurmd -D -f "$conf" -N kontor1 >"$tmp/log/slurmd-kontor1.out" 2>&1) &
    pids+=($!)
  fi
  local bereit=0
  for _ in $(seq 150); do
    if [ "$(SLURM_CONF=$conf timeout 3 sinfo -h -N -o '%N %t' 2>/dev/null | sort -u | grep -c ' idle$')" = "$anzahl" ]; then
      bereit=1
      break
    fi
    sleep 0.1
  done
  [ $bereit = 1 ] || nichtGestartet "slurmctld/slurmd"

  # Jeder lauschende Socket der Dienste liegt auf einer eigenen Adresse: mit einem
  # Knoten auf 127.0.0.1, mit zweien nur in den eigenen Namensräumen.
  local offen
  offen=$(ss -Hltnp | grep -E '"(slurmctld|slurmd|munged)",pid=('"$(IFS='|'; echo "${pids[*]}")"'),' || true)
  if [ "$anzahl" -gt 1 ]; then
    [ -z "$offen" ] || { echo "FEHLER: ein Dienst lauscht außerhalb der Namensräume: $offen" >&2; exit 1; }
    nsenter --net="/run/netns/${namensraeume[0]}" ss -Hltn | grep -q " $adresse:$port \| \*:$port \|0\.0\.0\.0:$port " ||
      { echo "FEHLER: slurmctld lauscht nicht auf $port in seinem Namensraum" >&2; exit 1; }
    return
  fi
  echo "$offen" | grep -q ":$port " || { echo "FEHLER: slurmctld lauscht nicht auf $port" >&2; exit 1; }
  echo "$offen" | grep -q ":$((port + 1)) " || { echo "FEHLER: slurmd lauscht nicht auf $((port + 1))" >&2; exit 1; }
  if echo "$offen" | awk '{print $4}' | grep -v '^127\.0\.0\.1:'; then
    echo "FEHLER: ein Dienst lauscht nicht nur auf 127.0.0.1:" >&2
    echo "$offen" >&2
    exit 1
  fi
}

# Wartet höchstens $1 Sekunden, bis der Befehl dahinter gelingt.
warte() {
  local bis=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $bis ] || return 1
    sleep 0.2
  done
}

# Kein Job mehr, der wartet oder läuft
warteschlangeLeer() { [ -z "$(SLURM_CONF=$conf squeue -h -o %i 2>/dev/null)" ]; }

# Die Ausgaben in ZIEL gegen einen lokalen Lauf von $kontorlauf, Byte für Byte
#   gleichLokal ZIEL SEED LAEUFE GENERATIONEN
gleichLokal() {
  local lokal f
  lokal=$(mktemp -d "$tmp/lokal.XXXXXX")
  "$kontorlauf" --seed "$2" --laeufe "$3" --generationen "$4" --threads 2 "${@:5}" --csv "$lokal/alle.csv" \
    --ergebnis "$lokal/ergebnis.csv" >"$lokal/zusammenfassung.txt"
  for f in alle.csv ergebnis.csv zusammenfassung.txt; do
    cmp -s "$lokal/$f" "$1/$f" || {
      echo "FEHLER: $1/$f gleicht nicht kontorlauf --seed $2 --laeufe $3 --generationen $4 ${*:5}" >&2
      return 1
    }
  done
}
