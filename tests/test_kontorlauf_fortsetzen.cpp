// kontorlauf --fortsetzen: die Reihe in Teilen neben der Ausgabe. Fertig
// gleicht sie Byte für Byte dem einen Aufruf, auch wenn sie an beliebiger
// Stelle hart beendet und mit demselben Aufruf fortgesetzt wurde; ein anderer
// Aufruf wird abgelehnt und nennt, was sich änderte.
#include "KontorlaufAufruf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

extern char** environ;

namespace {

using ::testing::HasSubstr;

void schreibeDatei(const std::string& Pfad, const std::string& Text)
{
  QFile f(QString::fromStdString(Pfad));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(Text.data(), static_cast<qint64>(Text.size()));
}

bool gibt(const std::string& Pfad) { return QFile::exists(QString::fromStdString(Pfad)); }

const char* const Plan2 =
    "auszahlung,irrtum\n"
    "\"2-10,0-0,0-19,0-1\",0\n"
    "\"0-1000,0-0,0-19,0-1\",10\n";

// Ein Wert "@/x" liegt im Ordner O; dazu die Ausgaben, die jeder Fall schreibt
std::vector<std::string> Aufruf(std::vector<std::string> A, const std::string& O)
{
  for (const char* Ausgabe : {"--ergebnis", "@/ergebnis.csv", "--zusammenfassung", "@/summe.txt"})
    A.emplace_back(Ausgabe);
  for (std::string& a : A)
    if (a.rfind("@/", 0) == 0) a = O + a.substr(1);
  return A;
}

std::vector<std::string> mitFortsetzen(std::vector<std::string> A)
{
  A.emplace_back("--fortsetzen");
  return A;
}

// Die Dateien, die ein Fall schreibt, in beiden Ordnern gleich
void erwarteGleich(const std::vector<std::string>& Namen, const std::string& Ohne, const std::string& Mit)
{
  for (const std::string& Name : Namen) {
    ASSERT_TRUE(gibt(Mit + "/" + Name)) << Name;
    EXPECT_EQ(liesDatei(Mit + "/" + Name), liesDatei(Ohne + "/" + Name)) << Name;
  }
  EXPECT_FALSE(gibt(Mit + "/ergebnis.csv.teile"));
}

struct Fall {
  const char* Name;
  std::vector<std::string> Argumente;
  std::vector<std::string> Dateien;  // neben ergebnis.csv und summe.txt
  std::vector<std::string> Teilung;  // nur beim Fortsetzen
};

// Mit Plan, --bis, --jede, verdichteter Zeitreihe, PCG32, einem Rest im letzten
// Teil und Startwerten bis an 2^32, ohne und mit --je-teil
const Fall Reihen[] = {
    {"ohne Plan",
     {"--seed", "5", "--laeufe", "13", "--generationen", "40", "--jede", "3", "--csv", "@/z.csv"},
     {"z.csv"},
     {}},
    {"Plan, bis, verdichtet",
     {"--seed", "4294967290", "--laeufe", "5", "--generationen", "60", "--bis", "einheitlich", "--versuchsplan",
      "@/plan.csv", "--csv", "@/z.csv.gz", "--protokoll", "@/p.json"},
     {"z.csv.gz"},
     {"--je-teil", "2"}},
    {"eine Bedingung des Plans, pcg",
     {"--seed", "9", "--laeufe", "3", "--generationen", "25", "--zufall", "pcg", "--versuchsplan", "@/plan.csv",
      "--bedingung", "2"},
     {},
     {}},
};

TEST(KontorlaufFortsetzen, GleichtDemEinenAufruf)
{
  for (const Fall& F : Reihen) {
    SCOPED_TRACE(F.Name);
    QTemporaryDir Ohne, Mit;
    for (const QTemporaryDir* D : {&Ohne, &Mit}) schreibeDatei(D->path().toStdString() + "/plan.csv", Plan2);
    const Ausgang A = rufe(Aufruf(F.Argumente, Ohne.path().toStdString()));
    ASSERT_EQ(A.Code, 0) << A.Fehler;
    std::vector<std::string> Geteilt = F.Argumente;
    Geteilt.insert(Geteilt.end(), F.Teilung.begin(), F.Teilung.end());
    const Ausgang B = rufe(mitFortsetzen(Aufruf(Geteilt, Mit.path().toStdString())));
    ASSERT_EQ(B.Code, 0) << B.Fehler;
    EXPECT_EQ(B.Aus, A.Aus);
    std::vector<std::string> Namen = F.Dateien;
    Namen.insert(Namen.end(), {"ergebnis.csv", "summe.txt"});
    erwarteGleich(Namen, Ohne.path().toStdString(), Mit.path().toStdString());
  }
}

// Das Programm als eigener Prozess, ohne Ausgaben auf das Terminal
pid_t starte(const std::vector<std::string>& Argumente)
{
  std::vector<std::string> Texte = {KONTORLAUF_PFAD};
  Texte.insert(Texte.end(), Argumente.begin(), Argumente.end());
  std::vector<char*> Argv;
  for (std::string& t : Texte) Argv.push_back(t.data());
  Argv.push_back(nullptr);
  posix_spawn_file_actions_t Umleitung;
  posix_spawn_file_actions_init(&Umleitung);
  posix_spawn_file_actions_addopen(&Umleitung, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&Umleitung, 2, "/dev/null", O_WRONLY, 0);
  pid_t Pid = -1;
  if (::posix_spawn(&Pid, Argv[0], &Umleitung, nullptr, Argv.data(), environ) != 0) Pid = -1;
  posix_spawn_file_actions_destroy(&Umleitung);
  return Pid;
}

// Startet die Reihe als eigenen Prozess und beendet sie hart, sobald Datei im
// Arbeitsordner erscheint; gibt zurück, ob das Signal sie traf.
bool toeteBei(const std::vector<std::string>& Argumente, const std::string& Datei)
{
  const pid_t Pid = starte(Argumente);
  if (Pid <= 0) return false;
  int Status = 0;
  bool vorbei = false;
  while (!gibt(Datei) && !vorbei) {
    vorbei = ::waitpid(Pid, &Status, WNOHANG) == Pid;
    QThread::msleep(1);
  }
  if (!vorbei) {
    ::kill(Pid, SIGKILL);
    if (::waitpid(Pid, &Status, 0) != Pid) return false;
  }
  return WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL;
}

// Ein Teil, der nicht stimmt, wird neu gerechnet, einer, der fehlt, ebenso;
// andere Threads setzen fort, andere Optionen nicht: die Meldung nennt jede.
TEST(KontorlaufFortsetzen, PrueftTeileUndAufruf)
{
  QTemporaryDir Ohne, Mit;
  const std::string O = Mit.path().toStdString(), Teile = O + "/ergebnis.csv.teile";
  const std::vector<std::string> Reihe = {"--seed",    "2",     "--laeufe", "20",      "--generationen", "1500",
                                          "--groesse", "60x60", "--csv",    "@/z.csv", "--threads",      "2"};
  ASSERT_EQ(rufe(Aufruf(Reihe, Ohne.path().toStdString())).Code, 0);
  ASSERT_TRUE(toeteBei(mitFortsetzen(Aufruf(Reihe, O)), Teile + "/teil-1.json")) << "vor dem Abbruch fertig";

  std::vector<std::string> Anders = Reihe;
  Anders[5] = "31";
  Anders.erase(Anders.begin() + 8, Anders.begin() + 10);
  Anders.insert(Anders.end(), {"--irrtum", "3"});
  const Ausgang Abgelehnt = rufe(mitFortsetzen(Aufruf(Anders, O)));
  EXPECT_EQ(Abgelehnt.Code, 2);
  EXPECT_THAT(Abgelehnt.Fehler, HasSubstr("--generationen ist jetzt „31“, damals „1500“; --csv „" + O +
                                          "/z.csv“ fehlt jetzt; --irrtum „3“ ist neu"));
  EXPECT_FALSE(gibt(O + "/ergebnis.csv"));
  EXPECT_TRUE(gibt(Teile + "/teil-1.json"));

  schreibeDatei(Teile + "/ergebnis-0.csv", liesDatei(Teile + "/ergebnis-0.csv") + "2,0,0,0\n");
  std::vector<std::string> Threads = mitFortsetzen(Aufruf(Reihe, O));
  // Andere Threads setzen dieselbe Reihe fort.
  *(std::find(Threads.begin(), Threads.end(), "--threads") + 1) = "3";
  const Ausgang Fort = rufe(Threads);
  ASSERT_EQ(Fort.Code, 0) << Fort.Fehler;
  EXPECT_THAT(Fort.Fehler, HasSubstr(" von 10 Teilen schon fertig"));
  EXPECT_THAT(Fort.Fehler, HasSubstr("Teil 0 wird neu gerechnet"));
  erwarteGleich({"ergebnis.csv", "z.csv", "summe.txt"}, Ohne.path().toStdString(), O);
}

TEST(KontorlaufFortsetzen, FalscheEingaben)
{
  QTemporaryDir D;
  const std::string O = D.path().toStdString();
  const struct {
    std::vector<std::string> Argumente;
    const char* Meldung;
  } Faelle[] = {
      {{"--laeufe", "2", "--ergebnis", O + "/e.csv"}, "--fortsetzen: ohne --seed"},
      {{"--seed", "1", "--ergebnis", O + "/e.csv", "--gitter", O + "/g.png"},
       "--gitter: beim Fortsetzen gibt es keine Bilder"},
      {{"--seed", "1", "--laeufe", "4", "--ergebnis", O + "/e.csv", "--gitterfolge", O + "/g.npy"},
       "--gitterfolge: beim Fortsetzen gibt es keine Bilder"},
      {{"--seed", "1", "--laeufe", "4", "--csv", O + "/z.csv", "--form", "lang"},
       "--form lang: nicht mit --fortsetzen"},
      {{"--seed", "1", "--csv", "-"}, "--fortsetzen: braucht eine Ausgabe in eine Datei"},
      {{"--seed", "1", "--ergebnis", O + "/e.csv", "--zusammenfuehren", O},
       "--fortsetzen: nicht mit --zusammenfuehren"},
  };
  for (const auto& F : Faelle) {
    const Ausgang A = rufe(mitFortsetzen(F.Argumente));
    EXPECT_EQ(A.Code, 2) << F.Meldung;
    EXPECT_THAT(A.Fehler, HasSubstr(F.Meldung));
    EXPECT_TRUE(QDir(D.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) << F.Meldung;
  }
}

// Hart beendet, sobald die Datei erscheint: an drei Stellen, vor dem ersten
// fertigen Teil, nach dem ersten und kurz vor dem Zusammenfügen. Gewartet wird
// auf die Datei, nie auf eine Zeit; endet das Programm vorher, zeigt der Test es.
TEST(KontorlaufFortsetzen, NachSigkillGleich)
{
  QTemporaryDir Ohne, Mit;
  const std::string O = Mit.path().toStdString(), Teile = O + "/ergebnis.csv.teile";
  const std::vector<std::string> Reihe = {"--seed",    "7",     "--laeufe", "30",      "--generationen", "1500",
                                          "--groesse", "60x60", "--csv",    "@/z.csv", "--threads",      "2"};
  ASSERT_EQ(rufe(Aufruf(Reihe, Ohne.path().toStdString())).Code, 0);
  for (const char* Stelle : {"aufruf", "teil-0.json", "teil-7.json"}) {
    EXPECT_TRUE(toeteBei(mitFortsetzen(Aufruf(Reihe, O)), Teile + "/" + Stelle))
        << Stelle << ": vor dem Abbruch fertig";
    EXPECT_FALSE(gibt(O + "/ergebnis.csv")) << Stelle;
  }
  const Ausgang Fort = rufe(mitFortsetzen(Aufruf(Reihe, O)));
  ASSERT_EQ(Fort.Code, 0) << Fort.Fehler;
  erwarteGleich({"ergebnis.csv", "z.csv", "summe.txt"}, Ohne.path().toStdString(), O);
}

}  // namespace
