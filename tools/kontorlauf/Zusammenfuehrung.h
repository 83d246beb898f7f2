#pragma once

#include "Dateien.h"
#include "reihe/Optionen.h"
#include "reihe/Stand.h"
#include "reihe/Versuchsplan.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Eine Reihe aus Teilen, die kontorlauf selbst mit --bedingung, --seed und
// --laeufe gerechnet hat (so verteilt kontorlauf-slurm sie auf ein Job-Array).
// Die Teile liegen in einem Ordner, Teil P als ergebnis-P.csv (--ergebnis),
// teil-P.csv (--csv, nur wenn die Reihe eine Zeitreihe schreibt) und teil-P.json
// (--protokoll; kontorlauf schreibt es als Letztes, es zeigt den fertigen Teil).
// Mit R Läufen je Teil und J = ⌈K / R⌉ Teilen je Bedingung rechnet Teil P die
// Bedingung P / J mit den Startwerten S + (P mod J)·R bis höchstens S + K − 1,
// wie die Aufgaben des Arrays gezählt werden.
//
// Jeder Teil wird gegen genau seinen Bereich geprüft, damit ein falscher nicht
// alle nach ihm mitreißt: die Kopfzeile, die Felder der Bedingung, jede Zeile
// so, wie kontorlauf sie schreibt und mit allen Partnern gezählt, die Startwerte
// in Reihenfolge, je Lauf N Generationen oder mit --bis die, die seine Spalte
// nennt, in der Zeitreihe je Lauf die Generationen 0, K, 2K, … bis zu seinem
// Ende und das Ende selbst. Sein Protokoll muss genau diesen Teil beschreiben:
// seine Dateien mit Größe und SHA-256, so dass keine Zeile unbemerkt geändert
// ist, seine Startwerte, seine Bedingung und den Inhalt ihres Startbilds.
// Die Zeilen gehen durch dieselben Schreiber wie bei einer Rechnung; was
// herauskommt, gleicht so Byte für Byte einem einzigen Aufruf.

// Ein Teil fehlt oder stimmt nicht: Exit-Code 1, keine Ausgabe entsteht. Die
// Meldung nennt jeden solchen Teil in einer Zeile "  Teil P (…): Grund".
class Teilfehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Was zum Zusammenführen nicht passt (--je-teil ohne, Bilder, kein --seed);
// wirft Eingabefehler.
void pruefeZusammenfuehren(const Optionen& Angaben);

struct tAufbauteil;
struct tVersuch;

// Die SHA-256 dessen, was ein Teil des Aufbaus aus einer Datei las, in seiner
// Schreibweise der Adresse; so steht es im Protokoll jeder Bedingung. Am Pfad
// allein sähe das Zusammenführen nicht, dass sich ein Startbild seit dem
// Rechnen eines Teils geändert hat.
std::string Inhaltssumme(const tAufbauteil& Teil, const tVersuch& Versuch);

// Für jeden Lauf in Reihenfolge, Lauf L = Bedingung · K + Startwert − S, mit seinem Endstand
using Laufende = std::function<void(uint64_t Lauf, const Stand& Ende)>;

// Liest und prüft alle Teile aus Angaben.Zusammenfuehren, schreibt die Zeitreihe
// nach Csv (nullptr: die Reihe hat keine) und meldet jeden Lauf an Sammle. Gibt
// die Protokolle der Teile zurück. Wirft Teilfehler, nachdem jeder Teil geprüft
// ist, und Eingabefehler, wenn ein Teil eine Eingabe (ein Startbild) mit einem
// anderen Inhalt las als jetzt; bei einem Abbruchsignal hört es auf.
std::vector<std::string> fuegeZusammen(const Optionen& Angaben, const std::vector<Bedingung>& Bedingungen,
                                       uint32_t ersterStartwert, Senke* Csv, const Laufende& Sammle);
