/*
 * Checks the XML export of a character record: the exact lines written for one hand-built
 * character, the helpers that format attributes and clean and escape text, which lines appear for
 * each edition, culture and kind of character, regional month, day and decimal names, dates at the
 * edges, the file written with CRLF endings, and generated characters. Most tests join the
 * exported lines with CRLF and read them back with libxml2 to prove the document is well-formed
 * and that names survive the round trip. The helpers in the anonymous namespace walk the parsed
 * tree and give "<missing>" for absent nodes, so a failed lookup shows up in the assertion message
 * instead of as a null dereference.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "GlobalsGuard.h"
#include "ExportFixture.h"
#include "TestSupport.h"
#include "files/Config.h"
#include "files/TextExport.h"
#include "files/XmlExport.h"
#include "generation/Generator.h"
#include "model/DateTime.h"
#include "files/TextLines.h"
#include "model/Random.h"
#include "model/Regional.h"

namespace {


// Matches whole lines only, so an expected line never matches as a prefix or substring of a longer
// one.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// Ends every line with CRLF, the same line end the exported file has (checked in
// FileIsCrLfAndParses), so the parsed text matches what is written to disk.
std::string Joined(const std::vector<std::string>& lines) {
  std::string data;
  for (const std::string& l : lines) data += l + "\r\n";
  return data;
}

// Generic error callback for libxml2. It appends only the message template, without formatting the
// variadic arguments, which is enough to make errors non-empty and to show what the parser
// complained about.
void CollectError(void* ctx, const char* msg, ...) {
  auto* errors = static_cast<std::string*>(ctx);
  *errors += msg;
}

// A document read back by libxml2 without recovery: nullptr and the parser's
// complaints in errors when it is not well-formed.
struct TParsed {
  // Stays null when the parser cannot build a document; the destructor frees it only when it was
  // built.
  xmlDocPtr doc = nullptr;
  std::string errors;
  ~TParsed() {
    if (doc) xmlFreeDoc(doc);
  }
};

// The collector is installed only around this one read and removed afterwards, so errors from
// later parses never land in a TParsed that is gone. XML_PARSE_NONET keeps the parser from
// fetching anything over the network. The encoding comes from the document's own declaration, and
// libxml2 hands text back as UTF-8.
void Parse(const std::string& data, TParsed& parsed) {
  xmlSetGenericErrorFunc(&parsed.errors, CollectError);
  parsed.doc = xmlReadMemory(data.data(), static_cast<int>(data.size()), "character.xml", nullptr,
                             XML_PARSE_NONET);
  xmlSetGenericErrorFunc(nullptr, nullptr);
}

// A null parent gives null, so calls can be chained, as in Child(Child(root, "birth"), "name"),
// without checking each step.
xmlNodePtr Child(xmlNodePtr parent, const char* name) {
  for (xmlNodePtr n = parent ? parent->children : nullptr; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST name) == 0) return n;
  return nullptr;
}

// Skips the whitespace text nodes the indentation leaves between sibling elements.
xmlNodePtr NextElement(xmlNodePtr node) {
  for (xmlNodePtr n = node ? node->next : nullptr; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE) return n;
  return nullptr;
}

// Returns the text of the node and all its descendants, with entities already resolved, so "&amp;"
// in the file comes back as "&".
std::string Content(xmlNodePtr node) {
  if (!node) return "<missing>";
  xmlChar* text = xmlNodeGetContent(node);
  std::string s = reinterpret_cast<const char*>(text);
  xmlFree(text);
  return s;
}

// "<missing>" covers both a null node and an absent attribute, which keeps either case distinct
// from a present but empty value "".
std::string Attribute(xmlNodePtr node, const char* name) {
  if (!node) return "<missing>";
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  if (!value) return "<missing>";
  std::string s = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return s;
}

}  // namespace

// The whole document of one hand-built character, written line by line from
// the layout of the XML export.
GUARDED_TEST(XmlExport, FixtureCharacterDocument) {
  // Resets the month and day names and the decimal separator to their defaults, because the
  // expected lines below use "January", "Saturday" and "25.1".
  RegionalSettings = TRegionalSettings{};
  const std::vector<std::string> expected = {
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>",
      " <veskchar>",
      "  <program>",
      "   <version name=\"Orvantis VeskGen\" major=\"2\" minor=\"1\" release=\"0\" build=\"3\"/>",
      "   <specific>",
      "    <created year=\"2000\" month=\"January\" date=\"01\" weekday=\"Saturday\" hour=\"00\" "
      "minute=\"00\" second=\"00\"/>",
      "    <modified year=\"2000\" month=\"January\" date=\"02\" weekday=\"Sunday\" hour=\"18\" "
      "minute=\"00\" second=\"00\"/>",
      "    <edition value=\"2\"/>",
      "    <spelledition value=\"1\"/>",
      "    <convocationalsb value=\"True\"/>",
      "    <playercharacter value=\"True\"/>",
      "    <playername value=\"GM\"/>",
      "    <addonfile value=\"Addon.add\"/>",
      "   </specific>",
      "  </program>",
      "  <birth>",
      "   <name>Ann &amp; Bo</name>",
      "   <age>24</age>",
      "   <race>Human</race>",
      "   <sex>Female</sex>",
      "   <sexuality>Heterosexual</sexuality>",
      "   <nation>Barbarian</nation>",
      "   <birthplace>Kamaki tribal nation</birthplace>",
      "   <culture>Feudal</culture>",
      "   <primarylanguage value=\"Veskic\" fluency=\"Fluency\"/>",
      "   <birthdate month=\"3\" name=\"Kelen\" date=\"14\"/>",
      "   <sunsign value=\"Aralius\"/>",
      "   <zodiac value=\"the Wands\"/>",
      "   <birthstatus value=\"Fostered\"/>",
      "   <offspring value=\"Second Eldest\"/>",
      "   <siblingrank value=\"M* [F*] F+\"/>",
      "   <estrangement value=\"Average\"/>",
      "   <clanhead value=\"Distant Relation\"/>",
      "   <biologicalparentocc value=\"Arcane Lore: Shek-Pvar Jmorvi (Urban)\"/>",
      "   <fosterparentocc value=\"Arcane Lore: Shek-Pvar (Rural)\"/>",
      "  </birth>",
      "  <education>",
      "   <occupation value=\"Arcane Lore: Shek-Pvar Peleahn (Urban)\"/>",
      "   <guild value=\"Guild of Arcane Lore\"/>",
      "   <socialclass value=\"Guildsman/Middle class\"/>",
      "   <militiaduty value=\"Yes\"/>",
      "  </education>",
      "  <appearance>",
      "   <height value=\"66\" units=\"inches\"/>",
      "   <frame value=\"Average\"/>",
      "   <weight value=\"150\" obesity=\"20\" units=\"pounds\"/>",
      "   <complexion value=\"Medium\"/>",
      "   <haircolor value=\"Black and Blonde\"/>",
      "   <eyecolor value=\"Blue\"/>",
      "   <comeliness value=\"12\" roll=\"12\" modifier=\"0\"/>",
      "  </appearance>",
      "  <physical>",
      "   <strength value=\"12\" roll=\"10\" modifier=\"+2\"/>",
      "   <stamina value=\"11\" roll=\"11\" modifier=\"0\"/>",
      "   <dexterity value=\"12\" roll=\"13\" modifier=\"-1\"/>",
      "   <agility value=\"15\" roll=\"14\" modifier=\"0\"/>",
      "   <eyesight value=\"12\" roll=\"12\" modifier=\"0\"/>",
      "   <hearing value=\"10\" roll=\"10\" modifier=\"0\"/>",
      "   <smelltaste value=\"11\" roll=\"11\" modifier=\"0\"/>",
      "   <voice value=\"15\" roll=\"15\" modifier=\"0\" text=\"Pleasant\"/>",
      "  </physical>",
      "  <personality>",
      "   <memory value=\"16\" roll=\"16\" modifier=\"0\" text=\"Excellent\"/>",
      "   <aura value=\"13\" roll=\"13\" modifier=\"0\"/>",
      "   <will value=\"12\" roll=\"12\" modifier=\"0\"/>",
      "   <morality value=\"12\" text=\"Law-abiding\"/>",
      "   <deity value=\"Larani\"/>",
      "   <piety value=\"25\"/>",
      "  </personality>",
      "  <medical>",
      "   <ailment value=\"Double Jointed\"/>",
      "   <ailment value=\"Scars - Face\"/>",
      "  </medical>",
      "  <psyche>",
      "   <ailment value=\"Acrophobia\" description=\"(fear of heights)\" severity=\"45\"/>",
      "  </psyche>",
      "  <skills>",
      "   <skill name=\"Acrobatics\" type=\"physical\" sb=\"11\" ml=\"33\"/>",
      "   <skill name=\"Mental Conflict\" type=\"communication\" sb=\"13\" ml=\"40\"/>",
      "   <skill name=\"Ritual\" type=\"communication\" sb=\"12\" ml=\"48\"/>",
      "   <skill name=\"Veskic\" type=\"language\" fluency=\"Fluency\" sb=\"12\" ml=\"70\"/>",
      "   <skill name=\"Anta-Kyri\" type=\"script\" sb=\"9\" ml=\"20\"/>",
      "   <skill name=\"Woodcarving\" type=\"craft\" sb=\"10\" ml=\"30\"/>",
      "   <skill name=\"Fightingclaw\" type=\"combat\" sb=\"12\" ml=\"36\"/>",
      "   <skill name=\"Clairvoyance\" type=\"psionic\" sb=\"14\" ml=\"14\"/>",
      "  </skills>",
      "  <combatfactors>",
      "   <mobility value=\"45\"/>",
      "   <dodge value=\"75\"/>",
      "   <initiative value=\"36\"/>",
      "   <fatiguerate value=\"2\"/>",
      "   <fprecovery value=\"2\"/>",
      "   <endurance value=\"11\"/>",
      "   <load value=\"25.1\"/>",
      "   <encumberance value=\"5\"/>",
      "  </combatfactors>",
      "  <shekpvar>",
      "   <primaryconvocation value=\"Peleahn\"/>",
      "   <chantryquality value=\"3\" text=\"***\"/>",
      "   <mentalconflict value=\"40\"/>",
      "   <memorylevels value=\"41\"/>",
      "   <cml lyahvi=\"0\"/>",
      "   <cml peleahn=\"42\"/>",
      "   <cml jmorvi=\"0\"/>",
      "   <cml fyvria=\"0\"/>",
      "   <cml odivshe=\"0\"/>",
      "   <cml savorya=\"0\"/>",
      "   <cml neutral=\"0\"/>",
      "   <ekf lyahvi=\"0\"/>",
      "   <ekf peleahn=\"92\"/>",
      "   <ekf jmorvi=\"0\"/>",
      "   <ekf fyvria=\"0\"/>",
      "   <ekf odivshe=\"0\"/>",
      "   <ekf savorya=\"0\"/>",
      "   <ekf neutral=\"0\"/>",
      "   <ekf total=\"92\"/>",
      "   <spells>",
      "    <spell name=\"Aidan's Hastening\" category=\"Peleahn\" level=\"II\" sb=\"7\" "
      "ml=\"45\"/>",
      "    <spell name=\"Doom of Zhatran\" category=\"Peleahn\" level=\"VII\" sb=\"40\" "
      "ml=\"120\"/>",
      "   </spells>",
      "  </shekpvar>",
      "  <priest>",
      "   <churchfaith value=\"Larani\"/>",
      "   <churchcircle value=\"Not Available\"/>",
      "   <churchoffice value=\"Not Available\"/>",
      "   <funeralrites value=\"Burial\"/>",
      "   <churchlanguage value=\"Emela\"/>",
      "   <churchscript value=\"Khruni\"/>",
      "   <templetounge value=\"\"/>",
      "   <mentalconflict value=\"40\"/>",
      "   <sermon value=\"4\"/>",
      "   <counseling value=\"4\"/>",
      "   <ritualml value=\"48\"/>",
      "   <piety value=\"25\"/>",
      "   <incantations>",
      "    <incantation name=\"Banner of Mendiz\" level=\"I\" sb=\"10\" ml=\"50\"/>",
      "   </incantations>",
      "  </priest>",
      "  <weapons>",
      "   <totalweight value=\"10.0\"/>",
      "   <totalcost value=\"138.0\"/>",
      "   <list>",
      "    <weapon name=\"Fightingclaw\" type=\"Unarmed\" quality=\"9\" weight=\"1.0\" "
      "attdef=\"1/2\" handmode=\"-5\" b=\"-\" e=\"2\" p=\"-\" cost=\"12\"/>",
      "    <weapon name=\"Ball and Chain\" type=\"Flail\" quality=\"12\" weight=\"4.0\" "
      "attdef=\"4/2\" handmode=\"-\" b=\"6\" e=\"-\" p=\"4\" cost=\"60\"/>",
      "    <weapon name=\"Crossbow\" type=\"Bow\" quality=\"10\" weight=\"5.0\" attdef=\"1/1\" "
      "handmode=\"n/a\" b=\"3\" e=\"-\" p=\"8\" cost=\"60\"/>",
      "    <weapon name=\"Sling\" type=\"Sling\" quality=\"9\" weight=\"0.0\" attdef=\"n/a\" "
      "handmode=\"-\" b=\"4\" e=\"-\" p=\"-\" cost=\"6\"/>",
      "   </list>",
      "  </weapons>",
      "  <armour>",
      "   <totalweight value=\"12.9\"/>",
      "   <totalcost value=\"1508.0\"/>",
      "   <size value=\"5\"/>",
      "   <sizefactor value=\"1.0\"/>",
      "   <list>",
      "    <armour name=\"Cap\" type=\"Cloth\" weight=\"0.4\" quality=\"12\" cost=\"8\" "
      "coverage=\"Sk\"/>",
      "    <armour name=\"Breastplate\" type=\"Plate\" weight=\"12.5\" quality=\"16\" "
      "cost=\"1500\" coverage=\"Ch\"/>",
      "   </list>",
      "   <protection>",
      "    <skull b=\"1\" e=\"1\" p=\"1\" f=\"1\"/>",
      "    <face b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <neck b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <shoulder b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <upperarm b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <elbow b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <forearm b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <hand b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <thorax_abdomen_front b=\"12\" e=\"20\" p=\"12\" f=\"4\"/>",
      "    <Thorax_abdomen_back b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <hip b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <groin b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <thigh b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <knee b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <calf b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "    <foot b=\"0\" e=\"0\" p=\"0\" f=\"0\"/>",
      "   </protection>",
      "  </armour>",
      "  <otherweight>",
      "   <totalweight value=\"15.2\"/>",
      "   <list>",
      "    <other name=\"Backpack (Total)\" weight=\"12.2\"/>",
      "    <other name=\"Rope\" weight=\"0.0\"/>",
      "    <other name=\"\" weight=\"3.0\"/>",
      "   </list>",
      "  </otherweight>",
      " </veskchar>",
  };
  // The size is asserted first so indexing expected[i] into lines stays in range. The 1-based line
  // number in the message points at the first line that differs.
  auto lines = CharacterXmlLines(FixtureCharacter());
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;

  TParsed parsed;
  // Reading the joined lines back proves the exact layout is also well-formed, and that the
  // escaped name "Ann &amp; Bo" reads as "Ann & Bo".
  Parse(Joined(lines), parsed);
  ASSERT_NE(parsed.doc, nullptr) << parsed.errors;
  xmlNodePtr root = xmlDocGetRootElement(parsed.doc);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(root->name)), "veskchar");
  EXPECT_EQ(Content(Child(Child(root, "birth"), "name")), "Ann & Bo");
  EXPECT_EQ(Attribute(Child(Child(root, "appearance"), "haircolor"), "value"), "Black and Blonde");
}

// The base text is the roll on its own. The modifier gets a '+' when positive, its own '-' when
// negative and a plain "0" when zero. For example {10, 2} gives "10" and "+2", and {-4, 0} gives
// "-4" and "0".
GUARDED_TEST(XmlExport, AttributeTexts) {
  TCharacterRecord c{};
  struct Case {
    int roll, modifier;
    const char *base, *mod;
  } cases[] = {{10, 2, "10", "+2"}, {10, -1, "10", "-1"}, {10, 0, "10", "0"}, {-4, 0, "-4", "0"}};
  for (const Case& k : cases) {
    // Only the roll and the modifier vary; the third field is fixed at 5 because neither formatter
    // is expected to show it.
    c.Attribute(3) = {static_cast<int8_t>(k.roll), static_cast<int8_t>(k.modifier), 5};
    EXPECT_EQ(FormatAttributeBase(c, 3), k.base);
    EXPECT_EQ(FormatAttributeModifier(c, 3), k.mod);
  }
}

GUARDED_TEST(XmlExport, CleaningAndEscaping) {
  // Only the first " & " becomes " and": "A & B & C" keeps its second ampersand, which XmlText
  // then escapes (next block).
  EXPECT_EQ(CleanXmlText("A & B & C"), "A and B & C");
  EXPECT_EQ(CleanXmlText("Double Jointed (arms & legs)"), "Double Jointed (arms and legs)");
  EXPECT_EQ(CleanXmlText("\xE2\xE2\xC2\xC2"),
            "a\xE2"
            "A\xC2");
  // XmlText escapes '&', '<' and '"' but leaves a plain '>' alone. With the second argument true,
  // the '>' of "]]>" is escaped too.
  EXPECT_EQ(XmlText("A and B & C"), "A and B &amp; C");
  EXPECT_EQ(XmlText("<a href=\"x\">"), "&lt;a href=&quot;x&quot;>");
  EXPECT_EQ(XmlText("]]>", true), "]]&gt;");
  // Bytes 0x80 to 0x9F are treated as Windows-1252 and written as hex character references where a
  // character is assigned, for example 0x80 as &#x20AC;. Unassigned 0x81 keeps its own code, and a
  // Latin-1 byte such as 0xE9 passes unchanged under the ISO-8859-1 declaration.
  EXPECT_EQ(XmlText("\x80 \x93q\x94 \x81 \xE9"), "&#x20AC; &#x201C;q&#x201D; &#x81; \xE9");
  // The explicit length of 11 keeps the embedded NUL. Tab, LF and CR become character references
  // so the parser keeps them. Other control bytes and NUL become '?', since XML 1.0 cannot hold
  // them at all.
  EXPECT_EQ(XmlText(std::string("a\tb\nc\rd\x01"
                                "e\0f",
                                11)),
            "a&#x9;b&#xA;c&#xD;d?e?f");
}

// Starts from the fixture and switches several choices at once. A tribal culture has no guild.
// Birth status 2 replaces the biological and foster occupation pair with one parentocc line
// carrying the foster value. Edition 1 and a non-player character add attributes. Zero skill bases
// and weapon code 255 empty the spell, incantation and weapon lists.
GUARDED_TEST(XmlExport, SelectedLinesByKind) {
  TCharacterRecord c = FixtureCharacter();
  c.Culture = 1;  // Tribal: no guild
  c.PlayerCharacter = 0;
  c.BirthStatus = 2;
  c.Edition = 1;
  for (auto& s : c.Spells) s.SkillBase = 0;
  for (auto& i : c.Incantations) i.SkillBase = 0;
  for (auto& w : c.Weapons) w.Weapon = 255;
  auto lines = CharacterXmlLines(c);
  EXPECT_TRUE(Contains(lines, "   <guild value=\"N/A\"/>"));
  EXPECT_TRUE(Contains(lines, "   <parentocc value=\"Arcane Lore: Shek-Pvar (Rural)\"/>"));
  EXPECT_FALSE(
      Contains(lines, "   <biologicalparentocc value=\"Arcane Lore: Shek-Pvar Jmorvi (Urban)\"/>"));
  // Edition 1 has endurance, speed and touch; a non-player character intelligence.
  EXPECT_TRUE(Contains(lines, "   <endurance value=\"11\" roll=\"11\" modifier=\"0\"/>"));
  EXPECT_TRUE(Contains(lines, "   <speed value=\"9\" roll=\"9\" modifier=\"0\"/>"));
  EXPECT_TRUE(Contains(lines, "   <touch value=\"10\" roll=\"10\" modifier=\"0\"/>"));
  bool intelligence = false;
  for (const std::string& l : lines)
    intelligence |= l.rfind("   <intelligence value=\"16\"", 0) == 0;
  EXPECT_TRUE(intelligence);
  // Empty lists keep their start and end tags on two lines.
  auto after = [&](const std::string& line) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      if (lines[i] == line) return lines[i + 1];
    return std::string("<missing>");
  };
  EXPECT_EQ(after("   <spells>"), "   </spells>");
  EXPECT_EQ(after("   <incantations>"), "   </incantations>");
  EXPECT_EQ(after("   <totalcost value=\"138.0\"/>"), "   <list>");
  // The first "   <list>" is the weapons' one, so an empty weapons list closes on the very next
  // line.
  EXPECT_EQ(after("   <list>"), "   </list>");  // the weapons' list comes first

  // Edition 3 drops the stamina and speed attribute lines. Endurance still appears, but as the
  // combat factor with only a value, not as an attribute with a roll and modifier.
  c.Edition = 3;
  lines = CharacterXmlLines(c);
  for (const std::string& l : lines) {
    EXPECT_EQ(l.rfind("   <stamina", 0), std::string::npos);
    EXPECT_EQ(l.rfind("   <speed", 0), std::string::npos);
  }
  EXPECT_TRUE(Contains(lines, "   <endurance value=\"11\"/>"));  // the combat factor stays
}

// Documents of awkward records all parse, and names come back as written.
GUARDED_TEST(XmlExport, EveryDocumentIsWellFormed) {
  // Each case changes a fresh copy of the fixture. The document must both parse and leave the
  // collector empty, since the parser can also complain about input it still turns into a tree.
  struct Case {
    const char* what;
    void (*change)(TCharacterRecord&);
  } cases[] = {
      {"fixture", [](TCharacterRecord&) {}},
      {"culture 0 and codes outside their tables",
       [](TCharacterRecord& c) {
         c.Culture = 0;
         c.BirthMonth = 13;
         c.MilitiaDuty = 200;
         c.Race = 99;
         c.Attribute(11) = {120, 120, 0};
         c.Weapons[0].Weapon = 99;
         c.Armour[0].Piece = 99;
         // A NaN creation time must still give a well-formed created element (its parts empty, as
         // in DatesAtTheEdges).
         c.Created = std::nan("");
       }},
      {"names with markup",
       [](TCharacterRecord& c) {
         c.Name.set("A & B & C <x> \"q\" ]]>");
         c.PlayerName.set("<GM>");
         c.OtherWeight[1].Name.set("Salt & <Pepper>");
         c.AddonFile.set("R&D \"rules\".add");
       }},
      {"Windows-1252 and control characters",
       [](TCharacterRecord& c) {
         c.Name.set(std::string("J\xF6rg \x80\x93\x9D\x01\x1F\x7F\t", 12));
         c.PlayerName.set(std::string("\0\r\n", 3));
       }},
      {"armour without weapons",
       [](TCharacterRecord& c) {
         for (auto& w : c.Weapons) w.Weapon = 255;
       }},
  };
  for (const Case& k : cases) {
    TCharacterRecord c = FixtureCharacter();
    k.change(c);
    TParsed parsed;
    Parse(Joined(CharacterXmlLines(c)), parsed);
    EXPECT_NE(parsed.doc, nullptr) << k.what << ": " << parsed.errors;
    EXPECT_TRUE(parsed.errors.empty()) << k.what << ": " << parsed.errors;
    // The root lookups below need a document; the failure was already reported above.
    if (!parsed.doc) continue;
    xmlNodePtr root = xmlDocGetRootElement(parsed.doc);
    std::string name = Content(Child(Child(root, "birth"), "name"));
    if (std::string(k.what) == "names with markup") {
      EXPECT_EQ(name, "A & B & C <x> \"q\" ]]>");
      xmlNodePtr other = Child(Child(Child(root, "otherweight"), "list"), "other");
      EXPECT_EQ(Attribute(NextElement(other), "name"), "Salt & <Pepper>");
      EXPECT_EQ(Attribute(Child(Child(Child(root, "program"), "specific"), "addonfile"), "value"),
                "R&D \"rules\".add");
    }
    if (std::string(k.what) == "Windows-1252 and control characters") {
      EXPECT_EQ(name,
                "J\xC3\xB6rg \xE2\x82\xAC\xE2\x80\x9C\xC2\x9D??\x7F\t");  // read back as UTF-8
    }
    if (std::string(k.what) == "culture 0 and codes outside their tables") {
      // Culture 0 has no name, so the element is present but empty rather than holding "<missing>"
      // or a code.
      EXPECT_EQ(Content(Child(Child(root, "birth"), "culture")), "");
    }
  }
}

// Index 0 is the month name and index 6 the day name that the fixture's creation date (Saturday, 1
// January 2000) takes, so only these two entries need replacing. The decimal separator also
// reaches the combat load.
GUARDED_TEST(XmlExport, RegionalNames) {
  RegionalSettings.DecimalSeparator = ',';
  RegionalSettings.LongMonthNames[0] = "janvier";
  RegionalSettings.LongDayNames[6] = "samedi";
  auto lines = CharacterXmlLines(FixtureCharacter());
  EXPECT_TRUE(
      Contains(lines,
               "    <created year=\"2000\" month=\"janvier\" date=\"01\" weekday=\"samedi\" "
               "hour=\"00\" minute=\"00\" second=\"00\"/>"));
  EXPECT_TRUE(Contains(lines, "   <load value=\"25,1\"/>"));
}

// Dates at the edges: the first and last days are written, years with four
// digits; a value that is no date leaves every part empty.
GUARDED_TEST(XmlExport, DatesAtTheEdges) {
  // Restores default names so the expected lines can use "January" and "Monday".
  RegionalSettings = TRegionalSettings{};
  struct Case {
    double dt;
    const char* line;
  } cases[] = {
      {EncodeDateTime(1, 1, 1, 0, 0, 0),
       "    <created year=\"0001\" month=\"January\" date=\"01\" weekday=\"Monday\" "
       "hour=\"00\" minute=\"00\" second=\"00\"/>"},
      {EncodeDateTime(9999, 12, 31, 23, 59, 59),
       "    <created year=\"9999\" month=\"December\" date=\"31\" weekday=\"Friday\" "
       "hour=\"23\" minute=\"59\" second=\"59\"/>"},
      {std::nan(""),
       "    <created year=\"\" month=\"\" date=\"\" weekday=\"\" hour=\"\" minute=\"\" "
       "second=\"\"/>"},
      {2958466.0,
       "    <created year=\"\" month=\"\" date=\"\" weekday=\"\" hour=\"\" minute=\"\" "
       "second=\"\"/>"},
  };
  for (const Case& k : cases) {
    TCharacterRecord c = FixtureCharacter();
    c.Created = k.dt;
    // The date printed on failure shows which case failed.
    EXPECT_TRUE(Contains(CharacterXmlLines(c), k.line)) << k.dt;
  }
}

GUARDED_TEST(XmlExport, FileIsCrLfAndParses) {
  ScratchDir dir;
  const std::string file = dir / "Ann.xml";
  // Writes through the real file export rather than CharacterXmlLines, so the line ends and the
  // declaration are the ones on disk.
  ExportCharacterXml(file, FixtureCharacter());
  std::string data = ReadWholeFile(file);
  EXPECT_EQ(data.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n", 0),
            0u);
  // 14 is the length of " </veskchar>\r\n", so the file ends with the closing tag and one CRLF and
  // nothing after it.
  EXPECT_EQ(data.substr(data.size() - 14), " </veskchar>\r\n");
  std::size_t lf = 0, crlf = 0;
  // Counts every LF and those with a CR before them; the two counts are equal only when no bare LF
  // occurs. The check i > 0 keeps a LF at offset 0 from reading before the start.
  for (std::size_t i = 0; i < data.size(); ++i)
    if (data[i] == '\n') {
      ++lf;
      crlf += i > 0 && data[i - 1] == '\r';
    }
  EXPECT_EQ(lf, crlf);
  TParsed parsed;
  Parse(data, parsed);
  EXPECT_NE(parsed.doc, nullptr) << parsed.errors;
}

// Generated characters, among them characters of race "Other" without a
// culture (culture 0), export to text and to a well-formed document.
GUARDED_TEST(XmlExport, GeneratedCharactersExport) {
  // Tries 24 seeds; a seed whose generation throws GenerationError is skipped, and the rest must
  // export to text and to a document without throwing or parse errors.
  SetDefaultConfig();
  int withoutCulture = 0;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    // The lock record is cleared on each pass so the race locked for an even seed does not carry
    // over to the next odd one.
    LockRecord = TCharacterRecord{};
    // Even seeds lock the race to 9, which is where characters without a culture come from in this
    // test.
    if (seed % 2 == 0) LockRecord.Race = 9;
    TCharacterRecord rec{};
    // Edition alternates with every seed and spell edition with every two. Every third seed makes
    // a non-player character. For example, seed 6 gives Edition 1, SpellEdition 2 and a non-player
    // character.
    rec.Edition = static_cast<uint8_t>(1 + seed % 2);
    rec.SpellEdition = static_cast<uint8_t>(1 + (seed / 2) % 2);
    rec.PlayerCharacter = static_cast<uint8_t>(seed % 3 != 0);
    // A fixed state for each seed makes every run generate the same characters, so a failing seed
    // can be generated again.
    RandomState = seed * 104729u;
    try {
      GenerateInto(rec, "Addon.add");
    } catch (const GenerationError&) {
      continue;
    }
    SCOPED_TRACE(testing::Message() << "seed " << seed << " culture " << int(rec.Culture));
    withoutCulture += rec.Culture == 0;
    std::vector<std::string> text;
    ASSERT_NO_THROW(text = CharacterTextLines(rec));
    std::vector<std::string> xml;
    ASSERT_NO_THROW(xml = CharacterXmlLines(rec));
    TParsed parsed;
    Parse(Joined(xml), parsed);
    EXPECT_NE(parsed.doc, nullptr) << parsed.errors;
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors;
  }
  // Makes sure the loop really exported at least one character with culture 0 rather than passing
  // only on characters that have a culture.
  EXPECT_GT(withoutCulture, 0);
}
