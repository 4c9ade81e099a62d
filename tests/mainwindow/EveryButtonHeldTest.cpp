// Every push button of both programs that the keyboard reaches, pressed by
// Return, Enter and Space, once and held down: a press and a hold alike
// press that button once and no other, whether the system marks the
// repeats of the held key as such or not.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "FakeUserInterface.h"
#include "GlobalsGuard.h"
#include "TestPaths.h"
#include "TestSupport.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "files/ProgramFolder.h"
#include "mainwindow/Tveskgen.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "platform/PageControl.h"
#include "platform/QtMessageSink.h"
#include "platform/HeldKey.h"
#include "ruleforge/RuleforgeWindow.h"

namespace {
// The clicks of every button of the application's windows.
class TClicks {
 public:
  void Reset() {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
        if (!watched_.contains(b)) {
          watched_.insert(b);
          QObject::connect(b, &QAbstractButton::clicked, [this, b] { ++clicks_[b]; });
        }
    clicks_.clear();
  }
  int Of(const QAbstractButton* b) const { return clicks_.value(b); }
  int All() const {
    int all = 0;
    for (int n : clicks_) all += n;
    return all;
  }

 private:
  QSet<const QAbstractButton*> watched_;
  QHash<const QAbstractButton*, int> clicks_;
};

QString NameOf(const QPushButton* b) {
  return b->objectName().isEmpty() ? "\"" + b->text() + "\"" : b->objectName();
}

// A place of a window: a page made current, or a dialog shown. Shows it
// again (a press may have moved to another page or closed the dialog).
struct TPlace {
  QString name;
  QWidget* root;  // whose buttons are pressed
  std::function<void()> show;
};

// Presses every enabled button of each place that takes the focus, by each
// key, once and held: each press of one button, nothing else. Names the
// buttons pressed in pressed.
void PressEveryButton(const QString& program, const std::vector<TPlace>& places,
                      QStringList& pressed) {
  TClicks clicks;
  QSet<const QPushButton*> done;
  for (const TPlace& place : places) {
    place.show();
    for (QPushButton* button : place.root->findChildren<QPushButton*>()) {
      place.show();
      if (done.contains(button) || !button->isVisible() || !button->isEnabled()) continue;
      done.insert(button);
      const QPointer<QPushButton> alive(button);
      const QString name = NameOf(button);
      bool first = true;
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        for (const bool hold : {true, false}) {
          place.show();
          if (!alive || !button->isVisible() || !button->isEnabled()) continue;
          button->setFocus(Qt::TabFocusReason);
          // A button the keyboard cannot reach is pressed by none of them.
          if (QApplication::focusWidget() != button) continue;
          if (first) pressed << place.name + "/" + name;
          first = false;
          SCOPED_TRACE((program + " " + place.name + " " + name).toStdString() +
                       (key == Qt::Key_Space ? " Space" : key == Qt::Key_Enter ? " Enter" : " Return") +
                       (hold ? " held" : " pressed"));
          clicks.Reset();
          TKeyHold keys(key);
          keys.Press();
          if (hold) keys.Repeats();
          keys.Release();
          EXPECT_EQ(alive ? clicks.Of(button) : 1, 1);
          EXPECT_EQ(clicks.All(), 1);
        }
    }
  }
}

void Activate(QWidget* window) {
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}
}  // namespace

TEST(EveryButtonHeld, PressesItOnceInBothPrograms) {
  QStringList pressed;
  {
    TestProgramFolder folder;
    folder.AddStartPicture();  // so that "Randomize Picture" is shown
    FakeUserInterface ui;
    Config.MultiPath.set(ToCore(folder.path + "Multi/"));
    Config.SavePath.set(ToCore(folder.path + "Single/"));
    QDir().mkpath(folder.path + "Multi/");
    QDir().mkpath(folder.path + "Single/");
    LockRecord = TCharacterRecord{};
    auto w = std::make_unique<Tveskgen>(ui);
    w->resize(1000, 700);
    Activate(w.get());
    w->GenerateClick();
    w->LockSet();
    std::vector<TPlace> places;
    for (int i = 0; i < w->Pages()->count(); ++i) {
      if (!w->Pages()->isTabVisible(i)) continue;
      QWidget* page = w->Pages()->widget(i);
      places.push_back({page->objectName(), w.get(), [&w, page] {
                          Activate(w.get());
                          w->Pages()->setCurrentWidget(page);
                        }});
    }
    auto* batch = Child<QDialog>(w.get(), "DialogForm");
    places.push_back({"DialogForm", batch, [batch] { Activate(batch); }});
    PressEveryButton("Veskgen", places, pressed);
    batch->hide();
  }
  {
    SavedGlobals saved;
    ScratchDir dir;
    SetProgramDir(dir.str());
    FakeUserInterface ui;
    const std::string addon = dir / "rows.add";
    ASSERT_TRUE(QFile::copy(QString(VeskSourceDir()) + "/tests/ruleforgefiles/data/OneRowPerKind.add",
                            QString::fromStdString(addon)));
    auto w = std::make_unique<TForm1>(ui);
    w->FormShow({QString::fromStdString(addon)});
    Activate(w.get());
    std::vector<TPlace> places;
    for (int i = 0; i < w->PageControl()->count(); ++i)
      places.push_back({w->PageControl()->tabText(i), w->PageControl()->widget(i), [&w, i] {
                          Activate(w.get());
                          w->PageControl()->setCurrentIndex(i);
                        }});
    PressEveryButton("Ruleforge", places, pressed);
  }
  // Among those pressed: the command buttons, the batch dialog's, and the row
  // buttons of every kind of page.
  for (const char* button :
       {"GenerationTab/Generate", "GenerationTab/SaveButton", "GenerationTab/PrintButton",
        "GenerationTab/LoadButton", "GenerationTab/MultiGenButton", "GenerationTab/RNDPicButton",
        "DialogForm/ActiveButton1", "DialogForm/ActiveButton2",
        "Physical/DeletePhyButton", "Physical/UpdatePhyButton", "Weapon/Button5",
        "Armour/Button13", "Spells/Button19", "Incantations/Button24"})
    EXPECT_TRUE(pressed.contains(button)) << button << " in " << pressed.join(" ").toStdString();
}
