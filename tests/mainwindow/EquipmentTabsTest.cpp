// The Armour and Weapon tabs in the window: pieces, sets and weapons worn,
// carried and removed, qualities and weights changed, the load recomputed,
// the equipment edits, and the armour export.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest/QTest>
#include <memory>

#include "FakeUserInterface.h"
#include "GlobalsGuard.h"
#include "ProgramFolder.h"
#include "WindowTest.h"
#include "mainwindow/equipment/ArmourPage.h"
#include "mainwindow/display/DisplayWidgets.h"
#include "mainwindow/equipment/EquipmentRows.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/equipment/WeaponPage.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "files/TextLines.h"
#include "platform/PageControl.h"
#include "rules/Armour.h"
#include "rules/ArmourSets.h"
#include "rules/CombatValues.h"
#include "rules/Weapons.h"

namespace {
// The window is created per test. armour and weapon point at pages the window owns and stay valid
// until TearDown resets w.
struct EquipmentTabs : ::testing::Test {
  TestProgramFolder folder;
  FakeUserInterface ui;
  std::unique_ptr<Tveskgen> w;
  ArmourPage* armour = nullptr;
  WeaponPage* weapon = nullptr;

  void SetUp() override {
    LockRecord = TCharacterRecord{};
    w = std::make_unique<Tveskgen>(ui);
    w->resize(1000, 700);
    w->show();
    w->GenerateClick();
    Config.RandomArmourQuality = 0;
    Config.RandomWeaponQuality = 0;
    // A character without equipment, every weight scaled by 1.
    TCharacterRecord& c = CurrentCharacter;
    // Emptied so each test starts with no armour, weapons or other equipment. With size factor 1,
    // weights come out as the catalogue weights (9.2 lbs for the quilt leggings below).
    ClearArmour(c);
    ClearWeapons(c);
    ClearOtherEquipment(c);
    c.ArmourSizeFactor = 1.0;
    for (int n = 1; n <= 14; ++n) c.Attribute(n) = {10, 0, 0};
    // The totals are recomputed before the refresh so the display reads totals that match the
    // emptied slots.
    RecalcArmour(c);
    RecalcWeapons(c);
    w->RefreshCharacterDisplay();
    // Asking for the pages builds them, so tests can call their handlers without first showing the
    // tabs.
    armour = w->FindPage<ArmourPage>();
    weapon = w->FindPage<WeaponPage>();
    ui.messages.clear();
  }
  void TearDown() override { w.reset(); }
  QListWidget* List(const char* name) { return Child<QListWidget>(w.get(), name); }
  QLineEdit* Edit(const char* name) { return Child<QLineEdit>(w.get(), name); }
  void Show(const char* tab) { w->Pages()->setCurrentWidget(Child(w.get(), tab)); }
  void DoubleClickRow(QListWidget* list, int row) {
    // The row is scrolled into view so its rect is on screen. The single click selects it, then
    // the double click fires the handler.
    list->scrollToItem(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  void SelectOnly(QListWidget* list, int row) {
    list->clearSelection();
    // ClearAndSelect leaves exactly one selected row for handlers that act on the selection.
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  }
  // Wears the pieces through the catalogue handler, as a double click does.
  void Wear(std::initializer_list<int> pieces) {
    // Each piece code falls in exactly one group's First..Last range, so the row is the code minus
    // that group's First.
    for (int piece : pieces)
      for (std::size_t g = 0; g < kArmourGroups.size(); ++g)
        if (piece >= kArmourGroups[g].First && piece <= kArmourGroups[g].Last) {
          SelectOnly(List(kArmourGroups[g].ListName), piece - kArmourGroups[g].First);
          armour->CatalogueDblClick(static_cast<int>(g));
        }
  }
  // Rows of the Weapon tab's load summary, where row 1 is the total load.
  QString LoadRow(int k) { return List("ListBox42")->item(k)->text(); }
  int Filled() const {
    int n = 0;
    // 255 marks an empty slot, as the removal tests below show.
    for (const TArmourSlot& s : CurrentCharacter.Armour) n += s.Piece != 255;
    return n;
  }
};
}  // namespace

TEST_F(EquipmentTabs, DoubleClickingACatalogueRowWearsThePieceOnce) {
  Show("ArmourTab");
  QListWidget* quilt = List("ListBox17");
  ASSERT_EQ(quilt->item(4)->text().left(8), "Leggings");
  DoubleClickRow(quilt, 4);
  // Row 4 of the quilt list is piece 12, worn in slot 0 at quality 12.
  EXPECT_EQ(CurrentCharacter.Armour[0].Piece, 12);
  EXPECT_EQ(CurrentCharacter.Armour[0].Quality, 12);
  ASSERT_EQ(List("ListBox24")->count(), 1);
  EXPECT_TRUE(List("ListBox24")->item(0)->text().startsWith("Leggings\tQuilt\t9.2\t12\t"));
  EXPECT_EQ(List("ListBox26")->item(1)->text(), "Armour Weight:\t9.2 lbs");
  // The Weapon tab's combat-factor box follows.
  EXPECT_EQ(LoadRow(1), "Total Load:\t9.2 lbs");
  const TCharacterRecord before = CurrentCharacter;
  DoubleClickRow(quilt, 4);
  EXPECT_EQ(List("ListBox24")->count(), 1);
  // A bytewise compare: the repeated double click changes nothing at all.
  EXPECT_EQ(std::memcmp(&before, &CurrentCharacter, sizeof before), 0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EquipmentTabs, RemovingAMiddlePieceKeepsTheRowsContiguous) {
  // Wearing 1, 14 and 44 gives three rows in that order.
  Wear({1, 14, 44});
  ASSERT_EQ(List("ListBox24")->count(), 3);
  SelectOnly(List("ListBox24"), 1);
  armour->ListBox24DblClick();
  EXPECT_EQ(Filled(), 2);
  // Removing row 1 (piece 14) moves piece 44 down to slot 1 and empties slot 2.
  EXPECT_EQ(CurrentCharacter.Armour[0].Piece, 1);
  EXPECT_EQ(CurrentCharacter.Armour[1].Piece, 44);
  EXPECT_EQ(CurrentCharacter.Armour[2].Piece, 255);
  ASSERT_EQ(List("ListBox24")->count(), 2);
  EXPECT_TRUE(List("ListBox24")->item(1)->text().startsWith("Byrnie\tMail"));
  // Nothing selected removes nothing.
  List("ListBox24")->clearSelection();
  armour->ListBox24DblClick();
  EXPECT_EQ(Filled(), 2);
}

TEST_F(EquipmentTabs, AQualityChangeKeepsTheRowSelectedAndTheWeight) {
  Show("ArmourTab");
  Wear({44});
  QListWidget* worn = List("ListBox24");
  SelectOnly(worn, 0);
  auto* quality = Child<QComboBox>(w.get(), "QualityCombo");
  // Combo index i gives quality base - 4 + i. For the byrnie's base of 12, index 4 gives 12 and
  // index 8 gives 16.
  EXPECT_EQ(quality->currentIndex(), 4);  // "Average 12"
  const double weight = CurrentCharacter.Armour[0].Weight;
  const double cost = CurrentCharacter.Armour[0].Cost;
  const int edge = CurrentCharacter.Protection[8].Edge;
  quality->setCurrentIndex(8);
  // Called directly because setting the index in code may not run the handler.
  armour->QualityComboChange(8);
  EXPECT_EQ(CurrentCharacter.Armour[0].Quality, 16);
  // A quality change keeps the weight but raises the cost and the protection.
  EXPECT_EQ(CurrentCharacter.Armour[0].Weight, weight);
  EXPECT_GT(CurrentCharacter.Armour[0].Cost, cost);
  EXPECT_GT(CurrentCharacter.Protection[8].Edge, edge);
  EXPECT_TRUE(worn->item(0)->isSelected());
  EXPECT_EQ(worn->item(0)->text().split('\t')[3], "16");

  Wear({1});  // the cloth cap sorts first: the byrnie is row 1
  SelectOnly(worn, 1);
  armour->QualityComboChange(0);
  // Index 0 gives 12 - 4 = 8. The change goes to the byrnie, now in row 1, and the selection
  // follows it.
  EXPECT_EQ(CurrentCharacter.Armour[1].Quality, 8);
  EXPECT_TRUE(worn->item(1)->isSelected());
  EXPECT_FALSE(worn->item(0)->isSelected());

  // Without a selected row nothing changes.
  worn->clearSelection();
  const TCharacterRecord before = CurrentCharacter;
  armour->QualityComboChange(3);
  EXPECT_EQ(std::memcmp(&before, &CurrentCharacter, sizeof before), 0);
}

TEST_F(EquipmentTabs, TheWeightEditCapsWhatIsTypedAndEnterStoresIt) {
  Show("ArmourTab");
  Wear({44});
  SelectOnly(List("ListBox24"), 0);
  QLineEdit* edit = Edit("ArmourWeightEdit");
  EXPECT_EQ(edit->text().toStdString(), WeightEditText(CurrentCharacter.Armour[0].Weight));
  edit->clear();
  edit->setFocus();
  // Letters are refused, so "150" is left, which the cap turns into "99".
  QTest::keyClicks(edit, "1x5a0");
  EXPECT_EQ(edit->text(), "99");
  EXPECT_NE(CurrentCharacter.Armour[0].Weight, 99.0);  // typing writes nothing
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(CurrentCharacter.Armour[0].Weight, 99.0);
  EXPECT_EQ(CurrentCharacter.ArmourWeight, 99.0);
  EXPECT_TRUE(List("ListBox24")->item(0)->isSelected());
  // A lone decimal point, and an empty edit, are no number yet: no error
  // box, nothing stored.
  edit->clear();
  QTest::keyClicks(edit, ".");
  QTest::keyClick(edit, Qt::Key_Return);
  edit->clear();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(CurrentCharacter.Armour[0].Weight, 99.0);
  QTest::keyClicks(edit, ".5");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(CurrentCharacter.Armour[0].Weight, 0.5);
  EXPECT_TRUE(ui.messages.empty());
  // A stored weight above the cap shows as the cap; the record keeps it.
  CurrentCharacter.Armour[0].Weight = 150;
  // Redrawn so the list shows the stored 150.
  armour->ShowArmour();
  List("ListBox24")->clearSelection();
  SelectOnly(List("ListBox24"), 0);
  // Clicking the row reloads the edit from the record, capped for display only.
  armour->ListBox24Click();
  EXPECT_EQ(edit->text(), "99");
  EXPECT_EQ(CurrentCharacter.Armour[0].Weight, 150.0);
}

TEST_F(EquipmentTabs, PresetsReplaceTheArmourAndAnEmptySelectionKeepsIt) {
  Wear({1, 14, 44});
  const double load = CurrentCharacter.Load;
  const double armourWeight = CurrentCharacter.ArmourWeight;
  ASSERT_GT(armourWeight, 0);
  QListWidget* presets = List("ReadyArmourList");
  // One row per armour set.
  ASSERT_EQ(presets->count(), kArmourSetCount);

  presets->clearSelection();
  // With no preset selected, a double click keeps the worn pieces and reports nothing.
  armour->ReadyArmourListDblClick();
  EXPECT_EQ(Filled(), 3);
  EXPECT_TRUE(ui.messages.empty());

  SelectOnly(presets, 3);
  armour->ReadyArmourListDblClick();
  // A preset replaces the worn pieces with its own.
  EXPECT_EQ(Filled(), static_cast<int>(ArmourSetPieces(3).size()));

  Wear({1});
  SelectOnly(presets, 0);
  // The load without armour. Both this value and the one from the first wear must equal the load
  // once preset 0, which wears nothing, is chosen.
  const double before = CurrentCharacter.Load - CurrentCharacter.ArmourWeight;
  armour->ReadyArmourListDblClick();
  EXPECT_EQ(Filled(), 0);
  EXPECT_EQ(List("ListBox24")->count(), 0);
  EXPECT_EQ(CurrentCharacter.ArmourWeight, 0.0);
  EXPECT_EQ(CurrentCharacter.ArmourCost, 0.0);
  EXPECT_DOUBLE_EQ(CurrentCharacter.Load, before);
  EXPECT_DOUBLE_EQ(load - armourWeight, before);
  for (const TLocationProtection& p : CurrentCharacter.Protection)
    EXPECT_EQ(p.Blunt + p.Edge + p.Point + p.Fire, 0);
  // The protection table keeps all 19 rows, every one of them zero.
  EXPECT_EQ(List("ListBox25")->count(), 19);
  EXPECT_EQ(List("ListBox25")->item(9)->text(), "Thorax Front\t0\t0\t0\t0");
}

TEST_F(EquipmentTabs, TheExportAppendsToBothLogsInTheProgramFolder) {
  Wear({8, 14});
  ui.input = "Unknown";
  armour->Button2Click();
  // A cancelled name prompt still writes, using "Unknown".
  ui.inputOk = false;  // cancelled: "Unknown" again
  armour->Button2Click();
  EXPECT_EQ(ui.inputCaptions,
            (QStringList{"Enter Configuration Name", "Enter Configuration Name"}));
  const std::string conf = ReadWholeFile(folder.file("ArmourConf.txt").toStdString());
  const std::string line = std::string(13, ' ').append("Unknown[8,14]\r\n");
  // Each export appends one CRLF line to ArmourConf.txt.
  EXPECT_EQ(conf, line + line);
  const std::string log = ReadWholeFile(folder.file("ArmourLog.txt").toStdString());
  EXPECT_EQ(log.find("VeskGenerated for your convenience.\r\nArmour LOG to ease the pain.\r\n\r\n"),
            0u);
  // rfind finding the header at 0 proves it was written only on the first export.
  EXPECT_EQ(log.rfind("VeskGenerated"), 0u);  // the header only once
  EXPECT_NE(log.find(" 1  8          Cap   Quilt 12 8000   1.20    16.00\r\n"), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());
  // The button is hidden; the test reaches it through its handler.
  EXPECT_FALSE(Child(w.get(), "Button2")->isVisible());
}

TEST_F(EquipmentTabs, OtherWeightsAreCappedStoredAndRaiseTheLoadAtOnce) {
  Show("WeaponTab");
  QLineEdit* pounds = Edit("OtherWeightEdit2");
  const uint16_t encumbrance = CurrentCharacter.Encumbrance;
  pounds->setFocus();
  // Unlike the armour weight, this edit stores at each keystroke. "1500" is capped at "999".
  QTest::keyClicks(pounds, "1500");
  EXPECT_EQ(pounds->text(), "999");
  EXPECT_EQ(CurrentCharacter.OtherWeight[1].Weight, 999.0);
  // With no other equipment the load equals this one weight.
  EXPECT_DOUBLE_EQ(CurrentCharacter.Load, 999.0);
  EXPECT_GT(CurrentCharacter.Encumbrance, encumbrance);
  EXPECT_EQ(LoadRow(1), "Total Load:\t999.0 lbs");
  pounds->clear();
  // An empty edit stores 0.
  EXPECT_EQ(CurrentCharacter.OtherWeight[1].Weight, 0.0);
  EXPECT_EQ(CurrentCharacter.Load, 0.0);
  // A lone decimal point changes nothing and shows no error.
  QTest::keyClicks(pounds, "7");
  QTest::keyClick(pounds, Qt::Key_Backspace);
  // The edit now holds ".", which is not a number yet. The "5" that follows makes ".5", which is
  // 0.5.
  QTest::keyClicks(pounds, ".");
  EXPECT_EQ(CurrentCharacter.OtherWeight[1].Weight, 0.0);
  QTest::keyClicks(pounds, "5");
  EXPECT_EQ(CurrentCharacter.OtherWeight[1].Weight, 0.5);
  EXPECT_TRUE(ui.messages.empty());

  QLineEdit* name = Edit("OtherEquipmentEdit3");
  name->setText(QString(40, 'x'));
  // The name is cut to 30 letters in the record.
  EXPECT_EQ(CurrentCharacter.OtherWeight[2].Name.str(), std::string(30, 'x'));
}

TEST_F(EquipmentTabs, EnterCyclesThroughTheNameEditsAndTheWeightEdits) {
  Show("WeaponTab");
  w->activateWindow();
  // hasFocus reports focus only in the active window, so the test waits for activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QLineEdit* name6 = Edit("OtherEquipmentEdit6");
  name6->setFocus();
  QTest::keyClick(name6, Qt::Key_Return);
  // Enter in the last name edit wraps to the first. Both Return and Enter keys are checked.
  EXPECT_TRUE(Edit("OtherEquipmentEdit1")->hasFocus());
  QLineEdit* weight6 = Edit("OtherWeightEdit6");
  weight6->setFocus();
  QTest::keyClick(weight6, Qt::Key_Enter);
  EXPECT_TRUE(Edit("OtherWeightEdit1")->hasFocus());
  QTest::keyClick(Edit("OtherWeightEdit1"), Qt::Key_Return);
  EXPECT_TRUE(Edit("OtherWeightEdit2")->hasFocus());
}

TEST_F(EquipmentTabs, WeaponsAreCarriedRemovedAndTheirQualityChanged) {
  Show("WeaponTab");
  QListWidget* daggers = List("ListBox29");
  ASSERT_TRUE(daggers->item(1)->text().startsWith("Knife\t"));
  DoubleClickRow(daggers, 1);
  // Row 1 of the dagger list is the knife, weapon code 8.
  ASSERT_EQ(CurrentCharacter.Weapons[0].Weapon, 8);
  QListWidget* carried = List("ListBox41");
  ASSERT_EQ(carried->count(), 1);
  EXPECT_TRUE(carried->item(0)->text().startsWith("Knife\tDagger\t"));
  TWeaponSlot base{};
  WeaponData(8, base);
  EXPECT_DOUBLE_EQ(CurrentCharacter.Load, base.Weight);

  auto* quality = Child<QComboBox>(w.get(), "WQualityCombo");
  quality->setCurrentIndex(0);
  SelectOnly(carried, 0);
  EXPECT_EQ(quality->currentText(), "Average 0");
  // Redrawing the Armour tab must not clear the Weapon tab's selection.
  armour->ShowArmour();  // other tabs do not disturb the selection
  weapon->WQualityComboChange(8);
  // Index 8 gives base + 4, as on the Armour tab, shown as "Superior +4".
  EXPECT_EQ(CurrentCharacter.Weapons[0].Quality, base.Quality + 4);
  EXPECT_GT(CurrentCharacter.WeaponCost, base.Cost);
  EXPECT_TRUE(carried->item(0)->isSelected());
  SelectOnly(carried, 0);
  weapon->ListBox41Click();
  EXPECT_EQ(quality->currentText(), "Superior +4");

  // The weight edit on Enter, with the same cap as the armour's.
  QLineEdit* edit = Edit("WeaponWeightEdit");
  edit->clear();
  QTest::keyClicks(edit, "120");
  // "120" is capped at 99, the same cap as the armour weight.
  EXPECT_EQ(edit->text(), "99");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(CurrentCharacter.Weapons[0].Weight, 99.0);
  EXPECT_EQ(List("ListBox43")->item(0)->text(), "Weapon Weight:\t99.0 lbs");

  // Nothing selected: no slot is addressed.
  carried->clearSelection();
  const TCharacterRecord before = CurrentCharacter;
  weapon->WQualityComboChange(2);
  weapon->WeaponWeightEditEnter();
  // With no row selected, neither the quality change nor Enter touches the record.
  EXPECT_EQ(std::memcmp(&before, &CurrentCharacter, sizeof before), 0);

  SelectOnly(carried, 0);
  weapon->ListBox41DblClick();
  EXPECT_EQ(carried->count(), 0);
  // Removal empties the slot (255) and the load drops back to 0.
  EXPECT_EQ(CurrentCharacter.Weapons[0].Weapon, 255);
  EXPECT_EQ(CurrentCharacter.Load, 0.0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EquipmentTabs, TheQualityListFollowsTheBaseQualityOfTheAddonReadLast) {
  AddWeapon(8, CurrentCharacter);
  w->RefreshCharacterDisplay();
  const int quality = CurrentCharacter.Weapons[0].Quality;
  // Below 12 means the knife sits more than 4 below the base of 16 set next.
  ASSERT_LT(quality, 14);
  // An add-on file read later raises the knife's base quality to 16: the
  // carried knife lies more than 4 below it, so no item is chosen.
  AddonRows.push_back({2, 8, 0, "1", "16", "1,1", "1", "1,1,1", "5"});
  auto* list = Child<QComboBox>(w.get(), "WQualityCombo");
  SelectOnly(List("ListBox41"), 0);
  // No index can show the quality, so none is chosen, and selecting the row changes nothing.
  EXPECT_EQ(list->currentIndex(), -1);
  EXPECT_EQ(CurrentCharacter.Weapons[0].Quality, quality);
  weapon->WQualityComboChange(4);
  // Index 4 gives 16 - 4 + 4 = 16.
  EXPECT_EQ(CurrentCharacter.Weapons[0].Quality, 16);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EquipmentTabs, ShowingACharacterNeverWritesItsRecord) {
  TCharacterRecord& c = CurrentCharacter;
  c.OtherWeight[0].Weight = 10;
  RecalcLoad(c);
  w->RefreshCharacterDisplay();
  EXPECT_EQ(Edit("OtherWeightEdit1")->text(), "10");
  // Shown as empty because the stored weight is zero.
  EXPECT_EQ(Edit("OtherWeightEdit2")->text(), "");  // 0 shows as an empty edit

  // Another character with other weights and hand-set combat factors.
  c.OtherWeight[0].Weight = 25;
  c.OtherWeight[1].Weight = 1500;  // above what the edit lets one type
  c.OtherWeight[3].Name.set("Rope");
  c.Mobility = 99;
  c.Dodge = 77;
  const TCharacterRecord before = c;
  w->RefreshCharacterDisplay();
  Show("WeaponTab");
  // The refresh must leave every byte of the record alone, including the hand-set Mobility and
  // Dodge.
  EXPECT_EQ(std::memcmp(&before, &c, sizeof before), 0);
  // The 999 cap applies only to typing. A stored 1500 is shown as it is.
  EXPECT_EQ(Edit("OtherWeightEdit2")->text(), "1500");
  EXPECT_EQ(Edit("OtherEquipmentEdit4")->text(), "Rope");
}

TEST_F(EquipmentTabs, EditorsLightTheirCaptionsWhileTheMouseIsOverThem) {
  auto hover = [](QWidget* control, QLabel* caption) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(control, &enter);
    const QColor over = caption->palette().color(QPalette::WindowText);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(control, &leave);
    // The caption turns blue on enter and changes back to another colour on leave.
    return over == QColor(Qt::blue) && caption->palette().color(QPalette::WindowText) != over;
  };
  const std::pair<const char*, const char*> pairs[] = {
      {"QualityCombo", "Label65"},        {"ArmourWeightEdit", "Label71"},
      {"WQualityCombo", "Label89"},       {"WeaponWeightEdit", "Label91"},
      {"OtherEquipmentEdit4", "Label93"}, {"OtherWeightEdit6", "Label94"}};
  for (const auto& [control, caption] : pairs)
    EXPECT_TRUE(hover(Child(w.get(), control), Child<QLabel>(w.get(), caption))) << control;
}

TEST_F(EquipmentTabs, ABadAddonWeaponRowIsReportedAndTheCharacterStillShown) {
  AddonRows.push_back({2, 8, 0, "heavy", "10", "1,1", "1", "1,1,1", "5"});
  AddArmourPiece(44, CurrentCharacter);
  w->RefreshCharacterDisplay();
  ASSERT_EQ(ui.messages.size(), 1u);
  // One error for the row's weight text "heavy".
  EXPECT_EQ(ui.messages[0].first, MessageKind::Error);
  // The knife row shows only its name, while the dagger row keeps all its fields.
  EXPECT_EQ(List("ListBox29")->item(1)->text(), "Knife");
  EXPECT_TRUE(List("ListBox29")->item(0)->text().startsWith("Dagger\t"));
  // The tabs after the Weapon tab show the character too.
  EXPECT_EQ(List("ListBox24")->count(), 1);
}

TEST_F(EquipmentTabs, ARecordWithGapsBetweenItsSlotsChangesThePieceShown) {
  // As read from a file: the only worn piece sits in slot 3.
  TArmourSlot& slot = CurrentCharacter.Armour[2];
  slot.Piece = 44;
  slot.Quality = 12;
  slot.Weight = 5;
  w->RefreshCharacterDisplay();
  ASSERT_EQ(List("ListBox24")->count(), 1);
  SelectOnly(List("ListBox24"), 0);
  armour->QualityComboChange(0);
  // The quality change also closes the gap: the byrnie moves to slot 0 and slot 2 is emptied.
  // Index 0 gives 12 - 4 = 8.
  EXPECT_EQ(CurrentCharacter.Armour[0].Piece, 44);  // sorted to the front
  EXPECT_EQ(CurrentCharacter.Armour[0].Quality, 8);
  EXPECT_EQ(CurrentCharacter.Armour[2].Piece, 255);
  EXPECT_TRUE(ui.messages.empty());
}
