#pragma once

#include "model/Versuch.h"

#include <cstdint>

// Die Codes eines Gitters nach Ziel, Zeilen × Spalten Bytes, Zeile für Zeile
// wie im Startbild: 1 naiv bis 4 pawlow. So schreiben --gitter, --gitterfolge
// und Python dieselben Bilder.
inline void schreibeGitterwerte(const tStartbild& B, uint8_t* Ziel)
{
  for (int32_t Zeile = 0; Zeile < B.Zeilen; ++Zeile)
    for (int32_t Spalte = 0; Spalte < B.Spalten; ++Spalte)
      *Ziel++ = static_cast<uint8_t>(B[static_cast<size_t>(Spalte)][static_cast<size_t>(Zeile)]);
}
