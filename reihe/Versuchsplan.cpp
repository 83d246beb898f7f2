#include "reihe/Versuchsplan.h"

#include "reihe/Texte.h"

#include "model/Aufbau.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

constexpr size_t HoechsterPlan = 16 * 1024 * 1024;  // in Bytes

// Setzt Teil k der Modellteile in B aus Wert; Basis: der Ordner, gegen den ein relativer Pfad eines Startbilds gilt.
void setze(Bedingung& B, size_t k, const std::string& Wo, const std::string& Wert, const std::string& Basis)
{
  const tAufbauteil& Teil = *Modellteile()[k];
  liesAufbauteil(Teil, Wo, Wert, B.Versuch, Basis);
  B.Werte[k] = Teil.lade ? Wert : Teil.schreibe(B.Versuch);
}

// Ein festes Startbild muss so groß sein wie die Welt seiner Bedingung; Wo: woher sie kommt.
void pruefeBedingung(const Bedingung& B, const std::string& Wo)
{
  if (const std::string Grund = pruefeVersuch(B.Versuch); !Grund.empty()) throw Eingabefehler(Wo + ": " + Grund);
}

// Setzt mitGruppen in jeder Bedingung: die Gruppen, von denen eine von ihnen
// einen Teil anders als die Vorgabe setzt; und Strategien nach allen. Verglichen wird in der
// Schreibweise der Tafel, "050x50" ist also die Vorgabe.
void waehleForm(std::vector<Bedingung>& Bedingungen)
{
  const auto& Teile = Modellteile();
  uint32_t mitGruppen = 0;
  for (const Bedingung& B : Bedingungen)
    for (size_t k = 0; k < Teile.size(); ++k)
      if (Teile[k]->nurWennGesetzt && B.Werte[k] != Teile[k]->schreibe(Standardversuch))
        mitGruppen |= 1u << Teile[k]->nurWennGesetzt;
  int32_t Strategien = 3;
  for (const Bedingung& B : Bedingungen) Strategien = std::max(Strategien, Strategienzahl(B.Versuch));
  for (Bedingung& B : Bedingungen) {
    B.mitGruppen = mitGruppen;
    B.Strategien = Strategien;
  }
}

}  // namespace

bool Bedingung::nennt(size_t k) const
{
  const int8_t Gruppe = Modellteile()[k]->nurWennGesetzt;
  return Gruppe == 0 || ((mitGruppen >> Gruppe) & 1u) != 0;
}

bool mitBedingungsspalten(const Optionen& O) { return !O.Aufbau.empty() || !O.Versuchsplan.empty(); }

std::optional<Bedingung> BedingungAus(const tVersuch& V)
{
  Bedingung B;
  B.Versuch = V;
  bool wieVorgabe = true;
  for (const tAufbauteil* Teil : Modellteile()) {
    const char* Szenario = Teil->lade ? Szenarioname(V.Startbild) : nullptr;
    B.Werte.push_back(Teil->lade ? (Szenario ? Szenario : "") : Teil->schreibe(V));
    wieVorgabe = wieVorgabe && (Teil->lade ? V.Startbild.frei() : B.Werte.back() == Teil->schreibe(Standardversuch));
  }
  if (wieVorgabe) return std::nullopt;
  std::vector<Bedingung> Eine = {std::move(B)};
  waehleForm(Eine);
  return std::move(Eine.front());
}

std::vector<CsvZeile> liesCsv(const std::string& Wo, const std::string& Text, size_t Hoechstens)
{
  std::vector<CsvZeile> Zeilen;
  size_t Nummer = 1;
  size_t i = 0;
  while (i < Text.size() && Zeilen.size() <= Hoechstens) {
    CsvZeile Z{Nummer, {}};
    std::string Feld;
    bool Ende = false;
    while (!Ende) {
      if (i < Text.size() && Text[i] == '"') {
        const size_t Anfang = Nummer;
        for (++i;; ++i) {
          if (i >= Text.size())
            throw Eingabefehler(Wo + ", Zeile " + std::to_string(Anfang) + ": das Anführungszeichen schließt nicht");
          if (Text[i] == '"') {
            if (i + 1 < Text.size() && Text[i + 1] == '"') {
              Feld += '"';
              ++i;
              continue;
            }
            ++i;
            break;
          }
          if (Text[i] == '\n') ++Nummer;
          Feld += Text[i];
        }
        if (i < Text.size() && Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
        if (i < Text.size() && Text[i] != ',' && Text[i] != '\n')
          throw Eingabefehler(Wo + ", Zeile " + std::to_string(Nummer) +
                              ": nach dem schließenden Anführungszeichen muss ein Komma oder das Zeilenende kommen");
      } else {
        while (i < Text.size() && Text[i] != ',' && Text[i] != '\n') Feld += Text[i++];
        if (!Feld.empty() && Feld.back() == '\r' && (i >= Text.size() || Text[i] == '\n')) Feld.pop_back();
        if (Feld.find('"') != std::string::npos)
          throw Eingabefehler(Wo + ", Zeile " + std::to_string(Nummer) +
                              ": ein Anführungszeichen mitten im Feld; ganze Felder lassen sich in \"...\" setzen");
      }
      Z.Felder.push_back(std::move(Feld));
      Feld.clear();
      if (i >= Text.size() || Text[i] == '\n') Ende = true;
      if (i < Text.size() && Text[i] == '\n') ++Nummer;
      ++i;
    }
    // Eine ganz leere Zeile ist keine Bedingung.
    if (!(Z.Felder.size() == 1 && Z.Felder[0].empty())) Zeilen.push_back(std::move(Z));
  }
  return Zeilen;
}

std::vector<Bedingung> liesBedingungen(const Optionen& O)
{
  const std::vector<const tAufbauteil*>& Spalten = Modellteile();
  Bedingung Basis;
  for (const tAufbauteil* Teil : Spalten) Basis.Werte.push_back(Teil->lade ? "" : Teil->schreibe(Basis.Versuch));
  const auto angegeben = [&](size_t k) { return O.Aufbau.find(Spalten[k]->Name()); };
  for (size_t k = 0; k < Spalten.size(); ++k)
    if (const auto w = angegeben(k); w != O.Aufbau.end()) setze(Basis, k, Spalten[k]->Option, w->second, "");
  if (O.Versuchsplan.empty()) {
    pruefeBedingung(Basis, "--startbild");
    std::vector<Bedingung> Eine = {Basis};
    waehleForm(Eine);
    return Eine;
  }

  const std::string Wo = "--versuchsplan: " + lesbar(O.Versuchsplan);
  const std::optional<std::string> Text = liesTextdatei("--versuchsplan", O.Versuchsplan, HoechsterPlan);
  if (!Text) throw Eingabefehler("--versuchsplan: " + inZeichen(O.Versuchsplan) + " lässt sich nicht lesen");
  // Die Kopfzeile und eine Bedingung mehr, als es geben darf, zeigen, dass es zu viele sind.
  std::vector<CsvZeile> Zeilen = liesCsv(Wo, *Text, HoechsteBedingungen + 1);
  if (Zeilen.empty())
    throw Eingabefehler(Wo + ": die Datei ist leer; erwartet ist eine Kopfzeile wie auszahlung,irrtum");
  if (Zeilen.size() > HoechsteBedingungen + 1)
    throw Eingabefehler(Wo + ", Zeile " + std::to_string(Zeilen.back().Nummer) + ": mehr als " +
                        std::to_string(HoechsteBedingungen) +
                        " Bedingungen; größere Pläne bitte in Teile aufteilen, jeder mit eigenem Aufruf");

  // Die Kopfzeile: welche Spalte welchen Wert setzt
  std::vector<size_t> Welche;
  for (const std::string& Name : Zeilen[0].Felder) {
    const auto w =
        std::find_if(Spalten.begin(), Spalten.end(), [&](const tAufbauteil* T) { return T->Name() == Name; });
    if (w == Spalten.end())
      throw Eingabefehler(Wo + ", Zeile " + std::to_string(Zeilen[0].Nummer) + ": unbekannte Spalte " +
                          inZeichen(Name) + "; erlaubt sind " + Modellnamen(", ", " und "));
    const size_t k = static_cast<size_t>(w - Spalten.begin());
    if (std::find(Welche.begin(), Welche.end(), k) != Welche.end())
      throw Eingabefehler(Wo + ": die Spalte " + Name + " steht zweimal in der Kopfzeile");
    if (angegeben(k) != O.Aufbau.end())
      throw Eingabefehler(Wo + ": die Spalte " + Name + " und --" + Name +
                          " widersprechen sich; bitte nur eines von beiden");
    Welche.push_back(k);
  }
  if (Zeilen.size() == 1) throw Eingabefehler(Wo + ": nur die Kopfzeile, keine Bedingung");
  // Die Felder einer Zeile in der Folge der Tafel: die Größe vor dem Startbild,
  // in welcher Folge die Kopfzeile sie auch nennt.
  std::vector<size_t> Folge(Welche.size());
  for (size_t f = 0; f < Folge.size(); ++f) Folge[f] = f;
  std::sort(Folge.begin(), Folge.end(), [&](size_t a, size_t b) { return Welche[a] < Welche[b]; });

  // Startbilder mit relativem Pfad liegen neben dem Plan, wo auch immer er aufgerufen wird.
  const std::string Ordner = std::filesystem::path(O.Versuchsplan).parent_path().string();
  std::vector<Bedingung> Bedingungen;
  Bedingungen.reserve(Zeilen.size() - 1);
  for (size_t z = 1; z < Zeilen.size(); ++z) {
    CsvZeile& Z = Zeilen[z];
    const std::string Zeile = Wo + ", Zeile " + std::to_string(Z.Nummer);
    if (Z.Felder.size() != Welche.size())
      throw Eingabefehler(Zeile + ": " + std::to_string(Z.Felder.size()) + " Felder statt " +
                          std::to_string(Welche.size()) + " wie in der Kopfzeile");
    Bedingung B = Basis;
    B.Nummer = z;
    for (const size_t f : Folge)
      setze(B, Welche[f], Zeile + ", Spalte " + std::string(Spalten[Welche[f]]->Name()), Z.Felder[f],
            Ordner.empty() ? "." : Ordner);
    pruefeBedingung(B, Zeile);
    Bedingungen.push_back(std::move(B));
    // Gelesen braucht die Zeile keinen Platz mehr neben ihrer Bedingung.
    std::vector<std::string>().swap(Z.Felder);
  }
  waehleForm(Bedingungen);
  return Bedingungen;
}

std::string CsvFeld(const std::string& Wert)
{
  if (Wert.find_first_of(",\"\r\n") == std::string::npos) return Wert;
  std::string T = "\"";
  for (char c : Wert) {
    if (c == '"') T += '"';
    T += c;
  }
  return T + '"';
}

std::string Bedingungskopf(const Bedingung& B)
{
  std::string T = "bedingung,";
  for (size_t k = 0; k < Modellteile().size(); ++k)
    if (B.nennt(k)) T += std::string(Modellteile()[k]->Name()) + ',';
  return T;
}

std::string Bedingungsfelder(const Bedingung& B)
{
  std::string T = std::to_string(B.Nummer) + ',';
  for (size_t k = 0; k < B.Werte.size(); ++k)
    if (B.nennt(k)) T += CsvFeld(B.Werte[k]) + ',';
  return T;
}
