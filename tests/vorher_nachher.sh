#!/usr/bin/env bash
# kontorlauf rechnet und zeichnet wie der Stand, von dem tests/vorher stammt:
# CSV und beide Bilder für zwei Startwerte über 500 Generationen, Byte für Byte.
set -euo pipefail
kontorlauf=$1
vorher=$(dirname "$0")/vorher
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for s in 7 3141592653; do
  "$kontorlauf" --seed "$s" --generationen 500 --csv "$tmp/lauf-$s.csv" \
    --gitter "$tmp/gitter-$s.png" --diagramm "$tmp/diagramm-$s.png" >/dev/null
  for f in lauf-$s.csv gitter-$s.png diagramm-$s.png; do
    cmp "$vorher/$f" "$tmp/$f" || { echo "$f weicht ab" >&2; exit 1; }
  done
done
echo "CSV und Bilder wie vorher"
