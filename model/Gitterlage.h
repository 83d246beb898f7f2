#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

// Wo die Quadrate eines Gitters liegen und welches Quadrat an einem Pixel liegt:
// einmal für die Fläche der Welt, das Gitterbild (kontorlauf, Python), das
// Fenster in jedem Maßstab und die Leinwand der Seite. Die Oberflächen rechnen
// ihre Ereignisse nur in Pixel dieser Lage um.

// Die größte Teilung: alle 11 Pixel ein Quadrat, jedes 10 breit und hoch; so
// bleibt ein Pixel Fensterfarbe zwischen Nachbarn.
constexpr int32_t Rasterweite = 11;
// So viel Platz nimmt ein Gitter im Entwurf des Hauptfensters höchstens ein, in
// Pixeln: 50 Quadrate in der größten Teilung
constexpr int32_t Gitterplatz = 550;

// Die Teilung eines Gitters aus Spalten × Zeilen Quadraten im Entwurf: die
// größte, mit der es in den Platz passt; ein Pixel je Partner auch für größere,
// die nur kontorlauf und Python zeigen
constexpr int32_t Grundteilung(int32_t Spalten, int32_t Zeilen)
{
  return std::clamp(Gitterplatz / std::max({Spalten, Zeilen, int32_t{1}}), int32_t{1}, Rasterweite);
}

// Die Fensterfarbe zwischen zwei Quadraten in Teilung, für ein Gitter der
// Grundteilung Grund: in ihr ein Pixel, bei einem Pixel je Partner keines. Größer
// gezeigt ein Pixel je volle Grundteilung, mindestens eines; so bleibt das Bild
// ein vergrößertes der Grundteilung, und in ganzen Vielfachen einer Teilung unter
// 4 ist es das genau. Bei Teilung 1 bliebe neben der Lücke nichts vom Quadrat.
constexpr int32_t Lueckenbreite(int32_t Teilung, int32_t Grund)
{
  if (Grund < 2 || Teilung < 2) return 0;
  return std::max(1, Teilung / Grund);
}

// Rand, Farbe, Rand: kleiner zeigt ein Quadrat mit schwarzem Rand keine Farbe mehr.
constexpr int32_t KleinsteRandseite = 3;
// Ob die Quadrate eines Gitters der Grundteilung Grund einen schwarzen Rand haben:
// wenn er in ihr Platz hat (ab Grundteilung 4), dann in jeder Teilung, in der es
// gezeigt wird; sonst zeigen sie nur ihre Farbe.
constexpr bool mitRand(int32_t Grund) { return Grund - Lueckenbreite(Grund, Grund) >= KleinsteRandseite; }

struct tQuadrat {
  int32_t Spalte;
  int32_t Zeile;
  bool operator==(const tQuadrat&) const = default;
};

// Spalten × Zeilen Quadrate im Abstand Teilung, jedes Teilung − Luecke Pixel
// groß, mit schwarzem Rand oder ganz in seiner Farbe, das erste mit der linken
// oberen Ecke bei Links, Oben. Alle Maße in Pixeln der Fläche, auf der das Gitter liegt.
struct tGitterlage {
  int32_t Spalten;
  int32_t Zeilen;
  int32_t Teilung;
  int32_t Luecke;
  int32_t Links = 0;
  int32_t Oben = 0;
  bool Rand = true;  // sonst ist jedes Quadrat ganz in seiner Farbe

  bool operator==(const tGitterlage&) const = default;

  // Eines Quadrats, mit Rand
  constexpr int32_t Seite() const { return Teilung - Luecke; }
  // Vom linken Rand des ersten bis zum rechten des letzten Quadrats: so groß ist das Gitterbild.
  constexpr int32_t Breite() const { return Spalten * Teilung - Luecke; }
  constexpr int32_t Hoehe() const { return Zeilen * Teilung - Luecke; }
  constexpr int32_t QuadratLinks(int32_t Spalte) const { return Links + Spalte * Teilung; }
  constexpr int32_t QuadratOben(int32_t Zeile) const { return Oben + Zeile * Teilung; }

  // Das Quadrat am Pixel x, y, sein Rand eingeschlossen; keines neben dem Gitter
  // und in der Lücke rechts und unter einem Quadrat. mitLuecke: die Lücke gehört
  // zum Quadrat links und über ihr, auch hinter dem letzten; so lässt ein Zug
  // der Maus über das Gitter kein Quadrat aus.
  constexpr std::optional<tQuadrat> QuadratBei(int32_t x, int32_t y, bool mitLuecke = false) const
  {
    const int32_t dx = x - Links, dy = y - Oben;
    if (dx < 0 || dy < 0 || dx >= Spalten * Teilung || dy >= Zeilen * Teilung) return std::nullopt;
    if (!mitLuecke && (dx % Teilung >= Seite() || dy % Teilung >= Seite())) return std::nullopt;
    return tQuadrat{dx / Teilung, dy / Teilung};
  }
};

// Das Gitter in Teilung, Lücke und Rand, wie sie zu ihr und der Grundteilung dieser Größe gehören
constexpr tGitterlage lageInTeilung(int32_t Spalten, int32_t Zeilen, int32_t Teilung, int32_t Links = 0,
                                    int32_t Oben = 0)
{
  const int32_t Grund = Grundteilung(Spalten, Zeilen);
  return tGitterlage{Spalten, Zeilen, Teilung, Lueckenbreite(Teilung, Grund), Links, Oben, mitRand(Grund)};
}
