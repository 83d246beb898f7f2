#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Ein Text als JSON-Zeichenkette in Anführungszeichen: " und \ maskiert,
// Steuerzeichen als \u00XX; ein Byte, das kein UTF-8 ist, als \udcXX (XX das Byte):
// JSON ist UTF-8, und so bleibt ein solcher Name lesbar und eindeutig.
std::string JsonText(const std::string& Text);

// Ein Zeitpunkt in UTC nach ISO 8601, auf die Sekunde: 2026-12-24T12:00:00Z
std::string UtcZeit(std::chrono::system_clock::time_point Zeit);

// SHA-256 einer Datei als 64 Hexziffern und ihre Größe in Bytes; false, wenn sie
// sich nicht lesen lässt.
bool Pruefsumme(const std::string& Pfad, std::string& Sha256, uint64_t& Groesse);

// Eine Ausgabe, wie das Protokoll sie nennt
struct Protokolldatei {
  std::string Option;  // --csv, --gitter, ...
  std::string Pfad;    // wie geschrieben; "-": die Standardausgabe
  std::string Inhalt;  // wo der Inhalt zum Lesen steht, bevor sie erscheint; leer: unter Pfad
};

// Eine Eingabedatei (der Plan, ein Startbild), wie das Protokoll sie nennt
struct Protokolleingabe {
  std::string Option;  // --versuchsplan, --startbild
  std::string Pfad;    // wie geschrieben
};

// Der Pfad, vom Arbeitsordner aus aufgelöst, bereinigt; ohne Verknüpfungen aufzulösen
std::string absoluterPfad(const std::string& Pfad);

// Das Protokoll eines Aufrufs als JSON-Objekt. Die Felder füllt der Aufruf;
// Text() liest dann jede genannte Datei und nimmt ihre Größe und Prüfsumme auf.
// Eine Standardausgabe, ein Gerät oder eine Pipe stehen mit null darin.
struct Protokoll {
  std::vector<std::string> Befehlszeile;  // samt Programmname
  std::string Arbeitsordner;              // wo sie galt: relative Pfade darin beziehen sich auf ihn
  // Je Eingabedatei Pfad, absoluter Pfad, Größe, SHA-256 und, wenn sie klein ist, ihr Inhalt
  std::vector<Protokolleingabe> Eingaben;
  std::string Zufall;
  uint32_t ersterStartwert = 0;
  uint64_t Laeufe = 0;  // je Bedingung
  bool StartwertAusUhr = false;
  uint64_t Generationen = 0;
  std::string Bis;  // leer: ohne --bis
  uint64_t Jede = 1;
  // Je Bedingung: Nummer und je Teil des Aufbaus Name und Wert (leer: null);
  // je Wert aus einer Datei Name und SHA-256 dessen, was gelesen wurde, als
  // "NAME_sha256"
  struct Bedingung {
    uint64_t Nummer;
    std::vector<std::pair<std::string, std::string>> Werte, Inhalte;
  };
  std::vector<Bedingung> Bedingungen;
  uint64_t ThreadsGewuenscht = 0, Threads = 0;
  std::chrono::system_clock::time_point Beginn, Ende;
  std::vector<Protokolldatei> Dateien;
  // Beim Zusammenführen: die Protokolle der Teile, je ein JSON-Objekt; leer sonst,
  // und dann fehlt das Feld
  std::vector<std::string> Teile;

  std::string Text() const;
};
