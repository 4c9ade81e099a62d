// Everything the windows ask of the user or the system, behind one interface
// so window tests can script it: message boxes, questions, file, folder and
// font dialogs, opening web pages and files, starting a program and waiting
// for it, free disk space and the clock.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <memory>

#include "model/Messages.h"
#include "rules/FormulaExpansion.h"
#include "platform/PageSink.h"
#include "platform/QtMessageSink.h"

class QWidget;

class TUserInterface : public MessageSink {
 public:
  ~TUserInterface() override = default;
  // Core messages arrive as Windows-1252 texts.
  void Show(MessageKind kind, const std::string& text) override;
  bool Ask(const std::string& text) override;

  virtual void Message(MessageKind kind, const QString& text) = 0;
  virtual bool Question(const QString& text) = 0;
  // A warning box with buttons of its own captions: returns the index of the
  // button chosen. Escape and closing the box choose escapeButton, or, when
  // it names no button (-1), choose none and return it; Return chooses
  // defaultButton.
  virtual int Choose(const QString& text, const QStringList& buttons, int defaultButton,
                     int escapeButton) = 0;
  // Returns the chosen path, or an empty text when cancelled.
  virtual QString OpenFileDialog(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
  virtual QString SaveFileDialog(const QString& title, const QString& suggested,
                                 const QString& filter, QString* chosenFilter = nullptr) = 0;
  virtual QString FolderDialog(const QString& title, const QString& folder) = 0;
  virtual bool FontDialog(QString& family) = 0;
  // The standard input dialog: true and the typed text in value on OK,
  // false (value unchanged) on Cancel.
  virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
  // Opens a web address or a file ("file:" address) with the desktop's
  // program for it; when no program could open it, says so in a message
  // naming the address or the file.
  void OpenUrl(const QString& url);
  // Hands the address to the desktop; false when no program took it.
  virtual bool OpenWithDesktop(const QString& url) = 0;
  // Starts program with the arguments (no shell), waits until it ends and
  // returns its exit code, or -1 when it could not be started.
  virtual int RunAndWait(const QString& program, const QStringList& arguments) = 0;
  virtual int64_t FreeDiskSpace(const QString& folder) = 0;
  // Commits what was written on the file system of folder to disk
  // (SyncFileSystem); false when it failed. Called on a thread of its own
  // at the end of a batch: it touches no widget.
  virtual bool SyncFileSystem(const QString& folder);
  virtual QDateTime Now() = 0;
  // Runs a modal dialog; the scripted interface of the tests does not block.
  virtual int ExecDialog(QWidget* dialog) = 0;
  // The print dialog: the printer or PDF file chosen, or null when
  // cancelled. With a page range minPage..maxPage (minPage 0: none), fromPage
  // and toPage go in as proposed and come out as chosen (all pages when no
  // range is chosen).
  virtual std::unique_ptr<TPageSink> PrintDialog(int minPage, int maxPage, int& fromPage,
                                                 int& toPage) = 0;
};

// The real interface on Qt widgets and POSIX.
class QtUserInterface : public TUserInterface {
 public:
  explicit QtUserInterface(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  // The title of the message boxes and questions: the program's name.
  void SetTitle(const QString& title) { title_ = title; }
  void Message(MessageKind kind, const QString& text) override;
  bool Question(const QString& text) override;
  int Choose(const QString& text, const QStringList& buttons, int defaultButton,
             int escapeButton) override;
  QString OpenFileDialog(const QString& title, const QString& folder,
                         const QString& filter) override;
  QString SaveFileDialog(const QString& title, const QString& suggested, const QString& filter,
                         QString* chosenFilter) override;
  QString FolderDialog(const QString& title, const QString& folder) override;
  bool FontDialog(QString& family) override;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
  bool OpenWithDesktop(const QString& url) override;
  int RunAndWait(const QString& program, const QStringList& arguments) override;
  int64_t FreeDiskSpace(const QString& folder) override;
  QDateTime Now() override;
  int ExecDialog(QWidget* dialog) override;
  std::unique_ptr<TPageSink> PrintDialog(int minPage, int maxPage, int& fromPage,
                                         int& toPage) override;

 private:
  QWidget* parent_;
  QString title_ = QStringLiteral("Veskgen");
};

// Runs a handler as one operation: an error of the core is shown in an
// error box, and every faulty add-on formula the handler met is shown once,
// together, when it ends.
template <typename F>
void RunGuarded(TUserInterface& ui, F&& f) {
  try {
    const TFormulaErrorScope formulaErrors;
    f();
  } catch (const std::exception& e) {
    ui.Message(MessageKind::Error, MessageFromCore(e.what()));
  }
}

// A member handler as a slot that runs through RunGuarded.
template <typename Object>
auto GuardedHandler(Object* object, TUserInterface& ui, void (Object::*handler)()) {
  return [object, &ui, handler] { RunGuarded(ui, [&] { (object->*handler)(); }); };
}
