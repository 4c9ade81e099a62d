// The names the dialogs of both programs give files and folders: one rule
// for every dialog that names a file (the character Save dialog, Create New
// Addon File, the editor's Save and Save As, printing to a file), one for
// the names of add-on files that the options and the character files keep,
// and one for the folder fields of the options, however a folder comes
// (typed, pasted, dropped, browsed). A refusal names the characters by their
// code: in a name, an accent apart from its letter looks like the letter
// with it.
#pragma once
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class TUserInterface;

// The control characters of a name (C0, DEL, C1), each once, by code
// ("U+0009, U+000A"); "" when it holds none.
QString ControlCodes(const QString& name);
// The characters of a name Windows-1252 has not, each once, by code; one
// that shows a letter or a sign of its own also as it shows ("\"Ω\"
// (U+03A9), U+0301"); "" when it holds none.
QString UnheldCodes(const QString& name);

// True, after a warning naming them, when a file name chosen in a dialog
// (a path) holds a control character: a line break, a TAB, DEL or a C1
// control, which no file the programs write is named with (a NUL would cut
// the name). outcome says what was not done ("Nothing was saved.").
bool RefusedFileName(TUserInterface& ui, const QString& path, const QString& outcome);

// True, after a warning, when an add-on file's name (no folder) is none the
// options and the character files can keep: a control character, or one
// Windows-1252 has not (the file they named would be another, "?mega.add").
// By default the outcome is that of a choice in a list.
bool RefusedAddonName(TUserInterface& ui, const QString& name,
                      const QString& outcome = "The add-on file chosen before stays chosen.");
// Why RefusedAddonName refuses a name, as its warning says it; "" for a name
// it takes.
QString AddonNameFault(const QString& name);
// Adds the names of add-on files to a list: those the options cannot keep
// greyed, with the reason as their tip, so that neither the keys nor the
// mouse choose them and the keys step over them to the names beyond.
void AddAddonNames(QComboBox* list, const QStringList& names);

// True, after a warning naming the field, when a folder path is none the
// options can keep as it stands: it holds a control character or one
// Windows-1252 has not. A folder is named by its characters as they are on
// the disk: an "e" with U+0301 apart is not "é", nor the same folder.
bool RefusedFolder(TUserInterface& ui, const QString& field, const QString& folder,
                   const QString& outcome);

// A folder field of the options: it takes a path as it stands (never
// composed), one line (the line breaks at the ends of a pasted piece go);
// a piece RefusedFolder refuses is refused whole with its warning, however
// it comes. A field holding the letters typed around a refused one
// (HoldsRefused, EditRules.h) holds no path the user gave: the options do
// not take it.
void SetFolderRule(QLineEdit* edit, const QString& field, TUserInterface& ui);
