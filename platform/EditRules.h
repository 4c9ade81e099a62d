// The rules of the line edits of both programs, and of the one text of
// several lines, held on every way text comes in: typed, pasted (Ctrl+V,
// Shift+Insert, the pop-up menu, the middle button), dropped, given by an
// input method or put in by a menu of the program. The key filter refuses
// the keys a rule refuses before they reach the edit; the validator judges
// what any change puts in; EditEntry (EditEntry.h) puts in what a way in
// brings as the rule takes it, one step of undo.
#pragma once
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QSet>
#include <QString>
#include <QTextCursor>
#include <QValidator>
#include <functional>

class QLineEdit;
class TUserInterface;

// What an edit takes.
enum class TKeyRule {
  Text,             // one line of text that Windows-1252 holds
  Path,             // a folder's path as it stands (ChosenNames.h: SetFolderRule)
  Digits,           // "0".."9"
  RegionalDecimal,  // digits and the regional decimal separator
  Decimal,          // digits and one "."; "," types "." (an add-on file's numbers)
  AttackDefence,    // digits, one "-", "n" (replaces the text; "N" types "n")
  Impact,           // digits and one "-"
};

// A change of an edit's text: the characters from Start up to End of the
// text before it replaced by Piece.
struct TEditChange {
  qsizetype Start = 0;
  qsizetype End = 0;
  QString Piece;
  bool Cut = false;  // the rule took only the first characters: no more room
};

// What a rule makes of a change.
enum class TChangeRuling {
  AsItCame,  // taken as it came
  Changed,   // taken as the change now says: its piece cleaned or cut, or its
             // range widened (over the letter an accent makes one with, over
             // the whole text for the "n" of an attack or defence field)
  Refused,   // a character the rule does not take
  Full,      // no room left for the piece (nor for an accent after a
             // letter the edit had no room for)
};

// Judges the piece a change of the edit puts in (what the text holds
// between the parts it keeps of the text before), not the whole text, so
// that a text no key could type (read from a file) is edited by the keys
// around it:
// - a number rule takes the piece when its characters are ones typing
//   takes: blanks and line breaks at its ends dropped (a copied cell or
//   line), "," made "." in a Decimal, "n" alone replacing the text of an
//   attack or defence field; any other character, a second "." or "-"
//   among them, refuses the piece whole and the edit keeps what it held;
// - Text takes one line: line breaks inside the piece become blanks, as a
//   TAB does, and other control characters (NUL, DEL, the C1 controls) go;
//   breaks at its ends go (a copied line), but for one blank where they part
//   it from the text beside it. The piece is then composed (Unicode NFC: e
//   and U+0301 make "é"); an accent coming alone right after its letter
//   makes one letter with it, the letter taken again with the piece. A piece
//   holding a character Windows-1252 has not is refused whole, and the user
//   is told (SetTextRule), naming the field: the files would hold "?" in its
//   place. What the text holds outside the piece stays as it is (a control
//   read from a file too).
// - Path takes a folder's path as it stands: nothing is composed or made a
//   blank (a folder is named by its characters as they are on the disk), but
//   the line breaks at the piece's ends go (a copied line); a piece holding a
//   control character or one Windows-1252 has not is refused whole.
// A piece longer than the room the edit's length leaves keeps its first
// characters, as typing stops there; an accent coming alone where the edit
// had no room for the letters before it is not taken either (it would make
// one with the letter before those). Deleting passes, as Backspace does. A
// text the program put in (setText; the edit is not modified since) is
// taken as it is, cut to the length as the toolkit cuts it, and so is one
// the edit held since (an undo, a redo).
// The validator holds the edit's length: the toolkit cuts a paste to its
// own limit before any validator sees it, so that blanks before a number
// would take the place of its digits; it is lifted when the validator is
// set, and the length is changed with SetEditLength.
class EditRuleValidator : public QValidator {
 public:
  // Sets itself as the edit's validator; the length is the edit's
  // maxLength.
  EditRuleValidator(QLineEdit* edit, TKeyRule rule);
  State validate(QString& text, int& position) const override;
  TKeyRule Rule() const { return rule_; }
  // The most characters the edit takes; 0 for any.
  int Length() const { return length_; }
  void SetLength(int length) { length_ = length; }
  // Called after a Text or Path piece was refused (once the change is
  // over) with the piece as the rule made it.
  void OnUnheld(std::function<void(const QString& characters)> report) {
    report_ = std::move(report);
  }
  // The piece as the rule takes it between before and after (the text
  // kept around it); false when the rule refuses it.
  static bool Take(TKeyRule rule, QString& piece, const QString& before, const QString& after);
  // The change of text (the edit's text before it) as the rule takes it; a
  // refused change holds its piece as the rule made it, the characters the
  // user is told of. Notes where the edit had no room for letters of it.
  TChangeRuling Judge(const QString& text, TEditChange& change) const;
  // What Judge rules, noting nothing: a change that may not come (a text
  // dragged over the edit).
  TChangeRuling Foresee(const QString& text, TEditChange& change) const;
  // Tells, once the change is over, the characters of a refused change's
  // piece that Windows-1252 cannot hold (a text field told through
  // OnUnheld), and notes its place (HoldsRefused).
  void TellUnheld(const TEditChange& change) const;
  // True when a piece was refused in the edit since the program set its
  // text, among letters the edit kept around it (a letter typed or a part
  // pasted into a text, not a whole text refused), and the letter before its
  // place is still there: the text holds what the user gave but for the
  // piece.
  bool HoldsRefused() const { return !refusedAt_.isEmpty(); }

 private:
  QLineEdit* edit_;
  TKeyRule rule_;
  int length_ = 0;
  QString before_;
  // The texts held since the program's (by their hash: a text may be long).
  QSet<size_t> held_;
  std::function<void(const QString&)> report_;
  mutable bool telling_ = false;
  // Where the edit last had no room for letters (cutAt_, -1 for nowhere) and
  // its text then.
  mutable QString cutText_;
  mutable qsizetype cutAt_ = -1;
  // The places of the refused pieces the text holds.
  mutable QList<qsizetype> refusedAt_;
};

// Refuses the keys the rule refuses (a printable character it does not
// take; Ctrl shortcuts and keys that type nothing printable pass) and types
// the marks of the add-on fields as typing puts them ("," a "." in a
// Decimal, "n" over the text of an attack or defence field, a second "."
// or "-" swallowed). Return and Enter run onEnter, when given, and are
// eaten: they never reach a default button. Sets the edit's
// EditRuleValidator for the rule.
class EditKeyFilter : public QObject {
 public:
  EditKeyFilter(QLineEdit* edit, TKeyRule rule, std::function<void()> onEnter = {});
  bool eventFilter(QObject* watched, QEvent* event) override;
  // True when every printable character of typed is one the rule takes.
  static bool AcceptsTyped(const QString& typed, TKeyRule rule);

 private:
  QLineEdit* edit_;
  TKeyRule rule_;
  std::function<void()> onEnter_;
};

// The key filter and validator of a number or value field, Return eaten.
void SetKeyRule(QLineEdit* edit, TKeyRule rule);

// A one-line text field: its validator takes the Text rule (unless the edit
// has a rule already), and a text refused because Windows-1252 cannot hold
// it is told through ui, naming the field as its caption does ("Character
// Name").
void SetTextRule(QLineEdit* edit, const QString& field, TUserInterface& ui);

// Runs left when the user is done with the edit: on Return, or when the
// focus goes from it to another control of its window (Tab, a click, a
// shortcut, the program). Another window taking the focus (a box of the
// program, the one telling a refused letter among them, or another program)
// is not the user leaving the edit: it keeps the focus of its window and has
// it again, with what it holds, once its window is active again.
void OnEditLeft(QLineEdit* edit, std::function<void()> left);

// A text of several lines its file holds (the Background text, written as
// Windows-1252 lines), however the text comes: its line breaks are kept
// (CR LF as one; the other breaks of Unicode become breaks), and its TABs;
// other control characters (NUL, DEL, the C1 controls) go; the piece is
// composed as a line edit's is (an accent alone after its letter too); a
// piece holding a character Windows-1252 has not is refused whole (a
// refused drop is offered as a copy while it is over the memo and not
// accepted, so a source moving its text keeps it) and the user is told,
// once the change is over, naming the field. A text the program puts in
// (setPlainText) is shown as it is.
class TextMemo : public QPlainTextEdit {
 public:
  TextMemo(const QString& field, TUserInterface& ui, QWidget* parent = nullptr);
  // The text as its file holds it: lines parted by "\n", every other
  // character as it stands (toPlainText makes a no-break space a blank).
  QString Text() const;
  // The piece as the memo takes it; false when the memo refuses it.
  static bool Take(QString& piece);
  // The piece as the memo takes it put at position: when it begins with an
  // accent that makes one letter with the character before position, that
  // character is taken with it and replaced (replaced is then 1, else 0).
  bool TakeAt(QString& piece, int position, int& replaced) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // Tells the user, once the change is over, that the piece was refused.
  void Refuse(const QString& piece);
  // A text dragged over the memo that it would refuse is offered as a copy.
  void OfferWhatIsTaken(QDragMoveEvent* event) const;
  // Opens one step of undo and removes the selection and the characters
  // before it the piece taken replaces (nothing when it replaces none); the
  // caller inserts the piece and closes the step.
  void BeginReplacing(QTextCursor& cursor, int replaced);
  QString field_;
  TUserInterface& ui_;
  bool telling_ = false;
};

// A drop an edit does not take whole (refused, or cut to the edit's length),
// while the text is dragged over the edit and when it lands: offered to its
// source as a copy, so that a source moving its text keeps it; refused where
// the source only moves. False when refused.
bool OfferAsCopy(QDropEvent* drop);

// True when the edit's validator holds a refused piece
// (EditRuleValidator::HoldsRefused).
bool HoldsRefused(const QLineEdit* edit);

// C0 controls, DEL and the C1 controls (U+0080..U+009F).
bool IsControlCharacter(char32_t point);

// The edit's length (0: any) through its validator, when it has one.
void SetEditLength(QLineEdit* edit, int length);
int EditLength(const QLineEdit* edit);

// The characters of text Windows-1252 cannot hold, each once: quoted where
// they show ("\"→\", \"Ω\""), by their code where they show nothing of their
// own (a combining or invisible mark, a blank, a control: "U+0303",
// "U+200F"); "" when it holds them all.
QString UnheldCharacters(const QString& text);
// "The field "Name" cannot take "→", "Ω": ...", then the outcome on a line
// of its own.
QString UnheldTextMessage(const QString& field, const QString& characters,
                          const QString& outcome = "The text was not taken.");
// True, after a warning naming the field, when Windows-1252 cannot hold
// every character of text; outcome says what was not done.
bool RefusedUnheld(TUserInterface& ui, const QString& field, const QString& text,
                   const QString& outcome);
