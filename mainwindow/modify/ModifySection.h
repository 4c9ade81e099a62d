// What the sections of the Modify tab ask of the page that holds them: the
// derived texts and lists that several sections keep in step. The sections
// never reach each other; the page routes these calls.
#pragma once

class QLabel;
class TUserInterface;

class TModifyHost {
 public:
  virtual ~TModifyHost() = default;
  virtual TUserInterface& UI() = 0;
  // The attribute hint text (a race, sex, culture, body, edition, medical
  // or attribute value changed).
  virtual void StatInfoText() = 0;
  // Captions and enabled attribute lists by the copy's edition.
  virtual void ModifyAttributeCaptions() = 0;
  // Recomputes every line of an editor after a source value changed.
  virtual void ModifyRefreshSkills() = 0;
  virtual void ModifyRefreshSpells() = 0;
  virtual void ModifyRefreshIncantations() = 0;
  // Rebuilds the editors' lists under the add-on rows in force.
  virtual void ModifyFillSkillList() = 0;
  virtual void ModifyFillSpellLists() = 0;
  // Shows the copy's convocational skill-base option beside the spells.
  virtual void ShowConvocationalSB() = 0;
  // Puts a section heading at the top of the page.
  virtual void ScrollToHeading(QLabel* heading) = 0;
};
