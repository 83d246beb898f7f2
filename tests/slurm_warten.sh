#!/usr/bin/env bash
# Das Warten von tools/kontorlauf-slurm ohne Cluster: sbatch nimmt an, squeue
# spielt eine Warteschlange Schritt für Schritt ab (je Blick von kontorlauf-slurm
# einen), und das Zusammenfügen erledigt die Attrappe selbst. Auf einem Terminal
# (script) steht, wie viele Aufgaben fertig sind, sobald sich das ändert; ein
# Grund zum Warten steht einmal da und wieder nur, wenn er sich ändert, auch wenn
# er von Aufgabe zu Aufgabe wandert. Nach --fortsetzen nennt es, was wirklich
# abgeht; --csv gibt der Zeitreihe einen Namen, verdichtet wie bei kontorlauf.
#   slurm_warten.sh KONTORLAUF KONTORLAUF-SLURM
set -euo pipefail
kontorlauf=$(realpath "$1")
skript=$(realpath "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
command -v script >/dev/null || { echo "script (util-linux) fehlt" >&2; exit 77; }

mkdir "$tmp/bin"
cat >"$tmp/bin/sbatch" <<'ATTRAPPE'
#!/usr/bin/env bash
echo "sbatch $*" >>"$AUFRUFE"
case " $* " in
  *" --test-only "*) exit 0 ;;
  *" --dependency="*) echo 101 ;;
  *) echo 100 ;;
esac
ATTRAPPE
cat >"$tmp/bin/scontrol" <<'ATTRAPPE'
#!/usr/bin/env bash
[ "$*" = "show config" ] && echo 'MaxArraySize            = 1001'
ATTRAPPE
# Die Warteschlange: Schritt n ist die Zeile n von SCHRITTE, "Jobs|übrige Aufgaben"
# (Jobs als %F %i %T %r durch ; getrennt, leer: alles vorbei). Die Jobs schreiben
# den Schritt fort; ist keiner mehr da, steht der Ausgang des Zusammenfügens da.
cat >"$tmp/bin/squeue" <<'ATTRAPPE'
#!/usr/bin/env bash
echo "squeue $*" >>"$AUFRUFE"
n=$(cat "$SCHRITT" 2>/dev/null || echo 0)
if [[ " $* " == *" -r "* ]]; then
  zeile=$(sed -n "${n}p" "$SCHRITTE")
  rest=${zeile#*|}
  if [ "$rest" = weg ]; then echo "slurm_load_jobs error: Invalid job id specified" >&2; exit 1; fi
  for ((i = 0; i < rest; i++)); do echo "100_$i"; done
  exit 0
fi
n=$((n + 1))
echo "$n" >"$SCHRITT"
zeile=$(sed -n "${n}p" "$SCHRITTE")
jobs=${zeile%%|*}
if [ -z "$jobs" ]; then
  reihe=$(echo "$ZIEL"/teile/reihe-*)
  printf '0\n' >"$reihe/ausgang"
  echo "Zusammenfassung der Attrappe" >"$ZIEL/zusammenfassung.txt"
  exit 0
fi
tr ';' '\n' <<<"$jobs"
ATTRAPPE
printf '#!/usr/bin/env bash\necho "scancel $*" >>"$AUFRUFE"\n' >"$tmp/bin/scancel"
chmod +x "$tmp/bin/"*
export PATH="$tmp/bin:$PATH" AUFRUFE="$tmp/aufrufe" SCHRITT="$tmp/schritt" SCHRITTE="$tmp/schritte" ZIEL="$tmp/ziel"
unset SLURM_CPUS_PER_TASK

fehler=0
falsch() {
  echo "FEHLER: $*" >&2
  fehler=1
}

cat >"$SCHRITTE" <<'SCHRITTE'
100 100_[0-3] PENDING Resources;101 101 PENDING Dependency|4
100 100_0 RUNNING None;100 100_[1-3] PENDING Resources;101 101 PENDING Dependency|4
100 100_1 RUNNING None;100 100_[2-3] PENDING Resources;101 101 PENDING Dependency|3
100 100_2 RUNNING None;100 100_3 PENDING Priority;101 101 PENDING Dependency|2
100 100_3 PENDING Resources;101 101 PENDING Dependency|1
101 101 RUNNING None|weg
|weg
SCHRITTE

# Auf einem Terminal; script gibt Terminal und Fehlerausgabe zusammen wieder.
# ruf ARGUMENTE: die Ausgabe ohne Wagenrücklauf in $tmp/ausgabe
ruf() {
  rm -rf "$SCHRITT" "$AUFRUFE" "$ZIEL"
  local befehl
  printf -v befehl '%q ' "$skript" --kontorlauf "$kontorlauf" --ziel "$ZIEL" "$@"
  script -qec "$befehl" /dev/null </dev/null | tr -d '\r' >"$tmp/ausgabe"
}
ruf --seed 1 --laeufe 8 --je-aufgabe 2 --generationen 3
erwartet='kontorlauf-slurm: 8 Läufe in 4 Aufgaben, Startwerte 1 bis 8
kontorlauf-slurm: Job-Array 100, Zusammenfügen als Job 101; Logs in '$ZIEL'/teile/reihe-1-8-2-3
kontorlauf-slurm: Job 100_[0-3] wartet: Resources
kontorlauf-slurm: 0 von 4 Aufgaben fertig
kontorlauf-slurm: 1 von 4 Aufgaben fertig
kontorlauf-slurm: Job 100_3 wartet: Priority
kontorlauf-slurm: 2 von 4 Aufgaben fertig
kontorlauf-slurm: Job 100_3 wartet: Resources
kontorlauf-slurm: 3 von 4 Aufgaben fertig
kontorlauf-slurm: 4 von 4 Aufgaben fertig
Zusammenfassung der Attrappe
kontorlauf-slurm: fertig, '$ZIEL'/alle.csv, '$ZIEL'/ergebnis.csv, '$ZIEL'/zusammenfassung.txt und '$ZIEL'/protokoll.json'
[ "$(cat "$tmp/ausgabe")" = "$erwartet" ] || falsch "auf dem Terminal:
$(diff <(echo "$erwartet") "$tmp/ausgabe")"

# Ohne Terminal keine Zahl der fertigen Aufgaben, die Gründe wie dort
rm -rf "$SCHRITT" "$ZIEL"
"$skript" --kontorlauf "$kontorlauf" --ziel "$ZIEL" --seed 1 --laeufe 8 --je-aufgabe 2 --generationen 3 \
  >/dev/null 2>"$tmp/ausgabe" || falsch "ohne Terminal endete es mit $?: $(cat "$tmp/ausgabe")"
grep -q "Aufgaben fertig" "$tmp/ausgabe" && falsch "ohne Terminal: $(cat "$tmp/ausgabe")"
[ "$(grep -c wartet "$tmp/ausgabe")" = 3 ] || falsch "ohne Terminal, die Gründe: $(cat "$tmp/ausgabe")"

# --fortsetzen mit zwei fertigen Teilen (0 und 2, wie ihre Aufgaben sie rechnen): es
# gehen die Aufgaben 1 und 3 ab, mit 2 + 1 Läufen, und so sagt es das Skript.
rm -rf "$ZIEL"
reihe=$ZIEL/teile/reihe-1-7-2-3
mkdir -p "$reihe"
for teil in 0:1:2 2:5:2; do
  IFS=: read -r i erster anzahl <<<"$teil"
  "$kontorlauf" --seed "$erster" --laeufe "$anzahl" --generationen 3 --threads 1 --protokoll "$reihe/teil-$i.json" \
    --csv "$reihe/teil-$i.csv" --ergebnis "$reihe/ergebnis-$i.csv" >/dev/null
done
rm -f "$SCHRITT" "$AUFRUFE"
"$skript" --kontorlauf "$kontorlauf" --ziel "$ZIEL" --seed 1 --laeufe 7 --je-aufgabe 2 --generationen 3 --fortsetzen \
  >/dev/null 2>"$tmp/ausgabe" || falsch "--fortsetzen endete mit $?: $(cat "$tmp/ausgabe")"
grep -q "^kontorlauf-slurm: 3 Läufe in 2 Aufgaben (Aufgaben 1,3) von 7 Läufen in 4 Aufgaben$" "$tmp/ausgabe" ||
  falsch "--fortsetzen nennt nicht, was abgeht: $(cat "$tmp/ausgabe")"
grep -q -- "--array=1,3 " "$AUFRUFE" || falsch "--fortsetzen schickte nicht 1,3: $(grep sbatch "$AUFRUFE")"

# --csv: der Name geht an das Zusammenfügen; falsche Namen enden mit 2, ohne abzuschicken
rm -rf "$ZIEL" "$SCHRITT" "$AUFRUFE"
"$skript" --kontorlauf "$kontorlauf" --ziel "$ZIEL" --seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 \
  --csv alle.csv.zst >/dev/null 2>"$tmp/ausgabe" || falsch "--csv alle.csv.zst endete mit $?: $(cat "$tmp/ausgabe")"
grep -q -- "--dependency=.* --nur-zusammenfuehren .*--csv alle.csv.zst" "$AUFRUFE" ||
  falsch "--csv kam nicht beim Zusammenfügen an: $(grep dependency "$AUFRUFE")"
grep -q "fertig, $ZIEL/alle.csv.zst, " "$tmp/ausgabe" || falsch "--csv alle.csv.zst: $(cat "$tmp/ausgabe")"
for falscher in "a/b.csv|kein Name auf .csv" "alle.txt|kein Name auf .csv" ".x.csv|kein Name auf .csv" \
  "ergebnis.csv|schon der Name der Endstände" "alle.csv.gz --ohne-zeitreihe|schließen sich aus"; do
  rm -f "$AUFRUFE"
  # shellcheck disable=SC2086
  if ausgabe=$("$skript" --kontorlauf "$kontorlauf" --ziel "$ZIEL" --seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 \
    --csv ${falscher%|*} 2>&1 >/dev/null); then code=0; else code=$?; fi
  [ "$code" = 2 ] && [[ $ausgabe == *"${falscher#*|}"* ]] || falsch "--csv ${falscher%|*}: $code, $ausgabe"
  ! grep -q '^sbatch .*--parsable' "$AUFRUFE" 2>/dev/null || falsch "--csv ${falscher%|*} schickte ab"
done

# Die Zusammenführung mit dem Namen selbst: kontorlauf verdichtet die Zeitreihe
rm -rf "$ZIEL"
reihe=$ZIEL/teile/reihe-1-4-2-3
mkdir -p "$reihe"
for teil in 0:1 1:3; do
  IFS=: read -r i erster <<<"$teil"
  "$kontorlauf" --seed "$erster" --laeufe 2 --generationen 3 --threads 1 --protokoll "$reihe/teil-$i.json" \
    --csv "$reihe/teil-$i.csv" --ergebnis "$reihe/ergebnis-$i.csv" >/dev/null
done
"$skript" --kontorlauf "$kontorlauf" --ziel "$ZIEL" --seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 \
  --nur-zusammenfuehren --csv alle.csv.zst >/dev/null 2>"$tmp/ausgabe" || falsch "zusammenfügen: $(cat "$tmp/ausgabe")"
"$kontorlauf" --seed 1 --laeufe 4 --generationen 3 --csv "$tmp/lokal.csv" >/dev/null
cmp -s <(zstd -dcq "$ZIEL/alle.csv.zst") "$tmp/lokal.csv" || falsch "alle.csv.zst entpackt ist nicht die lokale Zeitreihe"
[ ! -e "$ZIEL/alle.csv" ] || falsch "neben alle.csv.zst liegt alle.csv"

[ "$fehler" = 0 ] && echo "kontorlauf-slurm wartet wie beschrieben"
exit "$fehler"
