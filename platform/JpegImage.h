// JPEG pictures through libjpeg-turbo.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a JPEG file or buffer; a null image when it is not a readable JPEG.
QImage LoadJpeg(const QString& fileName);
QImage DecodeJpeg(const QByteArray& data);
// Encodes at the given quality (the cards use 75).
QByteArray EncodeJpeg(const QImage& image, int quality = 75);
// Writes through a temporary file and a rename; false on failure.
bool SaveJpeg(const QImage& image, const QString& fileName, int quality = 75);
// Loads a picture the program can show: JPEG through libjpeg, others through Qt.
QImage LoadPicture(const QString& fileName);
