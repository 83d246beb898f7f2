#!/usr/bin/env bash
# Das gebaute Programm unter einem echten Fenstermanager (openbox in Xvfb): nach dem
# Start ist "Kontorspiel" das aktive, oberste Fenster und ganz zu sehen, beide
# Fenster stehen an ihrem Platz in ihrer Größe; "Diagramm" zweimal gedrückt holt
# das Diagramm nach vorn.
#   fensterstapel.sh PROGRAMM SCHIRMPRUEFUNG BILD.png
set -euo pipefail
Programm=$1
Pruefung=$2
Bild=$3

for Werkzeug in Xvfb openbox xprop xwininfo xdotool; do
  command -v "$Werkzeug" >/dev/null || { echo "Es fehlt $Werkzeug (./kontor installiert es)." >&2; exit 1; }
done

source "$(dirname "$0")/xumgebung.sh"
starte_xvfb
starte_openbox

"$Programm" >"$Arbeit/programm.log" 2>&1 &
PPid=$!
Haupt=$(warte_auf_fenster Kontorspiel "$Arbeit/programm.log")
Diagramm=$(warte_auf_fenster Diagramm "$Arbeit/programm.log")

# Kennungen als Zahl, damit 0x0040000d und 0x40000d gleich sind
zahl() { printf '%d' "$1"; }
aktiv() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
# Die Fenster des Fenstermanagers von unten nach oben
stapel() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'; }
oberstes() { local S; S=$(stapel); zahl "${S##* }"; }

# Wartet bis zu 5 s, bis das Fenster $1 aktiv und zuoberst ist.
warte_auf_vorn() {
  for _ in $(seq 50); do
    [ "$(zahl "$(aktiv)")" = "$(zahl "$1")" ] && [ "$(oberstes)" = "$(zahl "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}

# Lage des Rahmens (wie das Programm sie setzt) und Größe der Client-Fläche
lage() {
  local Info Rand
  Info=$(xwininfo -id "$1")
  # _NET_FRAME_EXTENTS: links, rechts, oben, unten
  Rand=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r L _ O _ <<<"$Rand"
  local X Y B H
  X=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$Info")
  Y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$Info")
  B=$(awk '/Width:/ { print $2 }' <<<"$Info")
  H=$(awk '/Height:/ { print $2 }' <<<"$Info")
  echo "$((X - L)),$((Y - O)) ${B}x${H}"
}

fehler() {
  echo "$1" >&2
  echo "aktiv: $(aktiv), Stapel: $(stapel), Kontorspiel $Haupt, Diagramm $Diagramm" >&2
  exit 1
}

warte_auf_vorn "$Haupt" || fehler "Nach dem Start ist \"Kontorspiel\" nicht das aktive, oberste Fenster."
echo "Nach dem Start: \"Kontorspiel\" aktiv und zuoberst."

# Ganz zu sehen: der Knopfleiste liegt nichts auf (oben im Stapel), und das Gitter
# zeigt auf dem Schirm jedes Quadrat.
gitter_zu_sehen "$Pruefung" "$Haupt" "$Bild" || fehler "Das Gitter ist nicht ganz zu sehen (Bild: $Bild)."

# Beide in ihrer Größe nebeneinander, keines verdeckt das andere
case "$(lage "$Haupt")" in *" 549x642") ;; *) fehler "\"Kontorspiel\" ist $(lage "$Haupt") statt 549x642 groß." ;; esac
case "$(lage "$Diagramm")" in *" 636x411") ;; *) fehler "\"Diagramm\" ist $(lage "$Diagramm") statt 636x411 groß." ;; esac
Meldung=$(nebeneinander_im_schirm 1280 1024 "$(rahmen "$Haupt")" "$(rahmen "$Diagramm")") || fehler "$Meldung"
echo "Lage und Größe: Kontorspiel $(lage "$Haupt"), Diagramm $(lage "$Diagramm")."

# Die Leertaste gleich nach dem Start drückt "Start", nicht "Ende": das Programm
# läuft weiter, und das Gitter ändert sich. Dann hält Tab, Tab, Leertaste (über "Stop") an.
# summe: ein Bild des Gitters (es muss ganz zu sehen sein) und seine Prüfsumme.
summe() { timeout 20 "$Pruefung" "$Haupt" "$Bild" --laufend >/dev/null && md5sum <"$Bild"; }
# Bis das Gitter anders als $1 aussieht, in höchstens 50 Blicken.
aendert_sich() {
  local S
  for _ in $(seq 50); do
    S=$(summe) || return 1
    [ "$S" != "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# Bis zwei Bilder nacheinander gleich sind, in höchstens 50 Blicken: im Lauf
# zeigt jedes Bild eine andere Generation.
steht_still() {
  local A B
  A=$(summe) || return 1
  for _ in $(seq 50); do
    sleep 0.1
    B=$(summe) || return 1
    [ "$A" = "$B" ] && return 0
    A=$B
  done
  return 1
}
Vorher=$(summe) || fehler "Vor der Leertaste ist das Gitter nicht ganz zu sehen."
xdotool key --window "$Haupt" space
aendert_sich "$Vorher" || {
  kill -0 "$PPid" 2>/dev/null || fehler "Die Leertaste gleich nach dem Start hat das Programm beendet."
  fehler "Nach der Leertaste läuft nichts: das Gitter steht still oder ist nicht ganz zu sehen."
}
xdotool key --window "$Haupt" Tab space
steht_still || fehler "Tab und Leertaste haben nicht über \"Stop\" angehalten, oder das Gitter ist nicht ganz zu sehen."
kill -0 "$PPid" 2>/dev/null || fehler "Nach \"Stop\" ist das Programm beendet."
echo "Tastatur: die Leertaste startet, Tab und Leertaste halten an; das Programm läuft weiter."

# "Diagramm" (320, 8, 75 × 25): verstecken, dann wieder zeigen
xdotool mousemove --window "$Haupt" 357 20 click 1
for _ in $(seq 50); do
  [ -z "$(fenster Diagramm)" ] && break
  sleep 0.1
done
[ -z "$(fenster Diagramm)" ] || fehler "Das erste \"Diagramm\" hat das Diagramm nicht versteckt."
xdotool mousemove --window "$Haupt" 357 20 click 1
Diagramm=$(warte_auf_fenster Diagramm "$Arbeit/programm.log")
warte_auf_vorn "$Diagramm" || fehler "Nach dem zweiten \"Diagramm\" steht das Diagramm nicht vorn."
case "$(lage "$Diagramm")" in *" 636x411") ;; *) fehler "\"Diagramm\" ist danach $(lage "$Diagramm") groß." ;; esac
echo "\"Diagramm\" zweimal: das Diagramm ist wieder da, aktiv und zuoberst."

xdotool mousemove --window "$Haupt" 28 20 click 1
warte_auf_ende '"Ende"'
[ "$Endcode" -eq 0 ] || fehler "\"Ende\" endete mit Code $Endcode statt 0."
echo "\"Ende\" beendet das Programm mit Code 0."
