#include "ui/uVersuchFenster.h"

#include "platform/Ablage.h"
#include "platform/Befehlszeile.h"
#include "platform/TFokusrahmen.h"
#include "ui/uMarktgitter.h"

#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TVersuchFenster::TVersuchFenster(TLaufsteuerung& S, QWidget* Eltern) : QWidget(Eltern, Qt::Window), Steuerung(S)
{
  // Im Layout nimmt der Hinweis die Breite, die die Felder vorgeben: ein langes
  // Wort darin (ein ungültiger Wert, ein Pfad) verbreitert das Fenster nicht.
  setupUi(this);
  setObjectName(QStringLiteral("Versuch"));
  for (const tAufbauteil& Teil : Aufbauteile()) {
    QWidget* Neu = nullptr;
    if (Teil.Auswahl.empty()) {
      auto* Text = new QLineEdit;
      connect(Text, &QLineEdit::editingFinished, this, [this, &Teil, Text] { uebernimm(Teil, Text); });
      Neu = Text;
    } else {
      auto* Wahl = new QComboBox;
      // Der Wert als Daten: wer einen Eintrag sucht, findet ihn unabhängig davon, wie er heißt.
      for (const tAufbauwahl& W : Teil.Auswahl)
        Wahl->addItem(QString::fromStdString(W.Text), QString::fromStdString(W.Wert));
      connect(Wahl, &QComboBox::activated, this, [this, k = Felder.size()](int i) { waehle(k, i); });
      Neu = Wahl;
    }
    if (*Teil.Hinweis) Neu->setToolTip(QString::fromUtf8(Teil.Hinweis));
    Form->addRow(QString::fromUtf8(Teil.Beschriftung), Neu);
    Felder.push_back(Neu);
    Geltend.push_back(0);
  }

  Woerter->setText(QString::fromStdString(Begriffstext()));

  // Die Tastatur geht die Felder in der Folge der Tafel durch, dann die Knöpfe,
  // und beginnt beim ersten Feld.
  for (size_t k = 1; k < Felder.size(); ++k) setTabOrder(Felder[k - 1], Felder[k]);
  if (!Felder.empty()) {
    setTabOrder(Felder.back(), bSichern);
    Felder.front()->setFocus(Qt::OtherFocusReason);
  }
  setTabOrder(bSichern, bSchliessen);

  connect(bSichern, &QPushButton::clicked, this, [this] {
    const QString Pfad =
        QFileDialog::getSaveFileName(this, QStringLiteral("Gitter als Startbild sichern"),
                                     QStringLiteral("startbild.txt"), QStringLiteral("Startbilder (*.txt)"));
    if (Pfad.isEmpty()) return;
    const QString Meldung = sichereGitter(Pfad);
    melde(Meldung, !Gesichert);
  });
  connect(bSchliessen, &QPushButton::clicked, this, &QWidget::hide);
  new TFokusrahmen(this);
  zeigeAufbau();
}

// Esc schließt es wie einen Dialog; was Esc selbst braucht (eine offene
// Auswahlliste), bekommt es vorher.
void TVersuchFenster::keyPressEvent(QKeyEvent* Ereignis)
{
  if (Ereignis->key() == Qt::Key_Escape && Ereignis->modifiers() == Qt::NoModifier) {
    hide();
    return;
  }
  QWidget::keyPressEvent(Ereignis);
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
    const auto setzt = [](const tAufbauwahl& W) { return W.Art == tAufbauwahl::Wertwahl; };
    const auto Passend = std::find_if(Teil.Auswahl.begin(), Teil.Auswahl.end(),
                                      [&](const tAufbauwahl& W) { return setzt(W) && W.Wert == Text; });
    // Ein Wert ohne eigenen Eintrag (das Gitter von Hand, eine Datei): der
    // Eintrag, der ihn setzte, bleibt stehen, sonst der erste, der keinen Wert setzt.
    if (Passend != Teil.Auswahl.end())
      Geltend[k] = static_cast<int>(Passend - Teil.Auswahl.begin());
    else if (setzt(Teil.Auswahl[static_cast<size_t>(Geltend[k])]))
      Geltend[k] =
          static_cast<int>(std::find_if_not(Teil.Auswahl.begin(), Teil.Auswahl.end(), setzt) - Teil.Auswahl.begin());
    static_cast<QComboBox*>(Felder[k])->setCurrentIndex(Geltend[k]);
  }
}

void TVersuchFenster::uebernimm(const tAufbauteil& Teil, QLineEdit* Feld)
{
  const std::string Grund = Steuerung.setzeAufbau(Teil, Feld->text().toStdString());
  if (Grund.empty())
    melde({}, false);
  else
    melde(QString::fromUtf8(Teil.Feld) + QStringLiteral(": ") + QString::fromStdString(Grund) +
              QStringLiteral(". Es gilt weiter der vorige Wert."),
          true);
  zeigeAufbau();
}

void TVersuchFenster::waehle(size_t k, int Eintrag)
{
  const tAufbauteil& Teil = Aufbauteile()[k];
  if (Eintrag < 0 || static_cast<size_t>(Eintrag) >= Teil.Auswahl.size()) return;
  const tAufbauwahl& W = Teil.Auswahl[static_cast<size_t>(Eintrag)];
  QString Meldung;
  if (W.Art == tAufbauwahl::Wertwahl) {
    Meldung = QString::fromStdString(Steuerung.setzeAufbau(Teil, W.Wert));
  } else if (W.Art == tAufbauwahl::GitterJetzt) {
    Steuerung.merkeGitterAlsStartbild();
  } else {
    const QString Pfad = QFileDialog::getOpenFileName(this, QStringLiteral("Startbild laden"), QString(),
                                                      QStringLiteral("Startbilder (*.txt);;Alle Dateien (*)"));
    if (Pfad.isEmpty()) {
      zeigeAufbau();
      return;
    }
    Meldung = ladeStartbildDatei(Pfad);
  }
  // Abgebrochen oder gescheitert gilt weiter, was galt, und das Feld zeigt dessen Eintrag.
  const bool Fehler = !Meldung.isEmpty();
  if (!Fehler) {
    Geltend[k] = Eintrag;
    Meldung = QString::fromUtf8(Teil.Gewaehlt);
  }
  melde(Meldung, Fehler);
  zeigeAufbau();
}

void TVersuchFenster::melde(const QString& Meldung, bool Fehler)
{
  // Rot nur, was abgewiesen wurde; ein Erfolg in derselben Farbe sähe aus wie ein Fehler.
  Hinweis->setStyleSheet(Fehler ? QStringLiteral("color: #a00000; font-weight: bold;") : QString());
  // Ein Wort, das länger ist, als eine Zeile sicher fasst, zeigt Anfang und Ende:
  // ein Umbruch geht nur zwischen Wörtern, und abgeschnitten fehlte das Ende.
  constexpr qsizetype Hoechstens = 48, Rand = Hoechstens / 2 - 1;  // in Zeichen
  QStringList Teile = Meldung.split(QLatin1Char(' '));
  for (QString& Wort : Teile) {
    if (Wort.size() <= Hoechstens) continue;
    qsizetype Vorn = Rand, Hinten = Wort.size() - Rand;
    if (Wort[Vorn - 1].isHighSurrogate()) --Vorn;
    if (Wort[Hinten].isLowSurrogate()) ++Hinten;
    Wort = Wort.left(Vorn) + QChar(0x2026) + Wort.mid(Hinten);
  }
  Hinweis->setText(Teile.join(QLatin1Char(' ')));
  // Die Breite geben die Felder vor; nach der Höhe des umbrochenen Hinweises
  // fragt das Fenster nicht von selbst: zu niedrig stauchte es die Felder, und
  // ohne Hinweis bliebe leerer Platz. Auch als Mindesthöhe, sonst stauchte ein
  // Fenstermanager oder ein Zug am Rand die Felder, bis ihre Texte abgeschnitten sind.
  if (!layout()->hasHeightForWidth()) return;
  layout()->activate();
  const int Noetig = std::max(layout()->minimumSize().height(), layout()->totalHeightForWidth(width()));
  setMinimumHeight(Noetig);
  resize(width(), Noetig);
}

QString TVersuchFenster::ladeStartbildDatei(const QString& Pfad)
{
  // Der Teil, dessen Auswahl eine Datei liest: das Startbild
  for (const tAufbauteil& Teil : Aufbauteile())
    for (const tAufbauwahl& W : Teil.Auswahl) {
      if (W.Art != tAufbauwahl::AusDatei) continue;
      // Ein Bild anderer Größe als der Welt gilt nicht: der nächste Neustart könnte sie nicht bauen.
      tVersuch Neu = Steuerung.Aufbau();
      try {
        liesAufbauteil(Teil, Teil.Feld, Pfad.toStdString(), Neu);
      } catch (const Eingabefehler& e) {
        return QString::fromUtf8(e.what());
      }
      if (const std::string Grund = pruefeVersuch(Neu); !Grund.empty())
        return QString::fromUtf8(Teil.Feld) + QStringLiteral(": ") + QString::fromStdString(Grund);
      Steuerung.Aufbau() = std::move(Neu);
      return {};
    }
  return {};
}

QString TVersuchFenster::sichereGitter(const QString& Pfad)
{
  Gesichert = false;
  if (!Welt) return {};
  const std::string Inhalt =
      "# Startbild aus Kontorspiel: n naiv, b böse, g gewitzt\n" + schreibeStartbild(Welt->Bild());
  const std::string Grund = ersetzeDatei(Pfad.toStdString(), Inhalt);
  Gesichert = Grund.empty();
  if (!Gesichert)
    return QStringLiteral("Das Startbild ließ sich nicht schreiben: ") + Pfad + QStringLiteral(": ") +
           QString::fromStdString(Grund);
  // Die Quadrate von Hand stehen jetzt in der Datei: "Ende" verliert nichts mehr.
  Steuerung.merkeGesichert();
  return QStringLiteral("Gesichert: ") + Pfad;
}
