#pragma once

#include "platform/TImage.h"

#include <QComboBox>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "ui_uDiagramm.h"

// Was zeichne zwischen zwei Aufrufen behält. Ein Satz je Thread: kontorlauf
// plottet mehrere Läufe nebeneinander, das Programm hat nur einen.
namespace uDiagramm {
extern thread_local constinit int32_t Hoehe;   // der Anzeige beim letzten Init, in Pixeln
extern thread_local constinit int32_t Breite;  // der Anzeige beim letzten Init, in Pixeln
// Einfache Genauigkeit: an ihren Summen hängt, in welche Spalte ein Punkt fällt.
extern thread_local constinit float XPos;
extern thread_local constinit bool ersterPunkt;  // der nächste Aufruf merkt sich nur die Werte
extern thread_local constinit float Schrittweite;
extern thread_local constinit int32_t yNaiv, yBoese, yGewitzt, yGesamt;  // Kurvenenden
// x der letzten Marke jeder Strategiekurve; Init setzt sie nicht zurück.
extern thread_local constinit int32_t markeNaiv, markeBoese, markeGewitzt;
}  // namespace uDiagramm

// Größe der Anzeige beim Start, in Pixeln; ohne Fenster bleibt sie so.
constexpr int32_t AnzeigeStartBreite = 636;
constexpr int32_t AnzeigeStartHoehe = 342;

class TDiagrammFenster;

// Das Diagramm: Legende, Schrittweite und die vier Kurven auf behaltenen Bildern.
// Es zeichnet auch ohne Fenster (kontorlauf, Tests, ein Diagramm je Thread);
// mit Fenster zeigt es die Bilder dort an.
class TDiagramm {
 public:
  enum Art { mitFenster, ohneFenster };
  explicit TDiagramm(Art art = mitFenster);
  ~TDiagramm();
  TDiagramm(const TDiagramm&) = delete;
  TDiagramm& operator=(const TDiagramm&) = delete;

  void FormCreate();
  void Init();
  void zeichne();
  // ItemIndex -1: kein Eintrag gewählt, die Schrittweite bleibt.
  void ComboBox1Change(int32_t ItemIndex);

  void Show();
  void Hide();
  bool Visible() const;

  TBitmap Image1;                             // die Legende, 433 × 25
  TBitmap Anzeige;                            // der Plot
  std::unique_ptr<TDiagrammFenster> Fenster;  // nullptr ohne Fenster

 private:
  void zeigeAn(TBitmap& Bild);
};

// Das Fenster "Diagramm". Das Schließfeld versteckt es nur.
class TDiagrammFenster : public QWidget, private Ui::TDiagramm {
  Q_OBJECT
 public:
  explicit TDiagrammFenster(::TDiagramm& Diagramm);

  // Die Steuerelemente für Tests und das Hauptfenster
  using Ui::TDiagramm::Anzeige;
  using Ui::TDiagramm::ComboBox1;
  using Ui::TDiagramm::Image1;
  using Ui::TDiagramm::Label1;
  using Ui::TDiagramm::Panel1;

  // Wie ItemIndex: der Eintrag, der dem Text gleicht, sonst -1.
  int32_t ItemIndex() const;
};

extern thread_local constinit TDiagramm* Diagramm;
