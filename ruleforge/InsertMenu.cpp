/*
 * Builds a pop-up menu whose actions put text into the line edit it was last opened over. Rebuild
 * fills the menu from the designed caption and text pairs, or, once SetEntries has given settings
 * lines, with one action per line named by the part before '='. Attach stores the edit in target_
 * on each context-menu request before the menu shows, so a triggered action writes there.
 */
#include "ruleforge/InsertMenu.h"

#include <QLineEdit>
#include <QMenu>

#include "platform/EditEntry.h"
#include "ruleforgefiles/IniFile.h"
#include "ruleforge/PageWidgets.h"

// A line without '=' is compared whole, since find gives npos and substr then keeps the entire
// line. The values of all matching lines are joined with nothing between them, so two lines of one
// name insert both values.
std::string InsertValues(const std::vector<std::string>& entries, const std::string& name) {
  std::string text;
  for (const std::string& line : entries)
    if (line.substr(0, line.find('=')) == name) text += IniLineValue(line);
  return text;
}

TInsertMenu::TInsertMenu(const QString& name, TItems designed, QObject* parent)
    : QObject(parent), designed_(std::move(designed)), menu_(new QMenu) {
  setObjectName(name);
  menu_->setObjectName(name);
  // With no entries yet, this fills the menu with the designed items.
  Rebuild();
}

TInsertMenu::~TInsertMenu() { delete menu_; }

void TInsertMenu::SetEntries(const std::vector<std::string>& lines) {
  entries_ = lines;
  Rebuild();
}

void TInsertMenu::Rebuild() {
  menu_->clear();
  auto caption = [](const std::string& name) {
    QString c = ToUi(name);
    c.replace("&", "&&");  // a "&" of the name is shown, not taken as a shortcut mark
    return c;
  };
  // An empty entry list falls back to the designed items, so SetEntries with no lines restores
  // them.
  if (entries_.empty()) {
    for (const auto& [name, text] : designed_) {
      QAction* a = menu_->addAction(caption(name));
      connect(a, &QAction::triggered, this, [this, text = text] { InsertText(text); });
    }
    return;
  }
  // Duplicate names give duplicate items, and each of them inserts the values of every line of
  // that name.
  for (const std::string& line : entries_) {
    std::string name = line.substr(0, line.find('='));
    QAction* a = menu_->addAction(caption(name));
    connect(a, &QAction::triggered, this, [this, name] { TestMenu(name); });
  }
}

void TInsertMenu::Attach(QLineEdit* edit) {
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edit, &QLineEdit::customContextMenuRequested, this, [this, edit](const QPoint& pos) {
    Popup(edit);
    menu_->popup(edit->mapToGlobal(pos));
  });
}

void TInsertMenu::Popup(QLineEdit* edit) { target_ = edit; }

void TInsertMenu::TestMenu(const std::string& name) { InsertText(InsertValues(entries_, name)); }

void TInsertMenu::InsertText(const std::string& text) {
  // Without a target, or with an empty text, nothing is inserted.
  if (target_ && !text.empty()) PutText(target_, ToUi(text));
}
