/*
 * Replaces files in one step and puts the reasons of a failure into words. ersetzeDatei checks
 * what stands at the path, then lets Zwischenname build a template, legeEindeutigAn create the
 * temporary file from it and schreibeGanz fill it, and finally renames it over the target. Errors
 * travel as errno values until Dateigrund turns them into text.
 */
#include "platform/Ablage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Gibt errno des Scheiterns, 0 bei Erfolg.
int schreibeGanz(int Fd, std::string_view Inhalt)
{
  while (!Inhalt.empty()) {
    const ssize_t n = ::write(Fd, Inhalt.data(), Inhalt.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // write may take fewer bytes than offered; the loop goes on with the rest.
    Inhalt.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace

std::string OrdnerVon(const std::string& Pfad)
{
  const size_t Strich = Pfad.rfind('/');
  if (Strich == std::string::npos) return ".";
  // For "/a" the slash is at 0, and substr(0, 0) would give an empty folder instead of the root.
  if (Strich == 0) return "/";
  return Pfad.substr(0, Strich);
}

std::string NameVon(const std::string& Pfad)
{
  const size_t Strich = Pfad.rfind('/');
  return Strich == std::string::npos ? Pfad : Pfad.substr(Strich + 1);
}

std::string Dateigrund(int Nummer)
{
  switch (Nummer) {
    case ENOENT:
      return "den Ordner gibt es nicht";
    case ENOTDIR:
      return "ein Teil des Pfads ist kein Ordner";
    case EACCES:
    case EPERM:
      return "keine Schreibberechtigung";
    case EISDIR:
      return "das ist ein Ordner";
    case EROFS:
      return "das Dateisystem ist nur lesbar";
    case ENOSPC:
      return "kein Platz mehr auf dem Datenträger";
    case EDQUOT:
      return "das Kontingent ist erschöpft";
    case EFBIG:
      return "die Datei würde zu groß";
    case ENAMETOOLONG:
      return "der Name ist zu lang";
    case EPIPE:
      return "niemand liest mehr";
    case EINTR:
      return "abgebrochen";
    case EMFILE:
    case ENFILE:
      return "zu viele offene Dateien";
    case EBADF:
      return "nur zum Lesen offen";
    default:
      return std::strerror(Nummer);
  }
}

// Der Name so weit gekürzt, dass er mit den 8 Zeichen mehr in den Ordner passt
// (NAME_MAX) und der ganze Pfad kurz genug bleibt (PATH_MAX). Sonst scheiterte
// ein zulässiger Name erst beim Schreiben.
std::string Zwischenname(const std::string& Endpfad)
{
  constexpr size_t Zusatz = 8;  // "." vorn, ".XXXXXX" hinten
  const std::string Ordner = OrdnerVon(Endpfad);
  std::string Name = NameVon(Endpfad);
  const long Grenze = ::pathconf(Ordner.c_str(), _PC_NAME_MAX);
  // With a limit of 255, 247 bytes remain for the name. pathconf gives -1 for an error or no fixed
  // limit; then NAME_MAX applies.
  const size_t Namenslaenge = (Grenze > 0 ? static_cast<size_t>(Grenze) : NAME_MAX) - Zusatz;
  const size_t Fest = Ordner.size() + 1 + Zusatz + 1;  // mit "/" und der abschließenden Null
  // The comparison comes before the subtraction because size_t would wrap around for a very long
  // folder.
  const size_t Platz = std::min(Namenslaenge, PATH_MAX > Fest ? PATH_MAX - Fest : 0);
  if (Name.size() > Platz) {
    // Name[n] is the first byte cut off. For "aä" and Platz 2 it is the second byte of ä, so n
    // goes back to 1 and "a" remains.
    size_t n = Platz;
    while (n > 0 && (static_cast<unsigned char>(Name[n]) & 0xC0) == 0x80) --n;  // kein halbes UTF-8-Zeichen
    Name.resize(n);
  }
  return Ordner + "/." + Name + ".XXXXXX";
}

int legeEindeutigAn(std::string& Muster)
{
  // mkstemp writes the name into its argument and needs a terminated, writable buffer.
  std::vector<char> Name(Muster.begin(), Muster.end());
  Name.push_back('\0');
  const int Fd = ::mkstemp(Name.data());
  if (Fd >= 0) Muster.assign(Name.data());
  return Fd;
}

uint32_t RechteNeuerDateien()
{
  // umask can only be read by setting it. Between the two calls the process has no mask, hence
  // only once. A mask of 022 gives 0644.
  static const uint32_t Rechte = [] {
    const mode_t Maske = ::umask(0);
    ::umask(Maske);
    return static_cast<uint32_t>(0666 & ~Maske);
  }();
  return Rechte;
}

std::string ersetzeDatei(const std::string& Pfad, std::string_view Inhalt)
{
  std::string Endpfad = Pfad;
  uint32_t Rechte = RechteNeuerDateien();
  struct stat Info {};
  if (::stat(Pfad.c_str(), &Info) == 0) {
    if (S_ISDIR(Info.st_mode)) return Dateigrund(EISDIR);
    if (!S_ISREG(Info.st_mode)) return "das ist keine gewöhnliche Datei";
    // rename only needs rights on the folder and would replace even a write-protected file.
    if (::access(Pfad.c_str(), W_OK) != 0) return Dateigrund(errno);
    // rename over a link would replace the link itself, so the resolved path becomes the target.
    char* Echt = ::realpath(Pfad.c_str(), nullptr);
    if (!Echt) return Dateigrund(errno);
    Endpfad = Echt;
    std::free(Echt);
    Rechte = Info.st_mode & 07777;
  } else if (errno != ENOENT) {
    return Dateigrund(errno);
  }
  std::string Temporaer = Zwischenname(Endpfad);
  const int Fd = legeEindeutigAn(Temporaer);
  if (Fd < 0) return Dateigrund(errno);
  int Fehler = schreibeGanz(Fd, Inhalt);
  // mkstemp creates the file with 0600; the rights must be right before the new name makes it
  // visible.
  if (!Fehler && ::fchmod(Fd, Rechte) != 0) Fehler = errno;
  // close runs even after an error, but the first error is the one reported.
  if (::close(Fd) != 0 && !Fehler) Fehler = errno;
  if (!Fehler && ::rename(Temporaer.c_str(), Endpfad.c_str()) != 0) Fehler = errno;
  if (!Fehler) return {};
  ::unlink(Temporaer.c_str());
  return Dateigrund(Fehler);
}
