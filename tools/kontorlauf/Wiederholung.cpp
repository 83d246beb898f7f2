/*
 * Repeats a recorded series from its JSON log and compares checksums. The log's command line is
 * rebuilt with its output paths redirected into a new folder, then run in the same process from
 * the recorded working directory. All checks of the arguments and the log come before that folder
 * is created, so wrong input leaves nothing behind. Afterwards each output with a recorded SHA-256
 * gets a verdict line, and the verdicts decide the exit code.
 */
#include "Wiederholung.h"

#include "Dateien.h"
#include "Protokoll.h"
#include "kontorlauf.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Die Optionen, die schreiben: in der Wiederholung gehen sie in den neuen Ordner.
const std::set<std::string> Ausgaben = {"--csv",    "--ergebnis", "--zusammenfassung", "--protokoll",
                                        "--gitter", "--diagramm", "--legende"};

// A missing or non-string JSON value becomes an empty string here, so callers that must tell the
// two apart test isString() first.
std::string Text(const QJsonValue& Wert) { return Wert.toString().toStdString(); }

// kontorlauf im Arbeitsordner des Protokolls; danach wieder hier
int rufeIn(const std::string& Ordner, const std::vector<std::string>& Argumente, std::FILE* Aus, std::FILE* Fehler)
{
  // The working directory belongs to the whole process, so it is held as an open descriptor;
  // fchdir finds the way back even if the path was renamed meanwhile.
  const int Hier = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Hier < 0 || ::chdir(Ordner.c_str()) != 0) {
    if (Hier >= 0) ::close(Hier);
    throw Eingabefehler("--wiederholen: in den arbeitsordner " + inZeichen(Ordner) + " geht es nicht");
  }
  int Code = 1;
  try {
    Code = kontorlauf(Argumente, Aus, Fehler);
  } catch (...) {
    (void)::fchdir(Hier);
    ::close(Hier);
    throw;
  }
  // The result is kept until after close, so the descriptor is released whether or not the return
  // succeeds.
  const bool zurueck = ::fchdir(Hier) == 0;
  ::close(Hier);
  if (!zurueck) throw Schreibfehler("--wiederholen: zurück in den Ordner des Aufrufs geht es nicht");
  return Code;
}

}  // namespace

int wiederhole(const std::vector<std::string>& Argumente, const Optionen& Angaben, std::FILE* Aus, std::FILE* Fehler)
{
  for (const auto& [Name, Wert] : Angabenliste(Argumente))
    if (Name != "--wiederholen" && Name != "--ordner")
      throw Eingabefehler("--wiederholen: nur mit --ordner; " + Name + " steht schon im Protokoll oder gilt nicht");
  const std::string& Pfad = Angaben.Wiederholen;
  QFile Datei(QString::fromStdString(Pfad));
  if (!Datei.open(QIODevice::ReadOnly))
    throw Eingabefehler("--wiederholen: " + inZeichen(Pfad) + " lässt sich nicht lesen");
  // Invalid JSON yields an empty object rather than an exception; the checks below then reject it
  // as a log.
  const QJsonObject P = QJsonDocument::fromJson(Datei.readAll()).object();
  const QJsonArray Zeile = P["befehlszeile"].toArray();
  if (P["programm"].toString() != "kontorlauf" || Zeile.isEmpty() || !P["dateien"].isArray())
    throw Eingabefehler("--wiederholen: " + inZeichen(Pfad) + " ist kein Protokoll von kontorlauf");
  if (!P["arbeitsordner"].isString())
    throw Eingabefehler("--wiederholen: " + inZeichen(Pfad) +
                        " nennt keinen arbeitsordner; ohne ihn sind seine relativen Pfade unbestimmt");
  const std::string Arbeitsordner = Text(P["arbeitsordner"]);

  // Must be absolute, because the run happens in another directory. Without --ordner, "a/p.json"
  // (8 characters) loses its last 5 and becomes "a/p-wiederholt"; a name without that ending just
  // gets the suffix.
  const fs::path Neu = absoluterPfad(
      Angaben.Ordner.empty()
          ? (Pfad.size() > 5 && Pfad.ends_with(".json") ? Pfad.substr(0, Pfad.size() - 5) : Pfad) + "-wiederholt"
          : Angaben.Ordner);
  std::error_code Fehlercode;
  // The folder has to be new because a failed run deletes it with everything in it.
  if (fs::exists(Neu, Fehlercode))
    throw Eingabefehler("--wiederholen: " + inZeichen(Neu.string()) +
                        " gibt es schon; die Wiederholung braucht einen neuen Ordner (--ordner)");

  std::vector<std::string> Alt;
  // Starts at 1, since element 0 is not an argument.
  for (qsizetype i = 1; i < Zeile.size(); ++i) Alt.push_back(Text(Zeile[i]));
  std::vector<std::string> Aufruf;
  bool mitSeed = false;
  for (const auto& [Name, Wert] : Angabenliste(Alt)) {
    mitSeed |= Name == "--seed";
    // Only the file name survives: "--csv=out/a.csv" becomes a.csv in the new folder. "-" stays
    // and so reaches the stream passed as Aus. Input paths are left alone, as they resolve in the
    // recorded working directory.
    const std::string Ziel = Ausgaben.count(Name) && Wert != "-" ? (Neu / fs::path(Wert).filename()).string() : Wert;
    Aufruf.push_back(Ziel.empty() ? Name : Name + "=" + Ziel);
  }
  // Ein Startwert aus der Uhr steht nur unter startwerte.
  const QJsonObject Startwerte = P["startwerte"].toObject();
  if (!mitSeed && Startwerte["aus_der_uhr"].toBool())
    Aufruf.push_back("--seed=" + std::to_string(Startwerte["erster"].toInteger()));

  // Eine geänderte Eingabe erklärt eine Abweichung, bevor es sie gibt.
  for (const QJsonValue& v : P["eingaben"].toArray()) {
    const QJsonObject E = v.toObject();
    std::string Sha256;
    uint64_t Bytes = 0;
    // An absolute path on the right replaces the left side, so both kinds of recorded path work.
    const fs::path Ort = fs::path(Arbeitsordner) / Text(E["pfad"]);
    // A changed or unreadable input only produces a warning; the run still goes ahead.
    if (E["sha256"].isString() && (!Pruefsumme(Ort.string(), Sha256, Bytes) || Sha256 != Text(E["sha256"])))
      std::fprintf(Fehler, "kontorlauf: --wiederholen: %s %s hat nicht mehr den Inhalt von damals\n",
                   Text(E["option"]).c_str(), inZeichen(Text(E["pfad"])).c_str());
  }

  fs::create_directories(Neu, Fehlercode);
  if (Fehlercode)
    throw Schreibfehler("--wiederholen: " + lesbar(Neu.string()) +
                        " lässt sich nicht anlegen: " + Fehlercode.message());
  // Was die Reihe auf die Standardausgabe schrieb, landet im neuen Ordner, nicht zwischen den Zeilen des Vergleichs.
  const std::string Standard = (Neu / "standardausgabe").string();
  std::FILE* Nebenher = std::fopen(Standard.c_str(), "wb");
  if (!Nebenher) throw Schreibfehler("--wiederholen: " + lesbar(Standard) + " lässt sich nicht anlegen");
  const int Code = rufeIn(Arbeitsordner, Aufruf, Nebenher, Fehler);
  std::fclose(Nebenher);
  if (Code != 0) {
    // Der Ordner war neu; was darin liegt, ist keine Wiederholung.
    fs::remove_all(Neu, Fehlercode);
    std::fprintf(Fehler, "kontorlauf: --wiederholen: die Reihe endete mit Exit-Code %d\n", Code);
    // Code 2 is passed on as wrong input, every other failure becomes 1.
    return Code == 2 ? 2 : 1;
  }

  uint64_t Geprueft = 0, Gleich = 0;
  std::string Bericht;
  for (const QJsonValue& v : P["dateien"].toArray()) {
    const QJsonObject D = v.toObject();
    // Entries without a checksum are neither counted nor reported.
    if (!D["sha256"].isString()) continue;
    const std::string Name = Text(D["pfad"]), Damals = Text(D["sha256"]);
    // Uses the same file name rule as the redirected options, otherwise the new file would not be
    // found.
    const std::string Ort = (Neu / fs::path(Name).filename()).string();
    // Die Datei von damals, wo sie noch liegt: wurde sie seitdem geändert, passt die Wiederholung nicht mehr zu ihr.
    const std::string Damalsort =
        D["absolut"].isString() ? Text(D["absolut"]) : (fs::path(Arbeitsordner) / Name).string();
    std::string Jetzt, Dort;
    uint64_t Bytes = 0;
    const bool Neuda = Pruefsumme(Ort, Jetzt, Bytes);
    // If the old file is gone or unreadable, the recorded checksum alone decides.
    const bool Altda = Pruefsumme(Damalsort, Dort, Bytes);
    ++Geprueft;
    std::string Urteil = "gleich";
    std::string Grund;
    if (!Neuda) {
      // The trailing blank pads the word to six characters, keeping the report's columns aligned.
      Urteil = "fehlt ";
    } else if (Jetzt != Damals) {
      Urteil = "anders";
      Grund = "SHA-256 " + Jetzt + ", im Protokoll " + Damals;
    } else if (Altda && Dort != Damals) {
      Urteil = "anders";
      Grund = "wie im Protokoll, aber die Datei von damals hat jetzt SHA-256 " + Dort;
    }
    Gleich += Urteil == "gleich";
    Bericht +=
        Urteil + "  " + Text(D["option"]) + " " + lesbar(Name) + (Grund.empty() ? "" : " (" + Grund + ")") + "\n";
  }
  Bericht += std::to_string(Gleich) + " von " + std::to_string(Geprueft) + " Ausgaben gleich, neu in " +
             lesbar(Neu.string()) + "\n";
  std::fputs(Bericht.c_str(), Aus);
  std::fflush(Aus);
  // With no checksums in the log this is 0 == 0, hence exit code 0.
  return Gleich == Geprueft ? 0 : 1;
}
