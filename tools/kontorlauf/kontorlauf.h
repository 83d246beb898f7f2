#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Das ganze Programm ohne main: Argumente ohne den Programmnamen, Ausgabe und
// Fehlerausgabe als Ströme. Gibt den Exit-Code zurück: 0 fertig, 1 Fehler beim
// Schreiben oder ein falscher Teil beim Zusammenführen, 2 falsche Eingabe; nach
// einem Abbruch durch Signal (Abbruchsignal in Abbruch.h) 128 + dessen Nummer:
// 129 SIGHUP, 130 SIGINT, 141 SIGPIPE, 143 SIGTERM.
int kontorlauf(const std::vector<std::string>& Argumente, std::FILE* Aus, std::FILE* Fehler);
// Ebenso; das Protokoll nennt als Aufruf Befehlszeile statt Argumente: so steht
// in dem einer fortgesetzten Reihe der Aufruf, mit dem sie begann.
int kontorlauf(const std::vector<std::string>& Argumente, std::FILE* Aus, std::FILE* Fehler,
               const std::vector<std::string>& Befehlszeile);
