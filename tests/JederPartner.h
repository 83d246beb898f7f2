#pragma once

#include "model/uWelt.h"

// f für jeden Partner der Welt in Laufreihenfolge, zum Ändern
template <class F>
void jederPartner(tWelt& W, F f)
{
  for (int32_t c = 0; c < W.Spalten(); ++c)
    for (int32_t r = 0; r < W.Zeilen(); ++r) f(W.aendereFeld(c, r));
}
