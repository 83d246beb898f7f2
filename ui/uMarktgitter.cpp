#include "ui/uMarktgitter.h"

#include "platform/Zufall.h"

#include <algorithm>
#include <iterator>

int32_t Generation = 0;
TLaufsteuerung* Form1 = nullptr;

void Zuruecksetzen()
{
  Generation = 0;
  Form1->GitterVonHand = false;
  // Was von Hand gesetzt war, ist jetzt ohnehin fort.
  Form1->merkeGesichert();
  Form1->Ansicht.zeigeGeneration(std::to_string(Generation));
  Welt->Init();
  Form1->Ansicht.zeigeGitter();
  Form1->Ansicht.zeigeZaehlung(Zaehlungstext(*Welt));
  if (Diagramm) Diagramm->beginneVerlauf(Welt->Zaehlung());
}

double Vorfuehrschrift(int32_t Hoehe)
{
  constexpr int32_t SchriftBleibtBis = 800;
  constexpr double HoeheJeSchriftgroesse = 680;  // in Pixeln
  return Hoehe <= SchriftBleibtBis ? 1.0 : Hoehe / HoeheJeSchriftgroesse;
}

std::vector<tZaehlposten> Zaehlposten(const tWelt& W)
{
  const tZaehlung Z = W.Zaehlung();
  std::vector<tZaehlposten> Posten;
  // pawlow nur, wenn er mitspielt: sonst bleibt die Zählung, wie sie war.
  for (int32_t t = naiv; t <= Strategienzahl(W.Versuch); ++t) Posten.push_back({t, Strategiename[t], Z.Anzahl[t]});
  return Posten;
}

std::string Zaehlungstext(const tWelt& W)
{
  std::string Text;
  for (const tZaehlposten& P : Zaehlposten(W))
    Text += std::string(Text.empty() ? "" : " · ") + P.Name + " " + std::to_string(P.Anzahl);
  return Text;
}

std::string Quadrattext(const tWelt& W, int32_t Spalte, int32_t Zeile)
{
  const tPartner& P = W.Feld(Spalte, Zeile);
  const char* Art = Strategiename[P.Typ >= naiv && P.Typ <= HoechsteStrategie ? P.Typ : 0];
  return "Spalte " + std::to_string(Spalte + 1) + ", Zeile " + std::to_string(Zeile + 1) + ": " + Art + ", Gewinn " +
         std::to_string(P.Gewinn);
}

std::string Starttipp(int32_t Tempo)
{
  return "Leert das Diagramm (mit „Achsen und Zahlen“ läuft es weiter) und lässt die Generationen laufen, etwa " +
         std::to_string(Tempo) + " je Sekunde\n(F5 oder B: Start und Stop im Wechsel).";
}

std::string Gitterfarbtext(const TFarbsatz& Satz)
{
  std::string Text;
  for (int32_t t = naiv; t <= gewitzt; ++t)
    Text += std::string(Text.empty() ? "" : ", ") + Satz.Quadratname[t] + " " + Strategiename[t];
  return Text;
}

TLaufsteuerung::TLaufsteuerung(TMarktgitterAnsicht& Sicht)
    : Flaeche(FlaecheBreite, FlaecheHoehe, clBtnFace), Ansicht(Sicht)
{
}

TLaufsteuerung::~TLaufsteuerung()
{
  // Die Welt zeichnet in Flaeche und darf das Fenster nicht überleben.
  if (Welt == eigeneWelt.get()) Welt = nullptr;
  if (Form1 == this) Form1 = nullptr;
}

void TLaufsteuerung::FormCreate()
{
  eigeneWelt = std::make_unique<tWelt>(&Flaeche.Canvas);
  eigeneWelt->Versuch = Anfangsaufbau;
  Welt = eigeneWelt.get();
  Zuruecksetzen();
  Ansicht.zeigeStarttipp(Starttipp(Aufbau().Tempo));
}

void TLaufsteuerung::setInterval(int32_t Millisekunden)
{
  if (Millisekunden == Takt) return;
  Takt = Millisekunden;
  Ansicht.setzeTakt(Takt);
}

void TLaufsteuerung::setzeFarben(const TFarbsatz& Satz)
{
  Farbsatz = &Satz;
  Ansicht.merke("farben", Wahl("farben"));
  Welt->zeichne();
  Ansicht.zeigeGitter();
  if (!Diagramm) return;
  Diagramm->Image1.neu(Diagramm->Image1.Breite(), Diagramm->Image1.Hoehe());
  Diagramm->zeichneLegende();
  if (Diagramm->Achsen) Diagramm->zeichneVerlauf();
}

void TLaufsteuerung::setzeAchsen(bool an)
{
  if (!Diagramm) return;
  Diagramm->setzeAchsen(an);
  Ansicht.merke("achsen", Wahl("achsen"));
}

bool istGemerkt(std::string_view Name)
{
  return std::find(std::begin(Gemerkte), std::end(Gemerkte), Name) != std::end(Gemerkte);
}

std::string TLaufsteuerung::Wahl(std::string_view Name)
{
  if (Name == "farben") return Farbsatz->Name;
  if (Name == "achsen") return Diagramm && Diagramm->Achsen ? "1" : "0";
  const tAufbauteil* Teil = AufbauteilNamens(Name);
  return Teil ? Teil->schreibe(Aufbau()) : std::string();
}

tVersuch& TLaufsteuerung::Aufbau() { return eigeneWelt ? eigeneWelt->Versuch : Anfangsaufbau; }

namespace {
int32_t Taktintervall(const tVersuch& V) { return V.Tempo == Standardversuch.Tempo ? Taktdauer : 1000 / V.Tempo; }
}  // namespace

std::string TLaufsteuerung::setzeAufbau(const tAufbauteil& Teil, std::string_view Text)
{
  // Erst an einer Abschrift: eine Welt, die das Fenster nicht zeigen kann, oder
  // eine, zu der das feste Startbild nicht passt, könnte der nächste Neustart
  // nicht bauen; dann bleibt der Aufbau, wie er ist.
  tVersuch Neu = Aufbau();
  std::string Grund = Teil.pruefe(Text, Neu);
  if (Grund.empty()) Grund = pruefeSichtbar(Neu);
  if (Grund.empty()) Grund = pruefeVersuch(Neu);
  if (!Grund.empty()) return Grund;
  Aufbau() = std::move(Neu);
  if (Takt != 0) setInterval(Taktintervall(Aufbau()));
  Ansicht.zeigeStarttipp(Starttipp(Aufbau().Tempo));
  if (istGemerkt(Teil.Name())) Ansicht.merke(Teil.Name(), Teil.schreibe(Aufbau()));
  return {};
}

int32_t TLaufsteuerung::klickeQuadrat(int32_t Spalte, int32_t Zeile)
{
  if (Takt != 0 || !Welt || Spalte < 0 || Zeile < 0 || Spalte >= Welt->Spalten() || Zeile >= Welt->Zeilen()) return 0;
  // Reihum durch die Strategien im Spiel: mit pawlow auch durch ihn
  const int32_t Typ = Welt->Feld(Spalte, Zeile).Typ % Strategienzahl(Welt->Versuch) + 1;
  // Ein Klick und das Ziehen danach gehen mit einem "Zurück" zurück.
  merkeRueckweg();
  maleQuadrat(Spalte, Zeile, Typ);
  return Typ;
}

void TLaufsteuerung::maleQuadrat(int32_t Spalte, int32_t Zeile, int32_t Typ)
{
  if (Takt != 0 || !Welt || Spalte < 0 || Zeile < 0 || Spalte >= Welt->Spalten() || Zeile >= Welt->Zeilen()) return;
  if (Typ < naiv || Typ > Strategienzahl(Welt->Versuch)) return;
  if (Welt->Feld(Spalte, Zeile).Typ == Typ) return;
  tPartner& P = Welt->aendereFeld(Spalte, Zeile);
  P.Typ = P.NeuerTyp = Typ;
  GitterVonHand = true;
  vonHand = true;
  Welt->zeichne();
  Ansicht.zeigeGitter();
  Ansicht.zeigeZaehlung(Zaehlungstext(*Welt));
  if (Diagramm) Diagramm->ersetzeLetzten(Welt->Zaehlung());
}

void TLaufsteuerung::merkeGitterAlsStartbild()
{
  // Das Gitter bestimmt auch die Größe: eine andere, die erst der nächste
  // Neustart gebaut hätte, passte nicht mehr zu ihm.
  if (Welt) gitterAlsStartbild(Aufbau());
}

void TLaufsteuerung::gitterAlsStartbild(tVersuch& V) const
{
  V.Startbild = Welt->Bild();
  V.Spalten = Welt->Spalten();
  V.Zeilen = Welt->Zeilen();
}

tVersuch TLaufsteuerung::Linkaufbau()
{
  tVersuch V = Aufbau();
  if (GitterVonHand && Welt) gitterAlsStartbild(V);
  return V;
}

void TLaufsteuerung::halteZeigerImGitter()
{
  if (!Welt) return;
  zeigerSpalte = std::clamp(zeigerSpalte, 0, Welt->Spalten() - 1);
  zeigerZeile = std::clamp(zeigerZeile, 0, Welt->Zeilen() - 1);
}

bool TLaufsteuerung::bewegeZeiger(int32_t dSpalte, int32_t dZeile)
{
  if (Takt != 0 || !Welt) return false;
  const int32_t Spalte = zeigerSpalte, Zeile = zeigerZeile;
  zeigerSpalte += dSpalte;
  zeigerZeile += dZeile;
  halteZeigerImGitter();
  return Spalte != zeigerSpalte || Zeile != zeigerZeile;
}

int32_t TLaufsteuerung::klickeZeiger()
{
  halteZeigerImGitter();
  return klickeQuadrat(zeigerSpalte, zeigerZeile);
}

void TLaufsteuerung::schalteLauf()
{
  if (Takt != 0)
    bStopClick();
  else
    bStartClick();
}

void TLaufsteuerung::bStartClick()
{
  if (Diagramm) Diagramm->Init();
  setInterval(Taktintervall(Aufbau()));
}

void TLaufsteuerung::bStopClick() { setInterval(0); }

void TLaufsteuerung::bNeustartClick()
{
  // Ein neuer Lauf, vielleicht in anderer Größe: zurück geht es nur in ihm.
  Rueckweg.clear();
  Zuruecksetzen();
  if (Diagramm) Diagramm->Init();
}

void TLaufsteuerung::Timer1Timer()
{
  merkeRueckweg();
  Welt->Schritt();
  Generation = Generation + 1;
  Ansicht.zeigeGeneration(std::to_string(Generation));
  Ansicht.zeigeGitter();
  Ansicht.zeigeZaehlung(Zaehlungstext(*Welt));
  if (Diagramm) Diagramm->merke(Welt->Zaehlung());
}

void TLaufsteuerung::merkeRueckweg()
{
  if (!Welt) return;
  const auto Partner = static_cast<size_t>(Welt->Partnerzahl());
  const size_t Platz =
      std::min(RueckschritteHoechstens, std::max<size_t>(1, RueckwegBytes / (Partner * sizeof(tPartnerstand) + 1)));
  // Den ältesten Stand wiederverwenden, wenn der Weg voll ist: so bleibt der
  // Speicher im Lauf derselbe.
  tRueckstand Neu;
  if (Rueckweg.size() >= Platz) {
    Neu = std::move(Rueckweg.front());
    Rueckweg.pop_front();
  }
  while (Rueckweg.size() >= Platz) Rueckweg.pop_front();
  Neu.Partner.resize(Partner);
  size_t i = 0;
  for (int32_t c = 0; c < Welt->Spalten(); ++c)
    for (int32_t r = 0; r < Welt->Zeilen(); ++r) {
      const tPartner& P = Welt->Feld(c, r);
      uint8_t Bits = 0;
      for (int32_t d = 1; d <= 8; ++d)
        if (P.Gedaechtnis[d]) Bits |= static_cast<uint8_t>(1u << (d - 1));
      Neu.Partner[i++] = {P.Gewinn, static_cast<uint8_t>(P.Typ), static_cast<uint8_t>(P.NeuerTyp), Bits};
    }
  Neu.Zufall = Zufallsbereich::jetzt();
  Neu.Generation = Generation;
  Neu.Verlaufslaenge = Diagramm ? Diagramm->Verlauf.size() : 0;
  Neu.Zaehlung = Welt->Zaehlung();
  Rueckweg.push_back(std::move(Neu));
}

bool TLaufsteuerung::bZurueckClick()
{
  if (Takt != 0 || !Welt || Rueckweg.empty()) return false;
  tRueckstand& S = Rueckweg.back();
  if (S.Partner.size() != static_cast<size_t>(Welt->Partnerzahl())) {
    Rueckweg.clear();
    return false;
  }
  size_t i = 0;
  for (int32_t c = 0; c < Welt->Spalten(); ++c)
    for (int32_t r = 0; r < Welt->Zeilen(); ++r) {
      tPartner& P = Welt->aendereFeld(c, r);
      const tPartnerstand& Q = S.Partner[i++];
      P.Gewinn = Q.Gewinn;
      P.Typ = Q.Typ;
      P.NeuerTyp = Q.NeuerTyp;
      for (int32_t d = 1; d <= 8; ++d) P.Gedaechtnis[d] = (Q.Gedaechtnis >> (d - 1)) & 1u;
    }
  RandArt = S.Zufall.Art;
  RandSeed = S.Zufall.Kongruenz;
  RandPcg = S.Zufall.Pcg;
  Generation = S.Generation;
  if (Diagramm) Diagramm->kuerzeVerlauf(S.Verlaufslaenge, S.Zaehlung);
  Rueckweg.pop_back();
  Welt->zeichne();
  Ansicht.zeigeGeneration(std::to_string(Generation));
  Ansicht.zeigeGitter();
  Ansicht.zeigeZaehlung(Zaehlungstext(*Welt));
  return true;
}

void TLaufsteuerung::Gitterbild(TBitmap& Ziel) const
{
  if (Welt) Welt->Gitterbild(Ziel);
}

void TLaufsteuerung::bEinzelschrittClick() { Timer1Timer(); }

void TLaufsteuerung::bDiagrammClick()
{
  if (!Diagramm) return;
  if (Diagramm->Visible())
    Diagramm->Hide();
  else
    Diagramm->Show();
}

// Sofort, was auch läuft; wo das Programm nicht enden kann (die Seite), steht
// der Takt dann still. Nur wo von Hand gesetzte Quadrate verloren gingen, erst
// die Frage: ein versehentlicher Druck auf "Ende" kostete sonst ein gemaltes Gitter.
void TLaufsteuerung::bEndeClick()
{
  if (vonHand && !Ansicht.frage(Endefrage)) return;
  setInterval(0);
  Ansicht.beende();
}

TProgramm::~TProgramm()
{
  // Das Diagramm zuerst: nach ihm plottet keine Generation mehr.
  if (Diagramm == Diagrammfenster.get()) Diagramm = nullptr;
  Diagrammfenster.reset();
  Hauptfenster.reset();
}

TProgramm starteProgramm(std::optional<uint32_t> Startwert,
                         const std::function<std::unique_ptr<TLaufsteuerung>()>& erzeugeHauptfenster,
                         const std::function<std::unique_ptr<TDiagrammAnsicht>(TDiagramm&)>& erzeugeDiagrammfenster,
                         const tVersuch& Aufbau)
{
  TProgramm P;
  if (Startwert)
    RandSeed = *Startwert;
  else
    Randomize();
  P.Startwert = RandSeed;

  // FormCreate erreicht das Fenster über Form1; die Variable muss also schon
  // gesetzt sein, wenn es läuft.
  P.Hauptfenster = erzeugeHauptfenster();
  Form1 = P.Hauptfenster.get();
  Form1->Anfangsaufbau = Aufbau;
  Form1->Startwert = P.Startwert;
  Form1->FormCreate();
  Form1->Ansicht.zeigeStartwert("Startwert " + std::to_string(P.Startwert));

  P.Diagrammfenster = std::make_unique<TDiagramm>();
  Diagramm = P.Diagrammfenster.get();
  Diagramm->Fenster = erzeugeDiagrammfenster(*Diagramm);
  Diagramm->beginneVerlauf(Welt->Zaehlung());
  Diagramm->FormCreate();
  return P;
}
