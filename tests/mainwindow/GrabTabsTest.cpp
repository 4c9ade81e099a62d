// Not a check: with VESK_GRAB_DIR set, generates characters and writes every
// display tab as a PNG there, to look at what a user sees.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QtTest/QTest>
#include <memory>

#include "FakeUserInterface.h"
#include "ProgramFolder.h"
#include "ReadmePictures.h"
#include "WindowTest.h"
#include "mainwindow/display/CharacterPage.h"
#include "mainwindow/GenerationPage.h"
#include "mainwindow/Tveskgen.h"
#include "platform/PageControl.h"
#include "model/CharacterRecord.h"
#include "model/Random.h"

TEST(GrabTabs, WritesTheDisplayTabsAsPictures) {
  const QString out = qEnvironmentVariable("VESK_GRAB_DIR");
  if (out.isEmpty()) GTEST_SKIP() << "VESK_GRAB_DIR not set";
  QDir().mkpath(out);
  TestProgramFolder folder;
  FakeUserInterface ui;
  auto w = std::make_unique<Tveskgen>(ui);
  w->resize(w->minimumSize());  // the smallest the window gets
  w->show();
  // Generate until one character has spells and one has incantations.
  bool spells = false, rituals = false;
  for (int i = 0; i < 400 && !(spells && rituals); ++i) {
    w->GenerateClick();
    const bool hasSpells =
        w->Pages()->isTabVisible(w->Pages()->indexOf(Child(w.get(), "SpellsTab")));
    const bool hasRituals =
        w->Pages()->isTabVisible(w->Pages()->indexOf(Child(w.get(), "IncantationsTab")));
    const QString tag = hasSpells && !spells ? "mage" : hasRituals && !rituals ? "priest" : "";
    if (i != 0 && tag.isEmpty()) continue;
    for (QWidget* page : {Child(w.get(), "CharacterTab"), Child(w.get(), "SkillsTab"),
                          Child(w.get(), "SpellsTab"), Child(w.get(), "IncantationsTab")}) {
      if (!w->Pages()->isTabVisible(w->Pages()->indexOf(page))) continue;
      w->Pages()->setCurrentWidget(page);
      QTest::qWait(50);
      w->grab().save(out + "/" + (tag.isEmpty() ? "first" : tag) + "_" + page->objectName() +
                     ".png");
    }
    spells = spells || hasSpells;
    rituals = rituals || hasRituals;
  }
}

// Not a check: with VESK_README_PICTURES set, writes the README's pictures of
// the window with a character at 800 x 600 and of one printed sheet page.
TEST(GrabTabs, WritesTheReadmePictures) {
  const QString out = ReadmePictureFolder();
  if (out.isEmpty()) GTEST_SKIP() << "VESK_README_PICTURES not set";
  QDir().mkpath(out);
  TestProgramFolder folder;
  FakeUserInterface ui;
  auto w = std::make_unique<Tveskgen>(ui);
  w->resize(800, 600);
  w->show();
  RandomState = 20261214;
  w->GenerateClick();
  w->Pages()->setCurrentWidget(Child(w.get(), "CharacterTab"));
  QTest::qWait(50);
  EXPECT_TRUE(SaveReadmePicture(w->grab().toImage(), out + "/veskgen.png"));

  // The character profile of the sheets at half size.
  w->Pages()->setCurrentWidget(Child(w.get(), "PreviewTab"));
  auto* zoom = Child<QComboBox>(w.get(), "PreviewZoom");
  const int half = zoom->findText("50%");
  ASSERT_GE(half, 0);
  zoom->setCurrentIndex(half);
  emit zoom->activated(half);
  // The profile, the page after the cover.
  Child<QPushButton>(w.get(), "PreviewButtonNext")->click();
  QTest::qWait(50);
  const QImage page = Child(w.get(), "PreviewImage")->grab().toImage();
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(SaveReadmePicture(page, out + "/sheet.png"));
}
