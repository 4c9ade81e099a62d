/*
 * Resets parts of a character record in place. ClampStrings cuts each text field's length down to
 * its capacity. The Clear functions empty the armour, weapon and other-equipment slots and zero
 * the totals that go with them.
 */
#include "model/CharacterRecord.h"

void TCharacterRecord::ClampStrings() {
  Name.clamp();
  PlayerName.clamp();
  BirthplaceDetail.clamp();
  for (auto& o : OtherWeight) o.Name.clamp();
  AddonFile.clamp();
}

void ClearArmour(TCharacterRecord& rec) {
  for (auto& a : rec.Armour) {
    a.Piece = 255;
    a.Quality = 0;
    a.Coverage = 0;
    a.Weight = 0.0;
    a.Cost = 0.0;
  }
  for (auto& p : rec.Protection) p = TLocationProtection{};
  rec.ArmourWeight = 0.0;
  rec.ArmourCost = 0.0;
}

void ClearWeapons(TCharacterRecord& rec) {
  for (auto& w : rec.Weapons) {
    w.Weapon = 255;
    w.Quality = 0;
    w.Weight = 0.0;
    w.Attack = w.Defence = w.HandMode = w.Blunt = w.Edge = w.Point = 0;
    w.Cost = 0.0;
  }
  rec.WeaponWeight = 0.0;
}

void ClearOtherEquipment(TCharacterRecord& rec) {
  for (auto& o : rec.OtherWeight) {
    o.Name.len = 0;
    o.Weight = 0.0;
  }
  // The loop blanks all six rows, including the first, so the first row is given its fixed
  // backpack-total label again afterwards.
  rec.OtherWeight[0].Name.set("Backpack (Total)");
}
