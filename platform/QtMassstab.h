#pragma once

class QWidget;

// Ein Fenster mit fester Anordnung in einem anderen Maßstab: Lage und Größe
// jedes Kindes, die Mindest- und Höchstmaße, die Ränder der Anordnungen und die
// Schriftgrößen der Stilvorgaben, alles mal Faktor und gerundet. So passt ein
// Fenster, dessen Maße für einen großen Schirm entworfen sind, auf einen kleinen.
void skaliere(QWidget& Fenster, double Faktor);
