// The parts the add-on writer's files share: the fixed lines the writer
// writes (AddonWriterLines.cpp), and the comment lines among them that the
// writer (AddonWriter.cpp) writes before each row, which reading looks for
// in the file read (WritersOwnComments.cpp).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ruleforgefiles/AddonPages.h"

namespace addon_writer {

// The preamble, one entry a line (nullptr: a line of dashes).
extern const std::span<const char* const> kPreamble;

struct TSkillTitles {
  const char* original;
  const char* extra;
};
extern const TSkillTitles kSkillTitles[kSkillGroupCount];
extern const char* const kSkillColumns;

// The notes above the extra communication skills, with the ritual samples.
std::vector<std::string> CommunicationExtraNotes();
// The notes above the original language skills.
extern const std::vector<std::string> kLanguageNotes;

// A header of the spells or incantations, written before the first row of
// its number or above.
struct TPlacedHeader {
  int first;
  std::string title;
};
std::vector<TPlacedHeader> SchoolHeaders();
std::vector<TPlacedHeader> GroupHeaders();

// The writer's own comment lines before one row (its comment block; 0: a row
// without one) or, last, after the last row.
struct TOwnLines {
  std::uint32_t commentBlock;
  std::vector<std::string> lines;
};

// The comment lines the writer writes itself for these pages, by the row
// they come before; trailingBlock: the block of those after the last row.
std::vector<TOwnLines> WritersOwnLines(const TAddonPages& pages, std::uint32_t trailingBlock);

}  // namespace addon_writer
