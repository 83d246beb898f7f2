#!/usr/bin/env bash
# ./kontor ohne echtes apt, cmake oder systemd: an ihrer Stelle stehen im PATH
# Attrappen, die nur aufschreiben, wie sie gerufen wurden. Geprüft wird, dass ein
# vertippter Befehl vor allem anderen mit der Aufrufhilfe und Code 2 endet, --help mit Code 0, dass
# starten keins der Testwerkzeuge installiert, testen sie alle, und dass nach einer
# Installation genau die Dienste der eben installierten Pakete abgeschaltet werden.
#   kontor_skript.sh KONTOR
set -euo pipefail
Kontor=$(realpath "$1")
Arbeit=$(mktemp -d)
trap 'rm -rf "$Arbeit"' EXIT
Fehler=0
fehler() { echo "FEHLER: $*" >&2; Fehler=1; }

# Die Attrappen. dpkg-query kennt als installiert, was in $Arbeit/installiert steht,
# und nennt je Paket die Dateien aus $Arbeit/dateien (PAKET DATEI je Zeile);
# apt-get install trägt die Pakete dort ein, slurmd zieht libslurm-dienst mit.
mkdir "$Arbeit/bin"
# shellcheck disable=SC2016
for Befehl in cmake ctest cpack emcmake npm invoke-rc.d update-rc.d; do
  printf '#!/bin/sh\necho "%s $*" >>"$KONTOR_PROTOKOLL"\n' "$Befehl" >"$Arbeit/bin/$Befehl"
done
# shellcheck disable=SC2016
printf '#!/bin/sh\necho "sudo $*" >>"$KONTOR_PROTOKOLL"\nexec "$@"\n' >"$Arbeit/bin/sudo"
cat >"$Arbeit/bin/apt-get" <<'ATTRAPPE'
#!/bin/sh
echo "apt-get $*" >>"$KONTOR_PROTOKOLL"
[ "$1" = install ] || exit 0
for A in "$@"; do
  case "$A" in -* | install) ;; slurmd) printf '%s\n' slurmd libslurm-dienst ;; *) echo "$A" ;; esac
done >>"$KONTOR_ATTRAPPEN/installiert"
ATTRAPPE
cat >"$Arbeit/bin/systemctl" <<'ATTRAPPE'
#!/bin/sh
if [ "$1" = is-system-running ]; then echo "$KONTOR_SYSTEMD"; [ "$KONTOR_SYSTEMD" = running ]; exit; fi
echo "systemctl $*" >>"$KONTOR_PROTOKOLL"
ATTRAPPE
cat >"$Arbeit/bin/dpkg-query" <<'ATTRAPPE'
#!/bin/sh
Paket=$(for A in "$@"; do :; done; echo "$A")
case "$1" in
  -W) case "$Paket" in
        -f*) sed 's/^/installed /' "$KONTOR_ATTRAPPEN/installiert" ;;
        *) grep -qx "$Paket" "$KONTOR_ATTRAPPEN/installiert" && printf 'install ok installed' || exit 1 ;;
      esac ;;
  -L) awk -v p="$Paket" '$1 == p { print $2 }' "$KONTOR_ATTRAPPEN/dateien" ;;
esac
ATTRAPPE
chmod +x "$Arbeit/bin/"*
export PATH="$Arbeit/bin:$PATH" KONTOR_PROTOKOLL="$Arbeit/protokoll" KONTOR_ATTRAPPEN="$Arbeit" KONTOR_SYSTEMD=running
cat >"$Arbeit/dateien" <<'DATEIEN'
slurmctld /lib/systemd/system/slurmctld.service
slurmctld /usr/sbin/slurmctld
slurmd /usr/lib/systemd/system/slurmd.service
slurmd /lib/systemd/system/slurmd@.service
libslurm-dienst /lib/systemd/system/slurm-hilfe.service
munge /lib/systemd/system/munge.service
lintian /usr/bin/lintian
DATEIEN
: >"$Arbeit/installiert"

# kontor ARGUMENTE...: setzt Code, Ausgabe, Meldungen und Protokoll des Laufs.
kontor() {
  : >"$KONTOR_PROTOKOLL"
  Code=0
  "$Kontor" "$@" >"$Arbeit/aus" 2>"$Arbeit/err" || Code=$?
  Ausgabe=$(cat "$Arbeit/aus")
  Meldungen=$(cat "$Arbeit/err")
  Protokoll=$(cat "$KONTOR_PROTOKOLL")
}

# Vertippt, unvollständig oder zu viel: Aufrufhilfe, Code 2, nichts gerufen.
while IFS= read -r Argumente; do
  # shellcheck disable=SC2086
  kontor $Argumente
  [ "$Code" -eq 2 ] || fehler "./kontor $Argumente: Code $Code statt 2"
  [[ $Meldungen == "Aufruf: ./kontor starten | testen"* ]] || fehler "./kontor $Argumente: keine Aufrufhilfe: $Meldungen"
  [ -z "$Ausgabe" ] || fehler "./kontor $Argumente: Ausgabe $Ausgabe"
  [ -z "$Protokoll" ] || fehler "./kontor $Argumente hat gerufen: $Protokoll"
done <<'FAELLE'

start
Starten
test
starten jetzt
testen starten
pakete
pakete start
pakete starten testen
einrichten
einrichten paket2
--help starten
FAELLE

# Die Hilfe: Code 0, auf der Standardausgabe, jeder Befehl mit seiner Zeile, nichts gerufen.
for Hilfe in --help -h --hilfe; do
  kontor "$Hilfe"
  [ "$Code" -eq 0 ] || fehler "./kontor $Hilfe: Code $Code statt 0"
  [ -z "$Meldungen" ] && [ -z "$Protokoll" ] || fehler "./kontor $Hilfe: Meldungen $Meldungen, gerufen: $Protokoll"
  for Befehl in starten testen pruefen paket web pakete einrichten; do
    grep -q "^  ./kontor $Befehl " <<<"$Ausgabe" || fehler "./kontor $Hilfe beschreibt $Befehl nicht: $Ausgabe"
  done
done

# Was nur Tests, Messungen, die Prüfung des Pakets und die Webseite brauchen
Testwerkzeuge=(libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb x11-utils xauth xdotool openbox
  lintian desktop-file-utils appstream slurmctld slurmd slurm-client munge dbus-daemon at-spi2-core python3-pyatspi
  emscripten chromium)
kontor pakete starten
Starten=$Ausgabe
[ "$Code" -eq 0 ] && [ -z "$Protokoll" ] || fehler "./kontor pakete starten: Code $Code, gerufen: $Protokoll"
grep -qx qt6-base-dev <<<"$Starten" && grep -qx librsvg2-bin <<<"$Starten" ||
  fehler "./kontor pakete starten nennt nicht, was der Bau braucht: $Starten"
kontor pakete testen
Testen=$Ausgabe
for Paket in "${Testwerkzeuge[@]}"; do
  ! grep -qx "$Paket" <<<"$Starten" || fehler "./kontor starten installiert das Testwerkzeug $Paket"
  grep -qx "$Paket" <<<"$Testen" || fehler "./kontor testen installiert $Paket nicht"
done
while read -r Paket; do
  grep -qx "$Paket" <<<"$Testen" || fehler "./kontor testen installiert $Paket nicht, starten schon"
done <<<"$Starten"

# starten: installiert, was fehlt, schaltet keinen Dienst ab und baut nichts.
kontor einrichten starten
[ "$Code" -eq 0 ] || fehler "./kontor einrichten starten: Code $Code: $Meldungen"
grep -q '^apt-get install .* qt6-base-dev' <<<"$Protokoll" || fehler "./kontor einrichten starten installiert nicht: $Protokoll"
! grep -qE '^(systemctl|cmake|invoke-rc.d|update-rc.d) ' <<<"$Protokoll" ||
  fehler "./kontor einrichten starten ruft mehr als apt-get: $Protokoll"

# testen unter systemd: munge war schon da und bleibt, wie es ist; die Dienste von
# slurmctld, slurmd (ohne die Vorlage slurmd@) und der mitgezogenen Abhängigkeit
# werden abgeschaltet und angehalten.
echo munge >"$Arbeit/installiert"
kontor einrichten testen
[ "$Code" -eq 0 ] || fehler "./kontor einrichten testen: Code $Code: $Meldungen"
Installiert=$(grep '^apt-get install' <<<"$Protokoll" || true)
for Paket in slurmctld slurmd slurm-client; do
  [[ "$Installiert " == *" $Paket "* ]] || fehler "./kontor einrichten testen installiert $Paket nicht: $Installiert"
done
[[ "$Installiert " != *" munge "* ]] || fehler "./kontor einrichten testen installiert munge noch einmal"
[ "$(grep '^systemctl' <<<"$Protokoll" || true)" = "systemctl disable --now slurm-hilfe slurmctld slurmd" ] ||
  fehler "./kontor einrichten testen unter systemd ruft: $(grep '^systemctl' <<<"$Protokoll")"
! grep -qE '^(cmake|ctest|emcmake|npm) ' <<<"$Protokoll" || fehler "./kontor einrichten testen baut: $Protokoll"

# Ohne laufendes systemd (Container, SysV-Init) kein systemctl; was angehalten und
# abgeschaltet wird, sind höchstens die Dienste der neuen Pakete mit Init-Skript.
echo munge >"$Arbeit/installiert"
KONTOR_SYSTEMD=offline kontor einrichten testen
[ "$Code" -eq 0 ] || fehler "./kontor einrichten testen ohne systemd: Code $Code: $Meldungen"
! grep -q '^systemctl' <<<"$Protokoll" || fehler "./kontor einrichten testen ohne systemd ruft systemctl"
while read -r Befehl Dienst _; do
  [[ " slurm-hilfe slurmctld slurmd " == *" $Dienst "* ]] || fehler "ohne systemd: $Befehl $Dienst"
done < <(grep -E '^(invoke-rc.d|update-rc.d) ' <<<"$Protokoll" || true)

# Ist alles da, wird nichts installiert und nichts abgeschaltet.
kontor pakete testen
cp "$Arbeit/aus" "$Arbeit/installiert"
kontor einrichten testen
[ "$Code" -eq 0 ] && [ -z "$Protokoll" ] || fehler "./kontor einrichten testen, alles da: Code $Code, gerufen: $Protokoll"

[ "$Fehler" -eq 0 ] || exit 1
echo "./kontor: Aufrufhilfe vor allem anderen, starten ohne Testwerkzeuge, Dienste neuer Pakete abgeschaltet."
