// A scripted user for the window tests: records messages, answers questions
// and dialogs from prepared values and never blocks.
#pragma once
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/UserInterface.h"

class FakeUserInterface : public TUserInterface {
public:
  FakeUserInterface() { previous_ = SetMessageSink(this); }
  ~FakeUserInterface() override { SetMessageSink(previous_); }
  void Message(MessageKind kind, const QString& text) override {
    messages.emplace_back(kind, text);
    if (messageBoxes) messageBoxes->Message(kind, text);
  }
  bool Question(const QString& text) override {
    questions << text;
    return answer;
  }
  int Choose(const QString& text, const QStringList& buttons, int defaultButton,
             int escapeButton) override {
    choices << text;
    choiceButtons = buttons;
    if (choiceBoxes) return choiceBoxes->Choose(text, buttons, defaultButton, escapeButton);
    return choice < 0 ? escapeButton : choice;
  }
  QString OpenFileDialog(const QString&, const QString& folder, const QString&) override {
    ++openDialogs;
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
  bool FontDialog(QString& family) override {
    if (font.isEmpty()) return false;
    family = font;
    return true;
  }
  bool InputQuery(const QString& caption, const QString&, QString& value) override {
    inputCaptions << caption;
    if (onInput) onInput();
    if (!inputOk) return false;
    value = input;
    return true;
  }
  bool OpenWithDesktop(const QString& url) override {
    urls << url;
    return desktopOpens;
  }
  int RunAndWait(const QString& program, const QStringList& arguments) override {
    runs.emplace_back(program, arguments);
    return programs ? programs->RunAndWait(program, arguments) : 0;
  }
  int64_t FreeDiskSpace(const QString&) override { return freeSpace; }
  QDateTime Now() override { return now; }
  int ExecDialog(QWidget*) override {
    ++dialogs;
    return 1;
  }
  std::unique_ptr<TPageSink> PrintDialog(int minPage, int maxPage, int& fromPage,
                                         int& toPage) override {
    printDialogs.push_back({minPage, maxPage, fromPage, toPage});
    if (!printSink) return nullptr;
    if (printFrom > 0) {
      fromPage = printFrom;
      toPage = printTo;
    } else {
      fromPage = minPage;
      toPage = maxPage;
    }
    return printSink();
  }

  std::vector<std::pair<MessageKind, QString>> messages;
  // When set, the messages are also shown there (real boxes the test
  // answers), taking the focus from the window as a box does.
  TUserInterface* messageBoxes = nullptr;
  QStringList questions;
  bool answer = false;
  // The boxes with buttons of their own: their texts, the buttons of the
  // last, and the index of the button the user chooses (-1: Escape).
  QStringList choices;
  QStringList choiceButtons;
  int choice = -1;
  // When set, the boxes with buttons of their own are shown there (real
  // boxes the test answers) instead.
  TUserInterface* choiceBoxes = nullptr;
  int openDialogs = 0;  // how often the open dialog was shown
  QString openFile, saveFile, suggestedSave, folder, font;
  QString saveFilter;  // the file type chosen in the save dialog
  QString openFolder;  // the folder the open dialog started in
  QStringList urls;
  bool desktopOpens = true;  // false: no program for links and files
  QString input;        // the text typed into the input dialog
  bool inputOk = true;  // false: the input dialog is cancelled
  QStringList inputCaptions;
  std::function<void()> onInput;  // runs while the input dialog is up
  std::vector<std::pair<QString, QStringList>> runs;
  // When set, the programs are started there (a real wait) instead.
  TUserInterface* programs = nullptr;
  int64_t freeSpace = int64_t(1) << 40;
  QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
  int dialogs = 0;
  // The print dialog: the sink it returns (none: the user cancels) and the
  // page range the user chooses (printFrom 0: all pages).
  std::function<std::unique_ptr<TPageSink>()> printSink;
  int printFrom = 0, printTo = 0;
  struct TPrintDialogCall {
    int Min, Max, From, To;
  };
  std::vector<TPrintDialogCall> printDialogs;

private:
  MessageSink* previous_;
};
