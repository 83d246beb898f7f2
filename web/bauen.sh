#!/usr/bin/env bash
# Baut die Webseite aus dem Quellbaum QUELLE in den Ordner ZIEL: ZIEL/kontorspiel.html.
# ./kontor web und der Test Webseite.bauen rufen es beide auf, damit die Seite,
# die die Browsertests prüfen, mit denselben Schaltern entsteht wie die der Nutzer.
#   web/bauen.sh QUELLE ZIEL [JOBS]   (JOBS: sonst CMAKE_BUILD_PARALLEL_LEVEL, sonst alle Kerne)
set -euo pipefail
[ $# -ge 2 ] && [ $# -le 3 ] || { echo "Aufruf: web/bauen.sh QUELLE ZIEL [JOBS]" >&2; exit 2; }
Quelle=$1
Ziel=$2
Jobs=${3:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
command -v emcmake >/dev/null || { echo "Es fehlt emcmake (./kontor web installiert emscripten)." >&2; exit 1; }
# Debians em++ findet sein acorn mit einem Node.js, das nicht Debians ist, nur so.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$Quelle" -B "$Ziel" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DKONTOR_WARNUNGEN_SIND_FEHLER=ON >/dev/null
cmake --build "$Ziel" -j "$Jobs"
