// The pictures of the README are made by the grab tests: with
// VESK_README_PICTURES set to a folder, they write them there, kept small
// (a palette of at most 256 colours, the best compression).
#pragma once
#include <QImage>
#include <QImageWriter>
#include <QString>

inline QString ReadmePictureFolder() { return qEnvironmentVariable("VESK_README_PICTURES"); }

inline bool SaveReadmePicture(const QImage& image, const QString& path) {
  QImageWriter writer(path, "png");
  writer.setQuality(0);  // for PNG: the strongest compression
  return writer.write(image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
}
