#include "KontorlaufAufruf.h"
#include "kontorlauf.h"

#include "Fortschritt.h"
#include "reihe/Optionen.h"

#include "Nachrechnung.h"

#include "model/Versuch.h"
#include "model/uWelt.h"
#include "reihe/Laufschleife.h"

#include "platform/Farben.h"
#include "platform/QtBild.h"
#include "ui/uDiagramm.h"
#include "ui/uDiagrammFenster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// GCC 12 meldet beim Einsetzen der Zuweisungen kurzer Zeichenketten in den Tafeln
// dieser Datei fälschlich ein überlappendes memcpy (GCC-Fehler 105651); es ist
// gewöhnliches std::string.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Eine CSV-Zeile, wie kontorlauf sie für den Stand der Nachrechnung schreiben muss
std::string Csvzeile(const Nachrechnung& N, uint32_t Seed, int g)
{
  const auto z = N.stand();
  return std::to_string(Seed) + "," + std::to_string(g) + "," + std::to_string(z[0]) + "," + std::to_string(z[1]) +
         "," + std::to_string(z[2]) + "," + std::to_string(z[3]) + "\n";
}

// Namen und Inhalte aller Dateien im Ordner, auch der versteckten
std::map<std::string, std::string> Inhalt(const QString& Ordner)
{
  std::map<std::string, std::string> M;
  for (const QString& n : QDir(Ordner).entryList(QDir::Files | QDir::Hidden))
    M[n.toStdString()] = liesDatei(Ordner + "/" + n);
  return M;
}

// Das gebaute Programm als Kindprozess mit Deskriptoren nach Wahl: für Pipes,
// FIFOs, Signale, geschlossene Deskriptoren und ein Limit offener Dateien, die
// QProcess nicht herstellt.
struct Aufruf {
  std::vector<std::string> Argumente;
  int Aus = -1;                  // wird die Standardausgabe des Kindes; -1: /dev/null
  int Fehler = -1;               // wird seine Fehlerausgabe; -1: eine Pipe, die warte liest
  std::vector<int> geschlossen;  // im Kind geschlossen (0, 1, 2)
  std::map<std::string, std::optional<std::string>> Umgebung;  // nullopt: entfernt
  rlim_t offeneDateien = 0;                                    // RLIMIT_NOFILE des Kindes; 0: wie hier
};

struct Kind {
  pid_t Pid = -1;
  int Fehlerausgabe = -1;  // das Leseende der Fehlerausgabe des Kindes
  std::string Fehler;      // was warte davon gelesen hat
};

Kind starte(const Aufruf& A)
{
  int Rohr[2];
  if (::pipe2(Rohr, O_CLOEXEC) != 0) return {};
  std::vector<std::string> Texte = {KONTORLAUF_PFAD};
  Texte.insert(Texte.end(), A.Argumente.begin(), A.Argumente.end());
  std::vector<char*> Argv;
  for (std::string& t : Texte) Argv.push_back(t.data());
  Argv.push_back(nullptr);
  std::map<std::string, std::string> Werte;
  for (char** e = environ; *e; ++e) {
    const std::string Eintrag = *e;
    Werte[Eintrag.substr(0, Eintrag.find('='))] = Eintrag.substr(Eintrag.find('=') + 1);
  }
  for (const auto& [Name, Wert] : A.Umgebung)
    if (Wert)
      Werte[Name] = *Wert;
    else
      Werte.erase(Name);
  std::vector<std::string> Paare;
  for (const auto& [Name, Wert] : Werte) Paare.push_back(Name + "=" + Wert);
  std::vector<char*> Envp;
  for (std::string& p : Paare) Envp.push_back(p.data());
  Envp.push_back(nullptr);

  const pid_t Pid = ::fork();
  if (Pid == 0) {
    // Nur was nach fork erlaubt ist. Die Signale wie in einer Shell im Vordergrund:
    // ein hier ignoriertes oder gesperrtes Signal erbte das Programm sonst.
    for (const int Signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(Signal, SIG_DFL);
    sigset_t Leer;
    sigemptyset(&Leer);
    ::sigprocmask(SIG_SETMASK, &Leer, nullptr);
    const int Null = ::open("/dev/null", O_RDWR);
    ::dup2(Null, 0);
    ::dup2(A.Aus >= 0 ? A.Aus : Null, 1);
    ::dup2(A.Fehler >= 0 ? A.Fehler : Rohr[1], 2);
    // Nur 0, 1 und 2: was dieser Prozess sonst offen hat, erbte das Kind.
    ::close_range(3, ~0u, 0);
    for (const int Fd : A.geschlossen) ::close(Fd);
    if (A.offeneDateien) {
      const rlimit Grenze{A.offeneDateien, A.offeneDateien};
      ::setrlimit(RLIMIT_NOFILE, &Grenze);
    }
    ::execve(Argv[0], Argv.data(), Envp.data());
    ::_exit(127);
  }
  ::close(Rohr[1]);
  return {Pid, Rohr[0], ""};
}

// Der Exit-Code; −Signal, wenn ein Signal das Kind beendet hat; nullopt, wenn es
// nach Sekunden noch lief (dann wird es mit SIGKILL beendet).
std::optional<int> warte(Kind& K, int Sekunden = 30)
{
  const auto Frist = std::chrono::steady_clock::now() + std::chrono::seconds(Sekunden);
  int Status = 0;
  bool fertig = false;
  while (!fertig) {
    pollfd Lesen{K.Fehlerausgabe, POLLIN, 0};
    if (::poll(&Lesen, 1, 20) > 0) {
      char Block[4096];
      const ssize_t n = ::read(K.Fehlerausgabe, Block, sizeof Block);
      if (n > 0) K.Fehler.append(Block, static_cast<size_t>(n));
    }
    fertig = ::waitpid(K.Pid, &Status, WNOHANG) == K.Pid;
    if (!fertig && std::chrono::steady_clock::now() > Frist) {
      ::kill(K.Pid, SIGKILL);
      ::waitpid(K.Pid, &Status, 0);
      ::close(K.Fehlerausgabe);
      return std::nullopt;
    }
  }
  char Block[4096];
  for (ssize_t n; (n = ::read(K.Fehlerausgabe, Block, sizeof Block)) > 0;)
    K.Fehler.append(Block, static_cast<size_t>(n));
  ::close(K.Fehlerausgabe);
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -WTERMSIG(Status);
}

// Wartet in kurzen Blicken, bis Bedingung gilt; gibt zurück, ob sie galt. Die
// Frist ist nur eine Schranke gegen Hängen, kein Maß für den Test.
bool wartetBis(const std::function<bool()>& Bedingung)
{
  for (int i = 0; i < 6000; ++i) {
    if (Bedingung()) return true;
    QThread::msleep(10);
  }
  return Bedingung();
}

// Ob ein Thread des Prozesses im Systemaufruf Nummer wartet (/proc/PID/task/*/syscall
// nennt für einen schlafenden Thread dessen Aufruf, für einen rechnenden "running").
bool wartetIm(pid_t Pid, long Nummer)
{
  const QDir Threads(QString("/proc/%1/task").arg(Pid));
  for (const QString& Thread : Threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile Aufruf(Threads.filePath(Thread + "/syscall"));
    if (Aufruf.open(QIODevice::ReadOnly) && Aufruf.readAll().split(' ').front() == QByteArray::number(Nummer))
      return true;
  }
  return false;
}

void nurVorgaben(Optionen&) {}

TEST(KontorlaufOptionen, GueltigeUndUngueltigeZeilen)
{
  struct Fall {
    std::vector<std::string> Argumente;
    void (*Erwartet)(Optionen&);       // was sich gegenüber den Vorgaben ändert; nullptr: ein Fehler
    std::vector<std::string> Meldung;  // Teile der Meldung
  };
  const Fall Faelle[] = {
      {{}, nurVorgaben, {}},
      {{"--seed", "42", "--generationen", "7", "--laeufe", "3", "--threads", "2"},
       [](Optionen& o) {
         o.Seed = 42;
         o.Generationen = 7;
         o.Laeufe = 3;
         o.Threads = 2;
       },
       {}},
      {{"--seed=0", "--generationen=0"},
       [](Optionen& o) {
         o.Seed = 0;
         o.Generationen = 0;
       },
       {}},
      {{"--seed", "4294967295"}, [](Optionen& o) { o.Seed = 4294967295u; }, {}},
      {{"--seed", "4294967290", "--laeufe", "6"},
       [](Optionen& o) {
         o.Seed = 4294967290u;
         o.Laeufe = 6;
       },
       {}},
      {{"--csv", "-", "--gitter", "a.png", "--diagramm", "-b.png"},
       [](Optionen& o) {
         o.Csv = "-";
         o.Gitter = "a.png";
         o.Diagramm = "-b.png";
       },
       {}},
      {{"--ergebnis", "-", "--csv", "z.csv", "--legende", "l.PNG", "--gitter", "g.bmp", "--diagramm", "d/x.ppm"},
       [](Optionen& o) {
         o.Ergebnis = "-";
         o.Csv = "z.csv";
         o.Legende = "l.PNG";
         o.Gitter = "g.bmp";
         o.Diagramm = "d/x.ppm";
       },
       {}},
      {{"--schrittweite", "0.1"}, [](Optionen& o) { o.SchrittweiteIndex = 0; }, {}},
      {{"--schrittweite", "0,5"}, [](Optionen& o) { o.SchrittweiteIndex = 2; }, {}},
      {{"--schrittweite", "5.0"}, [](Optionen& o) { o.SchrittweiteIndex = 5; }, {}},
      {{"--schrittweite=.2"}, [](Optionen& o) { o.SchrittweiteIndex = 1; }, {}},
      {{"--hilfe"}, [](Optionen& o) { o.Hilfe = true; }, {}},
      {{"--help"}, [](Optionen& o) { o.Hilfe = true; }, {}},
      {{"-h"}, [](Optionen& o) { o.Hilfe = true; }, {}},
      {{"--version"}, [](Optionen& o) { o.Version = true; }, {}},

      {{"--farbe", "rot"}, nullptr, {"unbekannte Option", "--farbe"}},
      {{"42"}, nullptr, {"unerwartetes Argument", "42"}},
      {{"-x"}, nullptr, {"unerwartetes Argument", "-x"}},
      {{"--seed"}, nullptr, {"--seed: Wert fehlt"}},
      {{"--seed="}, nullptr, {"--seed: Wert fehlt"}},
      {{"--csv", "--gitter", "a.png"}, nullptr, {"--csv: Wert fehlt"}},
      {{"--seed", "abc"}, nullptr, {"--seed:", "keine ganze Zahl"}},
      {{"--seed", "12x"}, nullptr, {"--seed:", "keine ganze Zahl"}},
      {{"--seed", "1.5"}, nullptr, {"--seed:", "keine ganze Zahl"}},
      {{"--seed", "4294967296"}, nullptr, {"--seed:", "0 bis 4294967295"}},
      {{"--seed", "99999999999999999999999"}, nullptr, {"--seed:", "0 bis 4294967295"}},
      {{"--seed", "-1"}, nullptr, {"--seed:", "negativ", "0 bis 4294967295"}},
      {{"--seed", "4294967290", "--laeufe", "7"}, nullptr, {"--laeufe:", "nur für 6 Läufe"}},
      {{"--seed", "4294967295", "--laeufe", "2"}, nullptr, {"--laeufe:", "nur für 1 Lauf "}},
      {{"--generationen", "-5"}, nullptr, {"--generationen:", "negativ"}},
      {{"--generationen", "zehn"}, nullptr, {"--generationen:", "keine ganze Zahl"}},
      {{"--laeufe", "-2"}, nullptr, {"--laeufe:", "negativ"}},
      {{"--laeufe", "0"}, nullptr, {"--laeufe:"}},
      {{"--threads", "0"}, nullptr, {"--threads:"}},
      {{"--threads", "-4"}, nullptr, {"--threads:", "negativ"}},
      {{"--schrittweite", "3"}, nullptr, {"--schrittweite:", "0.1 0.2 0.5 1 2 5"}},
      {{"--schrittweite", "0.25"}, nullptr, {"--schrittweite:"}},
      {{"--schrittweite", "10"}, nullptr, {"--schrittweite:"}},
      {{"--schrittweite", "."}, nullptr, {"--schrittweite:"}},
      {{"--gitter", "-"}, nullptr, {"--gitter:", "Standardausgabe"}},
      {{"--legende", "-"}, nullptr, {"--legende:", "Standardausgabe"}},
      {{"--hilfe=ja"}, nullptr, {"--hilfe: nimmt keinen Wert"}},
      {{"--version=1"}, nullptr, {"--version: nimmt keinen Wert"}},
      // Eine Option gilt nur einmal, auch unter ihrem zweiten Namen und mit gleichem Wert.
      {{"--csv", "a.csv", "--csv", "b.csv"}, nullptr, {"--csv:", "doppelt"}},
      {{"--seed", "1", "--seed=1"}, nullptr, {"--seed:", "doppelt"}},
      {{"--hilfe", "--help"}, nullptr, {"--help:", "doppelt"}},
      // Bilder nur mit einer Endung, unter der sie verlustfrei entstehen
      {{"--gitter", "g.jpg"}, nullptr, {"--gitter:", "„g.jpg“", ".png, .bmp und .ppm"}},
      {{"--diagramm", "d"}, nullptr, {"--diagramm:", ".png"}},
      {{"--diagramm", "ordner.png/d"}, nullptr, {"--diagramm:"}},
      {{"--legende", "l.png.txt"}, nullptr, {"--legende:"}},
      {{"--gitter", ".png"}, nullptr, {"--gitter:"}},
      {{"--csv", "-", "--ergebnis", "-"}, nullptr, {"--ergebnis:", "Standardausgabe"}},
  };
  for (const Fall& F : Faelle) {
    std::string Zeile;
    for (const std::string& a : F.Argumente) Zeile += a + " ";
    SCOPED_TRACE(Zeile);
    if (F.Erwartet) {
      const Optionen O = liesOptionen(F.Argumente);
      Optionen E;
      F.Erwartet(E);
      EXPECT_EQ(O.Seed, E.Seed);
      EXPECT_EQ(O.Generationen, E.Generationen);
      EXPECT_EQ(O.Laeufe, E.Laeufe);
      EXPECT_EQ(O.Threads, E.Threads);
      EXPECT_EQ(O.Csv, E.Csv);
      EXPECT_EQ(O.Ergebnis, E.Ergebnis);
      EXPECT_EQ(O.Gitter, E.Gitter);
      EXPECT_EQ(O.Diagramm, E.Diagramm);
      EXPECT_EQ(O.Legende, E.Legende);
      EXPECT_EQ(O.SchrittweiteIndex, E.SchrittweiteIndex);
      EXPECT_EQ(O.Hilfe, E.Hilfe);
      EXPECT_EQ(O.Version, E.Version);
    } else {
      for (const std::string& Teil : F.Meldung)
        EXPECT_THAT([&] { liesOptionen(F.Argumente); }, ThrowsMessage<Eingabefehler>(HasSubstr(Teil)));
    }
  }
}

// Hilfe und Lesen kommen aus einer Tafel: jede Option der Hilfe wird angenommen,
// mit Platzhalter als Wert, und die Hilfe erklärt Spalten, Auszahlungen und Startwert.
TEST(KontorlaufOptionen, HilfeNenntJedeOptionUndWasDieZahlenBedeuten)
{
  const std::string Hilfe = Hilfetext();
  const std::map<std::string, std::string> Beispiel = {{"S", "5"},
                                                       {"N", "10"},
                                                       {"K", "2"},
                                                       {"T", "1"},
                                                       {"DATEI", "x.csv"},
                                                       {"W", "2"},
                                                       {"DATEI.png", "x.png"},
                                                       {"DATEI.npy", "x.npy"},
                                                       {"breit|lang", "lang"},
                                                       {"A", "3-3,0-0,5-5,1-1"},
                                                       {"a:b:c[:d]", "1:2:3"},
                                                       {"E", "10"},
                                                       {"DATEI|NAME", "haelften"},
                                                       {"DATEI.csv", "plan.csv"},
                                                       {"NAME=WERTE", "irrtum=0;5"},
                                                       {"B", "1"},
                                                       {"NAME", "kontrast"},
                                                       {"BEDINGUNG", "ohne-boese"},
                                                       {"DATEI.json", "x.json"},
                                                       {"lcg|pcg", "pcg"},
                                                       {"ORDNER", "teile"},
                                                       {"R", "3"},
                                                       {"SxZ", "30x20"},
                                                       {"moore|neumann", "neumann"},
                                                       {"beste|anteilig", "anteilig"},
                                                       {"synchron|asynchron", "asynchron"}};
  int Optionen = 0;
  for (size_t p = 0; (p = Hilfe.find("\n  -", p)) != std::string::npos; ++p) {
    const std::string Zeile = Hilfe.substr(p + 3, Hilfe.find('\n', p + 1) - p - 3);
    const std::string Links = Zeile.substr(0, Zeile.find("  "));
    SCOPED_TRACE(Links);
    const size_t Leer = Links.rfind(' ');
    const bool mitWert = Leer != std::string::npos && Links[Leer + 1] != '-';
    const std::string Wert = mitWert ? Beispiel.at(Links.substr(Leer + 1)) : "";
    // alle Namen vor dem Platzhalter, durch Komma getrennt
    const std::string Namen = mitWert ? Links.substr(0, Leer) : Links;
    for (size_t a = 0, b; a < Namen.size(); a = b + 2) {
      b = std::min(Namen.find(", ", a), Namen.size());
      const std::string Name = Namen.substr(a, b - a);
      std::vector<std::string> Argumente = {Name};
      if (mitWert) Argumente.push_back(Wert);
      EXPECT_NO_THROW(liesOptionen(Argumente)) << Name;
      ++Optionen;
    }
  }
  EXPECT_GE(Optionen, 12);
  for (const char* Teil :
       {"seed,generation,naiv,boese,gewitzt,gesamtgewinn", "seed,generationen,naiv,boese,gewitzt,gesamtgewinn,",
        "einheitlich_ab", "2 bis\n10", "0 bis 19", "0 oder 1", "mit --seed S zeigt", "Exit-Code"})
    EXPECT_THAT(Hilfe, HasSubstr(Teil));
}

// Das gebaute Programm, ohne Bildschirm: Exit-Code, Meldung und was im Ordner entsteht.
TEST(KontorlaufProgramm, ExitCodesUndKeineHalbenDateien)
{
  struct Fall {
    std::vector<std::string> Argumente;  // @ steht für den Ordner des Tests
    int Code;
    std::vector<std::string> Meldung;  // Teile der Fehlerausgabe
    std::vector<std::string> Neu;      // Dateien, die danach zusätzlich da sind
  };
  const Fall Faelle[] = {
      {{"--seed", "1", "--generationen", "3", "--csv", "@/a.csv"}, 0, {}, {"a.csv"}},
      {{"--seed", "7", "--laeufe", "2", "--generationen", "1", "--gitter", "@/b.png", "--diagramm", "@/c.bmp"},
       0,
       {},
       {"b-7.png", "b-8.png", "c-7.bmp", "c-8.bmp"}},
      {{"--seed", "7", "--generationen", "1", "--gitter", "@/g.ppm", "--legende", "@/l.png", "--ergebnis", "@/e.csv"},
       0,
       {},
       {"g.ppm", "l.png", "e.csv"}},
      {{"--seed", "1", "--generationen", "2", "--csv", "@/alt.csv"}, 0, {}, {}},  // ersetzt, s. u.
      {{"--csv", "@/a.csv", "--schrittweite", "3"}, 2, {"--schrittweite:"}, {}},
      {{"--csv", "@/a.csv", "--farbe", "rot"}, 2, {"unbekannte Option"}, {}},
      {{"--csv", "@/alt.csv", "--threads", "0"}, 2, {"--threads:"}, {}},
      {{"--csv", "@/a.csv", "--csv", "@/b.csv"}, 2, {"--csv:", "doppelt"}, {}},
      {{"--csv", "@/a.csv", "--gitter", "@/g.jpg"}, 2, {"--gitter:", "„@/g.jpg“", ".png"}, {}},
      {{"--csv", "@/a.csv", "--diagramm", "@/d"}, 2, {"--diagramm:"}, {}},
      {{"--csv", "@/a.csv", "--legende", "@/l.gif"}, 2, {"--legende:"}, {}},
      {{"--csv", "-", "--ergebnis", "-"}, 2, {"--ergebnis:", "Standardausgabe"}, {}},
      {{"--csv", "@/fehlt/a.csv"}, 2, {"--csv: „"}, {}},
      {{"--csv", "@/a.csv", "--ergebnis", "@/fehlt/e.csv"}, 2, {"--ergebnis: „", "den Ordner gibt es nicht"}, {}},
      {{"--csv", "@/a.csv", "--legende", "@/ordner/x/l.png"}, 2, {"--legende: „"}, {}},
      {{"--gitter", "@/ordner"}, 2, {"--gitter:", "Bildendung"}, {}},
      {{"--gitter", "@/ordner.png"}, 2, {"--gitter:", "Ordner"}, {}},
      {{"--diagramm", "@/alt.csv/x.png"}, 2, {"--diagramm:", "kein Ordner"}, {}},
      {{"--csv", "@/a.csv", "--ergebnis", "@/./a.csv"}, 2, {"--ergebnis:", "dieselbe Datei wie bei --csv"}, {}},
      {{"--gitter", "@/l.png", "--legende", "@/l.png"}, 2, {"--legende:", "dieselbe Datei wie bei --gitter"}, {}},
      {{"--laeufe", "3", "--gitter", "@/fehlt/g.png"}, 2, {"--gitter:"}, {}},
      // Die Bilder je Lauf tragen den Startwert im Namen; auch sie sind keine Datei einer anderen Option.
      {{"--seed", "1", "--laeufe", "2", "--gitter", "@/g.png", "--legende", "@/g-1.png"},
       2,
       {"--legende: „@/g-1.png“ ist dieselbe Datei wie das Bild „g-1.png“ für Startwert 1 bei --gitter"},
       {}},
      {{"--seed", "1", "--laeufe", "2", "--gitter", "@/g.png", "--csv", "@/g-1.png"},
       2,
       {"--gitter: das Bild „g-1.png“ für Startwert 1 ist dieselbe Datei wie bei --csv"},
       {}},
      {{"--seed", "1", "--laeufe", "2", "--diagramm", "@/d.bmp", "--ergebnis", "@/ordner/../d-2.bmp"},
       2,
       {"--diagramm:", "„d-2.bmp“ für Startwert 2", "dieselbe Datei"},
       {}},
      {{"--seed", "1", "--laeufe", "2", "--diagramm", "@/d.bmp", "--ergebnis", "@/d-3.bmp"},
       0,
       {},
       {"d-1.bmp", "d-2.bmp", "d-3.bmp"}},
      {{"--seed", "1", "--laeufe", "2", "--gitter", "@/d-1.png", "--diagramm", "@/d.png"},
       0,
       {},
       {"d-1-1.png", "d-1-2.png", "d-1.png", "d-2.png"}},
      // v-5.png ist eine Verknüpfung auf ziel.csv: das Bild von Startwert 5 landete dort.
      {{"--seed", "5", "--laeufe", "2", "--gitter", "@/v.png", "--ergebnis", "@/ziel.csv"},
       2,
       {"--gitter: das Bild „v-5.png“ für Startwert 5 ist dieselbe Datei wie bei --ergebnis"},
       {}},
      {{"--seed", "6", "--laeufe", "2", "--gitter", "@/v.png", "--ergebnis", "@/e.csv"},
       0,
       {},
       {"v-6.png", "v-7.png", "e.csv"}},
      // Mit mehreren Bedingungen trägt jeder Name die Nummer der Bedingung, auch mit
      // einem Lauf; nur die gerechneten zählen, und g-b02 ist keiner ihrer Namen.
      {{"--seed", "1", "--generationen", "1", "--versuchsplan", "@/plan.csv", "--gitter", "@/g.png", "--csv",
        "@/g-b2.png", "--protokoll", "@/p.json"},
       2,
       {"--gitter: das Bild „g-b2.png“ für Bedingung 2 ist dieselbe Datei wie bei --csv"},
       {}},
      {{"--seed", "1", "--generationen", "1", "--versuchsplan", "@/plan.csv", "--laeufe", "2", "--bedingung", "2",
        "--gitter", "@/g.txt", "--ergebnis", "@/g-b2-2.txt"},
       2,
       {"--gitter: das Bild „g-b2-2.txt“ für Bedingung 2 und Startwert 2 ist dieselbe Datei wie bei --ergebnis"},
       {}},
      {{"--seed", "1", "--generationen", "1", "--versuchsplan", "@/plan.csv", "--diagramm", "@/d.png", "--legende",
        "@/d-b1.png"},
       2,
       {"--legende: „@/d-b1.png“ ist dieselbe Datei wie das Bild „d-b1.png“ für Bedingung 1 bei --diagramm"},
       {}},
      {{"--seed", "1", "--generationen", "1", "--versuchsplan", "@/plan.csv", "--laeufe", "2", "--bedingung", "2",
        "--gitter", "@/g.txt", "--ergebnis", "@/g-b1-2.txt"},
       0,
       {},
       {"g-b2-1.txt", "g-b2-2.txt", "g-b1-2.txt"}},
      {{"--seed", "1", "--generationen", "1", "--versuchsplan", "@/plan.csv", "--gitter", "@/g.png", "--ergebnis",
        "@/g-b02.png"},
       0,
       {},
       {"g-b1.png", "g-b2.png", "g-b02.png"}},
      // Eine Verknüpfung zählt mit ihrem Ziel, auch wenn es das noch nicht gibt:
      // haengt.json und w-2.png zeigen auf Dateien, die erst entstünden.
      {{"--seed", "1", "--generationen", "2", "--protokoll", "@/haengt.json", "--csv", "@/p2.json"},
       2,
       {"--protokoll: „@/haengt.json“ ist dieselbe Datei wie bei --csv"},
       {}},
      {{"--seed", "1", "--laeufe", "2", "--gitter", "@/w.png", "--ergebnis", "@/spaeter-1.png"},
       2,
       {"--gitter: das Bild „w-2.png“ für Startwert 2 ist dieselbe Datei wie bei --ergebnis"},
       {}},
      {{"--seed", "1", "--laeufe", "2", "--gitter", "@/w.png", "--diagramm", "@/spaeter.png"},
       2,
       {"--diagramm: das Bild „spaeter-1.png“ für Startwert 1 ist dieselbe Datei wie das Bild „w-2.png“ für "
        "Startwert 2 bei --gitter"},
       {}},
      // Lange Namen bis 255 Zeichen: die temporäre Datei daneben passt auch; ein Name
      // darüber, auch erst beim letzten Startwert, fällt vor der Rechnung auf.
      {{"--seed", "1", "--gitter", "@/" + std::string(246, 'g') + ".png", "--csv", "@/" + std::string(255, 'c')},
       0,
       {},
       {std::string(246, 'g') + ".png", std::string(255, 'c')}},
      {{"--seed", "9", "--laeufe", "2", "--generationen", "1", "--diagramm", "@/" + std::string(245, 'd') + ".png"},
       0,
       {},
       {std::string(245, 'd') + "-9.png", std::string(245, 'd') + "-10.png"}},
      {{"--csv", "@/" + std::string(256, 'c')}, 2, {"--csv:", "der Name ist zu lang"}, {}},
      {{"--seed", "9", "--laeufe", "2", "--generationen", "100000000", "--csv", "@/z.csv", "--gitter",
        "@/" + std::string(249, 'g') + ".png"},
       2,
       {"--gitter:", "-10.png“", "der Name ist zu lang"},
       {}},
  };
  for (const Fall& F : Faelle) {
    QTemporaryDir Ordner;
    ASSERT_TRUE(Ordner.isValid());
    QDir(Ordner.path()).mkdir("ordner");
    QDir(Ordner.path()).mkdir("ordner.png");
    for (const char* Name : {"/alt.csv", "/ziel.csv"}) {
      QFile Alt(Ordner.path() + Name);
      ASSERT_TRUE(Alt.open(QIODevice::WriteOnly));
      Alt.write("alt\n");
    }
    ASSERT_TRUE(QFile::link("ziel.csv", Ordner.path() + "/v-5.png"));
    ASSERT_TRUE(QFile::link("p2.json", Ordner.path() + "/haengt.json"));
    ASSERT_TRUE(QFile::link("spaeter-1.png", Ordner.path() + "/w-2.png"));
    {
      QFile Plan(Ordner.path() + "/plan.csv");
      ASSERT_TRUE(Plan.open(QIODevice::WriteOnly));
      Plan.write("auszahlung,irrtum\n\"2-10,0-0,0-19,0-1\",0\n\"3-3,0-0,5-5,1-1\",10\n");
    }
    const auto einsetzen = [&](std::string a) {
      if (const size_t p = a.find('@'); p != std::string::npos) a.replace(p, 1, Ordner.path().toStdString());
      return a;
    };
    QStringList Argumente;
    std::string Zeile;
    for (const std::string& a : F.Argumente) {
      Argumente << QString::fromStdString(einsetzen(a));
      Zeile += einsetzen(a) + " ";
    }
    SCOPED_TRACE(Zeile);
    const auto Vorher = Inhalt(Ordner.path());

    QProcess P;
    QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
    Umgebung.remove("DISPLAY");
    Umgebung.remove("WAYLAND_DISPLAY");
    Umgebung.remove("QT_QPA_PLATFORM");
    P.setProcessEnvironment(Umgebung);
    P.start(KONTORLAUF_PFAD, Argumente);
    ASSERT_TRUE(P.waitForFinished(60000));
    EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(P.exitCode(), F.Code);
    const std::string Fehler = P.readAllStandardError().toStdString();
    for (const std::string& Teil : F.Meldung) EXPECT_THAT(Fehler, HasSubstr(einsetzen(Teil)));
    if (F.Code != 0) {
      EXPECT_THAT(Fehler, HasSubstr("kontorlauf: "));
    }

    auto Nachher = Inhalt(Ordner.path());
    for (const std::string& n : F.Neu) {
      EXPECT_EQ(Nachher.count(n), 1u) << n;
      EXPECT_GT(Nachher[n].size(), 0u) << n;
      Nachher.erase(n);
    }
    if (F.Code == 0 && Zeile.find("alt.csv") != std::string::npos) {
      EXPECT_EQ(Nachher["alt.csv"].rfind("seed,generation,", 0), 0u);
      Nachher["alt.csv"] = Vorher.at("alt.csv");
    }
    // Nichts sonst: keine halbe Datei, keine liegengebliebene Zwischendatei.
    EXPECT_EQ(Nachher, Vorher);
  }
}

// Verschwindet der Ordner eines Bildes während der Rechnung, ist das ein Fehler
// beim Schreiben (1), keine falsche Eingabe (2); auch die CSV entsteht dann
// nicht. Mit mehreren Threads halten die übrigen an.
TEST(KontorlaufProgramm, SchreibfehlerNachDerPruefungEndetMitEins)
{
  for (const QStringList& Lauf : {QStringList{"--generationen", "20000"},
                                  QStringList{"--generationen", "10000", "--laeufe", "8", "--threads", "4"}}) {
    SCOPED_TRACE(Lauf.join(' ').toStdString());
    QTemporaryDir Ordner;
    ASSERT_TRUE(QDir(Ordner.path()).mkdir("csv"));
    ASSERT_TRUE(QDir(Ordner.path()).mkdir("bilder"));
    QProcess P;
    P.start(KONTORLAUF_PFAD, QStringList{"--seed", "5", "--csv", Ordner.path() + "/csv/z.csv", "--gitter",
                                         Ordner.path() + "/bilder/g.png"} +
                                 Lauf);
    ASSERT_TRUE(P.waitForStarted());
    // Zeilen in der temporären CSV zeigen, dass die Prüfung aller Ziele vorbei ist
    // und die Rechnung läuft; die Datei selbst entsteht schon vor der Prüfung des Bildordners.
    const QDir Csv(Ordner.path() + "/csv");
    const auto rechnet = [&Csv] {
      const QFileInfoList Dateien = Csv.entryInfoList(QDir::Files | QDir::Hidden);
      return !Dateien.isEmpty() && Dateien.front().size() > 1000;
    };
    ASSERT_TRUE(wartetBis(rechnet));
    // Angehalten, damit der Lauf nicht fertig wird, bevor der Ordner weg ist
    ASSERT_EQ(::kill(static_cast<pid_t>(P.processId()), SIGSTOP), 0);
    ASSERT_TRUE(QDir(Ordner.path()).rmdir("bilder"));
    ASSERT_EQ(::kill(static_cast<pid_t>(P.processId()), SIGCONT), 0);
    ASSERT_TRUE(P.waitForFinished(120000));
    EXPECT_EQ(P.exitCode(), 1);
    const std::string Fehler = P.readAllStandardError().toStdString();
    EXPECT_THAT(Fehler, HasSubstr("kontorlauf: --gitter: „"));
    EXPECT_THAT(Fehler, HasSubstr("den Ordner gibt es nicht"));
    EXPECT_TRUE(Csv.entryList(QDir::Files | QDir::Hidden).isEmpty());
  }
}

// Ein Abbruch mitten in der Reihe lässt die Dateien eines früheren Aufrufs
// stehen: die neuen Bilder erscheinen erst, wenn alle Läufe gelangen. Das Signal
// kommt, sobald sich im Ordner etwas zeigt: das erste Bild, temporär oder schon
// unter seinem Namen.
TEST(KontorlaufProgramm, AbbruchLaesstDieBilderDerReiheStehen)
{
  // Viele kurze Läufe: nach dem ersten Bild bleiben viele, bis die Reihe fertig wäre.
  const QStringList Laeufe = {"--seed", "1", "--laeufe", "40"};
  QTemporaryDir Ordner;
  const QString G = Ordner.path() + "/g.txt";
  {
    QProcess Alt;
    Alt.start(KONTORLAUF_PFAD, Laeufe + QStringList{"--generationen", "0", "--gitter", G});
    ASSERT_TRUE(Alt.waitForFinished(120000));
    ASSERT_EQ(Alt.exitCode(), 0);
  }
  const auto Vorher = Inhalt(Ordner.path());
  ASSERT_EQ(Vorher.size(), 40u);
  QProcess P;
  P.setChildProcessModifier([] { ::signal(SIGINT, SIG_DFL); });
  P.start(KONTORLAUF_PFAD, Laeufe + QStringList{"--threads", "1", "--generationen", "10000", "--gitter", G});
  ASSERT_TRUE(P.waitForStarted());
  while (Inhalt(Ordner.path()) == Vorher && !P.waitForFinished(5)) {
  }
  ASSERT_EQ(P.state(), QProcess::Running) << "die Reihe war fertig, bevor sich etwas zeigte";
  ASSERT_EQ(::kill(static_cast<pid_t>(P.processId()), SIGINT), 0);
  ASSERT_TRUE(P.waitForFinished(120000));
  EXPECT_EQ(P.exitCode(), 130);
  // Auch keine temporäre Datei bleibt liegen.
  EXPECT_EQ(Inhalt(Ordner.path()), Vorher);
}

// Scheitert zum Schluss das Protokoll oder die Zusammenfassung (ein voller
// Datenträger), erscheint auch keine andere Ausgabe: die alten bleiben, wie sie waren.
TEST(KontorlaufProgramm, ScheitertEineAusgabeErscheintKeine)
{
  for (const char* Option : {"--protokoll", "--zusammenfassung"}) {
    SCOPED_TRACE(Option);
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    ASSERT_EQ(rufe({"--seed", "1", "--laeufe", "2", "--generationen", "0", "--gitter", O + "/g.txt", "--csv",
                    O + "/a.csv", "--ergebnis", O + "/e.csv", "--legende", O + "/l.png", "--protokoll", O + "/p.json"})
                  .Code,
              0);
    const auto Vorher = Inhalt(Ordner.path());
    ASSERT_EQ(Vorher.size(), 6u);
    std::vector<std::string> Argumente = {
        "--seed", "1",          "--laeufe",   "2",          "--generationen", "3",          "--gitter", O + "/g.txt",
        "--csv",  O + "/a.csv", "--ergebnis", O + "/e.csv", "--legende",      O + "/l.png", Option,     "/dev/full"};
    if (std::string(Option) != "--protokoll") Argumente.insert(Argumente.end(), {"--protokoll", O + "/p.json"});
    const Ausgang A = rufe(Argumente);
    EXPECT_EQ(A.Code, 1);
    EXPECT_THAT(A.Fehler, HasSubstr("/dev/full: kein Platz mehr auf dem Datenträger"));
    EXPECT_EQ(Inhalt(Ordner.path()), Vorher);
  }
}

// Eine Verknüpfung bleibt eine und ihr Ziel bekommt die Datei; eine FIFO (wie
// /dev/null ein Ziel, das man nicht ersetzen darf) bekommt die Zeilen direkt.
TEST(KontorlaufProgramm, VerknuepfungenUndPipesBleibenStehen)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  const Ausgang Vergleich = rufe({"--seed", "9", "--generationen", "5", "--csv", "-"});
  ASSERT_EQ(Vergleich.Code, 0);

  ASSERT_TRUE(QFile::link(Ordner.path() + "/echt.csv", Ordner.path() + "/verweis.csv"));
  {
    QFile Echt(Ordner.path() + "/echt.csv");
    ASSERT_TRUE(Echt.open(QIODevice::WriteOnly));
  }
  ASSERT_EQ(rufe({"--seed", "9", "--generationen", "5", "--csv", O + "/verweis.csv"}).Code, 0);
  EXPECT_TRUE(QFileInfo(Ordner.path() + "/verweis.csv").isSymLink());
  EXPECT_EQ(liesDatei(Ordner.path() + "/echt.csv"), Vergleich.Aus);
  // Ebenso eine Verknüpfung, deren Ziel es noch nicht gibt, auch über eine zweite;
  // fehlt der Ordner des Ziels, ist das eine falsche Eingabe.
  ASSERT_TRUE(QFile::link("zweite.csv", Ordner.path() + "/haengt.csv"));
  ASSERT_TRUE(QFile::link("kommt.csv", Ordner.path() + "/zweite.csv"));
  ASSERT_EQ(rufe({"--seed", "9", "--generationen", "5", "--csv", O + "/haengt.csv"}).Code, 0);
  EXPECT_TRUE(QFileInfo(Ordner.path() + "/haengt.csv").isSymLink());
  EXPECT_TRUE(QFileInfo(Ordner.path() + "/zweite.csv").isSymLink());
  EXPECT_EQ(liesDatei(Ordner.path() + "/kommt.csv"), Vergleich.Aus);
  ASSERT_TRUE(QFile::link("fehlt/x.csv", Ordner.path() + "/ins-leere.csv"));
  const Ausgang Leer = rufe({"--seed", "9", "--generationen", "5", "--csv", O + "/ins-leere.csv"});
  EXPECT_EQ(Leer.Code, 2);
  EXPECT_THAT(Leer.Fehler, HasSubstr("den Ordner gibt es nicht"));
  EXPECT_TRUE(QFileInfo(Ordner.path() + "/ins-leere.csv").isSymLink());

  const std::string Fifo = O + "/rohr";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  // Vorher zum Lesen geöffnet, damit kontorlauf schreiben kann; die paar Zeilen passen in die Pipe.
  const int Lesen = ::open(Fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(Lesen, 0);
  const Ausgang A = rufe({"--seed", "9", "--generationen", "5", "--laeufe", "1", "--csv", Fifo});
  EXPECT_EQ(A.Code, 0) << A.Fehler;
  std::string Gelesen;
  char Block[4096];
  for (ssize_t n; (n = ::read(Lesen, Block, sizeof Block)) > 0;) Gelesen.append(Block, static_cast<size_t>(n));
  ::close(Lesen);
  EXPECT_EQ(Gelesen, Vergleich.Aus);
  EXPECT_TRUE(QFileInfo(QString::fromStdString(Fifo)).exists());
  EXPECT_FALSE(QFileInfo(QString::fromStdString(Fifo)).isFile());
  EXPECT_EQ(QDir(Ordner.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 7);
}

// Text an einen schon offenen Deskriptor (/dev/stdout, /dev/stderr, /dev/fd/1)
// oder in die Datei, in die die Standardausgabe schreibt, geht über diesen: nach
// >> hinten an, und die Datei bleibt dieselbe, statt durch eine neue ersetzt zu werden.
TEST(KontorlaufProgramm, OffeneDeskriptorenWerdenBeschriebenNichtErsetzt)
{
  const std::vector<std::string> Lauf = {"--seed", "9", "--generationen", "5"};
  auto mit = [&](std::vector<std::string> Zusatz) {
    Zusatz.insert(Zusatz.begin(), Lauf.begin(), Lauf.end());
    return Zusatz;
  };
  const std::string Csv = rufe(mit({"--csv", "-"})).Aus;
  const std::string Ergebnis = rufe(mit({"--ergebnis", "-"})).Aus;
  ASSERT_THAT(Csv, HasSubstr("9,5,"));

  enum class Ziel { Anhaengen, Ersetzen, Pipe };
  struct Fall {
    std::vector<std::string> Argumente;  // @ steht für den Ordner des Tests
    Ziel Aus;                            // was hinter der Standardausgabe steht: log.txt mit >>, mit > oder eine Pipe
    bool FehlerAnhaengen;                // die Fehlerausgabe nach >> fehler.txt
    int Code;
    std::string Log, Fehler;  // danach in log.txt oder der Pipe und in fehler.txt ("-": unverändert)
  };
  const Fall Faelle[] = {
      {{"--csv", "/dev/stdout"}, Ziel::Anhaengen, false, 0, "alt\n" + Csv, "-"},
      {{"--csv", "/dev/stdout"}, Ziel::Ersetzen, false, 0, Csv, "-"},
      {{"--csv", "/dev/stdout"}, Ziel::Pipe, false, 0, Csv, "-"},
      {{"--csv", "/proc/self/fd/1"}, Ziel::Anhaengen, false, 0, "alt\n" + Csv, "-"},
      {{"--csv", "@/log.txt"}, Ziel::Anhaengen, false, 0, "alt\n" + Csv, "-"},
      {{"--ergebnis", "/dev/fd/1", "--csv", "@/z.csv"}, Ziel::Anhaengen, false, 0, "alt\n" + Ergebnis, "-"},
      {{"--csv", "/dev/stderr"}, Ziel::Anhaengen, true, 0, "-", "alt\n" + Csv},
      {{"--csv", "/dev/stdout", "--ergebnis", "-"}, Ziel::Anhaengen, false, 2, "alt\n", "-"},
      {{"--csv", "@/log.txt", "--ergebnis", "/dev/stdout"}, Ziel::Anhaengen, false, 2, "alt\n", "-"},
  };
  for (const Fall& F : Faelle) {
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    Aufruf A;
    A.Argumente = Lauf;
    std::string Zeile;
    for (std::string a : F.Argumente) {
      if (a[0] == '@') a = O + a.substr(1);
      A.Argumente.push_back(a);
      Zeile += a + " ";
    }
    SCOPED_TRACE(Zeile + (F.Aus == Ziel::Pipe ? "| cat" : F.Aus == Ziel::Anhaengen ? ">> log.txt" : "> log.txt"));
    for (const char* Name : {"/log.txt", "/fehler.txt"}) {
      QFile Alt(Ordner.path() + Name);
      ASSERT_TRUE(Alt.open(QIODevice::WriteOnly));
      Alt.write("alt\n");
    }
    struct stat Vorher {};
    ASSERT_EQ(::stat((O + "/log.txt").c_str(), &Vorher), 0);
    int Rohr[2] = {-1, -1};
    if (F.Aus == Ziel::Pipe) {
      ASSERT_EQ(::pipe2(Rohr, O_CLOEXEC), 0);
      A.Aus = Rohr[1];
    } else {
      A.Aus = ::open((O + "/log.txt").c_str(), O_WRONLY | O_CLOEXEC | (F.Aus == Ziel::Anhaengen ? O_APPEND : O_TRUNC));
    }
    if (F.FehlerAnhaengen) A.Fehler = ::open((O + "/fehler.txt").c_str(), O_WRONLY | O_CLOEXEC | O_APPEND);
    Kind K = starte(A);
    ::close(A.Aus);
    if (A.Fehler >= 0) ::close(A.Fehler);
    std::string Gelesen;
    if (F.Aus == Ziel::Pipe) {
      char Block[4096];
      for (ssize_t n; (n = ::read(Rohr[0], Block, sizeof Block)) > 0;) Gelesen.append(Block, static_cast<size_t>(n));
      ::close(Rohr[0]);
    }
    EXPECT_EQ(warte(K), F.Code) << K.Fehler;
    if (F.Aus == Ziel::Pipe) {
      EXPECT_EQ(Gelesen, F.Log);
    } else if (F.Log != "-") {
      EXPECT_EQ(liesDatei(Ordner.path() + "/log.txt"), F.Log);
    }
    if (F.Fehler != "-") {
      EXPECT_EQ(liesDatei(Ordner.path() + "/fehler.txt"), F.Fehler);
    }
    if (F.Code == 2) {
      EXPECT_THAT(K.Fehler, HasSubstr("die Standardausgabe hat schon --csv"));
    }
    // Dieselbe Datei, nicht eine neue unter ihrem Namen
    struct stat Nachher {};
    ASSERT_EQ(::stat((O + "/log.txt").c_str(), &Nachher), 0);
    EXPECT_EQ(Nachher.st_ino, Vorher.st_ino);
  }
}

// kontorlauf braucht nie einen Bildschirm: die Legende entsteht offscreen, was
// QT_QPA_PLATFORM auch sagt (sbatch reicht die Umgebung der Sitzung weiter), und
// Qts Hinweise (kein XDG_RUNTIME_DIR) bleiben von der Fehlerausgabe fern.
TEST(KontorlaufProgramm, ZeichnetOhneBildschirmWasDieUmgebungAuchSagt)
{
  const QImage Erwartet = [] {
    TDiagramm D;
    gibFenster(D);
    D.FormCreate();
    D.Hide();
    return alsQImage(D.Image1).convertToFormat(QImage::Format_RGB32);
  }();
  const std::string Csv = rufe({"--seed", "1", "--generationen", "3", "--csv", "-"}).Aus;
  using Umgebung = std::map<std::string, std::optional<std::string>>;
  const Umgebung Ohne = {
      {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"XDG_RUNTIME_DIR", std::nullopt}};
  const std::pair<const char*, std::optional<std::string>> Faelle[] = {
      {"xcb ohne DISPLAY", "xcb"}, {"wayland", "wayland"}, {"unbekannt", "gibtsnicht"}, {"ohne", std::nullopt}};
  for (const auto& [Name, Plattform] : Faelle) {
    SCOPED_TRACE(Name);
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    Aufruf A;
    A.Argumente = {"--seed", "1", "--generationen", "3", "--csv", O + "/q.csv", "--legende", O + "/q.png"};
    A.Umgebung = Ohne;
    A.Umgebung["QT_QPA_PLATFORM"] = Plattform;
    Kind K = starte(A);
    EXPECT_EQ(warte(K), 0);
    EXPECT_EQ(K.Fehler, "");
    EXPECT_EQ(liesDatei(Ordner.path() + "/q.csv"), Csv);
    EXPECT_EQ(QImage(Ordner.path() + "/q.png").convertToFormat(QImage::Format_RGB32), Erwartet);
    EXPECT_EQ(QDir(Ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"q.csv", "q.png"}));
  }
}

// Sind 0, 1 oder 2 beim Start geschlossen, bekommt keine Ausgabedatei deren
// Nummer: sonst landeten Zusammenfassung oder Meldungen in der CSV.
TEST(KontorlaufProgramm, GeschlosseneStandarddeskriptorenNimmtKeineDatei)
{
  const std::vector<std::string> Lauf = {"--seed", "1", "--generationen", "3"};
  auto mit = [&](std::vector<std::string> Zusatz) {
    Zusatz.insert(Zusatz.begin(), Lauf.begin(), Lauf.end());
    return Zusatz;
  };
  const std::string Csv = rufe(mit({"--csv", "-"})).Aus;
  const std::string Ergebnis = rufe(mit({"--ergebnis", "-"})).Aus;
  for (const std::vector<int>& Zu : {std::vector<int>{2}, {1}, {0}, {0, 1, 2}}) {
    SCOPED_TRACE("geschlossen: " + std::to_string(Zu.front()) + (Zu.size() > 1 ? " bis 2" : ""));
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    Aufruf A;
    A.Argumente = mit({"--csv", O + "/c.csv", "--ergebnis", O + "/e.csv", "--legende", O + "/l.png"});
    A.geschlossen = Zu;
    A.Umgebung = {{"XDG_RUNTIME_DIR", std::nullopt}};
    Kind K = starte(A);
    EXPECT_EQ(warte(K), 0) << K.Fehler;
    EXPECT_EQ(liesDatei(Ordner.path() + "/c.csv"), Csv);
    EXPECT_EQ(liesDatei(Ordner.path() + "/e.csv"), Ergebnis);
    EXPECT_FALSE(QImage(Ordner.path() + "/l.png").isNull());
  }
}

// Ein kleines Limit offener Dateien (ulimit -n) bremst nur, wie viele Läufe ihre
// Zeilen und Bilder nebeneinander zwischenlagern: dieselbe CSV und dieselben
// Bilder wie mit einem Thread. Reicht es nicht einmal für einen Lauf, endet das
// Programm vor der Rechnung mit 2 und ohne Datei.
TEST(KontorlaufProgramm, LimitOffenerDateienBremstNur)
{
  QTemporaryDir Ordner;
  const std::string O = Ordner.path().toStdString();
  const auto Lauf = [&](const std::string& Unter, const char* Threads, rlim_t Grenze, bool mitBild) {
    QDir().mkpath(QString::fromStdString(O + "/" + Unter));
    Aufruf A;
    A.Argumente = {"--seed", "4",         "--laeufe", "150",   "--generationen",
                   "1",      "--threads", Threads,    "--csv", O + "/" + Unter + "/t.csv"};
    if (mitBild) A.Argumente.insert(A.Argumente.end(), {"--diagramm", O + "/" + Unter + "/d.bmp"});
    A.offeneDateien = Grenze;
    return starte(A);
  };
  Kind Vorbild = Lauf("vorbild", "1", 0, true);
  ASSERT_EQ(warte(Vorbild, 120), 0) << Vorbild.Fehler;
  const auto Erwartet = Inhalt(Ordner.path() + "/vorbild");
  ASSERT_EQ(Erwartet.size(), 151u);

  std::set<int> Codes;
  for (const auto& [Grenze, mitBild] :
       {std::pair<rlim_t, bool>{6, true}, {9, false}, {12, true}, {20, false}, {64, true}, {256, false}}) {
    SCOPED_TRACE("ulimit -n " + std::to_string(Grenze) + (mitBild ? " mit Bildern" : ""));
    const std::string Unter = "n" + std::to_string(Grenze);
    Kind K = Lauf(Unter, "128", Grenze, mitBild);
    const std::optional<int> Code = warte(K, 120);
    ASSERT_TRUE(Code == 0 || Code == 2) << (Code ? std::to_string(*Code) : "lief weiter") << " " << K.Fehler;
    Codes.insert(*Code);
    auto Entstanden = Inhalt(QString::fromStdString(O + "/" + Unter));
    if (*Code == 2) {
      EXPECT_THAT(K.Fehler, HasSubstr("ulimit -n " + std::to_string(Grenze)));
      EXPECT_TRUE(Entstanden.empty());
    } else if (mitBild) {
      EXPECT_EQ(Entstanden, Erwartet);
    } else {
      EXPECT_EQ(Entstanden.size(), 1u);
      EXPECT_EQ(Entstanden["t.csv"], Erwartet.at("t.csv"));
    }
  }
  // Die kleinste Grenze reicht für keinen Lauf, die größeren für alle.
  EXPECT_EQ(Codes, (std::set<int>{0, 2}));
}

TEST(KontorlaufProgramm, AbbruchHinterlaesstKeineDatei)
{
  QTemporaryDir Ordner;
  QProcess P;
  // Wie im Vordergrund einer Shell: ein hier ignoriertes SIGINT erbte das Programm sonst.
  P.setChildProcessModifier([] { ::signal(SIGINT, SIG_DFL); });
  P.start(KONTORLAUF_PFAD, {"--seed", "3", "--generationen", "100000000", "--csv", Ordner.path() + "/x.csv"});
  ASSERT_TRUE(P.waitForStarted());
  // Warten, bis der Lauf rechnet: seine Zwischendatei hat schon Zeilen
  ASSERT_TRUE(wartetBis([&] {
    const QFileInfoList Dateien = QDir(Ordner.path()).entryInfoList(QDir::Files | QDir::Hidden);
    return !Dateien.isEmpty() && Dateien.front().size() > 0;
  }));
  ::kill(static_cast<pid_t>(P.processId()), SIGINT);
  ASSERT_TRUE(P.waitForFinished(10000));
  EXPECT_EQ(P.exitCode(), 130);
  EXPECT_TRUE(QDir(Ordner.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Ein Signal beendet das Programm auch, wenn es an einer FIFO ohne Leser in open
// oder an einer vollen Pipe in write wartet: mit einer Meldung, dem Exit-Code
// 128 + Signal und ohne liegengebliebene Zwischendatei. Geht der Leser der Pipe,
// endet es ebenso (SIGPIPE). Auch das Zählen der Überlappungen vor den Läufen,
// das bei fast 2^32 Läufen Sekunden dauert, wartet nicht bis zum Ende.
TEST(KontorlaufProgramm, SignaleBeendenAuchWartendeAufrufe)
{
  enum class Lage { FifoOhneLeser, VollePipe, Rechnet, LeserGeht, ZaehltUeberlappung };
  struct Fall {
    const char* Name;
    Lage Wo;
    std::vector<std::string> Zusatz;
    int Signal;  // 0: keines, der Leser schließt die Pipe
    int Code;
  };
  const std::vector<std::string> Lang = {"--generationen", "100000000"};
  const Fall Faelle[] = {
      {"FIFO, SIGINT", Lage::FifoOhneLeser, {}, SIGINT, 130},
      {"FIFO, SIGTERM", Lage::FifoOhneLeser, {}, SIGTERM, 143},
      {"volle Pipe, SIGINT", Lage::VollePipe, Lang, SIGINT, 130},
      {"volle Pipe, SIGHUP", Lage::VollePipe, Lang, SIGHUP, 129},
      {"volle Pipe, 4 Threads, SIGTERM",
       Lage::VollePipe,
       {"--laeufe", "8", "--threads", "4", "--generationen", "1000000"},
       SIGTERM,
       143},
      {"rechnet, SIGHUP", Lage::Rechnet, Lang, SIGHUP, 129},
      {"rechnet, SIGTERM", Lage::Rechnet, Lang, SIGTERM, 143},
      {"zählt Überlappungen, SIGTERM",
       Lage::ZaehltUeberlappung,
       {"--laeufe", "4294967293", "--generationen", "0", "--threads", "1"},
       SIGTERM,
       143},
      {"Leser geht", Lage::LeserGeht, Lang, 0, 141},
      {"Leser geht, 4 Threads",
       Lage::LeserGeht,
       {"--laeufe", "8", "--threads", "4", "--generationen", "100000"},
       0,
       141},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(F.Name);
    QTemporaryDir Ordner;
    const std::string O = Ordner.path().toStdString();
    Aufruf A;
    A.Argumente = {"--seed", "3"};
    A.Argumente.insert(A.Argumente.end(), F.Zusatz.begin(), F.Zusatz.end());
    int Rohr[2] = {-1, -1};
    if (F.Wo == Lage::FifoOhneLeser) {
      // Die CSV wird vor --ergebnis geöffnet; ihre Zwischendatei zeigt, dass open an der FIFO wartet.
      ASSERT_EQ(::mkfifo((O + "/rohr").c_str(), 0600), 0);
      A.Argumente.insert(A.Argumente.end(), {"--csv", O + "/z.csv", "--ergebnis", O + "/rohr"});
    } else if (F.Wo == Lage::Rechnet || F.Wo == Lage::ZaehltUeberlappung) {
      A.Argumente.insert(A.Argumente.end(), {"--csv", O + "/z.csv", "--ergebnis", O + "/e.csv"});
    } else {
      ASSERT_EQ(::pipe2(Rohr, O_CLOEXEC), 0);
      A.Aus = Rohr[1];
      A.Argumente.insert(A.Argumente.end(), {"--csv", "-", "--ergebnis", O + "/e.csv"});
    }
    Kind K = starte(A);
    ASSERT_GT(K.Pid, 0);
    if (Rohr[1] >= 0) ::close(Rohr[1]);
    // Warten, bis das Programm dort ist, wo es warten soll: die Zwischendatei der
    // CSV ist da und ein Thread wartet in open (an der FIFO); die Pipe ist voll;
    // die Zwischendatei hat Zeilen, die Rechnung ist im Gang. Vor dem Zählen der
    // Überlappungen ist noch nichts offen; dort zeigt der Speicher, dass es zählt:
    // ein Bit je Lage, 512 MB. Wenn der Leser geht, genügt eine erste Zeile.
    const auto Dateien = [&] { return QDir(Ordner.path()).entryInfoList(QDir::Files | QDir::Hidden); };
    const auto bereit = [&] {
      switch (F.Wo) {
        case Lage::FifoOhneLeser:
          return !Dateien().isEmpty() && wartetIm(K.Pid, SYS_openat);
        case Lage::VollePipe: {
          int Gefuellt = 0;
          return ::ioctl(Rohr[0], FIONREAD, &Gefuellt) == 0 && Gefuellt >= ::fcntl(Rohr[0], F_GETPIPE_SZ);
        }
        case Lage::Rechnet: {
          const QFileInfoList D = Dateien();
          return std::any_of(D.begin(), D.end(), [](const QFileInfo& I) { return I.size() > 0; });
        }
        case Lage::LeserGeht:
          return !Dateien().isEmpty();
        case Lage::ZaehltUeberlappung: {
          QFile Status(QString("/proc/%1/statm").arg(K.Pid));
          if (!Status.open(QIODevice::ReadOnly)) return false;
          const QList<QByteArray> Seiten = Status.readAll().split(' ');
          return Seiten.size() > 1 && Seiten[1].toLongLong() * ::sysconf(_SC_PAGESIZE) > (int64_t{64} << 20);
        }
      }
      return false;
    };
    ASSERT_TRUE(wartetBis(bereit)) << K.Fehler;
    if (F.Wo == Lage::LeserGeht) {
      char Zeile[64];
      ASSERT_GT(::read(Rohr[0], Zeile, sizeof Zeile), 0);
      ::close(Rohr[0]);
      Rohr[0] = -1;
    }
    if (F.Signal) ::kill(K.Pid, F.Signal);
    const std::optional<int> Code = warte(K, 20);
    if (Rohr[0] >= 0) ::close(Rohr[0]);
    EXPECT_EQ(Code, F.Code) << (Code ? K.Fehler : "lief nach dem Signal weiter");
    EXPECT_THAT(K.Fehler, HasSubstr("kontorlauf: abgebrochen"));
    const QStringList Uebrig = QDir(Ordner.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(Uebrig.join(' ').toStdString(), "");
  }
}

TEST(KontorlaufCsv, ErsteZeilenWieInDerNachrechnung)
{
  for (const uint32_t Seed : {42u, 0u, 4294967295u}) {
    const Ausgang A = rufe({"--seed", std::to_string(Seed), "--generationen", "25", "--csv", "-"});
    ASSERT_EQ(A.Code, 0) << A.Fehler;
    Nachrechnung N(Seed);
    std::string Erwartet = "seed,generation,naiv,boese,gewitzt,gesamtgewinn\n" + Csvzeile(N, Seed, 0);
    for (int g = 1; g <= 25; ++g) {
      N.generation();
      Erwartet += Csvzeile(N, Seed, g);
    }
    EXPECT_EQ(A.Aus, Erwartet) << Seed;
    EXPECT_EQ(A.Fehler, "");
  }
}

// Mit pawlow im Spiel, nach vier Anteilen mit Irrtum oder nach einem p im
// Startbild bei drei Anteilen: die Spalte pawlow nach gewitzt, in --ergebnis
// auch pawlow_aus_ab, jede Zahl wie in der Nachrechnung.
TEST(KontorlaufCsv, PawlowWieInDerNachrechnung)
{
  const struct {
    const char* Anteile;
    const char* Irrtum;
    const char* Startbild;  // leer: zufällig
  } Faelle[] = {{"1:2:1:3", "20", ""}, {"1:1:1", "0", "pawlow-unter-boesen"}, {"1:1:1:0", "300", ""}};
  for (const auto& F : Faelle) {
    const uint32_t Seed = 77;
    const int G = 12;
    std::vector<std::string> Argumente = {
        "--seed",  std::to_string(Seed), "--generationen", std::to_string(G), "--anteile",
        F.Anteile, "--irrtum",           F.Irrtum,         "--csv",           "-"};
    if (*F.Startbild) Argumente.insert(Argumente.end(), {"--startbild", F.Startbild});
    const Ausgang A = rufe(Argumente);
    ASSERT_EQ(A.Code, 0) << A.Fehler;
    tVersuch V;
    liesAnteile(F.Anteile, V);
    V.Irrtum = std::stoi(F.Irrtum);
    if (*F.Startbild) V.Startbild = *Szenario(F.Startbild);
    Nachrechnung N(Seed, V);
    const std::string Vorsatz =
        std::string("1,\"2-10,0-0,0-19,0-1\",") + F.Anteile + "," + F.Irrtum + "," + F.Startbild + ",";
    const auto Zeile = [&](int g) {
      const auto z = N.stand();
      return Vorsatz + std::to_string(Seed) + "," + std::to_string(g) + "," + std::to_string(z[0]) + "," +
             std::to_string(z[1]) + "," + std::to_string(z[2]) + "," + std::to_string(N.pawlows()) + "," +
             std::to_string(z[3]) + "\n";
    };
    std::string Erwartet =
        "bedingung,auszahlung,anteile,irrtum,startbild,seed,generation,naiv,boese,gewitzt,pawlow,gesamtgewinn\n" +
        Zeile(0);
    for (int g = 1; g <= G; ++g) {
      N.generation();
      Erwartet += Zeile(g);
    }
    EXPECT_EQ(A.Aus, Erwartet) << F.Anteile << " " << F.Startbild;
  }
  // Der eine pawlow unter bösen wird gleich ausgenutzt und ist nach der ersten Generation aus.
  const Ausgang E =
      rufe({"--seed", "5", "--generationen", "3", "--startbild", "pawlow-unter-boesen", "--ergebnis", "-"});
  ASSERT_EQ(E.Code, 0) << E.Fehler;
  EXPECT_THAT(E.Aus, HasSubstr("seed,generationen,naiv,boese,gewitzt,pawlow,gesamtgewinn,einheitlich_ab,naiv_aus_ab,"
                               "boese_aus_ab,gewitzt_aus_ab,pawlow_aus_ab\n"));
  EXPECT_THAT(E.Aus, HasSubstr(",5,3,0,2500,0,0,"));
  EXPECT_TRUE(E.Aus.ends_with(",1,0,,0,1\n")) << E.Aus;
}

TEST(KontorlaufCsv, LaeufeNachStartwertUndZusammenfassung)
{
  QTemporaryDir Ordner;
  const QString Csv = Ordner.path() + "/z.csv";
  const Ausgang A = rufe(
      {"--seed", "4294967293", "--laeufe", "3", "--generationen", "4", "--threads", "3", "--csv", Csv.toStdString()});
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  std::string Erwartet = "seed,generation,naiv,boese,gewitzt,gesamtgewinn\n";
  int64_t Summe[4] = {}, Min[3] = {2500, 2500, 2500}, Max[3] = {};
  for (const uint32_t Seed : {4294967293u, 4294967294u, 4294967295u}) {
    Nachrechnung N(Seed);
    Erwartet += Csvzeile(N, Seed, 0);
    for (int g = 1; g <= 4; ++g) {
      N.generation();
      Erwartet += Csvzeile(N, Seed, g);
    }
    const auto z = N.stand();
    for (int t = 0; t < 4; ++t) Summe[t] += z[t];
    for (int t = 0; t < 3; ++t) {
      Min[t] = std::min(Min[t], z[t]);
      Max[t] = std::max(Max[t], z[t]);
    }
  }
  EXPECT_EQ(liesDatei(Csv), Erwartet);

  // Mittel auf zwei Stellen mit Komma, Minimum, Maximum, Läufe mit allen 2500 (hier keiner)
  auto Mittel = [](int64_t s) {
    char T[32];
    std::snprintf(T, sizeof T, "%.2f", s / 3.0);
    std::string t = T;
    t[t.find('.')] = ',';
    return t;
  };
  EXPECT_NE(A.Aus.find("3 Läufe mit den Startwerten 4294967293 bis 4294967295, je 4 Generationen"), std::string::npos)
      << A.Aus;
  const char* Namen[3] = {"naiv", "boese", "gewitzt"};
  for (int t = 0; t < 3; ++t) {
    char Zeile[120];
    std::snprintf(Zeile, sizeof Zeile, "%-9s %11s  %7lld  %7lld  %20d\n", Namen[t], Mittel(Summe[t]).c_str(),
                  static_cast<long long>(Min[t]), static_cast<long long>(Max[t]), 0);
    EXPECT_NE(A.Aus.find(Zeile), std::string::npos) << Zeile << A.Aus;
  }
  EXPECT_NE(A.Aus.find("Gesamtgewinn am Ende, Mittel: " + Mittel(Summe[3]) + "\n"), std::string::npos) << A.Aus;
}

// Die Startwerte 26 bis 29: in zweien hält boese nach 100 Generationen alle Partner.
TEST(KontorlaufCsv, ZusammenfassungZaehltVolleLaeufe)
{
  int voll[3] = {};
  for (uint32_t Seed = 26; Seed < 30; ++Seed) {
    Nachrechnung N(Seed);
    for (int g = 0; g < 100; ++g) N.generation();
    const auto z = N.stand();
    for (int t = 0; t < 3; ++t) voll[t] += z[t] == 2500;
  }
  ASSERT_GT(voll[1], 0);
  const Ausgang A = rufe({"--seed", "26", "--laeufe", "4", "--generationen", "100", "--threads", "2"});
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  const char* Namen[3] = {"naiv", "boese", "gewitzt"};
  for (int t = 0; t < 3; ++t) {
    const size_t p = A.Aus.find(std::string("\n") + Namen[t] + " ");
    ASSERT_NE(p, std::string::npos) << A.Aus;
    const std::string Zeile = A.Aus.substr(p + 1, A.Aus.find('\n', p + 1) - p - 1);
    EXPECT_EQ(std::stoi(Zeile.substr(Zeile.find_last_of(' ') + 1)), voll[t]) << Zeile;
  }
  EXPECT_NE(A.Aus.find(" 2500  "), std::string::npos) << A.Aus;  // das Maximum von boese
}

// Dieselben Läufe auf 1 und 4 Threads, mit und ohne Bilder: dieselben Bytes.
TEST(KontorlaufThreads, AusgabeHaengtNichtVonDerThreadzahlAb)
{
  QTemporaryDir Ordner;
  std::map<std::string, std::string> Ergebnis[3];
  std::string Zusammenfassung[3];
  const char* Threads[3] = {"1", "4", "4"};
  for (int i = 0; i < 3; ++i) {
    const QString Unter = Ordner.path() + "/" + QString::number(i);
    QDir().mkpath(Unter);
    std::vector<std::string> Argumente = {"--seed", "1000",      "--laeufe", "7",     "--generationen",
                                          "40",     "--threads", Threads[i], "--csv", (Unter + "/l.csv").toStdString()};
    if (i < 2)
      Argumente.insert(Argumente.end(), {"--gitter", (Unter + "/g.png").toStdString(), "--diagramm",
                                         (Unter + "/d.png").toStdString(), "--schrittweite", "0.5"});
    const Ausgang A = rufe(Argumente);
    ASSERT_EQ(A.Code, 0) << A.Fehler;
    Ergebnis[i] = Inhalt(Unter);
    Zusammenfassung[i] = A.Aus;
  }
  EXPECT_EQ(Ergebnis[0].size(), 15u);
  EXPECT_EQ(Ergebnis[0], Ergebnis[1]);
  EXPECT_EQ(Zusammenfassung[0], Zusammenfassung[1]);
  // Ohne Bilder plottet kontorlauf nicht; die Zeitreihe bleibt dieselbe.
  EXPECT_EQ(Ergebnis[2].at("l.csv"), Ergebnis[0].at("l.csv"));
  EXPECT_EQ(Zusammenfassung[2], Zusammenfassung[0]);
}

// Weniger Läufe als Threads: die Läufe nebeneinander, und jede große Welt
// teilt sich die übrigen Threads. Zeitreihe, Endgitter und Zusammenfassung
// bleiben dieselben Bytes wie auf einem Thread, mit jedem Erzeuger.
TEST(KontorlaufThreads, GrosseWeltAufMehrerenThreadsGleichtEinem)
{
  QTemporaryDir Ordner;
  struct Reihe {
    const char* Laeufe;
    const char* Zufall;
    std::vector<const char*> Threads;
  };
  for (const Reihe& R : {Reihe{"1", "lcg", {"1", "4"}}, Reihe{"2", "pcg", {"1", "5"}}}) {
    std::map<std::string, std::string> Erstes;
    std::string ErsteZusammenfassung;
    for (const char* Threads : R.Threads) {
      const QString Unter = Ordner.path() + "/" + R.Laeufe + "-" + Threads;
      QDir().mkpath(Unter);
      const Ausgang A = rufe({"--seed", "7", "--laeufe", R.Laeufe, "--generationen", "6", "--groesse", "300x300",
                              "--zufall", R.Zufall, "--threads", Threads, "--csv", (Unter + "/l.csv").toStdString(),
                              "--gitter", (Unter + "/g.txt").toStdString()});
      ASSERT_EQ(A.Code, 0) << A.Fehler;
      if (Erstes.empty()) {
        Erstes = Inhalt(Unter);
        ErsteZusammenfassung = A.Aus;
        ASSERT_FALSE(Erstes.empty());
        continue;
      }
      EXPECT_EQ(Inhalt(Unter), Erstes) << R.Laeufe << " Läufe, " << Threads << " Threads";
      EXPECT_EQ(A.Aus, ErsteZusammenfassung);
    }
  }
}

TEST(KontorlaufBilder, GitterZeigtDieStrategienDerNachrechnung)
{
  QTemporaryDir Ordner;
  const QString Pfad = Ordner.path() + "/g.png";
  ASSERT_EQ(rufe({"--seed", "42", "--generationen", "20", "--gitter", Pfad.toStdString()}).Code, 0);
  const QImage Bild(Pfad);
  ASSERT_EQ(Bild.size(), QSize(549, 549));
  auto Farbe = [&](int x, int y) { return alsFarbe(Bild.pixel(x, y)); };

  Nachrechnung N(42);
  for (int g = 0; g < 20; ++g) N.generation();
  const TColor Fuellung[4] = {0, clGreen, clRed, clYellow};
  for (int c = 0; c < 50; ++c)
    for (int r = 0; r < 50; ++r) {
      ASSERT_EQ(Farbe(11 * c + 5, 11 * r + 4), Fuellung[N.Typ[c][r]]) << c << "," << r;
      ASSERT_EQ(Farbe(11 * c + 1, 11 * r + 8), Fuellung[N.Typ[c][r]]) << c << "," << r;
    }
  // Rahmen und Hintergrund an einigen Quadraten, bis an die Ränder des Bildes
  for (auto [c, r] : {std::pair{0, 0}, {49, 0}, {0, 49}, {49, 49}, {17, 31}}) {
    const int x = 11 * c, y = 11 * r;
    EXPECT_EQ(Farbe(x, y), clBlack);
    EXPECT_EQ(Farbe(x + 9, y + 9), clBlack);
    EXPECT_EQ(Farbe(x + 4, y), clBlack);
    // Die letzte Spalte und Zeile endet mit dem Rahmen am Bildrand.
    if (c < 49) {
      EXPECT_EQ(Farbe(x + 10, y + 4), clBtnFace);
    }
    if (r < 49) {
      EXPECT_EQ(Farbe(x + 4, y + 10), clBtnFace);
    }
  }
}

// In jeder Größe ist das Gitter tWelt::Gitterbild in der Grundteilung p =
// min(11, 550 / max(S, Z)): S · p − Lücke breit, Z · p − Lücke hoch, jedes
// Quadrat an seiner Stelle in der Farbe der Strategie, die die Nachrechnung
// dort hat. Die Farbe in der Mitte eines Quadrats erst ab p = 4: darunter
// zeichnet der Kern kleine Quadrate nach eigenen Regeln.
TEST(KontorlaufBilder, GitterInJederGroesseWieDieWeltEsZeichnet)
{
  const struct {
    const char* Groesse;
    const char* Nachbarschaft;
    int32_t Teilung;
  } Faelle[] = {{"7x5", "neumann", 11}, {"30x20", "moore", 11},  {"100x60", "neumann", 5}, {"137x3", "moore", 4},
                {"250x40", "moore", 2}, {"3x183", "neumann", 3}, {"549x3", "neumann", 1}};
  const TColor Fuellung[4] = {0, clGreen, clRed, clYellow};
  for (const auto& F : Faelle) {
    SCOPED_TRACE(std::string(F.Groesse) + " " + F.Nachbarschaft);
    QTemporaryDir Ordner;
    const QString Pfad = Ordner.path() + "/g.png";
    const Ausgang A = rufe({"--seed", "8", "--generationen", "6", "--groesse", F.Groesse, "--nachbarschaft",
                            F.Nachbarschaft, "--gitter", Pfad.toStdString()});
    ASSERT_EQ(A.Code, 0) << A.Fehler;
    const QImage Bild = QImage(Pfad).convertToFormat(QImage::Format_RGB32);
    tVersuch V;
    liesGroesse(F.Groesse, V);
    liesNachbarschaft(F.Nachbarschaft, V);
    const int32_t p = std::max(1, std::min(11, 550 / std::max(V.Spalten, V.Zeilen)));
    ASSERT_EQ(p, F.Teilung);
    const tGitterlage L = Bildlage(V.Spalten, V.Zeilen);
    ASSERT_EQ(L.Teilung, p);
    EXPECT_EQ(Bild.size(), QSize(V.Spalten * p - L.Luecke, V.Zeilen * p - L.Luecke));

    // Dieselbe Welt, hier gerechnet und gezeichnet
    TBitmap Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace);
    tWelt W(&Flaeche.Canvas);
    TBitmap Soll(1, 1);
    {
      const Zufallsbereich Zufall(Zufallsart::Kongruenz, 8);
      tWelt* const AndereWelt = Welt;
      TDiagramm* const AnderesDiagramm = Diagramm;
      Diagramm = nullptr;
      beginneLauf(W, 8, V, Zufallsart::Kongruenz);
      for (int g = 0; g < 6; ++g) W.Schritt();
      W.Gitterbild(Soll);
      Welt = AndereWelt;
      Diagramm = AnderesDiagramm;
    }
    EXPECT_TRUE(Bild == alsQImage(Soll));

    if (p < 4) continue;
    Nachrechnung N(8, V);
    for (int g = 0; g < 6; ++g) N.generation();
    for (int c = 0; c < V.Spalten; ++c)
      for (int r = 0; r < V.Zeilen; ++r) {
        const int32_t x = L.QuadratLinks(c) + L.Seite() / 2, y = L.QuadratOben(r) + L.Seite() / 2;
        ASSERT_EQ(alsFarbe(Bild.pixel(x, y)), Fuellung[N.Typ[c][r]]) << c << "," << r;
      }
  }
}

// Die Kontrastfarben ändern nur die Bilder: dieselbe Zeitreihe, das Gitter in
// ihren Farben an den Stellen der Standardfarben.
TEST(KontorlaufBilder, KontrastfarbenAendernNurDieBilder)
{
  QTemporaryDir Ordner;
  const std::string G = Ordner.path().toStdString();
  const std::vector<std::string> Lauf = {"--seed", "42", "--generationen", "20", "--csv", "-"};
  auto mit = [&](std::vector<std::string> Zusatz) {
    std::vector<std::string> A = Lauf;
    A.insert(A.end(), Zusatz.begin(), Zusatz.end());
    return A;
  };
  const Ausgang Standard = rufe(mit({"--gitter", G + "/s.png"}));
  const Ausgang Kontrast = rufe(mit({"--farben", "kontrast", "--gitter", G + "/k.png"}));
  ASSERT_EQ(Standard.Code, 0);
  ASSERT_EQ(Kontrast.Code, 0);
  EXPECT_EQ(Kontrast.Aus, Standard.Aus);
  const QImage S(QString::fromStdString(G + "/s.png")), K(QString::fromStdString(G + "/k.png"));
  ASSERT_EQ(S.size(), K.size());
  for (int y = 0; y < S.height(); ++y)
    for (int x = 0; x < S.width(); ++x) {
      const TColor s = alsFarbe(S.pixel(x, y)), k = alsFarbe(K.pixel(x, y));
      int32_t t = 0;
      while (t < 4 && Standardfarben.Quadrat[t] != s) ++t;
      ASSERT_EQ(k, t < 4 && t > 0 ? Kontrastfarben.Quadrat[t] : s) << x << "," << y;
    }
  EXPECT_THAT(rufe({"--farben", "bunt"}).Fehler, HasSubstr("--farben: „bunt“ gibt es nicht"));
}

TEST(KontorlaufBilder, DiagrammHatAchsenUndMarkenAnIhrenStellen)
{
  struct Fall {
    const char* Schrittweite;
    int Weite;  // Pixel je gezeichnetem Punkt
  };
  for (const Fall& F : {Fall{"1", 1}, Fall{"2", 2}}) {
    SCOPED_TRACE(F.Schrittweite);
    QTemporaryDir Ordner;
    const QString Pfad = Ordner.path() + "/d.png";
    ASSERT_EQ(rufe({"--seed", "42", "--generationen", "20", "--schrittweite", F.Schrittweite, "--diagramm",
                    Pfad.toStdString()})
                  .Code,
              0);
    const QImage Bild(Pfad);
    ASSERT_EQ(Bild.size(), QSize(636, 342));
    auto Farbe = [&](int x, int y) { return alsFarbe(Bild.pixel(x, y)); };
    EXPECT_EQ(Farbe(10, 100), clBlack);   // y-Achse
    EXPECT_EQ(Farbe(400, 332), clBlack);  // x-Achse
    EXPECT_EQ(Farbe(0, 200), clBlack);    // Rahmen
    EXPECT_EQ(Farbe(500, 100), clWhite);

    // Zwei Aufrufe je Generation; der erste nach Init merkt sich nur die Werte.
    // Aufruf j ≥ 2 zeichnet bei x = 12 + Weite · (j − 2) den Stand nach Generation j / 2.
    std::vector<std::array<int64_t, 4>> Staende;
    Nachrechnung N(42);
    Staende.push_back(N.stand());
    for (int g = 1; g <= 20; ++g) {
      N.generation();
      Staende.push_back(N.stand());
    }
    const long double s = (342 - 25) / 2500.0;
    const TColor Kurve[3] = {clGreen, clRed, clOrangeGelb};
    int Marken = 0;
    for (int j = 2; j <= 40; ++j) {
      const int x = 12 + F.Weite * (j - 2);
      for (int t = 0; t < 3; ++t) {
        if ((x + 10 * t) % 30 != 0) continue;
        const int y = 332 - static_cast<int>(std::lrint(Staende[j / 2][t] * s));
        EXPECT_EQ(Farbe(x - 3, y - 3), clBlack) << "x " << x;
        EXPECT_EQ(Farbe(x - 3, y + 2), clBlack) << "x " << x;
        EXPECT_EQ(Farbe(x - 2, y - 2), Kurve[t]) << "x " << x;
        EXPECT_EQ(Farbe(x - 2, y + 1), Kurve[t]) << "x " << x;
        ++Marken;
      }
    }
    EXPECT_GE(Marken, 4);
  }
}

// Die Startwerte 26 bis 29 über 100 Generationen: in 28 und 29 hält boese am
// Ende alle Partner, in 26 und 27 keine Strategie.
TEST(KontorlaufErgebnis, EndstandUndEinheitJeLaufNachStartwert)
{
  std::string Erwartet =
      "seed,generationen,naiv,boese,gewitzt,gesamtgewinn,einheitlich_ab,naiv_aus_ab,boese_aus_ab,gewitzt_aus_ab\n";
  int einheitlich = 0;
  for (uint32_t Seed = 26; Seed < 30; ++Seed) {
    Nachrechnung N(Seed);
    std::optional<int> Ab, AusAb[3];
    for (int g = 1; g <= 100; ++g) {
      N.generation();
      const auto z = N.stand();
      if (!Ab && (z[0] == 2500 || z[1] == 2500 || z[2] == 2500)) Ab = g;
      for (int t = 0; t < 3; ++t)
        if (!AusAb[t] && z[t] == 0) AusAb[t] = g;
    }
    const auto z = N.stand();
    Erwartet += std::to_string(Seed) + ",100," + std::to_string(z[0]) + "," + std::to_string(z[1]) + "," +
                std::to_string(z[2]) + "," + std::to_string(z[3]) + "," + (Ab ? std::to_string(*Ab) : "");
    for (const auto& a : AusAb) {
      Erwartet += ',';
      if (a) Erwartet += std::to_string(*a);
    }
    Erwartet += "\n";
    einheitlich += Ab.has_value();
  }
  ASSERT_EQ(einheitlich, 2);

  QTemporaryDir Ordner;
  std::string Zusammenfassung[2];
  for (const char* Threads : {"1", "4"}) {
    SCOPED_TRACE(Threads);
    const std::string Pfad = Ordner.path().toStdString() + "/e" + Threads + ".csv";
    const Ausgang A =
        rufe({"--seed", "26", "--laeufe", "4", "--generationen", "100", "--threads", Threads, "--ergebnis", Pfad});
    ASSERT_EQ(A.Code, 0) << A.Fehler;
    EXPECT_EQ(liesDatei(QString::fromStdString(Pfad)), Erwartet);
    Zusammenfassung[Threads[0] == '4'] = A.Aus;
  }
  EXPECT_EQ(Zusammenfassung[0], Zusammenfassung[1]);
  EXPECT_THAT(Zusammenfassung[0], HasSubstr("4 Läufe mit den Startwerten 26 bis 29"));

  // Auf der Standardausgabe nur die Zeilen, ohne Zusammenfassung; die CSV daneben bleibt, wie sie ist.
  const std::string Csv = Ordner.path().toStdString() + "/z.csv";
  const Ausgang A = rufe(
      {"--seed", "26", "--laeufe", "4", "--generationen", "100", "--threads", "3", "--ergebnis", "-", "--csv", Csv});
  ASSERT_EQ(A.Code, 0) << A.Fehler;
  EXPECT_EQ(A.Aus, Erwartet);
  const Ausgang Ohne = rufe({"--seed", "26", "--laeufe", "4", "--generationen", "100", "--csv", "-"});
  EXPECT_EQ(liesDatei(QString::fromStdString(Csv)), Ohne.Aus);
}

TEST(KontorlaufCsv, ZusammenfassungMitEinzahlUndMehrzahl)
{
  EXPECT_THAT(rufe({"--seed", "1", "--generationen", "1"}).Aus, HasSubstr("1 Lauf mit Startwert 1, 1 Generation\n"));
  EXPECT_THAT(rufe({"--seed", "1", "--laeufe", "2", "--generationen", "1"}).Aus,
              HasSubstr("2 Läufe mit den Startwerten 1 bis 2, je 1 Generation\n"));
  EXPECT_THAT(rufe({"--seed", "1", "--generationen", "0"}).Aus, HasSubstr("1 Lauf mit Startwert 1, 0 Generationen\n"));
}

// Die Legende, wie das Diagrammfenster sie zeigt; das gebaute Programm hat
// keine Anwendung und legt sich für die Schrift eine an.
TEST(KontorlaufBilder, LegendeWieImDiagrammfenster)
{
  TDiagramm D;
  gibFenster(D);
  D.FormCreate();
  D.Hide();
  const QImage Erwartet = alsQImage(D.Image1).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(Erwartet.size(), QSize(433, 25));

  QTemporaryDir Ordner;
  QProcess P;
  P.start(KONTORLAUF_PFAD, {"--seed", "1", "--generationen", "0", "--legende", Ordner.path() + "/l.png", "--laeufe",
                            "2", "--gitter", Ordner.path() + "/g.png"});
  ASSERT_TRUE(P.waitForFinished(60000));
  ASSERT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
  EXPECT_EQ(QImage(Ordner.path() + "/l.png").convertToFormat(QImage::Format_RGB32), Erwartet);
  // Eine Legende für alle Läufe, ohne Startwert im Namen
  EXPECT_EQ(QDir(Ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"g-1.png", "g-2.png", "l.png"}));

  ASSERT_EQ(rufe({"--generationen", "0", "--legende", (Ordner.path() + "/l.bmp").toStdString()}).Code, 0);
  QFile Bmp(Ordner.path() + "/l.bmp");
  ASSERT_TRUE(Bmp.open(QIODevice::ReadOnly));
  EXPECT_EQ(Bmp.read(2), "BM");
  Bmp.close();
  EXPECT_EQ(QImage(Ordner.path() + "/l.bmp").convertToFormat(QImage::Format_RGB32), Erwartet);
}

// Die Zeile des Balkens für sich: nie breiter als das Terminal, ein einzelner
// Lauf in Generationen, mehrere in Läufen, mit passendem Wort.
TEST(KontorlaufFortschritt, ZeilePasstInsTerminalUndZaehltDasRichtige)
{
  struct Fall {
    uint64_t Laeufe, Generationen, fertigeLaeufe, fertigeGenerationen;
    int32_t Spalten;
    std::string Erwartet;
  };
  const Fall Faelle[] = {
      {1, 100000, 0, 25000, 80, "[#######-----------------------] 25000/100000 Generationen, noch 0:03"},
      {10, 500, 3, 1700, 80, "[##########--------------------] 3/10 Läufe, noch 0:03"},
      {1, 1, 0, 0, 80, "[------------------------------] 0/1 Generation, noch 0:03"},
      {2, 1, 1, 1, 80, "[###############---------------] 1/2 Läufe, noch 0:03"},
      {10, 500, 5, 2500, 40, "[#######--------] 5/10 Läufe, noch 0:03"},
      {10, 500, 5, 2500, 27, "5/10 Läufe, noch 0:03"},
      {10, 500, 5, 2500, 12, "5/10 Läufe,"},
      {10, 500, 5, 2500, 1, ""},
  };
  for (const Fall& F : Faelle) {
    SCOPED_TRACE(F.Erwartet);
    Fortschritt B(stderr, F.Laeufe, F.Generationen);
    B.setzeTerminal(F.Spalten);
    EXPECT_EQ(B.Zeile(F.fertigeLaeufe, F.fertigeGenerationen, "0:03"), F.Erwartet);
  }
}

// An einem echten Terminal (einer Pty mit 50 Spalten): ein Balken, der in die
// Zeile passt und am Ende verschwindet; mit TERM=dumb keiner.
TEST(KontorlaufFortschritt, BalkenNurAnEinemTerminalDasSteuerzeichenVersteht)
{
  const char* AlteArt = std::getenv("TERM");
  const std::string Alt = AlteArt ? AlteArt : "";
  for (const char* Art : {"xterm", "dumb"}) {
    SCOPED_TRACE(Art);
    int Haupt = -1, Neben = -1;
    winsize Groesse{};
    Groesse.ws_col = 50;
    Groesse.ws_row = 20;
    ASSERT_EQ(::openpty(&Haupt, &Neben, nullptr, nullptr, &Groesse), 0);
    ::setenv("TERM", Art, 1);
    std::FILE* Strom = ::fdopen(Neben, "w");
    ASSERT_NE(Strom, nullptr);
    {
      Fortschritt B(Strom, 1, 1000000);
      B.setzeVerzug(std::chrono::milliseconds(0));
      B.zeige(0, 123456);
      B.schliesse();
    }
    std::fclose(Strom);
    std::string Gelesen;
    char Block[512];
    // Bis zum Ende: die andere Seite ist zu, poll meldet es, sobald alles gelesen ist.
    pollfd Warten{Haupt, POLLIN, 0};
    while (::poll(&Warten, 1, 10000) > 0 && (Warten.revents & POLLIN)) {
      const ssize_t n = ::read(Haupt, Block, sizeof Block);
      if (n <= 0) break;
      Gelesen.append(Block, static_cast<size_t>(n));
    }
    ::close(Haupt);
    if (std::string(Art) == "dumb") {
      EXPECT_EQ(Gelesen, "");
      continue;
    }
    EXPECT_THAT(Gelesen, HasSubstr("123456/1000000 Generationen"));
    ASSERT_EQ(Gelesen.rfind("\r\033[K"), Gelesen.size() - 4) << Gelesen;
    const std::string Zeile = Gelesen.substr(1, Gelesen.find('\033') - 1);
    EXPECT_LE(Zeile.size(), 49u) << Zeile;
    EXPECT_EQ(Zeile.front(), '[');
  }
  if (AlteArt)
    ::setenv("TERM", Alt.c_str(), 1);
  else
    ::unsetenv("TERM");
}

// Ändert das Terminal seine Breite, liest der Balken sie beim nächsten Zeichnen
// neu (SIGWINCH), statt in der alten Breite umbrochen weiterzuschreiben.
TEST(KontorlaufFortschritt, BalkenFolgtDerNeuenBreiteDesTerminals)
{
  int Haupt = -1, Neben = -1;
  winsize Groesse{};
  Groesse.ws_col = 60;
  Groesse.ws_row = 20;
  ASSERT_EQ(::openpty(&Haupt, &Neben, nullptr, nullptr, &Groesse), 0);
  std::FILE* Strom = ::fdopen(Neben, "w");
  ASSERT_NE(Strom, nullptr);
  // Jedes Zeichnen schreibt eine ganze Zeile bis zum Löschen ans Zeilenende:
  // gelesen, bis sie da ist (die Pty reicht sie verzögert weiter).
  const auto liesZeile = [&] {
    std::string Gelesen;
    char Block[512];
    pollfd Warten{Haupt, POLLIN, 0};
    while (!Gelesen.ends_with("\033[K") && ::poll(&Warten, 1, 10000) > 0 && (Warten.revents & POLLIN)) {
      const ssize_t n = ::read(Haupt, Block, sizeof Block);
      if (n <= 0) break;
      Gelesen.append(Block, static_cast<size_t>(n));
    }
    // die letzte gezeichnete Zeile zwischen \r und dem Löschen bis zum Zeilenende
    const size_t Ende = Gelesen.rfind("\033[K");
    const size_t Anfang = Gelesen.rfind('\r', Ende);
    return Ende == std::string::npos || Anfang == std::string::npos ? std::string()
                                                                    : Gelesen.substr(Anfang + 1, Ende - Anfang - 1);
  };
  {
    Fortschritt B(Strom, 10, 500);
    B.setzeVerzug(std::chrono::milliseconds(0));
    B.setzeAbstand(std::chrono::milliseconds(0));
    B.zeige(3, 1500);
    const std::string Breit = liesZeile();
    EXPECT_THAT(Breit, HasSubstr("[#########---------------------] 3/10 Läufe, noch "));
    // Das Terminal wird schmaler; der Kern schickt SIGWINCH nur an den Vordergrund
    // seines eigenen Terminals, also hier von Hand.
    Groesse.ws_col = 22;
    ASSERT_EQ(::ioctl(Haupt, TIOCSWINSZ, &Groesse), 0);
    ::raise(SIGWINCH);
    B.zeige(4, 2000);
    const std::string Schmal = liesZeile();
    EXPECT_THAT(Schmal, HasSubstr("4/10 Läufe"));
    EXPECT_LE(QString::fromStdString(Schmal).size(), 21) << Schmal;
    B.schliesse();
  }
  std::fclose(Strom);
  ::close(Haupt);
}

}  // namespace
