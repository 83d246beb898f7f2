#include "model/Aufbau.h"

#include "platform/Befehlszeile.h"

#include <filesystem>

namespace {

// Die Namen der Startbilder umbrochen: die Hilfe nennt jeden.
std::string StartbildHilfe()
{
  const std::string Vorn =
      "das Gitter beim Zurücksetzen: eine Textdatei (je Zeile der\nWelt eine Zeile, je Spalte ein Zeichen n, b, g, "
      "p oder\n. für zufällig; leere und #-Zeilen zählen nicht; ein p lässt\npawlow mitspielen, auch mit drei "
      "Anteilen), oder\n";
  return Vorn + umbrochen(Szenariennamen(), std::string_view(Vorn).substr(Vorn.rfind('\n') + 1));
}

// Das Startbild in der Schreibweise der Adresse: leer zufällig nach den Anteilen,
// ein eingebautes mit seinem Namen, jedes andere kurz
std::string pruefeStartbildAngabe(std::string_view Text, tVersuch& V)
{
  if (Text.empty()) {
    V.Startbild = tStartbild(V.Spalten, V.Zeilen);
  } else if (auto B = Szenario(Text, V.Spalten, V.Zeilen)) {
    V.Startbild = std::move(*B);
  } else {
    tStartbild Bild{};
    if (std::string Grund = pruefeStartbildKurz(Text, Bild, V.Spalten, V.Zeilen); !Grund.empty()) return Grund;
    V.Startbild = std::move(Bild);
  }
  return {};
}

std::string schreibeStartbildAngabe(const tVersuch& V)
{
  if (V.Startbild.frei()) return {};
  if (const char* Name = Szenarioname(V.Startbild)) return Name;
  return schreibeStartbildKurz(V.Startbild);
}

// Auf der Befehlszeile und im Plan ist ein Startbild ein eingebautes oder eine Datei.
void ladeStartbildAngabe(const std::string& Wo, const std::string& Wert, tVersuch& V, const std::string& Basis)
{
  if (Wert.empty()) {
    V.Startbild = tStartbild(V.Spalten, V.Zeilen);
    return;
  }
  const bool relativ =
      !Szenario(Wert, KleinsteSeite, KleinsteSeite) && !Basis.empty() && std::filesystem::path(Wert).is_relative();
  V.Startbild = ladeStartbild(Wo, relativ ? (std::filesystem::path(Basis) / Wert).string() : Wert, V.Spalten, V.Zeilen);
}

std::vector<tAufbauwahl> Startbildwahlen()
{
  std::vector<tAufbauwahl> W = {{"", "zufällig nach den Anteilen"}};
  for (const tSzenario& S : Szenarien) W.push_back({S.Name, S.Titel});
  W.push_back({"", "das Gitter, wie es jetzt ist", tAufbauwahl::GitterJetzt});
  W.push_back({"", "aus einer Datei …", tAufbauwahl::AusDatei});
  return W;
}

std::vector<tAufbauwahl> Tempowahlen()
{
  std::vector<tAufbauwahl> W;
  for (const int32_t T : Tempi) W.push_back({std::to_string(T), std::to_string(T)});
  return W;
}

}  // namespace

std::span<const tAufbauteil> Aufbauteile()
{
  static const std::vector<tAufbauteil> Tafel = {
      // Vor dem Startbild: ein eingebautes oder eines in Kurzform hat dann schon die Größe der Welt.
      {"--groesse",
       "SxZ",
       "Spalten x Zeilen der Welt, jede " + std::to_string(KleinsteSeite) + " bis " + std::to_string(GroessteSeite) +
           "\n(Vorgabe 50x50)",
       "&Größe Spalten x Zeilen:",
       "Größe",
       "Spalten x Zeilen der Welt, jede 3 bis 4096; die Fenster zeigen bis 549x549. Gilt beim nächsten „Neustart“.",
       "",
       {},
       9,
       true,
       nullptr,
       pruefeGroesse,
       schreibeGroesse,
       nullptr,
       1},
      {"--nachbarschaft",
       "moore|neumann",
       "moore: die acht Nachbarn ringsum; neumann: nur die vier\nlinks, oben, rechts und unten (Vorgabe moore)",
       "Nach&barschaft:",
       "Nachbarschaft",
       "Mit wem jeder handelt und wen er nachahmt. Gilt ab der nächsten Generation.",
       "",
       {{"moore", "acht Nachbarn (moore)"}, {"neumann", "vier Nachbarn (neumann)"}},
       0,
       true,
       nullptr,
       pruefeNachbarschaft,
       schreibeNachbarschaft,
       nullptr,
       1},
      {"--wahl",
       "beste|anteilig",
       "beste: den Typ des Nachbarn mit dem höchsten Gewinn, wenn\ner mehr gewann; anteilig: ein zufälliger Nachbar, "
       "dessen\nTyp mit der Wahrscheinlichkeit seines Vorsprungs (Vorgabe\nbeste)",
       "&Wahl:",
       "Wahl",
       "Wen jeder nachahmt: den besten Nachbarn, oder einen zufälligen, um so eher, je mehr der mehr gewann. Gilt ab "
       "der nächsten Generation.",
       "",
       {{"beste", "den besten Nachbarn (beste)"}, {"anteilig", "nach dem Vorsprung (anteilig)"}},
       0,
       true,
       nullptr,
       pruefeWahl,
       schreibeWahl,
       nullptr,
       2},
      {"--takt",
       "synchron|asynchron",
       "synchron: alle handeln, wählen und wechseln zugleich;\nasynchron: je Generation so viele zufällig gezogene "
       "Partner\nnacheinander, wie es Partner gibt (Vorgabe synchron)",
       "Ta&kt:",
       "Takt",
       "Ob alle Händler zugleich wechseln, oder einer nach dem anderen, zufällig gezogen. Gilt ab der nächsten "
       "Generation.",
       "",
       {{"synchron", "alle zugleich (synchron)"}, {"asynchron", "einer nach dem anderen (asynchron)"}},
       0,
       true,
       nullptr,
       pruefeTakt,
       schreibeTakt,
       nullptr,
       3},
      {"--auszahlung",
       "A",
       "die vier Auszahlungen min-max: beide kooperieren, nur ich,\nnur er, keiner; 0 bis 1000 (Vorgabe "
       "2-10,0-0,0-19,0-1)",
       "&Auszahlungen:",
       "Auszahlungen",
       "Vier Bereiche min-max (0 bis 1000): beide kooperieren, nur ich, nur er, keiner. Gilt ab der "
       "nächsten Generation.",
       "",
       {},
       22,
       true,
       nullptr,
       pruefeAuszahlung,
       schreibeAuszahlung,
       nullptr},
      {"--anteile",
       "a:b:c[:d]",
       "Anteile naiv:böse:gewitzt beim Zurücksetzen, Summe 1 bis\n1000 (Vorgabe 1:1:1); mit einem vierten für "
       "pawlow spielt\ner mit",
       "A&nteile naiv:böse:gewitzt:",
       "Anteile",
       "naiv:böse:gewitzt beim Zurücksetzen, zusammen 1 bis 1000; ein vierter Anteil lässt pawlow mitspielen. Gilt "
       "beim nächsten „Neustart“.",
       "",
       {},
       10,
       true,
       nullptr,
       pruefeAnteile,
       schreibeAnteile,
       nullptr},
      {"--irrtum",
       "E",
       "so viele Promille der Partner nehmen nach der Wahl eine\nzufällige Strategie, 0 bis 1000 (Vorgabe 0)",
       "&Irrtum in Promille:",
       "Irrtum",
       "So viele von 1000 Händlern nehmen nach der Wahl eine zufällige Strategie. Gilt ab der nächsten Generation.",
       "",
       {},
       5,
       true,
       nullptr,
       pruefeIrrtum,
       schreibeIrrtum,
       nullptr},
      {"--startbild", "DATEI|NAME", StartbildHilfe(), "&Startbild:", "Startbild", "Gilt beim nächsten „Neustart“.",
       "Das Startbild gilt beim nächsten „Neustart“.", Startbildwahlen(), 0, true, "zufällig", pruefeStartbildAngabe,
       schreibeStartbildAngabe, ladeStartbildAngabe},
      {"--tempo", "G", "Generationen je Sekunde nach „Start“: " + Tempoliste() + "\n(Vorgabe 100)",
       "&Tempo (Generationen je Sekunde):", "Tempo", "", "", Tempowahlen(), 0, false, nullptr, pruefeTempo,
       schreibeTempo, nullptr},
  };
  return Tafel;
}

const std::vector<const tAufbauteil*>& Modellteile()
{
  static const std::vector<const tAufbauteil*> Teile = [] {
    std::vector<const tAufbauteil*> T;
    for (const tAufbauteil& Teil : Aufbauteile())
      if (Teil.Modell) T.push_back(&Teil);
    return T;
  }();
  return Teile;
}

std::string Modellnamen(std::string_view Trenner, std::string_view Letzter, std::string_view Vorsatz)
{
  std::string T;
  const auto& Teile = Modellteile();
  for (size_t k = 0; k < Teile.size(); ++k)
    T.append(k == 0 ? "" : k + 1 == Teile.size() ? Letzter : Trenner).append(Vorsatz).append(Teile[k]->Name());
  return T;
}

const tAufbauteil* AufbauteilNamens(std::string_view Name)
{
  for (const tAufbauteil& T : Aufbauteile())
    if (T.Name() == Name) return &T;
  return nullptr;
}

void liesAufbauteil(const tAufbauteil& Teil, const std::string& Wo, const std::string& Wert, tVersuch& V,
                    const std::string& Basis)
{
  if (Teil.lade) {
    tVersuch Neu = V;
    Teil.lade(Wo, Wert, Neu, Basis);
    V = Neu;
    return;
  }
  if (std::string Grund = Teil.pruefe(Wert, V); !Grund.empty()) throw Eingabefehler(Wo + ": " + Grund);
}

std::string pruefeAdresswert(const tAufbauteil& Teil, std::string_view Wert, tVersuch& V)
{
  const std::string Grund = Teil.pruefe(Wert, V);
  if (Grund.empty()) return Grund;
  std::string Meldung = "?";
  Meldung.append(Teil.Name()).append(": ").append(Grund);
  return Meldung;
}

std::span<const tBegriff> Begriffe()
{
  static constexpr tBegriff Tafel[] = {
      {"kooperieren", "ehrlich handeln und liefern, was man versprochen hat"},
      {"min-max", "der Gewinn aus einem Handel ist zufällig, eine ganze Zahl von min bis max"},
      {"Promille", "Tausendstel: 10 Promille sind 10 von 1000, also 1 %"},
      {"Irrtum", "ein Händler nimmt nach seiner Wahl aus Versehen eine zufällige Strategie"},
      {"Startwert", "die Zahl, mit der der Zufall beginnt: derselbe Startwert gibt denselben Lauf"},
      {"Schrittweite in Pixeln", "so viele Pixel rückt das Diagramm je Generation nach rechts"},
  };
  return Tafel;
}

std::string Begriffstext()
{
  std::string Text;
  for (const tBegriff& B : Begriffe())
    Text.append(Text.empty() ? "" : "\n").append(B.Wort).append(": ").append(B.Erklaerung);
  return Text;
}
