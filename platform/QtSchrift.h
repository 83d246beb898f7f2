#pragma once

#include "platform/TCanvas.h"

// Text mit Qts Schriften, ohne Kantenglättung, damit jedes Bild auf jedem
// Rechner dieselben Pixel hat. Braucht eine QGuiApplication.
class TQtSchrift : public TSchriftsatz {
 public:
  Mass miss(const TFont& Schrift, std::string_view Text) override;
  void setze(const TPixelfeld& Feld, int32_t X, int32_t Y, const TFont& Schrift, std::string_view Text) override;
};

// Setzt den Schriftsatz des Programms auf Qts, einmal beim Start.
void nutzeQtSchrift();
