/*
 * Gives the text of a MilitiaDuty code, or the empty text for any code outside 0..3.
 */
#include "rules/FixedTexts.h"

const TMilitiaDutyTexts MilitiaDutyTexts;

std::string TMilitiaDutyTexts::operator[](int code) const {
  static const char* const kTexts[4] = {"No", "Yes", "Not available for Women", "Not applicable"};
  return code >= 0 && code <= 3 ? kTexts[code] : "";
}
