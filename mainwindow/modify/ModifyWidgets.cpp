#include "mainwindow/modify/ModifyWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <QVariant>

#include "model/TextUtils.h"
#include "platform/HotTracking.h"
#include "platform/KeyFilter.h"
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
// A drop-down list sized for four characters of text, whatever its items:
// the size a minimum-contents-length policy gives, measured here, because
// setting that policy builds the list's drop-down at once, and the tab has
// nearly a hundred of them.
class CodeCombo : public ActiveComboBox {
 public:
  using ActiveComboBox::ActiveComboBox;
  QSize sizeHint() const override { return minimumSizeHint(); }
  QSize minimumSizeHint() const override {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QFontMetrics fm(font());
    const QSize text(4 * fm.horizontalAdvance(QLatin1Char('X')) + iconSize().width() + 4,
                     std::max(fm.height(), iconSize().height()));
    return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this);
  }
};
}  // namespace

ActiveComboBox* NewCodeCombo(QWidget* parent, const char* name, int width) {
  auto* combo = new CodeCombo(parent);
  combo->setObjectName(name);
  combo->setEditable(false);
  combo->setMaxVisibleItems(20);
  if (width > 0) combo->setFixedWidth(width);
  return combo;
}

ActiveEdit* NewNumberEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new ActiveEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  edit->setFixedWidth(12 + 9 * maxLength);
  // Digits and Backspace only; Enter does nothing here.
  new EditKeyFilter(edit, true, nullptr, false);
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
  list->setItemDelegate(new TabRowDelegate(std::move(columns), list));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

int SelectedRow(const QListView* list) {
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}
