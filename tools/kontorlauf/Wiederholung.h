#pragma once

#include "reihe/Optionen.h"

#include <cstdio>
#include <string>
#include <vector>

// kontorlauf --wiederholen PROTOKOLL.json: die Reihe des Protokolls noch einmal,
// mit seiner Befehlszeile in seinem Arbeitsordner, jede Ausgabe unter ihrem
// Namen in einem neuen Ordner. Danach je Ausgabe mit Prüfsumme eine Zeile auf
// die Standardausgabe, ob die neue dieselbe SHA-256 hat.

// Argumente ohne den Programmnamen, gelesen in Angaben. Exit-Code 0, wenn jede
// Ausgabe gleich ist, 1 sonst oder wenn die Wiederholung scheiterte, 2 bei
// falscher Eingabe (auch einem Protokoll, das keins ist); wirft Eingabefehler.
int wiederhole(const std::vector<std::string>& Argumente, const Optionen& Angaben, std::FILE* Aus, std::FILE* Fehler);
