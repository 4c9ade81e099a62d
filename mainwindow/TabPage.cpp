/*
 * Implements the tab page base: building on demand with undo on failure, the rule for when a tab
 * is shown, and its caption. It also holds two lazily made drag cursors and paths relative to the
 * program folder.
 */
#include "mainwindow/TabPage.h"

#include "files/Config.h"
#include "files/ProgramFolder.h"
#include "platform/DragCursors.h"
#include "platform/QtMessageSink.h"

// Each cursor is made on the first request and kept for later calls.
const QCursor& TWindowState::DragCursor22() {
  if (!dragCursor22_) dragCursor22_ = DragCursor();
  return *dragCursor22_;
}

const QCursor& TWindowState::DragCursor23() {
  if (!dragCursor23_) dragCursor23_ = DraggingCursor();
  return *dragCursor23_;
}

QString ProgramPath(const QString& relative) {
  return QtPath(GetProgramDir()) + relative;
}

// For each of the two option folders: if its real path cannot be held as core text and the stored
// value is that folder's default, the real path is returned. Otherwise the stored text is
// converted as it is.
QString OptionFolderPath(const std::string& stored) {
  for (const char* sub : {kSingleFolder, kMultiFolder}) {
    const QString folder = ProgramPath(sub);
    if (!FitsCore(folder) && stored == DefaultStoredFolder(sub)) return folder;
  }
  return FromCore(stored);
}

TTabPage::TTabPage(TPageContext& context, const char* name, const QString& caption,
                   TPageShown shown, QWidget* parent)
    : QWidget(parent), context(context), caption_(caption), shown_(shown) {
  setObjectName(name);
}

void TTabPage::EnsureBuilt() {
  if (built_) return;
  // Children present before Build are kept; only those Build added are deleted on failure.
  const QObjectList before = children();
  try {
    Build();
  } catch (...) {
    // What a failed Build made is taken down again, so the next need
    // builds the page afresh rather than on top of half a page.
    const QObjectList after = children();
    for (QObject* child : after)
      if (!before.contains(child)) delete child;
    throw;
  }
  built_ = true;
}

bool TTabPage::VisibleFor(const TCharacterRecord* character) const {
  switch (shown_) {
    case TPageShown::Always: return true;
    case TPageShown::WithCharacter: return character != nullptr;
    case TPageShown::Never: return false;
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

QString TTabPage::Caption(const TCharacterRecord*) const { return caption_; }
