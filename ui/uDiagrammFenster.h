#pragma once

#include "platform/TImage.h"
#include "ui/uDiagramm.h"

#include <QWidget>

#include <cstdint>

#include "ui_uDiagramm.h"

// Das Fenster "Diagramm": zeigt Legende und Plot des Diagramms, das ihm sein
// Kombifeld meldet. Das Schließfeld versteckt es nur.
class TDiagrammFenster : public QWidget, public TDiagrammAnsicht, private Ui::TDiagramm {
  Q_OBJECT
 public:
  explicit TDiagrammFenster(::TDiagramm& D);
  ~TDiagrammFenster() override;

  // Die Steuerelemente für Tests und das Hauptfenster
  using Ui::TDiagramm::Achsen;
  using Ui::TDiagramm::Anzeige;
  using Ui::TDiagramm::bBildSichern;
  using Ui::TDiagramm::bDatenSichern;
  using Ui::TDiagramm::ComboBox1;
  using Ui::TDiagramm::Image1;
  using Ui::TDiagramm::Label1;
  using Ui::TDiagramm::Panel1;

  // Wie ItemIndex: der Eintrag, der dem Text gleicht, sonst -1.
  int32_t ItemIndex() const;

  void Show() override;
  void Hide() override;
  bool Visible() const override;
  TGroesse AnzeigeGroesse() const override;
  void zeigeAn(const TBitmap& Bild) override;

  // Der Verlauf als CSV unter Pfad; das Gitter als PNG unter Pfad und der Plot
  // daneben (Pfad ohne ".png", dann "-diagramm.png"). Jede Datei ganz oder gar
  // nicht; gibt den Grund des Scheiterns, leer bei Erfolg.
  QString sichereDaten(const QString& Pfad) const;
  QString sichereBild(const QString& Pfad) const;

 protected:
  // In der Lehrsicht zeichnet eine neue Größe den Plot gleich neu aus dem Verlauf.
  void resizeEvent(QResizeEvent* Ereignis) override;

 private:
  // Fragt nach dem Namen (mit Endung Endung) und sichert mit Sichern; meldet ein Scheitern.
  void frageUndSichere(const QString& Titel, const QString& Filter, const QString& Endung,
                       QString (TDiagrammFenster::*Sichern)(const QString&) const);
  // Das Kombifeld auf den Eintrag der Schrittweite, die das Diagramm nimmt
  void zeigeSchrittweite();
  ::TDiagramm& Diagramm;
};

// Der Name des Plots neben dem Gitterbild Pfad: "a/gitter.png" → "a/gitter-diagramm.png"
QString Diagrammpfad(const QString& Pfad);

// Gibt dem Diagramm sein Fenster, wie das Programm es hat.
TDiagrammFenster& gibFenster(::TDiagramm& D);

// Das Fenster eines Diagramms, dem gibFenster eines gegeben hat
TDiagrammFenster& FensterVon(const ::TDiagramm& D);
