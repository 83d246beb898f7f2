#include "ui/uMarktgitter.h"

#include "platform/Zufall.h"

int32_t Generation = 0;
TLaufsteuerung* Form1 = nullptr;

void Zuruecksetzen()
{
  Generation = 0;
  Form1->Ansicht.zeigeGeneration(std::to_string(Generation));
  Welt->Init();
  Form1->Ansicht.zeigeGitter();
  Form1->Ansicht.zeigeZaehlung(Zaehlungstext(*Welt));
}

std::string Zaehlungstext(const tWelt& W)
{
  const tZaehlung Z = W.Zaehlung();
  const int32_t(&Anzahl)[HoechsteStrategie + 1] = Z.Anzahl;
  std::string Text;
  // pawlow nur, wenn er mitspielt: sonst bleibt die Zeile, wie sie war.
  for (int32_t t = naiv; t <= Strategienzahl(W.Versuch); ++t)
    Text += std::string(t == naiv ? "" : " · ") + Strategiename[t] + " " + std::to_string(Anzahl[t]);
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
  Welt->zeichne();
  Ansicht.zeigeGitter();
  if (!Diagramm) return;
  Diagramm->Image1.neu(Diagramm->Image1.Breite(), Diagramm->Image1.Hoehe());
  Diagramm->zeichneLegende();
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
  return {};
}

int32_t TLaufsteuerung::klickeQuadrat(int32_t Spalte, int32_t Zeile)
{
  if (Takt != 0 || !Welt || Spalte < 0 || Zeile < 0 || Spalte >= Welt->Spalten() || Zeile >= Welt->Zeilen()) return 0;
  // Reihum durch die Strategien im Spiel: mit pawlow auch durch ihn
  const int32_t Typ = Welt->Feld(Spalte, Zeile).Typ % Strategienzahl(Welt->Versuch) + 1;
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
  Welt->zeichne();
  Ansicht.zeigeGitter();
  Ansicht.zeigeZaehlung(Zaehlungstext(*Welt));
}

void TLaufsteuerung::merkeGitterAlsStartbild()
{
  // Das Gitter bestimmt auch die Größe: eine andere, die erst der nächste
  // Neustart gebaut hätte, passte nicht mehr zu ihm.
  if (!Welt) return;
  tVersuch& V = Aufbau();
  V.Startbild = Welt->Bild();
  V.Spalten = Welt->Spalten();
  V.Zeilen = Welt->Zeilen();
}

void TLaufsteuerung::bStartClick()
{
  if (Diagramm) Diagramm->Init();
  setInterval(Taktintervall(Aufbau()));
}

void TLaufsteuerung::bStopClick() { setInterval(0); }

void TLaufsteuerung::bNeustartClick()
{
  Zuruecksetzen();
  if (Diagramm) Diagramm->Init();
}

void TLaufsteuerung::Timer1Timer()
{
  Welt->Schritt();
  Generation = Generation + 1;
  Ansicht.zeigeGeneration(std::to_string(Generation));
  Ansicht.zeigeGitter();
  Ansicht.zeigeZaehlung(Zaehlungstext(*Welt));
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
// der Takt dann still.
void TLaufsteuerung::bEndeClick()
{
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
  Form1->FormCreate();
  Form1->Ansicht.zeigeStartwert("Startwert " + std::to_string(P.Startwert));

  P.Diagrammfenster = std::make_unique<TDiagramm>();
  Diagramm = P.Diagrammfenster.get();
  Diagramm->Fenster = erzeugeDiagrammfenster(*Diagramm);
  Diagramm->FormCreate();
  return P;
}
