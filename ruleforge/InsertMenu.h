// The insert pop-up menu of the formula edits: its items insert a text at
// the caret of the edit the menu was opened over. The items are the designed
// ones, or the entries ("name=value") of a settings section.
#pragma once
#include <QObject>
#include <QString>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QMenu;

class TInsertMenu : public QObject {
  Q_OBJECT
 public:
  using TItems = std::vector<std::pair<std::string, std::string>>;  // caption, text
  TInsertMenu(const QString& name, TItems designed, QObject* parent);
  ~TInsertMenu() override;

  // The entries of the settings section in file order; none keeps the
  // designed items.
  void SetEntries(const std::vector<std::string>& lines);
  const std::vector<std::string>& Entries() const { return entries_; }
  // The menu opens over the edit on its context-menu request.
  void Attach(QLineEdit* edit);
  QMenu* Menu() const { return menu_; }
  QLineEdit* InsertTarget() const { return target_; }

  // Opening over an edit (PopupMenu1Popup, PopupMenu2Popup).
  void Popup(QLineEdit* edit);
  // An item built from the entries (TestMenu1, TestMenu2): inserts the value
  // of every entry of that name, in order.
  void TestMenu(const std::string& name);
  // A designed item: inserts its text.
  void InsertText(const std::string& text);

 private:
  void Rebuild();
  TItems designed_;
  std::vector<std::string> entries_;
  QMenu* menu_;
  QLineEdit* target_ = nullptr;
};

// The texts an item of that name inserts: the values of the entries whose
// name equals it exactly, in order.
std::string InsertValues(const std::vector<std::string>& entries, const std::string& name);
