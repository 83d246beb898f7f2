#include "model/uWelt.h"

#include "model/Gezeichnet.h"
#include "model/Rechengitter.h"
#include "ui/uDiagramm.h"

#include <algorithm>
#include <cstring>
#include <span>

thread_local constinit tWelt* Welt = nullptr;

tWelt::tWelt(TCanvas* Canvas, const tVersuch& Aufbau) : Versuch(Aufbau), Flaeche(Canvas) { baue(); }

tWelt::~tWelt() = default;

void tWelt::setzeRechenthreads(int32_t Threads, int32_t AbPartnern)
{
  Rechenthreads = Threads;
  TeilenAbPartnern = AbPartnern;
  Gitter->setzeThreads(Threads, AbPartnern);
}

void tWelt::baue()
{
  SpaltenZahl = Versuch.Spalten;
  ZeilenZahl = Versuch.Zeilen;
  const tGitterlage Lage_ = Lage();
  Gitter.reset();
  Gezeichnet.reset();
  Bildgezeichnet.reset();
  Partner.clear();
  Partner.shrink_to_fit();
  Partner.reserve(static_cast<size_t>(Partnerzahl()));
  for (int32_t c = 0; c < SpaltenZahl; ++c)
    for (int32_t r = 0; r < ZeilenZahl; ++r) Partner.emplace_back(Flaeche, c, r, Lage_);

  for (tPartner& P : Partner) {
    for (int32_t d = 1; d <= 8; ++d) {
      const int32_t c = (P.Spalte + RichtungSpalte[d] + SpaltenZahl) % SpaltenZahl;
      const int32_t r = (P.Zeile + RichtungZeile[d] + ZeilenZahl) % ZeilenZahl;
      P.Nachbar[d - 1] = &Partner[static_cast<size_t>(c * ZeilenZahl + r)];
    }
    P.Versuch = &Versuch;
  }
  Gitter = std::make_unique<Rechengitter>(Partner.data(), SpaltenZahl, ZeilenZahl, Versuch);
  Gitter->setzeThreads(Rechenthreads, TeilenAbPartnern);
  // Mit Nullen auf volle 64 Bytes, für den Vergleich der gezeichneten Quadrate
  // (acht Bytes auf einmal) und das Zählen im Gitter (ein Vektor auf einmal)
  Typen.assign((Partner.size() + 63) / 64 * 64, 0);
  Gezeichnet = std::make_unique<tGezeichnet>(Partner.data(), Partner.size(), Lage_);
  PartnerAktuell = true;
  GitterAktuell = false;
}

void tWelt::Init()
{
  if (const std::string Grund = pruefeVersuch(Versuch); !Grund.empty()) throw Versuchsfehler(Grund);
  if (Versuch.Spalten != SpaltenZahl || Versuch.Zeilen != ZeilenZahl) baue();
  // Jeder Partner zöge und zeichnete für sich; die Quadrate überlappen nicht,
  // also gleicht es dem, erst alle zu ziehen und dann alle zu zeichnen.
  // neuBelegen setzt alles, was das Gitter zurückschriebe: der Stand darin ist vergessen.
  for (tPartner& P : Partner) P.neuBelegen();
  PartnerAktuell = true;
  GitterAktuell = false;
  if (!Flaeche->Bild) return;
  liesTypen();
  Gezeichnet->zeichneAlle(*Flaeche, Typen.data());
}

tStartbild tWelt::Bild() const
{
  tStartbild B(SpaltenZahl, ZeilenZahl);
  const size_t Z = static_cast<size_t>(ZeilenZahl);
  for (size_t p = 0; p < Partner.size(); ++p)
    B[p / Z][p % Z] = static_cast<int8_t>(PartnerAktuell ? Partner[p].Typ : Typen[p]);
  return B;
}

tZaehlung tWelt::Zaehlung() const
{
  tZaehlung Z;
  if (PartnerAktuell) {
    // Vier Zähler je Wort zu 16 Bit und vier unabhängige Summen: ein Feld, das
    // jeder Partner an seinem Typ hochzählt, ließe jeden auf den vorigen
    // gleichen Typs warten. Typ 4 bis 7 zählen im zweiten Wort. Vor einem
    // Überlauf wandern die Zähler in Z.
    static constexpr uint64_t Einheit[8] = {1, uint64_t{1} << 16, uint64_t{1} << 32, uint64_t{1} << 48,
                                            1, uint64_t{1} << 16, uint64_t{1} << 32, uint64_t{1} << 48};
    const tPartner* const P = Partner.data();
    const size_t n = Partner.size();
    int64_t G[4] = {};
    for (size_t Anfang = 0; Anfang < n;) {
      const size_t Ende = std::min(n, Anfang + 65532);
      uint64_t N[4] = {}, Oben[4] = {};
      size_t i = Anfang;
      for (; i + 4 <= Ende; i += 4)
        for (size_t j = 0; j < 4; ++j) {
          const int32_t t = P[i + j].Typ & 7;
          (t < 4 ? N : Oben)[j] += Einheit[t];
          G[j] += P[i + j].Gewinn;
        }
      for (; i < Ende; ++i) {
        const int32_t t = P[i].Typ & 7;
        (t < 4 ? N : Oben)[0] += Einheit[t];
        G[0] += P[i].Gewinn;
      }
      const uint64_t Zaehler = N[0] + N[1] + N[2] + N[3];
      const uint64_t ZaehlerOben = Oben[0] + Oben[1] + Oben[2] + Oben[3];
      for (int32_t t = 0; t < 4; ++t) Z.Anzahl[t] += static_cast<int32_t>((Zaehler >> (16 * t)) & 0xFFFF);
      Z.Anzahl[pawlow] += static_cast<int32_t>(ZaehlerOben & 0xFFFF);
      Anfang = Ende;
    }
    Z.Gesamtgewinn = G[0] + G[1] + G[2] + G[3];
    return Z;
  }
  // Aus den Typen nach der Generation und den Gewinnen im Gitter
  return Gitter->Zaehlung(Typen.data());
}

const tPartner& tWelt::Feld(int32_t c, int32_t r) const
{
  synchronisiere();
  return Partner[static_cast<size_t>(c * ZeilenZahl + r)];
}

tPartner& tWelt::aendereFeld(int32_t c, int32_t r)
{
  synchronisiere();
  GitterAktuell = false;
  return Partner[static_cast<size_t>(c * ZeilenZahl + r)];
}

void tWelt::synchronisiere() const
{
  if (PartnerAktuell) return;
  Gitter->schreibeZurueck();
  PartnerAktuell = true;
}

// Die Phasen einzeln rechnen auf den Partnern.
void tWelt::Handel()
{
  synchronisiere();
  Gitter->Handel();
  GitterAktuell = false;
}

void tWelt::Wahl()
{
  synchronisiere();
  Gitter->Wahl();
  GitterAktuell = false;
}

void tWelt::Wechsel()
{
  synchronisiere();
  for (tPartner& P : Partner) P.Typ = P.NeuerTyp;
  GitterAktuell = false;
}

void tWelt::Generation()
{
  if (Versuch.Takt == tTakt::Asynchron) return asynchron();
  if (!GitterAktuell) Gitter->liesEin();
  Gitter->Generation(Typen.data());
  GitterAktuell = true;
  PartnerAktuell = false;
}

void tWelt::asynchron()
{
  // Nach der Regel, Partner für Partner: jeder Schritt liest, was der vorige
  // eben schrieb, so gibt es nichts, was ein Gitter für alle zugleich rechnete.
  const int32_t N = Partnerzahl();
  for (int32_t k = 0; k < N; ++k) Partnerschritt(Random(N));
  liesTypen();
}

void tWelt::Partnerschritt(int32_t i)
{
  synchronisiere();
  GitterAktuell = false;
  tPartner& P = Partner[static_cast<size_t>(i)];
  P.spiele();
  for (const int32_t d : Richtungen(Versuch.Nachbarschaft)) P.nachbar(d).spiele();
  P.waehle();
  P.irrt();
  P.Typ = P.NeuerTyp;
}

void tWelt::zeichne()
{
  // Alle Partner zeichnen auf dieselbe Fläche; ohne Bild (kontorlauf ohne
  // Gitterbild) bliebe jedes Quadrat ohnehin ungezeichnet.
  if (!Flaeche->Bild) return;
  // Die Typen, wie sie jetzt sind: seit der letzten Generation kann jemand sie gesetzt haben.
  liesTypen();
  Gezeichnet->zeichne(*Flaeche, Typen.data());
}

void tWelt::Gitterbild(TBitmap& Ziel, int32_t Teilung)
{
  const tGitterlage Lage = ::Bildlage(SpaltenZahl, ZeilenZahl, Teilung);
  if (Ziel.Breite() != Lage.Breite() || Ziel.Hoehe() != Lage.Hoehe()) Ziel.neu(Lage.Breite(), Lage.Hoehe(), clBtnFace);
  if (!Bildgezeichnet || Bildgezeichnet->Lage != Lage)
    Bildgezeichnet = std::make_unique<tGezeichnet>(Partner.data(), Partner.size(), Lage);
  // Breite Rahmen reichten in die Lücken, die sonst niemand zeichnet.
  Ziel.Canvas.Pen.Width = 1;
  liesTypen();
  Bildgezeichnet->zeichne(Ziel.Canvas, Typen.data());
}

void tWelt::liesTypen()
{
  if (!PartnerAktuell) return;
  // Über lokale Zeiger: ein Byte, das über einen Zeiger geschrieben wird, könnte
  // sonst auch die Vektoren selbst ändern, und jede Runde läse sie neu.
  uint8_t* T = Typen.data();
  const tPartner* P = Partner.data();
  for (size_t p = 0, n = Partner.size(); p < n; ++p) T[p] = static_cast<uint8_t>(P[p].Typ);
}

void tWelt::Schritt()
{
  // Ohne Diagramm (die Welt allein in Tests) gibt es nichts zu plotten.
  if (Diagramm) Diagramm->zeichne();
  Generation();
  // Ein Quadrat hängt nur am Typ seines Partners: die Geänderten stehen in Typen,
  // ohne die Partner ein weiteres Mal zu lesen.
  if (Flaeche->Bild) Gezeichnet->zeichne(*Flaeche, Typen.data());
  if (Diagramm) Diagramm->zeichne();
}
