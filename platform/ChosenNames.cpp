/*
 * Finds the characters in names that the programs cannot keep and turns them into warnings. Codes
 * lists them by code point, the Fault functions build the messages, and the Refused functions show
 * those through the user interface and report whether the name was refused. AddAddonNames and
 * SetFolderRule apply the same tests to a list's entries and to a folder field's input.
 */
#include "platform/ChosenNames.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStringList>
#include <functional>

#include "platform/EditRules.h"
#include "platform/QtMessageSink.h"
#include "platform/UserInterface.h"

namespace {
// The characters of text that faulty finds, each once, by code; one that
// shows a letter or a sign of its own also as it shows.
QString Codes(const QString& text, const std::function<bool(char32_t)>& faulty) {
  QStringList found;
  for (const uint each : text.toUcs4()) {
    const char32_t point = each;
    if (!faulty(point)) continue;
    // The code point is padded to four hex digits and put in upper case: a TAB gives "U+0009".
    QString named = QString("U+%1").arg(each, 4, 16, QChar('0')).toUpper();
    if (QChar::isPrint(point) && !QChar::isMark(point) && !QChar::isSpace(point))
      named = "\"" + QString::fromUcs4(&point, 1) + "\" (" + named + ")";
    // Each character is listed once, in the order it first appears.
    if (!found.contains(named)) found << named;
  }
  return found.join(", ");
}

// A name as a message shows it: a control character as a blank, so that a
// line break does not part it.
QString Shown(QString name) {
  for (QChar& c : name)
    if (IsControlCharacter(c.unicode())) c = ' ';
  return name;
}
}  // namespace

QString ControlCodes(const QString& name) {
  return Codes(name, [](char32_t point) { return IsControlCharacter(point); });
}

QString UnheldCodes(const QString& name) {
  // Each code point is judged alone, so an accent kept apart from its letter is named by itself,
  // not together with the letter.
  return Codes(name, [](char32_t point) { return !FitsCore(QString::fromUcs4(&point, 1)); });
}

namespace {
// Why a file name is refused for its control characters; "" when it holds
// none.
QString ControlFault(const QString& path) {
  const QString codes = ControlCodes(path);
  if (codes.isEmpty()) return {};
  return "The file name \"" + Shown(path) + "\" holds " + codes +
         ": a line break, a TAB or another control character, which a file name should not "
         "hold.";
}
}  // namespace

bool RefusedFileName(TUserInterface& ui, const QString& path, const QString& outcome) {
  const QString fault = ControlFault(path);
  if (fault.isEmpty()) return false;
  ui.Message(MessageKind::Warning, fault + "\n" + outcome);
  return true;
}

QString AddonNameFault(const QString& name) {
  // Control characters are tested first, so a name holding both kinds gets only the
  // control-character warning; the second message quotes the name as it is, because by then it
  // holds no control character.
  if (QString fault = ControlFault(name); !fault.isEmpty()) return fault;
  const QString codes = UnheldCodes(name);
  if (codes.isEmpty()) return {};
  return "The name of the add-on file \"" + name + "\" holds " + codes +
         ", which the options and the character files cannot keep: they hold the characters "
         "of Windows-1252 only.";
}

bool RefusedAddonName(TUserInterface& ui, const QString& name, const QString& outcome) {
  const QString fault = AddonNameFault(name);
  if (fault.isEmpty()) return false;
  ui.Message(MessageKind::Warning, fault + "\n" + outcome);
  return true;
}

void AddAddonNames(QComboBox* list, const QStringList& names) {
  // This is null when the combo box has another kind of model: the names are then all added and
  // none is greyed.
  auto* model = qobject_cast<QStandardItemModel*>(list->model());
  for (const QString& name : names) {
    list->addItem(name);
    const QString fault = AddonNameFault(name);
    if (fault.isEmpty() || !model) continue;
    // addItem appends, so the new entry is the last row, in the column the list shows.
    QStandardItem* item = model->item(list->count() - 1, list->modelColumn());
    item->setEnabled(false);
    item->setToolTip(fault);
  }
}

bool RefusedFolder(TUserInterface& ui, const QString& field, const QString& folder,
                   const QString& outcome) {
  QString codes = ControlCodes(folder);
  QString reason = "a folder's name should not hold a line break, a TAB or another control "
                   "character.";
  // The Windows-1252 test and its reason are used only when no control character was found.
  if (codes.isEmpty()) {
    codes = UnheldCodes(folder);
    reason = "the options hold a folder in the characters of Windows-1252 only, and a folder "
             "named with others is another folder.";
  }
  if (codes.isEmpty()) return false;
  ui.Message(MessageKind::Warning,
             "The field \"" + field + "\" cannot take " + codes + ": " + reason + "\n" + outcome);
  return true;
}

void SetFolderRule(QLineEdit* edit, const QString& field, TUserInterface& ui) {
  auto* validator = new EditRuleValidator(edit, TKeyRule::Path);
  // ui is captured by reference, so the TUserInterface must outlive the edit's validator; field is
  // copied.
  validator->OnUnheld([&ui, field](const QString& piece) {
    RefusedFolder(ui, field, piece, "The text was not taken.");
  });
}
