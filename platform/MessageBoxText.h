// The text of the message, question and choice boxes of both programs.
#pragma once
class QMessageBox;
class QString;

// Gives box its text, plain as it stands (the messages hold no markup, and a
// file name that looks like some is shown as typed), in a label whose lines
// wrap at word boundaries and, where one word is wider than a line (a long
// path), inside the word: no box is wider than the free area of its screen,
// and what a user selects or copies of the text is the text itself. The box
// is wide enough for its title in the title bar.
void SetMessageBoxText(QMessageBox& box, const QString& text);
