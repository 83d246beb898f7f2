#include "platform/TTimer.h"

TTimer::TTimer(QObject* Eltern) : QObject(Eltern)
{
  // Grob geplante Zeitgeber dürfen um 5 % abweichen; bei 10 ms fiele das auf.
  Uhr.setTimerType(Qt::PreciseTimer);
  connect(&Uhr, &QTimer::timeout, this, &TTimer::OnTimer);
}

void TTimer::setInterval(int32_t Millisekunden)
{
  if (Millisekunden == Wert) return;
  Wert = Millisekunden;
  Uhr.stop();
  // Negative Werte gibt es nicht als Takt: wie 0, keine Ticks.
  if (Wert > 0) Uhr.start(Wert);
}
