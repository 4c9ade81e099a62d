#include "platform/EditEntry.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <memory>

#include "platform/EditRules.h"

namespace {

const EditRuleValidator* RuleOf(const QLineEdit* edit) {
  return dynamic_cast<const EditRuleValidator*>(edit->validator());
}

// Ends the step of undo the edit is in: the toolkit begins a new one when
// the cursor moves. (An empty edit holds nothing a step could run on into.)
void EndUndoStep(QLineEdit* edit) {
  if (edit->text().isEmpty()) return;
  const int at = edit->cursorPosition();
  edit->setCursorPosition(at > 0 ? at - 1 : at + 1);
  edit->setCursorPosition(at);
}

// Puts the change in as one step of undo of its own, as the toolkit puts a
// paste: removing what it replaces and inserting its piece are undone
// together, and neither runs on into the typing before or after it.
void Put(QLineEdit* edit, const TEditChange& change) {
  EndUndoStep(edit);
  edit->setSelection(static_cast<int>(change.Start), static_cast<int>(change.End - change.Start));
  edit->insert(change.Piece);
  EndUndoStep(edit);
}

// Puts the change in as the rule takes it, or tells that the rule refused
// it (here, where the range it would replace is known); false when the
// rule takes it as it came or the edit has no room, for the toolkit.
bool Judged(QLineEdit* edit, TEditChange& change) {
  const EditRuleValidator* rule = RuleOf(edit);
  switch (rule->Judge(edit->text(), change)) {
    case TChangeRuling::Changed: Put(edit, change); return true;
    case TChangeRuling::Refused: rule->TellUnheld(change); return true;
    default: return false;
  }
}

// The piece put in place of the edit's selection, else at its cursor.
TEditChange AtSelection(const QLineEdit* edit, const QString& piece) {
  if (!edit->hasSelectedText()) return {edit->cursorPosition(), edit->cursorPosition(), piece};
  return {edit->selectionStart(), edit->selectionEnd(), piece};
}

// True when the edit types the key's text, as the toolkit tells it: a
// printable character first (or a format mark, a private one, a character
// beyond the first 65536); never with Ctrl or Ctrl+Shift (Ctrl+Alt may be
// AltGr, which types).
bool TypesText(const QKeyEvent* key) {
  const QString text = key->text();
  if (text.isEmpty()) return false;
  const QChar c = text[0];
  if (c.category() == QChar::Other_Format) return true;
  if (key->modifiers() == Qt::ControlModifier ||
      key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
    return false;
  return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
         (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

}  // namespace

EditEntry::EditEntry(QLineEdit* edit) : QObject(edit), edit_(edit) {
  edit->installEventFilter(this);
}

bool EditEntry::eventFilter(QObject* watched, QEvent* event) {
  // Only the ways text comes in are looked at: other events reach the
  // filter also while the edit is being destroyed (a focus given away by
  // its QWidget part), when it is no longer a QLineEdit to ask.
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::ContextMenu: break;
    default: return QObject::eventFilter(watched, event);
  }
  if (passing_ || edit_->isReadOnly() || !RuleOf(edit_))
    return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!key->matches(QKeySequence::Paste)) return Typed(key);
      // Ctrl+Shift+Insert pastes what is selected, where the system keeps it.
      const bool selected = key->key() == Qt::Key_Insert &&
                            key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                            QGuiApplication::clipboard()->supportsSelection();
      if (!Pasted(selected ? QClipboard::Selection : QClipboard::Clipboard)) return false;
      key->accept();
      return true;
    }
    case QEvent::MouseButtonRelease:
      // The middle button pastes what is selected, at the cursor its press
      // put.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
          !QGuiApplication::clipboard()->supportsSelection())
        return false;
      edit_->deselect();
      return Pasted(QClipboard::Selection);
    case QEvent::DragEnter:
    case QEvent::DragMove: return Dragged(static_cast<QDragMoveEvent*>(event));
    case QEvent::Drop: return Dropped(static_cast<QDropEvent*>(event));
    case QEvent::InputMethod: return Committed(static_cast<QInputMethodEvent*>(event));
    case QEvent::ContextMenu:
      if (edit_->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
      ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    default: return QObject::eventFilter(watched, event);
  }
}

bool EditEntry::Typed(QKeyEvent* key) {
  if (!TypesText(key)) return false;
  TEditChange change = AtSelection(edit_, key->text());
  if (!Judged(edit_, change)) return false;
  key->accept();
  return true;
}

bool EditEntry::Pasted(QClipboard::Mode mode) {
  TEditChange change = AtSelection(edit_, QGuiApplication::clipboard()->text(mode));
  return Judged(edit_, change);
}

bool EditEntry::Dragged(QDragMoveEvent* drag) {
  // A move inside the edit takes its own text: the toolkit shows it.
  if (drag->source() == edit_ || !drag->mimeData()->hasText()) return false;
  // The toolkit shows where the text would go and takes the action the
  // source proposes; the source learns the answer while the text is over
  // the edit, and one under X acts on it whatever the drop's outcome.
  const QPoint at = drag->position().toPoint();
  std::unique_ptr<QDragMoveEvent> shown;
  if (drag->type() == QEvent::DragEnter)
    shown = std::make_unique<QDragEnterEvent>(at, drag->possibleActions(), drag->mimeData(),
                                              drag->buttons(), drag->modifiers());
  else
    shown = std::make_unique<QDragMoveEvent>(at, drag->possibleActions(), drag->mimeData(),
                                             drag->buttons(), drag->modifiers());
  passing_ = true;
  QCoreApplication::sendEvent(edit_, shown.get());
  passing_ = false;
  drag->setDropAction(shown->dropAction());
  drag->setAccepted(shown->isAccepted());
  if (!drag->isAccepted()) return true;
  const int place = edit_->cursorPositionAt(at);
  TEditChange change{place, place, drag->mimeData()->text()};
  switch (RuleOf(edit_)->Foresee(edit_->text(), change)) {
    case TChangeRuling::AsItCame: break;
    case TChangeRuling::Changed:
      if (change.Cut) OfferAsCopy(drag);
      break;
    case TChangeRuling::Refused: OfferAsCopy(drag); break;
    case TChangeRuling::Full: drag->ignore(); break;
  }
  return true;
}

bool EditEntry::Dropped(QDropEvent* drop) {
  // A move inside the edit takes its own text: the toolkit does it.
  if (drop->source() == edit_ || !drop->mimeData()->hasText()) return false;
  const int at = edit_->cursorPositionAt(drop->position().toPoint());
  TEditChange change{at, at, drop->mimeData()->text()};
  const EditRuleValidator* rule = RuleOf(edit_);
  switch (rule->Judge(edit_->text(), change)) {
    case TChangeRuling::AsItCame: return false;
    case TChangeRuling::Changed:
      // Cut to the length: taken as a copy, so that a source moving its
      // text keeps it whole (nothing is taken from one that only moves).
      if (!change.Cut)
        drop->acceptProposedAction();
      else if (!OfferAsCopy(drop))
        break;
      Put(edit_, change);
      // What is dropped is selected, as the toolkit selects it.
      edit_->setSelection(static_cast<int>(change.Start), static_cast<int>(change.Piece.size()));
      break;
    case TChangeRuling::Refused:
      rule->TellUnheld(change);
      [[fallthrough]];
    case TChangeRuling::Full:
      // Not accepted: a source that moves its text keeps it.
      drop->ignore();
      break;
  }
  // The drop's caret goes as when the drag leaves (an event the filter
  // passes).
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(edit_, &leave);
  return true;
}

bool EditEntry::Committed(QInputMethodEvent* input) {
  const QString committed = input->commitString();
  if (committed.isEmpty()) return false;
  TEditChange change = AtSelection(edit_, committed);
  if (input->replacementStart() != 0 || input->replacementLength() != 0) {
    // What the input method replaces, beside the cursor (the toolkit drops
    // a selection first: then the toolkit does it).
    if (edit_->hasSelectedText()) return false;
    const qsizetype size = edit_->text().size();
    change.Start = std::clamp<qsizetype>(change.Start + input->replacementStart(), 0, size);
    change.End = std::min<qsizetype>(change.Start + input->replacementLength(), size);
  }
  if (!Judged(edit_, change)) return false;
  // The composition goes on (or ends) as the input method shows it.
  QInputMethodEvent rest(input->preeditString(), input->attributes());
  passing_ = true;
  QCoreApplication::sendEvent(edit_, &rest);
  passing_ = false;
  input->accept();
  return true;
}

void EditEntry::ShowMenu(const QPoint& at) {
  QMenu* menu = edit_->createStandardContextMenu();
  for (QAction* action : menu->actions()) {
    // The toolkit's Paste is the action that runs the edit's paste.
    const bool paste = disconnect(action, SIGNAL(triggered()), edit_, SLOT(paste())) ||
                       disconnect(action, &QAction::triggered, edit_, &QLineEdit::paste);
    if (paste)
      connect(action, &QAction::triggered, this, [this] {
        if (!Pasted(QClipboard::Clipboard)) edit_->paste();
      });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(at);
}

bool PutText(QLineEdit* edit, const QString& text) {
  TEditChange change = AtSelection(edit, text);
  if (const EditRuleValidator* rule = RuleOf(edit)) {
    switch (rule->Judge(edit->text(), change)) {
      case TChangeRuling::Refused: rule->TellUnheld(change); return false;
      case TChangeRuling::Full: return false;
      default: break;
    }
  }
  Put(edit, change);
  return true;
}
