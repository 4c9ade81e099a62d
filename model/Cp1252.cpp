/*
 * Converts text between Windows-1252 bytes and UTF-8, and upper-cases Windows-1252 text. Both
 * directions use one table for 0x80..0x9F, the only range where a byte differs from its Unicode
 * code point. The five zero entries map to the code point equal to their byte, so decoding and
 * encoding return the same bytes.
 */
#include "model/Cp1252.h"

#include <cstdint>

namespace {
// Code points of 0x80..0x9F; 0 marks the five unused positions.
constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one, two or three UTF-8 bytes. Every code point this file produces is a byte value or a
// table entry below 0x10000. For example, 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The zero-entry test sends U+0081 and the other four unassigned positions back to their own
// bytes. A code point from a four-byte sequence, or anything else outside the table, becomes '?'.
char FromCodePoint(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp || (kHigh[i] == 0 && cp == 0x80u + i)) return static_cast<char>(0x80 + i);
  return '?';
}
}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c >= 0x80 && c < 0xA0)
      AppendUtf8(out, kHigh[c - 0x80] ? kHigh[c - 0x80] : c);
    else
      AppendUtf8(out, c);
  }
  return out;
}

bool IsCp1252Control(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] == 0);
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out += '?';
      ++i;
      continue;
    }
    // A multi-byte sequence cut off by the end of the text writes a single '?' and ends the
    // decoding.
    if (i + extra >= text.size() && extra > 0) {
      out += '?';
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded again as a
    // lead byte of its own.
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += FromCodePoint(cp);
    i += 1 + extra;
  }
  return out;
}

std::string UpperCaseCp1252(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Small letters sit 0x20 above their capitals, while š, œ and ž sit 0x10 above Š, Œ and Ž at
    // 0x8A, 0x8C and 0x8E. ÿ has its capital at 0x9F.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
      ch = static_cast<char>(c - 0x20);
    else if (c == 0x9A || c == 0x9C || c == 0x9E)  // š œ ž
      ch = static_cast<char>(c - 0x10);
    else if (c == 0xFF)  // ÿ
      ch = static_cast<char>(0x9F);
  }
  return out;
}
