#!/usr/bin/env bash
# Beide Fenster nach dem Start auf Schirmen von 1366 × 768 und 1920 × 1080, mit
# den Maßstäben 1, 1,25, 1,5 und 2 (QT_SCALE_FACTOR, und Xft.dpi, wie Desktops es
# setzen): ganz im Schirm, nebeneinander ohne Überdecken, das Gitter scharf (nur
# seine fünf Farben, jedes Quadrat gleich groß).
#   fensterlage.sh PROGRAMM SCHIRMPRUEFUNG BILDORDNER
set -euo pipefail
Programm=$1
Pruefung=$2
Bilder=$3
mkdir -p "$Bilder"
for Werkzeug in Xvfb openbox xprop xwininfo xrdb; do
  command -v "$Werkzeug" >/dev/null || { echo "Es fehlt $Werkzeug (./kontor testen installiert es)." >&2; exit 1; }
done
Hier=$(cd "$(dirname "$0")" && pwd)

# Ein Fall in einer eigenen Shell: eigener Xvfb, eigener openbox, eigenes Programm
fall() {
  local Schirm=$1 Art=$2 Wert=$3
  (
    export XVFB_SCHIRM=$Schirm
    source "$Hier/xumgebung.sh"
    starte_xvfb
    [ "$Art" = dpi ] && echo "Xft.dpi: $Wert" | xrdb -merge
    starte_openbox
    if [ "$Art" = faktor ]; then export QT_SCALE_FACTOR=$Wert; fi
    local Zusatz=()
    [ "$Art" = vorfuehren ] && Zusatz=(--vollbild)
    "$Programm" --seed 3 "${Zusatz[@]}" >"$Arbeit/programm.log" 2>&1 &
    PPid=$!
    Haupt=$(warte_auf_fenster Kontorspiel "$Arbeit/programm.log")
    Diagramm=$(warte_auf_fenster Diagramm "$Arbeit/programm.log")
    local SB=${Schirm%x*} SH=${Schirm#*x} Name="$Bilder/lage-$Schirm-$Art-$Wert"
    # Der Fenstermanager rahmt die Fenster erst nach und nach, und das Programm
    # rückt sie dann zurecht; auf einer belasteten Maschine bis zu einigen Sekunden.
    local Meldung="" Stabil=0
    for _ in $(seq 60); do
      sleep 0.25
      if Meldung=$(nebeneinander_im_schirm "$SB" "$SH" "$(rahmen "$Haupt")" "$(rahmen "$Diagramm")"); then
        Stabil=$((Stabil + 1))
        [ "$Stabil" -ge 6 ] && break
      else
        Stabil=0
      fi
    done
    [ "$Stabil" -ge 6 ] || { echo "$Schirm, $Art $Wert: $Meldung" >&2; exit 1; }
    # Nach dem Umordnen kann das Fenster noch einen Augenblick neu zeichnen.
    local Gut=0
    for _ in $(seq 20); do
      Scharf=$(env -u QT_SCALE_FACTOR timeout 20 "$Pruefung" "$Haupt" "$Name.png" --scharf 2>&1) && { Gut=1; break; }
      sleep 0.25
    done
    [ "$Gut" = 1 ] || { echo "$Schirm, $Art $Wert: $Scharf (Bild: $Name.png)" >&2; exit 1; }
    if [ "$Art" = vorfuehren ]; then
      # Beide füllen den Schirm: das Gitter größer als im Entwurf, das Diagramm bis an den rechten Rand
      read -r _ _ _ HH <<<"$(rahmen "$Haupt")"
      read -r DX _ DB DH <<<"$(rahmen "$Diagramm")"
      [[ $Scharf =~ Teilung\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -gt 11 ] ||
        { echo "Vorführen: das Gitter ist nicht größer ($Scharf)" >&2; exit 1; }
      [ "$HH" -ge $((SH * 85 / 100)) ] && [ "$DH" -ge $((SH * 85 / 100)) ] && [ $((DX + DB)) -ge $((SB * 9 / 10)) ] ||
        { echo "Vorführen: die Fenster füllen den Schirm nicht ($(rahmen "$Haupt"), $(rahmen "$Diagramm"))" >&2; exit 1; }
    fi
    echo "$Schirm, $Art $Wert: Hauptfenster $(rahmen "$Haupt"), Diagramm $(rahmen "$Diagramm"); $Scharf"
  )
}

for Schirm in 1366x768 1920x1080; do
  for Faktor in 1 1.25 1.5 2; do fall "$Schirm" faktor "$Faktor"; done
done
fall 1920x1080 vorfuehren 1
fall 1366x768 vorfuehren 1
fall 1920x1080 dpi 144
fall 1366x768 dpi 120
