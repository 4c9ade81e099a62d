// A scripted user for the window tests: records messages, answers questions
// and dialogs from prepared values and never blocks.
#pragma once
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/UserInterface.h"

class FakeUserInterface : public TUserInterface {
public:
  FakeUserInterface() { previous_ = SetMessageSink(this); }
  ~FakeUserInterface() override { SetMessageSink(previous_); }
  void Message(MessageKind kind, const QString& text) override { messages.emplace_back(kind, text); }
  bool Question(const QString& text) override {
    questions << text;
    return answer;
  }
  QString OpenFileDialog(const QString&, const QString& folder, const QString&) override {
    openFolder = folder;
    return openFile;
  }
  QString SaveFileDialog(const QString&, const QString& suggested, const QString&,
                         QString* chosenFilter) override {
    suggestedSave = suggested;
    if (chosenFilter) *chosenFilter = saveFilter;
    return saveFile;
  }
  QString FolderDialog(const QString&, const QString&) override { return folder; }
  QString InputBox(const QString& caption, const QString& prompt, const QString&) override {
    inputs << caption + "|" + prompt;
    return input;
  }
  bool FontDialog(QString& family) override {
    if (font.isEmpty()) return false;
    family = font;
    return true;
  }
  void OpenUrl(const QString& url) override { urls << url; }
  int RunAndWait(const QString& program, const QStringList& arguments) override {
    runs.emplace_back(program, arguments);
    return 0;
  }
  int64_t FreeDiskSpace(const QString&) override { return freeSpace; }
  QDateTime Now() override { return now; }
  int ExecDialog(QWidget*) override {
    ++dialogs;
    return 1;
  }

  std::vector<std::pair<MessageKind, QString>> messages;
  QStringList questions;
  bool answer = false;
  QString openFile, saveFile, suggestedSave, folder, font;
  QString saveFilter;  // the file type chosen in the save dialog
  QString openFolder;  // the folder the open dialog started in
  QString input;       // what the input box returns ("" = cancelled)
  QStringList inputs;  // caption|prompt of each input box shown
  QStringList urls;
  std::vector<std::pair<QString, QStringList>> runs;
  int64_t freeSpace = int64_t(1) << 40;
  QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
  int dialogs = 0;

private:
  MessageSink* previous_;
};
