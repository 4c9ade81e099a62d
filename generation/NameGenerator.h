// Random names built from fragments: a beginning, one or two middles and an
// ending, drawn from lists per race group and sex. The lists come from the
// text file Names.dat in the program folder.
#pragma once
#include <string>
#include <vector>

// The fragments of one sex: three lists in file order (empty texts allowed).
struct sexelement {
  std::vector<std::string> Begin;
  std::vector<std::string> Middle;
  std::vector<std::string> End;
};

// The fragments of one race group.
struct raceelement {
  sexelement Male;
  sexelement Female;
};

// The four race groups: Human, Sindarin, Khuzdul, Gargun.
enum TRaceGroup { rgHuman = 0, rgSindarin = 1, rgKhuzdul = 2, rgGargun = 3 };

struct TNameFragmentLists {
  raceelement Groups[4];
};

// The lists of the running program (filled at start-up).
extern TNameFragmentLists NameFragments;

// The name file of the program: the program folder followed by "Names.dat".
std::string NameFileName();

// Fills lists from the text of a name file (lines ended by CR LF or LF).
// Every list is emptied first.
void ParseNameFile(const std::string& data, TNameFragmentLists& lists);

// Reads the name file into NameFragments. When the file is missing or cannot
// be read, shows "Datafile "<path>" not present!" as an error, leaves the
// lists as they were and returns false: the program cannot go on without it
// and the caller ends it.
bool LoadNameFile(const std::string& path);

// A new random name for the race's group and the sex (1 male, 2 female); the
// empty text, without a draw, for a race without a group or another sex.
// An empty fragment list gives an empty fragment without a draw.
std::string GenerateName(int race, int sex);

// Seeds the random source from the clock (called once at start-up).
void NameUtInitialization();
// Empties the lists (program end).
void NameUtFinalization();
