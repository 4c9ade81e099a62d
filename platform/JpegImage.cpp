#include "platform/JpegImage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <jpeglib.h>

#include "files/AtomicSave.h"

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
// The decoder's working memory (a progressive picture keeps all its
// coefficients): beyond this the picture is refused.
constexpr long kMaxDecoderMemory = 128L << 20;

struct DecodedPixels {
  std::vector<unsigned char> rgb;
  int width = 0;
  int height = 0;
  int fitWidth = 0, fitHeight = 0;  // in: the size to fit, 0 for none
  int originalWidth = 0, originalHeight = 0;
};

// The decoder scales by n/8: the smallest n that still gives at least the
// fitted size, so that the last step only ever scales down.
int ScaleEighths(int width, int height, int fitWidth, int fitHeight) {
  if (fitWidth <= 0 || fitHeight <= 0) return 8;
  const double scale = std::min(static_cast<double>(fitWidth) / width,
                                static_cast<double>(fitHeight) / height);
  if (scale >= 1) return 8;
  return std::clamp(static_cast<int>(std::ceil(scale * 8 - 1e-9)), 1, 8);
}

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
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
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
  out->originalWidth = static_cast<int>(cinfo.image_width);
  out->originalHeight = static_cast<int>(cinfo.image_height);
  cinfo.scale_num = static_cast<unsigned int>(ScaleEighths(
      out->originalWidth, out->originalHeight, out->fitWidth, out->fitHeight));
  cinfo.scale_denom = 8;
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
    JSAMPROW row =
        out->rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out->width * 3;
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

QString PictureFileLimitText() { return QString::number(kMaxPictureFileSize >> 20) + " MB"; }

bool PictureFileTooLarge(const QString& fileName) {
  return QFileInfo(fileName).size() > kMaxPictureFileSize;
}

namespace {
// A picture larger than fit scaled down to it, keeping its proportions.
QImage Fitted(QImage image, QSize fit) {
  if (fit.isEmpty() || (image.width() <= fit.width() && image.height() <= fit.height()))
    return image;
  return image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

QImage DecodeJpeg(const QByteArray& data, QSize fit, QSize* original) {
  if (original) *original = {};
  if (data.size() < 4) return {};
  DecodedPixels pixels;
  pixels.fitWidth = fit.isEmpty() ? 0 : fit.width();
  pixels.fitHeight = fit.isEmpty() ? 0 : fit.height();
  if (!DecodeInto(reinterpret_cast<const unsigned char*>(data.constData()),
                  static_cast<unsigned long>(data.size()), &pixels))
    return {};
  QImage image(pixels.width, pixels.height, QImage::Format_RGB888);
  if (image.isNull()) return {};
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(image.scanLine(y),
                pixels.rgb.data() + static_cast<std::size_t>(y) * pixels.width * 3,
                static_cast<std::size_t>(pixels.width) * 3);
  pixels.rgb = {};
  if (original) *original = QSize(pixels.originalWidth, pixels.originalHeight);
  return Fitted(std::move(image), fit);
}

QImage LoadJpeg(const QString& fileName, QSize fit, QSize* original) {
  if (original) *original = {};
  // Only a regular file: a FIFO or a device named ".jpg" is never opened.
  if (!QFileInfo(fileName).isFile()) return {};
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // The size of the open file: a file swapped meanwhile is judged as read.
  if (f.size() > kMaxPictureFileSize) return {};
  return DecodeJpeg(f.read(kMaxPictureFileSize + 1), fit, original);
}

bool IsWholeJpeg(std::string_view data) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
  const std::size_t size = data.size();
  if (size < 4 || at(0) != 0xFF || at(1) != 0xD8) return false;
  std::size_t i = 2;
  for (;;) {
    // The next marker: 0xFF, fill bytes 0xFF, its code (anything before it
    // is passed over, as decoders do).
    i = data.find('\xFF', i);
    while (i < size && at(i) == 0xFF) ++i;
    if (i >= size) return false;
    const unsigned char code = at(i++);
    if (code == 0xD9) return true;  // the end of the picture
    if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // no length
    if (i + 2 > size) return false;
    const std::size_t length = std::size_t{at(i)} << 8 | at(i + 1);
    if (length < 2 || length > size - i) return false;
    i += length;
    if (code != 0xDA) continue;
    // A scan's coded data runs to the next marker other than a stuffed
    // zero or a restart.
    for (;;) {
      i = data.find('\xFF', i);
      if (i == std::string_view::npos || i + 1 >= size) return false;
      const unsigned char next = at(i + 1);
      if (next == 0xFF) {
        ++i;
      } else if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
        i += 2;
      } else {
        break;
      }
    }
  }
}

QByteArray EncodeJpeg(const QImage& source, int quality) {
  if (source.isNull()) return {};
  QImage image = source.convertToFormat(QImage::Format_RGB888);
  EncodedBytes bytes;
  bool ok = EncodeInto(&image, quality, &bytes);
  QByteArray out;
  if (ok)
    out = QByteArray(reinterpret_cast<const char*>(bytes.buffer), static_cast<int>(bytes.size));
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

QImage LoadPicture(const QString& fileName, QSize fit) {
  QString lower = fileName.toLower();
  if (lower.endsWith(".jpg") || lower.endsWith(".jpeg")) return LoadJpeg(fileName, fit);
  if (!QFileInfo(fileName).isFile() || PictureFileTooLarge(fileName)) return {};
  QImageReader reader(fileName);
  const QSize size = reader.size();
  if (!fit.isEmpty() && size.isValid() &&
      (size.width() > fit.width() || size.height() > fit.height()))
    reader.setScaledSize(size.scaled(fit, Qt::KeepAspectRatio));
  return Fitted(reader.read(), fit);
}
