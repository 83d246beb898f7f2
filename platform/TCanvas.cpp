#include "platform/TCanvas.h"

#include "platform/Befehlssatz.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// n Pixel einer Zeile in einer Farbe, in Blöcken zu vier (der letzte darf den
// vorigen überlappen): std::fill brauchte für die kurzen Zeilen der Quadrate ein
// Vielfaches an Befehlen.
inline void fuelleZeile(uint32_t* Zeile, int32_t n, uint32_t Pixel)
{
  if (n < 4) {
    for (int32_t i = 0; i < n; ++i) Zeile[i] = Pixel;
    return;
  }
  const uint32_t Block[4] = {Pixel, Pixel, Pixel, Pixel};
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(Zeile + i, Block, sizeof Block);
  if (i < n) std::memcpy(Zeile + n - 4, Block, sizeof Block);
}

// Aufrunden von a / b für b > 0
int64_t teileAufgerundet(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// Nächste ganze Zahl zu a0 + i * d / n, bei genau halb die kleinere: so wählt die
// Rautenregel bei einer Linie, die mittig zwischen zwei Pixeln läuft, das linke
// bzw. obere.
int32_t naechstesRunterBeiHalb(int32_t a0, int64_t i, int64_t d, int64_t n)
{
  return static_cast<int32_t>(teileAufgerundet(2 * (a0 * n + i * d) - n, 2 * n));
}

// Rahmen und Füllung eines Rechtecks fester, kleiner Breite, jede Zeile in
// Paaren von Pixeln; das letzte Paar darf das vorige überlappen. So bleiben es
// wenige Schreibzugriffe je Zeile ohne Schleifenaufwand.
template <int32_t n>
void zeileFest(uint32_t* Zeile, uint32_t Rand, uint32_t Innen)
{
  const uint32_t Anfang[2] = {Rand, Innen}, Mitte[2] = {Innen, Innen}, Schluss[2] = {Innen, Rand};
  std::memcpy(Zeile, Anfang, 8);
  for (int32_t i = 2; i < n - 2; i += 2) std::memcpy(Zeile + i, Mitte, 8);
  std::memcpy(Zeile + (n - 2), Schluss, 8);
}

// Zeilen Y1 .. Y2-1 eines Rechtecks, dessen linker Rand bei Links in Zeile 0 liegt;
// Zeilenabstand in Pixeln. Die Werte kommen als Kopien, damit der Übersetzer sie nicht
// nach jedem Schreiben neu lesen muss.
template <int32_t n>
void rechteckZeilen(uint32_t* Links, ptrdiff_t Zeilenabstand, int32_t Y1, int32_t Y2, uint32_t Rand, uint32_t Fuellung)
{
  static_assert(n >= 3);
  uint32_t* Zeile = Links + Y1 * Zeilenabstand;
  zeileFest<n>(Zeile, Rand, Rand);
  for (int32_t y = Y1 + 1; y < Y2 - 1; ++y) zeileFest<n>(Zeile += Zeilenabstand, Rand, Fuellung);
  if (Y2 - Y1 > 1) zeileFest<n>(Links + (Y2 - 1) * Zeilenabstand, Rand, Rand);
}

constexpr int32_t KleinsteFesteBreite = 3;
constexpr int32_t GroessteFesteBreite = 16;

template <size_t... i>
constexpr auto rechteckTabelle(std::index_sequence<i...>)
{
  return std::array{&rechteckZeilen<KleinsteFesteBreite + static_cast<int32_t>(i)>...};
}
constexpr auto RechteckFest =
    rechteckTabelle(std::make_index_sequence<GroessteFesteBreite - KleinsteFesteBreite + 1>{});

// Ein Stand, den kein Feld je zuvor hatte. Jeder Thread nimmt sich einmal einen
// eigenen Block von 2^32 Werten und zählt darin ohne Abgleich mit den anderen.
uint64_t neuerStand()
{
  static std::atomic<uint64_t> Bloecke{0};
  thread_local uint64_t Letzter = (Bloecke.fetch_add(1, std::memory_order_relaxed) + 1) << 32;
  return ++Letzter;
}

// Eine Zeile des Rasters: je Rechteck Seite Pixel, Rand, Innen, ..., Innen, Rand,
// als zwei überlappende Blöcke zu acht Pixeln (für Seiten von 9 bis 16).
using AchtPixel = uint32_t __attribute__((vector_size(32)));

// Die zwei Blöcke einer Zeile eines Rechtecks: Rand, Innen, ..., Innen und
// Innen, ..., Innen, Rand; zusammen decken sie Seite Pixel.
struct Zeilenbloecke {
  AchtPixel Vorne, Hinten;
};

inline Zeilenbloecke bloecke(uint32_t Innen, uint32_t Rand)
{
  const AchtPixel VorneRand = {~0u, 0, 0, 0, 0, 0, 0, 0}, HintenRand = {0, 0, 0, 0, 0, 0, 0, ~0u};
  const AchtPixel I = AchtPixel{} + Innen, R = AchtPixel{} + Rand;
  return {(I & ~VorneRand) | (R & VorneRand), (I & ~HintenRand) | (R & HintenRand)};
}

inline void schreibe(uint32_t* Zeile, int32_t Seite, const Zeilenbloecke& B)
{
  std::memcpy(Zeile, &B.Vorne, sizeof B.Vorne);
  std::memcpy(Zeile + Seite - 8, &B.Hinten, sizeof B.Hinten);
}

KONTOR_VEKTOREN void rasterZeile(uint32_t* Zeile, int32_t Teilung, int32_t Seite, int32_t Spalten,
                                 const uint32_t* Innen, uint32_t Rand)
{
  for (int32_t s = 0; s < Spalten; ++s, Zeile += Teilung) schreibe(Zeile, Seite, bloecke(Innen[s], Rand));
}

// Einzelne Rechtecke eines Rasters, jede ihrer Zeilen wie in rasterZeile: für
// die wenigen Quadrate, die sich ändern, zwei Schreibzugriffe je Zeile statt
// eines Rectangle je Quadrat. Ursprung: die linke obere Ecke des ersten.
KONTOR_VEKTOREN void rasterFelder(uint32_t* Ursprung, ptrdiff_t Zeilenabstand, int32_t Teilung, int32_t Seite,
                                  int32_t Zeilen, const TColor* Fuellung, const int32_t* Felder, size_t n,
                                  uint32_t Rand)
{
  const Zeilenbloecke Kante = bloecke(Rand, Rand);
  const auto Anfang = [&](int32_t Nummer) {
    return Ursprung + Nummer % Zeilen * Teilung * Zeilenabstand + Nummer / Zeilen * Teilung;
  };
  // Die Zeilen eines Quadrats einige Quadrate voraus angefordert: sonst wartet
  // jedes Schreiben in eine Zeile, die nicht im Cache liegt, für sich.
  constexpr size_t Voraus = 4;
  for (size_t k = 0; k < n; ++k) {
    if (k + Voraus < n) {
      const uint32_t* Spaeter = Anfang(Felder[k + Voraus]);
      for (int32_t k2 = 0; k2 < Seite; ++k2) __builtin_prefetch(Spaeter + k2 * Zeilenabstand, 1);
    }
    const int32_t Nummer = Felder[k];
    uint32_t* Zeile = Anfang(Nummer);
    const Zeilenbloecke Mitte = bloecke(alsPixel(Fuellung[Nummer]), Rand);
    schreibe(Zeile, Seite, Kante);
    for (int32_t k2 = 1; k2 < Seite - 1; ++k2) schreibe(Zeile += Zeilenabstand, Seite, Mitte);
    schreibe(Zeile + Zeilenabstand, Seite, Kante);
  }
}

}  // namespace

TSchriftsatz* Schriftsatz = nullptr;

void TPixelfeld::veraendert() { Stand = neuerStand(); }

void TCanvas::zeichnet() const { Bild->Stand = neuerStand(); }

void TCanvas::fuelle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Pixel)
{
  const TPixelfeld& F = *Bild;
  X1 = std::max(X1, 0);
  Y1 = std::max(Y1, 0);
  X2 = std::min(X2, F.Breite);
  Y2 = std::min(Y2, F.Hoehe);
  if (X1 >= X2 || Y1 >= Y2) return;
  for (int32_t y = Y1; y < Y2; ++y) fuelleZeile(F.Zeile(y) + X1, X2 - X1, Pixel);
}

// Ein Punkt der Linie im Stift: bei Breite w ein w × w großes Quadrat um ihn
void TCanvas::punkt(int32_t X, int32_t Y, uint32_t Pixel)
{
  const int32_t w = std::max(Pen.Width, 1);
  if (w == 1) {
    if (X >= 0 && Y >= 0 && X < Bild->Breite && Y < Bild->Hoehe) Bild->Zeile(Y)[X] = Pixel;
    return;
  }
  fuelle(X - w / 2, Y - w / 2, X - w / 2 + w, Y - w / 2 + w, Pixel);
}

void TCanvas::MoveTo(int32_t X, int32_t Y)
{
  PosX = X;
  PosY = Y;
}

void TCanvas::LineTo(int32_t X, int32_t Y)
{
  const int32_t x0 = PosX;
  const int32_t y0 = PosY;
  PosX = X;
  PosY = Y;
  if (!Bild) return;
  zeichnet();
  const uint32_t Pixel = alsPixel(Pen.Color);
  const int64_t dx = X - x0;
  const int64_t dy = Y - y0;
  const int64_t n = std::max(std::abs(dx), std::abs(dy));
  // Ein breiter Stift deckt auch den Endpunkt, ein dünner lässt ihn aus.
  const int64_t Ende = Pen.Width > 1 ? n + 1 : n;
  for (int64_t i = 0; i < Ende; ++i) {
    int32_t px, py;
    if (std::abs(dx) >= std::abs(dy)) {
      px = static_cast<int32_t>(x0 + (dx > 0 ? i : -i));
      py = n == 0 ? y0 : naechstesRunterBeiHalb(y0, i, dy, n);
    } else {
      py = static_cast<int32_t>(y0 + (dy > 0 ? i : -i));
      px = naechstesRunterBeiHalb(x0, i, dx, n);
    }
    punkt(px, py, Pixel);
  }
}

void TCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
  if (!Bild) return;
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (X1 == X2 || Y1 == Y2) return;
  zeichnet();
  const uint32_t Pixel = alsPixel(Pen.Color);
  const int32_t w = std::max(Pen.Width, 1);
  const bool ganzInnen = X1 >= 0 && Y1 >= 0 && X2 <= Bild->Breite && Y2 <= Bild->Hoehe;
  if (w == 1 && Brush.Style == bsSolid && ganzInnen) {
    // Der häufige Fall, jedes Quadrat der Welt in jeder Generation
    const int32_t n = X2 - X1;
    if (n >= KleinsteFesteBreite && n <= GroessteFesteBreite) {
      RechteckFest[n - KleinsteFesteBreite](Bild->Pixel + X1, Bild->Zeilenabstand, Y1, Y2, Pixel,
                                            alsPixel(Brush.Color));
      return;
    }
  }
  if (Brush.Style == bsSolid) fuelle(X1, Y1, X2, Y2, alsPixel(Brush.Color));
  // Der Rahmen liegt mittig auf den äußeren Pixeln des Rechtecks.
  const int32_t vor = w / 2;
  const int32_t nach = w - 1 - vor;
  const int32_t l = X1 - vor, r = X2 - 1 + nach + 1;
  const int32_t o = Y1 - vor, u = Y2 - 1 + nach + 1;
  fuelle(l, o, r, Y1 + nach + 1, Pixel);
  fuelle(l, Y2 - 1 - vor, r, u, Pixel);
  fuelle(l, o, X1 + nach + 1, u, Pixel);
  fuelle(X2 - 1 - vor, o, r, u, Pixel);
}

void TCanvas::FillRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
  if (!Bild) return;
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (X1 == X2 || Y1 == Y2) return;
  zeichnet();
  fuelle(X1, Y1, X2, Y2, alsPixel(Brush.Color));
}

void TCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text)
{
  if (!Bild || !Schriftsatz) return;
  zeichnet();
  const TSchriftsatz::Mass M = Schriftsatz->miss(Font, Text);
  if (Brush.Style == bsSolid) fuelle(X, Y, X + M.Breite, Y + M.Hoehe, alsPixel(Brush.Color));
  Schriftsatz->setze(*Bild, X, Y, Font, Text);
  // Die Position rückt hinter den Text.
  PosX = X + M.Breite;
  PosY = Y;
}

bool TCanvas::zeilenweise(int32_t X, int32_t Y, int32_t Teilung, int32_t Seite, int32_t Spalten, int32_t Zeilen) const
{
  // Nur, wo das Raster ganz im Feld liegt, kein Rechteck ein anderes berührt, der
  // Rahmen ein Pixel breit ist und zwei Blöcke zu acht eine Zeile decken
  const int64_t Rechts = X + int64_t{Spalten - 1} * Teilung + Seite;
  const int64_t Unten = Y + int64_t{Zeilen - 1} * Teilung + Seite;
  const bool ganzInnen = X >= 0 && Y >= 0 && Rechts <= Bild->Breite && Unten <= Bild->Hoehe;
  return ganzInnen && Pen.Width <= 1 && Seite >= 9 && Seite <= 16 && Teilung >= Seite;
}

void TCanvas::rechteckImRaster(int32_t X, int32_t Y, int32_t Teilung, int32_t Seite, int32_t Zeilen, int32_t Nummer,
                               TColor Farbe, bool Rahmen)
{
  const int32_t s = Nummer / Zeilen, z = Nummer % Zeilen;
  Brush.Color = Farbe;
  Brush.Style = bsSolid;
  const int32_t X1 = X + s * Teilung, Y1 = Y + z * Teilung;
  if (Rahmen)
    Rectangle(X1, Y1, X1 + Seite, Y1 + Seite);
  else
    FillRect(X1, Y1, X1 + Seite, Y1 + Seite);
}

void TCanvas::Raster(int32_t X, int32_t Y, int32_t Teilung, int32_t Seite, int32_t Spalten, int32_t Zeilen,
                     const TColor* Fuellung, bool Rahmen)
{
  if (!Bild || Spalten <= 0 || Zeilen <= 0) return;
  if (!Rahmen || !zeilenweise(X, Y, Teilung, Seite, Spalten, Zeilen)) {
    for (int32_t Nummer = 0; Nummer < Spalten * Zeilen; ++Nummer)
      rechteckImRaster(X, Y, Teilung, Seite, Zeilen, Nummer, Fuellung[Nummer], Rahmen);
    return;
  }
  zeichnet();
  const uint32_t Rand = alsPixel(Pen.Color);
  // Erst alle Farben der Reihe nach als Pixel, das geht in Vektoren; dann je
  // Zeile des Rasters nur noch Pixel umgelegt.
  const auto Felder = static_cast<size_t>(Spalten) * static_cast<size_t>(Zeilen);
  std::vector<uint32_t> Pixel(Felder), Innen(static_cast<size_t>(Spalten)), NurRand(static_cast<size_t>(Spalten), Rand);
  for (size_t i = 0; i < Felder; ++i) Pixel[i] = alsPixel(Fuellung[i]);
  for (int32_t z = 0; z < Zeilen; ++z) {
    for (int32_t s = 0; s < Spalten; ++s) Innen[static_cast<size_t>(s)] = Pixel[static_cast<size_t>(s * Zeilen + z)];
    const int32_t Oben = Y + z * Teilung;
    for (int32_t k = 0; k < Seite; ++k) {
      const bool Kante = k == 0 || k == Seite - 1;
      rasterZeile(Bild->Zeile(Oben + k) + X, Teilung, Seite, Spalten, Kante ? NurRand.data() : Innen.data(), Rand);
    }
  }
  Brush.Color = Fuellung[Spalten * Zeilen - 1];
  Brush.Style = bsSolid;
}

void TCanvas::RasterFelder(int32_t X, int32_t Y, int32_t Teilung, int32_t Seite, int32_t Spalten, int32_t Zeilen,
                           const TColor* Fuellung, const int32_t* Felder, size_t n, bool Rahmen)
{
  if (!Bild || Spalten <= 0 || Zeilen <= 0 || n == 0) return;
  if (!Rahmen || !zeilenweise(X, Y, Teilung, Seite, Spalten, Zeilen)) {
    for (size_t k = 0; k < n; ++k)
      rechteckImRaster(X, Y, Teilung, Seite, Zeilen, Felder[k], Fuellung[Felder[k]], Rahmen);
    return;
  }
  zeichnet();
  rasterFelder(Bild->Zeile(Y) + X, Bild->Zeilenabstand, Teilung, Seite, Zeilen, Fuellung, Felder, n,
               alsPixel(Pen.Color));
  Brush.Color = Fuellung[Felder[n - 1]];
  Brush.Style = bsSolid;
}
