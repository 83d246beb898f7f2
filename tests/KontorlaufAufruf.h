#pragma once

#include "kontorlauf.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct Ausgang {
  int Code;
  std::string Aus, Fehler;
};

// kontorlauf im selben Prozess, Ausgabe und Fehlerausgabe abgefangen
inline Ausgang rufe(const std::vector<std::string>& Argumente)
{
  char* AusText = nullptr;
  char* FehlerText = nullptr;
  size_t AusLaenge = 0, FehlerLaenge = 0;
  std::FILE* Aus = open_memstream(&AusText, &AusLaenge);
  std::FILE* Fehler = open_memstream(&FehlerText, &FehlerLaenge);
  const int Code = kontorlauf(Argumente, Aus, Fehler);
  std::fclose(Aus);
  std::fclose(Fehler);
  Ausgang A{Code, std::string(AusText, AusLaenge), std::string(FehlerText, FehlerLaenge)};
  std::free(AusText);
  std::free(FehlerText);
  return A;
}

// Eine Datei ganz; "<fehlt>", wenn sie sich nicht öffnen lässt
inline std::string liesDatei(const QString& Pfad)
{
  QFile f(Pfad);
  if (!f.open(QIODevice::ReadOnly)) return "<fehlt>";
  return f.readAll().toStdString();
}
inline std::string liesDatei(const std::string& Pfad) { return liesDatei(QString::fromStdString(Pfad)); }
