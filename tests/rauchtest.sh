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

Arbeit=$(mktemp -d)
XPid=""
PPid=""
aufraeumen() {
  [ -n "$PPid" ] && kill "$PPid" 2>/dev/null || true
  [ -n "$XPid" ] && kill "$XPid" 2>/dev/null || true
  [ -n "$XPid" ] && wait "$XPid" 2>/dev/null || true
  rm -rf "$Arbeit"
}
trap aufraeumen EXIT

# Xvfb sucht sich selbst eine freie Anzeige und meldet sie, sobald es bereit ist.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$Arbeit/anzeige" 2>"$Arbeit/xvfb.log" &
XPid=$!
for _ in $(seq 100); do
  [ -s "$Arbeit/anzeige" ] && break
  kill -0 "$XPid" 2>/dev/null || { cat "$Arbeit/xvfb.log" >&2; echo "Xvfb ist nicht gestartet." >&2; exit 1; }
  sleep 0.1
done
[ -s "$Arbeit/anzeige" ] || { echo "Xvfb meldet keine Anzeige." >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$Arbeit/anzeige")"
export QT_QPA_PLATFORM=xcb
# Im Prüfbau meldete sonst die D-Bus-Bibliothek des Systems ein Leck beim Ende
# und verdürbe den Code 0; im eigenen Code bleibt jede Meldung ein Fehler.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-fremd.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

"$Programm" >"$Arbeit/programm.log" 2>&1 &
PPid=$!

# Die Kennung des sichtbaren Fensters mit genau diesem Titel
fenster() {
  xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" '$2 == t { print $1 }' | while read -r Id; do
    xwininfo -id "$Id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$Id"
  done | head -n 1
}
Haupt=""
Diagramm=""
for _ in $(seq 150); do
  Haupt=$(fenster Kontorspiel)
  Diagramm=$(fenster Diagramm)
  [ -n "$Haupt" ] && [ -n "$Diagramm" ] && break
  kill -0 "$PPid" 2>/dev/null || { cat "$Arbeit/programm.log" >&2; echo "Das Programm ist vorzeitig beendet." >&2; exit 1; }
  sleep 0.1
done
[ -n "$Haupt" ] || { echo "Kein sichtbares Fenster \"Kontorspiel\"." >&2; exit 1; }
[ -n "$Diagramm" ] || { echo "Kein sichtbares Fenster \"Diagramm\"." >&2; exit 1; }
echo "Fenster: Kontorspiel $Haupt, Diagramm $Diagramm auf $DISPLAY"

# Bis das Gitter gemalt ist, kann es nach dem Sichtbarwerden einen Augenblick dauern.
Ergebnis=1
for _ in $(seq 20); do
  if timeout 20 "$Pruefung" "$Haupt" "$Bild"; then Ergebnis=0; break; fi
  sleep 0.25
done
[ "$Ergebnis" -eq 0 ] || { echo "Das Gitter ist nicht ganz zu sehen (Bild: $Bild)." >&2; exit 1; }

# "Start" (56, 8, 41 × 25): danach zeigt das Fenster andere Generationen.
xdotool mousemove --window "$Haupt" 76 20 click 1
sleep 0.5
timeout 20 "$Pruefung" "$Haupt" "$Arbeit/laufend.png" >/dev/null ||
  { echo "Nach \"Start\" ist das Gitter nicht ganz zu sehen." >&2; exit 1; }
if cmp -s "$Bild" "$Arbeit/laufend.png"; then
  echo "Nach \"Start\" hat sich im Fenster nichts geändert." >&2
  exit 1
fi
echo "\"Start\" lässt die Generationen laufen."

# "Ende" (8, 8, 41 × 25) beendet das Programm, auch während es läuft.
xdotool mousemove --window "$Haupt" 28 20 click 1
for _ in $(seq 100); do
  kill -0 "$PPid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$PPid" 2>/dev/null; then
  echo "\"Ende\" hat das Programm nicht beendet." >&2
  exit 1
fi
Code=0
wait "$PPid" || Code=$?
PPid=""
[ "$Code" -eq 0 ] || { echo "\"Ende\" endete mit Code $Code statt 0." >&2; exit 1; }
echo "\"Ende\" beendet das Programm mit Code 0."
