#pragma once

#include "reihe/Optionen.h"

#include <cstdio>
#include <string>
#include <vector>

// kontorlauf --fortsetzen: dieselbe Reihe in Teilen, wie sie --zusammenfuehren
// prüft und zusammenfügt, einer nach dem anderen in einem Arbeitsordner neben
// der ersten Ausgabe in eine Datei. Jeder Teil ist ein Aufruf von kontorlauf
// selbst, seine Dateien erscheinen zusammen und sein Protokoll zuletzt: ein
// Teil mit Protokoll ist fertig, einer ohne wird neu gerechnet. Zum Schluss
// fügt kontorlauf alle zusammen, mit derselben Prüfung wie nach Slurm; so
// gleichen die Ausgaben Byte für Byte einem Aufruf ohne Abbruch.
//
// Im Arbeitsordner steht in "aufruf", mit welchen Optionen die Reihe begann;
// ein Aufruf mit anderen wird abgelehnt, jede abweichende Option genannt.

// Argumente ohne den Programmnamen, gelesen in Angaben; gibt den Exit-Code zurück
// wie kontorlauf. Wirft Eingabefehler vor jeder Rechnung.
int setzeFort(const std::vector<std::string>& Argumente, const Optionen& Angaben, std::FILE* Aus, std::FILE* Fehler);

// Der Arbeitsordner zu Angaben: DATEI.teile neben der ersten Ausgabe in eine
// Datei; wirft Eingabefehler, wenn es keine gibt.
std::string Arbeitsordner(const Optionen& Angaben);
