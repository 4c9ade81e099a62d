// The per-culture occupation pick lists: the names a user may pick for a
// character of one culture, in display order. They mirror the culture's
// occupation roll table and, with the extended occupations allowed, add the
// extended occupations and the skilled unfree crafts. A picked text turns
// back into a code with OccupationCode.
#pragma once
#include <string>
#include <vector>

// The list of a culture 1..7 (empty for any other culture), with the
// extended occupations when the option ExtendedOcc is set.
std::vector<std::string> OccupationList(int culture);
// The same with the option given explicitly.
std::vector<std::string> OccupationList(int culture, bool extendedOcc);

// The builders append a culture's items to the list being built.
void FillTribalOccupationList(std::vector<std::string>& list, bool extendedOcc);
void FillVikingOccupationList(std::vector<std::string>& list, bool extendedOcc);
void FillFeudalOccupationList(std::vector<std::string>& list, bool extendedOcc);
void FillFeudalImperialOccupationList(std::vector<std::string>& list, bool extendedOcc);
void FillImperialOccupationList(std::vector<std::string>& list, bool extendedOcc);
void FillSindarinOccupationList(std::vector<std::string>& list, bool extendedOcc);
void FillKhuzdulOccupationList(std::vector<std::string>& list, bool extendedOcc);
