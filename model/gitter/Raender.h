#pragma once

#include "model/gitter/Gitterorte.h"

#include <algorithm>

namespace gitter {

// Der Rand wiederholt die gegenüberliegenden Kanten, die Ecken eingeschlossen.
template <class F, class T>
inline void randMit(const F& Lage, T* X)
{
  X += Lage.Vorlauf;
  const int32_t L = Lage.Spaltenlaenge, S = Lage.Spalten, Z = Lage.Zeilen;
  for (int32_t c = 1; c <= S; ++c) {
    X[c * L] = X[c * L + Z];
    X[c * L + Z + 1] = X[c * L + 1];
  }
  std::copy_n(&X[S * L], L, &X[0]);
  std::copy_n(&X[L], L, &X[(S + 1) * L]);
}

// Die Vorgabe mit festen Maßen, jede andere Größe mit denen von G
template <class T>
void Rand(const Gitterform& G, T* X)
{
  if (G.istVorgabe())
    randMit(Vorgabeform{}, X);
  else
    randMit(G, X);
}

}  // namespace gitter
