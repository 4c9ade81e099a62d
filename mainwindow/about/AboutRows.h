// The About tab's texts: the version rows and the size remark, as plain
// Windows-1252 texts, and the web addresses the window opens.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The web pages of the About tab and the command bar.
extern const char* const kPublisherSite;
extern const char* const kMakersSite;
extern const char* const kSecondPublisherSite;
extern const char* const kDonationPage;

// Flags of a build, as a version resource holds them.
enum TVersionFlags : unsigned {
  kDebugBuild = 1,
  kPrerelease = 2,
  kPatched = 4,
  kPrivateBuild = 8,
  kInfoInferred = 16,
  kSpecialBuild = 32
};

// The program's own version strings, by key.
std::vector<std::pair<std::string, std::string>> ProgramVersionStrings();
// The flags of the running build.
unsigned ProgramVersionFlags();

// "Major version: \t2" .. "Build: \t3", the texts of the flags set, then
// each string as "Company Name: \t" + value (a blank before each inner
// capital of its key).
std::vector<std::string> AboutRows(const uint8_t version[4], unsigned flags,
                                   const std::vector<std::pair<std::string, std::string>>& strings);
// "That's what 45,690,880 bits can do given 4.81 years of evolution."
std::string ModifiedQuote(long long programFileBytes);
