#!/usr/bin/env bash
# Die Kommandozeile des gebauten Programms: --hilfe und --version ohne Anzeige,
# ein falscher Startwert mit deutscher Meldung und Code 2, ohne dass ein Fenster
# versucht wird; mit --seed S zeigt das Fenster in einem echten X-Server dasselbe
# Gitter wie kontorlauf --seed S --generationen 0.
#   startwert.sh PROGRAMM SCHIRMPRUEFUNG KONTORLAUF
set -euo pipefail
Programm=$1
Pruefung=$2
Kontorlauf=$3

# Ohne Anzeige: hätte das Programm ein Fenster versucht, endete es mit Code 1.
ohne_anzeige() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$Programm" "$@"; }

Ausgabe=$(ohne_anzeige --version)
grep -qx 'Kontorspiel [0-9]*\.[0-9]*\.[0-9]*' <<<"$Ausgabe" || { echo "--version gab: $Ausgabe" >&2; exit 1; }
Ausgabe=$(ohne_anzeige --hilfe)
grep -q -- '--seed S' <<<"$Ausgabe" || { echo "--hilfe nennt --seed nicht: $Ausgabe" >&2; exit 1; }
echo "--version und --hilfe: ohne Anzeige, Code 0."

for Falsch in -1 4294967296 abc "" 1.5; do
  Code=0
  Meldung=$(ohne_anzeige --seed "$Falsch" 2>&1 >/dev/null) || Code=$?
  if [ "$Code" -ne 2 ] || ! grep -q -- "--seed: „$Falsch“" <<<"$Meldung"; then
    echo "--seed \"$Falsch\": Code $Code, Meldung: $Meldung" >&2
    exit 1
  fi
done
Code=0
Meldung=$(ohne_anzeige --seed 2>&1 >/dev/null) || Code=$?
[ "$Code" -eq 2 ] && grep -q -- "--seed: es fehlt" <<<"$Meldung" || { echo "--seed ohne Wert: $Code, $Meldung" >&2; exit 1; }
echo "Falsche Startwerte: Code 2 mit Meldung zu --seed, kein Fenster."

Arbeit=$(mktemp -d)
source "$(dirname "$0")/xumgebung.sh"
trap x_aufraeumen EXIT
starte_xvfb
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-fremd.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

for Seed in 123456 4294967295; do
  "$Kontorlauf" --seed "$Seed" --generationen 0 --gitter "$Arbeit/lauf-$Seed.png" >/dev/null
  "$Programm" --seed "$Seed" >"$Arbeit/programm.log" 2>&1 &
  PPid=$!
  Haupt=$(warte_auf_fenster Kontorspiel "$Arbeit/programm.log")
  Ergebnis=1
  for _ in $(seq 20); do
    if timeout 20 "$Pruefung" "$Haupt" "$Arbeit/schirm-$Seed.png" "$Arbeit/lauf-$Seed.png" >/dev/null; then
      Ergebnis=0
      break
    fi
    sleep 0.25
  done
  [ "$Ergebnis" -eq 0 ] || { echo "Mit --seed $Seed gleicht das Gitter nicht dem von kontorlauf." >&2; exit 1; }
  xdotool mousemove --window "$Haupt" 28 20 click 1
  warte_auf_ende '"Ende"'
  [ "$Endcode" -eq 0 ] || { echo "\"Ende\" endete mit Code $Endcode." >&2; exit 1; }
done
# Sonst bewiese die Gleichheit nichts über den Startwert
cmp -s "$Arbeit/lauf-123456.png" "$Arbeit/lauf-4294967295.png" && { echo "Beide Startwerte geben dasselbe Gitter." >&2; exit 1; }
echo "--seed 123456 und 4294967295: das Gitter wie bei kontorlauf."
