#include "model/Rechengitter.h"

#include "model/gitter/Anteilig.h"
#include "model/gitter/Durchgaenge.h"
#include "model/gitter/Gitterorte.h"
#include "model/gitter/Raender.h"
#include "model/gitter/Trupp.h"
#include "model/gitter/Vektoren.h"
#include "platform/Zufall.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

using namespace gitter;

namespace {

// Was das Gitter von der Regel annimmt
static_assert(KleinsteSeite >= 3,
              "jeder der acht Nachbarn eines Feldes ist ein anderer, und kein Paar handelt doppelt");
static_assert(HoechsteStrategie < Typschritt && std::size(Kooperiert) == HoechsteStrategie + 1,
              "der Typ passt in Typbits: Kooperiert hat eine Zeile für jeden, und die Wahl trägt ihn im Schlüssel");
static_assert(sizeof(bool) == 1 && sizeof tPartner::Gedaechtnis == 9 &&
                  offsetof(tPartner, Gedaechtnis) + 9 <= sizeof(tPartner),
              "das Gedächtnis in den Richtungen 1..8 liegt in acht aufeinanderfolgenden Bytes");
static_assert(std::endian::native == std::endian::little, "Richtung d liegt in Byte d-1 des Gedächtniswortes");
static_assert(alsZug({0, HoechsteAuszahlung}).Spanne < 65536 && 8 * HoechsteAuszahlung < 65536,
              "jede Spanne und die Summe der Sockel über acht Geschäfte passen in 16 Bit");
static_assert(Wahlschluessel(8 * HoechsteAuszahlung, 0) * Typschritt + Typschritt - 1 < (1 << 30),
              "der Schlüssel der Wahl passt in int32_t");
static_assert(Wahlschluessel(7, 3) == Wahlschluessel(7, 0) - 3 && Wahlschluessel(8, 0) > Wahlschluessel(7, 0) + 8 &&
                  RichtungAusSchluessel(Wahlschluessel(5, 8)) == 8,
              "der Schlüssel der Wahl fällt je Richtung um eins und trennt Gewinne über alle Richtungen");

// Die Bytes 0/1 eines Gedächtniswortes als Bits, Byte d-1 als Bit d-1
constexpr uint8_t alsBits(uint64_t Wort) { return static_cast<uint8_t>((Wort * 0x0102040810204080u) >> 56); }

// Die acht Bits der Züge eines Feldes in den Bits 1..8 des Partners; Bit 0 bleibt.
constexpr uint16_t alsZugbits(const tZuege& Alt, uint8_t Bits)
{
  return static_cast<uint16_t>((Alt.Bits & 1u) | (uint32_t{Bits} << 1));
}

// Die acht Bits eines Feldes als Gedächtniswort, Bit d-1 als Byte d-1: eine
// Tafel von 2 KB, die im Cache bleibt, statt ein Wort je Feld zu rechnen.
constexpr std::array<uint64_t, 256> Gedaechtniswort = [] {
  std::array<uint64_t, 256> T{};
  for (uint32_t b = 0; b < 256; ++b)
    for (uint32_t d = 0; d < 8; ++d) T[b] |= uint64_t{(b >> d) & 1} << (8 * d);
  return T;
}();
static_assert(alsBits(Gedaechtniswort[0xA5]) == 0xA5);

}  // namespace

Rechengitter::Rechengitter(tPartner* Alle, int32_t Spalten, int32_t Zeilen, const tVersuch& Aufbau)
    : Partner(Alle), Versuch(Aufbau), Form(Spalten, Zeilen)
{
  // Bytes je Feld über alle Ebenen: 10 einzelne, 8 Spannen, Sockel, Gewählt; Schlüssel kurz; Gewinn
  const size_t Ebene = static_cast<size_t>(Form.Abstand);
  Speicher.resize((10 + 8 + 1 + 1 + 2 + 4) * Ebene / sizeof(Zeile64));
  uint8_t* Frei = Speicher.data()->b;
  for (uint8_t** E : {&Zuerst, &Innen, &Typ, &Alle0, &Alle1, &Zeigt, &Eroeffnet, &Ged, &Gezogen, &Zieht})
    nimm(Frei, *E, 1);
  nimm(Frei, Spanne, 8);
  nimm(Frei, Sockel, 1);
  nimm(Frei, Gewaehlt, 1);
  nimm(Frei, SchluesselKurz, 1);
  nimm(Frei, Gewinn, 1);
  jedesFeld([this](const tPartner& P, int32_t i) {
    Innen[i] = 0xFF;
    // Wer im Lauf nach diesem Feld kommt, findet es unter den Nachbarn im Zeiger.
    for (int32_t d = 1; d <= 8; ++d)
      if (&P.nachbar(d) > &P) Zuerst[i] |= static_cast<uint8_t>(1u << (d - 1));
  });
}

Rechengitter::~Rechengitter() = default;

void Rechengitter::setzeThreads(int32_t Threads, int32_t AbPartnern)
{
  Trupp.reset();
  Stuecke.clear();
  StueckZuege.clear();
#ifdef __EMSCRIPTEN__
  // Die Seite rechnet ohne Threads.
  return;
#endif
  if (Threads <= 1 || Form.istVorgabe() || Form.Partnerzahl() < AbPartnern) return;
  // Jedes Stück beginnt auf einem Vielfachen von Stueckbreite, das letzte endet
  // bei Ende: kein Block und kein Vektor eines Durchgangs reicht in ein anderes.
  const int64_t Bloecke = (Form.Ende - Form.Erster + Stueckbreite - 1) / Stueckbreite;
  const int64_t T = std::min<int64_t>(Threads, Bloecke);
  if (T <= 1) return;
  for (int64_t k = 0; k < T; ++k) {
    const auto Grenze = [&](int64_t j) {
      return j == T ? Form.Ende
                    : std::min(Form.Ende, Form.Erster + static_cast<int32_t>(Bloecke * j / T) * Stueckbreite);
    };
    Stuecke.push_back(Form.stueck(Grenze(k), Grenze(k + 1)));
  }
  StueckZuege.assign(Stuecke.size(), 0);
  Trupp = std::make_unique<gitter::Trupp>(static_cast<int32_t>(T));
}

template <class T>
void Rechengitter::nimm(uint8_t*& Frei, T*& Ziel, size_t Ebenen) const
{
  Ziel = reinterpret_cast<T*>(Frei);
  Frei += Ebenen * static_cast<size_t>(Form.Abstand) * sizeof(T);
}

void Rechengitter::breit()
{
  if (!SpeicherBreit.empty()) return;
  // Ausgänge, Spannen und Sockel in 16 Bit, Schlüssel in 32 Bit
  SpeicherBreit.resize((4 + 2 * (8 + 1) + 4) * static_cast<size_t>(Form.Abstand) / sizeof(Zeile64));
  uint8_t* Frei = SpeicherBreit.data()->b;
  nimm(Frei, Ausgaenge, 4);
  nimm(Frei, SpanneBreit, 8);
  nimm(Frei, SockelBreit, 1);
  nimm(Frei, Schluessel, 1);
}

void Rechengitter::Handel()
{
  liesEin();
  handeln();
  jedesFeld([ G = Gewinn, Gd = Ged, Gz = Gezogen ](tPartner & P, int32_t i) __attribute__((always_inline)) {
    P.Gewinn = static_cast<int32_t>(G[i]);
    std::memcpy(&P.Gedaechtnis[1], &Gedaechtniswort[Gd[i]], sizeof(uint64_t));
    P.Zug.Bits = alsZugbits(P.Zug, Gz[i]);
  });
}

namespace {

// Typ, NeuerTyp, Gewinn, Gedächtnis und Züge eines Partners aus Feld i, wie nach Handel, Wahl und Wechsel
__attribute__((always_inline)) inline void gewechselt(tPartner& P, uint32_t t, uint32_t Gewinn, uint8_t Ged,
                                                      uint8_t Zuege)
{
  // Zwei Speicherbefehle statt vier, denn ihre Zahl begrenzt das Schreiben
  // aller Partner: Typ, NeuerTyp, Gewinn und das Gedächtnis bis Richtung 3 in
  // einem, das der Richtungen 1 bis 8 im zweiten. Das unbenutzte Byte 0 bleibt, wie es ist.
  static_assert(offsetof(tPartner, NeuerTyp) == offsetof(tPartner, Typ) + 4 &&
                    offsetof(tPartner, Gewinn) == offsetof(tPartner, Typ) + 8 &&
                    offsetof(tPartner, Gedaechtnis) == offsetof(tPartner, Typ) + 12,
                "Typ, NeuerTyp, Gewinn und Gedächtnis liegen in dieser Folge ohne Lücke");
  static_assert(offsetof(tPartner, Zug) >= offsetof(tPartner, Gedaechtnis) + 9,
                "die Züge liegen hinter dem, was die beiden Speicherbefehle schreiben");
  const uint64_t Wort = Gedaechtniswort[Ged];
  const Viere Kopf = {t, t, Gewinn, uint32_t{P.Gedaechtnis[0]} | static_cast<uint32_t>(Wort << 8)};
  speichere(reinterpret_cast<unsigned char*>(&P) + offsetof(tPartner, Typ), Kopf);
  speichere(&P.Gedaechtnis[1], Wort);
  P.Zug.Bits = alsZugbits(P.Zug, Zuege);
}

}  // namespace

void Rechengitter::liesEin()
{
  jedesFeld([ T = Typ, Gd = Ged, Gz = Gezogen ](const tPartner& P, int32_t i) __attribute__((always_inline)) {
    uint64_t Wort;
    std::memcpy(&Wort, &P.Gedaechtnis[1], sizeof Wort);
    T[i] = static_cast<uint8_t>(P.Typ & (Typschritt - 1));
    Gd[i] = alsBits(Wort);
    Gz[i] = static_cast<uint8_t>(P.Zug.Bits >> 1);
  });
  // Ein pawlow kommt nur von hier oder aus dem Irrtum; die Wahl übernimmt
  // nur, was es schon gibt.
  Pawlow = false;
  for (int32_t i = Form.Erster; i < Form.Ende && !Pawlow; ++i) Pawlow = Innen[i] && Typ[i] == pawlow;
}

void Rechengitter::handeln()
{
  // Jedes Nachbarpaar handelt zweimal, und nur diese beiden Geschäfte lesen und
  // schreiben die zwei Gedächtnisbits, die das Paar voneinander hat. Wer im Lauf
  // zuerst spielt, sieht das alte Verhalten des anderen; der zweite sieht, was der
  // erste eben tat. Damit steht jeder Zug fest, bevor gezogen wird, und nur das
  // Verteilen der Zufallszahlen bleibt an die Laufreihenfolge gebunden.
  if (Trupp) return handelnGeteilt(nullptr, nullptr);
  const Durchgaenge& H = durchgaenge();
  const tNachbarschaft N = Versuch.Nachbarschaft;
  const bool Pw = Pawlow;
  H.Zuege->Zeigen(Form, Typ, Ged, Gezogen, Pw, Alle0, Alle1, Zeigt);
  Rand(Form, Zeigt);
  H.Zuege->Eroeffnen(Form, N, Zeigt, Alle0, Alle1, Eroeffnet);
  Rand(Form, Eroeffnet);
  // Jedes Feld zieht aus dem Zustand nach allen Zügen der Felder vor ihm.
  const Auszahlungstafel Tafel(Versuch);
  const bool Pcg = RandArt == Zufallsart::Pcg;
  if (Versuch.Auszahlung == Standardauszahlung) {
    H.Zuege->ZuegeBestimmen(Form, N, Typ, Pw, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Tafelart::Vorgabe,
                            Ged, Gezogen, Zieht, Spanne, Sockel, Ausgaenge);
    if (Pcg) [[unlikely]]
      return auszahlenPcg(*H.Auszahlung, Form, N, Spanne, Sockel, Zieht, Gewinn);
    RandSeed = H.Auszahlung->Kongruenz(Form, N, Spanne, Sockel, Zieht, RandSeed, Gewinn);
  } else if (Tafel.inBytes()) {
    H.Zuege->ZuegeBestimmen(Form, N, Typ, Pw, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Tafelart::InBytes,
                            Ged, Gezogen, Zieht, Spanne, Sockel, Ausgaenge);
    if (Pcg) [[unlikely]]
      return auszahlenPcg(*H.Auszahlung, Form, N, Spanne, Sockel, Zieht, Gewinn);
    RandSeed = H.Auszahlung->Kongruenz(Form, N, Spanne, Sockel, Zieht, RandSeed, Gewinn);
  } else {
    breit();
    H.Zuege->ZuegeBestimmen(Form, N, Typ, Pw, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Tafelart::Breit,
                            Ged, Gezogen, Zieht, Spanne, Sockel, Ausgaenge);
    H.Zuege->SpannenBreit(Form, N, Ausgaenge, Tafel, SpanneBreit, SockelBreit);
    if (Pcg) [[unlikely]]
      return auszahlenPcg(*H.Auszahlung, Form, N, SpanneBreit, SockelBreit, Zieht, Gewinn);
    RandSeed = H.Auszahlung->KongruenzBreit(Form, N, SpanneBreit, SockelBreit, Zieht, RandSeed, Gewinn);
  }
}

void Rechengitter::handelnGeteilt(int16_t* Kurz, int32_t* Lang)
{
  // Wie handeln, jeder Durchgang je Stück; der Rand zwischen zwei Durchgängen
  // liest die Kanten aller Stücke und steht darum für sich.
  const Durchgaenge& H = durchgaenge();
  const tNachbarschaft N = Versuch.Nachbarschaft;
  const Auszahlungstafel Tafel(Versuch);
  const Tafelart Art = Versuch.Auszahlung == Standardauszahlung ? Tafelart::Vorgabe
                       : Tafel.inBytes()                        ? Tafelart::InBytes
                                                                : Tafelart::Breit;
  const bool Breit = Art == Tafelart::Breit;
  if (Breit) breit();
  const bool Pw = Pawlow;
  auto Zeigen = [&](size_t k) { H.Zuege->Zeigen(Stuecke[k], Typ, Ged, Gezogen, Pw, Alle0, Alle1, Zeigt); };
  Trupp->jede(Zeigen);
  Rand(Form, Zeigt);
  auto Eroeffnen = [&](size_t k) { H.Zuege->Eroeffnen(Stuecke[k], N, Zeigt, Alle0, Alle1, Eroeffnet); };
  Trupp->jede(Eroeffnen);
  Rand(Form, Eroeffnet);
  auto Zuege = [&](size_t k) {
    const Gitterform& S = Stuecke[k];
    H.Zuege->ZuegeBestimmen(S, N, Typ, Pw, Zeigt, Eroeffnet, Alle0, Alle1, Zuerst, Innen, Tafel, Art, Ged, Gezogen,
                            Zieht, Spanne, Sockel, Ausgaenge);
    if (Breit) H.Zuege->SpannenBreit(S, N, Ausgaenge, Tafel, SpanneBreit, SockelBreit);
    uint64_t n = 0;
    for (int32_t i = S.Erster; i < S.Ende; ++i) n += Zieht[i];
    StueckZuege[k] = n;
  };
  Trupp->jede(Zuege);
  // Jedes Stück zieht ab dem Zustand nach allen Zügen der Stücke vor ihm: ein
  // Sprung über sie, ohne sie zu ziehen. Die Quelle dieses Threads steht danach
  // hinter dem letzten, die der anderen Threads bleibt unberührt.
  const bool Pcg = RandArt == Zufallsart::Pcg;
  const size_t T = Stuecke.size();
  std::vector<uint32_t> Kongruenz(T);
  std::vector<tPcg32> Erzeuger(T);
  uint32_t Zustand = RandSeed;
  tPcg32 P = RandPcg;
  for (size_t k = 0; k < T; ++k) {
    Kongruenz[k] = Zustand;
    Erzeuger[k] = P;
    if (Pcg)
      P.Zustand = pcgSprungWeit(StueckZuege[k])(P.Zustand, P.Inkrement);
    else
      Zustand = randomSprungWeit(StueckZuege[k])(Zustand);
  }
  const Wahlfassung& W = *H.Wahl;
  auto Auszahlen = [&](size_t k) {
    const Gitterform& S = Stuecke[k];
    if (Pcg) {
      if (Breit)
        H.Auszahlung->PcgBreit(S, N, SpanneBreit, SockelBreit, Zieht, Erzeuger[k], Gewinn);
      else
        H.Auszahlung->Pcg(S, N, Spanne, Sockel, Zieht, Erzeuger[k], Gewinn);
    } else if (Breit) {
      H.Auszahlung->KongruenzBreit(S, N, SpanneBreit, SockelBreit, Zieht, Kongruenz[k], Gewinn);
    } else {
      H.Auszahlung->Kongruenz(S, N, Spanne, Sockel, Zieht, Kongruenz[k], Gewinn);
    }
    if (Kurz) W.SchluesselKurz(S, Gewinn, Typ, Kurz);
    if (Lang) W.Schluessel(S, Gewinn, Typ, Lang);
  };
  Trupp->jede(Auszahlen);
  if (Pcg)
    RandPcg = P;
  else
    RandSeed = Zustand;
}

void Rechengitter::waehleGeteilt()
{
  const Wahlfassung& W = *durchgaenge().Wahl;
  const tNachbarschaft N = Versuch.Nachbarschaft;
  if (hoechsterGewinn(Versuch) <= KurzerGewinn) {
    handelnGeteilt(SchluesselKurz, nullptr);
    Rand(Form, SchluesselKurz);
    auto Waehlen = [&](size_t k) { W.WaehlenKurz(Stuecke[k], N, SchluesselKurz, Gewaehlt); };
    Trupp->jede(Waehlen);
  } else {
    breit();
    handelnGeteilt(nullptr, Schluessel);
    Rand(Form, Schluessel);
    auto Waehlen = [&](size_t k) { W.Waehlen(Stuecke[k], N, Schluessel, Gewaehlt); };
    Trupp->jede(Waehlen);
  }
}

void Rechengitter::Wahl()
{
  if (Versuch.Wahl == tWahlregel::Anteilig) {
    jedesFeld([ G = Gewinn, T = Typ ](const tPartner& P, int32_t i) __attribute__((always_inline)) {
      G[i] = static_cast<uint32_t>(P.Gewinn);
      T[i] = static_cast<uint8_t>(P.Typ);
    });
    waehleAnteiligAlle();
  } else {
    breit();
    jedesFeld([K = Schluessel](const tPartner& P, int32_t i)
                  __attribute__((always_inline)) { K[i] = Wahlschluessel(P.Gewinn, 0) * Typschritt + P.Typ; });
    waehleAlle();
  }
  jedesFeld([&V = Versuch, G = Gewaehlt, K = Strategienzahl(Versuch) ](tPartner & P, int32_t i)
                __attribute__((always_inline)) { P.NeuerTyp = irre(V, G[i], K); });
}

void Rechengitter::waehleAlle()
{
  Rand(Form, Schluessel);
  durchgaenge().Wahl->Waehlen(Form, Versuch.Nachbarschaft, Schluessel, Gewaehlt);
}

void Rechengitter::waehleAnteiligAlle()
{
  waehleAnteilig(Form, Versuch.Nachbarschaft, Gewinn, Typ, Anteilsspanne(Versuch), Gewaehlt);
}

void Rechengitter::irren()
{
  // PCG32 zieht den Irrtum Feld für Feld nach der Regel selbst.
  const int32_t K = Strategienzahl(Versuch);
  if (K == pawlow) Pawlow = true;
  if (Versuch.Irrtum < Promille && RandArt == Zufallsart::Kongruenz) {
    RandSeed = durchgaenge().Irrtum->IrrenAlle(Form, Gewaehlt, Versuch.Irrtum, K, RandSeed);
    return;
  }
  for (int32_t c = 0; c < Form.Spalten; ++c)
    for (int32_t r = 0; r < Form.Zeilen; ++r) {
      uint8_t& Wahl = Gewaehlt[Form.Ort(c, r)];
      Wahl = static_cast<uint8_t>(irre(Versuch, Wahl, K));
    }
}

void Rechengitter::Generation(uint8_t* Typen)
{
  if (Versuch.Wahl == tWahlregel::Anteilig) {
    // Die Wahl zieht Feld für Feld, also auch in einer großen Welt auf einem
    // Thread; der Handel teilt sich wie sonst.
    handeln();
    waehleAnteiligAlle();
    return gewechseltNach(Typen);
  }
  if (Trupp) {
    waehleGeteilt();
    return gewechseltNach(Typen);
  }
  handeln();
  // Die Schlüssel aus Gewinn und Typ im Gitter; die des Randes ersetzt Rand
  // durch die der gegenüberliegenden Kanten.
  if (hoechsterGewinn(Versuch) <= KurzerGewinn) {
    const Wahlfassung& W = *durchgaenge().Wahl;
    W.SchluesselKurz(Form, Gewinn, Typ, SchluesselKurz);
    Rand(Form, SchluesselKurz);
    W.WaehlenKurz(Form, Versuch.Nachbarschaft, SchluesselKurz, Gewaehlt);
  } else {
    breit();
    durchgaenge().Wahl->Schluessel(Form, Gewinn, Typ, Schluessel);
    waehleAlle();
  }
  gewechseltNach(Typen);
}

void Rechengitter::gewechseltNach(uint8_t* Typen)
{
  if (Versuch.Irrtum > 0) irren();
  // Der gewählte Typ ist der der nächsten Generation; auf dem Rand liest ihn
  // niemand, bevor Rand ihn ersetzt.
  if (Trupp) {
    // In einer großen Welt kosteten die beiden Kopien allein so viel wie ein Durchgang.
    auto Kopiere = [&](size_t k) {
      const size_t T = Stuecke.size();
      const int32_t Von = k == 0 ? 0 : Stuecke[k].Erster, Bis = k + 1 == T ? Form.Orte : Stuecke[k].Ende;
      std::memcpy(Typ + Von, Gewaehlt + Von, static_cast<size_t>(Bis - Von));
      const auto Spalte = [&](size_t j) { return static_cast<int32_t>(static_cast<size_t>(Form.Spalten) * j / T); };
      for (int32_t c = Spalte(k); c < Spalte(k + 1); ++c)
        std::copy_n(&Gewaehlt[Form.Ort(c, 0)], Form.Zeilen,
                    Typen + static_cast<size_t>(c) * static_cast<size_t>(Form.Zeilen));
    };
    Trupp->jede(Kopiere);
    return;
  }
  std::memcpy(Typ, Gewaehlt, static_cast<size_t>(Form.Orte));
  for (int32_t c = 0; c < Form.Spalten; ++c)
    std::copy_n(&Typ[Form.Ort(c, 0)], Form.Zeilen, Typen + static_cast<size_t>(c) * static_cast<size_t>(Form.Zeilen));
}

void Rechengitter::schreibeZurueck() const
{
  jedesFeld([ T = Typ, G = Gewinn, Gd = Ged, Gz = Gezogen ](tPartner & P, int32_t i)
                __attribute__((always_inline)) { gewechselt(P, T[i], G[i], Gd[i], Gz[i]); });
}

tZaehlung Rechengitter::Zaehlung(const uint8_t* Typen) const
{
  return durchgaenge().Zaehlung->Zaehle(Typen, Form.Partnerzahl(), Typenlaenge(), Gewinn, Form.Orte);
}
