#include "reihe/Ausgabenamen.h"

#include <array>
#include <cctype>

namespace {

// Wo die Endung beginnt; ohne Endung das Ende. Ein Punkt ganz vorn im Namen (".png") ist keine.
size_t Endungsstelle(const std::string& Pfad)
{
  const size_t Anfang = Pfad.rfind('/') == std::string::npos ? 0 : Pfad.rfind('/') + 1;
  const size_t Punkt = Pfad.rfind('.');
  return Punkt == std::string::npos || Punkt <= Anfang ? Pfad.size() : Punkt;
}

// Vorsatz und Zahl vor der Endung; angehängt statt mit +, das GCC 12 eine falsche Warnung entlockt
std::string vorDerEndung(const std::string& Pfad, const char* Vorsatz, const std::string& Zahl)
{
  const size_t Stelle = Endungsstelle(Pfad);
  std::string Name = Pfad.substr(0, Stelle);
  Name += Vorsatz;
  Name += Zahl;
  Name += Pfad.substr(Stelle);
  return Name;
}

// Die Nummern, die ein Name einer Reihe vor der Endung trägt, in ihrer
// Reihenfolge; Name und Umkehrung gehen beide diese Liste durch.
struct Nummernteil {
  const char* Vorsatz;
  bool dabei;
};
std::array<Nummernteil, 2> Nummernteile(const Laufnamen& N)
{
  return {{{"-b", N.mehrereBedingungen}, {"-", N.mehrereLaeufe}}};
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

std::string Laufnamen::operator()(const std::string& Pfad, size_t Bedingung, uint32_t Startwert) const
{
  const uint64_t Zahlen[] = {Bedingung, Startwert};
  std::string Name = Pfad;
  const auto Teile = Nummernteile(*this);
  for (size_t i = 0; i < Teile.size(); ++i)
    if (Teile[i].dabei) Name = vorDerEndung(Name, Teile[i].Vorsatz, std::to_string(Zahlen[i]));
  return Name;
}

std::optional<Laufnummer> Laufnamen::Lauf(const std::string& Pfad, const std::string& Name) const
{
  const std::string Eigen = Pfad.substr(Pfad.rfind('/') == std::string::npos ? 0 : Pfad.rfind('/') + 1);
  const size_t Stelle = Endungsstelle(Eigen);
  const size_t Rand = Eigen.size();
  if (!Reihe() || Name.size() <= Rand || Name.compare(0, Stelle, Eigen, 0, Stelle) != 0 ||
      Name.compare(Name.size() - (Rand - Stelle), Rand - Stelle, Eigen, Stelle) != 0)
    return std::nullopt;
  uint64_t Zahlen[] = {0, 0};
  size_t i = Stelle;
  const size_t Ende = Name.size() - (Rand - Stelle);
  const auto Teile = Nummernteile(*this);
  for (size_t t = 0; t < Teile.size(); ++t) {
    if (!Teile[t].dabei) continue;
    const std::string Vorsatz = Teile[t].Vorsatz;
    if (Name.compare(i, Vorsatz.size(), Vorsatz) != 0) return std::nullopt;
    i += Vorsatz.size();
    const size_t Anfang = i;
    // Mehr als 10 Ziffern trägt keine Nummer; so läuft auch die Zahl nicht über.
    while (i < Ende && i - Anfang <= 10 && std::isdigit(static_cast<unsigned char>(Name[i])))
      Zahlen[t] = Zahlen[t] * 10 + static_cast<uint64_t>(Name[i++] - '0');
    if (i == Anfang || i - Anfang > 10 || (Name[Anfang] == '0' && i - Anfang > 1)) return std::nullopt;
  }
  if (i != Ende || Zahlen[1] > UINT32_MAX) return std::nullopt;
  // Was der Name eines Laufs wäre, muss genau dieser sein.
  if ((*this)(Eigen, static_cast<size_t>(Zahlen[0]), static_cast<uint32_t>(Zahlen[1])) != Name) return std::nullopt;
  return Laufnummer{static_cast<size_t>(Zahlen[0]), Zahlen[1]};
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
