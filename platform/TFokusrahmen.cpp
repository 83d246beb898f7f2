#include "platform/TFokusrahmen.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

TFokusrahmen::TFokusrahmen(QWidget* Fenster) : QWidget(Fenster)
{
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
  connect(qApp, &QApplication::focusChanged, this, [this] { folge(); });
  Fenster->installEventFilter(this);
}

bool TFokusrahmen::eventFilter(QObject* Objekt, QEvent* Ereignis)
{
  if (Objekt == parentWidget() && Ereignis->type() == QEvent::WindowActivate) folge();
  if (Objekt == parentWidget() && Ereignis->type() == QEvent::WindowDeactivate) hide();
  if (Objekt == Ziel && (Ereignis->type() == QEvent::Move || Ereignis->type() == QEvent::Resize)) folge();
  return false;
}

void TFokusrahmen::folge()
{
  QWidget* Fenster = parentWidget();
  QWidget* Fokus = QApplication::focusWidget();
  if (Ziel) Ziel->removeEventFilter(this);
  Ziel = Fokus && Fokus != Fenster && Fokus->window() == Fenster && Fokus->isVisible() ? Fokus : nullptr;
  if (!Ziel || !Fenster->isActiveWindow()) {
    hide();
    return;
  }
  Ziel->installEventFilter(this);
  const int Rand = Staerke + Abstand;
  setGeometry(QRect(Ziel->mapTo(Fenster, QPoint(0, 0)), Ziel->size()).adjusted(-Rand, -Rand, Rand, Rand));
  show();
  raise();
}

void TFokusrahmen::paintEvent(QPaintEvent*)
{
  QPainter Maler(this);
  const QColor Schwarz(Qt::black);
  Maler.fillRect(0, 0, width(), Staerke, Schwarz);
  Maler.fillRect(0, height() - Staerke, width(), Staerke, Schwarz);
  Maler.fillRect(0, 0, Staerke, height(), Schwarz);
  Maler.fillRect(width() - Staerke, 0, Staerke, height(), Schwarz);
}
