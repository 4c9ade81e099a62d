/*
 * Produces the About tab's texts and defines the addresses it opens. The version rows are built
 * from four version numbers, the build flags and the key/value version strings. The quote is built
 * from the program's size and a fixed span of days.
 */
#include "mainwindow/about/AboutRows.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "model/Regional.h"
#include "model/TextUtils.h"
#include "model/Version.h"

const char* const kPublisherSite = "https://www.ostwaingames.example/";
const char* const kMakersSite = "https://www.orvantis.example/";
const char* const kSecondPublisherSite = "https://www.mirovale.example/";
const char* const kDonationPage = "https://www.orvantis.example/donate";

std::vector<std::pair<std::string, std::string>> ProgramVersionStrings() {
  return {{"CompanyName", "Orvantis"},
          {"FileDescription", "VeskMaster character generator"},
          {"FileVersion", VersionText},
          {"InternalName", "Veskgen"},
          {"LegalCopyright", "Orvantis"},
          {"LegalTrademarks", "VeskMaster is a trademark of Ostwain Games"},
          {"OriginalFilename", "Veskgen"},
          {"ProductName", "Vesk Generator"},
          {"ProductVersion", VersionText},
          {"Comments", "For the second edition of the VeskMaster rules"},
          {"Contributor", "The players of Vesk"},
          {"Programmer", "Orvantis"},
          {"Systemizer", "Orvantis"}};
}

// Builds with NDEBUG defined report no flags, so AboutRows adds no flag rows; other builds report
// the debug flag alone.
unsigned ProgramVersionFlags() {
#ifdef NDEBUG
  return 0;
#else
  return kDebugBuild;
#endif
}

namespace {
// Puts a blank before each capital except the first character, so "FileVersion" becomes "File
// Version: \t". Consecutive capitals each get a blank.
std::string KeyLabel(const std::string& key) {
  std::string label;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (i > 0 && key[i] >= 'A' && key[i] <= 'Z') label += ' ';
    label += key[i];
  }
  return label + ": \t";
}
}  // namespace

std::vector<std::string> AboutRows(
    const uint8_t version[4], unsigned flags,
    const std::vector<std::pair<std::string, std::string>>& strings) {
  std::vector<std::string> rows = {"Major version: \t" + std::to_string(version[0]),
                                   "Minor version: \t" + std::to_string(version[1]),
                                   "Release: \t" + std::to_string(version[2]),
                                   "Build: \t" + std::to_string(version[3])};
  // Flag rows follow this table's order, not the bit order: kPatched (4) comes before kPrerelease
  // (2).
  const std::pair<unsigned, const char*> flagTexts[] = {
      {kDebugBuild, "Debug info included"},
      {kPatched, "File has been patched"},
      {kPrerelease, "This is a prerelease"},
      {kPrivateBuild, "This is a private build"},
      {kSpecialBuild, "This is a special build"},
      {kInfoInferred, "File version was created dynamically"}};
  for (const auto& [flag, text] : flagTexts)
    if (flags & flag) rows.emplace_back(text);
  for (const auto& [key, value] : strings) rows.push_back(KeyLabel(key) + value);
  return rows;
}

std::string ModifiedQuote(long long programFileBytes) {
  using namespace std::chrono;
  // Subtracting two sys_days gives a whole number of days.
  const long long days =
      (sys_days{year{2004} / January / 2} - sys_days{year{1999} / March / 15}).count();
  std::string bits;
  // The byte count times eight: a file of 5,711,360 bytes gives 45,690,880 bits.
  FormatThousands(',', bits, programFileBytes * 8);
  // "0.00" with the regional decimal separator, rounded half to even.
  const long long hundredths = std::llrint(static_cast<double>(days) / 365.0 * 100.0);
  char years[32];
  // %02lld keeps a leading zero in the hundredths, so 405 prints as 4, the separator, then 05.
  std::snprintf(years, sizeof years, "%lld%c%02lld", hundredths / 100,
                RegionalSettings.DecimalSeparator, hundredths % 100);
  return "That's what " + bits + " bits can do given " + years + " years of evolution.";
}
