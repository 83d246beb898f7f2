// Das Programm im Browser: derselbe Kern wie im Fenster, die Seite liefert nur
// Knöpfe, Zeitgeber, Leinwände und Schrift. Ein Klick geht an denselben Handler
// der Laufsteuerung wie im Fenster; danach kommt auf die Leinwände, was sich
// geändert hat.

#include "model/uWelt.h"
#include "platform/TBitmap.h"
#include "platform/TCanvas.h"
#include "platform/Zufall.h"
#include "reihe/Schreiber.h"
#include "ui/uDiagramm.h"
#include "ui/uMarktgitter.h"
#include "web/Seite.h"

#include <emscripten.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Was nur die Seite kann, in ihrem Skript (Kontor in der Seite).
// clang-format off
EM_JS(void, seiteZeitgeber, (int32_t Intervall), { Kontor.zeitgeber(Intervall); });
EM_JS(void, seiteGeneration, (const char* Text), { Kontor.generation(UTF8ToString(Text)); });
EM_JS(void, seiteZaehlung, (const char* Text), { Kontor.zaehlung(UTF8ToString(Text)); });
EM_JS(void, seiteStartwert, (const char* Text), { Kontor.startwert(UTF8ToString(Text)); });
EM_JS(void, seiteStarttipp, (const char* Text), { Kontor.starttipp(UTF8ToString(Text)); });
EM_JS(void, seiteMale, (int32_t Leinwand, const uint8_t* Rgba, int32_t Breite, int32_t Hoehe),
      { Kontor.male(Leinwand, Rgba, Breite, Hoehe); });
EM_JS(void, seiteTafel, (bool Sichtbar), { Kontor.tafel(Sichtbar); });
EM_JS(int32_t, seiteAnzeigeBreite, (), { return Kontor.anzeigeGroesse()[0]; });
EM_JS(int32_t, seiteAnzeigeHoehe, (), { return Kontor.anzeigeGroesse()[1]; });
EM_JS(void, seiteBeendet, (), { Kontor.beendet(); });
EM_JS(void, seiteNeueGroesse, (), { Kontor.neueGroesse(); });
EM_JS(void, seiteMerke, (const char* Name, const char* Wert), { Kontor.merke(UTF8ToString(Name), UTF8ToString(Wert)); });
EM_JS(bool, seiteFrage, (const char* Text), { return Kontor.frage(UTF8ToString(Text)); });
EM_JS(void, seiteZaehlposten, (int32_t i, const char* Name, int32_t Anzahl, uint32_t Farbe),
      { Kontor.zaehlposten(i, UTF8ToString(Name), Anzahl, Farbe); });
EM_JS(void, seiteMiss, (const char* Name, int32_t Groesse, const char* Text, int32_t* Mass),
      { Kontor.schrift.miss(UTF8ToString(Name), Groesse, UTF8ToString(Text), Mass); });
EM_JS(void, seiteMaske, (const char* Name, int32_t Groesse, const char* Text, uint8_t* Maske, int32_t Breite,
                         int32_t Hoehe),
      { Kontor.schrift.maske(UTF8ToString(Name), Groesse, UTF8ToString(Text), Maske, Breite, Hoehe); });
// clang-format on

namespace {

// Die Leinwände der Seite, wie Kontor.male sie zählt
enum Leinwand : int32_t { lwGitter = 0, lwLegende = 1, lwAnzeige = 2 };

// So groß wird das Gitterbild auf der Leinwand höchstens, in Pixeln des Geräts:
// es liegt zweimal im Heap (Bild und Kopie für die Leinwand), bei 50 Quadraten
// je Seite in Teilung 64 gut 80 MB.
constexpr int32_t GroessteBildseite = 64 * Groesse;

// Der Platz, den die Seite dem Gitter gibt, in Pixeln des Geräts; −1: so viel es braucht
struct tPlatz {
  int32_t Breite = -1;
  int32_t Hoehe = -1;
  double Dichte = 1.0;  // Pixel des Geräts je Pixel der Seite
  bool Vollbild = false;
};

// Die Teilung des Gitters auf der Leinwand: in Pixeln des Geräts so groß wie im
// Programm (die Grundteilung dieser Größe mal der Dichte, auf ganze Pixel),
// kleiner, wo das Bild so nicht in den Platz passt, und im Vollbild so groß, wie
// es passt. Nie unter 3, außer die Grundteilung ist schon kleiner.
struct tTeilungswahl {
  int32_t Teilung;
  bool Verkleinert;  // kleiner als im Programm, weil der Platz fehlt
};
tTeilungswahl waehleTeilung(const tPlatz& P, int32_t Spalten, int32_t Zeilen)
{
  const int32_t Grund = Grundteilung(Spalten, Zeilen);
  const int32_t Unten = std::min(3, Grund);
  const int32_t Oben = std::max(Unten, GroessteBildseite / std::max(Spalten, Zeilen));
  // Je Achse (Platz + 1) / Quadrate: mit einer Lücke von einem Pixel genau im
  // Platz; wo die Lücke breiter ist oder fehlt, misst die Lage des Kerns nach.
  int32_t Passt = Oben;
  if (P.Breite >= 0) Passt = std::min(Passt, (P.Breite + 1) / Spalten);
  if (P.Hoehe >= 0) Passt = std::min(Passt, (P.Hoehe + 1) / Zeilen);
  Passt = std::max(Passt, Unten);
  const auto passt = [&](int32_t T) {
    const tGitterlage L = Bildlage(Spalten, Zeilen, T);
    return (P.Breite < 0 || L.Breite() <= P.Breite) && (P.Hoehe < 0 || L.Hoehe() <= P.Hoehe);
  };
  while (Passt > Unten && !passt(Passt)) --Passt;
  const int32_t Wie = std::max(1, static_cast<int32_t>(std::floor(Grund * P.Dichte)));
  const int32_t Teilung = std::clamp(P.Vollbild ? Passt : std::min(Passt, Wie), Unten, Oben);
  return {Teilung, Teilung < Wie};
}

// Ein Bild als RGBA-Bytes für die Leinwand. Die Pixel des Kerns sind
// 0xFFRRGGBB, im Speicher also B, G, R, A; eine Leinwand will R, G, B, A.
class Leinwandbild {
 public:
  const uint8_t* uebernimm(const TPixelfeld& Quelle, int32_t X0, int32_t Y0, int32_t B, int32_t H)
  {
    Breite = B;
    Hoehe = H;
    Rgba.resize(static_cast<size_t>(B) * H);
    for (int32_t y = 0; y < H; ++y) {
      const uint32_t* Von = Quelle.Zeile(Y0 + y) + X0;
      uint32_t* Nach = Rgba.data() + static_cast<size_t>(y) * B;
      for (int32_t x = 0; x < B; ++x) {
        const uint32_t p = Von[x];
        Nach[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
      }
    }
    return reinterpret_cast<const uint8_t*>(Rgba.data());
  }
  void male(Leinwand Nr) const { seiteMale(Nr, reinterpret_cast<const uint8_t*>(Rgba.data()), Breite, Hoehe); }

 private:
  std::vector<uint32_t> Rgba;
  int32_t Breite = 0, Hoehe = 0;
};

// Text setzt der Browser mit seiner Schrift in eine Maske; hier wird sie in
// der Farbe des Textes ins Bild gemischt. Mit Kantenglättung: ohne sie zerfallen
// die Glyphen des Browsers bei 11 Pixeln, anders als die Qts ohne Glättung.
class TSeitenschrift : public TSchriftsatz {
 public:
  Mass miss(const TFont& Schrift, std::string_view Text) override
  {
    const std::string T(Text);
    int32_t M[2] = {0, 0};
    seiteMiss(Schrift.Name.c_str(), Schrift.Groesse, T.c_str(), M);
    return Mass{M[0], M[1]};
  }

  void setze(const TPixelfeld& Feld, int32_t X, int32_t Y, const TFont& Schrift, std::string_view Text) override
  {
    const Mass M = miss(Schrift, Text);
    if (M.Breite <= 0 || M.Hoehe <= 0 || !Feld.Pixel) return;
    const std::string T(Text);
    Maske.assign(static_cast<size_t>(M.Breite) * M.Hoehe, 0);
    seiteMaske(Schrift.Name.c_str(), Schrift.Groesse, T.c_str(), Maske.data(), M.Breite, M.Hoehe);
    const uint32_t Farbe = alsPixel(Schrift.Color);
    for (int32_t y = 0; y < M.Hoehe; ++y) {
      if (Y + y < 0 || Y + y >= Feld.Hoehe) continue;
      uint32_t* Zeile = Feld.Zeile(Y + y);
      for (int32_t x = 0; x < M.Breite; ++x)
        if (X + x >= 0 && X + x < Feld.Breite)
          Zeile[X + x] = mische(Zeile[X + x], Farbe, Maske[static_cast<size_t>(y) * M.Breite + x]);
    }
  }

  // Grund und Farbe im Verhältnis der Deckung, je Kanal gerundet
  static uint32_t mische(uint32_t Grund, uint32_t Farbe, uint32_t Deckung)
  {
    if (Deckung == 0) return Grund;
    uint32_t Pixel = 0xFF000000u;
    for (int32_t Kanal = 0; Kanal < 24; Kanal += 8) {
      const uint32_t g = (Grund >> Kanal) & 0xFFu, f = (Farbe >> Kanal) & 0xFFu;
      Pixel |= ((g * (255 - Deckung) + f * Deckung + 127) / 255) << Kanal;
    }
    return Pixel;
  }

 private:
  std::vector<uint8_t> Maske;  // Deckung je Pixel, 0 bis 255
};

// Die Tafel "Diagramm" der Seite
class TDiagrammTafel : public TDiagrammAnsicht {
 public:
  void Show() override
  {
    Sichtbar = true;
    seiteTafel(true);
  }
  void Hide() override
  {
    Sichtbar = false;
    seiteTafel(false);
  }
  bool Visible() const override { return Sichtbar; }
  TGroesse AnzeigeGroesse() const override { return TGroesse{seiteAnzeigeBreite(), seiteAnzeigeHoehe()}; }
  // Gemerkt und nach dem Handler gezeigt: zeichne meldet sich zweimal je Generation.
  void zeigeAn(const TBitmap& Bild) override
  {
    if (Diagramm && &Bild == &Diagramm->Image1)
      LegendeNeu = true;
    else
      AnzeigeNeu = true;
  }

  bool Sichtbar = false;
  bool LegendeNeu = false;
  bool AnzeigeNeu = false;
};

// Das Hauptfenster der Seite: zeigt, was die Laufsteuerung meldet, auf den
// Leinwänden und im Zähler; der Takt ist ein Zeitgeber der Seite.
class TSeite : public TMarktgitterAnsicht, public TLaufsteuerung {
 public:
  TSeite() : TLaufsteuerung(static_cast<TMarktgitterAnsicht&>(*this)) {}

  void zeigeGitter() override { GitterNeu = true; }
  void zeigeGeneration(const std::string& Text) override { seiteGeneration(Text.c_str()); }
  void zeigeZaehlung(const std::string& Text) override
  {
    seiteZaehlung(Text.c_str());
    // Die große Zählung beim Vorführen, je Strategie mit der Farbe ihrer Quadrate als 0xRRGGBB
    int32_t i = 0;
    for (const tZaehlposten& P : Zaehlposten(*Welt))
      seiteZaehlposten(i++, P.Name, P.Anzahl, alsPixel(Farbsatz->Quadrat[P.Typ]) & 0xFFFFFFu);
  }
  void zeigeStartwert(const std::string& Text) override { seiteStartwert(Text.c_str()); }
  void zeigeStarttipp(const std::string& Text) override { seiteStarttipp(Text.c_str()); }
  void setzeTakt(int32_t Millisekunden) override { seiteZeitgeber(Millisekunden); }
  void merke(std::string_view Name, const std::string& Wert) override
  {
    seiteMerke(std::string(Name).c_str(), Wert.c_str());
  }
  // Eine Seite kann den Browser nicht beenden: der Takt steht, und die Seite
  // sperrt ihre Knöpfe.
  void beende() override
  {
    Beendet = true;
    seiteBeendet();
  }
  // Ein confirm der Seite: hält wie ein Dialog alles an, bis die Antwort da ist.
  bool frage(const std::string& Text) override { return seiteFrage(Text.c_str()); }

  TDiagrammTafel* Tafel = nullptr;  // gehört dem Diagramm
  Leinwandbild Gitter, Legende, Anzeige;
  // Wie weit die Quadrate auf der Leinwand auseinander liegen, in Pixeln des
  // Geräts; gewählt für den Platz und die Größe der Welt, die sie zeigt.
  tTeilungswahl Wahl{0, false};
  tPlatz Platz;
  int32_t GezeigtSpalten = 0, GezeigtZeilen = 0;
  double Dichte = 1.0;             // Pixel des Geräts je Pixel der Seite, für die Legende
  TBitmap Gross{1, 1, clBtnFace};  // das Gitterbild, wie die Leinwand es zeigt
  bool GitterNeu = false;
  bool Beendet = false;
  double LetzterSchritt = 0;  // Dauer des letzten Ticks, in Millisekunden
};

TSeitenschrift Schrift;
TProgramm Programm;
TSeite* Seite = nullptr;
tVersuch Anfang;           // der Aufbau aus der Adresse, bis es die Welt gibt
TBitmap Sicherbild{1, 1};  // das Gitterbild für "Bild sichern", in der Grundteilung
Leinwandbild Sicherpixel;

// Wo die Quadrate auf der Leinwand liegen
tGitterlage Leinwandlage() { return Bildlage(Welt->Spalten(), Welt->Zeilen(), Seite->Wahl.Teilung); }

// Die Teilung für den Platz; eine andere zeichnet das Gitter neu.
void passeTeilungAn()
{
  TSeite& F = *Seite;
  const tTeilungswahl Wahl = waehleTeilung(F.Platz, Welt->Spalten(), Welt->Zeilen());
  if (Wahl.Teilung != F.Wahl.Teilung) F.GitterNeu = true;
  F.Wahl = Wahl;
}

// Nach jedem Handler: was sich geändert hat, auf die Leinwände
void zeigeGeaendertes()
{
  TSeite& F = *Seite;
  // Eine Welt anderer Größe (nach "Neustart") bekommt ihre Teilung, bevor sie
  // gezeichnet wird, und danach die Seite den Platz für das neue Bild.
  const bool NeueGroesse = Welt->Spalten() != F.GezeigtSpalten || Welt->Zeilen() != F.GezeigtZeilen;
  if (NeueGroesse) {
    F.GezeigtSpalten = Welt->Spalten();
    F.GezeigtZeilen = Welt->Zeilen();
    passeTeilungAn();
  }
  if (F.GitterNeu) {
    Welt->Gitterbild(F.Gross, F.Wahl.Teilung);
    F.Gitter.uebernimm(F.Gross.Bild, 0, 0, F.Gross.Breite(), F.Gross.Hoehe());
    F.Gitter.male(lwGitter);
    F.GitterNeu = false;
  }
  if (F.Tafel->LegendeNeu) {
    const TBitmap& B = Diagramm->Legende(F.Dichte);
    F.Legende.uebernimm(B.Bild, 0, 0, B.Breite(), B.Hoehe());
    F.Legende.male(lwLegende);
    F.Tafel->LegendeNeu = false;
  }
  if (F.Tafel->AnzeigeNeu) {
    const TBitmap& B = Diagramm->Anzeige;
    F.Anzeige.uebernimm(B.Bild, 0, 0, B.Breite(), B.Hoehe());
    F.Anzeige.male(lwAnzeige);
    F.Tafel->AnzeigeNeu = false;
  }
  if (NeueGroesse) seiteNeueGroesse();
}

// Ein Klick der Seite an die Laufsteuerung, solange das Programm nicht beendet ist
void klick(void (TLaufsteuerung::*Handler)())
{
  if (!Seite || Seite->Beendet) return;
  (Seite->*Handler)();
  zeigeGeaendertes();
}

// Randomize liest die monotone Uhr; im Browser beginnt die beim Laden der Seite
// bei 0 und ist grob, sodass ein Neuladen oft denselben Startwert gäbe. Hier
// dazu die Uhrzeit, die sich jede Millisekunde ändert.
uint32_t startwertAusDerUhr()
{
  Randomize();
  return RandSeed + static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

tVersuch& SeitenAufbau() { return Seite ? Seite->Aufbau() : Anfang; }
tVersuch SeitenLinkaufbau() { return Seite ? Seite->Linkaufbau() : Anfang; }

std::string setzeSeitenAufbau(const tAufbauteil& Teil, std::string_view Text)
{
  return Seite ? Seite->setzeAufbau(Teil, Text) : Teil.pruefe(Text, Anfang);
}

extern "C" {

// Der Start des Programms. MitStartwert: RandSeed = Startwert statt der Uhr.
// Gibt den benutzten Startwert zurück, damit die Seite ihn zeigt.
EMSCRIPTEN_KEEPALIVE uint32_t kontor_start(bool MitStartwert, uint32_t Startwert)
{
  if (Seite) return Programm.Startwert;
  Schriftsatz = &Schrift;
  Programm = starteProgramm(
      MitStartwert ? Startwert : startwertAusDerUhr(),
      [] {
        auto S = std::make_unique<TSeite>();
        Seite = S.get();
        return S;
      },
      [](TDiagramm&) {
        auto Tafel = std::make_unique<TDiagrammTafel>();
        Seite->Tafel = Tafel.get();
        return Tafel;
      },
      Anfang);
  // Anders als das Fenster zeichnet die Seite beim ersten Zeigen nicht neu und
  // setzt also nicht zurück: die Belegung nach FormCreate ist die, die man sieht.
  zeigeGeaendertes();
  return Programm.Startwert;
}

EMSCRIPTEN_KEEPALIVE void kontor_bStartClick() { klick(&TLaufsteuerung::bStartClick); }
EMSCRIPTEN_KEEPALIVE void kontor_bStopClick() { klick(&TLaufsteuerung::bStopClick); }
EMSCRIPTEN_KEEPALIVE void kontor_bNeustartClick() { klick(&TLaufsteuerung::bNeustartClick); }
EMSCRIPTEN_KEEPALIVE void kontor_bEinzelschrittClick() { klick(&TLaufsteuerung::bEinzelschrittClick); }
EMSCRIPTEN_KEEPALIVE void kontor_bDiagrammClick() { klick(&TLaufsteuerung::bDiagrammClick); }
EMSCRIPTEN_KEEPALIVE void kontor_bEndeClick() { klick(&TLaufsteuerung::bEndeClick); }

EMSCRIPTEN_KEEPALIVE void kontor_Timer1Timer()
{
  if (!Seite || Seite->Beendet) return;
  const double Beginn = emscripten_get_now();
  Seite->Timer1Timer();
  Seite->LetzterSchritt = emscripten_get_now() - Beginn;
  zeigeGeaendertes();
}

EMSCRIPTEN_KEEPALIVE void kontor_ComboBox1Change(int32_t ItemIndex)
{
  if (!Seite || Seite->Beendet) return;
  Diagramm->ComboBox1Change(ItemIndex);
}

// Die Farbsätze, nach ihrer Nummer: vor dem Start für den Start, danach für
// Gitter und Legende, wie "Kontrastfarben" im Fenster.
EMSCRIPTEN_KEEPALIVE int32_t kontor_farbsaetze() { return std::size(Farbsaetze); }
EMSCRIPTEN_KEEPALIVE const char* kontor_farbsatzname(int32_t i)
{
  return i >= 0 && i < kontor_farbsaetze() ? Farbsaetze[i]->Name : "";
}
EMSCRIPTEN_KEEPALIVE void kontor_farben(int32_t i)
{
  if (i < 0 || i >= kontor_farbsaetze()) return;
  if (!Seite) {
    Farbsatz = Farbsaetze[i];
    return;
  }
  if (Seite->Beendet) return;
  Seite->setzeFarben(*Farbsaetze[i]);
  // Die große Zählung in den Farben des Gitters
  Seite->zeigeZaehlung(Zaehlungstext(*Welt));
  zeigeGeaendertes();
}

// Was Bildschirmleser über die Farben hören, im Farbsatz, der gilt: das Gitter und die Legende
EMSCRIPTEN_KEEPALIVE const char* kontor_gitterfarben()
{
  static std::string Text;
  Text = Gitterfarbtext(*Farbsatz);
  return Text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kontor_legendentext()
{
  static std::string Text;
  Text = Legendentext(*Farbsatz);
  return Text.c_str();
}

// Der Platz für das Gitter in Pixeln des Geräts (−1: so viel es braucht), die
// Dichte des Schirms und ob die Seite im Vollbild steht; danach hat die Leinwand
// das Gitterbild in der Teilung, die dazu passt. Gibt 1, wenn es kleiner ist
// als im Programm, weil der Platz fehlt.
EMSCRIPTEN_KEEPALIVE int32_t kontor_passeAn(int32_t Breite, int32_t Hoehe, double Dichte, bool Vollbild)
{
  if (!Seite) return 0;
  Seite->Platz = tPlatz{Breite, Hoehe, Dichte, Vollbild};
  passeTeilungAn();
  zeigeGeaendertes();
  return Seite->Wahl.Verkleinert;
}

// Die Dichte des Schirms in Hundertsteln: die Legende kommt in seinen Pixeln,
// ihr Text in seiner Größe gesetzt. Beim Vorführen mal dem Maßstab der Schrift.
EMSCRIPTEN_KEEPALIVE void kontor_dichte(int32_t Hundertstel)
{
  const double Dichte = std::clamp(Hundertstel, 50, 400) / 100.0;
  if (!Seite || Dichte == Seite->Dichte) return;
  Seite->Dichte = Dichte;
  Seite->Tafel->LegendeNeu = true;
  zeigeGeaendertes();
}

// Ein Quadrat von Hand, wie ein Klick im Fenster, am Pixel x, y der Leinwand
// (das Skript rechnet die Stelle des Zeigers in ihre Pixel um); gibt den neuen
// Typ, 0 im Lauf oder neben dem Gitter. Auch die Lücke rechts und unter einem
// Quadrat trifft es: auf dem Schirm ist sie kaum zu sehen.
EMSCRIPTEN_KEEPALIVE int32_t kontor_klickeBei(int32_t x, int32_t y)
{
  if (!Seite || Seite->Beendet) return 0;
  const auto Q = Leinwandlage().QuadratBei(x, y, true);
  if (!Q) return 0;
  const int32_t Typ = Seite->klickeQuadrat(Q->Spalte, Q->Zeile);
  zeigeGeaendertes();
  return Typ;
}

// Der Tooltip des Quadrats am Pixel x, y der Leinwand, wie im Fenster; leer
// neben den Quadraten, auch in der Lücke zwischen ihnen
EMSCRIPTEN_KEEPALIVE const char* kontor_quadrattextBei(int32_t x, int32_t y)
{
  static std::string Text;
  Text.clear();
  if (!Seite || !Welt) return Text.c_str();
  if (const auto Q = Leinwandlage().QuadratBei(x, y, false)) Text = Quadrattext(*Welt, Q->Spalte, Q->Zeile);
  return Text.c_str();
}

// Beim Ziehen: das Quadrat am Pixel x, y der Leinwand auf den Typ des ersten
EMSCRIPTEN_KEEPALIVE void kontor_maleBei(int32_t x, int32_t y, int32_t Typ)
{
  if (!Seite || Seite->Beendet) return;
  const auto Q = Leinwandlage().QuadratBei(x, y, true);
  if (!Q) return;
  Seite->maleQuadrat(Q->Spalte, Q->Zeile, Typ);
  zeigeGeaendertes();
}

// "Zurück" (und Bild auf): eine Generation oder einen Klick zurück, nur im Halt
EMSCRIPTEN_KEEPALIVE void kontor_bZurueckClick()
{
  if (!Seite || Seite->Beendet) return;
  Seite->bZurueckClick();
  zeigeGeaendertes();
}

// Das Feld "Achsen und Zahlen": die Lehrsicht des Diagramms an oder aus; vom
// Benutzer gewählt gemerkt, aus der Adresse oder dem Gemerkten nicht noch einmal
EMSCRIPTEN_KEEPALIVE void kontor_achsen(bool an, bool merken)
{
  if (!Seite || Seite->Beendet) return;
  if (merken)
    Seite->setzeAchsen(an);
  else
    Diagramm->setzeAchsen(an);
  zeigeGeaendertes();
}

// Vorführen (V): die Kurven der Lehrsicht breiter
EMSCRIPTEN_KEEPALIVE void kontor_vortrag(bool an)
{
  if (!Seite || Seite->Beendet) return;
  Diagramm->setzeVortrag(an);
  zeigeGeaendertes();
}

// "Daten sichern": der Verlauf als CSV, wie kontorlauf --csv ihn schreibt; gilt
// bis zum nächsten Aufruf.
EMSCRIPTEN_KEEPALIVE const char* kontor_daten()
{
  static std::string Text;
  Text = Seite ? Verlaufsdaten(Seite->Startwert, Diagramm->Verlauf, Seite->Aufbau()) : std::string();
  return Text.c_str();
}

// "Bild sichern": das Gitterbild in der Grundteilung, wie kontorlauf --gitter es
// zeichnet, als RGBA; Breite und Höhe danach aus kontor_bildbreite und
// kontor_bildhoehe. Gilt bis zum nächsten Aufruf.
EMSCRIPTEN_KEEPALIVE const uint8_t* kontor_gitterbild()
{
  if (!Seite) return nullptr;
  Seite->Gitterbild(Sicherbild);
  return Sicherpixel.uebernimm(Sicherbild.Bild, 0, 0, Sicherbild.Breite(), Sicherbild.Hoehe());
}
EMSCRIPTEN_KEEPALIVE int32_t kontor_bildbreite() { return Sicherbild.Breite(); }
EMSCRIPTEN_KEEPALIVE int32_t kontor_bildhoehe() { return Sicherbild.Hoehe(); }

// Beim Vorführen: um wie viel die Schrift wächst, in einem Fenster so vieler Pixel Höhe
EMSCRIPTEN_KEEPALIVE double kontor_vorfuehrschrift(int32_t Hoehe) { return Vorfuehrschrift(Hoehe); }

// Der Zeiger der Tastatur: ein Quadrat weiter (Pfeiltasten, nur im Halt); gibt 1,
// wenn er sich bewegt hat.
EMSCRIPTEN_KEEPALIVE int32_t kontor_bewegeZeiger(int32_t dSpalte, int32_t dZeile)
{
  if (!Seite || Seite->Beendet) return 0;
  return Seite->bewegeZeiger(dSpalte, dZeile);
}

// Leertaste oder Enter auf dem Gitter: wie ein Klick auf das Quadrat unter dem Zeiger
EMSCRIPTEN_KEEPALIVE int32_t kontor_klickeZeiger()
{
  if (!Seite || Seite->Beendet) return 0;
  const int32_t Typ = Seite->klickeZeiger();
  zeigeGeaendertes();
  return Typ;
}

// Wo das Quadrat unter dem Zeiger auf der Leinwand liegt, in ihren Pixeln: links,
// oben, Seite. nullptr, wo kein Zeiger zu zeigen ist (im Lauf).
EMSCRIPTEN_KEEPALIVE const int32_t* kontor_zeiger()
{
  static int32_t Platz[3];
  if (!Seite || Seite->Beendet || Seite->Interval() != 0) return nullptr;
  const tGitterlage L = Leinwandlage();
  Platz[0] = L.QuadratLinks(Seite->ZeigerSpalte());
  Platz[1] = L.QuadratOben(Seite->ZeigerZeile());
  Platz[2] = L.Seite();
  return Platz;
}

// F5 oder B: im Lauf "Stop", sonst "Start"
EMSCRIPTEN_KEEPALIVE void kontor_schalteLauf() { klick(&TLaufsteuerung::schalteLauf); }

// Der Versuch ist weitergegeben (ein Link mit dem Gitter) oder gesichert: "Ende" fragt nicht mehr.
EMSCRIPTEN_KEEPALIVE void kontor_merkeGesichert()
{
  if (Seite) Seite->merkeGesichert();
}

// Die Anzeige hat eine neue Größe (beim Vorführen): der Plot beginnt darin neu.
EMSCRIPTEN_KEEPALIVE void kontor_diagrammNeu()
{
  if (!Seite || Seite->Beendet || !Diagramm) return;
  Diagramm->Init();
  zeigeGeaendertes();
}

// Das Gitter, wie es ist, als Startbild des nächsten Neustarts
EMSCRIPTEN_KEEPALIVE void kontor_gitterAlsStartbild()
{
  if (Seite) Seite->merkeGitterAlsStartbild();
}

// Der Link zu diesem Versuch ist kopiert: er gibt das Gitter weiter wie ein
// Sichern. Die eine Stelle, an der die Seite das meldet.
EMSCRIPTEN_KEEPALIVE void kontor_linkGemacht()
{
  // Der Link trägt das Gitter weiter: "Ende" verliert nichts mehr.
  if (Seite) Seite->merkeGesichert();
}

// Die Wahlen, die ein Neustart behält (Gemerkte), nach ihrer Nummer
EMSCRIPTEN_KEEPALIVE int32_t kontor_gemerkte() { return static_cast<int32_t>(std::size(Gemerkte)); }
EMSCRIPTEN_KEEPALIVE const char* kontor_gemerkt(int32_t i)
{
  static std::string Name;
  Name = i >= 0 && i < kontor_gemerkte() ? std::string(Gemerkte[static_cast<size_t>(i)]) : "";
  return Name.c_str();
}

// Die Einträge des Kombifelds "Schrittweite:" und der beim Start gewählte
EMSCRIPTEN_KEEPALIVE int32_t kontor_schrittweiten() { return SchrittweitenAnzahl; }
EMSCRIPTEN_KEEPALIVE const char* kontor_schrittweite(int32_t i)
{
  return i >= 0 && i < SchrittweitenAnzahl ? SchrittweitenTexte[i] : "";
}
EMSCRIPTEN_KEEPALIVE int32_t kontor_schrittweitevorgabe() { return SchrittweiteVorgabe; }

// Für die Messung: die Dauer des letzten Schritts, in Millisekunden
EMSCRIPTEN_KEEPALIVE double kontor_letzterSchritt() { return Seite ? Seite->LetzterSchritt : 0; }

// Für die Messung: belegte Bytes des Freispeichers und das Ende des Heaps
EMSCRIPTEN_KEEPALIVE uint32_t kontor_belegt() { return static_cast<uint32_t>(mallinfo().uordblks); }
EMSCRIPTEN_KEEPALIVE uint32_t kontor_heapende() { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sbrk(0))); }
// Was der Verlauf des Diagramms belegt: er wächst mit Absicht um jede Generation.
EMSCRIPTEN_KEEPALIVE uint32_t kontor_verlaufsbytes()
{
  return Diagramm ? static_cast<uint32_t>(Diagramm->Verlauf.capacity() * sizeof(Diagramm->Verlauf[0])) : 0;
}

}  // extern "C"
