#pragma once

#include "platform/Ablage.h"
#include "reihe/Senke.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

// Schreiben ging schief, nachdem die Eingabe geprüft war (Platte voll, Ordner
// verschwunden): Exit-Code 1, die Zieldatei bleibt, wie sie war.
class Schreibfehler : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Wo eine Ausgabe unter Pfad entsteht: jede Verknüpfung aufgelöst, auch die
// letzte, deren Ziel es noch nicht gibt, der Ordner ohne ".", ".." und
// Verknüpfungen. Scheitert das (der Ordner fehlt, ein Kreis von Verknüpfungen),
// steht errno in Fehler und Pfad wird zurückgegeben.
std::string Schreibort(const std::string& Pfad, int& Fehler);

// Die Nummer des offenen Deskriptors dieses Prozesses, den Pfad nennt
// (/dev/stdout, /dev/stderr, /dev/fd/3, /proc/self/fd/1); -1, wenn er keinen nennt.
int genannterDeskriptor(const std::string& Pfad);

// Ein offener Datenstrom, der nicht uns gehört (Standardausgabe)
class StromSenke : public Senke {
 public:
  StromSenke(std::FILE* Strom_, std::string Name_) : Strom(Strom_), Name(std::move(Name_)) {}
  void schreibe(const char* Daten, size_t Laenge) override;
  void leere();

 private:
  std::FILE* Strom;
  std::string Name;  // für Meldungen
};

// Eine Ausgabedatei, die erst mit uebernimm() unter ihrem Namen erscheint: bis
// dahin steht alles in einer temporären Datei im selben Ordner, die dann in
// einem Zug umbenannt wird. So gibt es nie eine halb geschriebene Datei, und
// eine vorhandene bleibt bei jedem Fehler unverändert. Geräte und Pipes
// (/dev/null, eine FIFO) werden direkt beschrieben, ein schon offener
// Deskriptor (/dev/stderr) über eine Kopie von ihm.
class Zieldatei : public Senke {
 public:
  // Wirft Schreibfehler, wenn die Datei nicht angelegt werden kann: vor der
  // Rechnung prüft pruefeZiel, danach ist jedes Scheitern ein Fehler beim Schreiben.
  Zieldatei(std::string Option, std::string Pfad);
  ~Zieldatei() override;
  Zieldatei(const Zieldatei&) = delete;
  Zieldatei& operator=(const Zieldatei&) = delete;

  void schreibe(const char* Daten, size_t Laenge) override;
  // Für Dateien fester Form, deren Teile in beliebiger Folge fertig werden: die
  // ganze Länge vorab (was nie geschrieben wird, bleibt 0), dann jeder Teil an
  // seiner Stelle, auch aus mehreren Threads. Nur für eine gewöhnliche Datei;
  // ein Gerät oder eine Pipe wirft Schreibfehler.
  void setzeLaenge(uint64_t Laenge);
  void schreibeBei(uint64_t Stelle, const char* Daten, size_t Laenge);
  // Schließt die Datei, ohne dass sie schon erscheint: danach kann nur noch das
  // Umbenennen scheitern. So lassen sich mehrere Dateien erst fertig schreiben
  // und dann alle zusammen übernehmen.
  void schliesse();
  // Schließt, wenn nötig, und benennt um; nur ein Gerät oder eine Pipe war
  // schon vorher beschrieben.
  void uebernimm();
  const std::string& Name() const { return Pfad; }
  // Wo das Geschriebene jetzt steht: die temporäre Datei bis zu uebernimm, sonst das Ziel
  const std::string& Inhalt() const { return Temporaer.empty() ? Endpfad : Temporaer; }
  // Der Ordner der temporären Datei; leer, wenn direkt geschrieben wird
  std::string Ordner() const { return Temporaer.empty() ? std::string() : OrdnerVon(Endpfad); }

 private:
  std::string Option;
  std::string Pfad;       // wie angegeben, für Meldungen
  std::string Endpfad;    // aufgelöst: wohin umbenannt bzw. direkt geschrieben wird
  std::string Temporaer;  // leer: ein Gerät oder eine Pipe, direkt beschrieben, oder schon übernommen
  int Fd = -1;
  bool Kaputt = false;  // Schließen scheiterte: nichts darf erscheinen
  uint32_t Rechte = 0;  // die der fertigen Datei
};

// Eine namenlose Datei im Ordner, schon beim Anlegen wieder ausgetragen: nichts
// bleibt liegen, auch wenn das Programm abstürzt.
class Zwischendatei : public Senke {
 public:
  explicit Zwischendatei(const std::string& Ordner);
  ~Zwischendatei() override;
  Zwischendatei(const Zwischendatei&) = delete;
  Zwischendatei& operator=(const Zwischendatei&) = delete;

  void schreibe(const char* Daten, size_t Laenge) override;
  // Alles Geschriebene von Anfang an in Ziel
  void kopiereNach(Senke& Ziel);

 private:
  // Für Meldungen: ein voller Datenträger soll den Ordner nennen, der es ist.
  std::string Beschreibung() const;
  std::string Ordner;
  int Fd = -1;
};

// Prüft vor der Rechnung, ob unter Pfad eine Datei entstehen kann (Ordner da und
// beschreibbar, Pfad kein Ordner); wirft sonst Eingabefehler zur Option.
void pruefeZiel(const std::string& Option, const std::string& Pfad);
