#include "platform/EditRules.h"

#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <limits>

#include "model/Regional.h"
#include "platform/EditEntry.h"
#include "platform/QtMessageSink.h"
#include "platform/UserInterface.h"

namespace {

constexpr int kUnlimited = std::numeric_limits<int>::max();

bool IsDigit(QChar c) { return c >= '0' && c <= '9'; }

bool IsLineBreak(QChar c) {
  switch (c.unicode()) {
    case '\n': case '\r': case 0x0B: case 0x0C: case 0x85: case 0x2028: case 0x2029: return true;
    default: return false;
  }
}

// The text composed: a letter and its combining accents as the one letter
// where Unicode has it (e and U+0301 as "é"), as text copied from other
// systems often comes decomposed.
QString Composed(const QString& text) { return text.normalized(QString::NormalizationForm_C); }

// True when the piece begins with a mark that makes one letter with the
// character before it (an accent typed or pasted alone after its letter):
// the piece is then taken with that character.
bool ComposesWith(QChar before, QStringView piece) {
  if (before.isNull() || before.isSurrogate()) return false;
  qsizetype marks = 0;
  while (marks < piece.size() && piece[marks].isMark()) ++marks;
  if (marks == 0) return false;
  QString joined(before);
  joined += piece.first(marks);
  return Composed(joined).front() != before;
}

// Shown in a message by its code ("U+200F"), not between quotes: a mark that
// combines with the quote, a character that shows nothing or only a blank.
bool ShownByCode(char32_t point) {
  switch (QChar::category(point)) {
    case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
    case QChar::Separator_Space: case QChar::Separator_Line: case QChar::Separator_Paragraph:
    case QChar::Other_Control: case QChar::Other_Format: case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse: case QChar::Other_NotAssigned:
      return true;
    default:
      return false;
  }
}

// A character a typed key may bring into an edit of the rule.
bool TypedByRule(QChar c, TKeyRule rule) {
  if (IsDigit(c)) return true;
  switch (rule) {
    case TKeyRule::Text: case TKeyRule::Path: return true;
    case TKeyRule::Digits: return false;
    case TKeyRule::RegionalDecimal: return c == QChar(RegionalSettings.DecimalSeparator);
    case TKeyRule::Decimal: return c == '.' || c == ',';
    case TKeyRule::AttackDefence: return c == '-' || c == 'n' || c == 'N';
    case TKeyRule::Impact: return c == '-';
  }
  return false;
}

// True when a blank stands between the two texts: each has text at the side
// facing the other, not a blank.
bool Apart(const QString& before, const QString& after) {
  return !before.isEmpty() && !after.isEmpty() && !before.back().isSpace() &&
         !after.front().isSpace();
}

// The piece as one line between before and after: line breaks (CR LF as
// one) and TABs become blanks, other control characters (DEL and the C1
// controls too) go. Breaks at the ends of the piece go, but for one blank
// where they part it from text beside it.
QString OneLine(const QString& piece, const QString& before, const QString& after) {
  qsizetype first = 0, last = piece.size();
  while (first < last && IsLineBreak(piece[first])) ++first;
  while (last > first && IsLineBreak(piece[last - 1])) --last;
  QString line;
  line.reserve(last - first + 2);
  if (first > 0 && Apart(before, first < last ? piece.sliced(first, last - first) : after))
    line += ' ';
  for (qsizetype i = first; i < last; ++i) {
    const QChar c = piece[i];
    if (c == '\r' && i + 1 < last && piece[i + 1] == '\n') continue;
    if (IsLineBreak(c) || c == '\t')
      line += ' ';
    else if (!IsControlCharacter(c.unicode()))
      line += c;
  }
  if (last < piece.size() && last > first && Apart(line, after)) line += ' ';
  return line;
}

// Tells a refusal once the edit is done with the change (a message box now
// would run the events in the middle of it, of a drop too). Refusals that
// come while one is waiting to be told or shown, as the repeats of a key
// held down do, are told by it.
void TellAfterChange(QObject* owner, bool& telling, std::function<void()> tell) {
  if (telling) return;
  telling = true;
  QMetaObject::invokeMethod(
      owner,
      [&telling, tell = std::move(tell)] {
        tell();
        telling = false;
      },
      Qt::QueuedConnection);
}

// Where after differs from before: the characters of before from head up to
// its size less tail are replaced by those of after from head up to its size
// less tail.
void Difference(const QString& before, const QString& after, qsizetype& head, qsizetype& tail) {
  const qsizetype shortest = std::min(before.size(), after.size());
  head = 0;
  tail = 0;
  while (head < shortest && before[head] == after[head]) ++head;
  while (tail < shortest - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
}

}  // namespace

bool IsControlCharacter(char32_t point) { return QChar::category(point) == QChar::Other_Control; }

QString UnheldCharacters(const QString& text) {
  QStringList found;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character beyond the first 65536 is two halves; a lone half is
    // named by its code.
    qsizetype length = 1;
    char32_t point = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      point = QChar::surrogateToUcs4(text[i], text[i + 1]);
      length = 2;
    }
    const QString one = text.sliced(i, length);
    i += length - 1;
    if (FitsCore(one)) continue;
    const QString named = ShownByCode(point)
                              ? QString("U+%1").arg(static_cast<uint>(point), 4, 16, QChar('0')).toUpper()
                              : "\"" + one + "\"";
    if (!found.contains(named)) found << named;
  }
  return found.join(", ");
}

EditRuleValidator::EditRuleValidator(QLineEdit* edit, TKeyRule rule)
    : QValidator(edit),
      edit_(edit),
      rule_(rule),
      length_(edit->maxLength() == kUnlimited ? 0 : edit->maxLength()),
      before_(edit->text()) {
  held_.insert(qHash(before_));
  edit->setMaxLength(kUnlimited);
  edit->setValidator(this);
  new EditEntry(edit);
  connect(edit, &QLineEdit::textChanged, this, [this] {
    // The edit's text, not the signal's: a handler connected before may
    // have set another text meanwhile.
    const QString text = edit_->text();
    if (!edit_->isModified()) {
      held_.clear();
      refusedAt_.clear();
    }
    if (text != cutText_) cutAt_ = -1;
    // A refused piece's place moves with the letters typed before it, and
    // goes with the letter before it.
    qsizetype head = 0, tail = 0;
    Difference(before_, text, head, tail);
    const qsizetype removedEnd = before_.size() - tail;
    const qsizetype grown = text.size() - before_.size();
    for (auto at = refusedAt_.begin(); at != refusedAt_.end();) {
      if (head >= *at) {
        ++at;
      } else if (removedEnd >= *at) {
        at = refusedAt_.erase(at);
      } else {
        *at += grown;
        ++at;
      }
    }
    held_.insert(qHash(text));
    before_ = text;
  });
}

bool EditRuleValidator::Take(TKeyRule rule, QString& piece, const QString& before,
                             const QString& after) {
  if (rule == TKeyRule::Text) {
    piece = Composed(OneLine(piece, before, after));
    return FitsCore(piece);
  }
  if (rule == TKeyRule::Path) {
    qsizetype first = 0, last = piece.size();
    while (first < last && IsLineBreak(piece[first])) ++first;
    while (last > first && IsLineBreak(piece[last - 1])) --last;
    piece = piece.sliced(first, last - first);
    return FitsCore(piece) && std::none_of(piece.begin(), piece.end(), [](QChar c) {
             return IsControlCharacter(c.unicode());
           });
  }
  const QString rest = before + after;
  qsizetype first = 0, last = piece.size();
  while (first < last && piece[first].isSpace()) ++first;
  while (last > first && piece[last - 1].isSpace()) --last;
  piece = piece.sliced(first, last - first);
  if (rule == TKeyRule::AttackDefence && (piece == "n" || piece == "N")) {
    piece = "n";
    return true;
  }
  const QChar mark = rule == TKeyRule::Decimal ? QChar('.') : QChar('-');
  const bool oneMark = rule == TKeyRule::Decimal || rule == TKeyRule::AttackDefence ||
                       rule == TKeyRule::Impact;
  int marks = 0;
  for (QChar& c : piece) {
    if (rule == TKeyRule::Decimal && c == ',') c = '.';
    if (IsDigit(c)) continue;
    if (rule == TKeyRule::RegionalDecimal && c == QChar(RegionalSettings.DecimalSeparator))
      continue;
    if (!oneMark || c != mark || ++marks > 1 || rest.contains(mark)) return false;
  }
  return true;
}

TChangeRuling EditRuleValidator::Judge(const QString& text, TEditChange& change) const {
  const TChangeRuling ruling = Foresee(text, change);
  if (ruling == TChangeRuling::Full) {
    cutText_ = text;
    cutAt_ = change.Start;
  } else if (change.Cut) {
    cutText_ = text.first(change.Start) + change.Piece + text.sliced(change.End);
    cutAt_ = change.Start + change.Piece.size();
  }
  return ruling;
}

TChangeRuling EditRuleValidator::Foresee(const QString& text, TEditChange& change) const {
  qsizetype head = change.Start;
  const qsizetype tail = text.size() - change.End;
  // An accent that comes alone after its letter makes one letter with it:
  // the letter is taken again with the piece. Where the edit had no room
  // for the letters typed last, the letter before is not the accent's.
  if (rule_ == TKeyRule::Text && head > 0 && ComposesWith(text[head - 1], change.Piece)) {
    if (head == cutAt_ && change.End == head && text == cutText_) return TChangeRuling::Full;
    --head;
    change.Piece.prepend(text[head]);
  }
  QString piece = change.Piece;
  if (!Take(rule_, piece, text.first(head), text.last(tail))) {
    change = {head, change.End, piece};
    return TChangeRuling::Refused;
  }
  qsizetype end = change.End;
  if (rule_ == TKeyRule::AttackDefence && piece == "n") {
    head = 0;
    end = text.size();
  }
  bool cut = false;
  if (length_ > 0) {
    const qsizetype room = length_ - head - (text.size() - end);
    if (room <= 0 && !piece.isEmpty()) return TChangeRuling::Full;
    cut = piece.size() > room;
    if (cut) piece.truncate(room);
  }
  const bool asItCame = piece == change.Piece && head == change.Start && end == change.End;
  change = {head, end, piece, cut};
  return asItCame ? TChangeRuling::AsItCame : TChangeRuling::Changed;
}

void EditRuleValidator::TellUnheld(const TEditChange& change) const {
  // A whole text refused leaves no letters of the user's around it.
  if (change.Start > 0 || change.End < before_.size()) refusedAt_.append(change.Start);
  if ((rule_ == TKeyRule::Text || rule_ == TKeyRule::Path) && report_)
    TellAfterChange(const_cast<EditRuleValidator*>(this), telling_,
                    [this, piece = change.Piece] { report_(piece); });
}

QValidator::State EditRuleValidator::validate(QString& text, int& position) const {
  if (!edit_->isModified()) {
    if (length_ > 0 && text.size() > length_) {
      text.truncate(length_);
      position = std::min(position, length_);
    }
    return Acceptable;
  }
  if (held_.contains(qHash(text))) return Acceptable;
  qsizetype head = 0, tail = 0;
  Difference(before_, text, head, tail);
  if (head + tail == text.size()) return Acceptable;  // a deletion
  TEditChange change{head, before_.size() - tail, text.sliced(head, text.size() - head - tail)};
  switch (Judge(before_, change)) {
    case TChangeRuling::AsItCame: return Acceptable;
    case TChangeRuling::Refused: TellUnheld(change); return Invalid;
    case TChangeRuling::Full: return Invalid;
    case TChangeRuling::Changed: break;
  }
  // A way in that EditEntry leaves to the toolkit (the edit's paste slot
  // called by a program, a text moved inside the edit, an input method's
  // text replacing characters beside a selection): the toolkit takes the
  // text changed here as a new text, and forgets its undo history.
  text = before_.first(change.Start) + change.Piece + before_.sliced(change.End);
  position = static_cast<int>(change.Start + change.Piece.size());
  return Acceptable;
}

EditKeyFilter::EditKeyFilter(QLineEdit* edit, TKeyRule rule, std::function<void()> onEnter)
    : QObject(edit), edit_(edit), rule_(rule), onEnter_(std::move(onEnter)) {
  new EditRuleValidator(edit, rule);
  // After the validator's EditEntry: this filter sees the keys first.
  edit->installEventFilter(this);
}

bool EditKeyFilter::AcceptsTyped(const QString& typed, TKeyRule rule) {
  for (const QChar c : typed) {
    const bool printable = c.unicode() >= 0x20 && c.unicode() != 0x7f;
    if (printable && !TypedByRule(c, rule)) return false;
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
  const QString typed = key->text();
  if (!AcceptsTyped(typed, rule_)) return true;
  if (typed.size() != 1) return false;
  const QChar c = typed[0];
  switch (rule_) {
    case TKeyRule::Decimal:
      if (c != '.' && c != ',') return false;
      if (!edit_->text().contains('.')) edit_->insert(".");
      return true;
    case TKeyRule::AttackDefence:
      if (c == 'n' || c == 'N') {
        // Over the text, as typing does: one step of undo.
        edit_->selectAll();
        edit_->insert("n");
        return true;
      }
      return c == '-' && edit_->text().contains('-');
    case TKeyRule::Impact: return c == '-' && edit_->text().contains('-');
    default: return false;
  }
}

void SetKeyRule(QLineEdit* edit, TKeyRule rule) { new EditKeyFilter(edit, rule); }

void SetTextRule(QLineEdit* edit, const QString& field, TUserInterface& ui) {
  auto* validator = dynamic_cast<EditRuleValidator*>(const_cast<QValidator*>(edit->validator()));
  if (!validator) validator = new EditRuleValidator(edit, TKeyRule::Text);
  validator->OnUnheld([&ui, field](const QString& piece) {
    ui.Message(MessageKind::Warning, UnheldTextMessage(field, UnheldCharacters(piece)));
  });
}

namespace {
// Tells the edit's editingFinished that comes of the focus going to another
// window from the one that comes of the user leaving the edit.
class TLeftEdit : public QObject {
 public:
  TLeftEdit(QLineEdit* edit, std::function<void()> left) : QObject(edit) {
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::editingFinished, this, [this, left = std::move(left)] {
      if (!windowLeft_) left();
    });
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Seen before the edit's own handling, which gives editingFinished.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
      windowLeft_ = event->type() == QEvent::FocusOut &&
                    static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
    return QObject::eventFilter(watched, event);
  }

 private:
  bool windowLeft_ = false;
};
}  // namespace

void OnEditLeft(QLineEdit* edit, std::function<void()> left) {
  new TLeftEdit(edit, std::move(left));
}

TextMemo::TextMemo(const QString& field, TUserInterface& ui, QWidget* parent)
    : QPlainTextEdit(parent), field_(field), ui_(ui) {}

QString TextMemo::Text() const {
  QString text = document()->toRawText();
  for (QChar& c : text)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = '\n';
  return text;
}

bool TextMemo::Take(QString& piece) {
  QString lines;
  lines.reserve(piece.size());
  for (const QChar c : piece) {
    // CR, LF and CR LF stand: the document makes each one break.
    if (c == '\r' || c == '\n' || c == '\t')
      lines += c;
    else if (IsLineBreak(c))
      lines += '\n';
    else if (!IsControlCharacter(c.unicode()))
      lines += c;
  }
  piece = Composed(lines);
  return FitsCore(piece);
}

bool TextMemo::TakeAt(QString& piece, int position, int& replaced) const {
  replaced = 0;
  if (Take(piece)) return true;
  // No mark fits the file: only a refused piece can begin with one.
  const QChar before = position > 0 ? document()->characterAt(position - 1) : QChar();
  if (!ComposesWith(before, piece)) return false;
  piece = before + piece;
  if (!Take(piece)) return false;
  replaced = 1;
  return true;
}

void TextMemo::BeginReplacing(QTextCursor& cursor, int replaced) {
  if (replaced == 0) return;
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  cursor.setPosition(cursor.position() - replaced, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  setTextCursor(cursor);
}

void TextMemo::Refuse(const QString& piece) {
  TellAfterChange(this, telling_, [this, unheld = UnheldCharacters(piece)] {
    ui_.Message(MessageKind::Warning, UnheldTextMessage(field_, unheld));
  });
}

void TextMemo::keyPressEvent(QKeyEvent* event) {
  // Only a key that types (its text starts with no control character, and
  // it is no Ctrl shortcut) is judged: the editing keys carry controls.
  const QString typed = event->text();
  const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
  const bool shortcut =
      held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier);
  if (shortcut || typed.isEmpty() || IsControlCharacter(typed[0].unicode()))
    return QPlainTextEdit::keyPressEvent(event);
  QString piece = typed;
  int replaced = 0;
  if (!TakeAt(piece, textCursor().selectionStart(), replaced)) {
    Refuse(piece);
    event->accept();
    return;
  }
  if (piece == typed) return QPlainTextEdit::keyPressEvent(event);
  // The letter an accent makes one with is typed again with it.
  QTextCursor cursor = textCursor();
  BeginReplacing(cursor, replaced);
  QKeyEvent taken(event->type(), event->key(), event->modifiers(), piece,
                  event->isAutoRepeat(), static_cast<quint16>(event->count()));
  QPlainTextEdit::keyPressEvent(&taken);
  if (replaced > 0) cursor.endEditBlock();
  event->setAccepted(taken.isAccepted());
}

void TextMemo::inputMethodEvent(QInputMethodEvent* event) {
  const QString committed = event->commitString();
  QString piece = committed;
  int replaced = 0;
  const bool taken =
      TakeAt(piece, textCursor().selectionStart() + event->replacementStart(), replaced);
  if (taken && piece == committed) return QPlainTextEdit::inputMethodEvent(event);
  // The composition goes on as the input method shows it; what it commits
  // is taken as the rule takes it (with the letter before it an accent
  // makes one with), or nothing of it (nor what it replaces).
  QInputMethodEvent changed(event->preeditString(), event->attributes());
  if (taken)
    changed.setCommitString(piece, event->replacementStart() - replaced,
                            event->replacementLength() + replaced);
  else
    Refuse(piece);
  QPlainTextEdit::inputMethodEvent(&changed);
  event->setAccepted(changed.isAccepted());
}

void TextMemo::OfferWhatIsTaken(QDragMoveEvent* event) const {
  if (!event->isAccepted() || !event->mimeData()->hasText()) return;
  QString piece = event->mimeData()->text();
  int replaced = 0;
  if (!TakeAt(piece, cursorForPosition(event->position().toPoint()).position(), replaced))
    OfferAsCopy(event);
}

void TextMemo::dragEnterEvent(QDragEnterEvent* event) {
  QPlainTextEdit::dragEnterEvent(event);
  OfferWhatIsTaken(event);
}

void TextMemo::dragMoveEvent(QDragMoveEvent* event) {
  QPlainTextEdit::dragMoveEvent(event);
  OfferWhatIsTaken(event);
}

void TextMemo::dropEvent(QDropEvent* event) {
  if (event->mimeData()->hasText()) {
    QString piece = event->mimeData()->text();
    int replaced = 0;
    if (!TakeAt(piece, cursorForPosition(event->position().toPoint()).position(), replaced)) {
      Refuse(piece);
      // The drop's caret goes as when the drag leaves.
      QDragLeaveEvent leave;
      QPlainTextEdit::dragLeaveEvent(&leave);
      event->ignore();
      return;
    }
  }
  QPlainTextEdit::dropEvent(event);
}

void TextMemo::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
  // Pasted or dropped: the text cursor is where the piece goes.
  QString piece = source->text();
  int replaced = 0;
  if (!TakeAt(piece, textCursor().selectionStart(), replaced)) return Refuse(piece);
  QTextCursor cursor = textCursor();
  BeginReplacing(cursor, replaced);
  QMimeData taken;
  taken.setText(piece);
  QPlainTextEdit::insertFromMimeData(&taken);
  if (replaced > 0) cursor.endEditBlock();
}

bool OfferAsCopy(QDropEvent* drop) {
  if (!(drop->possibleActions() & Qt::CopyAction)) {
    drop->ignore();
    return false;
  }
  drop->setDropAction(Qt::CopyAction);
  drop->accept();
  return true;
}

bool HoldsRefused(const QLineEdit* edit) {
  const auto* validator = dynamic_cast<const EditRuleValidator*>(edit->validator());
  return validator && validator->HoldsRefused();
}

void SetEditLength(QLineEdit* edit, int length) {
  if (auto* validator =
          dynamic_cast<EditRuleValidator*>(const_cast<QValidator*>(edit->validator())))
    validator->SetLength(length);
  else
    edit->setMaxLength(length > 0 ? length : kUnlimited);
}

int EditLength(const QLineEdit* edit) {
  if (auto* validator = dynamic_cast<const EditRuleValidator*>(edit->validator()))
    return validator->Length();
  return edit->maxLength() == kUnlimited ? 0 : edit->maxLength();
}

QString UnheldTextMessage(const QString& field, const QString& characters,
                          const QString& outcome) {
  return "The field \"" + field + "\" cannot take " + characters +
         ": the files hold the characters of Windows-1252 only.\n" + outcome;
}

bool RefusedUnheld(TUserInterface& ui, const QString& field, const QString& text,
                   const QString& outcome) {
  const QString unheld = UnheldCharacters(text);
  if (unheld.isEmpty()) return false;
  ui.Message(MessageKind::Warning, UnheldTextMessage(field, unheld, outcome));
  return true;
}
