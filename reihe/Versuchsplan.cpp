/*
 * Turns the options about the setup into the list of conditions to compute: a single one, the
 * product of the --variiere lists, or the rows of a CSV plan. liesVariation takes in one list at a
 * time, and pruefeVariationen has to run before liesBedingungen, because Produkt multiplies the
 * lengths without a check of its own. All three ways start from a base condition, set parts by
 * their place in the table, check the finished setup and end in waehleForm, which gives the
 * conditions common columns. Bedingungskopf and Bedingungsfelder then write those columns; bad
 * input leaves as an Eingabefehler.
 */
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
  // Werte is written by index, so B must already hold one entry per part. A part with lade keeps
  // the text as given; for the others the value is written back from the setup, so that two
  // spellings of one value compare equal in waehleForm.
  const tAufbauteil& Teil = *Modellteile()[k];
  liesAufbauteil(Teil, Wo, Wert, B.Versuch, Basis);
  B.Werte[k] = Teil.lade ? Wert : Teil.schreibe(B.Versuch);
}

// Ein festes Startbild muss so groß sein wie die Welt seiner Bedingung; Wo: woher sie kommt.
void pruefeBedingung(const Bedingung& B, const std::string& Wo)
{
  // pruefeVersuch sees the setup as a whole, so this belongs after the last part is set; an empty
  // reason means there is no objection.
  if (const std::string Grund = pruefeVersuch(B.Versuch); !Grund.empty()) throw Eingabefehler(Wo + ": " + Grund);
}

// Setzt mitGruppen in jeder Bedingung: die Gruppen, von denen eine von ihnen
// einen Teil anders als die Vorgabe setzt; und Strategien nach allen. Verglichen wird in der
// Schreibweise der Tafel, "050x50" ist also die Vorgabe.
void waehleForm(std::vector<Bedingung>& Bedingungen)
{
  const auto& Teile = Modellteile();
  // Bit n stands for group n. If parts of groups 1 and 3 deviate somewhere, the mask is 2 + 8 =
  // 10. Group 0 needs no bit, because nennt lets it through anyway.
  uint32_t mitGruppen = 0;
  for (const Bedingung& B : Bedingungen)
    for (size_t k = 0; k < Teile.size(); ++k)
      if (Teile[k]->nurWennGesetzt && B.Werte[k] != Teile[k]->schreibe(Standardversuch))
        mitGruppen |= 1u << Teile[k]->nurWennGesetzt;
  // One condition with four strategies gives the whole list four columns; otherwise rows of one
  // table would differ in length.
  int32_t Strategien = 3;
  for (const Bedingung& B : Bedingungen) Strategien = std::max(Strategien, Strategienzahl(B.Versuch));
  // A second pass, because mask and maximum are known only after the last condition has been
  // looked at.
  for (Bedingung& B : Bedingungen) {
    B.mitGruppen = mitGruppen;
    B.Strategien = Strategien;
  }
}

const Auszahlungsteil* AuszahlungsteilNamens(std::string_view Name)
{
  for (const Auszahlungsteil& A : Auszahlungsteile)
    if (Name == A.Name) return &A;
  // The null pointer doubles as the answer that a name is no range of the payoff; the callers
  // branch on it.
  return nullptr;
}

// Setzt den einen Bereich A der Auszahlung von V auf Wert (min-max), die
// übrigen bleiben; geprüft wie die ganze Auszahlung.
void setzeAuszahlungsteil(tVersuch& V, const Auszahlungsteil& A, const std::string& Wo, const std::string& Wert)
{
  // The whole payoff is written out again with one range replaced: from 1-2,3-4,5-6 with the range
  // at index 1 set to 7-9 comes 1-2,7-9,5-6. That text then goes through the same reader as a
  // payoff given in full.
  std::string Text;
  for (size_t k = 0; k < V.Auszahlung.size(); ++k) {
    if (k > 0) Text += ',';
    const tBereich& B = V.Auszahlung[k];
    Text += k == A.Bereich ? Wert : std::to_string(B.Min) + '-' + std::to_string(B.Max);
  }
  // Ein Komma im Wert gäbe einen Bereich mehr und dem Nächsten einen falschen Sinn.
  if (Wert.find(',') != std::string::npos)
    throw Eingabefehler(Wo + ": " + inZeichen(Wert) + " ist ein Bereich min-max wie 0-19, ohne Komma");
  liesAufbauteil(*AufbauteilNamens("auszahlung"), Wo, Text, V);
}

// Eine Zahl ohne Vorzeichen aus höchstens neun Ziffern; nullopt sonst
std::optional<uint64_t> Ziffern(std::string_view T)
{
  // Nine digits keep the value below 10^9, so stoull cannot overflow and the sums in Werteliste
  // stay far from the limit of 64 bits. Signs and blanks, which stoull would accept at the front,
  // are refused here.
  if (T.empty() || T.size() > 9 || !std::all_of(T.begin(), T.end(), [](char z) { return z >= '0' && z <= '9'; }))
    return std::nullopt;
  return std::stoull(std::string(T));
}

// Die Werte einer Liste von --variiere, Bereiche a..b[:schritt] ausgeschrieben.
// Ein Bereich ist nur, was ganz aus Ziffern, .. und : besteht: ein Startbild
// namens "a..b.txt" bleibt eine Datei.
std::vector<std::string> Werteliste(const std::string& Wo, const std::string& Text)
{
  if (Text.empty())
    throw Eingabefehler(Wo +
                        ": die Liste der Werte ist leer; erwartet sind Werte durch ; getrennt, etwa 0;5;10, "
                        "oder ein Bereich wie 0..100:10");
  std::vector<std::string> Werte;
  size_t Anfang = 0;
  for (size_t n = 1;; ++n) {
    // Without a further ; the end is the end of the text, and that ends the loop below. A ; at the
    // very end still opens one more value: "0;5;" fails with value 3 as empty.
    const size_t Ende = std::min(Text.find(';', Anfang), Text.size());
    const std::string Wert = Text.substr(Anfang, Ende - Anfang);
    if (Wert.empty())
      throw Eingabefehler(Wo + ": Wert " + std::to_string(n) +
                          " ist leer; zwischen zwei ; steht je ein Wert (die Vorgabe eines Teils ist sein Wert, "
                          "etwa irrtum=0)");
    const size_t Punkte = Wert.find("..");
    // The colon counts only behind the two dots. Without dots the search starts at the end of the
    // value and finds nothing, so a colon in a file name does no harm.
    const size_t Doppelpunkt = Wert.find(':', Punkte == std::string::npos ? Wert.size() : Punkte);
    const std::string_view W(Wert);
    // A missing piece passes on as nullopt and makes the text a plain value. In "0..100:10" the
    // dots are at 1 and the colon at 6, so b takes 6 - 1 - 2 = 3 characters from position 3,
    // "100", and the step is "10".
    const std::optional<uint64_t> a = Punkte == std::string::npos ? std::nullopt : Ziffern(W.substr(0, Punkte));
    const std::optional<uint64_t> b =
        a ? Ziffern(
                W.substr(Punkte + 2, Doppelpunkt == std::string::npos ? std::string::npos : Doppelpunkt - Punkte - 2))
          : std::nullopt;
    const std::optional<uint64_t> Schritt =
        b && Doppelpunkt != std::string::npos ? Ziffern(W.substr(Doppelpunkt + 1)) : std::optional<uint64_t>(1);
    if (a && b && Schritt) {
      const std::string Bereich = Wo + ": der Bereich " + inZeichen(Wert);
      if (*Schritt == 0) throw Eingabefehler(Bereich + " hat die Schrittweite 0; erlaubt ist 1 oder mehr");
      if (*a > *b) throw Eingabefehler(Bereich + " fällt; erwartet ist a..b mit a bis b aufsteigend");
      // Counted before a single value is made, so 0..999999999 does not fill the memory first.
      // 0..100:10 counts 100 / 10 + 1 = 11. The subtraction cannot go below zero, because the list
      // is checked against the same limit after each entry.
      if ((*b - *a) / *Schritt + 1 > HoechsteBedingungen - Werte.size())
        throw Eingabefehler(Bereich + " hat mehr als " + std::to_string(HoechsteBedingungen) + " Werte");
      // The upper end appears only if the step meets it: 0..10:4 gives 0, 4 and 8. Leading zeros
      // are lost on the way, 05..07 becomes 5, 6, 7.
      for (uint64_t x = *a; x <= *b; x += *Schritt) Werte.push_back(std::to_string(x));
    } else {
      Werte.push_back(Wert);
    }
    if (Werte.size() > HoechsteBedingungen)
      throw Eingabefehler(Wo + ": mehr als " + std::to_string(HoechsteBedingungen) + " Werte");
    if (Ende == Text.size()) break;
    Anfang = Ende + 1;
  }
  return Werte;
}

// Die Bedingungen als Produkt der Variationen, die erste am langsamsten; die
// Teile jeder Bedingung in der Folge der Tafel, die benannten Bereiche danach.
std::vector<Bedingung> Produkt(const Optionen& O, const Bedingung& Basis)
{
  const auto& Teile = Modellteile();
  // An axis only points to its variation and its table entry, so O has to outlive the list.
  struct Achse {
    const Optionen::Variation* V;
    size_t Teil;  // in Modellteile(), Teile.size() für einen benannten Bereich
    const Auszahlungsteil* Bereich;
  };
  std::vector<Achse> Achsen;
  size_t Anzahl = 1;
  for (const Optionen::Variation& V : O.Variationen) {
    const auto w = std::find_if(Teile.begin(), Teile.end(), [&](const tAufbauteil* T) { return T->Name() == V.Name; });
    Achsen.push_back({&V, static_cast<size_t>(w - Teile.begin()), AuszahlungsteilNamens(V.Name)});
    Anzahl *= V.Werte.size();  // pruefeVariationen hielt das Produkt klein
  }
  // These pointers lead into Achsen, and the index of an axis is computed from them below; Achsen
  // must not grow from here on. Named ranges share the highest Teil, so they come last, and the
  // stable sort keeps them in the order given.
  std::vector<const Achse*> Folge;
  for (const Achse& A : Achsen) Folge.push_back(&A);
  std::stable_sort(Folge.begin(), Folge.end(), [](const Achse* a, const Achse* b) { return a->Teil < b->Teil; });

  std::vector<Bedingung> Bedingungen;
  Bedingungen.reserve(Anzahl);
  std::vector<size_t> Stelle(Achsen.size(), 0);
  for (size_t n = 0; n < Anzahl; ++n) {
    size_t Rest = n;
    // Splits n like a number with mixed digits, the last axis first. With lists of 2 and 3 values,
    // n = 4 gives 4 % 3 = 1 and a rest of 1, then 1 % 2 = 1: the second value of both lists.
    for (size_t a = Achsen.size(); a-- > 0;) {
      Stelle[a] = Rest % Achsen[a].V->Werte.size();
      Rest /= Achsen[a].V->Werte.size();
    }
    // A fresh copy for each condition, so nothing set for the previous combination remains.
    Bedingung B = Basis;
    B.Nummer = n + 1;
    for (const Achse* A : Folge) {
      // Stelle follows the order of the options while Folge is sorted by the table; the distance
      // from the start of Achsen leads back to the right digit.
      const std::string& Wert = A->V->Werte[Stelle[static_cast<size_t>(A - Achsen.data())]];
      const std::string Wo = "--variiere " + A->V->Name + "=" + Wert;
      if (A->Bereich)
        setzeAuszahlungsteil(B.Versuch, *A->Bereich, Wo, Wert);
      else
        setze(B, A->Teil, Wo, Wert, "");
    }
    // Die Auszahlung steht ganz in ihrer Spalte, auch wenn nur ein Bereich sich ändert.
    const size_t Auszahlung =
        static_cast<size_t>(std::find(Teile.begin(), Teile.end(), AufbauteilNamens("auszahlung")) - Teile.begin());
    B.Werte[Auszahlung] = Teile[Auszahlung]->schreibe(B.Versuch);
    // Runs over Achsen and not Folge, so the extra columns stand in the order of the options. The
    // text is read back from the finished setup and has the form min-max, however the value was
    // spelled.
    for (const Achse& A : Achsen)
      if (A.Bereich) {
        const tBereich& R = B.Versuch.Auszahlung[A.Bereich->Bereich];
        B.Auszahlungsteile.emplace_back(A.Bereich->Name, std::to_string(R.Min) + '-' + std::to_string(R.Max));
      }
    pruefeBedingung(B, "--variiere, Bedingung " + std::to_string(B.Nummer));
    Bedingungen.push_back(std::move(B));
  }
  waehleForm(Bedingungen);
  return Bedingungen;
}

}  // namespace

void liesVariation(Optionen& O, const std::string& Wert)
{
  // The first = separates, so a value may contain more of them. Without one, Name is the whole
  // text until the check below refuses it.
  const size_t Gleich = Wert.find('=');
  const std::string Name = Wert.substr(0, Gleich);
  const auto& Teile = Modellteile();
  const bool istTeil = std::any_of(Teile.begin(), Teile.end(), [&](const tAufbauteil* T) { return T->Name() == Name; });
  std::string Bereiche;
  for (const Auszahlungsteil& A : Auszahlungsteile) Bereiche += std::string(", ") + A.Name;
  if (Gleich == std::string::npos)
    throw Eingabefehler("--variiere: " + inZeichen(Wert) + " hat kein =; erwartet ist NAME=WERTE, etwa irrtum=0;5;10");
  if (!istTeil && !AuszahlungsteilNamens(Name))
    throw Eingabefehler("--variiere: unbekannter Parameter " + inZeichen(Name) + "; erlaubt sind " +
                        Modellnamen(", ", ", ") + Bereiche);
  for (const Optionen::Variation& V : O.Variationen)
    if (V.Name == Name) throw Eingabefehler("--variiere: " + Name + " steht zweimal; bitte alle Werte in eine Liste");
  const std::string Wo = "--variiere " + Name;
  Optionen::Variation V{Name, Werteliste(Wo, Wert.substr(Gleich + 1))};
  // Jeder Wert für sich, gleich hier: ein Tippfehler im hundertsten fällt so vor dem ersten Lauf auf.
  for (const std::string& W : V.Werte) {
    // Each value gets a default setup that is thrown away afterwards; only the text is kept. Parts
    // with lade are left out here and first read in Produkt. Dereferencing the result of
    // AufbauteilNamens relies on the check of the name above.
    tVersuch Probe;
    const std::string Hier = Wo + "=" + W;
    if (const Auszahlungsteil* A = AuszahlungsteilNamens(Name))
      setzeAuszahlungsteil(Probe, *A, Hier, W);
    else if (const tAufbauteil& Teil = *AufbauteilNamens(Name); !Teil.lade)
      liesAufbauteil(Teil, Hier, W, Probe);
  }
  // Appended after the last check, so a refused list leaves O unchanged.
  O.Variationen.push_back(std::move(V));
}

void pruefeVariationen(const Optionen& O)
{
  // The checks below compare the lists with the plan, the single options and the number of runs,
  // so they belong after the last option has been read.
  if (O.Variationen.empty()) return;
  if (!O.Versuchsplan.empty())
    throw Eingabefehler("--variiere: und --versuchsplan widersprechen sich; bitte nur eines von beiden");
  bool Bereich = false, Auszahlung = false;
  // Stops growing once it exceeds the limit and is then no longer the true product; that is why
  // the message below says "über 10^9" instead of a number.
  uint64_t Anzahl = 1;
  for (const Optionen::Variation& V : O.Variationen) {
    if (O.Aufbau.find(V.Name) != O.Aufbau.end())
      throw Eingabefehler("--variiere " + V.Name + " und --" + V.Name +
                          " widersprechen sich; bitte nur eines von beiden");
    Bereich = Bereich || AuszahlungsteilNamens(V.Name);
    Auszahlung = Auszahlung || V.Name == "auszahlung";
    // Jede Liste hat höchstens HoechsteBedingungen Werte: das Produkt bleibt in 64 Bit, solange es klein genug ist.
    Anzahl = Anzahl > HoechsteLaeufeImProdukt ? Anzahl : Anzahl * V.Werte.size();
  }
  if (Bereich && Auszahlung)
    throw Eingabefehler(
        "--variiere: auszahlung und ein Bereich von ihr widersprechen sich; bitte entweder die "
        "ganze Auszahlung oder ihre Bereiche");
  // Both factors are checked alone first. With each at most 10^9, their product is at most 10^18
  // and fits in 64 bits.
  if (O.Laeufe > HoechsteLaeufeImProdukt || Anzahl > HoechsteLaeufeImProdukt ||
      Anzahl * O.Laeufe > HoechsteLaeufeImProdukt)
    throw Eingabefehler("--variiere: " + (Anzahl > HoechsteLaeufeImProdukt ? "über 10^9" : std::to_string(Anzahl)) +
                        " Bedingungen zu je " + std::to_string(O.Laeufe) +
                        " Läufen sind mehr als 10^9 Läufe; bitte kleinere Listen oder weniger Läufe");
  // Passing this also means that Produkt gets the exact number and may reserve room for that many
  // conditions.
  if (Anzahl > HoechsteBedingungen)
    throw Eingabefehler("--variiere: " + std::to_string(Anzahl) + " Bedingungen, mehr als " +
                        std::to_string(HoechsteBedingungen) + "; größere Pläne bitte in Teile aufteilen");
}

bool mitPlan(const Optionen& O) { return !O.Versuchsplan.empty() || !O.Variationen.empty(); }

bool Bedingung::nennt(size_t k) const
{
  // Holds only after waehleForm has set the mask. With mask 10, (10 >> 3) & 1 = 1 names a part of
  // group 3, and (10 >> 2) & 1 = 0 leaves out one of group 2.
  const int8_t Gruppe = Modellteile()[k]->nurWennGesetzt;
  return Gruppe == 0 || ((mitGruppen >> Gruppe) & 1u) != 0;
}

// Asks whether a part was given at all, even with its default value; BedingungAus, in contrast,
// compares the values.
bool mitBedingungsspalten(const Optionen& O) { return !O.Aufbau.empty() || mitPlan(O); }

std::optional<Bedingung> BedingungAus(const tVersuch& V)
{
  Bedingung B;
  B.Versuch = V;
  bool wieVorgabe = true;
  for (const tAufbauteil* Teil : Modellteile()) {
    // A start image is judged by frei() and not by its text: one without a scenario name leaves
    // the field empty and still counts as a deviation from the default.
    const char* Szenario = Teil->lade ? Szenarioname(V.Startbild) : nullptr;
    B.Werte.push_back(Teil->lade ? (Szenario ? Szenario : "") : Teil->schreibe(V));
    wieVorgabe = wieVorgabe && (Teil->lade ? V.Startbild.frei() : B.Werte.back() == Teil->schreibe(Standardversuch));
  }
  if (wieVorgabe) return std::nullopt;
  // waehleForm works on a list, so the single condition passes through one with a single entry and
  // is moved out again.
  std::vector<Bedingung> Eine = {std::move(B)};
  waehleForm(Eine);
  return std::move(Eine.front());
}

std::vector<CsvZeile> liesCsv(const std::string& Wo, const std::string& Text, size_t Hoechstens)
{
  std::vector<CsvZeile> Zeilen;
  size_t Nummer = 1;
  size_t i = 0;
  // Reads up to one row more than Hoechstens and then stops, so the caller can tell "too many"
  // without the rest being parsed.
  while (i < Text.size() && Zeilen.size() <= Hoechstens) {
    // Z keeps the line on which the row begins, while Nummer also counts the line breaks inside
    // quoted fields. Messages therefore name the line in the file, not the number of the row.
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
            // Two quotes in a row stand for one: "a""b" in the file becomes a"b. A single one
            // closes the field.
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
        // Drops the carriage return of a Windows line end, but only in the last field of a row;
        // before a comma it remains part of the value.
        if (!Feld.empty() && Feld.back() == '\r' && (i >= Text.size() || Text[i] == '\n')) Feld.pop_back();
        if (Feld.find('"') != std::string::npos)
          throw Eingabefehler(Wo + ", Zeile " + std::to_string(Nummer) +
                              ": ein Anführungszeichen mitten im Feld; ganze Felder lassen sich in \"...\" setzen");
      }
      Z.Felder.push_back(std::move(Feld));
      Feld.clear();
      // At the end of the text, i moves one past the size, which is why the conditions test i
      // against the size before reading. After a comma the row goes on, so "a," yields two fields,
      // the second one empty.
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
  // One entry per part, so that setze can assign by index; parts not named anywhere keep this
  // default.
  for (const tAufbauteil* Teil : Spalten) Basis.Werte.push_back(Teil->lade ? "" : Teil->schreibe(Basis.Versuch));
  const auto angegeben = [&](size_t k) { return O.Aufbau.find(Spalten[k]->Name()); };
  // Goes through the table and not through the options given, so the parts are set in table order
  // here too.
  for (size_t k = 0; k < Spalten.size(); ++k)
    if (const auto w = angegeben(k); w != O.Aufbau.end()) setze(Basis, k, Spalten[k]->Option, w->second, "");
  if (!O.Variationen.empty()) return Produkt(O, Basis);
  if (O.Versuchsplan.empty()) {
    // Checked only on this path: with a plan or variations the base is still unfinished, and the
    // check comes once a row or combination has set its parts.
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
  // Afterwards Welche[f] is the place in the table that column f of the file sets. Unknown names,
  // repeated ones and those also given as an option end the reading here, before any row is turned
  // into a condition.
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
  // Folge holds column numbers sorted by their place in the table: from Welche = {4, 1} comes {1,
  // 0}, so the second column of the file is set first.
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
    // A plan given as a bare file name has no parent folder, so "." takes its place as the base
    // for relative paths.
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
  // Quotes only where a comma, quote or line break demands it, and doubles inner quotes, so that
  // liesCsv reads back the same value: a"b is written as "a""b".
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
  // Each name brings its own comma, so the head of the remaining columns can follow directly.
  // Bedingungsfelder must use the same test and the same order, or values slip under the wrong
  // names.
  std::string T = "bedingung,";
  for (size_t k = 0; k < Modellteile().size(); ++k)
    if (B.nennt(k)) T += std::string(Modellteile()[k]->Name()) + ',';
  for (const auto& [Name, Wert] : B.Auszahlungsteile) T += Name + ',';
  return T;
}

std::string Bedingungsfelder(const Bedingung& B)
{
  std::string T = std::to_string(B.Nummer) + ',';
  for (size_t k = 0; k < B.Werte.size(); ++k)
    if (B.nennt(k)) T += CsvFeld(B.Werte[k]) + ',';
  // Written without CsvFeld, because Produkt builds these texts from two numbers and a hyphen.
  for (const auto& [Name, Wert] : B.Auszahlungsteile) T += Wert + ',';
  return T;
}
