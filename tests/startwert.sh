#!/usr/bin/env bash
# Die Kommandozeile des gebauten Programms: --hilfe und --version ohne Anzeige,
# ein falscher Startwert mit deutscher Meldung und Code 2, ohne dass ein Fenster
# versucht wird; mit --seed S zeigt das Programm in einem echten X-Server dasselbe
# Gitter wie kontorlauf --seed S --generationen 0, und nach N Klicks auf
# "Einzelschritt" dasselbe Gitter und denselben Plot wie kontorlauf mit N Generationen.
#   startwert.sh PROGRAMM BILDVERGLEICH KONTORLAUF
set -euo pipefail
Programm=$1
Vergleich=$2
Kontorlauf=$3

# Ohne Anzeige: hätte das Programm ein Fenster versucht, endete es mit Code 1.
ohne_anzeige() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$Programm" "$@"; }

Ausgabe=$(ohne_anzeige --version)
grep -qx 'Kontorspiel [0-9]*\.[0-9]*\.[0-9]*' <<<"$Ausgabe" || { echo "--version gab: $Ausgabe" >&2; exit 1; }
Ausgabe=$(ohne_anzeige --hilfe)
grep -q -- '--seed S' <<<"$Ausgabe" || { echo "--hilfe nennt --seed nicht: $Ausgabe" >&2; exit 1; }
echo "--version und --hilfe: ohne Anzeige, Code 0."

for Falsch in -1 4294967296 abc 1.5; do
  Code=0
  Meldung=$(ohne_anzeige --seed "$Falsch" 2>&1 >/dev/null) || Code=$?
  if [ "$Code" -ne 2 ] || ! grep -q -- "--seed: „$Falsch“" <<<"$Meldung"; then
    echo "--seed \"$Falsch\": Code $Code, Meldung: $Meldung" >&2
    exit 1
  fi
done
# Ohne Wert, mit leerem, doppelt, mit einem Strich: jeder Aufruf mit seiner Meldung
while IFS='|' read -r Argumente Erwartet; do
  Code=0
  read -ra Liste <<<"$Argumente"
  [ "$Argumente" = '--seed ""' ] && Liste=(--seed "")
  Meldung=$(ohne_anzeige "${Liste[@]}" 2>&1 >/dev/null) || Code=$?
  [ "$Code" -eq 2 ] && grep -qF -- "$Erwartet" <<<"$Meldung" || { echo "$Argumente: Code $Code, $Meldung" >&2; exit 1; }
done <<'FAELLE'
--seed|--seed: Wert fehlt
--seed ""|--seed: Wert fehlt
--seed=|--seed: Wert fehlt
--seed 1 --seed 2|--seed: doppelt angegeben
-seed 5|unerwartetes Argument „-seed“
-s 5|unerwartetes Argument „-s“
FAELLE
echo "Falsche Startwerte: Code 2 mit Meldung zu --seed, kein Fenster."

source "$(dirname "$0")/xumgebung.sh"
starte_xvfb

# Wartet bis zu 10 s, bis der Ausschnitt ab ($2, $3) des Fensters $1 dem Bild $4
# gleicht: auf einer belasteten Maschine kann das Programm mit 320 Klicks eine
# Weile zu tun haben; $5: Meldung sonst.
gleicht() {
  for _ in $(seq 40); do
    timeout 20 "$Vergleich" "$1" "$2" "$3" "$4" "$Arbeit/schirm.png" 2>"$Arbeit/vergleich.log" && return 0
    sleep 0.25
  done
  cat "$Arbeit/vergleich.log" >&2
  echo "$5 (Bild: $Arbeit/schirm.png)" >&2
  exit 1
}

# Je Startwert: N Klicks auf "Einzelschritt" (0: nur der Start); 320 Generationen
# laufen über den rechten Rand des Plots, der dabei von vorn beginnt.
# Mit Kontrastfarben dasselbe in deren Farben und Marken; mit einem Versuch, in
# dem jeder Wert des Aufbaus geändert ist, dasselbe wie kontorlauf mit denselben
# Optionen; ebenso in einer anderen Größe mit vier Nachbarn.
Versuch="--auszahlung 3-12,0-3,1-25,0-2 --anteile 2:1:1 --irrtum 10 --startbild haelften"
for Lauf in "123456 0 standard" "4294967295 0 standard" "20261222 320 standard" "777 95 kontrast" \
  "31415 60 standard $Versuch" "2718 40 standard --groesse 100x60 --nachbarschaft neumann"; do
  read -r Seed N Farben Aufbau <<<"$Lauf"
  read -ra Aufbau <<<"${Aufbau:-}"
  "$Kontorlauf" --seed "$Seed" --generationen 0 --farben "$Farben" "${Aufbau[@]}" --gitter "$Arbeit/gitter-$Seed.png" >/dev/null
  starte_programm "$Arbeit/programm.log" "$Programm" --seed "$Seed" --farben "$Farben" "${Aufbau[@]}" --tempo 25
  Haupt=$Fenster
  Diagramm=$(warte_auf_fenster Diagramm "$Arbeit/programm.log")
  # Ein schmaleres Gitter als 549 Pixel steht mittig unter der Knopfleiste; die
  # Breite steht im Kopf des Bildes (IHDR, ab Byte 16).
  Breite=$(od -An -tu4 --endian=big -j16 -N4 "$Arbeit/gitter-$Seed.png" | tr -d ' ')
  Links=$(((549 - Breite) / 2))
  # Ohne Fenstermanager liegt das zuletzt gezeigte Hauptfenster oben.
  gleicht "$Haupt" "$Links" 40 "$Arbeit/gitter-$Seed.png" \
    "Mit --seed $Seed gleicht das Gitter nach dem Start nicht dem von kontorlauf."
  Was="das Gitter"
  if [ "$N" -gt 0 ]; then
    "$Kontorlauf" --seed "$Seed" --generationen "$N" --farben "$Farben" "${Aufbau[@]}" --gitter "$Arbeit/gitter-$N.png" \
      --diagramm "$Arbeit/diagramm-$N.png" >/dev/null
    # "Einzelschritt" (152, 7, 89 × 26)
    xdotool mousemove --window "$Haupt" 196 20 click --repeat "$N" --delay 15 1
    gleicht "$Haupt" "$Links" 40 "$Arbeit/gitter-$N.png" \
      "Mit --seed $Seed gleicht das Gitter nach $N Einzelschritten nicht dem von kontorlauf."
    # Der Plot liegt unter dem Hauptfenster; nach oben geholt zeigt er sich ganz.
    xdotool windowraise "$Diagramm"
    gleicht "$Diagramm" 0 41 "$Arbeit/diagramm-$N.png" \
      "Mit --seed $Seed gleicht der Plot nach $N Einzelschritten nicht dem von kontorlauf."
    Was="Gitter und Plot"
  fi
  xdotool mousemove --window "$Haupt" 28 20 click 1
  warte_auf_ende '"Ende"'
  [ "$Endcode" -eq 0 ] || { echo "\"Ende\" endete mit Code $Endcode." >&2; exit 1; }
  echo "--seed $Seed, $N Einzelschritte, Farben $Farben ${Aufbau[*]}: $Was wie bei kontorlauf."
done
# Sonst bewiese die Gleichheit nichts über den Startwert
cmp -s "$Arbeit/gitter-123456.png" "$Arbeit/gitter-4294967295.png" && { echo "Zwei Startwerte geben dasselbe Gitter." >&2; exit 1; }
echo "Verschiedene Startwerte, verschiedene Gitter."
