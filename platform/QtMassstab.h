#pragma once

class QWidget;

// Ein Fenster mit fester Anordnung in einem anderen Maßstab: Lage und Größe
// jedes Kindes, die Mindest- und Höchstmaße, die Ränder der Anordnungen und die
// Schriftgrößen der Stilvorgaben, alles mal Faktor und gerundet. So passt ein
// Fenster, dessen Maße für einen großen Schirm entworfen sind, auf einen kleinen.
// KleinerAlsEntwurf: das Fenster steht danach kleiner als entworfen (auch auf dem
// Rückweg von einer Vergrößerung ist Faktor unter 1, das Fenster aber nicht).
void skaliere(QWidget& Fenster, double Faktor, bool KleinerAlsEntwurf);
inline void skaliere(QWidget& Fenster, double Faktor) { skaliere(Fenster, Faktor, Faktor < 1.0); }
