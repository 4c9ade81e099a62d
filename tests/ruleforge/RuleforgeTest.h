// What the editor's window tests start from: a scratch folder made the
// program's own, a scripted user, and files written into the folder.
#pragma once
#include <string>

#include "GlobalsGuard.h"
#include "TestSupport.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "mainwindow/FakeUserInterface.h"

class RuleforgeFolderTest : public GuardedGlobalsTest {
 protected:
  void SetUp() override { SetProgramDir(dir.str()); }
  // Writes the text to the named file of the folder; the file's path.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir / name;
    WriteFileAtomic(path, text);
    return path;
  }

  ScratchDir dir;
  FakeUserInterface ui;
};
