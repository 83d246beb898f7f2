#include "platform/Befehlszeile.h"

#include "platform/Farben.h"

#include <algorithm>
#include <charconv>

namespace {

const std::string Verweis = " (--hilfe zeigt die Optionen)";

bool beginntMit(std::string_view Text, std::string_view Anfang) { return Text.substr(0, Anfang.size()) == Anfang; }

// Die Option der Tafel zu einem Namen, wie er auf der Befehlszeile steht; Tafel.size(): keine
size_t finde(Tafelansicht Tafel, std::string_view Name)
{
  for (size_t i = 0; i < Tafel.size(); ++i)
    if (!Name.empty() && std::find(Tafel[i]->Namen.begin(), Tafel[i]->Namen.end(), Name) != Tafel[i]->Namen.end())
      return i;
  return Tafel.size();
}

// Ob das Argument eine fremde Option ist; wenn ja, geht es samt Wert nach Durchgereicht.
bool reicheDurch(std::span<const FremdeOption> Fremde, const std::vector<std::string>& Argumente, size_t& i,
                 std::vector<std::string>* Durchgereicht)
{
  const std::string& Argument = Argumente[i];
  for (const FremdeOption& F : Fremde) {
    const bool Gleich = beginntMit(Argument, std::string(F.Name) + "=") && Argument.size() > F.Name.size() + 1;
    const bool allein = Argument == F.Name;
    const bool passt = F.Form == FremdeOption::NurGleich           ? Gleich
                       : F.Form == FremdeOption::MitWertOderGleich ? Gleich || allein
                                                                   : allein;
    if (!passt) continue;
    if (Durchgereicht) Durchgereicht->push_back(Argument);
    if (allein && F.Form != FremdeOption::Schalter) {
      // Wie bei den eigenen: eine folgende Option ist kein Wert.
      if (i + 1 >= Argumente.size() || beginntMit(Argumente[i + 1], "--"))
        throw Eingabefehler(Argument + ": Wert fehlt");
      ++i;
      if (Durchgereicht) Durchgereicht->push_back(Argumente[i]);
    }
    return true;
  }
  return false;
}

}  // namespace

size_t Zeichenlaenge(std::string_view Text, size_t Stelle)
{
  const auto Byte = [&](size_t i) { return static_cast<unsigned char>(Text[i]); };
  const unsigned char z = Byte(Stelle);
  // Die Länge nach dem ersten Byte, und wie weit das zweite reichen darf: so
  // gelten weder überlange Formen noch Surrogate noch mehr als U+10FFFF.
  size_t Laenge = 1;
  unsigned char Unten = 0x80, Oben = 0xBF;
  if (z >= 0xC2 && z <= 0xDF) {
    Laenge = 2;
  } else if (z >= 0xE0 && z <= 0xEF) {
    Laenge = 3;
    if (z == 0xE0) Unten = 0xA0;
    if (z == 0xED) Oben = 0x9F;
  } else if (z >= 0xF0 && z <= 0xF4) {
    Laenge = 4;
    if (z == 0xF0) Unten = 0x90;
    if (z == 0xF4) Oben = 0x8F;
  } else {
    return 1;
  }
  if (Stelle + Laenge > Text.size()) return 1;
  if (Byte(Stelle + 1) < Unten || Byte(Stelle + 1) > Oben) return 1;
  for (size_t k = 2; k < Laenge; ++k)
    if (Byte(Stelle + k) < 0x80 || Byte(Stelle + k) > 0xBF) return 1;
  return Laenge;
}

size_t Zeichenzahl(std::string_view Text)
{
  size_t n = 0;
  for (size_t i = 0; i < Text.size(); i += Zeichenlaenge(Text, i)) ++n;
  return n;
}

std::string lesbar(std::string_view Text)
{
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string T;
  T.reserve(Text.size());
  const auto maskiere = [&](unsigned char b) { T.append("\\x").append(1, Hex[b >> 4]).append(1, Hex[b & 15]); };
  for (size_t i = 0; i < Text.size();) {
    const size_t n = Zeichenlaenge(Text, i);
    const unsigned char z = static_cast<unsigned char>(Text[i]);
    // Auch C1 (U+0080 bis U+009F): manches Terminal liest sie als Steuerfolge.
    const bool Steuerzeichen =
        n == 1 ? z < 0x20 || z == 0x7F : z == 0xC2 && static_cast<unsigned char>(Text[i + 1]) < 0xA0;
    if (n == 1 && z == '\\') {
      T += "\\\\";
    } else if ((n == 1 && z >= 0x80) || Steuerzeichen) {
      for (size_t k = 0; k < n; ++k) maskiere(static_cast<unsigned char>(Text[i + k]));
    } else {
      T.append(Text.substr(i, n));
    }
    i += n;
  }
  return T;
}

std::string inZeichen(std::string_view Text) { return "„" + lesbar(Text) + "“"; }

std::string Zahlgrund(std::string_view Text, uint64_t Hoechstens, uint64_t& Zahl)
{
  // Nur Ziffern: from_chars nähme sonst ein Minus an, und " 5" oder "+5" sähen
  // in einem Skript wie eine Zahl aus, die sie nicht sind.
  const bool nurZiffern = Text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!nurZiffern && Text.size() > 1 && Text[0] == '-' &&
      Text.find_first_not_of("0123456789", 1) == std::string_view::npos)
    return "ist negativ";
  if (!nurZiffern || Text.empty()) return "ist keine ganze Zahl";
  uint64_t Gelesen = 0;
  const auto [Stelle, Fehler] = std::from_chars(Text.data(), Text.data() + Text.size(), Gelesen);
  if (Fehler == std::errc::result_out_of_range || Gelesen > Hoechstens) return "ist zu groß";
  Zahl = Gelesen;
  return {};
}

std::string pruefeZahl(std::string_view Name, std::string_view Wert, uint64_t Hoechstens, std::string_view Bereich,
                       uint64_t& Zahl)
{
  const std::string Erlaubt = "; erlaubt ist " + std::string(Bereich);
  if (Wert.empty()) return std::string(Name) + ": Wert fehlt" + Erlaubt;
  if (const std::string Grund = Zahlgrund(Wert, Hoechstens, Zahl); !Grund.empty())
    return std::string(Name) + ": " + inZeichen(Wert) + " " + Grund + Erlaubt;
  return {};
}

uint64_t liesZahl(std::string_view Name, std::string_view Wert, uint64_t Hoechstens, std::string_view Bereich)
{
  uint64_t Zahl = 0;
  if (const std::string Meldung = pruefeZahl(Name, Wert, Hoechstens, Bereich, Zahl); !Meldung.empty())
    throw Eingabefehler(Meldung);
  return Zahl;
}

std::string pruefeStartwert(std::string_view Name, std::string_view Wert, uint32_t& Startwert)
{
  uint64_t Zahl = 0;
  std::string Meldung = pruefeZahl(Name, Wert, GroessterStartwert, "0 bis 4294967295", Zahl);
  if (Meldung.empty()) Startwert = static_cast<uint32_t>(Zahl);
  return Meldung;
}

uint32_t liesStartwert(std::string_view Name, std::string_view Wert)
{
  uint32_t Startwert = 0;
  if (const std::string Meldung = pruefeStartwert(Name, Wert, Startwert); !Meldung.empty())
    throw Eingabefehler(Meldung);
  return Startwert;
}

std::string pruefeFarbsatz(std::string_view Name, std::string_view Wert, const TFarbsatz*& Satz)
{
  Satz = farbsatzNamens(Wert);
  if (Satz) return {};
  std::string Erlaubt;
  for (const TFarbsatz* S : Farbsaetze) Erlaubt += std::string(Erlaubt.empty() ? "" : " und ") + S->Name;
  return std::string(Name) + ": " + inZeichen(Wert) + " gibt es nicht; erlaubt sind " + Erlaubt;
}

const TFarbsatz& liesFarbsatz(std::string_view Name, std::string_view Wert)
{
  const TFarbsatz* Satz = nullptr;
  if (const std::string Meldung = pruefeFarbsatz(Name, Wert, Satz); !Meldung.empty()) throw Eingabefehler(Meldung);
  return *Satz;
}

void zerlegeAufruf(Tafelansicht Tafel, const std::vector<std::string>& Argumente, const Angabe& nimm,
                   std::span<const FremdeOption> Fremde, std::vector<std::string>* Durchgereicht)
{
  std::vector<bool> gesehen(Tafel.size(), false);
  for (size_t i = 0; i < Argumente.size(); ++i) {
    const std::string& Argument = Argumente[i];
    // --name WERT oder --name=WERT; ein kurzer Name mit einem Strich nur für sich
    const bool Lang = beginntMit(Argument, "--") && Argument.size() > 2;
    const size_t Gleich = Lang ? Argument.find('=') : std::string::npos;
    const std::string Name = Argument.substr(0, Gleich);
    const size_t Nummer = finde(Tafel, Name);
    if (Nummer == Tafel.size()) {
      if (Lang) throw Eingabefehler("unbekannte Option " + inZeichen(Name) + Verweis);
      if (reicheDurch(Fremde, Argumente, i, Durchgereicht)) continue;
      // -seed 5 statt --seed 5 soll nicht still etwas anderes tun.
      const std::string Doppelt = std::string(1, '-').append(Argument, 0, Argument.find('='));
      if (Argument.size() > 1 && Argument[0] == '-' && finde(Tafel, Doppelt) != Tafel.size())
        throw Eingabefehler("unerwartetes Argument " + inZeichen(Argument) +
                            ": die Optionen beginnen mit zwei Strichen, gemeint ist wohl " + Doppelt);
      throw Eingabefehler("unerwartetes Argument " + inZeichen(Argument) + Verweis);
    }
    // Sonst gälte still die letzte Angabe, und ein Tippfehler im Skript fiele nicht auf.
    if (gesehen[Nummer] && !Tafel[Nummer]->mehrfach)
      throw Eingabefehler(Name + ": doppelt angegeben; jede Option gilt nur einmal");
    gesehen[Nummer] = true;

    const Optionsbeschreibung& O = *Tafel[Nummer];
    std::string Wert;
    if (!O.Wert) {
      if (Gleich != std::string::npos) throw Eingabefehler(Name + ": nimmt keinen Wert");
    } else if (Gleich != std::string::npos) {
      Wert = Argument.substr(Gleich + 1);
    } else if (i + 1 < Argumente.size() && !beginntMit(Argumente[i + 1], "--")) {
      // Eine folgende Option ist kein Wert: sonst würde aus "--csv --gitter x.png"
      // still eine Datei namens "--gitter".
      Wert = Argumente[++i];
    }
    if (O.Wert && Wert.empty()) throw Eingabefehler(Name + ": Wert fehlt");
    nimm(Nummer, Name, Wert);
  }
}

std::string Optionshilfe(Tafelansicht Tafel)
{
  constexpr size_t Spalte = 24;  // hier beginnen die Erklärungen
  std::string T;
  for (const Optionsbeschreibung* O : Tafel) {
    std::string Links = "  ";
    for (const std::string_view n : O->Namen)
      if (!n.empty()) Links += std::string(Links.size() > 2 ? ", " : "") + std::string(n);
    if (O->Wert) Links += std::string(" ") + O->Wert;
    Links.resize(std::max(Links.size() + 2, Spalte), ' ');
    T += Links;
    for (const char z : O->Text) {
      T += z;
      if (z == '\n') T.append(Spalte, ' ');
    }
    T += '\n';
  }
  return T;
}

std::string umbrochen(std::string_view Text, std::string_view Davor, size_t Breite)
{
  // Zeichen, nicht Bytes: die Hilfe steht in UTF-8.
  std::string T;
  size_t Zeile = Zeichenzahl(Davor);
  for (size_t Anfang = 0; Anfang < Text.size();) {
    const size_t Ende = std::min(Text.find(' ', Anfang), Text.size());
    const std::string_view Wort = Text.substr(Anfang, Ende - Anfang);
    if (!T.empty() && Zeile + 1 + Zeichenzahl(Wort) > Breite) {
      T += '\n';
      Zeile = 0;
    } else if (!T.empty()) {
      T += ' ';
      ++Zeile;
    }
    T += Wort;
    Zeile += Zeichenzahl(Wort);
    Anfang = Ende + 1;
  }
  return T;
}
