// What the generator takes from an add-on file: every lookup of skills,
// weapons, armour, spells and incantations over the rows read by Veskgen's
// own reader, written out as one text so two files can be compared.
#pragma once
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "files/AddonFile.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/TextUtils.h"
#include "rules/Armour.h"
#include "rules/FormulaExpansion.h"
#include "rules/Incantations.h"
#include "rules/Skills.h"
#include "rules/Spells.h"
#include "rules/Weapons.h"

// Reads the rows through ReadAddonFile and then works only over AddonRows. Every section appends
// its lines in a fixed order, so two files give equal strings only where every lookup agrees.
inline std::string AddonFacts(const std::string& path) {
  ReadAddonFile(path);
  std::ostringstream out;
  // A std::exception thrown by one lookup writes "<what> error" in place of its line, and the
  // listing goes on. Exceptions of other types leave the function.
  auto guarded = [&out](const char* what, auto f) {
    try {
      f();
    } catch (const std::exception&) {
      out << what << " error\n";
    }
  };
  // A set per category, so a number held by several rows is looked up once, in rising order.
  std::map<int, std::set<int>> numbers;
  std::set<std::string> spellNames, incantationNames;
  for (const addonrec& r : AddonRows) {
    numbers[r.Category].insert(r.Number);
    if (r.Category == 5) spellNames.emplace(r.Col4());
    if (r.Category == 6) incantationNames.emplace(r.Col4());
  }
  // Zero-initialised once and reused across calls. Attribute k rolls 3 + 2k, so attribute 1 is 5
  // and attribute 14 is 31.
  static TCharacterRecord c{};
  for (int k = 1; k <= 14; ++k) c.Attribute(k).Roll = static_cast<int8_t>(3 + 2 * k);
  c.Morality = 9;
  std::set<int> withSunsigns;
  for (const addonrec& r : AddonRows)
    if (r.Category == 1 && !r.Col6().empty()) withSunsigns.insert(r.Number);
  for (int n : numbers[1]) {
    if (n < 1 || n > 800) continue;  // no skill of that number
    std::string name = "-";
    AddonSkillName(n, name);
    // The starting values 255 and "-" show in the output where the lookup left them unset.
    uint8_t oml = 255;
    AddonSkillMultiplier(n, oml);
    out << "skill " << n << " " << name << " oml " << int(oml) << "\n";
    // Skills with text in column 6 get twelve signs times cusps 0 to 12, which is 156 bases. Any
    // other skill gets one base, with sign 1 and cusp 0.
    const int signs = withSunsigns.count(n) ? 12 : 1;
    for (int sign = 1; sign <= signs; ++sign)
      for (int cusp = 0; cusp <= (signs == 1 ? 0 : 12); ++cusp) {
        c.Sunsign = static_cast<uint8_t>(sign);
        c.CuspSunsign = static_cast<uint8_t>(cusp);
        guarded("sb", [&] {
          uint8_t sb = 50;
          AddonSkillBase(c, n, sb);
          out << "sb " << n << " " << sign << " " << cusp << " " << int(sb) << "\n";
        });
      }
  }
  for (int n : numbers[2])
    guarded("weapon", [&] {
      uint8_t quality = 0;
      double weight = 0, cost = 0;
      int8_t a = 0, d = 0, hm = 0, b = 0, e = 0, p = 0;
      AddonWeaponData(n, quality, weight, a, d, hm, b, e, p, cost);
      out << "weapon " << n << " " << int(quality) << " " << weight << " " << int(a) << " "
          << int(d) << " " << int(hm) << " " << int(b) << " " << int(e) << " " << int(p) << " "
          << cost << "\n";
    });
  out << "material table " << HasAddonMaterialTable() << "\n";
  // Fields 1 to 32 of the comma-separated material text, each read as an integer.
  if (HasAddonMaterialTable())
    for (std::size_t i = 1; i <= 32; ++i)
      guarded("material", [&] {
        out << TextToInt(GetField(AddonMaterialText(), i, ',')) << " ";
      });
  out << "\n";
  for (int n : numbers[4]) {
    guarded("piece weight", [&] {
      double w = -1;
      AddonPieceWeight(n, w);
      out << "piece " << n << " " << w << "\n";
    });
    guarded("piece cost", [&] {
      uint16_t cost = 0;
      AddonPieceCost(n, cost);
      out << "cost " << n << " " << cost << "\n";
    });
  }
  // Joins columns 5 to 9 of the last row visited for this category and number with "|". It is
  // called only for numbers collected from rows of that category.
  auto lastRow = [](uint8_t category, int n) {
    const addonrec* last = nullptr;
    ForEachAddonRow(category, n, [&last](const addonrec& r) { last = &r; });
    std::string texts(last->Col5());
    for (int column = 6; column <= 9; ++column) texts.append("|").append(last->Col(column));
    return texts;
  };
  for (int n : numbers[5])
    out << "spell " << n << " " << int(AddonSpellLevel(n)) << " " << AddonSpellName(n) << " "
        << lastRow(5, n) << "\n";
  // Each code is looked up by the name taken from column 4, once per distinct name.
  for (const std::string& name : spellNames) out << "spell code " << name << " " << AddonSpellCode(name) << "\n";
  for (int n : numbers[6])
    out << "incantation " << n << " " << int(AddonIncantationCircle(static_cast<uint16_t>(n)))
        << " " << AddonIncantationName(static_cast<uint16_t>(n)) << " " << lastRow(6, n) << "\n";
  for (const std::string& name : incantationNames)
    out << "incantation code " << name << " " << AddonIncantationCode(name) << "\n";
  return out.str();
}
