#!/usr/bin/env bash
# Das gebaute Programm in einem echten X-Server: beide Fenster müssen mit ihren
# Titeln erscheinen, das Gitter alle drei Farben zeigen, "Start" lässt es laufen,
# und "Ende" beendet es mit Code 0. Ohne Anzeige meldet es sich auf Deutsch. Jede Wartezeit ist begrenzt, damit nichts hängen bleibt.
#   rauchtest.sh PROGRAMM SCHIRMPRUEFUNG BILD.png
set -euo pipefail
Programm=$1
Pruefung=$2
Bild=$3

for Werkzeug in Xvfb xwininfo xdotool; do
  command -v "$Werkzeug" >/dev/null || { echo "Es fehlt $Werkzeug (./kontor installiert es)." >&2; exit 1; }
done

# Ohne Anzeige: eine deutsche Meldung und Code 1, kein Absturz
Code=0
Meldung=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$Programm" 2>&1 >/dev/null) || Code=$?
if [ "$Code" -ne 1 ] || ! grep -q "Kontorspiel kann nicht starten" <<<"$Meldung"; then
  echo "Ohne Anzeige endete das Programm mit Code $Code und meldete: $Meldung" >&2
  exit 1
fi
echo "Ohne Anzeige: Code 1 mit Meldung."

source "$(dirname "$0")/xumgebung.sh"
starte_xvfb

starte_programm "$Arbeit/programm.log" "$Programm"
Haupt=$Fenster
Diagramm=$(warte_auf_fenster Diagramm "$Arbeit/programm.log")
echo "Fenster: Kontorspiel $Haupt, Diagramm $Diagramm auf $DISPLAY"

# Bis das Gitter gemalt ist, kann es nach dem Sichtbarwerden einen Augenblick dauern.
gitter_zu_sehen "$Pruefung" "$Haupt" "$Bild" || { echo "Das Gitter ist nicht ganz zu sehen (Bild: $Bild)." >&2; exit 1; }

# "Start" (56, 8, 41 × 25): danach zeigt das Fenster andere Generationen. Ohne
# --seed kann bis dahin eine Strategie ausgestorben sein, daher --laufend.
xdotool mousemove --window "$Haupt" 76 20 click 1
Geaendert=0
for _ in $(seq 50); do
  Zaehlung=$(timeout 20 "$Pruefung" "$Haupt" "$Arbeit/laufend.png" --laufend) ||
    { echo "Nach \"Start\" ist das Gitter nicht ganz zu sehen. $Zaehlung" >&2; exit 1; }
  cmp -s "$Bild" "$Arbeit/laufend.png" || { Geaendert=1; break; }
  sleep 0.1
done
if [ "$Geaendert" = 0 ]; then
  echo "Nach \"Start\" hat sich im Fenster nichts geändert." >&2
  exit 1
fi
echo "\"Start\" lässt die Generationen laufen."

# "Ende" (8, 8, 41 × 25) beendet das Programm, auch während es läuft.
xdotool mousemove --window "$Haupt" 28 20 click 1
warte_auf_ende '"Ende"'
[ "$Endcode" -eq 0 ] || { echo "\"Ende\" endete mit Code $Endcode statt 0." >&2; exit 1; }
echo "\"Ende\" beendet das Programm mit Code 0."
