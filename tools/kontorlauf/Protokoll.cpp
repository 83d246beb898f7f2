#include "Protokoll.h"

#include "KontorVersion.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Die Länge des UTF-8-Zeichens ab Text[i]; 0, wenn dort keins beginnt
size_t Utf8Laenge(const std::string& Text, size_t i)
{
  const auto b = [&](size_t k) { return static_cast<unsigned char>(Text[k]); };
  const unsigned char c = b(i);
  size_t n = 0;
  uint32_t Wert = 0;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2, Wert = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, Wert = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, Wert = c & 0x07;
  else
    return 0;
  if (i + n > Text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    Wert = (Wert << 6) | (b(i + k) & 0x3F);
  }
  // Überlange Formen, Ersatzzeichen der UTF-16-Paare und mehr als U+10FFFF sind kein UTF-8.
  if ((n == 3 && Wert < 0x800) || (n == 4 && (Wert < 0x10000 || Wert > 0x10FFFF)) || (Wert >= 0xD800 && Wert <= 0xDFFF))
    return 0;
  return n;
}

std::string Zahl(uint64_t n) { return std::to_string(n); }

std::string Rechnername()
{
  char Name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(Name, sizeof Name - 1) != 0) return "unbekannt";
  return Name;
}

}  // namespace

std::string JsonText(const std::string& Text)
{
  std::string J = "\"";
  for (size_t i = 0; i < Text.size();) {
    const unsigned char c = static_cast<unsigned char>(Text[i]);
    const size_t n = Utf8Laenge(Text, i);
    if (n == 0) {
      // Wie Pythons surrogateescape: das Byte bleibt erkennbar, und
      // os.fsencode(json.load(…)["pfad"]) gibt den Namen Byte für Byte zurück.
      char Maske[8];
      std::snprintf(Maske, sizeof Maske, "\\udc%02x", c);
      J += Maske;
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      J += '\\';
      J += static_cast<char>(c);
    } else if (c < 0x20) {
      char Maske[8];
      std::snprintf(Maske, sizeof Maske, "\\u%04x", c);
      J += Maske;
    } else {
      J.append(Text, i, n);
    }
    i += n;
  }
  return J + "\"";
}

std::string UtcZeit(std::chrono::system_clock::time_point Zeit)
{
  const std::time_t t = std::chrono::system_clock::to_time_t(Zeit);
  std::tm Teile{};
  ::gmtime_r(&t, &Teile);
  char Text[32];
  std::strftime(Text, sizeof Text, "%Y-%m-%dT%H:%M:%SZ", &Teile);
  return Text;
}

bool Pruefsumme(const std::string& Pfad, std::string& Sha256, uint64_t& Groesse)
{
  // Der Name so, wie er ist: über QString ginge ein Name, der kein UTF-8 ist, verloren.
  const int Fd = ::open(Pfad.c_str(), O_RDONLY | O_CLOEXEC);
  if (Fd < 0) return false;
  QCryptographicHash Summe(QCryptographicHash::Sha256);
  std::vector<char> Block(1 << 16);
  uint64_t Bytes = 0;
  for (;;) {
    const ssize_t n = ::read(Fd, Block.data(), Block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(Fd);
      return false;
    }
    if (n == 0) break;
    Summe.addData(QByteArrayView(Block.data(), n));
    Bytes += static_cast<uint64_t>(n);
  }
  ::close(Fd);
  Sha256 = Summe.result().toHex().toStdString();
  Groesse = Bytes;
  return true;
}

std::string absoluterPfad(const std::string& Pfad)
{
  std::error_code Fehler;
  const std::filesystem::path p = std::filesystem::absolute(Pfad, Fehler);
  return Fehler ? Pfad : p.lexically_normal().string();
}

namespace {

// Bis zu dieser Größe steht eine Eingabe ganz im Protokoll: ein Plan oder ein
// kleines Startbild lässt sich so auch ohne die Datei wiederherstellen.
constexpr uint64_t KleineEingabe = 65536;

std::string Eingabetext(const Protokolleingabe& E)
{
  std::string Sha256;
  uint64_t Groesse = 0;
  struct stat Info {};
  const bool Datei = ::stat(E.Pfad.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) && Pruefsumme(E.Pfad, Sha256, Groesse);
  std::string Inhalt = "null";
  if (Datei && Groesse <= KleineEingabe) {
    std::string Text;
    if (std::FILE* f = std::fopen(E.Pfad.c_str(), "rb")) {
      char Block[4096];
      for (size_t n; (n = std::fread(Block, 1, sizeof Block, f)) > 0;) Text.append(Block, n);
      std::fclose(f);
      Inhalt = JsonText(Text);
    }
  }
  return "{\"option\": " + JsonText(E.Option) + ", \"pfad\": " + JsonText(E.Pfad) +
         ", \"absolut\": " + JsonText(absoluterPfad(E.Pfad)) + ", \"bytes\": " + (Datei ? Zahl(Groesse) : "null") +
         ", \"sha256\": " + (Datei ? JsonText(Sha256) : "null") + ", \"inhalt\": " + Inhalt + "}";
}

}  // namespace

std::string Protokoll::Text() const
{
  std::string T = "{\n";
  T += "  \"programm\": \"kontorlauf\",\n";
  T += "  \"version\": " + JsonText(KontorVersion) + ",\n";
  T += "  \"quellstand\": " + JsonText(KontorQuellstand) + ",\n";
  T += "  \"befehlszeile\": [";
  for (size_t i = 0; i < Befehlszeile.size(); ++i) T += (i ? ", " : "") + JsonText(Befehlszeile[i]);
  T += "],\n";
  if (!Arbeitsordner.empty()) T += "  \"arbeitsordner\": " + JsonText(Arbeitsordner) + ",\n";
  if (!Eingaben.empty()) {
    T += "  \"eingaben\": [";
    for (size_t i = 0; i < Eingaben.size(); ++i) T += std::string(i ? "," : "") + "\n    " + Eingabetext(Eingaben[i]);
    T += "\n  ],\n";
  }
  T += "  \"zufall\": " + JsonText(Zufall) + ",\n";
  T += "  \"startwerte\": {\"erster\": " + Zahl(ersterStartwert) +
       ", \"letzter\": " + Zahl(ersterStartwert + Laeufe - 1) + ", \"laeufe_je_bedingung\": " + Zahl(Laeufe) +
       ", \"aus_der_uhr\": " + (StartwertAusUhr ? "true" : "false") + "},\n";
  T += "  \"generationen\": " + Zahl(Generationen) + ",\n";
  T += "  \"bis\": " + (Bis.empty() ? std::string("null") : JsonText(Bis)) + ",\n";
  T += "  \"jede\": " + Zahl(Jede) + ",\n";
  T += "  \"bedingungen\": [";
  for (size_t i = 0; i < Bedingungen.size(); ++i) {
    const Bedingung& B = Bedingungen[i];
    T += std::string(i ? "," : "") + "\n    {\"nummer\": " + Zahl(B.Nummer);
    for (const auto& [Name, Wert] : B.Werte)
      T += ", " + JsonText(Name) + ": " + (Wert.empty() ? std::string("null") : JsonText(Wert));
    for (const auto& [Name, Sha256] : B.Inhalte) T += ", " + JsonText(Name + "_sha256") + ": " + JsonText(Sha256);
    T += "}";
  }
  T += "\n  ],\n";
  T += "  \"threads\": {\"gewuenscht\": " + Zahl(ThreadsGewuenscht) + ", \"benutzt\": " + Zahl(Threads) + "},\n";
  T += "  \"rechner\": " + JsonText(Rechnername()) + ",\n";
  T += "  \"beginn\": " + JsonText(UtcZeit(Beginn)) + ",\n";
  T += "  \"ende\": " + JsonText(UtcZeit(Ende)) + ",\n";
  T += "  \"dateien\": [";
  for (size_t i = 0; i < Dateien.size(); ++i) {
    const Protokolldatei& D = Dateien[i];
    std::string Sha256;
    uint64_t Groesse = 0;
    const std::string& Lesen = D.Inhalt.empty() ? D.Pfad : D.Inhalt;
    struct stat Info {};
    const bool Datei = D.Pfad != "-" && ::stat(Lesen.c_str(), &Info) == 0 && S_ISREG(Info.st_mode) &&
                       Pruefsumme(Lesen, Sha256, Groesse);
    T += std::string(i ? "," : "") + "\n    {\"option\": " + JsonText(D.Option) + ", \"pfad\": " + JsonText(D.Pfad) +
         ", \"bytes\": " + (Datei ? Zahl(Groesse) : "null") + ", \"sha256\": " + (Datei ? JsonText(Sha256) : "null") +
         (D.Pfad == "-" ? std::string() : ", \"absolut\": " + JsonText(absoluterPfad(D.Pfad))) + "}";
  }
  T += "\n  ]";
  if (!Teile.empty()) {
    // Eingerückt wie der Rest; JSON-Texte enthalten kein rohes Zeilenende, das Einrücken trifft also keinen.
    T += ",\n  \"teile\": [";
    for (size_t i = 0; i < Teile.size(); ++i) {
      T += std::string(i ? "," : "") + "\n    ";
      const std::string& Teil = Teile[i];
      const size_t Laenge = Teil.find_last_not_of('\n') + 1;
      for (size_t k = 0; k < Laenge; ++k) T += Teil[k] == '\n' ? std::string("\n    ") : std::string(1, Teil[k]);
    }
    T += "\n  ]";
  }
  T += "\n}\n";
  return T;
}
