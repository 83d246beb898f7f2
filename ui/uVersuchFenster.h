#pragma once

#include "model/Aufbau.h"

#include <QWidget>

#include <string_view>
#include <vector>

#include "ui_uVersuchFenster.h"

class QComboBox;
class QLineEdit;
class TLaufsteuerung;

// Das Fenster "Versuch": je Teil der Tafel des Aufbaus (Auszahlungen, Anteile,
// Irrtum, Startbild, Tempo) ein Feld für den Lauf, den die Laufsteuerung steuert;
// dazu das Gitter als Startbild sichern.
// Ein ungültiger Wert wird beim Verlassen des Feldes abgewiesen, mit einem
// Hinweis, und das Feld zeigt wieder den Wert, der gilt. Der Rahmen steht im
// Layout; die Felder kommen aus der Tafel, damit ein neuer Teil keine Zeile hier braucht.
class TVersuchFenster : public QWidget, private Ui::TVersuchFenster {
  Q_OBJECT
 public:
  explicit TVersuchFenster(TLaufsteuerung& Steuerung, QWidget* Eltern = nullptr);
  ~TVersuchFenster() override;

  // Je Teil der Tafel des Aufbaus sein Feld, in ihrer Folge: ein Textfeld oder,
  // mit Auswahl, ein Kombifeld
  std::vector<QWidget*> Felder;
  using Ui::TVersuchFenster::bSchliessen;
  using Ui::TVersuchFenster::bSichern;
  using Ui::TVersuchFenster::Hinweis;
  using Ui::TVersuchFenster::Woerter;

  // Das Feld des Teils dieses Namens (auszahlung, ...); nullptr, wenn er keines dieser Art hat
  QLineEdit* Textfeld(std::string_view Name) const;
  QComboBox* Auswahl(std::string_view Name) const;
  // Die Felder nach dem Aufbau, der gilt
  void zeigeAufbau();
  // Das Gitter, wie es ist, als Startbild in die Datei Pfad; gibt eine Meldung, leer bei Erfolg
  QString sichereGitter(const QString& Pfad);
  // Das Startbild aus der Datei Pfad für den nächsten Neustart; gibt eine Meldung, leer bei Erfolg
  QString ladeStartbildDatei(const QString& Pfad);

 protected:
  void keyPressEvent(QKeyEvent* Ereignis) override;

 private:
  TLaufsteuerung& Steuerung;
  QWidget* Feld(std::string_view Name) const;
  // Ein Feld übernehmen: der Text in den Aufbau, sonst Hinweis und der alte Wert
  void uebernimm(const tAufbauteil& Teil, QLineEdit* Feld);
  // Eintrag der Auswahl des k-ten Teils gewählt
  void waehle(size_t k, int Eintrag);
  // Zeigt Meldung im Hinweis, überlange Wörter gekürzt; rot, wenn etwas abgewiesen wurde
  void melde(const QString& Meldung, bool Fehler);
  bool Gesichert = false;  // ob das letzte sichereGitter die Datei schrieb
  // Je Feld mit Auswahl der Eintrag, der gilt: ihn zeigt das Feld wieder, wenn
  // eine Wahl abgebrochen wird oder scheitert
  std::vector<int> Geltend;
};
