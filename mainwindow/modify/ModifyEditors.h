// The skill, spell and incantation editors of the Modify tab: one family of
// three. Each is a list with one line per number that has a name under the
// add-on rows in force, and beside it an editor for the selected line
// (number and name, SB, OML, Add and ML edits, a Level edit for spells,
// up-down buttons, "Get SB", "Get OML", Open and Remove). Every edit writes
// the working copy's slot at once; changing SB, OML or Add recomputes the
// ML edit, whose own handler caps and stores it.
#pragma once
#include <QObject>
#include <array>
#include <vector>

#include "mainwindow/modify/ModifySection.h"

class ActiveButton;
class ActiveEdit;
class QLabel;
class QLineEdit;
class QListView;
class QStringListModel;
class QWidget;
class UpDown;

enum class TSlotKind { Skill, Spell, Incantation };

class ModifySlotEditor : public QObject {
  Q_OBJECT

 public:
  ModifySlotEditor(TModifyHost& host, TSlotKind kind, QObject* parent);
  QWidget* Build(QWidget* page);
  QLabel* Heading() const { return heading_; }
  TSlotKind Kind() const { return kind_; }

  // Sets the notice once (FillModifyLists).
  void FillNotice();
  // Rebuilds the list under the add-on rows in force; no line selected.
  void Fill();
  // Recomputes every line's slot from the rules; no line selected.
  void Refresh();
  // The number whose line is selected (0 for none).
  int Selected() const { return current_; }
  // The spell section's labels: the convocational option and the EKFs.
  void ShowConvocationalSB();
  void ShowKnowledgeFactors();

  // Handlers, named for the skill editor where the three differ only by
  // their controls: ListBox49Click / ListBox50Click / ListBox51Click, ...
  void ListClick(int row);
  void ListDblClick();        // also the Space key in the list
  void SBChange();            // Edit5 / Edit13 / Edit18
  void OMLChange();           // Edit6 / Edit17 / Edit19
  void LevelChange();         // Edit14 (spells)
  void AddChange();           // Edit8 / Edit15 / Edit20
  void MLChange();            // Edit7 / Edit16 / Edit21
  void OMLUpDownClick();      // UpDown1 / UpDown2 / UpDown4
  void LevelUpDownClick();    // UpDown3
  void AddTenUpDownClick();   // UpDown5 / UpDown7 / UpDown9
  void AddOneUpDownClick();   // UpDown6 / UpDown8 / UpDown10
  void GetSBClick();          // Button14 / Button24 / Button32
  void GetOMLClick();         // Button15 / Button28 / Button33
  void OpenClick();           // Button17 / Button26 / Button30
  void RemoveClick();         // Button18 / Button27 / Button31

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TSlot {
    uint8_t* SkillBase;
    uint8_t* MasteryLevel;
    uint8_t* OpeningMultiplier;
    uint8_t* Level;  // null for skills
    uint8_t* Add;
  };
  TSlot SlotOf(int n) const;
  std::string LineText(int n) const;
  void Recompute(int n) const;
  int ComputeBase(int n) const;
  int RuleOML(int n) const;
  // Rewrites the selected line from its slot.
  void RewriteSelectedLine();
  // Every empty edit of the editor becomes "0".
  void ZeroEmptyEdits();
  // ML from the SB, OML and Add edits, as the editor counts them.
  int EditedML() const;
  void NoSelection(bool fill);

  TModifyHost& host_;
  TSlotKind kind_;
  std::vector<int> numbers_;
  int current_ = 0;
  int currentRow_ = -1;

  QLabel* heading_ = nullptr;
  QListView* list_ = nullptr;
  QStringListModel* model_ = nullptr;
  QLabel* number_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* effect_ = nullptr;
  QLabel* notice_ = nullptr;
  ActiveEdit* sb_ = nullptr;
  ActiveEdit* oml_ = nullptr;
  ActiveEdit* level_ = nullptr;
  ActiveEdit* add_ = nullptr;
  ActiveEdit* ml_ = nullptr;
  UpDown* omlUpDown_ = nullptr;
  UpDown* levelUpDown_ = nullptr;
  UpDown* addTen_ = nullptr;
  UpDown* addOne_ = nullptr;
  ActiveButton* getSB_ = nullptr;
  ActiveButton* getOML_ = nullptr;
  ActiveButton* open_ = nullptr;
  ActiveButton* remove_ = nullptr;
  // Spells only.
  QLabel* convocationLabel_ = nullptr;
  std::array<QLabel*, 8> ekf_{};
};
