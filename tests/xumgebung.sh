# Gemeinsames der Tests in einem echten X-Server; wird mit "source" eingelesen
# (unter set -euo pipefail). Legt die Arbeitsmappe $Arbeit an und räumt sie am Ende
# mit allem, was gestartet wurde, wieder ab. Jeder gestartete Prozess wird über
# seine PID beendet, jede Wartezeit ist begrenzt.

Arbeit=$(mktemp -d)
trap x_aufraeumen EXIT
# Was das Programm sich merkt, bleibt in der Arbeitsmappe: jeder Test beginnt
# wie ein erster Start, was der Benutzer gewählt hat, stört ihn nicht.
export XDG_CONFIG_HOME="$Arbeit/konfig"
# Im Prüfbau meldete sonst die D-Bus-Bibliothek des Systems ein Leck beim Ende
# und verdürbe den Code 0; im eigenen Code bleibt jede Meldung ein Fehler.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan-fremd.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

XPid=""
WmPid=""
PPid=""
x_aufraeumen() {
  [ -n "$PPid" ] && kill "$PPid" 2>/dev/null || true
  [ -n "$WmPid" ] && kill "$WmPid" 2>/dev/null || true
  [ -n "$WmPid" ] && wait "$WmPid" 2>/dev/null || true
  [ -n "$XPid" ] && kill "$XPid" 2>/dev/null || true
  [ -n "$XPid" ] && wait "$XPid" 2>/dev/null || true
  rm -rf "$Arbeit"
}

# Xvfb sucht sich selbst eine freie Anzeige und meldet sie, sobald es bereit ist.
# -noreset: sonst setzt sich der Server zurück, sobald sein letzter Client geht
# (etwa die Bereitschaftsprobe oder xrdb), verliert dabei die Ressourcen am
# Wurzelfenster und weist Verbindungen ab, die in diesen Augenblick fallen.
# Bereit heißt hier, dass ein Programm sich auch verbinden kann; gelingt das nicht,
# wird ein neuer Xvfb versucht, höchstens dreimal.
starte_xvfb() {
  for _ in 1 2 3; do
    rm -f "$Arbeit/anzeige"
    Xvfb -displayfd 3 -noreset -screen 0 "${XVFB_SCHIRM:-1280x1024}x24" -nolisten tcp 3>"$Arbeit/anzeige" 2>"$Arbeit/xvfb.log" &
    XPid=$!
    for _ in $(seq 100); do
      [ -s "$Arbeit/anzeige" ] && break
      kill -0 "$XPid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$Arbeit/anzeige" ]; then
      export DISPLAY=":$(tr -d '[:space:]' <"$Arbeit/anzeige")"
      export QT_QPA_PLATFORM=xcb
      for _ in $(seq 20); do
        xwininfo -root >/dev/null 2>&1 && return 0
        sleep 0.1
      done
      echo "Keine Verbindung zu Xvfb auf $DISPLAY; ein neuer Versuch." >&2
    else
      echo "Xvfb meldet keine Anzeige; ein neuer Versuch." >&2
    fi
    cat "$Arbeit/xvfb.log" >&2
    kill "$XPid" 2>/dev/null || true
    wait "$XPid" 2>/dev/null || true
    XPid=""
  done
  echo "Xvfb ist nicht gestartet." >&2
  exit 1
}

# openbox als Fenstermanager; bereit ist er, sobald er sich am Wurzelfenster einträgt.
# Seine Einstellungen und sein Zwischenspeicher bleiben in der Arbeitsmappe.
starte_openbox() {
  # Ein openbox, das die eben bereite Anzeige nicht öffnen kann, bekommt einen
  # zweiten und dritten Versuch.
  for Versuch in 1 2 3; do
    XDG_CONFIG_HOME="$Arbeit/konfig" XDG_CACHE_HOME="$Arbeit/cache" openbox --sm-disable >"$Arbeit/openbox.log" 2>&1 &
    WmPid=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$WmPid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$WmPid" 2>/dev/null; then
      echo "openbox meldet sich nicht am X-Server an." >&2
      exit 1
    fi
    cat "$Arbeit/openbox.log" >&2
    echo "openbox ist auf $DISPLAY nicht gestartet (Versuch $Versuch); Xvfb:" >&2
    cat "$Arbeit/xvfb.log" >&2
    WmPid=""
    sleep 0.3
  done
  exit 1
}

# Der Rahmen eines Fensters auf dem Schirm, samt dem des Fenstermanagers: "X Y B H"
rahmen() {
  local Info L R O U
  Info=$(xwininfo -id "$1")
  read -r L R O U <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  local X Y B H
  X=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$Info")
  Y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$Info")
  B=$(awk '/Width:/ { print $2 }' <<<"$Info")
  H=$(awk '/Height:/ { print $2 }' <<<"$Info")
  echo "$((X - ${L:-0})) $((Y - ${O:-0})) $((B + ${L:-0} + ${R:-0})) $((H + ${O:-0} + ${U:-0}))"
}

# Ob zwei Rahmen ("X Y B H") ganz im Schirm B × H liegen und sich nicht überdecken; sonst eine Meldung
nebeneinander_im_schirm() {
  local SB=$1 SH=$2 A B
  read -r -a A <<<"$3"
  read -r -a B <<<"$4"
  for R in "${A[*]}" "${B[*]}"; do
    read -r X Y W H <<<"$R"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + W)) -le "$SB" ] && [ $((Y + H)) -le "$SH" ] ||
      { echo "Rahmen $R reicht über den Schirm $SB × $SH hinaus"; return 1; }
  done
  if [ $((A[0] + A[2])) -gt "${B[0]}" ] && [ $((B[0] + B[2])) -gt "${A[0]}" ] &&
     [ $((A[1] + A[3])) -gt "${B[1]}" ] && [ $((B[1] + B[3])) -gt "${A[1]}" ]; then
    echo "Die Rahmen $3 und $4 überdecken sich"
    return 1
  fi
}

# Die Kennung des sichtbaren Fensters mit genau diesem Titel
fenster() {
  # Ein Fenster kann während der Abfrage verschwinden, das letzte geprüfte
  # unsichtbar sein, und head schließt die Leitung früh: unter pipefail hieße
  # jedes davon einen Fehler, und set -e endete den Test still. Es heißt nur:
  # noch keins.
  { xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" '$2 == t { print $1 }' | while read -r Id; do
    xwininfo -id "$Id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$Id"
  done | head -n 1; } || true
}

# Wartet bis zu 15 s auf das sichtbare Fenster mit dem Titel $1 und gibt seine Kennung aus;
# endet das Programm $PPid vorher, bricht der Test mit seinem Protokoll $2 ab.
warte_auf_fenster() {
  local Id=""
  for _ in $(seq 150); do
    Id=$(fenster "$1")
    [ -n "$Id" ] && { echo "$Id"; return 0; }
    kill -0 "$PPid" 2>/dev/null || { cat "$2" >&2; echo "Das Programm ist vorzeitig beendet." >&2; exit 1; }
    sleep 0.1
  done
  echo "Kein sichtbares Fenster \"$1\"." >&2
  exit 1
}

# Startet "$@" mit dem Protokoll $1 im Hintergrund ($PPid) und wartet wie
# warte_auf_fenster auf sein Fenster "Kontorspiel"; dessen Kennung steht dann in
# $Fenster. Nicht in einer Unter-Shell aufrufen: ein neuer Xvfb setzt DISPLAY.
# Erreicht das Programm die Anzeige nicht (auf einer voll belasteten Maschine
# kam das vor, bei laufendem Xvfb), gilt das nicht als Fehler des Programms:
# ist Xvfb nicht mehr erreichbar, kommt ein neuer, und das Programm startet
# noch einmal, höchstens dreimal.
starte_programm() {
  local Log=$1 Versuch
  shift
  for Versuch in 1 2 3; do
    "$@" >"$Log" 2>&1 &
    PPid=$!
    for _ in $(seq 150); do
      Fenster=$(fenster Kontorspiel)
      [ -n "$Fenster" ] && return 0
      kill -0 "$PPid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -z "$Fenster" ] && ! kill -0 "$PPid" 2>/dev/null && grep -q "keine Anzeige erreichbar" "$Log"; then
      echo "Das Programm erreichte $DISPLAY nicht (Versuch $Versuch)." >&2
      if ! xwininfo -root >/dev/null 2>&1; then
        echo "Xvfb ist nicht erreichbar; ein neuer:" >&2
        cat "$Arbeit/xvfb.log" >&2 || true
        kill "$XPid" 2>/dev/null || true
        wait "$XPid" 2>/dev/null || true
        starte_xvfb
      fi
      continue
    fi
    kill -0 "$PPid" 2>/dev/null || { cat "$Log" >&2; echo "Das Programm ist vorzeitig beendet." >&2; exit 1; }
    echo "Kein sichtbares Fenster \"Kontorspiel\"." >&2
    exit 1
  done
  cat "$Log" >&2
  echo "Das Programm erreichte die Anzeige dreimal nicht." >&2
  exit 1
}

# Wartet bis zu 10 s, bis das Programm $PPid von selbst endet; sein Code steht dann in $Endcode.
# Nicht in einer Unter-Shell aufrufen: nur die startende Shell kann auf ihr Kind warten.
warte_auf_ende() {
  for _ in $(seq 100); do
    kill -0 "$PPid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$PPid" 2>/dev/null; then
    echo "$1 hat das Programm nicht beendet." >&2
    exit 1
  fi
  Endcode=0
  wait "$PPid" || Endcode=$?
  PPid=""
}

# Ob das Fenster $2 das ganze Gitter zeigt, geprüft mit der Schirmprüfung $1, die das
# Bild nach $3 schreibt; bis das Gitter gemalt ist, kann es einen Augenblick dauern.
gitter_zu_sehen() {
  for _ in $(seq 20); do
    timeout 20 "$1" "$2" "$3" >/dev/null && return 0
    sleep 0.25
  done
  return 1
}

# Ob das Fenster jedes der Bilder als Symbol trägt (_NET_WM_ICON), Pixel für Pixel
# (-len: sonst kürzt xprop die größten);
# SYMBOLWERTE schreibt ein Bild so, wie xprop die Eigenschaft zeigt.
#   traegt_symbol FENSTER SYMBOLWERTE BILD.png ...
traegt_symbol() {
  local Fenster=$1 Werte=$2 Bild
  shift 2
  xprop -len 4000000 -id "$Fenster" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = \(.*\)/, \1, /p' >"$Arbeit/symbol"
  [ -s "$Arbeit/symbol" ] || { echo "Das Fenster $Fenster trägt kein Symbol." >&2; return 1; }
  for Bild in "$@"; do
    echo ", $(QT_QPA_PLATFORM=offscreen "$Werte" "$Bild"), " >"$Arbeit/bild"
    grep -qF -f "$Arbeit/bild" "$Arbeit/symbol" ||
      { echo "Das Symbol des Fensters $Fenster enthält $Bild nicht." >&2; return 1; }
  done
}
