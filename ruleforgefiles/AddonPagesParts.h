// The parts the add-on page files share: the packed record a page row keeps
// its cells in, the blocks the reader packs the records of a file's rows in,
// and the helpers both the row builders and the reader use.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "ruleforgefiles/AddonPages.h"

namespace addon_pages {

// A row's record: one byte with the cell count (bits 0-5) and the width of
// the ends that follow (bits 6-7: 1, 2 or 4 bytes, as the texts together
// need), the end of each cell's text (native order, unaligned), then the
// texts one after the other. Nearly every row's texts fit 255 bytes.
constexpr std::size_t kMostCells = 0x3F;
constexpr unsigned kWidthShift = 6;

// The bytes of each end for texts of this total length.
inline std::size_t EndBytes(std::size_t total) {
  return total <= 0xFF ? 1 : total <= 0xFFFF ? 2 : 4;
}

inline std::size_t EndAt(const char* ends, std::size_t i, std::size_t bytes) {
  if (bytes == 1) return static_cast<unsigned char>(ends[i]);
  if (bytes == 2) {
    std::uint16_t e;
    std::memcpy(&e, ends + 2 * i, 2);
    return e;
  }
  std::uint32_t e;
  std::memcpy(&e, ends + 4 * i, 4);
  return e;
}

template <typename Cells>
std::size_t RecordSize(const Cells& cells, std::size_t& endBytes) {
  std::size_t total = 0, count = 0;
  for (std::string_view cell : cells) {
    total += cell.size();
    ++count;
  }
  if (count > kMostCells || total > UINT32_MAX) throw std::length_error("row too large");
  endBytes = EndBytes(total);
  return 1 + count * endBytes + total;
}

template <typename Cells>
void WriteRecord(char* out, const Cells& cells, std::size_t endBytes) {
  std::size_t count = 0;
  for (std::string_view cell : cells) {
    (void)cell;
    ++count;
  }
  const unsigned width = endBytes == 1 ? 0 : endBytes == 2 ? 1 : 2;
  out[0] = static_cast<char>(count | (width << kWidthShift));
  char* ends = out + 1;
  char* text = ends + count * endBytes;
  std::size_t end = 0;
  for (std::string_view cell : cells) {
    if (!cell.empty()) std::memcpy(text + end, cell.data(), cell.size());
    end += cell.size();
    const auto e = static_cast<std::uint32_t>(end);
    if (endBytes == 1) {
      *ends = static_cast<char>(e);
    } else if (endBytes == 2) {
      const auto e16 = static_cast<std::uint16_t>(e);
      std::memcpy(ends, &e16, 2);
    } else {
      std::memcpy(ends, &e, 4);
    }
    ends += endBytes;
  }
}

// A record of its own.
template <typename Cells>
std::shared_ptr<const char> NewRecord(const Cells& cells) {
  std::size_t endBytes = 0;
  const std::size_t size = RecordSize(cells, endBytes);
  std::shared_ptr<char[]> record = std::make_shared_for_overwrite<char[]>(size);
  WriteRecord(record.get(), cells, endBytes);
  return std::shared_ptr<const char>(record, record.get());
}

// Records of the rows read in one go, packed in shared blocks: the rows of a
// large file cost no allocation each. A block lives as long as a row that
// points into it.
class TRowBlocks {
 public:
  TPageRow Make(std::initializer_list<std::string_view> cells, bool verbatim = false) {
    return Make<std::initializer_list<std::string_view>>(cells, verbatim);
  }
  template <typename Cells>
  TPageRow Make(const Cells& cells, bool verbatim = false) {
    std::size_t endBytes = 0;
    const std::size_t size = RecordSize(cells, endBytes);
    // A large record gets a block of its own beside the shared ones.
    if (size > kMostBlock / 16) return TPageRow(NewRecord(cells), verbatim);
    if (!block_ || used_ + size > blockSize_) {
      // Blocks grow from small (a small file keeps little) to kMostBlock,
      // and at once to the size of a record larger than the next one.
      blockSize_ = block_ ? std::min(2 * blockSize_, kMostBlock) : kFirstBlock;
      while (blockSize_ < size) blockSize_ *= 2;
      block_ = std::make_shared_for_overwrite<char[]>(blockSize_);
      used_ = 0;
    }
    char* at = block_.get() + used_;
    WriteRecord(at, cells, endBytes);
    used_ += size;
    return TPageRow(std::shared_ptr<const char>(block_, at), verbatim);
  }

 private:
  static constexpr std::size_t kFirstBlock = 4096, kMostBlock = 1 << 20;
  std::shared_ptr<char[]> block_;
  std::size_t used_ = 0, blockSize_ = 0;
};

// The text without leading and trailing blanks (character 32 only).
std::string_view TrimmedView(std::string_view text);

// The eleven cells of a weapon row, as views of the texts given (or of
// constants).
std::array<std::string_view, 11> WeaponCells(std::string_view number, std::string_view info,
                                             std::string_view weight, std::string_view quality,
                                             std::string_view attackDefence,
                                             std::string_view handMode,
                                             std::string_view bluntEdgePoint,
                                             std::string_view cost);

}  // namespace addon_pages
