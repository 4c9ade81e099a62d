#include "generation/NameGenerator.h"

#include <stdexcept>
#include <utility>

#include "files/ProgramFolder.h"
#include "files/TextLines.h"
#include "model/Messages.h"
#include "model/Random.h"

TNameFragmentLists NameFragments;

namespace {

const char* const kGroupNames[4] = {"Human", "Sindarin", "Khuzdul", "Gargun"};

struct TBlock {
  const char* name;
  bool female;
  int part;  // 0 Begin, 1 Middle, 2 End
};

const TBlock kBlocks[6] = {{"MaleBegin", false, 0},   {"MaleMiddle", false, 1},
                           {"MaleEnd", false, 2},     {"FemaleBegin", true, 0},
                           {"FemaleMiddle", true, 1}, {"FemaleEnd", true, 2}};

TFragmentList& ListOf(TNameFragmentLists& lists, int group, bool female, int part) {
  sexelement& s = female ? lists.Groups[group].Female : lists.Groups[group].Male;
  return part == 0 ? s.Begin : part == 1 ? s.Middle : s.End;
}

// The fragment at RandomBelow(count - 1): the last fragment of a list is never
// chosen. An empty list gives an empty fragment and draws nothing.
std::string_view DrawFragment(const TFragmentList& list) {
  if (list.empty()) return std::string_view();
  uint32_t index = RandomBelow(static_cast<uint32_t>(list.size() - 1));
  return list[index];
}

}  // namespace

std::string NameFileName() { return GetProgramDir() + "Names.dat"; }

namespace {

// The parser over any line source with Next(std::string&): a marker reads
// the following line at once; past the end that is an empty line.
void ClearLists(TNameFragmentLists& lists) { lists = TNameFragmentLists(); }

template <typename Lines>
void ParseNameLines(Lines& source, TNameFragmentLists& lists) {
  ClearLists(lists);

  // The markers, built once: group openers and closers, block openers and closers.
  static const auto markers = [] {
    struct {
      std::string start[4], endGroup[4], begin[6], endBlock[6];
    } m;
    for (int g = 0; g < 4; ++g) {
      m.start[g] = std::string("[START ") + kGroupNames[g] + "]";
      m.endGroup[g] = std::string("[END ") + kGroupNames[g] + "]";
    }
    for (int b = 0; b < 6; ++b) {
      m.begin[b] = std::string("[BEGIN ") + kBlocks[b].name + "]";
      m.endBlock[b] = std::string("[END ") + kBlocks[b].name + "]";
    }
    return m;
  }();

  int group = -1;
  int block = -1;  // sex and part together
  std::string line;
  while (source.Next(line)) {
    // Every marker begins with "[": other lines skip the comparisons.
    if (!line.empty() && line[0] == '[') {
      for (int g = 0; g < 4; ++g) {
        if (line == markers.start[g]) {
          source.Next(line);
          group = g;
        }
      }
      for (int b = 0; b < 6; ++b) {
        if (line == markers.begin[b]) {
          block = b;
          source.Next(line);
        }
        if (line == markers.endBlock[b]) block = -1;
      }
      for (int g = 0; g < 4; ++g)
        if (line == markers.endGroup[g]) group = -1;
    }
    if (group >= 0 && block >= 0)
      ListOf(lists, group, kBlocks[block].female, kBlocks[block].part).push_back(line);
  }
}

// "Human, Gargun (female)": the groups and sexes whose three lists are all
// empty, so that their names come out empty.
std::string GroupsWithoutFragments(const TNameFragmentLists& lists) {
  auto empty = [](const sexelement& s) {
    return s.Begin.empty() && s.Middle.empty() && s.End.empty();
  };
  std::string text;
  for (int g = 0; g < 4; ++g) {
    const bool male = empty(lists.Groups[g].Male);
    const bool female = empty(lists.Groups[g].Female);
    if (!male && !female) continue;
    if (!text.empty()) text += ", ";
    text += kGroupNames[g];
    if (male != female) text += male ? " (male)" : " (female)";
  }
  return text;
}

}  // namespace

void ParseNameFile(const std::string& data, TNameFragmentLists& lists) {
  TTextLines source(data);
  ParseNameLines(source, lists);
}

bool LoadNameFile(const std::string& path) {
  const std::string missing = "Datafile \"" + path + "\" not present!";
  if (!CanOpenFile(path)) {
    ShowMessage(MessageKind::Error, missing);
    return false;
  }
  TNameFragmentLists lists;
  try {
    TLineReader source(path, DataFileLimit());
    if (source.TooLarge()) {
      // The program goes on without names rather than run out of memory.
      NameFragments = TNameFragmentLists{};
      ShowMessage(MessageKind::Warning, "Datafile \"" + path + "\" is larger than " +
                                            DataFileLimitText() +
                                            " and is not read.\nCharacters get empty names.");
      return true;
    }
    ParseNameLines(source, lists);
  } catch (const std::runtime_error&) {
    // A file that cannot be read to its end is as good as missing: the
    // program must not go on with half-filled lists.
    ShowMessage(MessageKind::Error, missing);
    return false;
  }
  NameFragments = std::move(lists);
  const std::string empty = GroupsWithoutFragments(NameFragments);
  if (!empty.empty())
    ShowMessage(MessageKind::Warning, "Datafile \"" + path + "\" holds no name fragments for: " +
                                          empty + ".\nCharacters of these get empty names.");
  return true;
}

std::string GenerateName(int race, int sex) {
  int group;
  if (race == 1)
    group = rgHuman;
  else if (race == 2)
    group = rgSindarin;
  else if (race == 3)
    group = rgKhuzdul;
  else if (race >= 4 && race <= 8)
    group = rgGargun;
  else
    return std::string();
  if (sex != 1 && sex != 2) return std::string();
  const sexelement& s =
      sex == 1 ? NameFragments.Groups[group].Male : NameFragments.Groups[group].Female;

  std::string name(DrawFragment(s.Begin));
  name += DrawFragment(s.Middle);
  uint32_t extraMiddle = RandomBelow(100);
  if (extraMiddle <= 20) name += DrawFragment(s.Middle);
  name += DrawFragment(s.End);
  return name;
}

void NameUtInitialization() { SeedRandomFromClock(); }

void NameUtFinalization() { NameFragments = TNameFragmentLists{}; }
