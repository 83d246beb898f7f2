#!/usr/bin/env bash
# Die Eingaben von tools/kontorlauf-slurm ohne Cluster: sbatch, scontrol, squeue
# und scancel sind hier Attrappen, die jeden Aufruf festhalten; das Abschicken
# (sbatch ohne --test-only) lehnen sie ab. So zeigt sich, was das Skript
# abschicken würde und dass eine falsche Eingabe nichts abschickt.
#   slurm_eingaben.sh KONTORLAUF KONTORLAUF-SLURM
set -euo pipefail
kontorlauf=$(realpath "$1")
skript=$(realpath "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir "$tmp/bin"
cat >"$tmp/bin/sbatch" <<'ATTRAPPE'
#!/usr/bin/env bash
echo "sbatch $*" >>"$AUFRUFE"
case " $* " in
  *" --test-only "*)
    if [ -n "${PROBE_FEHLER:-}" ]; then
      echo "sbatch: error: CPU count per node can not be satisfied" >&2
      echo "sbatch: error: Batch job submission failed: Requested node configuration is not available" >&2
      exit 1
    fi
    echo "sbatch: Job 1 to start at 2026-01-01T00:00:00 using 1 processors on nodes k1 in partition p" >&2
    exit 0 ;;
esac
echo "sbatch: error: Attrappe: nichts abgeschickt" >&2
exit 1
ATTRAPPE
cat >"$tmp/bin/scontrol" <<'ATTRAPPE'
#!/usr/bin/env bash
echo "scontrol $*" >>"$AUFRUFE"
[ "$*" = "show config" ] && printf 'MaxArraySize            = %s\nMinJobAge               = 300 sec\n' "${MAXARRAY:-1001}"
ATTRAPPE
for b in squeue scancel; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"$AUFRUFE"\n' "$b" >"$tmp/bin/$b"
done
chmod +x "$tmp/bin/"*
export PATH="$tmp/bin:$PATH" AUFRUFE="$tmp/aufrufe"
unset SLURM_CPUS_PER_TASK

# Hat der letzte Aufruf etwas abgeschickt (sbatch ohne --test-only)?
abgeschickt() { grep '^sbatch ' "$AUFRUFE" 2>/dev/null | grep -qv -- ' --test-only '; }

fehler=0
falsch() {
  echo "FEHLER: $*" >&2
  fehler=1
}

# Falsche Eingaben: Exit-Code 2, die Meldung, und nichts abgeschickt.
#   Umgebung|Argumente|Meldung
"$kontorlauf" --seed 1 --generationen 0 --gitter "$tmp/bild50.txt" >/dev/null
while IFS='|' read -r umgebung argumente meldung; do
  rm -rf "$AUFRUFE" "$tmp/ziel"
  # shellcheck disable=SC2086
  if ausgabe=$(cd "$tmp" && env $umgebung "$skript" $argumente --kontorlauf "$kontorlauf" 2>&1 >/dev/null); then
    code=0
  else code=$?; fi
  if [ "$code" != 2 ] || [[ $ausgabe != *"$meldung"* ]]; then
    falsch "kontorlauf-slurm $umgebung $argumente: Exit-Code $code, Meldung „$ausgabe“, erwartet 2 und „$meldung“"
  fi
  abgeschickt && falsch "kontorlauf-slurm $umgebung $argumente schickte trotz falscher Eingabe ab"
done <<'FAELLE'
|--laeufe 4 --je-aufgabe 2 --generationen 3|--seed fehlt
|--seed 1 --laeufe 4 --generationen 3|--je-aufgabe fehlt
|--seed x --laeufe 4 --je-aufgabe 2 --generationen 3|--seed: „x“ ist keine ganze Zahl
|--seed 1 --laeufe 0 --je-aufgabe 2 --generationen 3|--laeufe: 0 Läufe
|--seed 4294967295 --laeufe 2 --je-aufgabe 2 --generationen 3|reichen die Startwerte nur für 1 Lauf
|--seed 1 --seed 2 --laeufe 4 --je-aufgabe 2 --generationen 3|--seed: doppelt
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --farbe rot|unbekannte Option „--farbe“
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen|--generationen: Wert fehlt
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen= 3|--generationen: Wert fehlt
|--seed 1 --laeufe 4 --je-aufgabe 0 --generationen 3|--je-aufgabe: 0 Läufe
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --hoechstens 0|--hoechstens: 0 Aufgaben zugleich; erlaubt ist 1 bis 4294967295
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --hoechstens 4294967296|--hoechstens: „4294967296“ ist zu groß; erlaubt ist 1 bis 4294967295
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --fortsetzen --nur-zusammenfuehren|schließen sich aus
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --ziel a\b|enthält ein \
MAXARRAY=4|--seed 1 --laeufe 5 --je-aufgabe 1 --generationen 3|höchstens 4 (MaxArraySize); mit --je-aufgabe 2
SLURM_CPUS_PER_TASK=3|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --threads 4|SLURM_CPUS_PER_TASK gibt je Aufgabe nur 3
SLURM_CPUS_PER_TASK=x|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3|SLURM_CPUS_PER_TASK: „x“ ist keine ganze Zahl
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --irrtum 2000|kontorlauf-slurm: --irrtum: „2000“ ist zu groß
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --auszahlung 1-2|--auszahlung: „1-2“ hat 1 Bereich
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --groesse 2x50|kontorlauf-slurm: --groesse: „2x50“ ist keine erlaubte Größe; erwartet ist Spalten x Zeilen, jede 3 bis 4096
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --groesse 1e3x5|--groesse: „1e3x5“ ist keine erlaubte Größe
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --groesse|--groesse: Wert fehlt
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --nachbarschaft sechs|kontorlauf-slurm: --nachbarschaft: „sechs“ ist keine Nachbarschaft; erlaubt sind moore (acht Nachbarn) und neumann (vier)
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --groesse 30x20 --startbild bild50.txt|--startbild: das Startbild hat 50x50 Quadrate (Spalten x Zeilen), die Welt ist 30x20 groß
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --startbild fehlt.txt|--startbild: „fehlt.txt“ ist weder
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --versuchsplan /nicht/da.csv|--versuchsplan: „/nicht/da.csv“
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --anteile|--anteile: Wert fehlt
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --bis immer|kontorlauf-slurm: --bis: „immer“ gibt es nicht
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --bis 1.5:gewitzt|kontorlauf-slurm: --bis: „1.5“ ist kein erlaubter Anteil
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --wahl beliebig|kontorlauf-slurm: --wahl: „beliebig“ ist keine Wahl
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --takt 2|kontorlauf-slurm: --takt: „2“ ist kein Takt
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --jede 0|kontorlauf-slurm: --jede: 0; erlaubt ist 1 oder mehr
|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --jede|--jede: Wert fehlt
PROBE_FEHLER=1|--seed 1 --laeufe 4 --je-aufgabe 2 --generationen 3 --threads 9|Requested node configuration is not available
FAELLE

# Jede Zahl liest das Skript wie kontorlauf: dieselben Werte abgelehnt, mit
# derselben Meldung, und angenommene dezimal (010 ist 10, nicht 8). Das Urteil von
# kontorlauf kommt aus einem echten Lauf: 2 heißt abgelehnt, alles andere (auch
# ein nach 3 s abgebrochener langer Lauf) angenommen; die Läufe nebeneinander,
# damit die langen nicht nacheinander warten. Der Cluster der Attrappe erlaubt hier
# jede Zahl von Aufgaben.
werte=(0 00 1 01 07 08 09 010 0010 1024 01024 1025 4294967295 04294967295 4294967296 4294967297
  18446744073709551615 018446744073709551615 18446744073709551616 99999999999999999999999 -1 -0 +1 1e3 0x10 ' 1' 1.0)
mkdir "$tmp/urteil"
urteile() { # Option Wert (als Nummer in werte)
  local -A k=([--seed]=0 [--laeufe]=1 [--generationen]=0 [--threads]=1)
  k[$1]=${werte[$2]}
  if m=$(timeout 3 "$kontorlauf" --seed "${k[--seed]}" --laeufe "${k[--laeufe]}" --generationen "${k[--generationen]}" \
    --threads "${k[--threads]}" --ergebnis "$tmp/urteil/$1-$2.csv" 2>&1 >/dev/null); then
    echo "0|$m" >"$tmp/urteil/$1-$2"
  else echo "$?|$m" >"$tmp/urteil/$1-$2"; fi
}
export -f urteile
export kontorlauf tmp
for o in --seed --laeufe --generationen --threads; do
  for i in "${!werte[@]}"; do echo "$o $i"; done
done | xargs -P 8 -L 1 bash -c "$(declare -p werte); urteile \"\$@\"" _
export MAXARRAY=4294967296
while read -r option vorbild stelle; do
  for nummer in "${!werte[@]}"; do
    w=${werte[nummer]}
    # Die übrigen Zahlen klein und gültig, damit nur diese entscheidet
    declare -A a=([--seed]=0 [--laeufe]=1 [--je-aufgabe]=1 [--generationen]=0 [--threads]=1)
    a[$option]=$w
    urteil=$(cat "$tmp/urteil/$vorbild-$nummer")
    vorbild_code=${urteil%%|*}
    vorbild_meldung=${urteil#*|}
    # Null gleichzeitige Aufgaben gibt es nicht; sonst gilt der Bereich von --seed.
    [ "$option" = --hoechstens ] && [[ $w =~ ^0+$ ]] && vorbild_code=2 vorbild_meldung="0 Aufgaben zugleich"
    rm -rf "$AUFRUFE" "$tmp/ziel"
    argumente=(--seed "${a[--seed]}" --laeufe "${a[--laeufe]}" --je-aufgabe "${a[--je-aufgabe]}"
      --generationen "${a[--generationen]}" --threads "${a[--threads]}")
    [ "$option" != --hoechstens ] || argumente+=(--hoechstens "$w")
    if meldung=$("$skript" "${argumente[@]}" --ziel "$tmp/ziel" --kontorlauf "$kontorlauf" 2>&1 >/dev/null); then
      code=0
    else code=$?; fi
    if [ "$vorbild_code" = 2 ]; then
      erwartet=${vorbild_meldung#kontorlauf: }
      [ "$option" = "$vorbild" ] || erwartet=${erwartet//$vorbild/$option}
      # Ab 1, und so sagt es die Meldung
      [ "$option" != --hoechstens ] || erwartet=${erwartet//erlaubt ist 0 bis/erlaubt ist 1 bis}
      if [ "$code" != 2 ] || [[ $meldung != *"$erwartet"* ]]; then
        falsch "$option „$w“: kontorlauf lehnt ab („$erwartet“), das Skript: Exit-Code $code, „$meldung“"
      fi
      abgeschickt && falsch "$option „$w“ ist falsch und wurde doch abgeschickt"
    else
      # Angenommen: bis zum Abschicken gekommen, das die Attrappe ablehnt
      if [ "$code" != 1 ] || ! abgeschickt; then
        falsch "$option „$w“: kontorlauf nimmt es an, das Skript: Exit-Code $code, „$meldung“"
        continue
      fi
      dezimal=$(sed 's/^0*\(.\)/\1/' <<<"$w")
      if [ "$stelle" = threads ]; then
        grep -q -- "--cpus-per-task=$dezimal " "$AUFRUFE" ||
          falsch "$option „$w“: nicht als --cpus-per-task=$dezimal angefordert: $(cat "$AUFRUFE")"
      elif [ "$stelle" = hoechstens ]; then
        grep -q -- "--array=0-0%$dezimal " "$AUFRUFE" ||
          falsch "$option „$w“: nicht als %$dezimal gedrosselt: $(cat "$AUFRUFE")"
      else
        reihe=$(cd "$tmp/ziel/teile" && echo reihe-*)
        [ "$(cut -d- -f$((stelle + 1)) <<<"$reihe")" = "$dezimal" ] ||
          falsch "$option „$w“: nicht als $dezimal gelesen (Reihe $reihe)"
      fi
    fi
  done
done <<'OPTIONEN'
--seed --seed 1
--laeufe --laeufe 2
--je-aufgabe --laeufe 3
--generationen --generationen 4
--threads --threads threads
--hoechstens --seed hoechstens
OPTIONEN

unset MAXARRAY

# Was abgeschickt wird: führende Nullen dezimal in der Aufgabe, % im Ziel für
# die Log-Namen als %% (sbatch setzte sonst die Job-Nummer ein), je ein Log je
# Aufgabe und Job.
rm -rf "$AUFRUFE"
mkdir "$tmp/z%j%a"
"$skript" --seed 010 --laeufe 03 --je-aufgabe 02 --generationen 09 --threads 01 --ziel "$tmp/z%j%a" \
  --kontorlauf "$kontorlauf" >/dev/null 2>&1 || true
aufgabe="$tmp/z%j%a/teile/reihe-10-3-2-9/aufgabe.sh"
[ -f "$aufgabe" ] || falsch "keine Aufgabe in $tmp/z%j%a/teile/reihe-10-3-2-9"
grep -q -- '--output=[^ ]*/z%%j%%a/teile/reihe-10-3-2-9/teil-%a-job%A.log ' "$AUFRUFE" ||
  falsch "der Log-Pfad ist für sbatch nicht maskiert: $(grep -v test-only "$AUFRUFE")"
grep -q -- '--array=0-1 ' "$AUFRUFE" || falsch "nicht 2 Aufgaben: $(cat "$AUFRUFE")"
grep -q -- '--generationen 9 ' "$aufgabe" && grep -q 'erster=$((10 + i \* 2))' "$aufgabe" ||
  falsch "die Aufgabe rechnet nicht dezimal: $(cat "$aufgabe")"

# Die Aufgabe selbst, wie slurmd sie startete: sie rechnet mit den CPUs, die Slurm
# ihr gab (SLURM_CPUS_PER_TASK), und lehnt ab, wenn es weniger sind als verlangt.
rm -rf "$AUFRUFE" "$tmp/aufgabe"
"$skript" --seed 5 --laeufe 3 --je-aufgabe 2 --generationen 4 --threads 2 --ziel "$tmp/aufgabe" \
  --kontorlauf "$kontorlauf" >/dev/null 2>&1 || true
aufgabe="$tmp/aufgabe/teile/reihe-5-3-2-4/aufgabe.sh"
if meldung=$(SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_JOB_ID=7 SLURM_CPUS_PER_TASK=1 bash "$aufgabe" 2>&1); then
  code=0
else code=$?; fi
[ "$code" = 2 ] && [[ $meldung == *"--threads 2, aber Slurm gab dieser Aufgabe nur 1 CPUs"* ]] ||
  falsch "die Aufgabe mit 1 CPU für 2 Threads: Exit-Code $code, „$meldung“"
[ ! -e "$tmp/aufgabe/teile/reihe-5-3-2-4/ergebnis-1.csv" ] || falsch "die abgelehnte Aufgabe rechnete doch"
meldung=$(SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_JOB_ID=7 SLURM_CPUS_PER_TASK=3 bash "$aufgabe" 2>&1) ||
  falsch "die Aufgabe mit 3 CPUs scheiterte: $meldung"
[[ $meldung == *"Aufgabe 1 (Job 7_1) auf $(hostname)"*"Startwerte 7 bis 7, 3 Threads"* ]] ||
  falsch "das Log der Aufgabe nennt Rechner, Startwerte und Threads nicht: $meldung"
"$kontorlauf" --seed 7 --generationen 4 --ergebnis "$tmp/aufgabe/lokal.csv" >/dev/null
cmp -s "$tmp/aufgabe/lokal.csv" "$tmp/aufgabe/teile/reihe-5-3-2-4/ergebnis-1.csv" ||
  falsch "Aufgabe 1 rechnete nicht den Startwert 7"

# Ein vertipptes --nur-zusammenfuehren legt keine leere Reihe an und nennt die, die es gibt.
mkdir "$tmp/leer"
if meldung=$(cd "$tmp/leer" && "$skript" --seed 5 --laeufe 3 --je-aufgabe 2 --generationen 5 \
  --kontorlauf "$kontorlauf" --nur-zusammenfuehren 2>&1 >/dev/null); then code=0; else code=$?; fi
[ "$code" = 2 ] && [ "$meldung" = "kontorlauf-slurm: --nur-zusammenfuehren: in „.“ gibt es keine Reihe (kein Ordner teile)" ] ||
  falsch "--nur-zusammenfuehren ohne Reihe: Exit-Code $code, „$meldung“"
[ -z "$(ls -A "$tmp/leer")" ] || falsch "ein abgelehntes --nur-zusammenfuehren legte an: $(ls -A "$tmp/leer")"
if meldung=$("$skript" --seed 5 --laeufe 3 --je-aufgabe 2 --generationen 5 --ziel "$tmp/aufgabe" \
  --kontorlauf "$kontorlauf" --nur-zusammenfuehren 2>&1 >/dev/null); then code=0; else code=$?; fi
[ "$code" = 2 ] && [[ $meldung == *"keine Reihe reihe-5-3-2-5 mit diesen Angaben"*"; da sind: reihe-5-3-2-4" ]] ||
  falsch "ein vertipptes --nur-zusammenfuehren: Exit-Code $code, „$meldung“"
[ ! -e "$tmp/aufgabe/teile/reihe-5-3-2-5" ] || falsch "ein vertipptes --nur-zusammenfuehren legte eine Reihe an"

# Die Teile, wie die Aufgaben des Arrays sie rechnen: ohne Cluster, jede Aufgabe
# von Hand gestartet.
#   rechneAufgaben ZIEL REIHE ANZAHL
rechneAufgaben() {
  local i
  for ((i = 0; i < $3; ++i)); do
    SLURM_ARRAY_TASK_ID=$i SLURM_ARRAY_JOB_ID=7 SLURM_CPUS_PER_TASK=1 bash "$1/teile/$2/aufgabe.sh" >/dev/null 2>&1 ||
      falsch "Aufgabe $i in $1 scheiterte"
  done
}

# Ein ZIEL mit ' und mit $(...) im Namen: kein Pfad wird je von einer Shell
# ausgewertet. Ein Teil mit einem geänderten Gesamtgewinn wird erkannt, nichts
# bleibt liegen, und --fortsetzen schickt genau ihn neu ab; die Reste einer
# getöteten Aufgabe räumt das Zusammenfügen fort, nur die dieser Reihe.
for name in "Lisa's Versuch" "q'\$(touch angefasst)'"; do
  ziel=$tmp/$name
  mkdir "$ziel"
  rm -rf "$AUFRUFE"
  (cd "$tmp" && "$skript" --seed 3 --laeufe 3 --je-aufgabe 2 --generationen 5 --ziel "$ziel" \
    --kontorlauf "$kontorlauf" >/dev/null 2>&1) || true
  reihe=$ziel/teile/reihe-3-3-2-5
  rechneAufgaben "$ziel" reihe-3-3-2-5 2
  mkdir "$ziel/teile/reihe-fremd"
  for r in "$reihe" "$ziel/teile/reihe-fremd"; do : >"$r/.teil-1.csv.Ab12Cd" && : >"$r/.ergebnis-1.csv.Ab12Cd"; done
  cp "$reihe/teil-1.csv" "$tmp/teil-1.csv"
  sed -i '3s/[0-9]$/&0/' "$reihe/teil-1.csv"
  # Noch eine Zeile, wie kontorlauf sie schreibt: erkannt nur an der Prüfsumme
  awk -F, 'NR == 3 { exit !($6 ~ /^-?[1-9][0-9]*0$/) }' "$reihe/teil-1.csv" || falsch "die Änderung traf keinen Gewinn"
  if meldung=$(cd "$tmp" && "$skript" --seed 3 --laeufe 3 --je-aufgabe 2 --generationen 5 --ziel "$ziel" \
    --kontorlauf "$kontorlauf" --nur-zusammenfuehren 2>&1 >/dev/null); then code=0; else code=$?; fi
  [ "$code" = 1 ] && [[ $meldung == *"Aufgabe 1 (Startwerte 5 bis 5): teil-1.csv ist nicht die Datei, die teil-1.json nennt"* ]] ||
    falsch "$name: ein geänderter Gewinn: Exit-Code $code, „$meldung“"
  [ -z "$(cd "$ziel" && ls -A | grep -v '^teile$')" ] && [ -z "$(ls -A "$ziel/teile" | grep '^\.neu')" ] ||
    falsch "$name: nach dem gescheiterten Zusammenfügen liegt etwas herum: $(ls -AR "$ziel")"
  [ ! -e "$reihe/.teil-1.csv.Ab12Cd" ] && [ ! -e "$reihe/.ergebnis-1.csv.Ab12Cd" ] ||
    falsch "$name: die Reste einer getöteten Aufgabe blieben: $(ls -A "$reihe")"
  [ -e "$ziel/teile/reihe-fremd/.teil-1.csv.Ab12Cd" ] || falsch "$name: die Reste einer anderen Reihe sind fort"
  if (cd "$tmp" && "$skript" --seed 3 --laeufe 3 --je-aufgabe 2 --generationen 5 --ziel "$ziel" \
    --kontorlauf "$kontorlauf" --fortsetzen >/dev/null 2>&1); then falsch "$name: die Attrappe schickte ab"; fi
  grep -q -- "--array=1 " "$AUFRUFE" || falsch "$name: --fortsetzen schickte nicht Aufgabe 1 neu ab: $(cat "$AUFRUFE")"
  cp "$tmp/teil-1.csv" "$reihe/teil-1.csv"
  (cd "$tmp" && "$skript" --seed 3 --laeufe 3 --je-aufgabe 2 --generationen 5 --ziel "$ziel" \
    --kontorlauf "$kontorlauf" --nur-zusammenfuehren >/dev/null 2>&1) || falsch "$name: die richtigen Teile gehen nicht durch"
  "$kontorlauf" --seed 3 --laeufe 3 --generationen 5 --csv "$tmp/lokal.csv" >/dev/null
  cmp -s "$tmp/lokal.csv" "$ziel/alle.csv" || falsch "$name: die Zeitreihe gleicht nicht dem einen Aufruf"
done
[ -z "$(find "$tmp" -name angefasst)" ] || falsch "ein Pfad wurde von einer Shell ausgewertet"

# Ein Startbild, das sich nach dem Abschicken ändert: --fortsetzen und
# --nur-zusammenfuehren lehnen ab und nennen es; nichts wird abgeschickt.
mkdir "$tmp/bild"
"$kontorlauf" --seed 0 --generationen 0 --startbild haelften --gitter "$tmp/bild/bild.txt" >/dev/null
rm -rf "$AUFRUFE"
"$skript" --seed 0 --laeufe 4 --je-aufgabe 2 --generationen 3 --startbild "$tmp/bild/bild.txt" --ziel "$tmp/bild" \
  --kontorlauf "$kontorlauf" >/dev/null 2>&1 || true
rechneAufgaben "$tmp/bild" "$(cd "$tmp/bild/teile" && echo reihe-*)" 2
# Ein n und ein b getauscht: dieselben Anteile, dasselbe erste Ergebnis
sed -i '$s/^\(.\)\(.*\)\(.\)$/\3\2\1/' "$tmp/bild/bild.txt"
for art in --fortsetzen --nur-zusammenfuehren; do
  rm -rf "$AUFRUFE"
  if meldung=$("$skript" --seed 0 --laeufe 4 --je-aufgabe 2 --generationen 3 --startbild "$tmp/bild/bild.txt" \
    --ziel "$tmp/bild" --kontorlauf "$kontorlauf" "$art" 2>&1 >/dev/null); then code=0; else code=$?; fi
  [ "$code" = 2 ] && [[ $meldung == *"startbild „$tmp/bild/bild.txt“ hat nicht mehr den Inhalt, mit dem die Teile 0 und 1 gerechnet wurden"* ]] ||
    falsch "$art nach einem geänderten Startbild: Exit-Code $code, „$meldung“"
  abgeschickt && falsch "$art nach einem geänderten Startbild schickte ab"
done
[ ! -e "$tmp/bild/ergebnis.csv" ] || falsch "aus zwei Startbildern wurde zusammengefügt"

[ "$fehler" = 0 ] || exit 1
echo "kontorlauf-slurm: falsche Eingaben abgelehnt, ohne abzuschicken; jede Zahl wie kontorlauf gelesen;" \
  "Pfade nie ausgewertet; falsche Teile und geänderte Startbilder erkannt"
