/*
 * Converts between the core's Windows-1252 strings and QString, and between file-system paths and
 * QString; MessageFromCore splits a core message into Windows-1252 runs and embedded UTF-8
 * sequences.
 */
#include "platform/QtMessageSink.h"

#include <QFile>

#include "model/Cp1252.h"

QString FromCore(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

std::string ToCore(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

namespace {
// The length of the well-formed UTF-8 sequence of several bytes at text[i],
// 0 when there is none.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  // These bounds reject overlong forms (E0 needs A0 or more, F0 needs 90 or more), UTF-16
  // surrogates (ED at most 9F) and code points past U+10FFFF (F4 at most 8F).
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}
}  // namespace

QString MessageFromCore(const std::string& text) {
  QString shown;
  std::size_t plain = 0;  // start of the Windows-1252 run not yet taken
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceAt(text, i);
    if (length == 0) {
      ++i;
      continue;
    }
    // Flushes the pending Windows-1252 run before the UTF-8 sequence: "caf\xC3\xA9" gives "caf"
    // read as Windows-1252, then "é" read as UTF-8.
    shown += FromCore(text.substr(plain, i - plain));
    shown += QString::fromUtf8(text.data() + i, static_cast<qsizetype>(length));
    i += length;
    plain = i;
  }
  return shown + FromCore(text.substr(plain));
}

// True only when a round trip through the core's encoding gives back the same text.
bool FitsCore(const QString& text) { return FromCore(ToCore(text)) == text; }

std::string CorePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString QtPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}
