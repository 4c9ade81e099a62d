// The XML document of a character (.xml): root veskchar, one element per
// line indented one blank per depth, values in attributes. Declared
// ISO-8859-1; characters that encoding lacks are written as character
// references, so every document is well-formed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/CharacterRecord.h"

// Writes the document of character to fileName through a temporary file and
// a rename, so a failure never leaves half a document. Reads only the record
// and the rule tables. Throws std::runtime_error when the file cannot be
// written.
void ExportCharacterXml(const std::string& fileName, const TCharacterRecord& character);
// The document's lines, without line ends.
std::vector<std::string> CharacterXmlLines(const TCharacterRecord& character);

// The attribute's roll as a signed number.
std::string FormatAttributeBase(const TCharacterRecord& character, int attribute);
// "0" for no modifier, else the signed number with "+" before a positive one.
std::string FormatAttributeModifier(const TCharacterRecord& character, int attribute);
// Replaces the first "\xE2" by "a", the first "\xC2" by "A" and the first "&"
// by "and" (only the first of each).
std::string CleanXmlText(std::string text);
// A Windows-1252 text as document text: "&", "<" and the double quote as
// entity references (">" too when escapeGreater, for element text), the
// bytes 0x80-0x9F as character references of their characters, tab and line
// breaks as character references, other control characters as "?".
std::string XmlText(std::string_view text, bool escapeGreater = false);
