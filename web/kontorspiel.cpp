// Das Programm im Browser: derselbe Kern wie im Fenster, die Seite liefert nur
// Knöpfe, Zeitgeber, Leinwände und Schrift. Jeder Handler hier tut, was der
// gleichnamige des Hauptfensters tut; die Seite ruft ihn beim Klick auf.

#include "model/uWelt.h"
#include "platform/TBitmap.h"
#include "platform/TCanvas.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <emscripten.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Was nur die Seite kann, in ihrem Skript (Kontor in der Seite).
// clang-format off
EM_JS(void, seiteZeitgeber, (int32_t Intervall), { Kontor.zeitgeber(Intervall); });
EM_JS(void, seiteGeneration, (int32_t Generation), { Kontor.generation(Generation); });
EM_JS(void, seiteMale, (int32_t Leinwand, const uint8_t* Rgba, int32_t Breite, int32_t Hoehe),
      { Kontor.male(Leinwand, Rgba, Breite, Hoehe); });
EM_JS(void, seiteTafel, (bool Sichtbar), { Kontor.tafel(Sichtbar); });
EM_JS(int32_t, seiteAnzeigeBreite, (), { return Kontor.anzeigeGroesse()[0]; });
EM_JS(int32_t, seiteAnzeigeHoehe, (), { return Kontor.anzeigeGroesse()[1]; });
EM_JS(void, seiteBeendet, (), { Kontor.beendet(); });
EM_JS(void, seiteMiss, (const char* Name, int32_t Groesse, const char* Text, int32_t* Mass),
      { Kontor.schrift.miss(UTF8ToString(Name), Groesse, UTF8ToString(Text), Mass); });
EM_JS(void, seiteMaske, (const char* Name, int32_t Groesse, const char* Text, uint8_t* Maske, int32_t Breite,
                         int32_t Hoehe),
      { Kontor.schrift.maske(UTF8ToString(Name), Groesse, UTF8ToString(Text), Maske, Breite, Hoehe); });
// clang-format on

namespace {

// Die Leinwände der Seite, wie Kontor.male sie zählt
enum Leinwand : int32_t { lwGitter = 0, lwLegende = 1, lwAnzeige = 2 };

// Ein Bild als RGBA-Bytes für die Leinwand. Die Pixel des Kerns sind
// 0xFFRRGGBB, im Speicher also B, G, R, A; eine Leinwand will R, G, B, A.
class Leinwandbild {
 public:
  void uebernimm(const TPixelfeld& Quelle, int32_t X0, int32_t Y0, int32_t Breite, int32_t Hoehe)
  {
    this->Breite = Breite;
    this->Hoehe = Hoehe;
    Rgba.resize(static_cast<size_t>(Breite) * Hoehe);
    for (int32_t y = 0; y < Hoehe; ++y) {
      const uint32_t* Von = Quelle.Zeile(Y0 + y) + X0;
      uint32_t* Nach = Rgba.data() + static_cast<size_t>(y) * Breite;
      for (int32_t x = 0; x < Breite; ++x) {
        const uint32_t p = Von[x];
        Nach[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
      }
    }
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

// Der Zeitgeber wie TTimer: dasselbe Intervall noch einmal ändert nichts, ein
// anderes hält ihn an und startet ihn, wenn nicht 0, neu.
class TZeitgeber {
 public:
  void setInterval(int32_t Wert)
  {
    if (Wert == Interval) return;
    Interval = Wert;
    seiteZeitgeber(Wert);
  }
  int32_t Interval = 0;  // in Millisekunden, 0: keine Ticks
};

// Das Hauptfenster der Seite
struct TSeite {
  TBitmap Flaeche{FlaecheBreite, FlaecheHoehe, clBtnFace};  // wie die Client-Fläche des Fensters
  std::unique_ptr<tWelt> EigeneWelt;
  TZeitgeber Timer1;
  TDiagrammTafel* Tafel = nullptr;  // gehört dem Diagramm
  Leinwandbild Gitter, Legende, Anzeige;
  bool GitterNeu = false;
  bool Beendet = false;
  double LetzterSchritt = 0;  // Dauer des letzten Welt->Schritt, in Millisekunden
};

TSeitenschrift Schrift;
TDiagramm* EigenesDiagramm = nullptr;
TSeite* Form1 = nullptr;
int32_t Generation = 0;

// Nach jedem Handler: was sich geändert hat, auf die Leinwände
void zeigeGeaendertes()
{
  TSeite& F = *Form1;
  if (F.GitterNeu) {
    F.Gitter.uebernimm(F.Flaeche.Bild, 0, GitterOben, GitterSeite, GitterSeite);
    F.Gitter.male(lwGitter);
    F.GitterNeu = false;
  }
  if (F.Tafel->LegendeNeu) {
    const TBitmap& B = Diagramm->Image1;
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
}

void Zuruecksetzen()
{
  Generation = 0;
  seiteGeneration(Generation);
  Welt->Init();
  Form1->GitterNeu = true;
}

void FormCreate()
{
  Form1->EigeneWelt = std::make_unique<tWelt>(&Form1->Flaeche.Canvas);
  Welt = Form1->EigeneWelt.get();
  Zuruecksetzen();
}

bool aktiv() { return Form1 && !Form1->Beendet; }

// Randomize liest die monotone Uhr; im Browser beginnt die beim Laden der Seite
// bei 0 und ist grob, sodass ein Neuladen oft denselben Startwert gäbe. Hier
// dazu die Uhrzeit, die sich jede Millisekunde ändert.
void startwertAusDerUhr()
{
  Randomize();
  RandSeed += static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

extern "C" {

// Der Start des Programms. MitStartwert: RandSeed = Startwert statt der Uhr.
// Gibt den benutzten Startwert zurück, damit die Seite ihn zeigt.
EMSCRIPTEN_KEEPALIVE uint32_t kontor_start(bool MitStartwert, uint32_t Startwert)
{
  if (Form1) return RandSeed;
  if (MitStartwert)
    RandSeed = Startwert;
  else
    startwertAusDerUhr();
  const uint32_t Benutzt = RandSeed;
  Schriftsatz = &Schrift;

  Form1 = new TSeite;
  FormCreate();
  EigenesDiagramm = new TDiagramm;
  Diagramm = EigenesDiagramm;
  auto Tafel = std::make_unique<TDiagrammTafel>();
  Form1->Tafel = Tafel.get();
  Diagramm->Fenster = std::move(Tafel);
  Diagramm->FormCreate();
  // Anders als das Fenster zeichnet die Seite beim ersten Zeigen nicht neu und
  // setzt also nicht zurück: die Belegung nach FormCreate ist die, die man sieht.
  zeigeGeaendertes();
  return Benutzt;
}

EMSCRIPTEN_KEEPALIVE void kontor_bStartClick()
{
  if (!aktiv()) return;
  Diagramm->Init();
  Form1->Timer1.setInterval(10);
  zeigeGeaendertes();
}

EMSCRIPTEN_KEEPALIVE void kontor_bStopClick()
{
  if (!aktiv()) return;
  Form1->Timer1.setInterval(0);
}

EMSCRIPTEN_KEEPALIVE void kontor_bNeustartClick()
{
  if (!aktiv()) return;
  Zuruecksetzen();
  Diagramm->Init();
  zeigeGeaendertes();
}

EMSCRIPTEN_KEEPALIVE void kontor_Timer1Timer()
{
  if (!aktiv()) return;
  const double Anfang = emscripten_get_now();
  Welt->Schritt();
  Form1->LetzterSchritt = emscripten_get_now() - Anfang;
  Form1->GitterNeu = true;
  Generation = Generation + 1;
  seiteGeneration(Generation);
  zeigeGeaendertes();
}

EMSCRIPTEN_KEEPALIVE void kontor_bEinzelschrittClick() { kontor_Timer1Timer(); }

EMSCRIPTEN_KEEPALIVE void kontor_bDiagrammClick()
{
  if (!aktiv()) return;
  if (Diagramm->Visible())
    Diagramm->Hide();
  else
    Diagramm->Show();
}

// Eine Seite kann den Browser nicht beenden: sie hält den Lauf an, und die
// Seite sperrt ihre Knöpfe.
EMSCRIPTEN_KEEPALIVE void kontor_bEndeClick()
{
  if (!aktiv()) return;
  Form1->Timer1.setInterval(0);
  Form1->Beendet = true;
  seiteBeendet();
}

EMSCRIPTEN_KEEPALIVE void kontor_ComboBox1Change(int32_t ItemIndex)
{
  if (!aktiv()) return;
  Diagramm->ComboBox1Change(ItemIndex);
}

// Für die Messung: die Dauer des letzten Schritts, in Millisekunden
EMSCRIPTEN_KEEPALIVE double kontor_letzterSchritt() { return Form1 ? Form1->LetzterSchritt : 0; }

// Für die Messung: belegte Bytes des Freispeichers und das Ende des Heaps
EMSCRIPTEN_KEEPALIVE uint32_t kontor_belegt() { return static_cast<uint32_t>(mallinfo().uordblks); }
EMSCRIPTEN_KEEPALIVE uint32_t kontor_heapende() { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sbrk(0))); }

}  // extern "C"
