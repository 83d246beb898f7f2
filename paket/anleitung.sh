#!/usr/bin/env bash
# Die Anleitung für den Unterricht als eine HTML-Seite: der Teil des README von
# "# Anleitung: ..." bis zur nächsten Überschrift der obersten Stufe (Zeilen in
# Codeblöcken zählen nicht), übersetzt von cmark-gfm mit Tabellen, wie das README
# auch sonst angezeigt wird. Mit VORLAGE steht sie statt einer eigenen Seite in
# der Vorlage an der Zeile <!-- Anleitung --> (die Hilfe der Webseite).
#   anleitung.sh README CMARK-GFM AUSGABE [VORLAGE]
set -euo pipefail
Readme=$1
Cmark=$2
Ausgabe=$3
Vorlage=${4:-}

Teil=$(awk '
  /^```/ { Code = !Code }
  !Code && /^# / { if (Drin) exit; if ($0 ~ /^# Anleitung:/) Drin = 1 }
  Drin' "$Readme")
[ -n "$Teil" ] || { echo "anleitung.sh: in $Readme fehlt die Überschrift \"# Anleitung: ...\"" >&2; exit 2; }
Titel=$(head -n 1 <<<"$Teil" | sed 's/^# //; s/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g')
Koerper=$("$Cmark" --extension table --to html <<<"$Teil")

# Erst ganz geschrieben, dann umbenannt: ein abgebrochener Bau hinterlässt keine halbe Seite.
if [ -n "$Vorlage" ]; then
  [ "$(grep -c '^ *<!-- Anleitung -->$' "$Vorlage")" = 1 ] ||
    { echo "anleitung.sh: in $Vorlage steht nicht genau eine Zeile <!-- Anleitung -->" >&2; exit 2; }
  Koerper=$Koerper awk '/^ *<!-- Anleitung -->$/ { print ENVIRON["Koerper"]; next } { print }' "$Vorlage" >"$Ausgabe.neu"
  mv "$Ausgabe.neu" "$Ausgabe"
  exit 0
fi
cat >"$Ausgabe.neu" <<SEITE
<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>$Titel</title>
<style>
body { font-family: sans-serif; max-width: 48em; margin: 1em auto; padding: 0 1em; line-height: 1.45; }
table { border-collapse: collapse; }
th, td { border: 1px solid #888; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
code, pre { background: #f2f2f2; }
pre { padding: 0.5em; overflow-x: auto; }
</style>
</head>
<body>
$Koerper
</body>
</html>
SEITE
mv "$Ausgabe.neu" "$Ausgabe"
