#include "ui/uVersuchFenster.h"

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

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

TVersuchFenster::TVersuchFenster(TLaufsteuerung& S, QWidget* Eltern) : QWidget(Eltern, Qt::Window), Steuerung(S)
{
  setWindowTitle(QStringLiteral("Versuch"));
  setObjectName(QStringLiteral("Versuch"));
  auto* Form = new QFormLayout;
  for (const tAufbauteil& Teil : Aufbauteile()) {
    QWidget* Neu = nullptr;
    if (Teil.Auswahl.empty()) {
      auto* Text = new QLineEdit;
      connect(Text, &QLineEdit::editingFinished, this, [this, &Teil, Text] { uebernimm(Teil, Text); });
      Neu = Text;
    } else {
      auto* Wahl = new QComboBox;
      for (const tAufbauwahl& W : Teil.Auswahl) Wahl->addItem(QString::fromStdString(W.Text));
      connect(Wahl, &QComboBox::activated, this, [this, &Teil](int i) { waehle(Teil, i); });
      Neu = Wahl;
    }
    if (*Teil.Hinweis) Neu->setToolTip(QString::fromUtf8(Teil.Hinweis));
    Form->addRow(QString::fromUtf8(Teil.Beschriftung), Neu);
    Felder.push_back(Neu);
  }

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
  for (QWidget* Feld : Felder)
    if (auto* Text = qobject_cast<QLineEdit*>(Feld)) Text->disconnect(this);
}

QWidget* TVersuchFenster::Feld(std::string_view Name) const
{
  const std::span<const tAufbauteil> Teile = Aufbauteile();
  for (size_t k = 0; k < Teile.size(); ++k)
    if (Teile[k].Name() == Name) return Felder[k];
  return nullptr;
}

QLineEdit* TVersuchFenster::Textfeld(std::string_view Name) const { return qobject_cast<QLineEdit*>(Feld(Name)); }
QComboBox* TVersuchFenster::Auswahl(std::string_view Name) const { return qobject_cast<QComboBox*>(Feld(Name)); }

void TVersuchFenster::zeigeAufbau()
{
  const tVersuch& V = Steuerung.Aufbau();
  const std::span<const tAufbauteil> Teile = Aufbauteile();
  for (size_t k = 0; k < Teile.size(); ++k) {
    const tAufbauteil& Teil = Teile[k];
    const std::string Text = Teil.schreibe(V);
    if (auto* Feld = qobject_cast<QLineEdit*>(Felder[k])) {
      Feld->setText(QString::fromStdString(Text));
      continue;
    }
    auto* Wahl = static_cast<QComboBox*>(Felder[k]);
    const auto setzt = [](const tAufbauwahl& W) { return W.Art == tAufbauwahl::Wertwahl; };
    const auto Passend = std::find_if(Teil.Auswahl.begin(), Teil.Auswahl.end(),
                                      [&](const tAufbauwahl& W) { return setzt(W) && W.Wert == Text; });
    // Ein Wert ohne eigenen Eintrag (das Gitter von Hand, eine Datei): der
    // Eintrag, der ihn setzte, bleibt stehen, sonst der erste, der keinen Wert setzt.
    if (Passend != Teil.Auswahl.end())
      Wahl->setCurrentIndex(static_cast<int>(Passend - Teil.Auswahl.begin()));
    else if (setzt(Teil.Auswahl[static_cast<size_t>(Wahl->currentIndex())]))
      Wahl->setCurrentIndex(
          static_cast<int>(std::find_if_not(Teil.Auswahl.begin(), Teil.Auswahl.end(), setzt) - Teil.Auswahl.begin()));
  }
}

void TVersuchFenster::uebernimm(const tAufbauteil& Teil, QLineEdit* Feld)
{
  const std::string Grund = Steuerung.setzeAufbau(Teil, Feld->text().toStdString());
  if (Grund.empty())
    Hinweis->clear();
  else
    Hinweis->setText(QString::fromUtf8(Teil.Feld) + QStringLiteral(": ") + QString::fromStdString(Grund) +
                     QStringLiteral(". Es gilt weiter der vorige Wert."));
  zeigeAufbau();
}

void TVersuchFenster::waehle(const tAufbauteil& Teil, int Eintrag)
{
  if (Eintrag < 0 || static_cast<size_t>(Eintrag) >= Teil.Auswahl.size()) return;
  const tAufbauwahl& W = Teil.Auswahl[static_cast<size_t>(Eintrag)];
  Hinweis->setText(QString::fromUtf8(Teil.Gewaehlt));
  if (W.Art == tAufbauwahl::Wertwahl) {
    Steuerung.setzeAufbau(Teil, W.Wert);
  } else if (W.Art == tAufbauwahl::GitterJetzt) {
    Steuerung.merkeGitterAlsStartbild();
  } else {
    const QString Pfad = QFileDialog::getOpenFileName(this, QStringLiteral("Startbild laden"), QString(),
                                                      QStringLiteral("Startbilder (*.txt);;Alle Dateien (*)"));
    if (Pfad.isEmpty()) return;
    const QString Meldung = ladeStartbildDatei(Pfad);
    if (!Meldung.isEmpty()) Hinweis->setText(Meldung);
  }
  zeigeAufbau();
}

QString TVersuchFenster::ladeStartbildDatei(const QString& Pfad)
{
  // Der Teil, dessen Auswahl eine Datei liest: das Startbild
  for (const tAufbauteil& Teil : Aufbauteile())
    for (const tAufbauwahl& W : Teil.Auswahl) {
      if (W.Art != tAufbauwahl::AusDatei) continue;
      try {
        liesAufbauteil(Teil, Teil.Feld, Pfad.toStdString(), Steuerung.Aufbau());
        return {};
      } catch (const Eingabefehler& e) {
        return QString::fromUtf8(e.what());
      }
    }
  return {};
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
