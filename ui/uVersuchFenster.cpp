#include "ui/uVersuchFenster.h"

#include "model/Versuch.h"
#include "platform/Befehlszeile.h"
#include "ui/uMarktgitter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Die Einträge des Startbilds vor den eingebauten und nach ihnen
constexpr int Zufaellig = 0;
constexpr int ErstesSzenario = 1;
constexpr int GitterJetzt = ErstesSzenario + static_cast<int>(std::size(Szenarien));
constexpr int AusDatei = GitterJetzt + 1;

}  // namespace

TVersuchFenster::TVersuchFenster(TLaufsteuerung& S, QWidget* Eltern) : QWidget(Eltern, Qt::Window), Steuerung(S)
{
  setWindowTitle(QStringLiteral("Versuch"));
  setObjectName(QStringLiteral("Versuch"));
  auto* Form = new QFormLayout;
  Auszahlung = new QLineEdit;
  Auszahlung->setToolTip(QStringLiteral(
      "Vier Bereiche min-max (0 bis 1000): beide kooperieren, nur ich, nur der andere, keiner. Gilt ab der "
      "nächsten Generation."));
  Anteile = new QLineEdit;
  Anteile->setToolTip(
      QStringLiteral("naiv:böse:gewitzt beim Zurücksetzen, zusammen 1 bis 1000. Gilt beim nächsten "
                     "„Neustart“."));
  Irrtum = new QLineEdit;
  Irrtum->setToolTip(
      QStringLiteral("So viele von 1000 Händlern nehmen nach der Wahl eine zufällige Strategie. Gilt "
                     "ab der nächsten Generation."));
  Startbild = new QComboBox;
  Startbild->addItem(QStringLiteral("zufällig nach den Anteilen"));
  for (const char* Name : Szenarien) Startbild->addItem(QString::fromUtf8(Name));
  Startbild->addItem(QStringLiteral("das Gitter, wie es jetzt ist"));
  Startbild->addItem(QStringLiteral("aus einer Datei …"));
  Startbild->setToolTip(QStringLiteral("Gilt beim nächsten „Neustart“."));
  Tempo = new QComboBox;
  for (const int32_t T : Tempi) Tempo->addItem(QString::number(T));
  Form->addRow(QStringLiteral("&Auszahlungen:"), Auszahlung);
  Form->addRow(QStringLiteral("A&nteile naiv:böse:gewitzt:"), Anteile);
  Form->addRow(QStringLiteral("&Irrtum in Promille:"), Irrtum);
  Form->addRow(QStringLiteral("&Startbild:"), Startbild);
  Form->addRow(QStringLiteral("&Tempo (Generationen je Sekunde):"), Tempo);

  Hinweis = new QLabel;
  Hinweis->setWordWrap(true);
  Hinweis->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
  Hinweis->setAccessibleName(QStringLiteral("Hinweis"));

  auto* Sichern = new QPushButton(QStringLiteral("Gitter als Startbild &sichern …"));
  auto* Schliessen = new QPushButton(QStringLiteral("S&chließen"));
  auto* Knoepfe = new QHBoxLayout;
  Knoepfe->addWidget(Sichern);
  Knoepfe->addStretch();
  Knoepfe->addWidget(Schliessen);

  auto* Ganz = new QVBoxLayout(this);
  Ganz->addLayout(Form);
  Ganz->addWidget(Hinweis);
  Ganz->addLayout(Knoepfe);

  connect(Auszahlung, &QLineEdit::editingFinished, this,
          [this] { uebernimm(Auszahlung, QStringLiteral("Auszahlungen"), liesAuszahlung); });
  connect(Anteile, &QLineEdit::editingFinished, this,
          [this] { uebernimm(Anteile, QStringLiteral("Anteile"), liesAnteile); });
  connect(Irrtum, &QLineEdit::editingFinished, this,
          [this] { uebernimm(Irrtum, QStringLiteral("Irrtum"), liesIrrtum); });
  connect(Startbild, &QComboBox::activated, this, [this](int i) { waehleStartbild(i); });
  connect(Tempo, &QComboBox::activated, this, [this](int i) {
    Steuerung.setzeTempo(Tempi[i]);
    Hinweis->clear();
  });
  connect(Sichern, &QPushButton::clicked, this, [this] {
    const QString Pfad =
        QFileDialog::getSaveFileName(this, QStringLiteral("Gitter als Startbild sichern"),
                                     QStringLiteral("startbild.txt"), QStringLiteral("Startbilder (*.txt)"));
    if (!Pfad.isEmpty()) Hinweis->setText(sichereGitter(Pfad));
  });
  connect(Schliessen, &QPushButton::clicked, this, &QWidget::hide);
  zeigeAufbau();
}

TVersuchFenster::~TVersuchFenster()
{
  // Beim Abbau meldet ein Feld mit Fokus noch das Ende seiner Eingabe.
  for (QLineEdit* Feld : {Auszahlung, Anteile, Irrtum}) Feld->disconnect(this);
}

void TVersuchFenster::zeigeAufbau()
{
  const tVersuch& V = Steuerung.Aufbau();
  Auszahlung->setText(QString::fromStdString(schreibeAuszahlung(V)));
  Anteile->setText(QString::fromStdString(schreibeAnteile(V)));
  Irrtum->setText(QString::fromStdString(schreibeIrrtum(V)));
  for (int i = 0; i < Tempo->count(); ++i)
    if (Tempi[i] == V.Tempo) Tempo->setCurrentIndex(i);
}

void TVersuchFenster::uebernimm(QLineEdit* Feld, const QString& Name, void (*lies)(std::string_view, tVersuch&))
{
  try {
    lies(Feld->text().toStdString(), Steuerung.Aufbau());
    Hinweis->clear();
  } catch (const Versuchsfehler& e) {
    Hinweis->setText(Name + QStringLiteral(": ") + QString::fromUtf8(e.what()) +
                     QStringLiteral(". Es gilt weiter der vorige Wert."));
  }
  zeigeAufbau();
}

void TVersuchFenster::waehleStartbild(int Eintrag)
{
  tVersuch& V = Steuerung.Aufbau();
  Hinweis->setText(QStringLiteral("Das Startbild gilt beim nächsten „Neustart“."));
  if (Eintrag == Zufaellig) {
    V.Startbild = {};
  } else if (Eintrag < GitterJetzt) {
    V.Startbild = *Szenario(Szenarien[Eintrag - ErstesSzenario]);
  } else if (Eintrag == GitterJetzt) {
    Steuerung.merkeGitterAlsStartbild();
  } else if (Eintrag == AusDatei) {
    const QString Pfad = QFileDialog::getOpenFileName(this, QStringLiteral("Startbild laden"), QString(),
                                                      QStringLiteral("Startbilder (*.txt);;Alle Dateien (*)"));
    if (Pfad.isEmpty()) return;
    const QString Meldung = ladeStartbildDatei(Pfad);
    if (!Meldung.isEmpty()) Hinweis->setText(Meldung);
  }
}

QString TVersuchFenster::ladeStartbildDatei(const QString& Pfad)
{
  try {
    Steuerung.Aufbau().Startbild = ladeStartbild("Startbild", Pfad.toStdString());
    return {};
  } catch (const Eingabefehler& e) {
    return QString::fromUtf8(e.what());
  }
}

QString TVersuchFenster::sichereGitter(const QString& Pfad)
{
  if (!Welt) return {};
  // Erst ganz in eine Zwischendatei, dann unter den Namen: keine halbe Datei.
  const std::string Ziel = Pfad.toStdString(), Zwischen = Ziel + ".neu";
  {
    std::ofstream Datei(Zwischen, std::ios::binary | std::ios::trunc);
    Datei << "# Startbild aus Kontorspiel: n naiv, b böse, g gewitzt\n" << schreibeStartbild(Welt->Bild());
    Datei.close();
    if (!Datei) {
      std::remove(Zwischen.c_str());
      return QStringLiteral("Das Startbild ließ sich nicht schreiben: ") + Pfad;
    }
  }
  std::error_code Fehler;
  std::filesystem::rename(Zwischen, Ziel, Fehler);
  if (Fehler) {
    std::remove(Zwischen.c_str());
    return QStringLiteral("Das Startbild ließ sich nicht schreiben: ") + Pfad;
  }
  return QStringLiteral("Gesichert: ") + Pfad;
}
