#include "ui/uDiagrammFenster.h"

#include "platform/Ablage.h"
#include "platform/QtBild.h"
#include "platform/TFokusrahmen.h"
#include "reihe/Schreiber.h"
#include "ui/uMarktgitter.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>

TDiagrammFenster::TDiagrammFenster(::TDiagramm& D) : Diagramm(D)
{
  setupUi(this);
  for (const char* Text : SchrittweitenTexte) ComboBox1->addItem(QString::fromUtf8(Text));
  ComboBox1->setCurrentIndex(SchrittweiteVorgabe);
  // Ein Kombifeld nennt Bildschirmlesern unter Linux seinen Text; den Namen trägt das Eingabefeld darin.
  ComboBox1->lineEdit()->setAccessibleName(ComboBox1->accessibleName());
  move(169, 96);
  setPalette(QPalette(QColor::fromRgb(alsPixel(clBtnFace))));
  Image1->Picture = &D.Image1;
  Image1->Fein = [&D](double Dichte) -> const TBitmap& { return D.Legende(Dichte); };
  Anzeige->Picture = &D.Anzeige;
  // Die Anzeige soll ihre Startgröße schon vor dem ersten Zeigen haben: Init liest sie.
  layout()->activate();

  // Ohne Vervollständigung: ein getippter Anfang wie "0" würde sonst zu "0.1"
  // ergänzt und mit Enter gewählt. Es zählt nur ein Text, der einem Eintrag gleicht.
  ComboBox1->setCompleter(nullptr);

  // Wie das Änderungsereignis eines Kombifelds: Auswahl aus der Liste und Tippen.
  connect(ComboBox1, &QComboBox::activated, this, [this](int i) { Diagramm.ComboBox1Change(i); });
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this] { Diagramm.ComboBox1Change(ItemIndex()); });
  // Verlässt man das Feld mit einem Text, der keiner der Einträge ist, zeigt es
  // wieder die Schrittweite, die gilt.
  connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (ItemIndex() < 0) zeigeSchrittweite();
  });
  Achsen->setChecked(D.Achsen);
  connect(Achsen, &QCheckBox::toggled, this, [this](bool an) {
    if (Form1)
      Form1->setzeAchsen(an);
    else
      Diagramm.setzeAchsen(an);
  });
  connect(bDatenSichern, &QPushButton::clicked, this, [this] {
    frageUndSichere(QStringLiteral("Daten sichern"), QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv"),
                    &TDiagrammFenster::sichereDaten);
  });
  connect(bBildSichern, &QPushButton::clicked, this, [this] {
    frageUndSichere(QStringLiteral("Bild sichern"), QStringLiteral("PNG (*.png)"), QStringLiteral(".png"),
                    &TDiagrammFenster::sichereBild);
  });
  new TFokusrahmen(this);
}

void TDiagrammFenster::resizeEvent(QResizeEvent* Ereignis)
{
  QWidget::resizeEvent(Ereignis);
  if (Diagramm.Achsen) Diagramm.Init();
}

QString TDiagrammFenster::sichereDaten(const QString& Pfad) const
{
  if (!Form1) return QStringLiteral("kein Lauf");
  const std::string Text = Verlaufsdaten(Form1->Startwert, Diagramm.Verlauf, Form1->Aufbau());
  return QString::fromStdString(ersetzeDatei(Pfad.toStdString(), Text));
}

QString Diagrammpfad(const QString& Pfad)
{
  const QString Ohne = Pfad.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? Pfad.chopped(4) : Pfad;
  return Ohne + QStringLiteral("-diagramm.png");
}

QString TDiagrammFenster::sichereBild(const QString& Pfad) const
{
  if (!Form1) return QStringLiteral("kein Gitter");
  TBitmap Gitter(1, 1);
  Form1->Gitterbild(Gitter);
  const QByteArray Gitterdatei = Bilddatei(alsQImage(Gitter), "PNG");
  const QByteArray Plotdatei = Bilddatei(alsQImage(Diagramm.Anzeige), "PNG");
  if (Gitterdatei.isEmpty() || Plotdatei.isEmpty()) return QStringLiteral("das Bild lässt sich nicht als PNG erzeugen");
  for (const auto& [Name, Daten] : {std::pair{Pfad, &Gitterdatei}, std::pair{Diagrammpfad(Pfad), &Plotdatei}})
    if (const std::string Grund =
            ersetzeDatei(Name.toStdString(), std::string_view(Daten->constData(), static_cast<size_t>(Daten->size())));
        !Grund.empty())
      return Name + QStringLiteral(": ") + QString::fromStdString(Grund);
  return {};
}

void TDiagrammFenster::frageUndSichere(const QString& Titel, const QString& Filter, const QString& Endung,
                                       QString (TDiagrammFenster::*Sichern)(const QString&) const)
{
  QString Pfad = QFileDialog::getSaveFileName(this, Titel, QString(), Filter);
  if (Pfad.isEmpty()) return;
  if (!Pfad.endsWith(Endung, Qt::CaseInsensitive)) Pfad += Endung;
  const QString Grund = (this->*Sichern)(Pfad);
  if (!Grund.isEmpty()) QMessageBox::warning(this, Titel, QStringLiteral("Nicht gesichert: %1").arg(Grund));
}

TDiagrammFenster::~TDiagrammFenster()
{
  // Beim Abbau verliert das Kombifeld den Fokus und meldet das Ende der Eingabe;
  // dann gibt es dieses Fenster schon nicht mehr.
  ComboBox1->lineEdit()->disconnect(this);
}

void TDiagrammFenster::zeigeSchrittweite()
{
  for (int32_t i = 0; i < SchrittweitenAnzahl; ++i)
    if (Schrittweiten[i] == Diagramm.Schrittweite) {
      ComboBox1->setCurrentIndex(i);
      ComboBox1->setEditText(ComboBox1->itemText(i));
    }
}

int32_t TDiagrammFenster::ItemIndex() const { return ComboBox1->findText(ComboBox1->currentText()); }

void TDiagrammFenster::Show()
{
  show();
  raise();
  activateWindow();
}

void TDiagrammFenster::Hide() { hide(); }

bool TDiagrammFenster::Visible() const { return isVisible(); }

TGroesse TDiagrammFenster::AnzeigeGroesse() const { return TGroesse{Anzeige->width(), Anzeige->height()}; }

void TDiagrammFenster::zeigeAn(const TBitmap& Bild)
{
  if (&Bild == &Diagramm.Anzeige) {
    Anzeige->update();
    return;
  }
  // Neu gezeichnet ist die Legende in einem anderen Farbsatz: Bildschirmleser nennen dessen Farben.
  Image1->setAccessibleDescription(QString::fromStdString(Legendentext(*Farbsatz)));
  Image1->update();
}

TDiagrammFenster& gibFenster(::TDiagramm& D)
{
  auto Fenster = std::make_unique<TDiagrammFenster>(D);
  TDiagrammFenster& F = *Fenster;
  D.Fenster = std::move(Fenster);
  return F;
}

TDiagrammFenster& FensterVon(const ::TDiagramm& D) { return static_cast<TDiagrammFenster&>(*D.Fenster); }
