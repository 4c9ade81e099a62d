// Opening and saving characters: OpenCharacterFile (the one way every part
// of the window opens a character file), the Load and Save dialogs, the
// background file and the pictures copied when a character is saved under
// a new name.
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <filesystem>
#include <system_error>

#include "files/AddonFile.h"
#include "files/CharacterFile.h"
#include "files/TextExport.h"
#include "files/XmlExport.h"
#include "mainwindow/DisplayWidgets.h"
#include "mainwindow/FileNaming.h"
#include "mainwindow/Tveskgen.h"
#include "model/AddonRows.h"
#include "model/ConfigRecord.h"
#include "model/Files.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"
#include "platform/QtMessageSink.h"

namespace {
const QString kSaveFilter = "Character Files (*.vesk);;XML Files (*.xml);;Text Files (*.txt)";
const QString kLoadFilter = "Character files (*.vesk)";

// Paths of the file system in the core's text form.
std::string CorePath(const QString& path) { return path.toStdString(); }
QString QtPath(const std::string& path) { return QString::fromStdString(path); }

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

// Copies a file over another through a temporary file and a rename.
void CopyOver(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  const std::string temp = to + ".tmp";
  std::error_code ec;
  fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temp, to, ec);
  if (ec) fs::remove(temp, ec);  // picture copies report nothing
}

// The configured save folder, with its trailing "/".
QString SaveFolder() {
  QString folder = FromCore(Config.SavePath.str());
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  return folder;
}

TSaveKind KindOfFilter(const QString& filter) {
  if (filter.startsWith("XML")) return TSaveKind::Xml;
  if (filter.startsWith("Text")) return TSaveKind::Text;
  return TSaveKind::Character;
}
}  // namespace

int Tveskgen::OpenCharacterFile(const QString& fileName) {
  int result = 2;  // a file that could not be read
  RunGuarded(ui, [&] {
    const std::string path = CorePath(QFileInfo(fileName).absoluteFilePath());
    TCharacterRecord loaded = CurrentCharacter;
    result = LoadCharacterFile(path, loaded, true);
    if (result != 0) return;
    // Everything is read before anything changes, so a failure leaves the
    // current character, its file, background and pictures as they were.
    const QString background = ReadBackground(path);
    CurrentCharacter = loaded;
    const QFileInfo fi(QtPath(path));
    CurrentFileFolder = fi.absolutePath() + "/";
    CurrentFileName = fi.fileName();
    BackgroundMemo->setPlainText(background);
    {
      const QSignalBlocker block(PlayerNameEdit);
      PlayerNameEdit->setText(FromCore(CurrentCharacter.PlayerName.str()));
    }
    if (const std::string warning = OutsideTablesWarning(path, CurrentCharacter); !warning.empty())
      ui.Message(MessageKind::Warning, FromCore(warning));
    // The add-on file the character was made with, read only as a plain
    // file of the add-on folder: a name from outside never leaves it.
    const std::string addon = CurrentCharacter.AddonFile.str();
    if (addon.empty()) {
      AddonRows.clear();
    } else if (!IsBareAddonName(addon)) {
      AddonRows.clear();
      ui.Message(MessageKind::Error,
                 "The add-on file named in the character is not a file of the add-on "
                 "folder:\n\"" +
                     FromCore(addon) + "\"\nThe character is opened without add-on rules.");
    } else {
      ReadAddonFile(CorePath(ProgramFolder) + "AddOn/" + addon);
    }
  });
  return result;
}

void Tveskgen::LoadButtonClick() { LoadCharacterDialog(); }

void Tveskgen::SaveButtonClick() { SaveCharacterDialog(); }

void Tveskgen::ConnectFileButtons() {
  connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
}

void Tveskgen::LoadCharacterDialog() {
  RunGuarded(ui, [this] {
    const QString savePath = SaveFolder();
    QDir().mkpath(savePath);
    const QString folder = FileOpened && !LastDialogFolder.isEmpty() ? LastDialogFolder : savePath;
    QString chosen = ui.OpenFileDialog("Load Character", folder, kLoadFilter);
    if (chosen.isEmpty()) return;
    LastDialogFolder = QFileInfo(chosen).absolutePath() + "/";
    chosen = QtPath(WithCharacterExtension(CorePath(chosen)));
    if (OpenCharacterFile(chosen) != 0) return;
    FileOpened = true;
    CharacterShown = true;
    PresentCharacter();
  });
}

void Tveskgen::SaveCharacterDialog() {
  RunGuarded(ui, [this] {
    if (!CharacterShown) {
      ui.Message(MessageKind::Information, "No charater created!");
      return;
    }
    const TCharacterRecord& c = CurrentCharacter;
    QString folder = SaveFolder();
    if (Config.SaveCatalogStructure != 0) {
      folder += FromCore(CatalogueSubFolder(RaceName(c.Race), SexName(c.Sex),
                                            OccupationName(c.Occupation, c.Culture, c.Birthplace)));
      QDir().mkpath(folder);
    }
    QString filter;
    QString chosen =
        ui.SaveFileDialog("Save Character", folder + FromCore(c.Name.str()), kSaveFilter, &filter);
    if (chosen.isEmpty()) return;
    LastDialogFolder = QFileInfo(chosen).absolutePath() + "/";
    // The extension of the type chosen now, never one left from before.
    const TSaveKind kind = KindOfFilter(filter);
    const std::string path =
        CorePath(QFileInfo(QtPath(WithSaveExtension(CorePath(chosen), kind))).absoluteFilePath());
    if (QFileInfo::exists(QtPath(path)) && !ui.Question("Overwrite file?")) return;

    switch (kind) {
      case TSaveKind::Character: {
        SaveCharacterFile(path, c);
        // An empty background removes an older background file of that
        // name, so it cannot come back on the next open.
        const std::string background = BackgroundFileName(path);
        const QString text = BackgroundMemo->toPlainText();
        if (!text.isEmpty())
          WriteTextLines(background, ToCore(text) + "\n");
        else if (QFileInfo::exists(QtPath(background)))
          std::filesystem::remove(background);
        if (!CurrentFileName.isEmpty()) {
          const std::string oldBase =
              FileNameWithoutExt(CorePath(CurrentFileFolder + CurrentFileName));
          const std::string newBase = FileNameWithoutExt(path);
          if (oldBase != newBase)
            for (const char* k : {"_1.jpg", "_2.jpg", "_3.jpg"})
              if (QFileInfo::exists(QtPath(oldBase + k))) CopyOver(oldBase + k, newBase + k);
        }
        const QFileInfo fi(QtPath(path));
        CurrentFileFolder = fi.absolutePath() + "/";
        CurrentFileName = fi.fileName();
        break;
      }
      case TSaveKind::Xml: ExportCharacterXml(path, c); break;
      case TSaveKind::Text: ExportCharacterText(path, c); break;
    }
  });
}
