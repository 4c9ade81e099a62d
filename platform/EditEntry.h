// The ways a user's text comes into a line edit of a rule (EditRules.h):
// typed, pasted (Ctrl+V, Shift+Insert, the pop-up menu, the middle button),
// dropped, given by an input method, put in by a menu of the program. What
// the rule takes as it comes goes on to the toolkit; what it refuses is told
// here, where the text it would replace is known. What the rule changes
// (composed, control characters dropped, line breaks made blanks, cut to
// the length, an accent made one letter with the letter before it, "," made
// ".", the "n" of an attack field put over its text) is put in here as the
// rule takes it, as one step of undo of its own: the toolkit would take the
// validator's changed text as a new text and forget the edit's undo history.
// A text dragged over the edit that it would not take whole is offered to
// its source as a copy (OfferAsCopy).
#pragma once
#include <QClipboard>
#include <QObject>
#include <QString>

class QDragMoveEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

class EditEntry : public QObject {
 public:
  // Watches the edit's events, judged by its EditRuleValidator (set up by
  // it).
  explicit EditEntry(QLineEdit* edit);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Typed(QKeyEvent* key);
  bool Pasted(QClipboard::Mode mode);
  bool Dragged(QDragMoveEvent* drag);
  bool Dropped(QDropEvent* drop);
  bool Committed(QInputMethodEvent* input);
  // Opens the edit's own pop-up menu, its Paste put through Pasted.
  void ShowMenu(const QPoint& at);

  QLineEdit* edit_;
  bool passing_ = false;  // an event of the entry's own on its way to the edit
};

// Puts text in place of the edit's selection (at its cursor) as its rule
// takes it, as one step of undo, as a paste does; false when the rule
// refuses it (the user is told, as for a paste).
bool PutText(QLineEdit* edit, const QString& text);
