#include "platform/KeyFilter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

#include "model/Regional.h"
#include "platform/ApplicationFilter.h"

EditKeyFilter::EditKeyFilter(QWidget* edit, bool numeric, std::function<void()> onEnter,
                             bool decimal)
    : QObject(edit), numeric_(numeric), decimal_(decimal), onEnter_(std::move(onEnter)) {
  edit->installEventFilter(this);
  if (auto* line = qobject_cast<QLineEdit*>(edit); line && numeric)
    line->setValidator(new NumberTextValidator(decimal, line));
}

NumberTextValidator::NumberTextValidator(bool decimal, QLineEdit* edit)
    : QValidator(edit), decimal_(decimal), edit_(edit) {}

bool NumberTextValidator::IsNumberText(QStringView text, bool decimal) {
  for (const QChar ch : text) {
    const bool digit = ch >= '0' && ch <= '9';
    const bool separator = decimal && ch == QChar(RegionalSettings.DecimalSeparator);
    if (!digit && !separator) return false;
  }
  return true;
}

QValidator::State NumberTextValidator::validate(QString& text, int& position) const {
  if (!edit_->isModified()) return Acceptable;
  qsizetype first = 0, last = text.size();
  while (first < last && text[first].isSpace()) ++first;
  while (last > first && text[last - 1].isSpace()) --last;
  if (!IsNumberText(QStringView(text).sliced(first, last - first), decimal_)) return Invalid;
  // A paste longer than the edit takes comes here cut to its length, as
  // typing stops there. Blanks before the digits may have taken the place
  // of digits cut: such a text is refused rather than shown as another
  // number.
  if (first > 0 && text.size() >= edit_->maxLength()) return Invalid;
  if (first > 0 || last < text.size()) {
    text = text.sliced(first, last - first);
    position = static_cast<int>(std::clamp<qsizetype>(position - first, 0, text.size()));
  }
  return Acceptable;
}

bool EditKeyFilter::AcceptsNumeric(const QString& typed, bool decimal) {
  for (const QChar ch : typed) {
    const bool printable = ch.unicode() >= 0x20 && ch.unicode() != 0x7f;
    const bool digit = ch >= '0' && ch <= '9';
    const bool separator = decimal && ch == QChar(RegionalSettings.DecimalSeparator);
    if (printable && !digit && !separator) return false;
  }
  return true;
}

bool EditKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (onEnter_) onEnter_();
    return true;
  }
  // A key with Ctrl (or Ctrl+Shift) types nothing, whatever text it carries
  // (some platforms give Ctrl+V the text "v"): it is a shortcut and passes.
  // Ctrl+Alt may be AltGr, which types.
  const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
  if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier))
    return false;
  return numeric_ && !AcceptsNumeric(key->text(), decimal_);
}

ReturnKeyFilter::ReturnKeyFilter(QWidget* list, std::function<void()> onReturn)
    : QObject(list), onReturn_(std::move(onReturn)) {
  list->installEventFilter(this);
}

bool ReturnKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
  if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || held != Qt::NoModifier)
    return false;
  // The row with the focus frame is the one chosen when none is selected
  // (the list just tabbed into, a list of one row): it is selected first.
  if (auto* view = qobject_cast<QAbstractItemView*>(watched)) {
    QItemSelectionModel* selection = view->selectionModel();
    if (selection && !selection->hasSelection() && view->currentIndex().isValid())
      selection->select(view->currentIndex(),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  if (onReturn_) onReturn_();
  return true;
}

void TKeyRepeats::Released(int key, quint64 time) {
  for (TRelease& r : released_)
    if (r.key == key) {
      r.time = time;
      return;
    }
  released_.push_back({key, time});
}

bool TKeyRepeats::IsRepeat(int key, bool marked, quint64 time) const {
  if (marked) return true;
  if (time == 0) return false;
  for (const TRelease& r : released_)
    if (r.key == key) return r.time == time;
  return false;
}

namespace {
bool IsReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// True when the widget takes the key as typed text: Space in any field that
// takes text, Return in a text of several lines.
bool TypesKey(const QWidget* widget, int key) {
  if (!widget->testAttribute(Qt::WA_InputMethodEnabled)) return false;
  return key == Qt::Key_Space || qobject_cast<const QPlainTextEdit*>(widget) ||
         qobject_cast<const QTextEdit*>(widget);
}

// Return and Enter press the focused push button of a window that is no
// dialog; a key held down acts once, in every window.
class ButtonKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsReturn(key->key()) && key->key() != Qt::Key_Space) return false;
    if (event->type() == QEvent::KeyRelease) {
      repeats_.Released(key->key(), key->timestamp());
      return false;
    }
    // A window hands its key on to its focused widget: decided there.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    THold& hold = HoldOf(key->key());
    if (repeats_.IsRepeat(key->key(), key->isAutoRepeat(), key->timestamp()))
      return !(hold.typing && hold.typing == widget);
    // A key a widget ignored goes on to its parents: still the same press.
    const bool passedOn = event == hold.press && hold.typing && widget->isAncestorOf(hold.typing);
    if (!passedOn) {
      hold.press = event;
      hold.typing = TypesKey(widget, key->key()) ? widget : nullptr;
    }
    return IsReturn(key->key()) && PressesButton(widget, *key);
  }

 private:
  // The press that began the key's hold, and the widget it typed into.
  struct THold {
    const QEvent* press = nullptr;
    QPointer<QWidget> typing;
  };
  THold& HoldOf(int key) {
    return key == Qt::Key_Space ? space_ : key == Qt::Key_Enter ? enter_ : return_;
  }

  // Presses the focused push button of a window that is no dialog.
  static bool PressesButton(QWidget* widget, const QKeyEvent& key) {
    auto* button = qobject_cast<QPushButton*>(widget);
    if (!button || qobject_cast<QDialog*>(button->window())) return false;
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    if (held != Qt::NoModifier) return false;
    if (button->isEnabled()) button->click();
    return true;
  }

  TKeyRepeats repeats_;
  THold return_, enter_, space_;
};
}  // namespace

void InstallButtonKeys(QApplication& app) {
  InstallApplicationFilter<ButtonKeys>(app, "ButtonKeys");
}
