// Reading back what libjpeg wrote: the quantisation tables prove the
// quality a JPEG was encoded at.
#pragma once
#include <jpeglib.h>

#include <QByteArray>
#include <cstdio>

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
