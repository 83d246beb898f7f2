#include "reihe/Ausgabenamen.h"

#include <cctype>

namespace {

// Vorsatz und Zahl vor der Endung; angehängt statt mit +, das GCC 12 eine falsche Warnung entlockt
std::string vorDerEndung(const std::string& Pfad, const char* Vorsatz, const std::string& Zahl)
{
  const size_t Anfang = Pfad.rfind('/') == std::string::npos ? 0 : Pfad.rfind('/') + 1;
  const size_t Punkt = Pfad.rfind('.');
  // Ein Punkt ganz vorn im Namen (".png") ist keine Endung.
  const size_t Stelle = Punkt == std::string::npos || Punkt <= Anfang ? Pfad.size() : Punkt;
  std::string Name = Pfad.substr(0, Stelle);
  Name += Vorsatz;
  Name += Zahl;
  Name += Pfad.substr(Stelle);
  return Name;
}

// Die Endung des Namens in Kleinbuchstaben; leer ohne. Ein Punkt ganz vorn im Namen (".png") ist keine.
std::string EndungVon(const std::string& Pfad)
{
  const size_t Punkt = Pfad.rfind('.');
  const size_t Strich = Pfad.rfind('/');
  if (Punkt == std::string::npos || Punkt == (Strich == std::string::npos ? 0 : Strich + 1) ||
      (Strich != std::string::npos && Punkt < Strich))
    return {};
  std::string Endung = Pfad.substr(Punkt + 1);
  for (char& c : Endung) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Endung;
}

}  // namespace

std::string mitStartwert(const std::string& Pfad, uint32_t Seed, bool mehrereLaeufe)
{
  return mehrereLaeufe ? vorDerEndung(Pfad, "-", std::to_string(Seed)) : Pfad;
}

std::string mitBedingung(const std::string& Pfad, size_t Nummer, bool mehrereBedingungen)
{
  return mehrereBedingungen ? vorDerEndung(Pfad, "-b", std::to_string(Nummer)) : Pfad;
}

const char* Bildformat(const std::string& Pfad)
{
  const std::string Endung = EndungVon(Pfad);
  if (Endung == "png") return "PNG";
  if (Endung == "bmp") return "BMP";
  if (Endung == "ppm") return "PPM";
  return nullptr;
}

bool istStartbildname(const std::string& Pfad) { return EndungVon(Pfad) == "txt"; }

bool istNpyname(const std::string& Pfad) { return EndungVon(Pfad) == "npy"; }
