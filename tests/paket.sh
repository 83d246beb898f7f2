#!/usr/bin/env bash
# Das Debian-Paket aus dem Bauordner: gebaut mit CPack, geprüft mit
# desktop-file-validate, appstreamcli und lintian (kein Fehler), in eine
# Wurzel auf Zeit entpackt (nichts wird installiert); dort startet das Programm
# in Xvfb mit seinem Fenster, und kontorlauf schreibt dieselbe CSV wie im Bauordner.
#   paket.sh BAUORDNER KONTORLAUF SCHIRMPRUEFUNG
set -euo pipefail
Bau=$1
Kontorlauf=$2
Pruefung=$3

for Werkzeug in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli Xvfb xwininfo xdotool; do
  command -v "$Werkzeug" >/dev/null || { echo "Es fehlt $Werkzeug (./kontor installiert es)." >&2; exit 1; }
done

source "$(dirname "$0")/xumgebung.sh"

cpack -G DEB --config "$Bau/CPackConfig.cmake" -B "$Arbeit/cpack" >"$Arbeit/cpack.log" 2>&1 ||
  { cat "$Arbeit/cpack.log" >&2; echo "CPack hat kein Paket gebaut." >&2; exit 1; }
Version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$Bau/CPackConfig.cmake")
Paket="$Arbeit/cpack/kontorspiel_${Version}_amd64.deb"
[ -f "$Paket" ] || { ls "$Arbeit/cpack" >&2; echo "Kein kontorspiel_${Version}_amd64.deb." >&2; exit 1; }
echo "Paket: $(basename "$Paket"), $(stat -c %s "$Paket") Bytes"

Abh=$(dpkg-deb -f "$Paket" Depends)
grep -q 'libqt6widgets6' <<<"$Abh" && grep -q 'fonts-liberation2' <<<"$Abh" || { echo "Die Abhängigkeiten nennen Qt oder die Schrift nicht: $Abh" >&2; exit 1; }
echo "Abhängigkeiten: $Abh"

Wurzel="$Arbeit/wurzel"
dpkg-deb -x "$Paket" "$Wurzel"
Fehlt=0
for Datei in usr/bin/kontorspiel usr/bin/kontorlauf \
  usr/share/applications/de.kontorspiel.kontorspiel.desktop \
  usr/share/metainfo/de.kontorspiel.kontorspiel.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/kontorspiel.svg \
  usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/kontorspiel.png \
  usr/share/man/man1/kontorspiel.1.gz usr/share/man/man1/kontorlauf.1.gz \
  usr/share/doc/kontorspiel/copyright usr/share/doc/kontorspiel/changelog.gz; do
  [ -s "$Wurzel/$Datei" ] || { echo "Im Paket fehlt /$Datei" >&2; Fehlt=1; }
done
[ "$Fehlt" -eq 0 ] || exit 1
# Die Webseite kommt mit, wenn der Bau sie kennt.
Webseite=$(sed -n 's/^KONTOR_WEBSEITE:FILEPATH=//p' "$Bau/CMakeCache.txt")
if [ -n "$Webseite" ] && [ -f "$Webseite" ]; then
  cmp -s "$Webseite" "$Wurzel/usr/share/kontorspiel/$(basename "$Webseite")" ||
    { echo "Die Webseite $Webseite fehlt im Paket oder weicht ab." >&2; exit 1; }
  echo "Die Webseite liegt unter /usr/share/kontorspiel/."
fi

desktop-file-validate "$Wurzel/usr/share/applications/de.kontorspiel.kontorspiel.desktop"
appstreamcli validate --no-net "$Wurzel/usr/share/metainfo/de.kontorspiel.kontorspiel.metainfo.xml"
# lintian meldet Fehler mit "E:" und endet dann mit Code 2; Warnungen stehen im Protokoll.
Code=0
lintian --fail-on error "$Paket" >"$Arbeit/lintian.log" 2>&1 || Code=$?
grep -v 'running with root privileges' "$Arbeit/lintian.log" || true
[ "$Code" -eq 0 ] || { echo "lintian meldet Fehler (Code $Code)." >&2; exit 1; }
echo "desktop-file-validate, appstreamcli und lintian: ohne Fehler."

# Die Handbuchseiten nennen die Optionen.
zcat "$Wurzel/usr/share/man/man1/kontorspiel.1.gz" | grep -q 'seed' || { echo "kontorspiel.1 ohne --seed" >&2; exit 1; }
zcat "$Wurzel/usr/share/man/man1/kontorlauf.1.gz" | grep -q 'generationen' ||
  { echo "kontorlauf.1 ohne --generationen" >&2; exit 1; }

[ "$("$Wurzel/usr/bin/kontorlauf" --version)" = "kontorlauf (Kontorspiel) $Version" ] ||
  { echo "kontorlauf --version passt nicht zu $Version" >&2; exit 1; }
# kontorlauf aus dem Paket rechnet wie das im Bauordner.
QT_QPA_PLATFORM=offscreen "$Wurzel/usr/bin/kontorlauf" --seed 7 --laeufe 2 --generationen 300 --csv "$Arbeit/paket.csv" >/dev/null
QT_QPA_PLATFORM=offscreen "$Kontorlauf" --seed 7 --laeufe 2 --generationen 300 --csv "$Arbeit/bau.csv" >/dev/null
[ "$(wc -l <"$Arbeit/bau.csv")" -eq 603 ] || { echo "Die CSV hat nicht 603 Zeilen." >&2; exit 1; }
cmp "$Arbeit/paket.csv" "$Arbeit/bau.csv" || { echo "kontorlauf aus dem Paket schreibt eine andere CSV." >&2; exit 1; }
echo "kontorlauf aus dem Paket: dieselbe CSV wie im Bauordner."

# Das Programm aus dem Paket zeigt sein Fenster mit dem Gitter, "Ende" beendet es.
[ "$("$Wurzel/usr/bin/kontorspiel" --version)" = "Kontorspiel $Version" ] || { echo "--version passt nicht zu $Version" >&2; exit 1; }
starte_xvfb
"$Wurzel/usr/bin/kontorspiel" >"$Arbeit/programm.log" 2>&1 &
PPid=$!
Haupt=$(warte_auf_fenster Kontorspiel "$Arbeit/programm.log")
gitter_zu_sehen "$Pruefung" "$Haupt" "$Arbeit/schirm.png" ||
  { echo "Das Programm aus dem Paket zeigt sein Gitter nicht." >&2; exit 1; }
xdotool mousemove --window "$Haupt" 28 20 click 1
warte_auf_ende '"Ende"'
[ "$Endcode" -eq 0 ] || { echo "\"Ende\" endete mit Code $Endcode." >&2; exit 1; }
echo "Das Programm aus dem Paket startet mit seinem Fenster \"Kontorspiel\" und endet mit Code 0."
