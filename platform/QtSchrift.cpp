#include "platform/QtSchrift.h"

#include "platform/QtBild.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace {

QFont alsQFont(const TFont& Schrift)
{
  QFont F;
  F.setFamily(QString::fromStdString(Schrift.Name));
  F.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
  F.setPixelSize(Schrift.Groesse);
  return F;
}

QString alsQString(std::string_view Text)
{
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

}  // namespace

TSchriftsatz::Mass TQtSchrift::miss(const TFont& Schrift, std::string_view Text)
{
  const QFontMetrics Masse(alsQFont(Schrift));
  return Mass{Masse.horizontalAdvance(alsQString(Text)), Masse.height()};
}

void TQtSchrift::setze(const TPixelfeld& Feld, int32_t X, int32_t Y, const TFont& Schrift, std::string_view Text)
{
  const QFont F = alsQFont(Schrift);
  const QString T = alsQString(Text);
  const QFontMetrics Masse(F);
  QImage Bild = ueber(Feld);
  QPainter Maler(&Bild);
  Maler.setFont(F);
  Maler.setPen(QColor::fromRgb(alsPixel(Schrift.Color)));
  Maler.drawText(QRect(X, Y, Masse.horizontalAdvance(T), Masse.height()),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, T);
}

void nutzeQtSchrift()
{
  static TQtSchrift Schrift;
  Schriftsatz = &Schrift;
}
