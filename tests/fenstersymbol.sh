#!/usr/bin/env bash
# Das Programm aus dem Bauordner in einem echten X-Server (Xvfb): beide Fenster
# tragen das Symbol in jeder Größe, die auch das Paket installiert, Pixel für Pixel,
# ohne dass es irgendwo installiert ist.
#   fenstersymbol.sh PROGRAMM SYMBOLWERTE SYMBOLORDNER
set -euo pipefail
Programm=$1
Werte=$2
Symbole=$3

for Werkzeug in Xvfb xwininfo xprop; do
  command -v "$Werkzeug" >/dev/null || { echo "Es fehlt $Werkzeug (./kontor testen installiert es)." >&2; exit 1; }
done
source "$(dirname "$0")/xumgebung.sh"

Bilder=("$Symbole"/*/kontorspiel.png)
[ ${#Bilder[@]} -ge 8 ] && [ -s "${Bilder[0]}" ] || { echo "In $Symbole fehlen die Bilder des Symbols." >&2; exit 1; }

starte_xvfb
# Ohne Themen und Symbole des Systems: das Symbol muss aus dem Programm selbst kommen.
XDG_DATA_DIRS="$Arbeit/leer" "$Programm" >"$Arbeit/programm.log" 2>&1 &
PPid=$!
for Titel in Kontorspiel Diagramm; do
  Fenster=$(warte_auf_fenster "$Titel" "$Arbeit/programm.log")
  traegt_symbol "$Fenster" "$Werte" "${Bilder[@]}"
  echo "Fenster \"$Titel\": das Symbol in ${#Bilder[@]} Größen."
done
