#include "platform/QtMassstab.h"

#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <cmath>

namespace {

int mal(int Wert, double Faktor)
{
  // Die Grenzen von Qt ("beliebig groß") bleiben, was sie sind.
  if (Wert >= QWIDGETSIZE_MAX) return Wert;
  return static_cast<int>(std::lround(Wert * Faktor));
}

QString Stil(const QString& Vorgabe, double Faktor)
{
  static const QRegularExpression Groesse(QStringLiteral("(\\d+)px"));
  QString Neu;
  qsizetype Bis = 0;
  for (auto Treffer = Groesse.globalMatch(Vorgabe); Treffer.hasNext();) {
    const QRegularExpressionMatch T = Treffer.next();
    Neu += Vorgabe.mid(Bis, T.capturedStart() - Bis);
    Neu += QString::number(std::max(1, mal(T.captured(1).toInt(), Faktor))) + QStringLiteral("px");
    Bis = T.capturedEnd();
  }
  return Neu + Vorgabe.mid(Bis);
}

void skaliereEines(QWidget& W, double Faktor, bool Kind)
{
  if (!W.styleSheet().isEmpty()) W.setStyleSheet(Stil(W.styleSheet(), Faktor));
  const QSize Min = W.minimumSize(), Max = W.maximumSize();
  W.setMinimumSize(mal(Min.width(), Faktor), mal(Min.height(), Faktor));
  W.setMaximumSize(mal(Max.width(), Faktor), mal(Max.height(), Faktor));
  if (QLayout* A = W.layout()) {
    const QMargins R = A->contentsMargins();
    A->setContentsMargins(mal(R.left(), Faktor), mal(R.top(), Faktor), mal(R.right(), Faktor), mal(R.bottom(), Faktor));
    A->setSpacing(mal(A->spacing(), Faktor));
  }
  // Ohne Anordnung im Elternteil steht ein Kind an fester Stelle.
  if (Kind && W.parentWidget() && !W.parentWidget()->layout()) {
    const QRect G = W.geometry();
    W.setGeometry(mal(G.x(), Faktor), mal(G.y(), Faktor), mal(G.width(), Faktor), mal(G.height(), Faktor));
  }
}

}  // namespace

void skaliere(QWidget& Fenster, double Faktor, bool KleinerAlsEntwurf)
{
  // Kleiner bleibt der Innenabstand der Knöpfe, wie der Stil ihn setzt, und
  // nähme den Text weg: dann ohne ihn.
  static const QString OhneAbstand = QStringLiteral("\nQPushButton { padding: 0px; }");
  if (KleinerAlsEntwurf && !Fenster.styleSheet().contains(OhneAbstand))
    Fenster.setStyleSheet(Fenster.styleSheet() + OhneAbstand);
  skaliereEines(Fenster, Faktor, false);
  for (QWidget* W : Fenster.findChildren<QWidget*>()) skaliereEines(*W, Faktor, true);
  const QSize S = Fenster.size();
  Fenster.resize(mal(S.width(), Faktor), mal(S.height(), Faktor));
  // Gerundet passt mancher Text nicht mehr in seinen Knopf: dessen Schrift dann
  // so viel kleiner, dass er passt.
  for (QPushButton* Knopf : Fenster.findChildren<QPushButton*>()) {
    Knopf->ensurePolished();
    for (int Groesse = Knopf->font().pixelSize(); Groesse > 6; --Groesse) {
      QStyleOptionButton Art;
      Art.initFrom(Knopf);
      Art.text = Knopf->text();
      const QRect Inhalt = Knopf->style()->subElementRect(QStyle::SE_PushButtonContents, &Art, Knopf);
      if (Knopf->fontMetrics().horizontalAdvance(Knopf->text()) <= Inhalt.width()) break;
      Knopf->setStyleSheet(QStringLiteral("font-size: %1px;").arg(Groesse - 1));
      Knopf->ensurePolished();
    }
  }
}
