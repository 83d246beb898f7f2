#pragma once

#include "model/Versuch.h"

#include <QWidget>

#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class TLaufsteuerung;

// Das Fenster "Versuch": Auszahlungen, Anteile, Irrtum, Startbild und Tempo des
// Laufs, den die Laufsteuerung steuert; dazu das Gitter als Startbild sichern.
// Ein ungültiger Wert wird beim Verlassen des Feldes abgewiesen, mit einem
// Hinweis, und das Feld zeigt wieder den Wert, der gilt.
class TVersuchFenster : public QWidget {
  Q_OBJECT
 public:
  explicit TVersuchFenster(TLaufsteuerung& Steuerung, QWidget* Eltern = nullptr);
  ~TVersuchFenster() override;

  QLineEdit* Auszahlung;
  QLineEdit* Anteile;
  QLineEdit* Irrtum;
  QComboBox* Startbild;  // zufällig, die eingebauten, das Gitter jetzt, aus einer Datei
  QComboBox* Tempo;
  QLabel* Hinweis;

  // Die Felder nach dem Aufbau, der gilt
  void zeigeAufbau();
  // Das Gitter, wie es ist, als Startbild in die Datei Pfad; gibt eine Meldung, leer bei Erfolg
  QString sichereGitter(const QString& Pfad);
  // Das Startbild aus der Datei Pfad für den nächsten Neustart; gibt eine Meldung, leer bei Erfolg
  QString ladeStartbildDatei(const QString& Pfad);

 private:
  TLaufsteuerung& Steuerung;
  // Ein Feld übernehmen: lies liest den Text in den Aufbau, sonst Hinweis und der alte Wert
  void uebernimm(QLineEdit* Feld, const QString& Name, void (*lies)(std::string_view, tVersuch&));
  void waehleStartbild(int Eintrag);
};
