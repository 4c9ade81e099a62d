// Widget helpers of the Modify tab: drop-down lists whose items carry the
// record code they stand for, the "shown" mark that Apply Changes compares
// with, numeric edits, captions and the owner-drawn editor lists.
#pragma once
#include <QLineEdit>
#include <QListView>
#include <QString>
#include <optional>
#include <vector>

#include "mainwindow/modify/ModifyTexts.h"
#include "platform/TabRowDelegate.h"

class ActiveComboBox;
class ActiveEdit;
class QComboBox;
class QGridLayout;
class QLabel;
class QStringListModel;

// A drop-down list (no free text) named as the rules name it.
ActiveComboBox* NewCodeCombo(QWidget* parent, const char* name, int width = 0);
// A numeric edit of at most maxLength digits that lets only digits and
// Backspace through (besides the keys that type nothing).
ActiveEdit* NewNumberEdit(QWidget* parent, const char* name, int maxLength);
// A text edit of at most maxLength characters.
ActiveEdit* NewTextEdit(QWidget* parent, const char* name, int maxLength);
// The bold heading that opens a section of the page.
QLabel* SectionHeading(QWidget* parent, const char* name, const QString& text);
// A plain label named as the rules name it.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text = {});

// Replaces a list's items; each item keeps its code.
void FillCodes(QComboBox* combo, const TCodeItems& items);
// Copies another list's items (and codes).
void CopyCodes(QComboBox* from, QComboBox* to);
// Selects the item of a code. A code the list does not hold gets an item of
// its own at the end, labelled with label (its number when label is empty),
// so the record's own value is shown and kept.
void SelectCode(QComboBox* combo, int code, const std::string& label = {});
// Selects the item whose text equals text (letter case aside); when there is
// none, an item of its own with the code (labelled as SelectCode does).
void SelectText(QComboBox* combo, const std::string& text, int code);
// The code of the selected item; none without a selection.
std::optional<int> CodeOf(const QComboBox* combo);

// Remembers what showing put into a control; Apply Changes writes a field
// only when its control no longer shows that.
void MarkShown(QComboBox* combo);
void MarkShown(QLineEdit* edit);
// The code now selected when it differs from the one shown (none when it is
// the same, or nothing is selected).
std::optional<int> ChangedCode(const QComboBox* combo);
bool Changed(const QLineEdit* edit);

// The number in an edit (0 for an empty or foreign text).
int NumberOf(const QLineEdit* edit);
// The number in an edit as Apply Changes writes it: a whole number, maybe
// signed (the record may hold one below 0). Any other text, an empty one
// too, is no number the user gave: an error naming the field stops the
// apply.
int AppliedNumber(const QLineEdit* edit, const char* field);
// Caps a numeric edit: an empty text becomes "0", a number above maximum
// becomes maximum; the cursor stays at the end.
void CapNumber(QLineEdit* edit, int maximum);
// Sets an edit's text (its change handler runs when the text changes).
void SetNumber(QLineEdit* edit, int value);

// Places a caption and its control in a grid row; the caption lights up
// while the mouse is over the control.
QLabel* Captioned(QGridLayout* grid, int row, int column, const QString& caption,
                  QWidget* control, int span = 1);

// An owner-drawn list over a string model (fast to refill and rewrite),
// fields of each TAB-separated line drawn at the given x offsets.
QListView* NewLineList(QWidget* parent, const char* name, std::vector<TabColumn> columns,
                       QStringListModel** model);
// The selected row of a list view, or -1.
int SelectedRow(const QListView* list);
