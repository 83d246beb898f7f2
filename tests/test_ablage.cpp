#include "platform/Ablage.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string liesGanz(const fs::path& Pfad)
{
  std::ifstream Datei(Pfad, std::ios::binary);
  std::ostringstream Inhalt;
  Inhalt << Datei.rdbuf();
  return Inhalt.str();
}

void schreibeGanz(const fs::path& Pfad, const std::string& Inhalt) { std::ofstream(Pfad, std::ios::binary) << Inhalt; }

// Die Namen im Ordner: was nach einem Sichern liegen bleibt
std::set<std::string> Namen(const fs::path& Ordner)
{
  std::set<std::string> N;
  for (const auto& Eintrag : fs::directory_iterator(Ordner)) N.insert(Eintrag.path().filename().string());
  return N;
}

class Ablage : public ::testing::Test {
 protected:
  QTemporaryDir Tmp;
  fs::path Ordner{Tmp.path().toStdString()};
  fs::path Ziel = Ordner / "bild.txt";
};

// Was neben dem Ziel liegt, auch unter einem Namen, den eine feste Zwischendatei
// hätte, bleibt; die alte Datei wird ganz ersetzt und behält ihre Rechte.
TEST_F(Ablage, ErsetztNurDasZielUndLaesstDieNachbarn)
{
  schreibeGanz(Ziel, "alt, und länger als das Neue\n");
  for (const char* Nachbar : {"bild.txt.neu", ".bild.txt.neu", "bild.txt~", ".bild.txt.tmp"})
    schreibeGanz(Ordner / Nachbar, std::string("fremd: ") + Nachbar);
  fs::permissions(Ziel, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::set<std::string> Vorher = Namen(Ordner);

  EXPECT_EQ(ersetzeDatei(Ziel.string(), "neu\n"), "");
  EXPECT_EQ(liesGanz(Ziel), "neu\n");
  EXPECT_EQ(Namen(Ordner), Vorher);
  for (const char* Nachbar : {"bild.txt.neu", ".bild.txt.neu", "bild.txt~", ".bild.txt.tmp"})
    EXPECT_EQ(liesGanz(Ordner / Nachbar), std::string("fremd: ") + Nachbar);
  EXPECT_EQ(fs::status(Ziel).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Eine neue Datei bekommt die Rechte, die jedes Programm ihr gäbe, nicht die
// der temporären (nur für uns lesbar); hinter einer Verknüpfung das Ziel den Inhalt.
TEST_F(Ablage, NeueDateiUndVerknuepfung)
{
  EXPECT_EQ(ersetzeDatei(Ziel.string(), "eins"), "");
  EXPECT_EQ(liesGanz(Ziel), "eins");
  EXPECT_EQ(static_cast<uint32_t>(fs::status(Ziel).permissions() & fs::perms::all), RechteNeuerDateien());

  const fs::path Verweis = Ordner / "verweis.txt";
  fs::create_symlink(Ziel, Verweis);
  EXPECT_EQ(ersetzeDatei(Verweis.string(), "zwei"), "");
  EXPECT_TRUE(fs::is_symlink(Verweis));
  EXPECT_EQ(liesGanz(Ziel), "zwei");
  EXPECT_EQ(Namen(Ordner), (std::set<std::string>{"bild.txt", "verweis.txt"}));
}

// Jedes Scheitern nennt seinen Grund auf Deutsch, lässt nichts liegen und
// ändert nichts an dem, was schon da ist.
TEST_F(Ablage, ScheiternNenntDenGrundUndLaesstAllesWieEsWar)
{
  schreibeGanz(Ziel, "alt");
  fs::create_directory(Ordner / "ordner");
  ASSERT_EQ(::mkfifo((Ordner / "fifo").c_str(), 0600), 0);
  const std::set<std::string> Vorher = Namen(Ordner);
  const struct {
    fs::path Pfad;
    const char* Grund;
  } Faelle[] = {
      {Ordner / "fehlt" / "bild.txt", "den Ordner gibt es nicht"},
      {Ordner / "bild.txt" / "x.txt", "ein Teil des Pfads ist kein Ordner"},
      {Ordner / "ordner", "das ist ein Ordner"},
      {Ordner / "fifo", "das ist keine gewöhnliche Datei"},
  };
  for (const auto& F : Faelle) {
    SCOPED_TRACE(F.Pfad.string());
    EXPECT_EQ(ersetzeDatei(F.Pfad.string(), "neu"), F.Grund);
    EXPECT_EQ(Namen(Ordner), Vorher);
    EXPECT_TRUE(fs::is_empty(Ordner / "ordner"));
  }
  EXPECT_EQ(liesGanz(Ziel), "alt");
}

// Scheitert das Schreiben selbst, nachdem die temporäre Datei angelegt ist
// (hier an der Grenze der Dateigröße), wird sie wieder entfernt.
TEST_F(Ablage, ScheiternBeimSchreibenEntferntDieTemporaereDatei)
{
  schreibeGanz(Ziel, "alt");
  const std::set<std::string> Vorher = Namen(Ordner);
  rlimit Alt{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Alt), 0);
  const auto AlteBehandlung = std::signal(SIGXFSZ, SIG_IGN);
  rlimit Eng = Alt;
  Eng.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Eng), 0);
  const std::string Grund = ersetzeDatei(Ziel.string(), std::string(4096, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &Alt);
  std::signal(SIGXFSZ, AlteBehandlung);
  EXPECT_EQ(Grund, "die Datei würde zu groß");
  EXPECT_EQ(Namen(Ordner), Vorher);
  EXPECT_EQ(liesGanz(Ziel), "alt");
}

// Ein Name, der schon allein an die Grenze des Ordners stößt, bekommt eine
// temporäre Datei, die noch hineinpasst.
TEST_F(Ablage, LangerNamePasstMitDerTemporaerenDatei)
{
  const long Grenze = ::pathconf(Ordner.c_str(), _PC_NAME_MAX);
  ASSERT_GT(Grenze, 10);
  const fs::path Lang = Ordner / std::string(static_cast<size_t>(Grenze), 'l');
  EXPECT_EQ(ersetzeDatei(Lang.string(), "lang"), "");
  EXPECT_EQ(liesGanz(Lang), "lang");
  EXPECT_EQ(Namen(Ordner).size(), 1u);
}

}  // namespace
