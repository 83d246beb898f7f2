#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

// Zeitgeber mit Interval in Millisekunden, 0 heißt: keine Ticks. Derselbe Wert
// noch einmal ändert nichts; so bringt ein zweites "Start" den laufenden Takt
// nicht aus dem Tritt. Jeder andere Wert hält ihn an und startet ihn, wenn nicht
// 0, von vorn. OnTimer kommt im GUI-Thread.
class TTimer : public QObject {
  Q_OBJECT
 public:
  explicit TTimer(QObject* Eltern = nullptr);

  int32_t Interval() const { return Wert; }
  void setInterval(int32_t Millisekunden);

 signals:
  void OnTimer();

 private:
  QTimer Uhr;
  int32_t Wert = 0;  // in Millisekunden
};
