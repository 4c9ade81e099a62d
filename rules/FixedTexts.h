// Small fixed text tables of the record's codes that no rule table owns.
#pragma once
#include <string>

// MilitiaDuty 0..3: "No", "Yes", "Not available for Women", "Not applicable".
// The index operator gives the empty text for any other code, so a code
// read from a file never reads past the table.
struct TMilitiaDutyTexts {
  std::string operator[](int code) const;
};
extern const TMilitiaDutyTexts MilitiaDutyTexts;
