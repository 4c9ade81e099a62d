// Making JPEGs of one colour, and reading back what libjpeg wrote: the
// quantisation tables prove the quality a JPEG was encoded at.
#pragma once
#include <jpeglib.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdio>

#include "platform/JpegImage.h"

// A JPEG w x h pixels of one colour, encoded at the given quality.
inline QByteArray SolidJpeg(int w, int h, const QColor& colour = QColor(40, 90, 160),
                            int quality = 80) {
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(colour);
  return EncodeJpeg(image, quality);
}

struct QuantTables {
  int luminance = -1;
  int chrominance = -1;
  int components = 0;
};

// The first value of the two quantisation tables of a JPEG.
inline QuantTables ReadQuantTables(const QByteArray& data) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  QuantTables t;
  t.components = cinfo.num_components;
  if (cinfo.quant_tbl_ptrs[0]) t.luminance = cinfo.quant_tbl_ptrs[0]->quantval[0];
  if (cinfo.quant_tbl_ptrs[1]) t.chrominance = cinfo.quant_tbl_ptrs[1]->quantval[0];
  jpeg_destroy_decompress(&cinfo);
  return t;
}
