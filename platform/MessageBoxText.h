// The text of the message, question and choice boxes of both programs, and
// the width their titles and those of the input boxes need.
#pragma once
class QMessageBox;
class QString;
class QWidget;

// Gives box its text, plain as it stands (the messages hold no markup, and a
// file name that looks like some is shown as typed), in a label whose lines
// wrap at word boundaries and, where one word is wider than a line (a long
// path), inside the word: no box is wider than the free area of its screen,
// and what a user selects or copies of the text is the text itself. The box
// is wide enough for its title in the title bar (KeepTitleWidth).
void SetMessageBoxText(QMessageBox& box, const QString& text);
// Makes box, its title set, at least as wide as the title bar needs for the
// title, and never wider than the free area of its screen for that. The
// width is asked of row, a widget that spans the box's layout (its row of
// buttons, the field of an input box): a box that sizes itself to its
// layout keeps it.
void KeepTitleWidth(QWidget& box, QWidget& row);
