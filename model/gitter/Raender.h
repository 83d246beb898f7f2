#pragma once

#include "model/gitter/Gitterorte.h"

#include <algorithm>

namespace gitter {

// Der Rand wiederholt die gegenüberliegenden Kanten, die Ecken eingeschlossen.
template <class T>
void Rand(T* X)
{
  for (int32_t c = 1; c <= Groesse; ++c) {
    X[c * Spaltenlaenge] = X[c * Spaltenlaenge + Groesse];
    X[c * Spaltenlaenge + Groesse + 1] = X[c * Spaltenlaenge + 1];
  }
  std::copy_n(&X[Groesse * Spaltenlaenge], Spaltenlaenge, &X[0]);
  std::copy_n(&X[Spaltenlaenge], Spaltenlaenge, &X[(Groesse + 1) * Spaltenlaenge]);
}

}  // namespace gitter
