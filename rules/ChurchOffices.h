// A priest's church circle and office, the church language, script and
// temple tongue of his faith, his sermon and counseling values and the
// funeral rites of his faith.
#pragma once
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"

// "Not Available" for deity 0 or above 10, "Laity" for a non-priest, else
// the circle and office by Ritual ML ("III - Priest"); "" for Ritual ML 0
// and above 200. Callers split the text at the first " - ".
std::string ChurchCircleName(const TCharacterRecord& c);
// Skill numbers by deity; 0 when the faith has none.
uint16_t ChurchLanguageSkill(const TCharacterRecord& c);
uint16_t ChurchScriptSkill(const TCharacterRecord& c);
uint16_t TempleTongueSkill(const TCharacterRecord& c);
// Ritual SI plus the Oratory (sermon) or Rhetoric (counseling) ML, for every
// character whatever his occupation or deity.
uint16_t SermonValue(const TCharacterRecord& c);
uint16_t CounselingValue(const TCharacterRecord& c);
// The funeral custom of the deity; "" for deity 0, 11 and above 30.
std::string FuneralRitesName(const TCharacterRecord& c);
