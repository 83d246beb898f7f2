#!/usr/bin/env bash
# Eine Welt anderer Größe mit vier Nachbarn im echten X-Server unter openbox: zu
# große und falsche Größen und Nachbarschaften weist die Kommandozeile ohne Anzeige
# mit Code 2 und deutscher Meldung ab. Mit --groesse 100x60 --nachbarschaft neumann
# ist das Hauptfenster so hoch wie sein Gitter, das jeden Partner in seiner Farbe
# zeigt, nach dem Start und nach Einzelschritten; das Fenster "Versuch" nennt Größe
# und Nachbarschaft, und "Ende" beendet mit Code 0. Die Aufnahmen aller drei
# Fenster bleiben im Bildordner.
#   groesse.sh PROGRAMM SCHIRMPRUEFUNG BILDORDNER
set -euo pipefail
Programm=$1
Pruefung=$2
Bilder=$3
mkdir -p "$Bilder"
for Werkzeug in Xvfb openbox xprop xwininfo xdotool; do
  command -v "$Werkzeug" >/dev/null || { echo "Es fehlt $Werkzeug (./kontor testen installiert es)." >&2; exit 1; }
done

ohne_anzeige() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$Programm" "$@"; }
while IFS='|' read -r Argumente Erwartet; do
  Code=0
  read -ra Liste <<<"$Argumente"
  Meldung=$(ohne_anzeige "${Liste[@]}" 2>&1 >/dev/null) || Code=$?
  [ "$Code" -eq 2 ] && grep -qF -- "$Erwartet" <<<"$Meldung" || { echo "$Argumente: Code $Code, $Meldung" >&2; exit 1; }
done <<'FAELLE'
--groesse 550x550|--groesse: 550x550 ist zu groß zum Zeigen: höchstens 549x549
--groesse 40x4096|--groesse: 40x4096 ist zu groß zum Zeigen
--groesse 2x50|--groesse: „2x50“ ist keine erlaubte Größe
--groesse 50x|--groesse: „50x“ ist keine erlaubte Größe
--nachbarschaft hex|--nachbarschaft: „hex“ ist keine Nachbarschaft
FAELLE
echo "Zu große und falsche Größen, falsche Nachbarschaft: Code 2 mit Meldung, kein Fenster."

# Breit genug, dass beide Fenster auch im Maßstab 1,5 nebeneinander passen
export XVFB_SCHIRM=1920x1080
source "$(dirname "$0")/xumgebung.sh"
starte_xvfb
starte_openbox

starte_programm "$Arbeit/programm.log" "$Programm" --seed 5 --groesse 100x60 --nachbarschaft neumann
Haupt=$Fenster
Diagramm=$(warte_auf_fenster Diagramm "$Arbeit/programm.log")
# 40 Pixel Knopfleiste, 299 Gitter, eine Zeile darunter und die beiden Fußzeilen
read -r _ _ Breite Hoehe <<<"$(xwininfo -id "$Haupt" | awk '/Width:/ { b = $2 } /Height:/ { h = $2 } END { print 0, 0, b, h }')"
[ "$Breite" -eq 549 ] && [ "$Hoehe" -eq 392 ] || { echo "Das Hauptfenster ist $Breite × $Hoehe statt 549 × 392." >&2; exit 1; }

Gut=0
for _ in $(seq 20); do
  Zaehlung=$(timeout 20 "$Pruefung" "$Haupt" "$Bilder/haupt-start.png" --groesse 100x60 2>&1) && { Gut=1; break; }
  sleep 0.25
done
[ "$Gut" = 1 ] || { echo "Das Gitter 100x60 ist nicht ganz zu sehen: $Zaehlung (Bild: $Bilder/haupt-start.png)" >&2; exit 1; }
echo "Nach dem Start: $Zaehlung"

# "Einzelschritt" (152, 7, 89 × 26), bis das Gitter ein anderes ist
xdotool mousemove --window "$Haupt" 196 20 click --repeat 30 --delay 15 1
Geaendert=0
for _ in $(seq 50); do
  Zaehlung=$(timeout 20 "$Pruefung" "$Haupt" "$Bilder/haupt-schritte.png" --groesse 100x60 --laufend) ||
    { echo "Nach Einzelschritten ist das Gitter nicht ganz zu sehen. $Zaehlung" >&2; exit 1; }
  cmp -s "$Bilder/haupt-start.png" "$Bilder/haupt-schritte.png" || { Geaendert=1; break; }
  sleep 0.1
done
[ "$Geaendert" = 1 ] || { echo "Nach Einzelschritten hat sich das Gitter nicht geändert." >&2; exit 1; }
echo "Nach Einzelschritten: $Zaehlung"

xdotool windowraise "$Diagramm"
timeout 20 "$Pruefung" "$Diagramm" "$Bilder/diagramm.png" --aufnahme
# Strg+E öffnet das Fenster "Versuch".
xdotool windowactivate --sync "$Haupt" key ctrl+e
Versuch=$(warte_auf_fenster Versuch "$Arbeit/programm.log")
timeout 20 "$Pruefung" "$Versuch" "$Bilder/versuch.png" --aufnahme
echo "Aufnahmen: $Bilder/haupt-start.png, haupt-schritte.png, diagramm.png, versuch.png"

xdotool windowactivate --sync "$Haupt"
xdotool mousemove --window "$Haupt" 28 20 click 1
warte_auf_ende '"Ende"'
[ "$Endcode" -eq 0 ] || { echo "\"Ende\" endete mit Code $Endcode." >&2; exit 1; }
echo "\"Ende\" beendet das Programm mit Code 0."

# Größer gezeigt (Maßstab 1,5 und Vorführen): das Gitter bleibt scharf, jedes
# Quadrat gleich groß auf ganzen Pixeln, in einer größeren Teilung als 5.
for Fall in "faktor 1.5" "vorfuehren 1"; do
  read -r Art Wert <<<"$Fall"
  Zusatz=()
  [ "$Art" = vorfuehren ] && Zusatz=(--vollbild)
  [ "$Art" = faktor ] && export QT_SCALE_FACTOR=$Wert
  starte_programm "$Arbeit/programm.log" "$Programm" --seed 5 --groesse 100x60 --nachbarschaft neumann "${Zusatz[@]}"
  unset QT_SCALE_FACTOR
  Haupt=$Fenster
  Gut=0
  for _ in $(seq 20); do
    Scharf=$(timeout 20 "$Pruefung" "$Haupt" "$Bilder/haupt-$Art.png" --groesse 100x60 --scharf 2>&1) && { Gut=1; break; }
    sleep 0.25
  done
  [ "$Gut" = 1 ] || { echo "$Art $Wert: $Scharf (Bild: $Bilder/haupt-$Art.png)" >&2; exit 1; }
  [[ $Scharf =~ Teilung\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -gt 5 ] ||
    { echo "$Art $Wert: das Gitter ist nicht größer ($Scharf)" >&2; exit 1; }
  echo "$Art $Wert: $Scharf"
  xdotool windowactivate --sync "$Haupt"
  xdotool key --window "$Haupt" Escape
  kill "$PPid"
  wait "$PPid" 2>/dev/null || true
  PPid=""
done
