#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Dateien im Ordner ihres Ziels ersetzen, ohne Qt: kontorlauf und das Fenster
// "Versuch" legen ihre Ausgaben auf dieselbe Weise ab.

// Der Ordner, in dem Pfad liegt; "." ohne Ordneranteil
std::string OrdnerVon(const std::string& Pfad);
// Der Name ohne Ordner
std::string NameVon(const std::string& Pfad);

// Die häufigen Gründe eines Fehlers (errno) auf Deutsch; sonst der Text des Systems.
std::string Dateigrund(int Nummer);

// Der Name einer temporären Datei neben Endpfad, ".name.XXXXXX", für legeEindeutigAn
std::string Zwischenname(const std::string& Endpfad);

// Legt eine neue Datei mit eindeutigem Namen nach Muster (…XXXXXX) an, nur für
// uns lesbar, und setzt den Namen in Muster ein; gibt den Deskriptor, -1 bei Fehler (errno).
int legeEindeutigAn(std::string& Muster);

// Die Rechte neuer Dateien (0666 ohne umask); einmal vor den Threads bestimmen.
uint32_t RechteNeuerDateien();

// Schreibt Inhalt unter Pfad: erst ganz in eine temporäre Datei mit eindeutigem
// Namen im selben Ordner, dann in einem Zug umbenannt. So gibt es nie eine halbe
// Datei, und bei jedem Fehler bleibt, was unter dem Namen oder daneben stand.
// Eine Verknüpfung wird aufgelöst, damit ihr Ziel den Inhalt bekommt; eine
// vorhandene Datei behält ihre Rechte und muss beschreibbar sein, und was keine
// gewöhnliche Datei ist (ein Ordner, eine FIFO, ein Gerät), wird nicht ersetzt.
// Gibt den Grund des Scheiterns, leer bei Erfolg.
std::string ersetzeDatei(const std::string& Pfad, std::string_view Inhalt);
