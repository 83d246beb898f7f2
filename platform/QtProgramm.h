#pragma once

// Gibt dem Programm sein Symbol und den Namen seines Desktop-Eintrags, damit
// Fensterleisten und Startmenü seine Fenster dem Eintrag zuordnen. Einmal nach
// dem Erzeugen der QApplication, vor dem ersten Fenster.
void kennzeichneProgramm();
