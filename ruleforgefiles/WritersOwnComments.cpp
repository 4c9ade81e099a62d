// Reading's last step: finding, in the comment lines of a file read, the
// lines the writer writes itself (its preamble, headers and notes), so that
// they are written once, where the writer puts them, and the author's lines
// stay the author's.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ruleforgefiles/AddonPages.h"
#include "ruleforgefiles/AddonWriterParts.h"

using addon_writer::TOwnLines;
using addon_writer::WritersOwnLines;

namespace {

// The writer's own comment lines before one row (or after the last), and
// which of them a block of the file was found to hold.
struct TWriterGap {
  const std::vector<std::string>* lines;
  std::vector<bool> found;
};

// Marks in own the lines of a block that are the writer's own lines, in
// order: the longest run of them in order (a common subsequence), each taken
// as early as it can be, so that in a block the writer wrote (its own lines,
// then the author's) its own lines are the first ones. The writer writes its
// lines in runs: a line that stands for one of them alone (its neighbours in
// the block are not its neighbours in the writer's lines) is the author's,
// as ";" between two notes or two ";" used as spacers, unless the writer's
// lines beside it were found (the line between them differs, as a header's
// column line of another file's making). Sets gap.found.
void MarkOwnLines(const std::vector<std::string_view>& lines, TWriterGap& gap,
                  std::vector<bool>& own) {
  const std::vector<std::string>& writer = *gap.lines;
  std::vector<bool>& found = gap.found;
  // A block of a file this writer wrote: its own lines first.
  if (lines.size() >= writer.size() && std::equal(writer.begin(), writer.end(), lines.begin())) {
    std::fill(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(writer.size()), true);
    std::fill(found.begin(), found.end(), true);
    return;
  }
  // Only the lines the writer writes can be its own.
  const std::unordered_set<std::string_view> written(writer.begin(), writer.end());
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (written.count(lines[i])) candidates.push_back(i);
  const std::size_t n = candidates.size(), m = writer.size();
  auto same = [&](std::size_t i, std::size_t j) { return lines[candidates[i]] == writer[j]; };
  std::vector<std::size_t> pairOf(lines.size(), 0);  // the writer's line of a line marked
  constexpr std::size_t kMostCells = std::size_t{1} << 22;
  if ((n + 1) * (m + 1) <= kMostCells) {
    // longest[i][j]: the longest common run of candidates i.. and writer j..
    const std::size_t width = m + 1;
    std::vector<std::uint32_t> longest((n + 1) * width, 0);
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        longest[i * width + j] = same(i, j) ? longest[(i + 1) * width + j + 1] + 1
                                            : std::max(longest[(i + 1) * width + j],
                                                       longest[i * width + j + 1]);
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
      if (same(i, j)) {
        own[candidates[i]] = true;
        pairOf[candidates[i++]] = j;
        found[j++] = true;
      } else if (longest[(i + 1) * width + j] == longest[i * width + j]) {
        ++i;
      } else {
        ++j;
      }
    }
  } else {
    // A block too large to compare that way: the writer's lines in order.
    for (std::size_t i = 0, j = 0; i < n && j < m; ++i)
      if (same(i, j)) {
        own[candidates[i]] = true;
        pairOf[candidates[i]] = j;
        found[j++] = true;
      }
  }
  auto joined = [&](std::size_t i) {  // line i and i + 1 stand as the writer writes them
    return i + 1 < own.size() && own[i] && own[i + 1] && pairOf[i + 1] == pairOf[i] + 1;
  };
  // A line taken early for a line of the writer's that stands apart (a
  // dashes line of the preamble) may equal the line beside its neighbour's
  // pair (the dashes of a header): paired there, the run the writer wrote
  // stays whole and none of it is taken for the author's.
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (!own[i] || joined(i) || (i > 0 && joined(i - 1))) continue;
    std::size_t j = pairOf[i];
    if (i + 1 < own.size() && own[i + 1] && writer[pairOf[i + 1] - 1] == lines[i])
      j = pairOf[i + 1] - 1;
    else if (i > 0 && own[i - 1] && pairOf[i - 1] + 1 < m && writer[pairOf[i - 1] + 1] == lines[i])
      j = pairOf[i - 1] + 1;
    found[pairOf[i]] = false;
    found[j] = true;
    pairOf[i] = j;
  }
  std::vector<std::size_t> alone;
  for (std::size_t i = 0; i < own.size() && m > 1; ++i) {
    if (!own[i] || joined(i) || (i > 0 && joined(i - 1))) continue;
    const std::size_t j = pairOf[i];
    if (!(j > 0 && found[j - 1]) && !(j + 1 < m && found[j + 1])) alone.push_back(i);
  }
  for (std::size_t i : alone) {
    own[i] = false;
    found[pairOf[i]] = false;
  }
}

// Where the writer's lines that no block held (missing) begin a run of two
// or more: by the run's first two lines, the gap and the line.
struct TLinePair {
  std::string_view first, second;
  bool operator==(const TLinePair& other) const {
    return first == other.first && second == other.second;
  }
};
struct TLinePairHash {
  std::size_t operator()(const TLinePair& p) const {
    const std::hash<std::string_view> hash;
    return hash(p.first) * 31 + hash(p.second);
  }
};
using TMissingRuns =
    std::unordered_map<TLinePair, std::vector<std::pair<std::size_t, std::size_t>>, TLinePairHash>;

TMissingRuns MissingRuns(const std::vector<TWriterGap>& gaps) {
  TMissingRuns runs;
  for (std::size_t g = 0; g < gaps.size(); ++g) {
    const std::vector<std::string>& lines = *gaps[g].lines;
    const std::vector<bool>& found = gaps[g].found;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
      if (!found[k] && !found[k + 1]) runs[{lines[k], lines[k + 1]}].emplace_back(g, k);
  }
  return runs;
}

// Marks in own the runs of two or more lines of a block that stand as the
// writer writes them elsewhere, where no block held them (a preamble or a
// header above a row the writer does not write it before); marks those
// lines of the writer found. Lines that stand together only in this block
// (";" then "; OR") are the author's.
void MarkMissingRuns(const std::vector<std::string_view>& lines, std::vector<bool>& own,
                     std::vector<TWriterGap>& gaps, const TMissingRuns& runs) {
  for (std::size_t i = 0; i + 1 < lines.size();) {
    std::size_t bestLength = 0, bestGap = 0, bestAt = 0;
    if (!own[i] && !own[i + 1]) {
      const auto at = runs.find({lines[i], lines[i + 1]});
      if (at != runs.end())
        for (const auto& [g, k] : at->second) {
          const std::vector<std::string>& writer = *gaps[g].lines;
          const std::vector<bool>& found = gaps[g].found;
          std::size_t length = 0;
          while (i + length < lines.size() && k + length < writer.size() && !own[i + length] &&
                 !found[k + length] && lines[i + length] == writer[k + length])
            ++length;
          if (length > bestLength) {
            bestLength = length;
            bestGap = g;
            bestAt = k;
          }
        }
    }
    if (bestLength < 2) {
      ++i;
      continue;
    }
    for (std::size_t l = 0; l < bestLength; ++l) {
      own[i + l] = true;
      gaps[bestGap].found[bestAt + l] = true;
    }
    i += bestLength;
  }
}

std::vector<std::string_view> BlockLines(std::string_view block) {
  std::vector<std::string_view> lines;
  for (std::size_t end; (end = block.find("\r\n")) != std::string_view::npos;
       block.remove_prefix(end + 2))
    lines.push_back(block.substr(0, end));
  return lines;
}

}  // namespace

void DropWritersOwnComments(TAddonPages& pages, std::uint32_t trailingBlock) {
  const std::vector<TOwnLines> ownLines = WritersOwnLines(pages, trailingBlock);
  const TAddonComments& comments = pages.comments;
  const std::uint32_t blocks = comments.BlockCount();
  // The blocks before the rows the writer writes its own lines before: their
  // lines, and which of them are the writer's.
  struct TMarked {
    std::vector<std::string_view> lines;
    std::vector<bool> own;
  };
  std::unordered_map<std::uint32_t, TMarked> marked;
  std::vector<TWriterGap> gaps;
  gaps.reserve(ownLines.size());
  bool missing = false;
  for (const TOwnLines& gap : ownLines) {
    gaps.push_back({&gap.lines, std::vector<bool>(gap.lines.size(), false)});
    if (gap.commentBlock != 0 && gap.commentBlock <= blocks) {
      TMarked& m = marked[gap.commentBlock];
      m.lines = BlockLines(comments.Block(gap.commentBlock));
      m.own.assign(m.lines.size(), false);
      MarkOwnLines(m.lines, gaps.back(), m.own);
    }
    for (bool f : gaps.back().found) missing = missing || !f;
  }
  // Then, in file order, runs of lines the writer writes elsewhere, where no
  // block held them (a preamble copied above another row).
  const TMissingRuns runs = missing ? MissingRuns(gaps) : TMissingRuns();
  TAddonComments kept;
  std::vector<std::string_view> lines;
  std::vector<bool> own;
  for (std::uint32_t block = 1; block <= blocks; ++block) {
    auto at = marked.find(block);
    if (at != marked.end()) {
      lines = std::move(at->second.lines);
      own = std::move(at->second.own);
    } else if (runs.empty()) {
      kept.Add(comments.Block(block));
      continue;
    } else {
      lines = BlockLines(comments.Block(block));
      own.assign(lines.size(), false);
    }
    if (!runs.empty()) MarkMissingRuns(lines, own, gaps, runs);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (!own[i]) {
        text += lines[i];
        text += "\r\n";
      }
    kept.Add(text);
  }
  pages.comments = std::move(kept);
}
