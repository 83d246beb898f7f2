#pragma once

#include "platform/TBitmap.h"

#include <QByteArray>
#include <QImage>

// Die Bilder des Kerns für Qt, ohne Fenster: was kontorlauf speichert und die
// Fenster zeigen.

// Das Bild als QImage (RGB32), eine Kopie: zum Speichern und Vergleichen, unabhängig
// davon, was danach noch gezeichnet wird.
QImage alsQImage(const TBitmap& Bitmap);

// Das Pixelfeld als QImage ohne Kopie, solange das Feld lebt und nicht ersetzt wird
QImage ueber(const TPixelfeld& Feld);

// Das Bild als Datei im Format ("PNG", "BMP", "PPM"); leer, wenn Qt es nicht
// erzeugen kann
QByteArray Bilddatei(const QImage& Bild, const char* Format);
