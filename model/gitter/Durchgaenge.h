#pragma once

#include "model/gitter/Auszahlung.h"
#include "model/gitter/Irrtum.h"
#include "model/gitter/Rechenweg.h"
#include "model/gitter/Wahl.h"
#include "model/gitter/Zaehlung.h"
#include "model/gitter/Zuege.h"

namespace gitter {

// Die Fassung jedes Durchgangs, die zu einem Rechenweg gehört, und die der Zählung danach
struct Durchgaenge {
  const Zugfassung* Zuege;
  const Auszahlungsfassung* Auszahlung;
  const Wahlfassung* Wahl;
  const Irrtumsfassung* Irrtum;
  const Zaehlungsfassung* Zaehlung;
};

// Die Durchgänge des gewählten Rechenwegs
const Durchgaenge& durchgaenge();

}  // namespace gitter
