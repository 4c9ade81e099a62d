// Names holding a control character, which no dialog of either program
// gives a file: each with the code its refusal names.
#pragma once
#include <QString>
#include <vector>

struct TControlName {
  const char* What;
  QString Name;  // without a folder or an extension
  QString Code;
};

inline std::vector<TControlName> ControlCharacterNames() {
  return {{"line break", "a\nb", "U+000A"},
          {"TAB", "a\tb", "U+0009"},
          {"DEL", QString("a") + QChar(0x7F) + "b", "U+007F"},
          {"C1 control", QString("a") + QChar(0x9D) + "b", "U+009D"}};
}
