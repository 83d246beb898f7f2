/*
 * Computes a series of runs in numbered parts inside a working folder and then joins them, so that
 * a repeated call needs to compute just what is absent. setzeFort first refuses options that do
 * not fit, divides the series into parts, and compares the present options with those stored in
 * "aufruf". It then calls kontorlauf for each part that has no protocol file, and once more to
 * merge them. The state between calls lives on disk: the option list and the finished parts. If
 * the merge reports wrong parts, their files are deleted and the loop runs a second time.
 */
#include "Fortsetzung.h"

#include "Abbruch.h"
#include "Dateien.h"
#include "kontorlauf.h"
#include "reihe/Texte.h"
#include "reihe/Versuchsplan.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace {

namespace fs = std::filesystem;
using Liste = std::vector<std::pair<std::string, std::string>>;

// Sagt nur, wie gerechnet wird, nicht was: ein anderer Rechner darf die Reihe
// mit anderen Threads fortsetzen, die Ausgaben hängen nicht davon ab.
bool ohneWirkung(const std::string& Name) { return Name == "--threads" || Name == "--fortsetzen"; }

// Je Paar Name und Wert, beide mit NUL beendet: ein Pfad darf jedes andere Byte enthalten.
std::string Aufruftext(const Liste& L)
{
  // Adding '\0' as a char keeps the NUL in the string; a literal "\0" would count as empty and
  // append nothing. Name --seed with value 42 becomes the nine bytes --seed, NUL, 42 and, with the
  // closing NUL, ten in all.
  std::string T;
  for (const auto& [Name, Wert] : L) T += Name + '\0' + Wert + '\0';
  return T;
}

Liste liesAufruftext(const std::string& T)
{
  // Reverses Aufruftext. Only fields closed by a NUL count, so text after the last NUL is dropped,
  // and so is a name left without its value field. An empty text gives an empty list.
  Liste L;
  std::vector<std::string> Felder;
  for (size_t a = 0, e; (e = T.find('\0', a)) != std::string::npos; a = e + 1) Felder.push_back(T.substr(a, e - a));
  for (size_t i = 0; i + 1 < Felder.size(); i += 2) L.emplace_back(Felder[i], Felder[i + 1]);
  return L;
}

std::string alsAngabe(const std::string& Name, const std::string& Wert)
{
  // An empty value stands for an option that takes none, such as --hilfe, and then the bare name
  // is shown.
  return Wert.empty() ? Name : Name + " " + inZeichen(Wert);
}

// Jede Option, die jetzt anders ist als damals, in der Folge von damals, dann die neuen
std::string Unterschiede(const Liste& Jetzt, const Liste& Damals)
{
  // The maps serve for lookup alone; the loops below walk the lists, because the maps would sort
  // the options by name.
  const std::map<std::string, std::string> j(Jetzt.begin(), Jetzt.end()), d(Damals.begin(), Damals.end());
  std::vector<std::string> Texte;
  for (const auto& [Name, Wert] : Damals) {
    const auto n = j.find(Name);
    if (n == j.end())
      Texte.push_back(alsAngabe(Name, Wert) + " fehlt jetzt");
    else if (n->second != Wert)
      Texte.push_back(Name + " ist jetzt " + inZeichen(n->second) + ", damals " + inZeichen(Wert));
  }
  for (const auto& [Name, Wert] : Jetzt)
    if (!d.count(Name)) Texte.push_back(alsAngabe(Name, Wert) + " ist neu");
  std::string T;
  // An empty result means that both lists agree, which is what setzeFort tests. The separator goes
  // before each text but the first.
  for (size_t i = 0; i < Texte.size(); ++i) T += (i ? "; " : "") + Texte[i];
  return T;
}

std::string liesGanz(const fs::path& Pfad)
{
  // A file that cannot be opened reads as an empty string, without an exception. For "aufruf" this
  // leads to a refusal: every present option then counts as new, and --je-teil is present in any
  // case.
  std::ifstream Datei(Pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(Datei), std::istreambuf_iterator<char>()};
}

// Erst ganz unter einem Namen mit Punkt, den der Ordner beim nächsten Mal wegräumt, dann umbenannt
void schreibeGanz(const fs::path& Pfad, const std::string& Text)
{
  // The temporary file lies in the same folder as its target, so the rename stays within one file
  // system and a reader finds either the old content or the complete new one. "aufruf" is first
  // written as ".aufruf.neu".
  const fs::path Neu = Pfad.parent_path() / ("." + Pfad.filename().string() + ".neu");
  {
    std::ofstream Datei(Neu, std::ios::binary | std::ios::trunc);
    Datei.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    // Closing flushes the buffer, so a full disk shows up in the stream state tested next. Left to
    // the destructor, that error would go unnoticed before the rename.
    Datei.close();
    if (!Datei) throw Schreibfehler(lesbar(Neu.string()) + ": lässt sich nicht schreiben");
  }
  std::error_code Fehler;
  fs::rename(Neu, Pfad, Fehler);
  if (Fehler) throw Schreibfehler(lesbar(Pfad.string()) + ": " + Fehler.message());
}

// Die Nummern der Teile, die die Meldung des Zusammenführens als falsch nennt ("  Teil P (…): Grund")
std::set<uint64_t> falscheTeile(const std::string& Meldung)
{
  std::set<uint64_t> Teile;
  std::istringstream Zeilen(Meldung);
  for (std::string Zeile; std::getline(Zeilen, Zeile);) {
    constexpr std::string_view Vorn = "  Teil ";
    if (Zeile.rfind(Vorn, 0) != 0) continue;
    // Ende is the first position after the digits. In "  Teil 12 (…): Grund" the prefix takes 7
    // characters, the digits stand at 7 and 8, and Ende is 9. Lines with no digit, with nothing
    // after the number or with no space behind it are passed over.
    const size_t Ende = Zeile.find_first_not_of("0123456789", Vorn.size());
    if (Ende == Vorn.size() || Ende == std::string::npos || Zeile[Ende] != ' ') continue;
    Teile.insert(std::stoull(Zeile.substr(Vorn.size(), Ende - Vorn.size())));
  }
  return Teile;
}

// kontorlauf mit abgefangener Fehlerausgabe
int rufeAuf(const std::vector<std::string>& Argumente, const std::vector<std::string>& Befehlszeile, std::FILE* Aus,
            std::string& Meldung)
{
  // open_memstream allocates the buffer itself, and the caller has to free it.
  char* Text = nullptr;
  size_t Laenge = 0;
  std::FILE* Fehler = ::open_memstream(&Text, &Laenge);
  if (!Fehler) throw Schreibfehler("kein Speicher für die Meldungen");
  const int Code = kontorlauf(Argumente, Aus, Fehler, Befehlszeile);
  // Text and Laenge are valid only after a flush or close, so the stream is closed before the
  // message is copied, and the buffer is freed after that.
  std::fclose(Fehler);
  Meldung.assign(Text, Laenge);
  std::free(Text);
  return Code;
}

std::vector<std::string> alsArgumente(const Liste& L)
{
  // Joining name and value with "=" keeps them in one argument, so a path that begins with "--" is
  // not mistaken for the next option.
  std::vector<std::string> A;
  for (const auto& [Name, Wert] : L) A.push_back(Wert.empty() ? Name : Name + "=" + Wert);
  return A;
}

}  // namespace

std::string Arbeitsordner(const Optionen& Angaben)
{
  // The order of this list decides where the folder lies, so changing it would make an existing
  // folder impossible to find again. With --ergebnis - and --csv reihe.csv the result is
  // reihe.csv.teile, since standard output and paths under /dev/ have no place beside them.
  for (const std::string* Pfad : {&Angaben.Ergebnis, &Angaben.Csv, &Angaben.Zusammenfassung, &Angaben.Protokoll})
    if (!Pfad->empty() && *Pfad != "-" && Pfad->rfind("/dev/", 0) != 0) return *Pfad + ".teile";
  throw Eingabefehler(
      "--fortsetzen: braucht eine Ausgabe in eine Datei (--ergebnis, --csv, --zusammenfassung oder --protokoll); "
      "neben ihr liegen die Teile");
}

int setzeFort(const std::vector<std::string>& Argumente, const Optionen& Angaben, std::FILE* Aus, std::FILE* Fehler)
{
  if (!Angaben.Zusammenfuehren.empty()) throw Eingabefehler("--fortsetzen: nicht mit --zusammenfuehren");
  if (!Angaben.Seed)
    throw Eingabefehler("--fortsetzen: ohne --seed; ein Startwert aus der Uhr wäre beim Fortsetzen ein anderer");
  for (const auto& [Option, Pfad] : {std::pair{"--gitter", &Angaben.Gitter},
                                     {"--diagramm", &Angaben.Diagramm},
                                     {"--gitterfolge", &Angaben.Gitterfolge}})
    if (!Pfad->empty()) throw Eingabefehler(std::string(Option) + ": beim Fortsetzen gibt es keine Bilder der Läufe");
  // Die Teile fügt das Zusammenführen aus ihren Zeilen in breiter Form zusammen.
  if (Angaben.LangeForm) throw Eingabefehler("--form lang: nicht mit --fortsetzen");
  const fs::path Ordner = Arbeitsordner(Angaben);
  // Eine Ausgabe, die nicht entstehen kann, soll nicht erst nach allen Teilen auffallen.
  for (const auto& [Option, Pfad] : {std::pair{"--csv", &Angaben.Csv},
                                     {"--ergebnis", &Angaben.Ergebnis},
                                     {"--zusammenfassung", &Angaben.Zusammenfassung},
                                     {"--protokoll", &Angaben.Protokoll},
                                     {"--legende", &Angaben.Legende}})
    if (!Pfad->empty() && *Pfad != "-") pruefeZiel(Option, *Pfad);
  const uint64_t K = Angaben.Laeufe;
  // Without --je-teil a condition is split into at most ten parts, rounded up: K = 25 gives R =
  // (25 + 9) / 10 = 3 and J = (25 + 2) / 3 = 9, the ninth part holding the one remaining run. R
  // must not become 0, as J divides by it.
  const uint64_t R = std::min(Angaben.JeTeil.value_or((K + 9) / 10), K);
  const uint64_t J = (K + R - 1) / R;
  // Ein falscher Plan oder ein fehlendes Startbild soll vor dem Ordner auffallen.
  const uint64_t Bedingungen = Angaben.Bedingung ? 1 : liesBedingungen(Angaben).size();
  const uint64_t Teile = Bedingungen * J;

  const Liste Alle = Angabenliste(Argumente);
  Liste Vergleich;
  for (const auto& Eintrag : Alle)
    if (!ohneWirkung(Eintrag.first) && Eintrag.first != "--je-teil") Vergleich.push_back(Eintrag);
  // Die Vorgabe ausgeschrieben: dieselbe Zahl, einmal genannt und einmal nicht, teilt gleich.
  Vergleich.emplace_back("--je-teil", std::to_string(R));

  std::error_code Fehlercode;
  if (fs::exists(Ordner, Fehlercode) && !fs::is_directory(Ordner, Fehlercode))
    throw Eingabefehler("--fortsetzen: " + inZeichen(Ordner.string()) + " ist kein Ordner");
  // The presence of this file, not of the folder, decides whether a series is being continued.
  const fs::path Aufruf = Ordner / "aufruf";
  bool neu = false;  // der Ordner entstand mit diesem Aufruf
  if (fs::exists(Aufruf, Fehlercode)) {
    const Liste Damals = liesAufruftext(liesGanz(Aufruf));
    if (const std::string Anders = Unterschiede(Vergleich, Damals); !Anders.empty())
      throw Eingabefehler("--fortsetzen: die Reihe in " + inZeichen(Ordner.string()) +
                          " begann mit anderen Optionen: " + Anders +
                          "; mit denselben geht sie weiter, ohne den Ordner beginnt sie neu");
  } else {
    neu = true;
    fs::create_directories(Ordner, Fehlercode);
    if (Fehlercode)
      throw Schreibfehler("--fortsetzen: " + lesbar(Ordner.string()) +
                          " lässt sich nicht anlegen: " + Fehlercode.message());
    // The options must be on disk before the first part is computed, so that a later call has
    // something to compare the finished parts with.
    schreibeGanz(Aufruf, Aufruftext(Vergleich));
  }
  // Was ein abgebrochener Teil an temporären Dateien hinterließ, gehört zu keinem.
  for (const auto& Eintrag : fs::directory_iterator(Ordner, Fehlercode))
    if (Eintrag.path().filename().string().front() == '.') fs::remove(Eintrag.path(), Fehlercode);

  const auto Name = [&](const char* Vorn, uint64_t P, const char* Endung) {
    return (Ordner / (Vorn + std::to_string(P) + Endung)).string();
  };
  // The protocol alone decides; a part that left just its tables is computed again.
  const auto fertig = [&](uint64_t P) { return fs::exists(Name("teil-", P, ".json"), Fehlercode); };
  const auto Fertige = [&] {
    // Counted afresh from the folder at each call, so the messages report what is really there at
    // that moment.
    uint64_t n = 0;
    for (uint64_t P = 0; P < Teile; ++P) n += fertig(P);
    return n;
  };
  if (const uint64_t n = Fertige(); n > 0) {
    std::fprintf(Fehler, "kontorlauf: --fortsetzen: %llu von %s schon fertig in %s\n",
                 static_cast<unsigned long long>(n), Anzahl(Teile, "Teil", "Teilen").c_str(),
                 lesbar(Ordner.string()).c_str());
    std::fflush(Fehler);
  }

  // Was ein Teil anders hat als die Reihe: seine Startwerte, seine Bedingung, seine Dateien
  static const std::set<std::string> JeTeil = {"--csv",     "--ergebnis",  "--protokoll", "--zusammenfassung",
                                               "--legende", "--seed",      "--laeufe",    "--bedingung",
                                               "--je-teil", "--fortsetzen"};
  // --threads stays in this list although the comparison ignores it: the remaining parts run with
  // the number of threads given now.
  Liste Gemeinsam;
  for (const auto& Eintrag : Alle)
    if (!JeTeil.count(Eintrag.first)) Gemeinsam.push_back(Eintrag);

  // Runs at most twice. In the second pass the parts whose files were deleted lack a protocol, and
  // the others are skipped.
  for (int Versuch = 0;; ++Versuch) {
    for (uint64_t P = 0; P < Teile; ++P) {
      if (fertig(P)) continue;
      // Parts are numbered condition by condition. With J = 9 and R = 3, part 11 has b = 1 and c =
      // 2: the second condition, starting at seed + 6.
      const uint64_t b = P / J, c = P % J;
      Liste Teil = Gemeinsam;
      Teil.emplace_back("--seed", std::to_string(*Angaben.Seed + c * R));
      // The last part of a condition takes what is left: for K = 25, R = 3 and c = 8 that is
      // min(3, 1) = 1.
      Teil.emplace_back("--laeufe", std::to_string(std::min(R, K - c * R)));
      // A condition chosen by the user is the only one, so b is 0 and the given number is passed
      // on. Otherwise b counts from 0 and the option from 1.
      if (Angaben.Bedingung)
        Teil.emplace_back("--bedingung", std::to_string(*Angaben.Bedingung));
      else if (!Angaben.Versuchsplan.empty())
        Teil.emplace_back("--bedingung", std::to_string(b + 1));
      Teil.emplace_back("--ergebnis", Name("ergebnis-", P, ".csv"));
      if (!Angaben.Csv.empty()) Teil.emplace_back("--csv", Name("teil-", P, ".csv"));
      // Sends the summary of a single part nowhere; the merge at the end produces the one for the
      // whole series.
      Teil.emplace_back("--zusammenfassung", "/dev/null");
      Teil.emplace_back("--protokoll", Name("teil-", P, ".json"));
      // A signal that arrived between two parts ends the loop here, before the next one starts,
      // and takes the same way out as a failed part.
      const int Code = Abbruchsignal ? Abbruchcode(Abbruchsignal) : kontorlauf(alsArgumente(Teil), Aus, Fehler);
      if (Code != 0) {
        // Scheitert schon der erste Teil eines neuen Ordners (eine falsche Eingabe,
        // die erst der Teil sieht), bleibt nichts liegen.
        if (neu && Fertige() == 0) {
          fs::remove_all(Ordner, Fehlercode);
          return Code;
        }
        std::fprintf(Fehler, "kontorlauf: --fortsetzen: %llu von %s fertig in %s; derselbe Aufruf setzt fort\n",
                     static_cast<unsigned long long>(Fertige()), Anzahl(Teile, "Teil", "Teilen").c_str(),
                     lesbar(Ordner.string()).c_str());
        return Code;
      }
    }
    // The merge gets the user's own output paths. --fortsetzen has to go, since the merging call
    // would otherwise end up here again and be refused because of --zusammenfuehren; --je-teil is
    // replaced by the computed R.
    Liste Zusammen;
    for (const auto& Eintrag : Alle)
      if (Eintrag.first != "--fortsetzen" && Eintrag.first != "--je-teil") Zusammen.push_back(Eintrag);
    Zusammen.emplace_back("--zusammenfuehren", Ordner.string());
    Zusammen.emplace_back("--je-teil", std::to_string(R));
    std::string Meldung;
    const int Code = rufeAuf(alsArgumente(Zusammen), Argumente, Aus, Meldung);
    // Wrong parts are looked for just with exit code 1; with other codes the set stays empty and
    // the call ends below.
    const std::set<uint64_t> Falsch = Code == 1 ? falscheTeile(Meldung) : std::set<uint64_t>{};
    // Ein Teil, der auch neu gerechnet nicht stimmt, ist kein Zufall der Platte: dann die Meldung.
    if (Code == 1 && Versuch == 0 && !Falsch.empty()) {
      std::fputs(Meldung.c_str(), Fehler);
      for (const uint64_t P : Falsch) {
        // The protocol is deleted first: if the process stops in between, the part already counts
        // as unfinished.
        for (const std::string& Datei :
             {Name("teil-", P, ".json"), Name("ergebnis-", P, ".csv"), Name("teil-", P, ".csv")})
          fs::remove(Datei, Fehlercode);
        std::fprintf(Fehler, "kontorlauf: --fortsetzen: Teil %llu wird neu gerechnet\n",
                     static_cast<unsigned long long>(P));
      }
      std::fflush(Fehler);
      continue;
    }
    std::fputs(Meldung.c_str(), Fehler);
    // The parts are given up only after a successful merge; after a failure they stay for the next
    // call.
    if (Code == 0) fs::remove_all(Ordner, Fehlercode);
    return Code;
  }
}
