// Opening and saving characters: OpenCharacterFile (the one way every part
// of the window opens a character file), the Load and Save dialogs, the
// background file and the pictures copied when a character is saved under
// a new name.
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "files/AddonFile.h"
#include "files/CharacterFile.h"
#include "files/TextExport.h"
#include "files/XmlExport.h"
#include "generation/Batch.h"
#include "mainwindow/display/DisplayWidgets.h"
#include "files/FileNaming.h"
#include "mainwindow/BackgroundPage.h"
#include "mainwindow/Rollback.h"
#include "mainwindow/Tveskgen.h"
#include "mainwindow/pictures/PicturesPage.h"
#include "model/AddonRows.h"
#include "model/ConfigRecord.h"
#include "model/TextUtils.h"
#include "files/AtomicSave.h"
#include "files/TextLines.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"
#include "files/FileErrors.h"
#include "platform/ChosenNames.h"
#include "platform/EditRules.h"
#include "platform/JpegImage.h"
#include "platform/QtMessageSink.h"

namespace {
const QString kSaveFilter = "Character Files (*.vesk);;XML Files (*.xml);;Text Files (*.txt)";
const QString kLoadFilter = "Character files (*.vesk)";

// The background text of a character file: "" when there is none.
QString ReadBackground(const std::string& characterFile) {
  const std::string name = BackgroundFileName(characterFile);
  if (!QFileInfo::exists(QtPath(name))) return {};
  std::vector<std::string> lines;
  SplitLines(ReadWholeFile(name), lines);
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return FromCore(text);
}

// Copies a picture over another through a temporary file and a rename;
// the reason of a failure, or "" when it was copied. A picture that is not
// whole (cut short: one a writer killed half way left) never replaces a
// file.
QString CopyOver(const std::string& from, const std::string& to) {
  try {
    const std::string data = ReadWholeFile(from);
    if (!IsWholeJpeg(data) && QFileInfo(QtPath(to)).isFile())
      return "Cannot write \"" + QtPath(to) + "\": \"" + QtPath(from) +
             "\" is not a whole JPEG picture; the file there is left as it was";
    WriteFileAtomic(to, data);
  } catch (const std::exception& e) {
    return MessageFromCore(e.what());
  }
  return {};
}

// Picture k of the character of a file, found as the Pictures tab finds
// it ("_1.JPG" too, never another character's); "" when it has none.
std::string ExistingPicture(const std::string& characterFile, int k) {
  return FindCharacterPicture(characterFile, k);
}

// A copy a failed save kept of a character is a whole character: its
// background text and the pictures of its file (current, "" for none) are
// kept beside it under its own base name, each in a file made new, never
// over one (the copy's name was chosen with all of them free).
struct TKeptCompanions {
  bool Text = false;
  bool Pictures = false;
  QStringList Failed;  // the reason for each that could not be kept
};
TKeptCompanions KeepCompanions(const std::string& kept, const QString& background,
                               const std::string& current) {
  TKeptCompanions companions;
  const auto keep = [&](const std::string& name, auto&& data) {
    try {
      WriteKeptFile(name, data());
      return true;
    } catch (const std::exception& e) {
      companions.Failed << MessageFromCore(e.what());
      return false;
    }
  };
  if (!background.isEmpty())
    companions.Text = keep(BackgroundFileName(kept),
                           [&] { return JoinLinesCRLF(ToCore(background) + "\n"); });
  if (!current.empty())
    for (int k = 1; k <= 3; ++k)
      if (const std::string picture = ExistingPicture(current, k); !picture.empty())
        companions.Pictures |=
            keep(PictureFileName(kept, k), [&] { return ReadWholeFile(picture); });
  return companions;
}

// The message of a save of a character as path that lost the old file and
// kept a copy: one way to use the copy that brings all of the character.
// Renaming the copy does only where nothing else belongs with it; kept
// companions come only by opening the copy and saving it under the name.
// notRemoved is the reason the old file's background file, which the save
// removed for the empty background it saved, is still there ("" when it
// is not): the way then takes that file away first.
QString KeptCopyMessage(const TOldFileGoneError& e, const TKeptCompanions& kept,
                        const std::string& background, const QString& notRemoved,
                        const std::string& path) {
  QString text;
  if (!kept.Text && !kept.Pictures) {
    text = MessageFromCore(e.what());
  } else {
    text = MessageFromCore(e.Situation()) + " Open that file and save it as \"" +
           QtPath(std::filesystem::path(path).filename().string()) + "\" to use it: its " +
           (kept.Text && kept.Pictures ? "background text and pictures"
            : kept.Text                ? "background text"
                                       : "pictures") +
           ", kept beside it under its name, " + (kept.Text && !kept.Pictures ? "comes" : "come") +
           " along.";
  }
  if (!notRemoved.isEmpty())
    text += "\nBefore that, delete \"" + QtPath(background) +
            "\": the background text saved is empty, but that file could not be removed: " +
            notRemoved;
  if (!kept.Failed.isEmpty()) text += "\nNot kept with it:\n" + kept.Failed.join("\n");
  return text;
}

TSaveKind KindOfFilter(const QString& filter) {
  if (filter.startsWith("XML")) return TSaveKind::Xml;
  if (filter.startsWith("Text")) return TSaveKind::Text;
  return TSaveKind::Character;
}
}  // namespace

void Tveskgen::SetCommandLineFile(const std::string& path) {
  // The window keeps the paths of its files as text (the current file, its
  // pictures, the print log): a path whose bytes do not come back from that
  // text would lead them all to another file.
  const QString text = QtPath(path);
  if (CorePath(text) == path)
    state_.CommandLineFile = QFileInfo(text).absoluteFilePath();
  else
    commandLineUnusable_ = path;
}

TOpenResult Tveskgen::OpenCharacterFile(const QString& fileName) {
  TOpenResult result = TOpenResult::Unreadable;
  RunGuarded(ui_, [&] {
    const std::string path = CorePath(QFileInfo(fileName).absoluteFilePath());
    TCharacterRecord loaded = CurrentCharacter;
    switch (LoadCharacterFile(path, loaded, true)) {
      case 0: break;
      case -1: result = TOpenResult::TooOld; return;
      case 1: result = TOpenResult::Newer; return;
      default: return;
    }
    // Everything is read before anything changes, so a failure leaves the
    // current character, its file, background and pictures as they were.
    TCharacterRollback rollback;
    const QString background = ReadBackground(path);
    // The add-on file the character was made with, read only as a plain
    // file of the add-on folder: a name from outside never leaves it.
    const std::string addon = loaded.AddonFile.str();
    if (addon.empty()) {
      AddonRows.clear();
    } else if (!IsBareAddonName(addon)) {
      AddonRows.clear();
      ui_.Message(MessageKind::Error,
                  "The add-on file named in the character is not a file of the add-on "
                  "folder:\n\"" +
                      FromCore(addon) + "\"\nThe character is opened without add-on rules.");
    } else {
      ReadAddonFile(CorePath(ProgramPath("AddOn/") + FromCore(addon)));
    }
    CurrentCharacter = loaded;
    rollback.Commit();
    const QFileInfo fi(QtPath(path));
    state_.CurrentFileFolder = fi.absolutePath() + "/";
    state_.CurrentFileName = fi.fileName();
    background_->SetText(background);
    result = TOpenResult::Opened;
    if (const std::string warning = OutsideTablesWarning(path, loaded); !warning.empty())
      ui_.Message(MessageKind::Warning, FromCore(warning));
  });
  return result;
}

void Tveskgen::LoadButtonClick() { LoadCharacterDialog(); }

void Tveskgen::SaveButtonClick() { SaveCharacterDialog(); }

QString Tveskgen::SaveFolder() {
  QString folder = OptionFolderPath(Config.SavePath.str());
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  // The configured folders exist from the first dialog that needs them.
  QDir().mkpath(folder);
  QDir().mkpath(OptionFolderPath(Config.MultiPath.str()));
  return folder;
}

void Tveskgen::LoadCharacterDialog() {
  // Asked before the dialog: the user decides about the edits first.
  if (!CharacterOperationMayRun(TCharacterUse::Replaces)) return;
  RunGuarded(ui_, [this] {
    const QString savePath = SaveFolder();
    const QString folder = state_.FileOpened && !state_.LastDialogFolder.isEmpty()
                               ? state_.LastDialogFolder
                               : savePath;
    QString chosen = ui_.OpenFileDialog("Load Character", folder, kLoadFilter);
    if (chosen.isEmpty()) return;
    state_.LastDialogFolder = QFileInfo(chosen).absolutePath() + "/";
    chosen = QtPath(WithCharacterExtension(CorePath(chosen)));
    OpenAndPresentGuarded(chosen);
  });
}

void Tveskgen::SaveCharacterDialog() {
  RunGuarded(ui_, [this] {
    if (!state_.CharacterShown) {
      ui_.Message(MessageKind::Information, "No charater created!");
      return;
    }
    // The character files and the exports alike.
    if (!CharacterOperationMayRun(TCharacterUse::Uses)) return;
    const TCharacterRecord& c = CurrentCharacter;
    QString folder = SaveFolder();
    if (Config.SaveCatalogStructure != 0) {
      folder += FromCore(CatalogueSubFolder(RaceName(c.Race), SexName(c.Sex),
                                            OccupationName(c.Occupation, c.Culture, c.Birthplace)));
      QDir().mkpath(folder);
    }
    // The name proposed is one the folder can hold: the character's name on
    // one line, as a batch names its file.
    const QString proposed = c.Name.str().empty()
                                 ? QString()
                                 : QString::fromStdString(BatchFileStem(PlainLine(c.Name.str())));
    QString filter;
    QString chosen = ui_.SaveFileDialog("Save Character", folder + proposed, kSaveFilter, &filter);
    if (chosen.isEmpty()) return;
    if (RefusedFileName(ui_, chosen, "Nothing was saved.")) return;
    state_.LastDialogFolder = QFileInfo(chosen).absolutePath() + "/";
    // The extension of the type chosen now, never one left from before.
    const TSaveKind kind = KindOfFilter(filter);
    const std::string path =
        CorePath(QFileInfo(QtPath(WithSaveExtension(CorePath(chosen), kind))).absoluteFilePath());
    // The background file would hold "?" for what Windows-1252 has not.
    const QString text = background_->Text();
    if (kind == TSaveKind::Character &&
        RefusedUnheld(ui_, "Background", text, "Nothing was saved."))
      return;
    if (QFileInfo::exists(QtPath(path)) && !ui_.Question("Overwrite file?")) return;

    switch (kind) {
      case TSaveKind::Character: {
        // The file the character was opened from or last saved as.
        const std::string current =
            state_.CurrentFileName.isEmpty()
                ? std::string()
                : CorePath(state_.CurrentFileFolder + state_.CurrentFileName);
        // An empty background removes the background file only where it is
        // this character's own (saved over its own file, asked before the
        // save replaces it): a background file of another character, or
        // one the character never had, stays.
        const std::string background = BackgroundFileName(path);
        const bool dropsBackground = text.isEmpty() && IsOwnCharacterFile(current, path) &&
                                     QFileInfo::exists(QtPath(background));
        try {
          SaveCharacterFile(path, c);
        } catch (const TOldFileGoneError& e) {
          if (e.KeptPath().empty()) throw;
          // The copy kept holds the character as saved, without background
          // text, and the file it replaces is gone: that file's background
          // file goes now, as the save would have removed it, so the copy
          // has the empty background however and whenever it is used. A
          // copy kept of a save over another character's file is no one's
          // own and leaves that character's background file.
          QString notRemoved;
          if (dropsBackground) {
            std::error_code removed;
            std::filesystem::remove(background, removed);
            if (removed) notRemoved = QString::fromStdString(removed.message());
          }
          ui_.Message(MessageKind::Error,
                      KeptCopyMessage(e, KeepCompanions(e.KeptPath(), text, current), background,
                                      notRemoved, path));
          return;
        }
        if (!text.isEmpty())
          WriteTextLines(background, ToCore(text) + "\n");
        else if (dropsBackground)
          std::filesystem::remove(background);
        // The character is saved whatever becomes of its pictures: each
        // picture that could not be copied is named, with the reason.
        QStringList failedPictures;
        if (!current.empty() && FileNameWithoutExt(current) != FileNameWithoutExt(path))
          for (int k = 1; k <= 3; ++k)
            if (const std::string picture = ExistingPicture(current, k); !picture.empty()) {
              const QString failed = CopyOver(picture, PictureFileName(path, k));
              if (!failed.isEmpty()) failedPictures << failed;
            }
        const QFileInfo fi(QtPath(path));
        state_.CurrentFileFolder = fi.absolutePath() + "/";
        state_.CurrentFileName = fi.fileName();
        // The Pictures tab shows, and its buttons act on, the pictures of
        // the file the character now belongs to.
        if (auto* pictures = findChild<PicturesPage*>(); pictures && pictures->IsBuilt())
          pictures->LoadCharacterPictures();
        if (!failedPictures.isEmpty())
          ui_.Message(MessageKind::Error,
                      "The character was saved, but not all of its pictures were copied:\n" +
                          failedPictures.join("\n"));
        break;
      }
      case TSaveKind::Xml: ExportCharacterXml(path, c); break;
      case TSaveKind::Text: ExportCharacterText(path, c); break;
    }
  });
}
