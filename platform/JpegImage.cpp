#include "platform/JpegImage.h"

#include <QFile>
#include <QImageReader>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <jpeglib.h>

#include "model/Files.h"

namespace {
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr) {}
}  // namespace

namespace {
// The largest picture decoded: 64 megapixels.
constexpr unsigned long long kMaxPixels = 64ull * 1024 * 1024;

struct DecodedPixels {
  std::vector<unsigned char> rgb;
  int width = 0;
  int height = 0;
};

// Only plain state lives in the frames that call setjmp; the results are
// written through pointers into the caller's objects.
bool DecodeInto(const unsigned char* data, unsigned long size, DecodedPixels* out) {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.output_message = OnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Pictures come from outside: a header announcing a huge picture is
  // refused before anything is allocated for it.
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  out->width = static_cast<int>(cinfo.output_width);
  out->height = static_cast<int>(cinfo.output_height);
  out->rgb.assign(static_cast<std::size_t>(out->width) * 3 * out->height, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out->width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

struct EncodedBytes {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
};

bool EncodeInto(const QImage* image, int quality, EncodedBytes* out) {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.output_message = OnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out->buffer, &out->size);
  cinfo.image_width = static_cast<JDIMENSION>(image->width());
  cinfo.image_height = static_cast<JDIMENSION>(image->height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uchar*>(image->constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}
}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
  if (data.size() < 4) return {};
  DecodedPixels pixels;
  if (!DecodeInto(reinterpret_cast<const unsigned char*>(data.constData()),
                  static_cast<unsigned long>(data.size()), &pixels))
    return {};
  QImage image(pixels.width, pixels.height, QImage::Format_RGB888);
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(image.scanLine(y), pixels.rgb.data() + static_cast<std::size_t>(y) * pixels.width * 3,
                static_cast<std::size_t>(pixels.width) * 3);
  return image;
}

QImage LoadJpeg(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return DecodeJpeg(f.readAll());
}

QByteArray EncodeJpeg(const QImage& source, int quality) {
  if (source.isNull()) return {};
  QImage image = source.convertToFormat(QImage::Format_RGB888);
  EncodedBytes bytes;
  bool ok = EncodeInto(&image, quality, &bytes);
  QByteArray out;
  if (ok) out = QByteArray(reinterpret_cast<const char*>(bytes.buffer), static_cast<int>(bytes.size));
  free(bytes.buffer);
  return out;
}

bool SaveJpeg(const QImage& image, const QString& fileName, int quality) {
  QByteArray data = EncodeJpeg(image, quality);
  if (data.isEmpty()) return false;
  try {
    WriteFileAtomic(fileName.toStdString(), data.toStdString());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

QImage LoadPicture(const QString& fileName) {
  QString lower = fileName.toLower();
  if (lower.endsWith(".jpg") || lower.endsWith(".jpeg")) return LoadJpeg(fileName);
  QImageReader reader(fileName);
  return reader.read();
}
