#include "Dateien.h"

#include "Abbruch.h"

#include "platform/Befehlszeile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Kam ein Aufruf nur wegen eines Signals zurück, das keinen Abbruch will? Dann
// geht es weiter; bei einem Abbruch endet das Warten an einer Pipe oder FIFO hier.
bool unterbrochen() { return errno == EINTR && !Abbruchsignal; }

// Wo: wie die Meldung die Datei nennt, schon lesbar gemacht
void schreibeAlles(int Fd, const char* Daten, size_t Laenge, const std::string& Wo)
{
  while (Laenge > 0) {
    const ssize_t n = ::write(Fd, Daten, Laenge);
    if (n < 0) {
      if (unterbrochen()) continue;
      throw Schreibfehler(Wo + ": " + Dateigrund(errno));
    }
    Daten += n;
    Laenge -= static_cast<size_t>(n);
  }
}

std::string nichtSchreibbar(const std::string& Option, const std::string& Pfad)
{
  return Option + ": " + inZeichen(Pfad) + " kann nicht geschrieben werden: ";
}

// Wohin wirklich geschrieben wird. Was schon unter dem Namen steht, muss sich
// ersetzen lassen: ein Ordner nicht, eine schreibgeschützte Datei auch nicht.
// Geräte und Pipes (/dev/null, eine FIFO) bekommen die Daten direkt: ersetzen
// hieße, sie zu zerstören.
// Ein Name für einen schon offenen Deskriptor (/dev/stderr, /dev/fd/3) meint
// diesen: dorthin geht es, wie er schreibt (anhängend nach 2>>); die Datei dahinter
// durch eine neue zu ersetzen, verlöre ihren Inhalt.
// Für Verknüpfungen gilt eine Regel (Schreibort): jede wird bis zum Ende
// aufgelöst, auch eine, deren Ziel es noch nicht gibt. Die Datei entsteht an
// ihrem Ziel, die Verknüpfung bleibt stehen, und die Prüfung, dass zwei
// Ausgaben nicht dieselbe Datei treffen, vergleicht die Ziele.
struct Ziel {
  std::string Pfad;
  bool direkt = false;
  int Fehler = 0;       // errno, warum dort nichts entstehen kann; 0: es kann
  int Deskriptor = -1;  // der offene, den Pfad nennt; -1: keiner
};

// Meldet den Grund zurück, statt zu werfen: vor der Rechnung ist er eine falsche
// Eingabe, danach ein Fehler beim Schreiben.
Ziel bestimmeZiel(const std::string& Pfad)
{
  if (const int Fd = genannterDeskriptor(Pfad); Fd >= 0) {
    const int Art = ::fcntl(Fd, F_GETFL);
    const bool schreibbar = Art != -1 && (Art & O_ACCMODE) != O_RDONLY;
    return {Pfad, true, schreibbar ? 0 : EBADF, Fd};
  }
  int Fehler = 0;
  const std::string Ort = Schreibort(Pfad, Fehler);
  if (Fehler) return {Pfad, false, Fehler};
  struct stat Info {};
  if (::stat(Ort.c_str(), &Info) != 0) return {Ort, false, errno == ENOENT ? 0 : errno};
  if (S_ISDIR(Info.st_mode)) return {Ort, false, EISDIR};
  if (::access(Ort.c_str(), W_OK) != 0) return {Ort, false, errno};
  return {Ort, !S_ISREG(Info.st_mode)};
}

}  // namespace

int genannterDeskriptor(const std::string& Pfad)
{
  const std::string Eigen = "/proc/" + std::to_string(::getpid());
  std::string p = Pfad;
  for (int Verweise = 0; Verweise < 40; ++Verweise) {
    char* Echt = ::realpath(OrdnerVon(p).c_str(), nullptr);
    if (!Echt) return -1;
    const std::string Ordner = Echt;
    std::free(Echt);
    // Die Deskriptoren des Prozesses, auch über einen seiner Threads gesehen
    const bool Liste = Ordner == Eigen + "/fd" || (Ordner.rfind(Eigen + "/task/", 0) == 0 && Ordner.size() > 3 &&
                                                   Ordner.compare(Ordner.size() - 3, 3, "/fd") == 0);
    const std::string Name = NameVon(p);
    if (Liste && !Name.empty() && Name.size() < 10 && Name.find_first_not_of("0123456789") == std::string::npos) {
      const int Fd = std::stoi(Name);
      return ::fcntl(Fd, F_GETFD) == -1 ? -1 : Fd;
    }
    // /dev/stdout ist ein Verweis auf /proc/self/fd/1; der Verweis in der Liste
    // selbst zeigt auf die offene Datei, und dem folgt die Schleife nicht mehr.
    char Ziel[4096];
    const ssize_t n = ::readlink(p.c_str(), Ziel, sizeof Ziel);
    if (n <= 0 || static_cast<size_t>(n) == sizeof Ziel) return -1;
    const std::string Weiter(Ziel, static_cast<size_t>(n));
    p = Weiter[0] == '/' ? Weiter : Ordner + "/" + Weiter;
  }
  return -1;
}

std::string Schreibort(const std::string& Pfad, int& Fehler)
{
  Fehler = 0;
  std::string p = Pfad;
  for (int Verweise = 0;; ++Verweise) {
    struct stat Info {};
    if (::lstat(p.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) break;
    // Wie das System bei open: nach 40 Verweisen ist es ein Kreis.
    if (Verweise == 40) {
      Fehler = ELOOP;
      return Pfad;
    }
    char Ziel[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), Ziel, sizeof Ziel);
    if (n <= 0 || static_cast<size_t>(n) == sizeof Ziel) {
      Fehler = n < 0 ? errno : ENAMETOOLONG;
      return Pfad;
    }
    const std::string Weiter(Ziel, static_cast<size_t>(n));
    p = Weiter[0] == '/' ? Weiter : OrdnerVon(p) + "/" + Weiter;
  }
  const std::string Name = NameVon(p);
  // "ordner/", "." und ".." nennen keinen Namen im Ordner, sondern einen Ordner.
  const bool Ordnername = Name.empty() || Name == "." || Name == "..";
  char* Echt = ::realpath(Ordnername ? p.c_str() : OrdnerVon(p).c_str(), nullptr);
  if (!Echt) {
    Fehler = errno;
    return Pfad;
  }
  std::string Ort = Echt;
  std::free(Echt);
  if (Ordnername) return Ort;
  return (Ort == "/" ? "" : Ort) + "/" + Name;
}

void pruefeZiel(const std::string& Option, const std::string& Pfad)
{
  const Ziel Z = bestimmeZiel(Pfad);
  if (Z.Fehler) throw Eingabefehler(nichtSchreibbar(Option, Pfad) + Dateigrund(Z.Fehler));
  if (Z.direkt) return;
  // Ob im Ordner eine Datei entstehen kann, zeigt nur ein Versuch.
  std::string Probe = OrdnerVon(Z.Pfad) + "/.kontorlauf-probe.XXXXXX";
  const int Fd = legeEindeutigAn(Probe);
  if (Fd < 0) throw Eingabefehler(nichtSchreibbar(Option, Pfad) + Dateigrund(errno));
  ::close(Fd);
  ::unlink(Probe.c_str());
}

void StromSenke::schreibe(const char* Daten, size_t Laenge)
{
  for (;;) {
    const size_t n = std::fwrite(Daten, 1, Laenge, Strom);
    if (n == Laenge) return;
    if (!unterbrochen()) throw Schreibfehler(lesbar(Name) + ": " + Dateigrund(errno));
    std::clearerr(Strom);
    Daten += n;
    Laenge -= n;
  }
}

void StromSenke::leere()
{
  while (std::fflush(Strom) != 0) {
    if (!unterbrochen()) throw Schreibfehler(lesbar(Name) + ": " + Dateigrund(errno));
    std::clearerr(Strom);
  }
}

Zieldatei::Zieldatei(std::string Option_, std::string Pfad_) : Option(std::move(Option_)), Pfad(std::move(Pfad_))
{
  const Ziel Z = bestimmeZiel(Pfad);
  if (Z.Fehler) throw Schreibfehler(nichtSchreibbar(Option, Pfad) + Dateigrund(Z.Fehler));
  Endpfad = Z.Pfad;
  if (Z.Deskriptor >= 0) {
    Fd = ::fcntl(Z.Deskriptor, F_DUPFD_CLOEXEC, 0);
    if (Fd < 0) throw Schreibfehler(nichtSchreibbar(Option, Pfad) + Dateigrund(errno));
    return;
  }
  if (Z.direkt) {
    // Eine FIFO öffnet erst, wenn jemand liest; bis dahin wartet open.
    do Fd = ::open(Endpfad.c_str(), O_WRONLY | O_CLOEXEC);
    while (Fd < 0 && unterbrochen());
    if (Fd < 0) throw Schreibfehler(nichtSchreibbar(Option, Pfad) + Dateigrund(errno));
    return;
  }
  struct stat Info {};
  Rechte = ::stat(Endpfad.c_str(), &Info) == 0 ? (Info.st_mode & 07777) : RechteNeuerDateien();
  Temporaer = Zwischenname(Endpfad);
  Fd = legeEindeutigAn(Temporaer);
  if (Fd < 0) throw Schreibfehler(nichtSchreibbar(Option, Pfad) + Dateigrund(errno));
}

Zieldatei::~Zieldatei()
{
  if (Fd >= 0) ::close(Fd);
  if (!Temporaer.empty()) ::unlink(Temporaer.c_str());
}

void Zieldatei::schreibe(const char* Daten, size_t Laenge) { schreibeAlles(Fd, Daten, Laenge, lesbar(Pfad)); }

void Zieldatei::setzeLaenge(uint64_t Laenge)
{
  if (Temporaer.empty())
    throw Schreibfehler(lesbar(Pfad) + ": kein Gerät und keine Pipe, nur eine gewöhnliche Datei geht hier");
  if (Laenge > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
    throw Schreibfehler(lesbar(Pfad) + ": " + Dateigrund(EFBIG));
  if (::ftruncate(Fd, static_cast<off_t>(Laenge)) != 0) throw Schreibfehler(lesbar(Pfad) + ": " + Dateigrund(errno));
}

void Zieldatei::schreibeBei(uint64_t Stelle, const char* Daten, size_t Laenge)
{
  while (Laenge > 0) {
    const ssize_t n = ::pwrite(Fd, Daten, Laenge, static_cast<off_t>(Stelle));
    if (n < 0) {
      if (unterbrochen()) continue;
      throw Schreibfehler(lesbar(Pfad) + ": " + Dateigrund(errno));
    }
    Daten += n;
    Stelle += static_cast<uint64_t>(n);
    Laenge -= static_cast<size_t>(n);
  }
}

void Zieldatei::schliesse()
{
  if (Fd < 0) return;
  const int f = Fd;
  Fd = -1;
  const bool gut = Temporaer.empty() || ::fchmod(f, Rechte) == 0;
  const int FehlerRechte = errno;
  if (::close(f) != 0 || !gut) {
    const int Nummer = gut ? errno : FehlerRechte;
    // Was übrig ist, ist unvollständig: es darf nie erscheinen.
    if (!Temporaer.empty()) ::unlink(Temporaer.c_str());
    Temporaer.clear();
    Kaputt = true;
    throw Schreibfehler(lesbar(Pfad) + ": " + Dateigrund(Nummer));
  }
}

void Zieldatei::uebernimm()
{
  if (Kaputt) throw Schreibfehler(lesbar(Pfad) + ": unvollständig geschrieben");
  schliesse();
  if (Temporaer.empty()) return;
  if (::rename(Temporaer.c_str(), Endpfad.c_str()) != 0) throw Schreibfehler(lesbar(Pfad) + ": " + Dateigrund(errno));
  Temporaer.clear();
}

Zwischendatei::Zwischendatei(const std::string& Ordner_) : Ordner(Ordner_)
{
  std::string Name = Ordner + "/.kontorlauf-teil.XXXXXX";
  Fd = legeEindeutigAn(Name);
  if (Fd < 0) throw Schreibfehler(Beschreibung() + ": " + Dateigrund(errno));
  ::unlink(Name.c_str());
}

Zwischendatei::~Zwischendatei()
{
  if (Fd >= 0) ::close(Fd);
}

std::string Zwischendatei::Beschreibung() const { return "Zwischendatei in " + inZeichen(Ordner); }

void Zwischendatei::schreibe(const char* Daten, size_t Laenge) { schreibeAlles(Fd, Daten, Laenge, Beschreibung()); }

void Zwischendatei::kopiereNach(Senke& Ziel)
{
  std::vector<char> Block(1 << 16);
  off_t Stelle = 0;
  for (;;) {
    const ssize_t n = ::pread(Fd, Block.data(), Block.size(), Stelle);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Schreibfehler(Beschreibung() + ": " + Dateigrund(errno));
    }
    if (n == 0) return;
    Ziel.schreibe(Block.data(), static_cast<size_t>(n));
    Stelle += n;
  }
}
