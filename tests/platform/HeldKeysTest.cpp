// Return, Enter and Space held down act once (platform/KeyFilter.h): on a
// button of a window or a dialog, in a dialog's field, in a list or an edit
// with a handler, and in the dialogs a press opens, whether the repeats come
// marked as repeats or not. Text fields go on typing the held key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <vector>

#include "HeldKey.h"
#include "platform/EditRules.h"
#include "platform/KeyFilter.h"
#include "platform/PageSink.h"
#include "platform/UserInterface.h"

TEST(KeyRepeats, APressIsARepeatWhenMarkedOrAtTheTimeOfItsKeysLastRelease) {
  struct TStep {
    bool press;
    int key;
    bool marked;
    quint64 time;
    bool repeat;  // what a press is taken for
  };
  const int R = Qt::Key_Return, E = Qt::Key_Enter;
  struct Case {
    const char* what;
    std::vector<TStep> steps;
  } cases[] = {
      {"a first press", {{true, R, false, 100, false}}},
      {"a marked repeat",
       {{true, R, false, 100, false}, {false, R, true, 500, false}, {true, R, true, 500, true}}},
      {"an unmarked repeat: release and press of one time",
       {{true, R, false, 100, false}, {false, R, false, 500, false}, {true, R, false, 500, true}}},
      {"a press after the release",
       {{true, R, false, 100, false}, {false, R, false, 200, false}, {true, R, false, 350, false}}},
      {"a press whose release was never seen",
       {{true, R, false, 100, false}, {true, R, false, 900, false}}},
      {"the release of another key at that time",
       {{true, R, false, 100, false}, {false, E, false, 500, false}, {true, R, false, 500, false}}},
      {"events without a time",
       {{true, R, false, 0, false}, {false, R, false, 0, false}, {true, R, false, 0, false}}},
      {"a marked press without a time", {{true, R, true, 0, true}}},
  };
  for (const Case& c : cases) {
    TKeyRepeats repeats;
    for (const TStep& s : c.steps) {
      if (s.press)
        EXPECT_EQ(repeats.IsRepeat(s.key, s.marked, s.time), s.repeat) << c.what << " at " << s.time;
      else
        repeats.Released(s.key, s.time);
    }
  }
}

namespace {
// A window shown and active, with the focus on the widget given.
void Focus(QWidget& window, QWidget* widget) {
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  widget->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), widget);
}

// The widgets of one path into a key, in the window given: the widget that
// gets the focus and what counts the key's work (clicks, handler runs,
// characters typed).
struct TPathWidgets {
  QWidget* focus;
  std::function<int()> acted;
};
QPushButton* CountedButton(QWidget* parent, int& clicks) {
  auto* button = new QPushButton("Press", parent);
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
  return button;
}
}  // namespace

// Each path a key takes to work: a press acts once, a hold acts once too,
// however its repeats come, and a field taking text types every repeat.
TEST(HeldKeys, ActOnceOnEveryPathIntoAKey) {
  struct Case {
    const char* what;
    Qt::Key key;
    bool dialog;  // in a dialog, not a window
    std::function<TPathWidgets(QWidget* window, int& count)> make;
    int pressed, held;  // the work of one press and of a hold
  };
  const auto button = [](QWidget* window, int& count) -> TPathWidgets {
    return {CountedButton(window, count), [&count] { return count; }};
  };
  // A button whose click hands the focus on: to another button, to a field.
  const auto buttonToButton = [](QWidget* window, int& count) -> TPathWidgets {
    auto* first = CountedButton(window, count);
    auto* second = CountedButton(window, count);
    second->move(0, 40);
    QObject::connect(first, &QPushButton::clicked, second, [second] { second->setFocus(); });
    return {first, [&count] { return count; }};
  };
  const auto buttonToField = [](QWidget* window, int& count) -> TPathWidgets {
    auto* first = CountedButton(window, count);
    auto* field = new QLineEdit(window);
    field->move(0, 40);
    QObject::connect(first, &QPushButton::clicked, field, [field] { field->setFocus(); });
    return {first, [&count, field] { return count + static_cast<int>(field->text().size()); }};
  };
  const auto defaultButton = [](QWidget* window, int& count) -> TPathWidgets {
    auto* field = new QLineEdit(window);
    auto* ok = CountedButton(window, count);
    ok->move(0, 40);
    ok->setDefault(true);
    return {field, [&count] { return count; }};
  };
  const auto list = [](QWidget* window, int& count) -> TPathWidgets {
    auto* entries = new QListWidget(window);
    entries->addItems({"Anna", "Bert"});
    entries->setCurrentRow(0);
    new ReturnKeyFilter(entries, [&count] { ++count; });
    return {entries, [&count] { return count; }};
  };
  const auto edit = [](QWidget* window, int& count) -> TPathWidgets {
    auto* weight = new QLineEdit(window);
    new EditKeyFilter(weight, TKeyRule::RegionalDecimal, [&count] { ++count; });
    return {weight, [&count] { return count; }};
  };
  const auto text = [](QWidget* window, int&) -> TPathWidgets {
    auto* memo = new QPlainTextEdit(window);
    return {memo, [memo] { return static_cast<int>(memo->toPlainText().count('\n')); }};
  };
  const auto field = [](QWidget* window, int&) -> TPathWidgets {
    auto* line = new QLineEdit(window);
    return {line, [line] { return static_cast<int>(line->text().size()); }};
  };
  // A hold: its press, six repeats, its release.
  const int typed = 7;
  const Case cases[] = {
      {"Return on a window's button", Qt::Key_Return, false, button, 1, 1},
      {"Enter on a window's button", Qt::Key_Enter, false, button, 1, 1},
      {"Space on a window's button", Qt::Key_Space, false, button, 1, 1},
      {"Return on a dialog's button", Qt::Key_Return, true, button, 1, 1},
      {"Enter on a dialog's button", Qt::Key_Enter, true, button, 1, 1},
      {"Space on a dialog's button", Qt::Key_Space, true, button, 1, 1},
      {"Return on a button that focuses another", Qt::Key_Return, false, buttonToButton, 1, 1},
      {"Space on a button that focuses another", Qt::Key_Space, false, buttonToButton, 1, 1},
      {"Return on a dialog's button that focuses another", Qt::Key_Return, true, buttonToButton,
       1, 1},
      {"Space on a button that focuses a field", Qt::Key_Space, false, buttonToField, 1, 1},
      {"Return in a dialog's field: its default button", Qt::Key_Return, true, defaultButton, 1,
       1},
      {"Return on a list that opens its entry", Qt::Key_Return, false, list, 1, 1},
      {"Enter on a list that opens its entry", Qt::Key_Enter, false, list, 1, 1},
      {"Enter in an edit with a handler", Qt::Key_Enter, false, edit, 1, 1},
      {"Return in an edit with a handler in a dialog", Qt::Key_Return, true, edit, 1, 1},
      {"Return in a text", Qt::Key_Return, false, text, 1, typed},
      {"Space in a field", Qt::Key_Space, false, field, 1, typed},
      {"Space in a dialog's field", Qt::Key_Space, true, field, 1, typed},
  };
  for (const Case& c : cases)
    for (const bool hold : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (hold ? ", held" : ", pressed"));
      std::unique_ptr<QWidget> window =
          c.dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
      window->resize(200, 120);
      int count = 0;
      const TPathWidgets path = c.make(window.get(), count);
      Focus(*window, path.focus);
      TKeyHold key(c.key);
      key.Press();
      if (hold) key.Repeats();
      key.Release();
      EXPECT_EQ(path.acted(), hold ? c.held : c.pressed);
    }
}

// A key whose release never came (let go in another program) is not ignored
// for ever: its next press acts, and a press after a release acts as well.
TEST(HeldKeys, ANewPressActsAlsoWhereTheReleaseWasLost) {
  QWidget window;
  int clicks = 0;
  QPushButton* button = CountedButton(&window, clicks);
  Focus(window, button);
  TKeyHold lost(Qt::Key_Return);
  lost.Press();
  lost.Repeats();
  EXPECT_EQ(clicks, 1);
  TKeyHold again(Qt::Key_Return);
  again.Press();
  again.Release();
  EXPECT_EQ(clicks, 2);
  TKeyHold third(Qt::Key_Return);
  third.Hold();
  EXPECT_EQ(clicks, 3);
}

namespace {
// The ways a press opens a dialog of the user interface; each returns true
// when the dialog answered anything but Cancel.
struct TDialogCase {
  const char* what;
  std::function<bool(QtUserInterface& ui, const QString& folder)> open;
};
}  // namespace

// The dialog, question or warning a press of Return opens takes none of the
// press's repeats, marked or not, and the button that opened it is not
// pressed again: it is up when the key is let go, and a new Escape closes
// it with nothing chosen.
TEST(HeldKeys, TheDialogAPressOpensTakesNoneOfItsRepeats) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path();
  ASSERT_TRUE(QDir(folder).mkdir("Sub"));
  const TDialogCase cases[] = {
      {"question", [](QtUserInterface& ui, const QString&) { return ui.Question("Overwrite file?"); }},
      {"message",
       [](QtUserInterface& ui, const QString&) {
         ui.Message(MessageKind::Warning, "Choose the row to update in the list first.");
         return false;
       }},
      {"choice",
       [](QtUserInterface& ui, const QString&) {
         return ui.Choose("Changes not applied.", {"Apply", "Go On"}, 0, -1) != -1;
       }},
      {"save dialog",
       [](QtUserInterface& ui, const QString& folder) {
         return !ui.SaveFileDialog("Save Character", folder + "/Tom", "Character Files (*.vesk)", nullptr)
                     .isEmpty();
       }},
      {"open dialog",
       [](QtUserInterface& ui, const QString& folder) {
         return !ui.OpenFileDialog("Load Character", folder, "Character files (*.vesk)").isEmpty();
       }},
      {"folder dialog",
       [](QtUserInterface& ui, const QString& folder) {
         return !ui.FolderDialog("Folder", folder + "/Sub").isEmpty();
       }},
      {"input",
       [](QtUserInterface& ui, const QString&) {
         QString name = "Tom";
         return ui.InputQuery("Search", "Name:", name);
       }},
      {"print dialog",
       [](QtUserInterface& ui, const QString&) {
         int from = 1, to = 3;
         return ui.PrintDialog(1, 3, from, to) != nullptr;
       }},
      {"a dialog of the program",
       [](QtUserInterface& ui, const QString&) {
         QDialog dialog;
         auto* layout = new QVBoxLayout(&dialog);
         auto* ok = new QPushButton("OK", &dialog);
         auto* cancel = new QPushButton("Cancel", &dialog);
         layout->addWidget(ok);
         layout->addWidget(cancel);
         ok->setDefault(true);
         QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
         QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
         return ui.ExecDialog(&dialog) == QDialog::Accepted;
       }},
  };
  for (const TDialogCase& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    QtUserInterface ui(&window);
    int clicks = 0;
    bool answered = true;
    QPushButton* opener = CountedButton(&window, clicks);
    QObject::connect(opener, &QPushButton::clicked, [&] { answered = c.open(ui, folder); });
    Focus(window, opener);

    TKeyHold key(Qt::Key_Return);
    QWidget* first = nullptr;
    bool done = false, upAfterTheHold = false;
    int others = 0;
    // Any other dialog a repeat opens is counted and closed, as is the
    // first once looked at (a faulty way would otherwise block the test).
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || (!done && (!first || modal == first))) return;
      if (modal != first) ++others;
      if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
    });
    closer.start(20);
    QTimer::singleShot(0, [&] {
      first = QApplication::activeModalWidget();
      done = true;
      ASSERT_NE(first, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowActive(first));
      done = false;
      key.Repeats();
      key.Release();
      upAfterTheHold = QApplication::activeModalWidget() == first && first->isVisible();
      if (upAfterTheHold) QTest::keyClick(TKeyHold::Target(), Qt::Key_Escape);
      done = true;
    });
    key.Press();
    closer.stop();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(upAfterTheHold);
    EXPECT_FALSE(answered);
    EXPECT_EQ(others, 0);
  }
}

namespace {
// A control that asks a question (Yes, the default, or No; Escape answers
// neither) at a press of any key: at its first press or at a later one (a
// repeat of a held key, as a held arrow reaches the tab whose leaving
// asks).
class TQuestionOpener : public QWidget {
 public:
  TQuestionOpener(QtUserInterface& ui, int asksAt, QWidget* parent)
      : QWidget(parent), ui_(ui), asksAt_(asksAt) {
    setFocusPolicy(Qt::StrongFocus);
    resize(100, 30);
  }
  int asked = 0;
  int answer = -2;

 protected:
  // Every key, Tab included, comes here.
  bool event(QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return QWidget::event(e);
    if (presses_++ == asksAt_) {
      ++asked;
      answer = ui_.Choose("You may have done changes, do you want to apply these?",
                          {"&Yes", "&No"}, 0, -1);
    }
    return true;
  }

 private:
  QtUserInterface& ui_;
  int asksAt_;
  int presses_ = 0;
};
}  // namespace

// A question opened by a held key, at its press or at one of its repeats,
// takes none of the repeats that follow, marked or not: no arrow or Tab
// moves its focus off the default button, no letter answers it, Escape does
// not close it. A new press of the key acts in it.
TEST(HeldKeys, AQuestionAHeldKeyOpensKeepsItsDefault) {
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool onRepeat;  // asked at the first repeat rather than at the press
  };
  const Case cases[] = {
      {"Right", Qt::Key_Right, {}, false},
      {"Right, asking at a repeat", Qt::Key_Right, {}, true},
      {"Left, asking at a repeat", Qt::Key_Left, {}, true},
      {"Down, asking at a repeat", Qt::Key_Down, {}, true},
      {"Up", Qt::Key_Up, {}, false},
      {"Tab, asking at a repeat", Qt::Key_Tab, {}, true},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
      {"N, the key of No", Qt::Key_N, {}, true},
      {"Escape, asking at a repeat", Qt::Key_Escape, {}, true},
      {"Return", Qt::Key_Return, {}, false},
      {"Space", Qt::Key_Space, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.resize(200, 100);
    QtUserInterface ui(&window);
    auto* opener = new TQuestionOpener(ui, c.onRepeat ? 1 : 0, &window);
    Focus(window, opener);
    TKeyHold key(c.key, c.modifiers);
    // The default button's text, and the text of the button focused after
    // the hold; whether a button is down (pressed, its click to come).
    QString byDefault, focused = "none";
    bool down = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      if (!TKeyHold::QuestionTakesTheKeys(box)) return;
      byDefault = box->defaultButton()->text();
      // An odd number: two buttons, a focus stepped back and forth.
      key.Repeats(5);
      key.Release();
      if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()))
        focused = button->text();
      for (const QAbstractButton* button : box->buttons()) down = down || button->isDown();
      if (QApplication::activeModalWidget() == box) QTest::keyClick(box, Qt::Key_Escape);
    });
    key.Press();
    if (c.onRepeat) key.Repeat(false);
    EXPECT_EQ(byDefault, "&Yes");
    EXPECT_EQ(focused, "&Yes");
    EXPECT_FALSE(down);
    EXPECT_EQ(opener->asked, 1);
    EXPECT_EQ(opener->answer, -1) << "the box was answered";
  }
}

// A key pressed anew in the question works there: Right moves the focus to
// No, N answers No.
TEST(HeldKeys, ANewPressActsInTheQuestionAHeldKeyOpened) {
  for (const Qt::Key again : {Qt::Key_Right, Qt::Key_N}) {
    QWidget window;
    QtUserInterface ui(&window);
    auto* opener = new TQuestionOpener(ui, 1, &window);
    Focus(window, opener);
    TKeyHold key(Qt::Key_Right);
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      if (!TKeyHold::QuestionTakesTheKeys(box)) return;
      key.Repeats(3);
      key.Release();
      TKeyHold(again).Hold();
      if (again == Qt::Key_Right) {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && focus->inherits("QPushButton") &&
                    static_cast<QPushButton*>(focus)->text() == "&No");
        QTest::keyClick(box, Qt::Key_Escape);
      }
    });
    key.Press();
    key.Repeat(true);
    EXPECT_EQ(opener->asked, 1);
    EXPECT_EQ(opener->answer, again == Qt::Key_N ? 1 : -1);
  }
}
