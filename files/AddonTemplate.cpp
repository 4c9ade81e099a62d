#include "files/AddonTemplate.h"

#include "model/Files.h"

void WriteDefaultAddonFile(const std::string& fileName) {
  const std::string rule = ";" + std::string(122, '-');
  std::string text;
  text += rule + "\n";
  text += "; VESKMASTER - 2nd EDITION RULES\n";
  text += rule + "\n";
  text += "; Remove the semi-colon in front of each row to activate.\n";
  text += "; OR\n";
  text += "; Add semi-colon to disactivate the row.\n";
  WriteTextLines(fileName, text);
}
