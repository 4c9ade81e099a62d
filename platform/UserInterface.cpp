#include "platform/UserInterface.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QEventLoop>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QUrl>
#include <vector>

#include "files/DiskSpace.h"
#include "platform/EditRules.h"
#include "platform/MessageBoxText.h"
#include "platform/QtMessageSink.h"

void TUserInterface::Show(MessageKind kind, const std::string& text) {
  Message(kind, MessageFromCore(text));
}

bool TUserInterface::Ask(const std::string& text) { return Question(MessageFromCore(text)); }

void TUserInterface::OpenUrl(const QString& url) {
  if (OpenWithDesktop(url)) return;
  const QUrl address(url);
  if (address.isLocalFile())
    Message(MessageKind::Error,
            "No program could open the file\n\"" + address.toLocalFile() + "\"");
  else
    Message(MessageKind::Error, "No program could open the address\n" + url);
}

void QtUserInterface::Message(MessageKind kind, const QString& text) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (kind) {
    case MessageKind::Plain: icon = QMessageBox::NoIcon; break;
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
  }
  QMessageBox box(icon, title_, QString(), QMessageBox::Ok, parent_);
  SetMessageBoxText(box, text);
  box.exec();
}

bool QtUserInterface::Question(const QString& text) {
  QMessageBox box(QMessageBox::Warning, title_, QString(), QMessageBox::Yes | QMessageBox::No,
                  parent_);
  SetMessageBoxText(box, text);
  box.exec();
  return box.clickedButton() == box.button(QMessageBox::Yes);
}

int QtUserInterface::Choose(const QString& text, const QStringList& buttons, int defaultButton,
                            int escapeButton) {
  QMessageBox box(QMessageBox::Warning, title_, QString(), QMessageBox::NoButton, parent_);
  SetMessageBoxText(box, text);
  std::vector<QPushButton*> added;
  for (const QString& caption : buttons)
    added.push_back(box.addButton(caption, QMessageBox::ActionRole));
  const auto valid = [&](int i) { return i >= 0 && i < static_cast<int>(added.size()); };
  if (valid(defaultButton)) box.setDefaultButton(added[static_cast<std::size_t>(defaultButton)]);
  if (valid(escapeButton)) {
    box.setEscapeButton(added[static_cast<std::size_t>(escapeButton)]);
  } else {
    // Escape and closing the box choose none of the buttons: a hidden one
    // takes them (a box without an escape button could not be closed).
    QPushButton* none = box.addButton(QMessageBox::Cancel);
    none->hide();
    box.setEscapeButton(none);
  }
  box.exec();
  for (std::size_t i = 0; i < added.size(); ++i)
    if (box.clickedButton() == added[i]) return static_cast<int>(i);
  return escapeButton;
}

QString QtUserInterface::OpenFileDialog(const QString& title, const QString& folder,
                                        const QString& filter) {
  return QFileDialog::getOpenFileName(parent_, title, folder, filter);
}

QString QtUserInterface::SaveFileDialog(const QString& title, const QString& suggested,
                                        const QString& filter, QString* chosenFilter) {
  // The callers ask "Overwrite file?" themselves.
  return QFileDialog::getSaveFileName(parent_, title, suggested, filter, chosenFilter,
                                      QFileDialog::DontConfirmOverwrite);
}

QString QtUserInterface::FolderDialog(const QString& title, const QString& folder) {
  return QFileDialog::getExistingDirectory(parent_, title, folder);
}

bool QtUserInterface::FontDialog(QString& family) {
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, QFont(family), parent_);
  if (ok) family = f.family();
  return ok;
}

bool QtUserInterface::OpenWithDesktop(const QString& url) {
  return QDesktopServices::openUrl(QUrl(url));
}

namespace {
// While installed, what the user does to any window of the program (keys,
// shortcuts, the mouse, the wheel, touches, drops, a window's close button)
// is dropped. A loop that only leaves the user's input out keeps it for
// later: everything clicked and typed meanwhile would act once it ends.
// Where the mouse goes is still followed: a window sees its moves and
// tells its controls that the mouse came over them or left them (their
// hover look, the hot tracking), so that once the wait is over a control
// is lit only when the mouse is over it. The controls get no move.
class TInputDropped : public QObject {
 public:
  TInputDropped() { QCoreApplication::instance()->installEventFilter(this); }
  ~TInputDropped() override { QCoreApplication::instance()->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove:
        if (!watched->isWidgetType()) return false;  // the window's
        event->ignore();
        return true;
      case QEvent::ShortcutOverride:
        event->accept();  // taken: no shortcut fires
        return true;
      case QEvent::Close:
        if (!event->spontaneous()) return false;
        [[fallthrough]];
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::InputMethod:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::NonClientAreaMouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
      case QEvent::TabletPress:
      case QEvent::TabletMove:
      case QEvent::TabletRelease:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        event->ignore();
        return true;
      default:
        return false;
    }
  }
};
}  // namespace

int QtUserInterface::RunAndWait(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.start();
  if (!process.waitForStarted()) return -1;
  // The window stays painted while the program runs, but takes no input:
  // what the user does to it meanwhile is dropped, and only what is done
  // once it is back acts. Disabling it drops its focus: the control that had
  // it gets it back.
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  const QPointer<QWidget> focused = parent_ ? parent_->focusWidget() : nullptr;
  if (parent_) parent_->setEnabled(false);
  if (process.state() != QProcess::NotRunning) {
    const TInputDropped dropped;
    loop.exec();
  }
  if (parent_) parent_->setEnabled(true);
  if (focused && focused->isEnabled() && focused->isVisible()) focused->setFocus();
  return process.exitCode();
}

int64_t QtUserInterface::FreeDiskSpace(const QString& folder) {
  // statvfs directly, on the calling thread: during a batch the writer
  // naming the files asks at every character near the end of the room,
  // otherwise every 200 ms.
  return FreeDiskSpaceOf(folder.toStdString());
}

bool TUserInterface::SyncFileSystem(const QString& folder) {
  return ::SyncFileSystem(folder.toStdString());
}

QDateTime QtUserInterface::Now() { return QDateTime::currentDateTime(); }

int QtUserInterface::ExecDialog(QWidget* dialog) {
  if (auto* d = qobject_cast<QDialog*>(dialog)) return d->exec();
  return 0;
}

bool QtUserInterface::InputQuery(const QString& caption, const QString& prompt, QString& value) {
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(value);
  // One line of text, as every text field of the programs takes.
  if (auto* edit = dialog.findChild<QLineEdit*>()) {
    QString field = prompt;
    while (field.endsWith(':') || field.endsWith(' ')) field.chop(1);
    SetTextRule(edit, field, *this);
    // As wide as its title needs, as the message boxes are: the field
    // spans the box (whose row of buttons is made only when it shows).
    KeepTitleWidth(dialog, *edit);
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}
