#pragma once

#include "model/Versuch.h"

// Was die Adresse und die Felder der Seite am Programm einstellen: der Aufbau
// des Versuchs, vor dem Start der, mit dem es beginnt, danach der der Welt.
tVersuch& SeitenAufbau();
