#pragma once

// Gibt dem Programm sein Symbol und den Namen seines Desktop-Eintrags, damit
// Fensterleisten und Startmenü seine Fenster dem Eintrag zuordnen. Einmal nach
// dem Erzeugen der QApplication, vor dem ersten Fenster.
void kennzeichneProgramm();

class QTranslator;

// Qts eigene Texte (Dateidialoge, Standardknöpfe) auf Deutsch, aus Debians
// Übersetzungen von Qt; einmal nach dem Erzeugen der QApplication. Gibt die
// Übersetzung, im Besitz der Anwendung, oder nullptr, wenn sie fehlt: dann
// bleiben diese Texte englisch, und alles andere geht wie sonst.
QTranslator* ladeQtUebersetzung();
