#!/usr/bin/env bash
# Langer Lauf ohne Fenster: kontorlauf über viele Generationen in einem Lauf.
# Geprüft wird jede Zeile der CSV (Summe der Strategien 2500, Gesamtgewinn 0 bis
# 380.000, Generationen lückenlos) und dass der Speicher flach bleibt: die
# Spitze des belegten Speichers bei N Generationen in derselben Größenordnung
# wie bei 1.000.
#   tests/dauerlauf.sh KONTORLAUF [N]
set -euo pipefail
Programm=$1
N=${2:-1000000}
Ordner=$(mktemp -d)
trap 'rm -rf "$Ordner"' EXIT

# Lässt kontorlauf über n Generationen laufen, prüft die CSV und gibt die
# Speicherspitze in kB aus (GNU time, höchster residenter Speicher).
lauf() {
  local n=$1
  mkfifo "$Ordner/csv-$n"
  awk -F, -v n="$n" '
    NR == 1 { if ($0 != "seed,generation,naiv,boese,gewitzt,gesamtgewinn") { print "falscher Kopf: " $0; exit 1 } next }
    {
      if ($2 != NR - 2) { print "Generation " $2 " statt " NR - 2; exit 1 }
      if ($3 + $4 + $5 != 2500) { print "Generation " $2 ": Summe " $3 + $4 + $5; exit 1 }
      if ($6 < 0 || $6 > 380000) { print "Generation " $2 ": Gesamtgewinn " $6; exit 1 }
      if ($6 < min || NR == 2) min = $6
      if ($6 > max) max = $6
    }
    END { if (NR - 2 != n) { print "nur " NR - 2 " Generationen"; exit 1 }
          printf "  %d Generationen, Gesamtgewinn von %d bis %d\n", n, min, max > "/dev/stderr" }
  ' "$Ordner/csv-$n" &
  local Pruefer=$!
  /usr/bin/time -f %M -o "$Ordner/spitze-$n" \
    "$Programm" --seed 20261222 --generationen "$n" --csv "$Ordner/csv-$n" --threads 1 >/dev/null
  wait "$Pruefer"
  cat "$Ordner/spitze-$n"
}

echo "Dauerlauf: Startwert 20261222" >&2
Klein=$(lauf 1000)
Gross=$(lauf "$N")
echo "  Speicherspitze: $Klein kB bei 1000, $Gross kB bei $N Generationen" >&2
if [ "$Gross" -gt $((Klein * 3)) ]; then
  echo "Der Speicher wächst mit der Länge des Laufs." >&2
  exit 1
fi
