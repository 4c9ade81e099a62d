#include "generation/NameGenerator.h"

#include <stdexcept>
#include <utility>

#include "model/Files.h"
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

std::vector<std::string>& ListOf(TNameFragmentLists& lists, int group, bool female, int part) {
  sexelement& s = female ? lists.Groups[group].Female : lists.Groups[group].Male;
  return part == 0 ? s.Begin : part == 1 ? s.Middle : s.End;
}

// The fragment at RandomBelow(count - 1): the last fragment of a list is never
// chosen. An empty list gives an empty fragment and draws nothing.
std::string DrawFragment(const std::vector<std::string>& list) {
  if (list.empty()) return std::string();
  uint32_t index = RandomBelow(static_cast<uint32_t>(list.size() - 1));
  return list[index];
}

}  // namespace

std::string NameFileName() { return GetProgramDir() + "Names.dat"; }

void ParseNameFile(const std::string& data, TNameFragmentLists& lists) {
  lists = TNameFragmentLists{};
  std::vector<std::string> lines;
  SplitLines(data, lines);  // a trailing CR of each line is dropped

  std::size_t pos = 0;
  // A marker reads the following line at once; past the end that is an empty line.
  auto readLine = [&]() { return pos < lines.size() ? lines[pos++] : std::string(); };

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
  while (pos < lines.size()) {
    std::string line = readLine();
    for (int g = 0; g < 4; ++g) {
      if (line == markers.start[g]) {
        line = readLine();
        group = g;
      }
    }
    for (int b = 0; b < 6; ++b) {
      if (line == markers.begin[b]) {
        block = b;
        line = readLine();
      }
      if (line == markers.endBlock[b]) block = -1;
    }
    for (int g = 0; g < 4; ++g)
      if (line == markers.endGroup[g]) group = -1;
    if (group >= 0 && block >= 0)
      ListOf(lists, group, kBlocks[block].female, kBlocks[block].part).push_back(std::move(line));
  }
}

bool LoadNameFile(const std::string& path) {
  const std::string missing = "Datafile \"" + path + "\" not present!";
  if (!CanOpenFile(path)) {
    ShowMessage(MessageKind::Error, missing);
    return false;
  }
  std::string data;
  try {
    data = ReadWholeFile(path);
  } catch (const std::runtime_error&) {
    // A file that cannot be read to its end is as good as missing: the
    // program must not go on with half-filled lists.
    ShowMessage(MessageKind::Error, missing);
    return false;
  }
  TNameFragmentLists lists;
  ParseNameFile(data, lists);
  NameFragments = std::move(lists);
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

  std::string name = DrawFragment(s.Begin);
  name += DrawFragment(s.Middle);
  uint32_t extraMiddle = RandomBelow(100);
  if (extraMiddle <= 20) name += DrawFragment(s.Middle);
  name += DrawFragment(s.End);
  return name;
}

void NameUtInitialization() { SeedRandomFromClock(); }

void NameUtFinalization() { NameFragments = TNameFragmentLists{}; }
