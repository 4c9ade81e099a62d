// Looks at the screen of an X server that keeps it in a file (Xvfb -fbdir),
// for tests/focuskeys/run: one process for the whole run, taking commands
// on its input, one a line, and answering each with a line.
//   save                   keeps the screen as it is now; answers "ok"
//   changed X Y W H MS     waits up to MS milliseconds until the screen
//                          differs from the one kept inside the rectangle
//                          (cut to the screen); answers "yes" or "no"
// usage: focuskeys_screen SCREEN_FILE
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
// The screen file: an XWD header, its colour table, then the rows of
// pixels.
struct TScreen {
  int fd = -1;
  long width = 0, height = 0, bytesPerLine = 0, bytesPerPixel = 0;
  off_t pixels = 0;
};

uint32_t BigEndian(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

bool Open(const char* path, TScreen& s) {
  s.fd = open(path, O_RDONLY);
  if (s.fd < 0) return false;
  unsigned char h[100];
  if (pread(s.fd, h, sizeof h, 0) != static_cast<ssize_t>(sizeof h)) return false;
  const uint32_t headerSize = BigEndian(h), bitsPerPixel = BigEndian(h + 44);
  s.width = BigEndian(h + 16);
  s.height = BigEndian(h + 20);
  s.bytesPerLine = BigEndian(h + 48);
  s.bytesPerPixel = bitsPerPixel / 8;
  s.pixels = static_cast<off_t>(headerSize) + static_cast<off_t>(BigEndian(h + 76)) * 12;
  return s.width > 0 && s.height > 0 && s.bytesPerPixel > 0 &&
         s.bytesPerLine >= s.width * s.bytesPerPixel;
}

// The rows y0..y1 of the screen, columns x0..x1 (the end excluded).
bool ReadPart(const TScreen& s, long x0, long y0, long x1, long y1, std::vector<char>& out) {
  const long rowBytes = (x1 - x0) * s.bytesPerPixel;
  out.resize(static_cast<std::size_t>(std::max(0L, rowBytes * (y1 - y0))));
  for (long y = y0; y < y1; ++y) {
    const off_t at = s.pixels + y * s.bytesPerLine + x0 * s.bytesPerPixel;
    if (pread(s.fd, out.data() + (y - y0) * rowBytes, static_cast<std::size_t>(rowBytes), at) !=
        rowBytes)
      return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  TScreen screen;
  if (argc != 2 || !Open(argv[1], screen)) {
    std::fprintf(stderr, "usage: %s SCREEN_FILE (an Xvfb screen file)\n", argv[0]);
    return 2;
  }
  std::vector<char> kept, now, part;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "save") {
      ReadPart(screen, 0, 0, screen.width, screen.height, kept);
      std::cout << "ok" << std::endl;
    } else if (command == "changed") {
      long x = 0, y = 0, w = 0, h = 0, ms = 0;
      words >> x >> y >> w >> h >> ms;
      const long x0 = std::clamp(x, 0L, screen.width), x1 = std::clamp(x + w, 0L, screen.width);
      const long y0 = std::clamp(y, 0L, screen.height), y1 = std::clamp(y + h, 0L, screen.height);
      const long rowBytes = (x1 - x0) * screen.bytesPerPixel;
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
      bool changed = false;
      while (!changed && x1 > x0 && y1 > y0 && !kept.empty()) {
        ReadPart(screen, x0, y0, x1, y1, part);
        for (long r = y0; r < y1 && !changed; ++r) {
          const char* before = kept.data() + r * screen.width * screen.bytesPerPixel +
                               x0 * screen.bytesPerPixel;
          changed = !std::equal(before, before + rowBytes, part.data() + (r - y0) * rowBytes);
        }
        if (changed || std::chrono::steady_clock::now() >= end) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      std::cout << (changed ? "yes" : "no") << std::endl;
    } else {
      std::cout << "unknown command" << std::endl;
    }
  }
  return 0;
}
