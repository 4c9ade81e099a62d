/*
 * Checks a comma-separated sunsign list typed by the user and rewrites it in the form the
 * generator reads. ReadEntry cuts one entry to a three-letter sign and a modifier, then parses it
 * with ReadSunsignList so the checks match what the generator would read. NormaliseTypedSunsigns
 * splits the text at commas and drops blank parts. It keeps one entry per sunsign number, sorts
 * the entries, joins them, and parses the joined text again before it stores it.
 */
#include "ruleforgefiles/TypedSunsigns.h"

#include <algorithm>
#include <vector>

#include "files/AddonFile.h"
#include "model/TextUtils.h"
#include "rules/Armour.h"
#include "rules/FormulaExpansion.h"

namespace {

// One accepted entry: the sunsign number and modifier come from ReadSunsignList, and the text
// forms are kept for messages and output.
struct TEntry {
  std::string typed;  // as typed, trimmed (for messages)
  std::string sign;   // three letters, as typed
  long long sunsign = 0, bonus = 0;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The one entry read as the generator reads it; "" or the message.
std::string ReadEntry(const std::string& typed, TEntry& entry) {
  // RemoveBlanks drops only ' ' characters, so "Mas ara + 2" becomes "Masara+2" and the sign is
  // cut from that.
  const std::string c = RemoveBlanks(typed);
  entry.typed = TrimSpaces(typed);
  const std::size_t plus = c.find('+');
  // Exactly one '+' is required: "Lad3" and "Lad+3+1" are both refused here.
  if (plus == std::string::npos || c.find('+', plus + 1) != std::string::npos)
    return "The sunsign entry " + Quoted(entry.typed) +
           " is not a sunsign, \"+\" and a modifier (for example \"Lad+3\").";
  // The sign is at most the first three characters before '+': "Masara+2" gives "Mas", and "La+2"
  // gives "La", which the letters check then refuses.
  entry.sign = c.substr(0, std::min<std::size_t>(plus, 3));
  const std::string modifier = c.substr(plus + 1);
  const bool letters = entry.sign.size() == 3 && std::all_of(entry.sign.begin(), entry.sign.end(), Letter);
  // The cut form is parsed, not the typed text, so the entry checked is the entry that will be
  // written.
  const std::vector<TSunsignReading> read = ReadSunsignList(entry.sign + "+" + modifier);
  if (!letters || read.size() != 1 || !read[0].SignError.empty() || read[0].Sign < 1 ||
      read[0].Sign > 12)
    return "The sunsign entry " + Quoted(entry.typed) +
           " names no sunsign: the sign must begin with one of Lad, Ula, Ara, Fen, Ahn, Ang, "
           "Nad, Hir, Tar, Tai, Sko, Mas.";
  if (!read[0].BonusError.empty())
    return "The sunsign entry " + Quoted(entry.typed) +
           " has no whole number as its modifier after \"+\".";
  // The range is that of a signed byte, the type TSunsignBonus stores the modifier in.
  if (read[0].Bonus < -128 || read[0].Bonus > 127)
    return "The modifier of the sunsign entry " + Quoted(entry.typed) +
           " lies outside -128..127.";
  entry.sunsign = read[0].Sign;
  entry.bonus = read[0].Bonus;
  return std::string();
}

// The modifier is written as the number read, not as it was typed.
std::string Written(const TEntry& e) { return e.sign + "+" + std::to_string(e.bonus); }

}  // namespace

std::string NormaliseTypedSunsigns(std::string_view typed, std::string& normalised) {
  std::vector<TEntry> entries;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = typed.find(',', from);
    const std::string part(typed.substr(from, comma == std::string_view::npos ? comma : comma - from));
    // Blank parts are skipped, so a trailing comma or ",," adds no entry.
    if (!RemoveBlanks(part).empty()) {
      TEntry entry;
      std::string problem = ReadEntry(part, entry);
      if (!problem.empty()) return problem;
      // Entries are compared by sunsign number, not by text. A repeat with the same modifier is
      // dropped and the first-typed entry is kept.
      auto same = std::find_if(entries.begin(), entries.end(),
                               [&](const TEntry& e) { return e.sunsign == entry.sunsign; });
      if (same == entries.end()) {
        entries.push_back(entry);
      } else if (same->bonus != entry.bonus) {
        return "The sunsign entries " + Quoted(same->typed) + " and " + Quoted(entry.typed) +
               " give one sunsign two modifiers: keep one of them.";
      }
    }
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  // Highest modifier first; equal modifiers in reverse alphabetical order.
  std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
    if (a.bonus != b.bonus) return a.bonus > b.bonus;
    return LowerCaseAscii(a.sign) > LowerCaseAscii(b.sign);
  });
  std::string out;
  for (const TEntry& e : entries) out += (out.empty() ? "" : ", ") + Written(e);
  // What is stored reads, entry for entry, as the sunsigns and modifiers
  // checked above.
  const std::vector<TSunsignReading> read = ReadSunsignList(out);
  // An empty result is not checked, so an all-blank list normalises to "".
  if (!out.empty()) {
    bool same = read.size() == entries.size();
    for (std::size_t i = 0; same && i < read.size(); ++i)
      same = read[i].SignError.empty() && read[i].BonusError.empty() &&
             read[i].Sign == entries[i].sunsign && read[i].Bonus == entries[i].bonus;
    if (!same) return "The sunsign list " + Quoted(TrimSpaces(std::string(typed))) + " cannot be read.";
  }
  // normalised is written only here, after every check has passed.
  normalised = out;
  return std::string();
}
