#pragma once

#include "model/Aufbau.h"

#include <string>
#include <string_view>

// Was die Adresse und die Felder der Seite am Programm einstellen: der Aufbau
// des Versuchs, vor dem Start der, mit dem es beginnt, danach der der Welt.
tVersuch& SeitenAufbau();
// Was der Link zu diesem Versuch weitergibt (TLaufsteuerung::Linkaufbau)
tVersuch SeitenLinkaufbau();

// Ein Teil des Aufbaus aus seinem Text: vor dem Start in den Aufbau, mit dem es
// beginnt, danach an die Laufsteuerung (im Lauf gleich im neuen Takt). Gibt die
// Meldung, leer, wenn der Text gilt.
std::string setzeSeitenAufbau(const tAufbauteil& Teil, std::string_view Text);
