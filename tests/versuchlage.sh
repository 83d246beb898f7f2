#!/usr/bin/env bash
# Das Fenster "Versuch" unter openbox auf Schirmen von 1366 × 768 und 1920 × 1080:
# mit Strg+E geöffnet steht es neben dem Hauptfenster, ohne das Gitter zu
# verdecken, ganz im Schirm; auf dem großen Schirm auch neben dem Diagramm, auf
# dem kleinen ist dafür kein Platz. Esc schließt es wieder.
#   versuchlage.sh PROGRAMM SCHIRMPRUEFUNG BILDORDNER
set -euo pipefail
Programm=$1
Pruefung=$2
Bilder=$3
mkdir -p "$Bilder"
for Werkzeug in Xvfb openbox xprop xwininfo xdotool; do
  command -v "$Werkzeug" >/dev/null || { echo "Es fehlt $Werkzeug (./kontor testen installiert es)." >&2; exit 1; }
done
Hier=$(cd "$(dirname "$0")" && pwd)

fall() {
  local Schirm=$1
  (
    export XVFB_SCHIRM=$Schirm
    source "$Hier/xumgebung.sh"
    starte_xvfb
    starte_openbox
    starte_programm "$Arbeit/programm.log" "$Programm" --seed 3 --startbild haelften
    local Haupt=$Fenster SB=${Schirm%x*} SH=${Schirm#*x} Diagramm
    Diagramm=$(warte_auf_fenster Diagramm "$Arbeit/programm.log")
    # Erst wenn das Hauptfenster an seinem Platz bleibt: das Programm rückt es
    # zurecht, sobald der Fenstermanager es gerahmt hat.
    local Vorher="" Stabil=0
    for _ in $(seq 60); do
      sleep 0.25
      local Jetzt
      Jetzt=$(rahmen "$Haupt")
      if [ "$Jetzt" = "$Vorher" ]; then Stabil=$((Stabil + 1)); else Stabil=0; fi
      Vorher=$Jetzt
      [ "$Stabil" -ge 6 ] && break
    done
    # Wie von der Tastatur (XTEST) im aktiven Hauptfenster: ein gesendetes
    # Ereignis an das Fenster käme ohne den Zustand der Strg-Taste wieder.
    xdotool windowactivate --sync "$Haupt" key --clearmodifiers ctrl+e
    local Versuch
    Versuch=$(warte_auf_fenster Versuch "$Arbeit/programm.log")
    local Meldung="" Gut=0
    for _ in $(seq 60); do
      sleep 0.25
      if Meldung=$(nebeneinander_im_schirm "$SB" "$SH" "$(rahmen "$Haupt")" "$(rahmen "$Versuch")") &&
        { [ "$Schirm" != 1920x1080 ] ||
          Meldung=$(nebeneinander_im_schirm "$SB" "$SH" "$(rahmen "$Diagramm")" "$(rahmen "$Versuch")"); }; then
        Gut=$((Gut + 1))
        [ "$Gut" -ge 4 ] && break
      else
        Gut=0
      fi
    done
    [ "$Gut" -ge 4 ] || { echo "$Schirm: $Meldung" >&2; exit 1; }
    env -u QT_SCALE_FACTOR timeout 20 "$Pruefung" "$(xwininfo -root | awk '/Window id:/ { print $4 }')" \
      "$Bilder/versuch-$Schirm.png" --aufnahme >/dev/null
    echo "$Schirm: Hauptfenster $(rahmen "$Haupt"), Diagramm $(rahmen "$Diagramm"), Versuch $(rahmen "$Versuch")"
    xdotool key Escape
    for _ in $(seq 50); do
      [ -z "$(fenster Versuch)" ] && break
      sleep 0.1
    done
    [ -z "$(fenster Versuch)" ] || { echo "$Schirm: Esc schließt das Fenster Versuch nicht" >&2; exit 1; }
  )
}

fall 1366x768
fall 1920x1080
