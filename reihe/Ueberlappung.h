#pragma once

#include "model/Versuch.h"

#include <cstdint>
#include <stop_token>
#include <string>

// Die Kongruenz hat einen einzigen Zyklus von 2^32 Zuständen, und der Startwert
// eines Laufs ist sein Zustand: zwei Läufe, deren Startwerte auf dem Zyklus
// näher beieinander liegen, als ein Lauf Züge nimmt, ziehen zum Teil dieselben Zahlen.

// Höchstens so viele Züge nimmt ein Lauf mit dem Aufbau V: einen je Partner
// beim Zurücksetzen, je Generation einen je Geschäft (jeder mit jedem seiner
// Nachbarn) und mit Irrtum zwei je Partner; in der Welt des Spiels 2500, 20000
// und 5000.
uint64_t hoechsteZuege(uint64_t Generationen, const tVersuch& V);
// Dasselbe in der Welt des Spiels, 50 × 50 mit acht Nachbarn
uint64_t hoechsteZuege(uint64_t Generationen, bool mitIrrtum);

// Die Paare der Läufe mit den Startwerten Erster bis Erster + Laeufe - 1,
// deren Strecken von je Zuege Zügen nach dem Startwert sich überschneiden.
// Bis Listengrenze Läufe als sortierte Liste, darüber als ein Bit je Lage des
// Zyklus (512 MB); beides zählt gleich. Verlangt Halt den Abbruch, endet es
// bald, mit einer unvollständigen Zahl: bei fast 2^32 Läufen rechnet es sonst
// Sekunden auf allen Kernen.
uint64_t ueberlappendePaare(uint32_t Erster, uint64_t Laeufe, uint64_t Zuege, const std::stop_token& Halt = {},
                            uint64_t Listengrenze = uint64_t{1} << 24);

// Wie die Warnung die Wahl des Zufalls nennt: als Option von kontorlauf
// (--zufall pcg) oder als Argument des Python-Moduls (zufall="pcg")
enum class Schreibweise { Befehlszeile, Python };

// Die Warnung dazu, mit Zeilenende; leer, wenn kein Paar sich überschneidet
// oder Halt den Abbruch verlangte. Auf der Befehlszeile beginnt sie mit
// "kontorlauf: Warnung: ", in Python nennt das die Art der Warnung.
// V: der Aufbau, dessen Läufe die meisten Züge nehmen.
std::string Ueberlappungswarnung(uint32_t Erster, uint64_t Laeufe, uint64_t Generationen, const tVersuch& V,
                                 Schreibweise Art = Schreibweise::Befehlszeile, const std::stop_token& Halt = {});
// Dasselbe in der Welt des Spiels, mit oder ohne Irrtum
std::string Ueberlappungswarnung(uint32_t Erster, uint64_t Laeufe, uint64_t Generationen, bool mitIrrtum,
                                 Schreibweise Art = Schreibweise::Befehlszeile, const std::stop_token& Halt = {});
