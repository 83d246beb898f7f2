#!/usr/bin/env bash
# Das Debian-Paket aus dem Bauordner: gebaut mit CPack, geprüft mit
# desktop-file-validate, appstreamcli und lintian (kein Fehler), in eine
# Wurzel auf Zeit entpackt (nichts wird installiert); dort startet das Programm
# in Xvfb mit seinem Fenster und Symbol, und kontorlauf schreibt dieselbe CSV wie
# im Bauordner, ebenso das Python-Modul, wenn der Bau es hat. Dazu Lizenz,
# Anleitung und Handbuchseite.
#   paket.sh BAUORDNER KONTORLAUF SCHIRMPRUEFUNG SYMBOLWERTE QUELLORDNER [TESTSEITE]
# TESTSEITE: die Seite der Browsertests, die das Paket ohne KONTOR_WEBSEITE mitnimmt.
set -euo pipefail
Bau=$1
Kontorlauf=$2
Pruefung=$3
Werte=$4
Quellen=$5
Testseite=${6:-}

for Werkzeug in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli Xvfb xwininfo xprop xdotool; do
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
grep -q 'qt6-translations-l10n' <<<"$Abh" || { echo "Die Abhängigkeiten nennen Qts Übersetzungen nicht: $Abh" >&2; exit 1; }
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
  usr/share/doc/kontorspiel/copyright usr/share/doc/kontorspiel/changelog.gz \
  usr/share/doc/kontorspiel/anleitung.html usr/share/doc-base/kontorspiel.kontorspiel; do
  [ -s "$Wurzel/$Datei" ] || { echo "Im Paket fehlt /$Datei" >&2; Fehlt=1; }
done
[ "$Fehlt" -eq 0 ] || exit 1
# Die Webseite kommt mit, wenn der Bau sie kennt.
Webseite=$(sed -n 's/^KONTOR_WEBSEITE:FILEPATH=//p' "$Bau/CMakeCache.txt")
[ -n "$Webseite" ] || Webseite=$Testseite
if [ -n "$Webseite" ] && [ -f "$Webseite" ]; then
  cmp -s "$Webseite" "$Wurzel/usr/share/kontorspiel/$(basename "$Webseite")" ||
    { echo "Die Webseite $Webseite fehlt im Paket oder weicht ab." >&2; exit 1; }
  echo "Die Webseite liegt unter /usr/share/kontorspiel/."
fi

# Auch Hinweise zählen, etwa auf mehr als eine Hauptkategorie.
Eintrag="$Wurzel/usr/share/applications/de.kontorspiel.kontorspiel.desktop"
Meldungen=$(desktop-file-validate "$Eintrag" 2>&1) && [ -z "$Meldungen" ] ||
  { echo "desktop-file-validate: $Meldungen" >&2; exit 1; }
Metainfo="$Wurzel/usr/share/metainfo/de.kontorspiel.kontorspiel.metainfo.xml"
appstreamcli validate --no-net --pedantic "$Metainfo" ||
  { echo "appstreamcli meldet etwas zu den AppStream-Daten." >&2; exit 1; }
# lintian endet mit Code 2, wenn es einen Fehler ("E:") oder eine Warnung ("W:") meldet.
Code=0
lintian --fail-on error,warning "$Paket" >"$Arbeit/lintian.log" 2>&1 || Code=$?
grep -v 'running with root privileges' "$Arbeit/lintian.log" || true
[ "$Code" -eq 0 ] || { echo "lintian meldet Fehler oder Warnungen (Code $Code)." >&2; exit 1; }
echo "desktop-file-validate, appstreamcli und lintian: ohne Fehler und Warnungen."

# Die Lizenz: MIT in LICENSE, in copyright in Debians maschinenlesbarer Form mit
# demselben Text und Urheber (Expat ist dort der Name der MIT-Lizenz), in AppStream als MIT.
Copyright="$Wurzel/usr/share/doc/kontorspiel/copyright"
head -n 1 "$Copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  { echo "copyright ist nicht im maschinenlesbaren Format." >&2; exit 1; }
grep -qx 'License: Expat' "$Copyright" || { echo "copyright nennt die MIT-Lizenz (Expat) nicht." >&2; exit 1; }
Urheber=$(sed -n 's/^Copyright (c) //p' "$Quellen/LICENSE")
[ -n "$Urheber" ] && grep -qxF "Copyright: $Urheber" "$Copyright" ||
  { echo "copyright nennt nicht den Urheber aus LICENSE ($Urheber)." >&2; exit 1; }
# Der Text des eigenen Absatzes "License: Expat" ohne Einrückung, " ." als Leerzeile
awk 'Text && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next } { Text = 0 }
     Leer && $0 == "License: Expat" { Text = 1 } { Leer = ($0 == "") }' "$Copyright" >"$Arbeit/lizenz"
sed -n '/^Permission is hereby granted/,$p' "$Quellen/LICENSE" | cmp -s - "$Arbeit/lizenz" ||
  { echo "copyright hat einen anderen Lizenztext als LICENSE." >&2; exit 1; }
grep -q '^MIT License$' "$Quellen/LICENSE" || { echo "LICENSE ist nicht die MIT-Lizenz." >&2; exit 1; }
grep -q '<project_license>MIT</project_license>' "$Metainfo" || { echo "AppStream nennt die Lizenz MIT nicht." >&2; exit 1; }
echo "Lizenz: MIT in LICENSE, copyright und AppStream."

# Die Anleitung: der Teil des README für den Unterricht, ohne den für Entwickler.
Anleitung="$Wurzel/usr/share/doc/kontorspiel/anleitung.html"
for Stelle in '<h1>Anleitung: das Kontorspiel im Unterricht</h1>' '<h2>Die Knöpfe</h2>' '<h2>Das Diagramm lesen</h2>' \
  '<h2>Auf Schulrechnern installieren</h2>' '<h2>Versuche für den Unterricht</h2>' '<td>Einzelschritt (Bild ab)</td>' '<meta charset="utf-8">'; do
  grep -qF "$Stelle" "$Anleitung" || { echo "In der Anleitung fehlt $Stelle" >&2; exit 1; }
done
! grep -qE '<h1>Kontorspiel</h1>|<h2>Aufbau</h2>|<h2>Messungen</h2>' "$Anleitung" ||
  { echo "Die Anleitung enthält den Teil für Entwickler." >&2; exit 1; }
echo "Die Anleitung liegt als HTML unter /usr/share/doc/kontorspiel/."

# Die Handbuchseiten nennen die Optionen; die des Programms auch Knöpfe, Farben und Regel.
zcat "$Wurzel/usr/share/man/man1/kontorspiel.1.gz" >"$Arbeit/kontorspiel.1"
grep -q 'seed' "$Arbeit/kontorspiel.1" || { echo "kontorspiel.1 ohne --seed" >&2; exit 1; }
# Deutsch bis in die Überschriften, die help2man selbst setzt
for Seite in kontorspiel kontorlauf; do
  zcat "$Wurzel/usr/share/man/man1/$Seite.1.gz" >"$Arbeit/$Seite.1"
  for Abschnitt in BEZEICHNUNG BESCHREIBUNG; do
    grep -qx "\.SH $Abschnitt" "$Arbeit/$Seite.1" || { echo "$Seite.1 ohne Abschnitt $Abschnitt" >&2; exit 1; }
  done
  ! grep -qE '^\.SH "?(NAME|SYNOPSIS|DESCRIPTION|OPTIONS|SEE ALSO)"?$|User Commands' "$Arbeit/$Seite.1" ||
    { echo "$Seite.1 hat englische Überschriften" >&2; exit 1; }
done
for Abschnitt in KNÖPFE "\"QUADRATE UND TASTEN\"" FARBEN REGEL; do
  grep -qx "\.SH $Abschnitt" "$Arbeit/kontorspiel.1" || { echo "kontorspiel.1 ohne Abschnitt $Abschnitt" >&2; exit 1; }
done
for Knopf in Ende Start Stop Einzelschritt Neustart Diagramm Zurück Kontrastfarben 'Versuch …' Schrittweite: \
  'Achsen und Zahlen' 'Daten sichern …' 'Bild sichern …'; do
  grep -qx "\.B $Knopf" "$Arbeit/kontorspiel.1" || { echo "kontorspiel.1 beschreibt den Knopf $Knopf nicht" >&2; exit 1; }
done
for Farbe in 'grün' 'rot' 'gelb' 'blau'; do
  grep -qx "\.B $Farbe" "$Arbeit/kontorspiel.1" || { echo "kontorspiel.1 nennt die Farbe $Farbe nicht" >&2; exit 1; }
done
grep -q 'übernimmt jeder die Strategie des Nachbarn' "$Arbeit/kontorspiel.1" ||
  { echo "kontorspiel.1 beschreibt die Regel nicht" >&2; exit 1; }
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

# Das Python-Modul, wenn der Bau es hat: in Debians Pfad für python3, geladen von
# Debians python3 aus der entpackten Wurzel, fern vom Bauordner, mit denselben
# Zahlen wie kontorlauf.
if [ "$(sed -n 's/^KONTOR_PYTHON:BOOL=//p' "$Bau/CMakeCache.txt")" = ON ]; then
  Pfad="$Wurzel/usr/lib/python3/dist-packages"
  Module=("$Pfad"/kontorspiel/_kern.cpython-*.so)
  [ -s "$Pfad/kontorspiel/__init__.py" ] && [ -s "${Module[0]}" ] ||
    { echo "Im Paket fehlt das Python-Modul unter /usr/lib/python3/dist-packages/kontorspiel." >&2; exit 1; }
  grep -q 'python3-numpy' <<<"$Abh" && grep -q 'python3 (>= ' <<<"$Abh" ||
    { echo "Die Abhängigkeiten nennen python3 oder python3-numpy nicht: $Abh" >&2; exit 1; }
  # Im Prüfbau ist das Modul mit den Sanitizern gebaut: deren Laufzeit muss Python vorab laden.
  Vorladen=()
  Modul=$(find "$Pfad/kontorspiel" -name '_kern*.so' | head -n 1)
  if ldd "$Modul" 2>/dev/null | grep -q libasan; then
    Vorladen=(env "LD_PRELOAD=$(gcc -print-file-name=libasan.so) $(gcc -print-file-name=libubsan.so)"
              ASAN_OPTIONS=detect_leaks=0)
  fi
  (cd "$Arbeit" && PYTHONPATH="$Pfad" "${Vorladen[@]}" /usr/bin/python3 -c '
import sys, kontorspiel
assert kontorspiel.__file__.startswith(sys.argv[1]), kontorspiel.__file__
r = kontorspiel.reihe(7, 2, 300)
with open("modul.csv", "w") as f:
    f.write("seed,generation,naiv,boese,gewitzt,gesamtgewinn\n")
    for k in range(2):
        for g in range(301):
            f.write(",".join(map(str, [r.seed[k], g, *r.zaehlung[k, g], r.gesamtgewinn[k, g]])) + "\n")
' "$Pfad") || { echo "Das Python-Modul aus dem Paket lädt oder rechnet nicht." >&2; exit 1; }
  cmp "$Arbeit/modul.csv" "$Arbeit/bau.csv" || { echo "Das Python-Modul aus dem Paket rechnet anders als kontorlauf." >&2; exit 1; }
  echo "Das Python-Modul aus dem Paket lädt mit /usr/bin/python3 und rechnet wie kontorlauf."
fi

# Das Programm aus dem Paket zeigt sein Fenster mit dem Gitter, "Ende" beendet es.
[ "$("$Wurzel/usr/bin/kontorspiel" --version)" = "Kontorspiel $Version" ] || { echo "--version passt nicht zu $Version" >&2; exit 1; }
starte_xvfb
"$Wurzel/usr/bin/kontorspiel" >"$Arbeit/programm.log" 2>&1 &
PPid=$!
Haupt=$(warte_auf_fenster Kontorspiel "$Arbeit/programm.log")
gitter_zu_sehen "$Pruefung" "$Haupt" "$Arbeit/schirm.png" ||
  { echo "Das Programm aus dem Paket zeigt sein Gitter nicht." >&2; exit 1; }
# Symbol und Zuordnung zum Startmenü: das Fenster trägt die Bilder des Pakets, ohne
# dass sie installiert sind, und WM_CLASS ist, was der Eintrag erwartet.
Bilder=("$Wurzel"/usr/share/icons/hicolor/*x*/apps/kontorspiel.png)
traegt_symbol "$Haupt" "$Werte" "${Bilder[@]}"
grep -qx 'Icon=kontorspiel' "$Eintrag" || { echo "Der Eintrag nennt das Symbol kontorspiel nicht." >&2; exit 1; }
Klasse=$(sed -n 's/^StartupWMClass=//p' "$Eintrag")
xprop -id "$Haupt" WM_CLASS | grep -qF "= \"$Klasse\", \"$Klasse\"" ||
  { echo "WM_CLASS $(xprop -id "$Haupt" WM_CLASS) passt nicht zu StartupWMClass=$Klasse." >&2; exit 1; }
echo "Das Fenster trägt das Symbol in ${#Bilder[@]} Größen, WM_CLASS ist $Klasse wie im Eintrag."
xdotool mousemove --window "$Haupt" 28 20 click 1
warte_auf_ende '"Ende"'
[ "$Endcode" -eq 0 ] || { echo "\"Ende\" endete mit Code $Endcode." >&2; exit 1; }
echo "Das Programm aus dem Paket startet mit seinem Fenster \"Kontorspiel\" und endet mit Code 0."
