#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

// Wird gesetzt, wenn der Lauf abgebrochen werden soll (Strg+C); alle Threads
// hören bald darauf auf, und keine Ausgabedatei entsteht.
extern std::atomic<bool> Abbruchwunsch;

// Das ganze Programm ohne main: Argumente ohne den Programmnamen, Ausgabe und
// Fehlerausgabe als Ströme. Gibt den Exit-Code zurück: 0 fertig, 1 Fehler beim
// Schreiben, 2 falsche Eingabe, 130 abgebrochen.
int kontorlauf(const std::vector<std::string>& Argumente, std::FILE* Aus, std::FILE* Fehler);
