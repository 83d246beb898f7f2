#!/usr/bin/env bash
# Das gebaute Programm, wie ein Bildschirmleser es über AT-SPI sieht: in einem
# eigenen Sitzungsbus mit dem Barrierefreiheitsbus, in Xvfb.
#   barrierefrei.sh PROGRAMM
set -euo pipefail
Programm=$1
Hier=$(cd "$(dirname "$0")" && pwd)

for Werkzeug in Xvfb xwininfo xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$Werkzeug" >/dev/null || { echo "Es fehlt $Werkzeug (./kontor testen installiert es)." >&2; exit 1; }
done
# Debians Python mit pyatspi, nicht ein anderes auf dem Pfad
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "Es fehlt python3-pyatspi." >&2; exit 1; }

if [ -z "${KONTOR_IM_BUS:-}" ]; then
  KONTOR_IM_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

source "$Hier/xumgebung.sh"
starte_xvfb
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$Arbeit/atspi.log" 2>&1 &
BusPid=$!
trap 'kill "$BusPid" 2>/dev/null || true; x_aufraeumen' EXIT

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$Programm" --seed 5 >"$Arbeit/programm.log" 2>&1 &
PPid=$!
warte_auf_fenster Kontorspiel "$Arbeit/programm.log" >/dev/null
warte_auf_fenster Diagramm "$Arbeit/programm.log" >/dev/null
timeout 60 /usr/bin/python3 "$Hier/barrierefrei.py" 5
