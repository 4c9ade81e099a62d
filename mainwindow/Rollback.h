// Keeps the current character and the add-on rows while an operation that
// may fail half-way replaces them; puts both back unless the operation
// committed.
#pragma once
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"

class TCharacterRollback {
 public:
  TCharacterRollback() : character_(CurrentCharacter), rows_(AddonRows) {}
  ~TCharacterRollback() {
    if (committed_) return;
    CurrentCharacter = character_;
    AddonRows = rows_;
  }
  TCharacterRollback(const TCharacterRollback&) = delete;
  TCharacterRollback& operator=(const TCharacterRollback&) = delete;
  void Commit() { committed_ = true; }
  const TCharacterRecord& KeptCharacter() const { return character_; }

 private:
  TCharacterRecord character_;
  addontab rows_;
  bool committed_ = false;
};
