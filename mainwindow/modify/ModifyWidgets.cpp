#include "mainwindow/modify/ModifyWidgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVariant>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "model/TextUtils.h"
#include "platform/HotTracking.h"
#include "platform/EditRules.h"
#include "platform/QtMessageSink.h"

namespace {
constexpr int kExtraRole = Qt::UserRole + 1;
constexpr const char* kShownProperty = "shownValue";

void RemoveExtraItems(QComboBox* combo) {
  for (int i = combo->count() - 1; i >= 0; --i)
    if (combo->itemData(i, kExtraRole).toBool()) combo->removeItem(i);
}

// The record's own value at the end of a list: its name, or its number when
// it has none (nothing for code 0, "not set").
void AddExtraItem(QComboBox* combo, int code, const std::string& label) {
  combo->addItem(FromCore(!label.empty() ? label : code == 0 ? "" : IntToText(code)), code);
  combo->setItemData(combo->count() - 1, true, kExtraRole);
  combo->setCurrentIndex(combo->count() - 1);
}
// Invalidates the layout holding a widget, and the layouts around that one.
bool InvalidateLayoutOf(QLayout* layout, QWidget* widget) {
  if (layout->indexOf(widget) >= 0) {
    layout->invalidate();
    return true;
  }
  for (int i = 0; i < layout->count(); ++i)
    if (QLayout* inner = layout->itemAt(i)->layout(); inner && InvalidateLayoutOf(inner, widget)) {
      layout->invalidate();
      return true;
    }
  return false;
}

// A drop-down list as wide as its longest item (and, where there is room,
// at least its minimum contents length; four characters), measured here: the
// adjust-to-contents policies build the list's drop-down at once, and the tab
// has nearly a hundred of them. The width is measured again only when the
// items change.
class CodeCombo : public ActiveComboBox {
 public:
  explicit CodeCombo(QWidget* parent) : ActiveComboBox(parent) {
    const auto changed = [this] {
      // Not measured since the last change: the layouts still know it.
      if (textWidth_ < 0) return;
      textWidth_ = -1;
      updateGeometry();
      // A hidden list's geometry change does not reach the grid holding it,
      // which would keep the width it measured before.
      if (QWidget* parent = parentWidget(); parent && parent->layout())
        InvalidateLayoutOf(parent->layout(), this);
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this, changed);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model(), &QAbstractItemModel::modelReset, this, changed);
    connect(model(), &QAbstractItemModel::dataChanged, this, changed);
  }
  // As wide as the minimum contents length where there is room; where
  // there is not (the smallest screen), as wide as the longest item.
  QSize sizeHint() const override { return Measured(minimumContentsLength()); }
  QSize minimumSizeHint() const override { return Measured(0); }

 protected:
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::FontChange) textWidth_ = -1;
    ActiveComboBox::changeEvent(e);
  }

 private:
  // The width of the longest item, and at least that of contents
  // characters (four at the least).
  QSize Measured(int contents) const {
    const QFontMetrics fm(font());
    if (textWidth_ < 0) {
      textWidth_ = 0;
      for (int i = 0; i < count(); ++i)
        textWidth_ = std::max(textWidth_, fm.horizontalAdvance(itemText(i)));
    }
    const int least = std::max(4, contents) * fm.horizontalAdvance(QLatin1Char('X'));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The lists hold no icons.
    const QSize text(std::max(least, textWidth_), fm.height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this);
  }

  mutable int textWidth_ = -1;
};
}  // namespace

ActiveComboBox* NewCodeCombo(QWidget* parent, const char* name, int width) {
  auto* combo = new CodeCombo(parent);
  combo->setObjectName(name);
  combo->setEditable(false);
  combo->setMaxVisibleItems(20);
  if (width > 0) combo->setMinimumWidth(width);
  return combo;
}

ActiveEdit* NewNumberEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new ActiveEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  edit->setFixedWidth(12 + 9 * maxLength);
  // Digits and Backspace only; Enter does nothing here.
  new EditKeyFilter(edit, TKeyRule::Digits);
  return edit;
}

ActiveEdit* NewTextEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new ActiveEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  return edit;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QLabel* SectionHeading(QWidget* parent, const char* name, const QString& text) {
  QLabel* heading = NewLabel(parent, name, text);
  QFont f = heading->font();
  f.setBold(true);
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * 1.2);
  else if (f.pixelSize() > 0)
    f.setPixelSize(f.pixelSize() * 6 / 5);
  heading->setFont(f);
  QPalette p = heading->palette();
  p.setColor(QPalette::WindowText, QColor(0, 0, 128));
  heading->setPalette(p);
  return heading;
}

void FillCodes(QComboBox* combo, const TCodeItems& items) {
  combo->clear();
  for (const TCodeItem& item : items) combo->addItem(FromCore(item.Text), item.Code);
}

void CopyCodes(QComboBox* from, QComboBox* to) {
  to->clear();
  for (int i = 0; i < from->count(); ++i)
    if (!from->itemData(i, kExtraRole).toBool()) to->addItem(from->itemText(i), from->itemData(i));
}

void SelectCode(QComboBox* combo, int code, const std::string& label) {
  RemoveExtraItems(combo);
  const int index = combo->findData(code);
  if (index >= 0)
    combo->setCurrentIndex(index);
  else
    AddExtraItem(combo, code, label);
}

void SelectText(QComboBox* combo, const std::string& text, int code) {
  RemoveExtraItems(combo);
  const int index = combo->findText(FromCore(text), Qt::MatchFixedString);
  if (index >= 0)
    combo->setCurrentIndex(index);
  else
    AddExtraItem(combo, code, text);
}

std::optional<int> CodeOf(const QComboBox* combo) {
  if (combo->currentIndex() < 0) return std::nullopt;
  return combo->currentData().toInt();
}

void MarkShown(QComboBox* combo) {
  const std::optional<int> code = CodeOf(combo);
  combo->setProperty(kShownProperty, code ? QVariant(*code) : QVariant());
}

void MarkShown(QLineEdit* edit) { edit->setProperty(kShownProperty, edit->text()); }

std::optional<int> ChangedCode(const QComboBox* combo) {
  const std::optional<int> code = CodeOf(combo);
  const QVariant shown = combo->property(kShownProperty);
  if (!code || (shown.isValid() && shown.toInt() == *code)) return std::nullopt;
  return code;
}

bool Changed(const QLineEdit* edit) {
  return edit->text() != edit->property(kShownProperty).toString();
}

int NumberOf(const QLineEdit* edit) {
  bool ok = false;
  const int n = edit->text().toInt(&ok);
  return ok ? n : 0;
}

int AppliedNumber(const QLineEdit* edit, const char* field) {
  const QString text = edit->text();
  const QStringView digits = QStringView(text).sliced(text.startsWith('-') ? 1 : 0);
  bool ok = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(),
                                             [](QChar ch) { return ch >= '0' && ch <= '9'; });
  const int n = ok ? text.toInt(&ok) : 0;
  if (!ok)
    throw std::invalid_argument(std::string(field) + ": \"" + ToCore(text) +
                                "\" is not a number. The changes are not applied.");
  return n;
}

void CapNumber(QLineEdit* edit, int maximum) {
  const QString text = edit->text();
  bool ok = false;
  const long long n = text.toLongLong(&ok);
  if (text.isEmpty())
    edit->setText("0");
  else if (ok && n > maximum)
    edit->setText(QString::number(maximum));
  else
    return;
  edit->setCursorPosition(edit->text().size());
}

void SetNumber(QLineEdit* edit, int value) { edit->setText(QString::number(value)); }

QLabel* Captioned(QGridLayout* grid, int row, int column, const QString& caption,
                  QWidget* control, int span) {
  auto* label = new QLabel(caption, control->parentWidget());
  grid->addWidget(label, row, column);
  grid->addWidget(control, row, column + 1, 1, span);
  if (auto* combo = qobject_cast<ActiveComboBox*>(control)) LightCaptionOnHover(combo, label);
  if (auto* edit = qobject_cast<ActiveEdit*>(control)) LightCaptionOnHover(edit, label);
  return label;
}

QListView* NewLineList(QWidget* parent, const char* name, std::vector<TabColumn> columns,
                       QStringListModel** model) {
  auto* list = new QListView(parent);
  list->setObjectName(name);
  QFont font = list->font();
  font.setFamilies(
      {"Liberation Sans", "Arial", "Helvetica", "Nimbus Sans", "DejaVu Sans Condensed"});
  font.setPixelSize(11);
  list->setFont(font);
  *model = new QStringListModel(list);
  list->setModel(*model);
  // The buttons beside act on the selected line, so it is shown.
  auto* delegate = new TabRowDelegate(std::move(columns), list);
  delegate->SetHighlightSelection(true);
  list->setItemDelegate(delegate);
  // A line longer than the list can be scrolled to.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

int SelectedRow(const QListView* list) {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}
