// Not a check: with RULEFORGE_GRAB_DIR set, opens the add-on file named by
// RULEFORGE_GRAB_FILE, selects a row on every page and writes each page as a
// PNG there, to look at what a user sees (RULEFORGE_GRAB_HEIGHT: the
// window's height, 600 when not set; 400 is the smallest).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QtTest/QTest>

#include "GlobalsGuard.h"
#include "ReadmePictures.h"
#include "files/AddonTemplate.h"
#include "mainwindow/FakeUserInterface.h"
#include "ruleforge/EquipmentPages.h"
#include "ruleforge/MagicPages.h"
#include "ruleforge/PageWidgets.h"
#include "ruleforge/RuleforgeWindow.h"
#include "ruleforge/SkillPage.h"

GUARDED_TEST(RuleforgeGrab, WritesEveryPageWithASelectedRow) {
  const QString out = qEnvironmentVariable("RULEFORGE_GRAB_DIR");
  if (out.isEmpty()) GTEST_SKIP() << "RULEFORGE_GRAB_DIR not set";
  QDir().mkpath(out);
  FakeUserInterface ui;
  TForm1 w(ui);
  const int height = qEnvironmentVariableIntValue("RULEFORGE_GRAB_HEIGHT");
  w.show();
  QTest::qWait(200);  // the window manager's frame
  w.resize(800, height > 0 ? height : 600);
  w.FormShow({qEnvironmentVariable("RULEFORGE_GRAB_FILE")});
  TRowListView* lists[] = {w.SkillPage(0)->ListView(), w.SkillPage(1)->ListView(),
                           w.SkillPage(2)->ListView(), w.SkillPage(3)->ListView(),
                           w.SkillPage(4)->ListView(), w.SkillPage(5)->ListView(),
                           w.SkillPage(6)->ListView(), w.WeaponPage()->ListView(),
                           w.ArmourPage()->Pieces()->ListView(), w.SpellPage()->ListView(),
                           w.IncantationPage()->ListView()};
  for (int i = 0; i < w.PageControl()->count(); ++i) {
    w.PageControl()->setCurrentIndex(i);
    TRowListView* list = lists[i];
    if (list->model()->rowCount() > 0) list->SelectRow(list->model()->rowCount() - 1);
    QTest::qWait(50);
    w.grab().save(QString("%1/selected_%2.png").arg(out).arg(i + 1, 2, 10, QChar('0')));
  }
}

// Not a check: with VESK_README_PICTURES set, writes the README's picture of
// the editor at 800 x 600 on its weapon page, with the add-on template's weapon
// rows made active.
GUARDED_TEST(RuleforgeGrab, WritesTheReadmePicture) {
  const QString out = ReadmePictureFolder();
  if (out.isEmpty()) GTEST_SKIP() << "VESK_README_PICTURES not set";
  QDir().mkpath(out);
  // The file is opened as a user opens one of the program's add-on files,
  // by a path relative to the program folder, so the status bar shows no
  // temporary folder.
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("AddOn"));
  const QString file = dir.path() + "/AddOn/Addon.add";
  WriteDefaultAddonFile(file.toStdString());
  // The template's weapon rows made active.
  QFile addon(file);
  ASSERT_TRUE(addon.open(QIODevice::ReadOnly));
  QByteArray text = addon.readAll().replace("\n; 2 |", "\n2 |");
  addon.close();
  ASSERT_TRUE(addon.open(QIODevice::WriteOnly | QIODevice::Truncate));
  addon.write(text);
  addon.close();
  FakeUserInterface ui;
  TForm1 w(ui);
  w.resize(800, 600);
  w.show();
  const QString folder = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  w.FormShow({"AddOn/Addon.add"});
  QDir::setCurrent(folder);
  // The pages are held in scroll boxes: the tab is found by its caption.
  QTabWidget* pages = w.PageControl();
  for (int i = 0; i < pages->count(); ++i)
    if (pages->tabText(i) == "Weapon") pages->setCurrentIndex(i);
  ASSERT_EQ(pages->tabText(pages->currentIndex()), "Weapon");
  TRowListView* list = w.WeaponPage()->ListView();
  ASSERT_GT(list->model()->rowCount(), 2);
  list->SelectRow(2);
  QTest::qWait(50);
  EXPECT_TRUE(SaveReadmePicture(w.grab().toImage(), out + "/ruleforge.png"));
}
