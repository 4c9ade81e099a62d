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

#include "model/Messages.h"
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
  // Returns the chosen path, or an empty text when cancelled.
  virtual QString OpenFileDialog(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
  virtual QString SaveFileDialog(const QString& title, const QString& suggested,
                                 const QString& filter, QString* chosenFilter = nullptr) = 0;
  virtual QString FolderDialog(const QString& title, const QString& folder) = 0;
  // A one-line input box; the text typed, or an empty text when cancelled.
  virtual QString InputBox(const QString& caption, const QString& prompt,
                           const QString& defaultText) = 0;
  virtual bool FontDialog(QString& family) = 0;
  virtual void OpenUrl(const QString& url) = 0;
  // Starts program with the arguments (no shell), waits until it ends and
  // returns its exit code, or -1 when it could not be started.
  virtual int RunAndWait(const QString& program, const QStringList& arguments) = 0;
  virtual int64_t FreeDiskSpace(const QString& folder) = 0;
  virtual QDateTime Now() = 0;
  // Runs a modal dialog; the scripted interface of the tests does not block.
  virtual int ExecDialog(QWidget* dialog) = 0;
};

// The real interface on Qt widgets and POSIX.
class QtUserInterface : public TUserInterface {
 public:
  explicit QtUserInterface(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  void Message(MessageKind kind, const QString& text) override;
  bool Question(const QString& text) override;
  QString OpenFileDialog(const QString& title, const QString& folder,
                         const QString& filter) override;
  QString SaveFileDialog(const QString& title, const QString& suggested, const QString& filter,
                         QString* chosenFilter) override;
  QString FolderDialog(const QString& title, const QString& folder) override;
  QString InputBox(const QString& caption, const QString& prompt,
                   const QString& defaultText) override;
  bool FontDialog(QString& family) override;
  void OpenUrl(const QString& url) override;
  int RunAndWait(const QString& program, const QStringList& arguments) override;
  int64_t FreeDiskSpace(const QString& folder) override;
  QDateTime Now() override;
  int ExecDialog(QWidget* dialog) override;

 private:
  QWidget* parent_;
};

// Runs a handler; an error of the core is shown in an error box.
template <typename F>
void RunGuarded(TUserInterface& ui, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ui.Message(MessageKind::Error, FromCore(e.what()));
  }
}
