#pragma once

#include "model/Aufbau.h"
#include "model/uWelt.h"
#include "platform/Farben.h"
#include "platform/TBitmap.h"
#include "platform/Zufall.h"
#include "ui/uDiagramm.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Die Laufsteuerung des Hauptfensters ohne Qt: was "Start", "Einzelschritt",
// "Neustart" und der Takt mit Welt, Zähler und Zeitgeber tun, einmal für das
// Fenster des Programms, die Webseite und die Tests. Sie zeigt nur über ihre
// Ansicht, wie das Diagramm über TDiagrammAnsicht.

// Ein Tick des Zeitgebers nach "Start", in Millisekunden
constexpr int32_t Taktdauer = 10;

// Generationen seit dem letzten Zurücksetzen
extern int32_t Generation;

// Generation 0, Zähler "0", neue Zufallsbelegung mit allen Quadraten gezeichnet
void Zuruecksetzen();

// So viele Schritte geht "Zurück" höchstens zurück, und so viel Speicher nehmen
// sie zusammen höchstens (in Bytes): eine große Welt hat dann weniger.
constexpr size_t RueckschritteHoechstens = 100;
constexpr size_t RueckwegBytes = size_t{64} << 20;

// Die Zählung der Welt, wie sie unter dem Gitter steht: "naiv 830 · böse 845 · gewitzt 825"
std::string Zaehlungstext(const tWelt& W);

// Der Tooltip eines Quadrats, Spalte und Zeile gezählt, wie man sie zählt (ab 1):
// "Spalte 18, Zeile 24: gewitzt, Gewinn 57"
std::string Quadrattext(const tWelt& W, int32_t Spalte, int32_t Zeile);

// Der Tooltip von "Start" mit dem Tempo, das gilt, in Generationen je Sekunde
std::string Starttipp(int32_t Tempo);

// Je Strategie ihr Typ, ihr Name und wie viele ihr folgen, in der Folge der Zählung:
// für die große Zählung neben dem Gitter beim Vorführen
struct tZaehlposten {
  int32_t Typ;
  const char* Name;
  int32_t Anzahl;
};
std::vector<tZaehlposten> Zaehlposten(const tWelt& W);

// Für Bildschirmleser: was die Farben des Gitters im Farbsatz heißen,
// "grün naiv, rot böse, gelb gewitzt"
std::string Gitterfarbtext(const TFarbsatz& Satz);

// Beim Vorführen: um wie viel die Schrift wächst, auf einem Schirm mit Hoehe Pixeln
// freiem Platz. Bis 800 Pixel bleibt sie, wie sie ist, damit jedes Pixel dem Gitter
// zugutekommt; darüber wächst sie mit dem Schirm (auf 1080 Pixeln Knöpfe in 21 Pixeln).
double Vorfuehrschrift(int32_t Hoehe);

// Was "Ende" fragt, solange von Hand gesetzte Quadrate weder gesichert noch in einem Link stehen
inline constexpr const char* Endefrage = "Von Hand gesetzte Quadrate gehen verloren. Beenden?";

// Was ein Hauptfenster der Laufsteuerung bietet: das Fenster "Kontorspiel" des
// Programms, die Seite im Browser, ein Test.
class TMarktgitterAnsicht {
 public:
  virtual ~TMarktgitterAnsicht() = default;
  // Die Welt hat in die Fläche gezeichnet: das Gitter auf dem Schirm erneuern.
  virtual void zeigeGitter() = 0;
  // Der Text des Zählers gAnzeige
  virtual void zeigeGeneration(const std::string& Text) = 0;
  // Die Zählung der Strategien in Worten, für die hinteren Reihen und Bildschirmleser
  virtual void zeigeZaehlung(const std::string& Text) = 0;
  // Der Startwert der Zufallsquelle, damit eine Klasse den Lauf wiederholen kann
  virtual void zeigeStartwert(const std::string& Text) = 0;
  // Der Tooltip von "Start" (Starttipp): beim Start und nach jeder Wahl des Tempos
  virtual void zeigeStarttipp(const std::string& /*Text*/) {}
  // Das Intervall des Zeitgebers Timer1 hat sich geändert; 0: keine Ticks.
  virtual void setzeTakt(int32_t Millisekunden) = 0;
  // "Ende": das Programm hört sofort auf.
  virtual void beende() = 0;
  // Eine der Gemerkten Wahlen hat der Benutzer geändert: behalten bis zum
  // nächsten Start (das Programm in seinen Einstellungen, die Seite im Browser).
  virtual void merke(std::string_view /*Name*/, const std::string& /*Wert*/) {}
  // Eine Frage mit Ja und Nein, bevor etwas verloren geht; true: Ja.
  virtual bool frage(const std::string& Text) = 0;
};

// Die Wahlen, die ein Neustart behält, mit den Namen ihrer Optionen und
// Parameter der Adresse. Eine Option der Befehlszeile oder ein Parameter der
// Adresse gilt vor dem, was gemerkt ist; beim ersten Start ist nichts gemerkt.
inline constexpr std::string_view Gemerkte[] = {"farben", "tempo", "achsen"};
bool istGemerkt(std::string_view Name);

// Das Hauptfenster, wie es sich verhält: die Handler, die Welt auf seiner
// Fläche und der Zeitgeber. Die Ansicht leitet Klicks und Ticks hierher.
class TLaufsteuerung {
 public:
  explicit TLaufsteuerung(TMarktgitterAnsicht& Sicht);
  TLaufsteuerung(const TLaufsteuerung&) = delete;
  TLaufsteuerung& operator=(const TLaufsteuerung&) = delete;
  virtual ~TLaufsteuerung();

  void FormCreate();
  void bStartClick();
  void bStopClick();
  void bNeustartClick();
  void Timer1Timer();
  void bEinzelschrittClick();
  void bDiagrammClick();
  void bEndeClick();
  // Eine Generation zurück (oder vor den letzten Klick auf ein Quadrat): Welt,
  // beide Zufallsquellen, Zähler und Verlauf wie damals; nur im Halt. Gibt
  // false, wenn es nichts zurückzugehen gibt.
  bool bZurueckClick();
  // Wie viele Schritte "Zurück" jetzt gehen kann
  size_t Rueckschritte() const { return Rueckweg.size(); }

  // Gitter und Legende im Farbsatz Satz neu; der Plot zeichnet ab dem nächsten Punkt darin.
  void setzeFarben(const TFarbsatz& Satz);
  // Die Lehrsicht des Diagramms an oder aus, gemerkt wie die Farben
  void setzeAchsen(bool an);
  // Der Wert einer der Gemerkten Wahlen, wie ihre Option ihn schreibt
  std::string Wahl(std::string_view Name);

  // Der Aufbau des Versuchs, den die Welt liest: Auszahlung und Irrtum gelten ab
  // der nächsten Generation, Anteile und Startbild beim nächsten Zurücksetzen.
  tVersuch& Aufbau();
  // Ein Teil des Aufbaus aus seinem Text, wie ein Feld ihn gibt; läuft es, gleich
  // im Takt des Tempos (nach "Start" ein Tick alle 1000 / Tempo Millisekunden).
  // Gibt die Meldung, leer, wenn der Text gilt; sonst bleibt der Aufbau. Eine
  // Größe, die die Fenster nicht zeigen (pruefeSichtbar), gilt nicht, und eine,
  // zu der ein festes Startbild nicht passt, auch nicht.
  std::string setzeAufbau(const tAufbauteil& Teil, std::string_view Text);
  // Ein Quadrat von Hand, nur im Halt: ein Klick wechselt naiv → böse → gewitzt →
  // naiv. Gedächtnis, Gewinn und Zähler bleiben; der nächste Punkt des Plots zeigt
  // die neue Zählung. Gibt den neuen Typ, 0 im Lauf oder neben dem Gitter.
  int32_t klickeQuadrat(int32_t Spalte, int32_t Zeile);
  // Beim Ziehen über weitere Quadrate: jedes bekommt den Typ des ersten.
  void maleQuadrat(int32_t Spalte, int32_t Zeile, int32_t Typ);
  // Das Gitter, wie es jetzt ist, wird das Startbild des nächsten "Neustart",
  // in seiner Größe.
  void merkeGitterAlsStartbild();
  // Ob seit dem letzten Zurücksetzen ein Quadrat von Hand gesetzt wurde
  bool GitterVonHand = false;
  // Der Aufbau, den ein Link zu diesem Versuch weitergibt: der, der gilt; mit
  // Quadraten von Hand das Gitter, wie es ist, als Startbild, ohne dass es
  // erst jemand dazu wählen muss.
  tVersuch Linkaufbau();
  // Ob das Gitter Quadrate von Hand hält, die seit dem letzten Zurücksetzen,
  // Sichern oder Link verloren gingen; dann fragt "Ende" erst.
  bool VonHand() const { return vonHand; }
  // Das Gitter ist gesichert oder steht in einem Link: "Ende" fragt nicht mehr.
  void merkeGesichert() { vonHand = false; }

  // Der Zeiger der Tastatur über dem Gitter, Spalte und Zeile
  int32_t ZeigerSpalte() const { return zeigerSpalte; }
  int32_t ZeigerZeile() const { return zeigerZeile; }
  // Pfeiltasten, nur im Halt: der Zeiger ein Quadrat weiter, am Rand bleibt er
  // stehen. Gibt, ob er sich bewegt hat.
  bool bewegeZeiger(int32_t dSpalte, int32_t dZeile);
  // Leertaste oder Enter auf dem Gitter: wie ein Klick auf das Quadrat unter dem Zeiger
  int32_t klickeZeiger();
  // F5 oder B (die Taste einer Fernbedienung): im Lauf "Stop", sonst "Start"
  void schalteLauf();
  // Der Aufbau, mit dem FormCreate die Welt beginnt
  tVersuch Anfangsaufbau;
  // Der Startwert, mit dem die Zufallsquelle beim Start gesetzt wurde
  uint32_t Startwert = 0;
  // Der Verlauf als CSV (Spalten wie kontorlauf --csv) und das Gitterbild, wie
  // kontorlauf --gitter es zeichnet, in der Grundteilung
  void Gitterbild(TBitmap& Ziel) const;

  // Timer1.Interval in Millisekunden, 0: keine Ticks
  int32_t Interval() const { return Takt; }
  // Wie Timer1.Interval setzen: derselbe Wert noch einmal ändert nichts, so
  // bringt ein zweites "Start" den laufenden Takt nicht aus dem Tritt.
  void setInterval(int32_t Millisekunden);

  TBitmap Flaeche;  // die Client-Fläche des Fensters, in die die Welt zeichnet
  TMarktgitterAnsicht& Ansicht;

 private:
  // Das Gitter, wie es ist, als Startbild von V, in seiner Größe
  void gitterAlsStartbild(tVersuch& V) const;
  // Ein Stand, zu dem "Zurück" geht: jeder Partner, wie er die nächste
  // Generation beginnt, in Laufreihenfolge, und was sonst zum Lauf gehört
  struct tPartnerstand {
    int32_t Gewinn;
    uint8_t Typ, NeuerTyp;
    uint8_t Gedaechtnis;  // Bit d-1 für Richtung d
  };
  struct tRueckstand {
    std::vector<tPartnerstand> Partner;
    Zufallszustand Zufall;
    int32_t Generation;
    size_t Verlaufslaenge;
    tZaehlung Zaehlung;
  };
  std::deque<tRueckstand> Rueckweg;  // der jüngste hinten
  void merkeRueckweg();
  std::unique_ptr<tWelt> eigeneWelt;  // die Welt, die FormCreate auf Flaeche gebaut hat
  int32_t Takt = 0;                   // in Millisekunden
  bool vonHand = false;
  int32_t zeigerSpalte = 0, zeigerZeile = 0;
  // Der Zeiger in der Welt, auch nach einem Neustart in einer kleineren
  void halteZeigerImGitter();
};

// Das eine Hauptfenster; nullptr vor dem Start und nach dem Ende
extern TLaufsteuerung* Form1;

// Was der Start aufbaut; gibt beim Abbau die Fenster in umgekehrter Folge frei.
struct TProgramm {
  std::unique_ptr<TLaufsteuerung> Hauptfenster;
  std::unique_ptr<TDiagramm> Diagrammfenster;
  uint32_t Startwert = 0;  // so wurde die Zufallsquelle gesetzt

  TProgramm() = default;
  TProgramm(TProgramm&&) = default;
  TProgramm& operator=(TProgramm&&) = default;
  ~TProgramm();
};

// Der Start des Programms: die Zufallsquelle aus Startwert (ohne: aus der Uhr),
// das Hauptfenster mit seiner Welt (FormCreate setzt sie zurück), dann das
// Diagramm mit seinem Fenster (FormCreate: Init, Zeigen, Legende). Die Fenster
// entstehen über die beiden Aufrufe; das Hauptfenster zeigt danach, wer startet.
TProgramm starteProgramm(std::optional<uint32_t> Startwert,
                         const std::function<std::unique_ptr<TLaufsteuerung>()>& erzeugeHauptfenster,
                         const std::function<std::unique_ptr<TDiagrammAnsicht>(TDiagramm&)>& erzeugeDiagrammfenster,
                         const tVersuch& Aufbau = Standardversuch);
